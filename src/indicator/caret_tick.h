// The label beside the text cursor: the language of the focus thread shown
// next to the caret of the foreground thread's focus window, followed at
// every poll tick while the option is on.
#ifndef ORU_CARET_TICK_H
#define ORU_CARET_TICK_H

#include <windows.h>

// One tick of the label, with the tick's answer of GetGUIThreadInfo for the
// foreground thread (NULL when that call failed). The caller has begun the
// tick's keys (BeginTickKeys). Hidden while the thread is in a menu or moves
// or sizes a window, while the focus is in one of the program's own windows,
// and where no caret, no window with the focus or no picture for the focus
// thread's layout is. Moved only when the caret or the label changed,
// redrawn only when the label changed.
//
// With a system caret and nothing changed it makes three system calls
// (GetWindowThreadProcessId, MapWindowPoints, GetKeyboardLayout) besides
// the Caps Lock key that the tick reads once for the cursor too (the
// layout's thread is found when the focus comes to a window: a console's is
// another than the one the window names, layout_thread.h), and moves,
// shows, draws and allocates nothing; the caret host's display scale is
// asked when the caret comes to a window (caret_dpi.h), and from Windows 8.1
// to 10 version 1511 and on Vista to 8, which tell a window's scale only by
// converting points, measured then from the window's rectangle. With an
// accessible caret the caret thread's last answer stands in for
// MapWindowPoints, at the cost of at most two calls (caret_asking.h), and
// the tick never waits for it.
void CaretTick(const GUITHREADINFO *info);

// Hides the label; no system call while it is hidden already.
void HideLabel();

// Hides the label, forgets the caret host's scale and lets the caret
// thread's kept caret object go: no caret is looked for now (the option is
// off, no window has the focus, or the focus is in one of the program's own
// windows). No system call when both are so already.
void StopCaretTick();

// The user's colour scheme changed: the label is drawn anew, in the new
// label colours, at the next tick that shows it.
void LabelColoursChanged();

// Destroys the label's window and image and forgets the caret host's
// scale; the next tick that shows it makes them anew.
void DestroyLabel();

#endif
