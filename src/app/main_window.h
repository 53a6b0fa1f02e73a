// The hidden main window: its class, its timers and the dispatch of its messages.
#ifndef ORU_MAIN_WINDOW_H
#define ORU_MAIN_WINDOW_H

#include <windows.h>

#include "platform/program_handles.h"

#define MAIN_WINDOW_CLASS   "Oru Language Tray Window Class"
#define INSTANCE_MUTEX_NAME "Tesk_Software_Oru_Quelt_Mutex_FDAB2D40-201B-11d9-9EED-95143F877568"

#define TIMER_POLL          10
#define TIMER_POLL_PERIOD   100
#define TIMER_BALLOON       11
#define TIMER_BALLOON_PERIOD 20000

// How long the end of the program waits for the caret thread.
#define CARET_THREAD_END_WAIT_MS 200


bool RegisterMainWindowClass();
HWND CreateMainWindow();
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The whole run of the program after the instance check; returns the exit code.
int RunProgram(HINSTANCE instance);

#endif
