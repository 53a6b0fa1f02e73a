#include "platform/menu_item.h"

#include <stddef.h>
#include <string.h>

// MENUITEMINFOA as Windows 98 and NT 4 know it: everything before hbmpItem.
#define MENU_ITEM_INFO_SIZE offsetof(MENUITEMINFOA, hbmpItem)

bool SetMenuItemText(const char *text, UINT commandId, HMENU menu)
{
    MENUITEMINFOA info;
    memset(&info, 0, sizeof(info));
    info.cbSize = MENU_ITEM_INFO_SIZE;
    info.fMask = MIIM_TYPE;
    info.fType = MFT_STRING;
    info.dwTypeData = (LPSTR)text;
    return SetMenuItemInfoA(menu, commandId, FALSE, &info) == 1;
}

// Unchecked means a plain item: no radio mark in its type, no check in its state.
bool SetMenuItemRadioCheck(bool checked, UINT commandId, HMENU menu)
{
    MENUITEMINFOA info;
    memset(&info, 0, sizeof(info));
    info.cbSize = MENU_ITEM_INFO_SIZE;
    info.fMask = MIIM_STATE | MIIM_FTYPE;
    if (checked) {
        info.fType = MFT_RADIOCHECK;
        info.fState = MFS_CHECKED;
    }
    return SetMenuItemInfoA(menu, commandId, FALSE, &info) == 1;
}
