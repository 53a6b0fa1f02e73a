// The program's door to the system: the calls whose answers the program
// cannot choose (the Windows version, the pointer and the window under it,
// other threads' keyboard layouts, the class of another program's window,
// the Caps Lock state, the names of
// languages, the system cursor, the shell, the foreground thread's focus and
// caret, the monitors, the colours of the user's scheme, the clock, the time
// of the last input and the display scale other programs' windows run at),
// and every function the program looks up at run time. The program calls
// them through this table so that tests can give the logic answers Wine
// never gives.
//
// The entries under "run time" are looked up by name, because Windows 95 or
// NT 4 lacks them, each once, from the library and by the row of
// SystemExports that says which Windows first has it. They are NULL where
// the system has none, and a caller asks before it calls. user32's and
// kernel32's are looked up as the program starts (the loader has mapped
// them for the program's imports); the other libraries are loaded from the system folder
// only when the program first needs them (LoadSystemCalls), and then kept.
#ifndef ORU_SYSTEM_CALLS_H
#define ORU_SYSTEM_CALLS_H

#include <windows.h>
#include <shellapi.h>
#include <commctrl.h>

// The libraries the run-time entries come from.
enum SystemLibrary {
    LIBRARY_USER32,     // looked up at start
    LIBRARY_KERNEL32,   // looked up at start
    LIBRARY_COMCTL32,   // loaded at the first dialog that needs one of its classes
    LIBRARY_OLE32,      // loaded by the caret thread at its first question
    LIBRARY_OLEACC,     // loaded by the caret thread after ole32, if ole32 has COM
    LIBRARY_OLEAUT32,   // loaded by the caret thread at its first UI Automation question
    LIBRARY_IMM32,      // loaded at the first console window met
    LIBRARY_COUNT
};

struct SystemCalls {
    BOOL (WINAPI *GetVersionExA)(LPOSVERSIONINFOA info);
    BOOL (WINAPI *GetCursorPos)(LPPOINT point);
    HWND (WINAPI *WindowFromPoint)(POINT point);
    BOOL (WINAPI *IsWindow)(HWND window);
    DWORD (WINAPI *GetWindowThreadProcessId)(HWND window, LPDWORD process);
    HKL (WINAPI *GetKeyboardLayout)(DWORD thread);
    SHORT (WINAPI *GetKeyState)(int key);
    int (WINAPI *GetLocaleInfoA)(LCID locale, LCTYPE type, LPSTR data, int size);
    HCURSOR (WINAPI *CopyIcon)(HICON icon);
    BOOL (WINAPI *SystemParametersInfoA)(UINT action, UINT param, PVOID data, UINT winIni);
    BOOL (WINAPI *Shell_NotifyIconA)(DWORD message, PNOTIFYICONDATAA data);
    HINSTANCE (WINAPI *ShellExecuteA)(HWND owner, LPCSTR verb, LPCSTR file,
                                      LPCSTR parameters, LPCSTR directory, INT show);
    DWORD (WINAPI *GetSysColor)(int index);
    DWORD (WINAPI *GetTickCount)(void);
    BOOL (WINAPI *GetWindowRect)(HWND window, LPRECT rect);
    int (WINAPI *MapWindowPoints)(HWND from, HWND to, LPPOINT points, UINT count);
    int (WINAPI *GetClassNameA)(HWND window, LPSTR name, int size);

    // run time, user32
    BOOL (WINAPI *SetSystemCursor)(HCURSOR cursor, DWORD id);
    BOOL (WINAPI *GetGUIThreadInfo)(DWORD thread, PGUITHREADINFO info);
    HMONITOR (WINAPI *MonitorFromRect)(LPCRECT rect, DWORD flags);
    BOOL (WINAPI *GetMonitorInfoA)(HMONITOR monitor, LPMONITORINFO info);
    BOOL (WINAPI *GetLastInputInfo)(PLASTINPUTINFO info);
    BOOL (WINAPI *SetLayeredWindowAttributes)(HWND window, COLORREF key, BYTE alpha, DWORD flags);
    BOOL (WINAPI *IsHungAppWindow)(HWND window);
    // converting from 8.1 on no more
    BOOL (WINAPI *LogicalToPhysicalPoint)(HWND window, LPPOINT point);
    BOOL (WINAPI *PhysicalToLogicalPoint)(HWND window, LPPOINT point);
    BOOL (WINAPI *LogicalToPhysicalPointForPerMonitorDPI)(HWND window, LPPOINT point);
    BOOL (WINAPI *PhysicalToLogicalPointForPerMonitorDPI)(HWND window, LPPOINT point);
    UINT (WINAPI *GetDpiForWindow)(HWND window);
    UINT (WINAPI *GetDpiForSystem)(void);

    // run time, kernel32: the program's own path in Unicode, on the NT
    // line only (the 95 line's are stubs that fail)
    DWORD (WINAPI *GetModuleFileNameW)(HMODULE module, LPWSTR name, DWORD size);
    DWORD (WINAPI *GetShortPathNameW)(LPCWSTR longPath, LPWSTR shortPath, DWORD size);
    int (WINAPI *WideCharToMultiByte)(UINT codePage, DWORD flags, LPCWSTR wide, int wideLength,
                                      LPSTR text, int size, LPCSTR defaultChar, LPBOOL usedDefault);
    int (WINAPI *MultiByteToWideChar)(UINT codePage, DWORD flags, LPCSTR text, int length,
                                      LPWSTR wide, int size);

    // run time, comctl32
    BOOL (WINAPI *InitCommonControlsEx)(const INITCOMMONCONTROLSEX *classes);
    void (WINAPI *InitCommonControls)(void);

    // run time, ole32, oleacc and oleaut32
    HRESULT (WINAPI *CoInitializeEx)(LPVOID reserved, DWORD model);
    HRESULT (WINAPI *CoInitialize)(LPVOID reserved);
    void (WINAPI *CoUninitialize)(void);
    HRESULT (WINAPI *CoCreateInstance)(REFCLSID classId, LPUNKNOWN outer, DWORD context, REFIID interfaceId,
                                       LPVOID *made);
    HRESULT (WINAPI *AccessibleObjectFromWindow)(HWND window, DWORD object, REFIID interfaceId,
                                                 void **found);
    HRESULT (WINAPI *SafeArrayDestroy)(SAFEARRAY *array);

    // run time, imm32
    HWND (WINAPI *ImmGetDefaultIMEWnd)(HWND window);

    // Set, for each library, before it is loaded and its entries looked up,
    // so that a system without it is asked once. A table put back as it
    // was before a library's load asks for the library again.
    bool libraryAsked[LIBRARY_COUNT];
};

extern SystemCalls Sys;

// Loads LIBRARY from the system folder and looks up its entries, the first
// time only; the entries of a library that is missing stay NULL.
void LoadSystemCalls(SystemLibrary library);

// One entry looked up at run time: where it is kept in Sys, the library and
// the name it is looked up by, and the first Windows of each line that has
// it, as major << 8 | minor (0: none of that line; some came with a service
// pack or an update, as the table's comments say).
struct SystemExport {
    void *entry;
    const char *name;
    BYTE library;
    WORD windows9x;
    WORD windowsNt;
};

extern const SystemExport SystemExports[];
extern const int SystemExportCount;

// The library's file name ("user32.dll").
const char *SystemLibraryName(SystemLibrary library);

// The export NAME of a loaded module; NULL where it has none or the module
// is NULL.
typedef void (*AnyFunction)(void);
AnyFunction ModuleExport(HMODULE module, const char *name);

#endif
