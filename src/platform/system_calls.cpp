#include "platform/system_calls.h"

#include <string.h>

#include "platform/system_library.h"

SystemCalls Sys;

// The first Windows of each line, as GetVersionExA numbers them.
#define WINDOWS_NONE 0
#define WINDOWS_95 0x0400
#define WINDOWS_98 0x040A
#define WINDOWS_NT_3_51 0x0333
#define WINDOWS_NT_4 0x0400
#define WINDOWS_2000 0x0500
#define WINDOWS_VISTA 0x0600
#define WINDOWS_8_1 0x0603
#define WINDOWS_10 0x0A00

const SystemExport SystemExports[] = {
    // Never imported, so that the program loads wherever user32 lacks it.
    { &Sys.SetSystemCursor, "SetSystemCursor", LIBRARY_USER32, WINDOWS_95, WINDOWS_NT_3_51 },
    // NT 4.0 with Service Pack 3
    { &Sys.GetGUIThreadInfo, "GetGUIThreadInfo", LIBRARY_USER32, WINDOWS_98, WINDOWS_NT_4 },
    { &Sys.MonitorFromRect, "MonitorFromRect", LIBRARY_USER32, WINDOWS_98, WINDOWS_2000 },
    { &Sys.GetMonitorInfoA, "GetMonitorInfoA", LIBRARY_USER32, WINDOWS_98, WINDOWS_2000 },
    { &Sys.GetLastInputInfo, "GetLastInputInfo", LIBRARY_USER32, WINDOWS_NONE, WINDOWS_2000 },
    { &Sys.SetLayeredWindowAttributes, "SetLayeredWindowAttributes", LIBRARY_USER32, WINDOWS_NONE,
      WINDOWS_2000 },
    { &Sys.IsHungAppWindow, "IsHungAppWindow", LIBRARY_USER32, WINDOWS_NONE, WINDOWS_2000 },
    { &Sys.LogicalToPhysicalPoint, "LogicalToPhysicalPoint", LIBRARY_USER32, WINDOWS_NONE, WINDOWS_VISTA },
    { &Sys.PhysicalToLogicalPoint, "PhysicalToLogicalPoint", LIBRARY_USER32, WINDOWS_NONE, WINDOWS_VISTA },
    { &Sys.LogicalToPhysicalPointForPerMonitorDPI, "LogicalToPhysicalPointForPerMonitorDPI",
      LIBRARY_USER32, WINDOWS_NONE, WINDOWS_8_1 },
    { &Sys.PhysicalToLogicalPointForPerMonitorDPI, "PhysicalToLogicalPointForPerMonitorDPI",
      LIBRARY_USER32, WINDOWS_NONE, WINDOWS_8_1 },
    // Windows 10 version 1607
    { &Sys.GetDpiForWindow, "GetDpiForWindow", LIBRARY_USER32, WINDOWS_NONE, WINDOWS_10 },
    { &Sys.GetDpiForSystem, "GetDpiForSystem", LIBRARY_USER32, WINDOWS_NONE, WINDOWS_10 },
    // The 95 line exports GetModuleFileNameW and GetShortPathNameW as stubs
    // that fail; the conversions it has.
    { &Sys.GetModuleFileNameW, "GetModuleFileNameW", LIBRARY_KERNEL32, WINDOWS_NONE, WINDOWS_NT_3_51 },
    { &Sys.GetShortPathNameW, "GetShortPathNameW", LIBRARY_KERNEL32, WINDOWS_NONE, WINDOWS_NT_4 },
    { &Sys.WideCharToMultiByte, "WideCharToMultiByte", LIBRARY_KERNEL32, WINDOWS_95, WINDOWS_NT_3_51 },
    { &Sys.MultiByteToWideChar, "MultiByteToWideChar", LIBRARY_KERNEL32, WINDOWS_95, WINDOWS_NT_3_51 },
    // comctl32 4.70 (Internet Explorer 3); the first Windows 95 has only
    // InitCommonControls.
    { &Sys.InitCommonControlsEx, "InitCommonControlsEx", LIBRARY_COMCTL32, WINDOWS_98, WINDOWS_NT_4 },
    { &Sys.InitCommonControls, "InitCommonControls", LIBRARY_COMCTL32, WINDOWS_95, WINDOWS_NT_3_51 },
    // CoInitializeEx: on the 95 line with DCOM installed.
    { &Sys.CoInitializeEx, "CoInitializeEx", LIBRARY_OLE32, WINDOWS_98, WINDOWS_NT_4 },
    { &Sys.CoInitialize, "CoInitialize", LIBRARY_OLE32, WINDOWS_95, WINDOWS_NT_3_51 },
    { &Sys.CoUninitialize, "CoUninitialize", LIBRARY_OLE32, WINDOWS_95, WINDOWS_NT_3_51 },
    { &Sys.CoCreateInstance, "CoCreateInstance", LIBRARY_OLE32, WINDOWS_95, WINDOWS_NT_3_51 },
    // Active Accessibility, which 95 and NT 4 have only where it was installed.
    { &Sys.AccessibleObjectFromWindow, "AccessibleObjectFromWindow", LIBRARY_OLEACC, WINDOWS_98,
      WINDOWS_2000 },
    // OLE Automation, for the rectangles UI Automation answers in.
    { &Sys.SafeArrayDestroy, "SafeArrayDestroy", LIBRARY_OLEAUT32, WINDOWS_95, WINDOWS_NT_3_51 },
    // The input method manager: every Windows 98 and NT 4.0, the 95 of the
    // East Asian editions only.
    { &Sys.ImmGetDefaultIMEWnd, "ImmGetDefaultIMEWnd", LIBRARY_IMM32, WINDOWS_98, WINDOWS_NT_4 },
};

const int SystemExportCount = sizeof(SystemExports) / sizeof(SystemExports[0]);

static const char *const LibraryNames[LIBRARY_COUNT] = {
    "user32.dll", "kernel32.dll", "comctl32.dll", "ole32.dll", "oleacc.dll", "oleaut32.dll", "imm32.dll",
};

const char *SystemLibraryName(SystemLibrary library)
{
    return LibraryNames[library];
}

AnyFunction ModuleExport(HMODULE module, const char *name)
{
    return module != NULL ? (AnyFunction)GetProcAddress(module, name) : NULL;
}

// Each entry is written as the bytes of its function pointer: the rows
// hold entries of every type alike.
static void LookUpExports(SystemLibrary library, HMODULE module)
{
    for (int i = 0; i < SystemExportCount; ++i) {
        if (SystemExports[i].library != library)
            continue;
        AnyFunction found = ModuleExport(module, SystemExports[i].name);
        memcpy(SystemExports[i].entry, &found, sizeof(found));
    }
}

// The imported entries, and user32's looked up in the user32 the loader
// mapped (a look-up, not a load), before the program's own code runs.
static bool FillSystemCalls()
{
    Sys.GetVersionExA = GetVersionExA;
    Sys.GetCursorPos = GetCursorPos;
    Sys.WindowFromPoint = WindowFromPoint;
    Sys.IsWindow = IsWindow;
    Sys.GetWindowThreadProcessId = GetWindowThreadProcessId;
    Sys.GetKeyboardLayout = GetKeyboardLayout;
    Sys.GetKeyState = GetKeyState;
    Sys.GetLocaleInfoA = GetLocaleInfoA;
    Sys.CopyIcon = CopyIcon;
    Sys.SystemParametersInfoA = SystemParametersInfoA;
    Sys.Shell_NotifyIconA = Shell_NotifyIconA;
    Sys.ShellExecuteA = ShellExecuteA;
    Sys.GetSysColor = GetSysColor;
    Sys.GetTickCount = GetTickCount;
    Sys.GetWindowRect = GetWindowRect;
    Sys.MapWindowPoints = MapWindowPoints;
    Sys.GetClassNameA = GetClassNameA;
    Sys.libraryAsked[LIBRARY_USER32] = true;
    LookUpExports(LIBRARY_USER32, GetModuleHandleA(LibraryNames[LIBRARY_USER32]));
    Sys.libraryAsked[LIBRARY_KERNEL32] = true;
    LookUpExports(LIBRARY_KERNEL32, GetModuleHandleA(LibraryNames[LIBRARY_KERNEL32]));
    return true;
}

static bool Filled = FillSystemCalls();

void LoadSystemCalls(SystemLibrary library)
{
    if (Sys.libraryAsked[library])
        return;
    Sys.libraryAsked[library] = true;
    LookUpExports(library, LoadSystemLibrary(LibraryNames[library]));
}
