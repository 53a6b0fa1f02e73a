#include "text/translate.h"

#include <string.h>

#include "platform/system_calls.h"
#include "text/text_lookup.h"

// Reads section/key into value, a zero-filled buffer of MAX_PATH + 1
// characters; true when the value is not empty.
static bool ReadReplacement(const char *section, const char *key, char *value)
{
    memset(value, 0, MAX_PATH + 1);
    return ReadLanguageValue(section, key, value, LANGUAGE_VALUE_LIMIT) > 0;
}

// Popups are keyed by their position within the parent ("SUB%u"), command
// items by their identifier ("ID%u"); a popup's own text is replaced before
// its items. A menu whose item count is -1 has nothing to walk.
static void TranslateMenuItems(HMENU menu, const char *section)
{
    char key[16];
    char value[MAX_PATH + 1];
    int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; position++) {
        UINT id = GetMenuItemID(menu, position);
        if (id == (UINT)-1) {
            memset(key, 0, sizeof(key));
            wsprintfA(key, "SUB%u", (UINT)position);
            if (ReadReplacement(section, key, value))
                ModifyMenuA(menu, (UINT)position, MF_BYPOSITION | MF_STRING, (UINT_PTR)position, value);
            TranslateMenuItems(GetSubMenu(menu, position), section);
        } else if (id != 0) {
            memset(key, 0, sizeof(key));
            wsprintfA(key, "ID%u", id);
            if (ReadReplacement(section, key, value))
                ModifyMenuA(menu, id, MF_BYCOMMAND | MF_STRING, id, value);
        }
    }
}

void TranslateMenu(HMENU menu, const char *section)
{
    if (ActiveLanguagePath[0] == '\0')
        return;
    TranslateMenuItems(menu, section);
}

// The dialog's direct children, keyed by control identifier ("%u"; the
// template's -1 reads as 65535), then its title under "CAPTION". A child
// whose identifier is 0 is passed over.
void TranslateDialog(HWND dialog, const char *section)
{
    char key[NUMBER_KEY_SIZE];
    char value[MAX_PATH + 1];
    for (HWND child = GetWindow(dialog, GW_CHILD); Sys.IsWindow(child);
         child = GetWindow(child, GW_HWNDNEXT)) {
        UINT id = (UINT)GetDlgCtrlID(child);
        if (id == 0)
            continue;
        memset(key, 0, sizeof(key));
        wsprintfA(key, "%u", id);
        if (ReadReplacement(section, key, value))
            SetWindowTextA(child, value);
    }
    if (ReadReplacement(section, "CAPTION", value))
        SetWindowTextA(dialog, value);
}
