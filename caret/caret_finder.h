// Where the text cursor (caret) of the foreground thread's focus window is
// on the screen.
#ifndef ORU_CARET_FINDER_H
#define ORU_CARET_FINDER_H

#include <windows.h>

// The caret's screen rectangle: the system caret of the thread's answer
// when it has one, mapped from its window's client area to the screen;
// else the focus window's accessible caret as the caret thread last found
// it (caret_asking.h). False when neither is there, or the caret has no
// height.
bool FindCaret(const GUITHREADINFO *info, RECT *screen);

#endif
