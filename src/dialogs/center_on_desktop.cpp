#include "dialogs/center_on_desktop.h"

// Each half is taken on its own, truncating: a desktop 1024 wide and a window
// 301 wide give 512 - 150 = 362.
POINT CenteredPosition(const RECT *desktop, const RECT *window)
{
    LONG desktopWidth = desktop->right - desktop->left;
    LONG desktopHeight = desktop->bottom - desktop->top;
    LONG windowWidth = window->right - window->left;
    LONG windowHeight = window->bottom - window->top;
    POINT position;
    position.x = desktopWidth / 2 - windowWidth / 2;
    position.y = desktopHeight / 2 - windowHeight / 2;
    return position;
}

void CenterOnDesktop(HWND window)
{
    HWND desktop = GetDesktopWindow();
    if (desktop == NULL)
        return;
    RECT desktopRect;
    RECT windowRect;
    if (!GetWindowRect(desktop, &desktopRect) || !GetWindowRect(window, &windowRect))
        return;
    POINT position = CenteredPosition(&desktopRect, &windowRect);
    SetWindowPos(window, HWND_TOP, position.x, position.y, 0, 0, SWP_NOSIZE);
}
