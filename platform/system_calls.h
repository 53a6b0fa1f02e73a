// The few system calls whose answers the program cannot choose: the Windows
// version, the pointer and the window under it, other threads' keyboard
// layouts, the Caps Lock state, the names of languages, the system cursor
// and the shell. The program calls them through
// this table so that tests can give the logic answers Wine never gives.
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
};

extern SystemCalls Sys;

#endif
