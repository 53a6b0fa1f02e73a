#include "tray/tray_icon.h"
// (to be written)
bool IconPresent;
bool SetTrayIcon(HWND, bool) { return false; }
void UpdateTrayTip(HWND, bool) {}
HICON EnabledIcon() { return NULL; }
HICON DisabledIcon() { return NULL; }
bool ShowBalloon(const char *, HWND, const char *) { return false; }
bool RemoveBalloon(HWND) { return false; }
UINT TaskbarCreatedMessage() { static UINT m = RegisterWindowMessageA("TaskbarCreated"); return m; }
LRESULT HandleTrayCallback(HWND, WPARAM, LPARAM) { return 1; }
void ComposeTrayTip(bool, DWORD, char *tip) { tip[0] = 0; }
