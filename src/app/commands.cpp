#include "app/commands.h"

#include <string.h>

#include "app/main_window.h"
#include "dialogs/about_dialog.h"
#include "dialogs/hotkeys_dialog.h"
#include "indicator/caret_tick.h"
#include "pointer/change_detector.h"
#include "pointer/system_cursor.h"
#include "res/resource.h"
#include "settings/settings.h"
#include "text/language_menu.h"
#include "text/text_lookup.h"
#include "autostart/autostart.h"
#include "hotkey/hotkey.h"
#include "tray/tray_icon.h"
#include "web_site/web_site.h"

// The support message: up to 779 characters and the terminator.
#define SUPPORT_TEXT_LIMIT 779

// Switches the indicator. On: forget the last window seen, so that the next
// tick installs a cursor even over the same window, and start polling.
// Off: stop polling, give the user's cursors back and hide the label
// beside the text cursor at once.
static void ToggleIndicator(HWND window)
{
    Settings *settings = GetSettings();
    settings->Flags ^= FLAG_ENABLED;
    bool enabled = IsEnabled(settings);
    if (enabled) {
        ChangeDetectorReset();
        SetTimer(window, TIMER_POLL, TIMER_POLL_PERIOD, NULL);
    } else {
        KillTimer(window, TIMER_POLL);
        RestoreSystemCursors();
        HideLabel();
    }
    UpdateTrayTip(window, enabled);
}

// Both mode items flip the mode: choosing the marked one switches as well.
static void ToggleDisplayMode()
{
    GetSettings()->Flags ^= FLAG_SHOW_FLAGS;
    ChangeDetectorReset();
}

// The option switches: the cursor follows at the next tick, also over the
// same window.
static void ToggleOtherLanguages()
{
    Settings *settings = GetSettings();
    settings->OtherLanguages = !settings->OtherLanguages;
    ChangeDetectorReset();
}

static void ToggleCapsLock()
{
    Settings *settings = GetSettings();
    settings->CapsLock = !settings->CapsLock;
    ChangeDetectorReset();
}

// The label beside the text cursor shows or goes at the next tick; the
// pointer's cursor is not concerned. Where the system cannot find the caret
// the item is greyed and the tick leaves the option alone, so the switch
// only flips the setting there.
static void ToggleTextCursor()
{
    Settings *settings = GetSettings();
    settings->TextCursor = !settings->TextCursor;
}

static void ToggleAutostart()
{
    bool on = IsAutostartOn(AUTOSTART_VALUE_NAME);
    if (!SetAutostart(!on, AUTOSTART_VALUE_NAME))
        MessageBeep(0xFFFFFFFF);
}

// The hot key is out of force while the dialog is open; afterwards it is
// registered again if wanted, whether the dialog ended with OK or Cancel.
static void RunHotKeysDialog(HWND window)
{
    InitHotKeyControlClass();
    SetHotKeyRegistration(window, false, false);
    DialogBoxParamA(ModuleInstance, MAKEINTRESOURCEA(IDD_HOTKEYS), window, HotKeysDialogProc, 0);
    if (IsHotKeyOn(GetSettings()))
        SetHotKeyRegistration(window, true, true);
}

static void RunAboutDialog(HWND window)
{
    DialogBoxParamA(ModuleInstance, MAKEINTRESOURCEA(IDD_ABOUT), window, AboutDialogProc, 0);
}

static void ShowSupportMessage(HWND window)
{
    char text[SUPPORT_TEXT_LIMIT + 1];
    memset(text, 0, sizeof(text));
    TextLookup(IDS_SUPPORT_TEXT, text, SUPPORT_TEXT_LIMIT + 1);
    MessageBoxA(window, text, ORU_PRODUCT_NAME, MB_OK | MB_ICONINFORMATION);
}

// Language items first; then the tray menu's own commands by the low word
// (a notification code in the high word makes no difference). Only Enable
// and Hot Keys write the settings file; everything else waits for the exit.
LRESULT HandleCommand(HWND window, WPARAM wParam, LPARAM lParam)
{
    if (HandleLanguageCommand(wParam))
        return 1;

    switch (LOWORD(wParam)) {
    case IDM_ENABLE:
        ToggleIndicator(window);
        SaveSettings(GetSettings());
        return 1;

    case IDM_AS_FLAGS:
    case IDM_AS_SYMBOLS:
        ToggleDisplayMode();
        return 1;

    case IDM_OTHER_LANGUAGES:
        ToggleOtherLanguages();
        return 1;

    case IDM_CAPS_LOCK:
        ToggleCapsLock();
        return 1;

    case IDM_TEXT_CURSOR:
        ToggleTextCursor();
        return 1;

    case IDM_EXIT:
        DestroyWindow(window);
        return 0;

    case IDM_AUTOSTART:
        ToggleAutostart();
        return 1;

    case IDM_HOTKEYS:
        RunHotKeysDialog(window);
        SaveSettings(GetSettings());
        return 1;

    case IDM_WEBSITE:
        OpenWebSite(window);
        return 1;

    case IDM_ABOUT:
        RunAboutDialog(window);
        return 1;

    case IDM_MORE_PROGRAMS:
        return SendMessageA(window, WM_COMMAND, IDM_WEBSITE, 0);

    case IDM_SUPPORT:
        ShowSupportMessage(window);
        return 1;

    default:
        return DefWindowProcA(window, WM_COMMAND, wParam, lParam);
    }
}
