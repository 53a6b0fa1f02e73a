#include "dialogs/about_dialog.h"
// (to be written)
HWND AboutToolTip;
INT_PTR CALLBACK AboutDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
HFONT AboutBoldFont() { return NULL; }
HCURSOR LinkHandCursor() { return NULL; }
bool HoverLink(HWND, int) { return false; }
bool ClickLink(HWND, int) { return false; }
HBRUSH PaintLink(HWND, int, HDC, HWND) { return NULL; }
void CreateLinkToolTips(HWND) {}
bool AddLinkTool(HWND, int, UINT) { return false; }
void ShowLinkTip(bool, int) {}
void RelayToToolTip(HWND, UINT, WPARAM, LPARAM) {}
