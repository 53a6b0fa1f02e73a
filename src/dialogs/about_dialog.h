// The About dialog.
#ifndef ORU_ABOUT_DIALOG_H
#define ORU_ABOUT_DIALOG_H

#include <windows.h>

extern HWND AboutToolTip;

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
HFONT AboutBoldFont();
HCURSOR LinkHandCursor();
bool HoverLink(HWND dialog, int linkId);
bool ClickLink(HWND dialog, int linkId);
HBRUSH PaintLink(HWND dialog, int linkId, HDC dc, HWND control);
void CreateLinkToolTips(HWND dialog);
bool AddLinkTool(HWND toolTip, int linkId, UINT stringId);
void ShowLinkTip(bool show, int linkId);
void RelayToToolTip(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

#endif
