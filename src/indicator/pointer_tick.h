// The cursor on the pointer at one poll tick: which thread's language it
// shows, and the install when that changed.
#ifndef ORU_POINTER_TICK_H
#define ORU_POINTER_TICK_H

#include <windows.h>

// Each window keeps its own language: shows the one of the window under the
// pointer. A pointer position that cannot be read, or no window there, ends
// the tick untouched. Five system calls when nothing changed; the layout's
// thread is found when the window changes (layout_thread.h).
void ShowWindowUnderPointer();

// One language serves the session: shows the thread the next key press goes
// to, the foreground thread's focus, else its active window, whatever lies
// under the pointer (info: the tick's answer of GetGUIThreadInfo, NULL when
// it failed). Without an answer that names a window the tick changes
// nothing. Two system calls when nothing changed; the layout's thread as
// for the window under the pointer.
void ShowKeyboardTarget(const GUITHREADINFO *info);

#endif
