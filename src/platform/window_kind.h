// What the class of another program's window says about how the program
// asks it: the programs whose windows need a way of their own, told by the
// classes they register (window_kind.cpp holds the one table of them).
#ifndef ORU_WINDOW_KIND_H
#define ORU_WINDOW_KIND_H

#include <windows.h>

enum WindowKind {
    WINDOW_PLAIN,       // any other window: every way, in its order
    WINDOW_BROWSER,     // a browser engine's window: its accessible caret's answer is final,
                        // UI Automation is never asked of it
    WINDOW_CONSOLE,     // the console host's window: its keyboard layout is its default IME
                        // window's thread's, not the console program's it names as its own
};

// The kind of a class name (a row names a whole class, or the start of the
// names of a family of classes); WINDOW_PLAIN for a name no row matches.
WindowKind WindowKindOfClass(const char *className);

// The kind of window by its class (one GetClassNameA, which sends the window
// no message); WINDOW_PLAIN where the class cannot be read.
WindowKind WindowKindOf(HWND window);

#endif
