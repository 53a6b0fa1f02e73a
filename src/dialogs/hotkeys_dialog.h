// The Hot Keys dialog.
#ifndef ORU_HOTKEYS_DIALOG_H
#define ORU_HOTKEYS_DIALOG_H

#include <windows.h>

// Makes the hot key control's window class available (common controls).
void InitHotKeyControlClass();

INT_PTR CALLBACK HotKeysDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void LoadHotKeysDialog(HWND dialog);
void StoreHotKeysDialog(HWND dialog);

// Modifier bits between the registration's encoding and the hot key control's.
UINT ControlModifiersFromHotKey(LONG modifiers);
LONG HotKeyModifiersFromControl(UINT controlModifiers);

#endif
