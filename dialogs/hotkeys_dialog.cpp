#include "dialogs/hotkeys_dialog.h"
// (to be written)
void InitHotKeyControlClass() {}
INT_PTR CALLBACK HotKeysDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
void LoadHotKeysDialog(HWND) {}
void StoreHotKeysDialog(HWND) {}
UINT ControlModifiersFromHotKey(LONG) { return 0; }
LONG HotKeyModifiersFromControl(UINT) { return 0; }
