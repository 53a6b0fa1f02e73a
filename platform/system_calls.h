// The few system calls whose answers the program cannot choose: the Windows
// version, the pointer and the window under it, other threads' keyboard
// layouts, the Caps Lock state, the names of languages, the system cursor,
// the shell, the foreground thread's focus and caret, the monitors, the
// colours of the user's scheme, the clock, the time of the last input and
// the display scale other programs' windows run at.
// The program calls them through this table so that tests can give the
// logic answers Wine never gives.
//
// Entries marked "run time" are looked up by name when the program starts,
// because Windows 95 or NT 4 lacks them; they are NULL where the system has
// none, and a caller asks before it calls.
#ifndef ORU_SYSTEM_CALLS_H
#define ORU_SYSTEM_CALLS_H

#include <windows.h>
#include <shellapi.h>

struct SystemCalls {
    BOOL (WINAPI *GetVersionExA)(LPOSVERSIONINFOA info);
    BOOL (WINAPI *GetCursorPos)(LPPOINT point);
    HWND (WINAPI *WindowFromPoint)(POINT point);
    BOOL (WINAPI *IsWindow)(HWND window);
    DWORD (WINAPI *GetWindowThreadProcessId)(HWND window, LPDWORD process);
    HKL (WINAPI *GetKeyboardLayout)(DWORD thread);
    SHORT (WINAPI *GetKeyState)(int key);
    int (WINAPI *GetLocaleInfoA)(LCID locale, LCTYPE type, LPSTR data, int size);
    FARPROC (WINAPI *GetProcAddress)(HMODULE module, LPCSTR name);
    HCURSOR (WINAPI *CopyIcon)(HICON icon);
    BOOL (WINAPI *SystemParametersInfoA)(UINT action, UINT param, PVOID data, UINT winIni);
    BOOL (WINAPI *Shell_NotifyIconA)(DWORD message, PNOTIFYICONDATAA data);
    HINSTANCE (WINAPI *ShellExecuteA)(HWND owner, LPCSTR verb, LPCSTR file,
                                      LPCSTR parameters, LPCSTR directory, INT show);
    DWORD (WINAPI *GetSysColor)(int index);
    DWORD (WINAPI *GetTickCount)(void);
    BOOL (WINAPI *GetWindowRect)(HWND window, LPRECT rect);
    // run time: Windows 98, NT 4.0 SP3 and later
    BOOL (WINAPI *GetGUIThreadInfo)(DWORD thread, PGUITHREADINFO info);
    int (WINAPI *MapWindowPoints)(HWND from, HWND to, LPPOINT points, UINT count);
    // run time: Windows 98, 2000 and later
    HMONITOR (WINAPI *MonitorFromRect)(LPCRECT rect, DWORD flags);
    BOOL (WINAPI *GetMonitorInfoA)(HMONITOR monitor, LPMONITORINFO info);
    // run time: Windows 2000 and later
    BOOL (WINAPI *GetLastInputInfo)(PLASTINPUTINFO info);
    // run time: Windows Vista and later (converting from 8.1 on no more)
    BOOL (WINAPI *LogicalToPhysicalPoint)(HWND window, LPPOINT point);
    BOOL (WINAPI *PhysicalToLogicalPoint)(HWND window, LPPOINT point);
    // run time: Windows 8.1 and later
    BOOL (WINAPI *LogicalToPhysicalPointForPerMonitorDPI)(HWND window, LPPOINT point);
    BOOL (WINAPI *PhysicalToLogicalPointForPerMonitorDPI)(HWND window, LPPOINT point);
    // run time: Windows 10 version 1607 and later
    UINT (WINAPI *GetDpiForWindow)(HWND window);
    UINT (WINAPI *GetDpiForSystem)(void);
};

extern SystemCalls Sys;

#endif
