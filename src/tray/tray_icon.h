// The notification-area icon, its tip and the startup balloon.
#ifndef ORU_TRAY_ICON_H
#define ORU_TRAY_ICON_H

#include <windows.h>

#define TRAY_ICON_ID        1
#define WM_TRAY_CALLBACK    (WM_USER + 1)

// Record sizes: the head with the 128-character tip, and the balloon layout.
#define NOTIFY_SIZE_TIP     152
#define NOTIFY_SIZE_BALLOON 488

// Whether the icon's last add was accepted by the shell.
extern bool IconPresent;

bool SetTrayIcon(HWND window, bool present);
void UpdateTrayTip(HWND window, bool enabled);
HICON EnabledIcon();
HICON DisabledIcon();
bool ShowBalloon(const char *text, HWND window, const char *title);
bool RemoveBalloon(HWND window);
UINT TaskbarCreatedMessage();

// Hands the keyboard focus back to the notification area (after the menu).
void ReturnFocusToTray(HWND window);
LRESULT HandleTrayCallback(HWND window, WPARAM iconId, LPARAM event);

// Composes the tray tip for a state and a platform major version into a
// buffer of 128 characters.
void ComposeTrayTip(bool enabled, DWORD majorVersion, char *tip);

#endif
