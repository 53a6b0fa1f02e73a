#include "dialogs/center_on_desktop.h"
// (to be written)
POINT CenteredPosition(const RECT *, const RECT *) { POINT p = {0, 0}; return p; }
void CenterOnDesktop(HWND) {}
