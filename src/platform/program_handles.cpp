/*
 * Defines both handles as globals, which start out null.
 */
#include "platform/program_handles.h"

HINSTANCE ModuleInstance;
HWND MainWindow;
