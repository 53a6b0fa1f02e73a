#include "hotkey/hotkey.h"

#include <string.h>

#include "res/resource.h"
#include "settings/settings.h"
#include "text/text_lookup.h"

bool HotKeyRegistered;

static char KeyName[KEY_NAME_SIZE];

bool IsExtendedKey(UINT virtualKey)
{
    switch (virtualKey) {
    case VK_CANCEL:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_SNAPSHOT:
    case VK_INSERT:
    case VK_DELETE:
    case VK_LWIN:
    case VK_RWIN:
    case VK_APPS:
    case VK_DIVIDE:
    case VK_NUMLOCK:
    case VK_RCONTROL:
    case VK_RMENU:
        return true;
    default:
        return false;
    }
}

const char *KeyNameText(UINT virtualKey, bool extended)
{
    memset(KeyName, 0, sizeof(KeyName));
    // Bits 16-23 of a key message carry the scan code and bit 24 the
    // extended-key mark; the mark is ours to set, never taken from the map.
    UINT scanCode = MapVirtualKeyA(virtualKey, 0) & 0xFF;
    LONG keyData = (LONG)(scanCode << 16);
    if (extended)
        keyData |= 0x1000000;
    GetKeyNameTextA(keyData, KeyName, KEY_NAME_SIZE);
    KeyName[KEY_NAME_SIZE - 1] = '\0';
    return KeyName;
}

// The key's own name is looked up in the form the keyboard sends it: the
// arrows, Insert, Delete, Home, End and the page keys share their scan codes
// with the keypad, and only the extended mark makes their names "Left",
// "Delete"... instead of the keypad's. The Windows-key bit of the modifiers
// has no bearing on the key's name, so it does not set the mark.
void HotKeyText(char *target, size_t size, LONG key, LONG modifiers)
{
    if (key == 0 && modifiers == 0)
        return;
    if (modifiers & MOD_CONTROL) {
        AppendCut(target, size, KeyNameText(VK_CONTROL, false));
        AppendCut(target, size, "+");
    }
    if (modifiers & MOD_SHIFT) {
        AppendCut(target, size, KeyNameText(VK_SHIFT, false));
        AppendCut(target, size, "+");
    }
    if (modifiers & MOD_ALT) {
        AppendCut(target, size, KeyNameText(VK_MENU, false));
        AppendCut(target, size, "+");
    }
    AppendCut(target, size, KeyNameText((UINT)key, IsExtendedKey((UINT)key)));
}

// The template may come from a language file, so it is never handed to a
// printf-style formatter. The first "%s" takes the key text; "%%" is kept as
// the two characters it is and never starts or ends a "%s"; every other '%',
// with whatever follows it, is copied as plain text. Nothing but keyText is
// ever read, and the key text itself is copied as it stands.
void FormatHotKeyMessage(const char *format, const char *keyText, char *message, size_t size)
{
    if (size == 0)
        return;
    memset(message, 0, size);
    size_t used = 0;
    bool keyPlaced = false;
    for (const char *p = format; *p != '\0' && used < size - 1; ++p) {
        if (p[0] == '%' && p[1] == '%') {
            message[used++] = '%';
            if (used < size - 1)
                message[used++] = '%';
            ++p;
        } else if (p[0] == '%' && p[1] == 's' && !keyPlaced) {
            keyPlaced = true;
            AppendCut(message, size, keyText);
            used = (size_t)lstrlenA(message);
            ++p;
        } else {
            message[used++] = *p;
        }
    }
    message[used] = '\0';
}

void ComposeHotKeyFailureMessage(char *message)
{
    Settings *settings = GetSettings();
    char keyText[FAILURE_KEY_TEXT_SIZE];
    char format[FAILURE_TEMPLATE_SIZE];
    memset(keyText, 0, sizeof(keyText));
    memset(format, 0, sizeof(format));
    HotKeyText(keyText, sizeof(keyText), settings->HotKeyKey, settings->HotKeyModifier);
    TextLookup(IDS_HOTKEY_FAILED, format, FAILURE_TEMPLATE_SIZE - 1);
    FormatHotKeyMessage(format, keyText, message, FAILURE_MESSAGE_SIZE);
}

static void ReportHotKeyFailure(HWND window)
{
    char message[FAILURE_MESSAGE_SIZE];
    ComposeHotKeyFailureMessage(message);
    MessageBeep(0xFFFFFFFF);
    MessageBoxA(window, message, ORU_PRODUCT_NAME, MB_OK | MB_ICONQUESTION | MB_TOPMOST);
}

void SetHotKeyRegistration(HWND window, bool wanted, bool reportFailure)
{
    Settings *settings = GetSettings();
    if (!wanted) {
        UnregisterHotKey(window, HOTKEY_ID);
        HotKeyRegistered = false;
        return;
    }
    bool registered = RegisterHotKey(window, HOTKEY_ID, (UINT)settings->HotKeyModifier,
                                     (UINT)settings->HotKeyKey) == TRUE;
    if (!registered && reportFailure)
        ReportHotKeyFailure(window);
    HotKeyRegistered = registered;
}
