#include "platform/system_calls.h"

// An export of the user32 the loader mapped for the program's imports (a
// look-up in a loaded module, not a load); NULL where it has none.
typedef void (*AnyFunction)(void);

static AnyFunction User32Export(const char *name)
{
    return (AnyFunction)GetProcAddress(GetModuleHandleA("user32.dll"), name);
}

SystemCalls Sys = {
    GetVersionExA,
    GetCursorPos,
    WindowFromPoint,
    IsWindow,
    GetWindowThreadProcessId,
    GetKeyboardLayout,
    GetKeyState,
    GetLocaleInfoA,
    GetProcAddress,
    CopyIcon,
    SystemParametersInfoA,
    Shell_NotifyIconA,
    ShellExecuteA,
    GetSysColor,
    GetTickCount,
    GetWindowRect,
    (BOOL (WINAPI *)(DWORD, PGUITHREADINFO))User32Export("GetGUIThreadInfo"),
    MapWindowPoints,
    (HMONITOR (WINAPI *)(LPCRECT, DWORD))User32Export("MonitorFromRect"),
    (BOOL (WINAPI *)(HMONITOR, LPMONITORINFO))User32Export("GetMonitorInfoA"),
    (BOOL (WINAPI *)(PLASTINPUTINFO))User32Export("GetLastInputInfo"),
    (BOOL (WINAPI *)(HWND, LPPOINT))User32Export("LogicalToPhysicalPoint"),
    (BOOL (WINAPI *)(HWND, LPPOINT))User32Export("PhysicalToLogicalPoint"),
    (BOOL (WINAPI *)(HWND, LPPOINT))User32Export("LogicalToPhysicalPointForPerMonitorDPI"),
    (BOOL (WINAPI *)(HWND, LPPOINT))User32Export("PhysicalToLogicalPointForPerMonitorDPI"),
    (UINT (WINAPI *)(HWND))User32Export("GetDpiForWindow"),
    (UINT (WINAPI *)(void))User32Export("GetDpiForSystem"),
};
