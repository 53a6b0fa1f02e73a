// Placing a dialog in the middle of the desktop.
#ifndef ORU_CENTER_ON_DESKTOP_H
#define ORU_CENTER_ON_DESKTOP_H

#include <windows.h>

// Top-left corner that centres a window rectangle on a desktop rectangle.
POINT CenteredPosition(const RECT *desktop, const RECT *window);

void CenterOnDesktop(HWND window);

#endif
