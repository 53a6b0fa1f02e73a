#include "tray/option_items.h"

#include "platform/system_calls.h"
#include "res/resource.h"

static void CheckItem(HMENU menu, UINT commandId, bool checked)
{
    CheckMenuItem(menu, commandId, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

// At the Text Cursor finds the caret through GetGUIThreadInfo; where the
// system has none (Windows 95, NT 4.0 before SP3) the item cannot be chosen.
// Its mark still tells the setting as the file holds it.
void CheckOptionItems(HMENU menu, const Settings *settings)
{
    CheckItem(menu, IDM_OTHER_LANGUAGES, settings->OtherLanguages);
    CheckItem(menu, IDM_CAPS_LOCK, settings->CapsLock);
    CheckItem(menu, IDM_TEXT_CURSOR, settings->TextCursor);
    EnableMenuItem(menu, IDM_TEXT_CURSOR,
                   MF_BYCOMMAND | (Sys.GetGUIThreadInfo != NULL ? MF_ENABLED : MF_GRAYED));
}
