// The caret a program draws itself and tells about through its accessible
// caret object (browsers, Electron programs, many editors): the object the
// focus window gives for OBJID_CARET, and its location on the screen.
//
// Asked on the caret thread only (caret_thread.h): the query crosses into
// the window's process and waits for its answer.
#ifndef ORU_ACCESSIBLE_CARET_H
#define ORU_ACCESSIBLE_CARET_H

#include <windows.h>

// Loads the accessibility library (once per process) and joins COM on the
// calling thread: the multithreaded apartment where ole32 has CoInitializeEx
// (no message loop needed while a call waits), else CoInitialize. True when
// the thread joined and must leave again (LeaveAccessibility).
bool EnterAccessibility();

// The screen rectangle of the window's accessible caret, asked from a
// thread in COM; false when the
// system has no accessibility library, the window hangs (where the system
// can tell), gives no caret object, or the object gives no location or one
// with no height. The caret object is kept for the next question about the
// same window; it is let go when the question is about another window and
// when a call on it fails (the window's process ended, for one).
bool LocateAccessibleCaret(HWND window, RECT *screen);

// Lets the kept caret object go; nothing when none is kept.
void ReleaseAccessibleCaret();

// Lets the kept caret object go and, where joined, leaves COM on the
// calling thread.
void LeaveAccessibility(bool joined);

#endif
