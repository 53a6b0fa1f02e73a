#include "tray/tray_menu.h"
// (to be written)
void ShowTrayMenu(HWND) {}
LRESULT HandleInitMenuPopup(HWND w, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, WM_INITMENUPOPUP, wp, lp); }
bool SetMenuItemText(const char *, UINT, HMENU) { return false; }
bool SetMenuItemRadioCheck(bool, UINT, HMENU) { return false; }
