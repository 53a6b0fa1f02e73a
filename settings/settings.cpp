#include "settings/settings.h"
// (to be written)
Settings *GetSettings() { static Settings s = {3, 0, 123, ""}; return &s; }
void LoadSettings(Settings *) {}
void SaveSettings(Settings *) {}
bool IsEnabled(const Settings *s) { return (s->Flags & FLAG_ENABLED) != 0; }
bool IsHotKeyOn(const Settings *s) { return (s->Flags & FLAG_HOTKEY_ON) != 0; }
bool SettingsFileExists() { return true; }
bool SettingsFilePath(char *path) { path[0] = 0; return false; }
bool ReadIniInt(const char *, const char *, const char *, LONG *) { return false; }
bool ParseIniInt(const char *, LONG *) { return false; }
bool WriteIniString(const char *, const char *, const char *, const char *) { return false; }
bool WriteIniInt(const char *, const char *, const char *, LONG) { return false; }
