#include "dialogs/hotkeys_dialog.h"

#include <commctrl.h>

#include "platform/program_handles.h"
#include "platform/system_calls.h"
#include "dialogs/center_on_desktop.h"
#include "dialogs/common_controls.h"
#include "res/resource.h"
#include "settings/settings.h"
#include "text/translate.h"
#include "hotkey/hotkey.h"

// The hot key control ("msctls_hotkey32") is a common control.
void InitHotKeyControlClass()
{
    LoadCommonControls(ICC_HOTKEY_CLASS);
}

UINT ControlModifiersFromHotKey(LONG modifiers)
{
    UINT control = 0;
    if (modifiers & MOD_ALT)
        control |= HOTKEYF_ALT;
    if (modifiers & MOD_CONTROL)
        control |= HOTKEYF_CONTROL;
    if (modifiers & MOD_SHIFT)
        control |= HOTKEYF_SHIFT;
    return control;
}

LONG HotKeyModifiersFromControl(UINT controlModifiers)
{
    LONG modifiers = 0;
    if (controlModifiers & HOTKEYF_ALT)
        modifiers |= MOD_ALT;
    if (controlModifiers & HOTKEYF_CONTROL)
        modifiers |= MOD_CONTROL;
    if (controlModifiers & HOTKEYF_SHIFT)
        modifiers |= MOD_SHIFT;
    return modifiers;
}

// The control names the key from its own extended mark, which the settings
// do not keep; it is given back for the keys that always carry it, so that
// a stored Left arrow shows as "Left" and not as the keypad's key.
void LoadHotKeysDialog(HWND dialog)
{
    Settings *settings = GetSettings();
    UINT key = (UINT)settings->HotKeyKey & 0xFF;
    UINT controlModifiers = ControlModifiersFromHotKey(settings->HotKeyModifier);
    if (IsExtendedKey(key))
        controlModifiers |= HOTKEYF_EXT;
    SendDlgItemMessageA(dialog, IDC_HOTKEY, HKM_SETRULES, HKCOMB_NONE, 0);
    SendDlgItemMessageA(dialog, IDC_HOTKEY, HKM_SETHOTKEY, (controlModifiers << 8) | key, 0);
    if (IsHotKeyOn(settings))
        SendDlgItemMessageA(dialog, IDC_HOTKEY_ENABLE, BM_SETCHECK, BST_CHECKED, 0);
}

void StoreHotKeysDialog(HWND dialog)
{
    Settings *settings = GetSettings();
    UINT value = (UINT)SendDlgItemMessageA(dialog, IDC_HOTKEY, HKM_GETHOTKEY, 0, 0);
    settings->HotKeyKey = (LONG)(value & 0xFF);
    settings->HotKeyModifier = HotKeyModifiersFromControl((value >> 8) & 0xFF);
    LRESULT check = SendDlgItemMessageA(dialog, IDC_HOTKEY_ENABLE, BM_GETCHECK, 0, 0);
    if (check & BST_CHECKED)
        settings->Flags |= FLAG_HOTKEY_ON;
    else
        settings->Flags &= ~FLAG_HOTKEY_ON;
}

static void SetDialogIcon(HWND dialog)
{
    HICON icon = LoadIconA(ModuleInstance, MAKEINTRESOURCEA(IDI_ENABLED));
    SendMessageA(dialog, WM_SETICON, ICON_BIG, (LPARAM)icon);
    SendMessageA(dialog, WM_SETICON, ICON_SMALL, (LPARAM)icon);
}

// OK keeps what the dialog shows; Cancel, the close box and Escape keep nothing.
static INT_PTR OnDialogCommand(HWND dialog, WORD command)
{
    if (command == IDOK) {
        StoreHotKeysDialog(dialog);
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    if (command == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK HotKeysDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        SetDialogIcon(dialog);
        LoadHotKeysDialog(dialog);
        CenterOnDesktop(dialog);
        TranslateDialog(dialog, "Options");
        return FALSE;

    case WM_COMMAND:
        return OnDialogCommand(dialog, LOWORD(wParam));

    case WM_QUERYDRAGICON:
        return (INT_PTR)SendMessageA(dialog, WM_GETICON, ICON_SMALL, 0);

    default:
        return FALSE;
    }
}
