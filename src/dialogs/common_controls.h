// Loading the common controls library when a dialog first needs it.
#ifndef ORU_COMMON_CONTROLS_H
#define ORU_COMMON_CONTROLS_H

#include <windows.h>

// Loads comctl32 (once; it stays loaded) and registers the window classes
// named by ICC_ flags; false when the library or its entry points are missing.
bool LoadCommonControls(DWORD classes);

#endif
