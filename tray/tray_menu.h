// The tray menu: shown on a right click, brought up to date as its popups open.
#ifndef ORU_TRAY_MENU_H
#define ORU_TRAY_MENU_H

#include <windows.h>

void ShowTrayMenu(HWND window);
LRESULT HandleInitMenuPopup(HWND window, WPARAM wParam, LPARAM lParam);
bool SetMenuItemText(const char *text, UINT commandId, HMENU menu);
bool SetMenuItemRadioCheck(bool checked, UINT commandId, HMENU menu);

#endif
