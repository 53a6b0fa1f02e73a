#include "tray/option_items.h"

#include "res/resource.h"

static void CheckItem(HMENU menu, UINT commandId, bool checked)
{
    CheckMenuItem(menu, commandId, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void CheckOptionItems(HMENU menu, const Settings *settings)
{
    CheckItem(menu, IDM_OTHER_LANGUAGES, settings->OtherLanguages);
    CheckItem(menu, IDM_CAPS_LOCK, settings->CapsLock);
}
