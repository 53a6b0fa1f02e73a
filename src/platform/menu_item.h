// Changing one item of a menu by its command identifier; the item may lie
// in a submenu of the menu given.
#ifndef ORU_MENU_ITEM_H
#define ORU_MENU_ITEM_H

#include <windows.h>

bool SetMenuItemText(const char *text, UINT commandId, HMENU menu);
bool SetMenuItemRadioCheck(bool checked, UINT commandId, HMENU menu);

#endif
