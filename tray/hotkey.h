// The global hot key that switches the indicator.
#ifndef ORU_HOTKEY_H
#define ORU_HOTKEY_H

#include <windows.h>

#define HOTKEY_ID 1

// Whether the hot key is in force (the outcome of the latest (un)registration).
extern bool HotKeyRegistered;

void SetHotKeyRegistration(HWND window, bool wanted, bool reportFailure);

// Appends the display text of a combination to target, a buffer of size
// characters (terminator included); the text is cut to fit.
void HotKeyText(char *target, size_t size, LONG key, LONG modifiers);

// The system's name of a key, in the shared 100-character buffer.
const char *KeyNameText(UINT virtualKey, bool extended);

// Formats a message template whose one "%s" receives keyText; every other
// '%' is shown as it stands. The result is cut to fit size characters.
void FormatHotKeyMessage(const char *format, const char *keyText, char *message, size_t size);

#endif
