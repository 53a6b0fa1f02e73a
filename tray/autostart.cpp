#include "tray/autostart.h"
// (to be written)
bool IsAutostartOn(const char *) { return false; }
bool SetAutostart(bool, const char *) { return false; }
bool PrefixMatchNoCase(const char *, const char *) { return false; }
