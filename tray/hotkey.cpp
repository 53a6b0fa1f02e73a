#include "tray/hotkey.h"
// (to be written)
bool HotKeyRegistered;
void SetHotKeyRegistration(HWND, bool, bool) {}
void HotKeyText(char *, size_t, LONG, LONG) {}
const char *KeyNameText(UINT, bool) { return ""; }
void FormatHotKeyMessage(const char *, const char *, char *message, size_t) { message[0] = 0; }
