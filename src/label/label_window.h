// The window of the label beside the text cursor: a small topmost tool
// popup of the program's own that is never activated, painted from the
// caret image (label_image.h), which fills it, opaque, to its edges.
//
// Windows 2000 and later: a layered window (WS_EX_LAYERED |
// WS_EX_TRANSPARENT) at full opacity, which the mouse passes through to the
// window below. The 95/98/ME line and NT 4, which have no layered windows:
// a plain rectangle, which takes the clicks on it, but not as activation
// (WM_MOUSEACTIVATE), and answers the hit test as transparent.
#ifndef ORU_LABEL_WINDOW_H
#define ORU_LABEL_WINDOW_H

#include <windows.h>

#define LABEL_WINDOW_CLASS "Oru Text Cursor Window Class"

// Shows the window (made on the first call) at left, top with the size of
// the caret image, in front of every window that is not topmost, without
// activating it; with redraw, it is repainted from the image drawn last.
// False when the window cannot be made.
bool ShowLabelWindow(int left, int top, bool redraw);

// Hides the window, when there is one.
void HideLabelWindow();

// Destroys the window; the next show makes a new one.
void DestroyLabelWindow();

// The window, NULL while there is none.
HWND LabelWindow();

#endif
