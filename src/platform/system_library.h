// Loading a system library from the system folder and nowhere else.
#ifndef ORU_SYSTEM_LIBRARY_H
#define ORU_SYSTEM_LIBRARY_H

#include <windows.h>

// Loads NAME ("comctl32.dll") by its full path in the system folder; NULL
// when the library cannot be loaded from there or the path would not fit.
HMODULE LoadSystemLibrary(const char *name);

#endif
