#include "tray/tray_menu.h"

#include <stddef.h>
#include <string.h>

#include "platform/menu_item.h"
#include "platform/program_handles.h"
#include "platform/program_path.h"
#include "platform/system_calls.h"
#include "res/resource.h"
#include "settings/settings.h"
#include "text/language_menu.h"
#include "text/text_lookup.h"
#include "text/translate.h"
#include "autostart/autostart.h"
#include "hotkey/hotkey.h"
#include "tray/option_items.h"
#include "tray/tray_icon.h"

// Only a long translation of "Enable"/"Disable" can make the item overflow.
// The action is what the item does, so it is kept whole; the tab always fits
// after it (the action has at most 99 characters), and the key text gets
// whatever room is left, possibly none.
void AppendKeyColumn(char *text, const char *keyText)
{
    AppendCut(text, ENABLE_TEXT_LIMIT + 1, "\t");
    AppendCut(text, ENABLE_TEXT_LIMIT + 1, keyText);
}

// "Disable" while the indicator is on, "Enable" while it is off, and the hot
// key in the right-hand column while it is in force.
static void UpdateEnableItem(HMENU menu, const Settings *settings)
{
    char text[ENABLE_TEXT_LIMIT + 1];
    memset(text, 0, sizeof(text));
    TextLookup(IsEnabled(settings) ? IDS_DISABLE : IDS_ENABLE, text, ENABLE_TEXT_LIMIT);
    if (HotKeyRegistered) {
        char keyText[ENABLE_TEXT_LIMIT + 1];
        memset(keyText, 0, sizeof(keyText));
        HotKeyText(keyText, sizeof(keyText), settings->HotKeyKey, settings->HotKeyModifier);
        AppendKeyColumn(text, keyText);
    }
    SetMenuItemText(text, IDM_ENABLE, menu);
}

// Every item is addressed by command, which also reaches the popup's
// submenus; an item that is not there is left alone by the system.
LRESULT HandleInitMenuPopup(HWND window, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = DefWindowProcA(window, WM_INITMENUPOPUP, wParam, lParam);
    HMENU menu = (HMENU)wParam;
    const Settings *settings = GetSettings();

    SetMenuItemRadioCheck(true, (settings->Flags & FLAG_SHOW_FLAGS) ? IDM_AS_FLAGS : IDM_AS_SYMBOLS, menu);
    CheckOptionItems(menu, settings);
    CheckMenuItem(menu, IDM_HOTKEYS, MF_BYCOMMAND | (HotKeyRegistered ? MF_CHECKED : MF_UNCHECKED));
    if (IsAutostartOn(AUTOSTART_VALUE_NAME))
        CheckMenuItem(menu, IDM_AUTOSTART, MF_BYCOMMAND | MF_CHECKED);
    // A program with no path the code page spells cannot be started by one.
    char path[MAX_PATH + 1];
    if (!ProgramPath(path))
        EnableMenuItem(menu, IDM_AUTOSTART, MF_BYCOMMAND | MF_GRAYED);
    UpdateEnableItem(menu, settings);
    InitLanguagePopup(menu);
    return result;
}

// The menu is loaded afresh for each right click, so it starts with no marks;
// the popups are brought up to date by WM_INITMENUPOPUP while it is tracked,
// and the chosen item arrives as WM_COMMAND.
void ShowTrayMenu(HWND window)
{
    SetForegroundWindow(window);
    BringWindowToTop(window);
    SetActiveWindow(window);
    SetFocus(window);

    HMENU menu = LoadMenuA(ModuleInstance, MAKEINTRESOURCEA(IDR_TRAY_MENU));
    HMENU popup = GetSubMenu(menu, 0);

    POINT cursor;
    cursor.x = 0;
    cursor.y = 0;
    Sys.GetCursorPos(&cursor);

    // A translated item is replaced whole, its default state with it, so
    // the default is set once the texts are in.
    TranslateMenu(popup, "MenuTray");
    SetMenuDefaultItem(popup, IDM_ENABLE, FALSE);
    TrackPopupMenu(popup, 0, cursor.x, cursor.y, 0, window, NULL);
    DestroyMenu(menu);

    ReturnFocusToTray(window);
}
