// Every command that reaches the main window.
#ifndef ORU_COMMANDS_H
#define ORU_COMMANDS_H

#include <windows.h>

LRESULT HandleCommand(HWND window, WPARAM wParam, LPARAM lParam);

#endif
