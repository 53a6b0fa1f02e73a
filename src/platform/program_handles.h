// The two handles every floor of the program may need: the module its
// resources come from and the hidden main window.
#ifndef ORU_PROGRAM_HANDLES_H
#define ORU_PROGRAM_HANDLES_H

#include <windows.h>

// The module every resource is loaded from; set once at start-up.
extern HINSTANCE ModuleInstance;

// The one hidden top-level window; null until it is created.
extern HWND MainWindow;

#endif
