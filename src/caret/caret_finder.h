// Where the text cursor (caret) of the foreground thread's focus window is
// on the screen. The window that holds the caret, another program's, is the
// caret host; the program's own window beside the caret is the label.
#ifndef ORU_CARET_FINDER_H
#define ORU_CARET_FINDER_H

#include <windows.h>

// The caret's screen rectangle: the system caret of the thread's answer
// when it has one, mapped from its window's client area to the screen at
// the program's display scale (caret_dpi.h), the caret host's scale asked
// once while the caret stays in it;
// else the focus window's accessible caret as the caret thread last found
// it (caret_asking.h). False when neither is there, or the caret has no
// height.
bool FindCaret(const GUITHREADINFO *info, RECT *screen);

// Forgets the kept scale of the system caret's host: the next system caret
// asks it again.
void ForgetCaretHostScale();

#endif
