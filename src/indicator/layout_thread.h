// The thread whose keyboard layout a window types with. For almost every
// window it is the thread that owns the window. The console host's window
// names the console program's thread as its owner, whose layout is the one
// the console started with (or none); the layout the console types with is
// the host's, whose thread owns the window's default IME window.
#ifndef ORU_LAYOUT_THREAD_H
#define ORU_LAYOUT_THREAD_H

#include <windows.h>

// Who asks: the cursor on the pointer (the window under it, or in session
// scope the keyboard's target) and the label (the focus window). Each keeps
// the last window it asked about.
enum LayoutAsker { LAYOUT_FOR_POINTER, LAYOUT_FOR_FOCUS, LAYOUT_ASKER_COUNT };

// The layout's thread for window, whose own thread GetWindowThreadProcessId
// has just named: that thread, but for a console window the thread of its
// default IME window (ImmGetDefaultIMEWnd, imm32 loaded from the system
// folder when the first console is met), or the window's own thread again
// where imm32 or that answer is missing.
//
// Asked when the window (or its thread) is neither the one this asker
// asked about last nor the other asker's: the window's class
// (GetClassNameA), and for a console the IME window and its thread, two
// calls more. The same window again costs no call.
DWORD LayoutThreadOf(LayoutAsker asker, HWND window, DWORD thread);

// Forgets every window asked about (as at start).
void ForgetLayoutThreads();

#endif
