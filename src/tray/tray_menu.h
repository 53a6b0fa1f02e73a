// The tray menu: shown on a right click, brought up to date as its popups open.
#ifndef ORU_TRAY_MENU_H
#define ORU_TRAY_MENU_H

#include <windows.h>

// The Enable item's text: 100 characters and the terminator.
#define ENABLE_TEXT_LIMIT 100

void ShowTrayMenu(HWND window);
LRESULT HandleInitMenuPopup(HWND window, WPARAM wParam, LPARAM lParam);

// Appends a tab and keyText to the action text in text, a buffer of
// ENABLE_TEXT_LIMIT + 1 characters. The action text stays whole; the key
// text is cut to the room that is left after the tab.
void AppendKeyColumn(char *text, const char *keyText);

#endif
