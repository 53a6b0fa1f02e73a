// The caret a program draws itself and tells about through its accessible
// caret object (browsers, Electron programs, many editors): the object the
// focus window gives for OBJID_CARET, and its location on the screen.
#ifndef ORU_ACCESSIBLE_CARET_H
#define ORU_ACCESSIBLE_CARET_H

#include <windows.h>

// The screen rectangle of the window's accessible caret; false when the
// system has no accessibility library, the window hangs (where the system
// can tell), gives no caret object, or the object gives no location or one
// with no height.
bool AccessibleCaret(HWND focus, RECT *screen);

#endif
