// The window of the picture beside the text cursor: a small topmost tool
// popup of the program's own that is never activated and that clicks pass
// through, painted from the caret image (caret_image.h).
//
// Windows 2000 and later: a layered window (WS_EX_LAYERED |
// WS_EX_TRANSPARENT) whose colour key is CARET_KEY_COLOUR, so the pixels
// outside the picture show what lies below and the mouse reaches the window
// below everywhere. The 95/98/ME line and NT 4, which have no layered
// windows: a window region cut from the picture's pixels, so outside the
// picture the window is not there at all (to sight and to the mouse); on
// the picture itself a click is not taken as activation (WM_MOUSEACTIVATE),
// and it answers the hit test as transparent.
#ifndef ORU_CARET_WINDOW_H
#define ORU_CARET_WINDOW_H

#include <windows.h>

#define CARET_WINDOW_CLASS "Oru Text Cursor Window Class"

// Shows the window (made on the first call) at left, top with the size of
// the caret image, in front of every window that is not topmost, without
// activating it; with redraw, it first takes the image drawn last (its
// region, on the systems that need one, and a repaint). False when the
// window cannot be made.
bool ShowCaretWindow(int left, int top, bool redraw);

// Hides the window, when there is one.
void HideCaretWindow();

// Destroys the window; the next show makes a new one.
void DestroyCaretWindow();

// The window, NULL while there is none.
HWND CaretWindow();

#endif
