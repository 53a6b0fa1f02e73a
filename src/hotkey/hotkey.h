// The global hot key that switches the indicator.
#ifndef ORU_HOTKEY_H
#define ORU_HOTKEY_H

#include <windows.h>

#define HOTKEY_ID 1

// The key name buffer: every name looked up lands in it, at most 99 characters.
#define KEY_NAME_SIZE 100

// The hot key text of the failure message. It has the room of the tray menu's
// key text, so the message names a long combination ("Control+Shift+Alt+Next")
// as whole as the menu does instead of cutting it at 19 characters.
#define FAILURE_KEY_TEXT_SIZE 100

// The failure message's template (looked up with room for 99 characters) and
// the composed message.
#define FAILURE_TEMPLATE_SIZE 100
#define FAILURE_MESSAGE_SIZE 200

// Whether the hot key is in force (the outcome of the latest (un)registration).
extern bool HotKeyRegistered;

void SetHotKeyRegistration(HWND window, bool wanted, bool reportFailure);

// Appends the display text of a combination to target, a buffer of size
// characters (terminator included); the text is cut to fit.
void HotKeyText(char *target, size_t size, LONG key, LONG modifiers);

// The system's name of a key, in the shared 100-character buffer.
const char *KeyNameText(UINT virtualKey, bool extended);

// Whether a virtual key is one of the keys that the keyboard reports with the
// extended-key mark (the arrows, Insert, Delete, Home, End, Page Up/Down, the
// keypad's slash, Num Lock, Print Screen, Break, the right Control and Alt,
// the Windows and Application keys). Their names are looked up in that form.
bool IsExtendedKey(UINT virtualKey);

// Formats a message template whose one "%s" receives keyText; every other
// '%' is shown as it stands. The result is cut to fit size characters.
void FormatHotKeyMessage(const char *format, const char *keyText, char *message, size_t size);

// The failure message for the stored combination, as the message box shows it,
// written into a buffer of FAILURE_MESSAGE_SIZE characters.
void ComposeHotKeyFailureMessage(char *message);

#endif
