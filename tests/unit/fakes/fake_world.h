// The system as the unit tests answer it: one fake for each call of the
// program's call table that a test answers, all reading their answers from
// one World and writing there what they saw. Every call is logged by name
// (Calls(), ClearCalls()), from the thread that installed the fakes only
// (the caret thread asks the clock too).
//
// A test installs one of the sets below, each on the table as the program
// started with it (RealSys, with the libraries it loads when needed already
// loaded) but without UI Automation's client (CoCreateInstance and
// SafeArrayDestroy NULL, so that no caret thread of a test reaches the
// system's client, which on Windows itself would ask the real desktop from
// that thread and write into the world's records), and puts the table back
// so afterwards (the fixtures of indicator_test.h and caret_test.h do both).
// A test that wants the client gives Sys the fakes below, or RealSys's.
#ifndef ORU_TEST_FAKE_WORLD_H
#define ORU_TEST_FAKE_WORLD_H

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "platform/system_calls.h"

struct FakeWorld {
    // ---- Answers.
    // GetCursorPos, WindowFromPoint, IsWindow (true for window alone, while
    // windowValid).
    BOOL cursorPosResult;
    POINT point;
    HWND window;
    BOOL windowValid;
    // GetWindowThreadProcessId: thread, or the one windowThreads gives the
    // window; and the process (0 where the thread is 0).
    DWORD thread;
    std::map<HWND, DWORD> windowThreads;
    DWORD process;
    HKL layout;                         // GetKeyboardLayout, of every thread, or the one
    std::map<DWORD, HKL> threadLayouts; // threadLayouts gives the thread
    // GetClassNameA: the class windowClasses gives the window, else the
    // system's answer (a window of the test's own, or none).
    std::map<HWND, std::string> windowClasses;
    // ImmGetDefaultIMEWnd: the IME window imeWindows gives the window, else NULL.
    std::map<HWND, HWND> imeWindows;
    SHORT keyState;                     // GetKeyState(VK_CAPITAL); 0 for any other key
    // GetVersionExA: failing, or these (its record's size is not checked).
    bool versionSucceeds;
    DWORD majorVersion;
    DWORD minorVersion;
    DWORD platform;
    BOOL setSystemCursorResult;
    bool copyIconFails;                 // CopyIcon, else the system's copy, recorded in Copies
    // GetLocaleInfoA: per language its ISO 639 name and its abbreviated
    // name; an empty text is a query that fails. A language not listed has
    // neither.
    std::map<LANGID, std::pair<std::string, std::string>> languageNames;
    // SystemParametersInfoA: SPI_GETTHREADLOCALINPUTSETTINGS, whether the
    // query succeeds and what it answers (TRUE: each window its own
    // language); SPI_GETWORKAREA, whether it succeeds and the area; any
    // other action (the cursor reload) answers restoreResult.
    BOOL scopeQueryResult;
    BOOL perWindowScope;
    BOOL workAreaResult;
    RECT workArea;
    BOOL restoreResult;
    // GetGUIThreadInfo(0, ...): its result and the foreground thread's windows.
    BOOL guiInfoResult;
    HWND focus;
    HWND active;
    POINT offset;             // MapWindowPoints adds it to every point
    bool mirrored;            // and, for a window laid out right to left, swaps the x of two
                              // points, or takes any other count's x leftwards from it
    // MonitorFromRect answers monitor; GetMonitorInfoA fails, or gives it
    // monitorWork as both its rectangles.
    HMONITOR monitor;
    BOOL monitorInfoResult;
    RECT monitorWork;
    // The clock (GetTickCount, asked by both of the program's threads) and
    // the last input (GetLastInputInfo: failing, or this time; a test that
    // wants it absent sets Sys.GetLastInputInfo to NULL).
    volatile DWORD now;
    BOOL lastInputResult;
    DWORD lastInput;
    // The display scale (InstallDpiFakes): the program's (GetDpiForSystem),
    // every window's but one (GetDpiForWindow; 0 fails), and the point
    // conversions, which scale a point about the screen's origin by
    // pointScale / 96 (to physical) or its inverse, and fail where their
    // result is FALSE.
    UINT systemDpi;
    UINT windowDpi;
    HWND otherWindow;
    UINT otherWindowDpi;
    LONG pointScale;
    BOOL toPhysicalResult;
    BOOL toLogicalResult;
    RECT windowRect;          // GetWindowRect, on the screen; failing where empty
    // GetSysColor: the colour of each index listed, RGB(0x12, 0x34, 0x56) for any other.
    std::map<int, COLORREF> sysColours;

    // ---- What was seen.
    std::vector<std::string> calls;
    POINT pointSeen;                    // WindowFromPoint
    HWND windowSeen;                    // GetWindowThreadProcessId
    LPDWORD processSeen;
    DWORD layoutThreadSeen;             // GetKeyboardLayout
    std::vector<int> keysAsked;         // GetKeyState
    std::vector<HCURSOR> installed;     // handles given to SetSystemCursor
    std::vector<DWORD> installedAs;     // the system cursor ids they replaced
    std::vector<LCID> localesAsked;
    std::vector<LCTYPE> localeTypesAsked;
    int versionQueries;                 // GetVersionExA calls
    DWORD versionSizeSeen;              // and the record size the last one was given
    UINT actionSeen;                    // SystemParametersInfoA, the last action
    std::vector<UINT> actionsSeen;      // and every action, in order
    int restores;
    UINT restoreAction, restoreParam, restoreWinIni;
    PVOID restoreData;
    int scopeQueries;                   // SPI_GETTHREADLOCALINPUTSETTINGS asked
    UINT scopeParam, scopeWinIni;
    std::vector<DWORD> guiInfoThreads;  // the thread each GetGUIThreadInfo named
    std::vector<DWORD> guiInfoSizes;    // and the cbSize it was given
    HWND mapFromSeen;
    HWND mapToSeen;
    UINT mapCountSeen;
    RECT monitorRectSeen;
    DWORD monitorFlagsSeen;
    UINT monitorInfoSizeSeen;
    HWND dpiWindowSeen;
    std::vector<int> coloursAsked;      // GetSysColor

    // ---- The shell (InstallShellFakes).
    // Shell_NotifyIconA answers notifyAnswers in call order (the first call
    // since notified was emptied the first), TRUE once they run out, and
    // keeps each record it is given; ShellExecuteA opens every address.
    struct NotifySeen {
        DWORD message;
        NOTIFYICONDATAA record;         // the cbSize bytes the shell was given, the rest zero
    };
    struct ExecuteSeen {
        HWND owner;
        std::string verb;               // "(null)" for none
        std::string file;               // "(null)" for none
        bool noParameters;
        bool noDirectory;
        INT show;
    };
    std::vector<BOOL> notifyAnswers;
    std::vector<NotifySeen> notified;
    std::vector<ExecuteSeen> executed;

    // ---- The common controls and COM's start, looked up at run time.
    // InitCommonControlsEx answers commonControlsResult; CoInitialize answers
    // coInitializeResult.
    BOOL commonControlsResult;
    int commonControlsInits;            // InitCommonControlsEx calls
    DWORD commonControlsSizeSeen;       // and the dwSize and dwICC the last one was given
    DWORD commonControlsClassesSeen;
    HRESULT coInitializeResult;

    // ---- UI Automation's client, looked up at run time (Sys holds neither
    // until a test gives them). CoCreateInstance makes the classes listed,
    // each as the object that instance hands out for the interface asked
    // (none aggregated); any other class is not registered. SafeArrayDestroy
    // destroys for real.
    std::vector<CLSID> classes;
    IUnknown *instance;
    std::vector<CLSID> classesAsked;    // CoCreateInstance, in order
    DWORD classContextSeen;             // and the context the last one was given
    int arraysDestroyed;                // SafeArrayDestroy calls

    // ---- The program's own path (InstallPathFakes), in kernel32's entries
    // looked up at run time. GetModuleFileNameW gives moduleName (failing
    // where it is empty, cut as Windows cuts where it does not fit);
    // GetShortPathNameW gives shortName for it, or the long name itself where
    // shortName is empty, as on a volume without short names. The
    // conversions are those of a Western code page: a character up to
    // U+00FF is its own byte, bestFit lists the look-alikes the code page
    // takes for characters it lacks unless WC_NO_BEST_FIT_CHARS is given,
    // and any other character is the default "?".
    std::wstring moduleName;
    std::wstring shortName;
    std::map<WCHAR, char> bestFit;
    std::vector<DWORD> conversionFlags;  // WideCharToMultiByte, each call's flags
};

extern FakeWorld World;

// Every CopyIcon the process made, across all tests: copy -> its source.
struct CopyRecord {
    HICON source;
    HCURSOR copy;
};
extern std::vector<CopyRecord> Copies;

// The Sys table as the program starts with it, and every library it loads
// when needed loaded.
extern SystemCalls RealSys;

// The pointer's world: the pointer at (321, 123) over a valid window of
// thread 1001 with an English layout, SetSystemCursor accepting, the 95
// line (4.10), the cursor reload succeeding, no input language scope (as
// before Windows 8 and under Wine), a foreground thread with no focus. The
// fakes of the pointer, the window under it, its thread and layout, the
// Caps Lock key, the names of languages, the version, SetSystemCursor,
// CopyIcon, SystemParametersInfoA, GetGUIThreadInfo, GetClassNameA and
// ImmGetDefaultIMEWnd go into Sys.
void InstallPointerFakes();

// The caret's world: a focus window of thread 2002 in another process with
// an English layout, a caret mapped by no offset, one monitor of 1024 x 738,
// the NT line at version 5, the clock at 100000 and the last input long
// before. The fakes of the window's thread, class, IME window and layout,
// the Caps Lock key,
// the mapping of points, the monitors, the work area, the version, the clock
// and the last input go into Sys, with the display-scale functions of a
// system before Vista (InstallDpiFakes).
void InstallCaretFakes();

// The systems by the display-scale functions they have: Windows 10 version
// 1607 and later, 8.1 to 10 version 1511, Vista to 8, and earlier.
enum DpiSystem { DPI_SYSTEM_1607, DPI_SYSTEM_8_1, DPI_SYSTEM_VISTA, DPI_SYSTEM_EARLIER };

// Gives Sys the display-scale functions of that system, logging fakes that
// answer from World: the program at 144 dpi, every window at 96, the point
// conversions by 144 / 96, all succeeding, every window's rectangle 600 x 400
// from the client area's origin.
void InstallDpiFakes(DpiSystem system);

// The shell's world: a fresh world whose shell accepts every record and
// opens every address. Its Shell_NotifyIconA and ShellExecuteA go into Sys.
void InstallShellFakes();

// The program's own path: a fresh world on the NT line at version 6.1, its
// module C:\acc\OruQuelt.exe without a short name of its own, and the
// look-alikes "L" for U+0141 and "z" for U+017A. The four kernel32 entries go
// into Sys, with the version.
void InstallPathFakes();

// The fakes a test of its own puts into Sys by hand, answering from World
// like the sets above: the pointer's position (cursorPosResult, point), the
// version, SystemParametersInfoA and the colours of the scheme.
BOOL WINAPI FakeGetCursorPos(LPPOINT point);
BOOL WINAPI FakeGetVersionExA(LPOSVERSIONINFOA info);
BOOL WINAPI FakeSystemParametersInfoA(UINT action, UINT param, PVOID data, UINT winIni);
DWORD WINAPI FakeGetSysColor(int index);

// The run-time entries a test of its own puts into Sys by hand, once their
// library is loaded: InitCommonControlsEx, CoInitialize, and UI
// Automation's CoCreateInstance and SafeArrayDestroy.
BOOL WINAPI FakeInitCommonControlsEx(const INITCOMMONCONTROLSEX *classes);
HRESULT WINAPI FakeCoInitialize(LPVOID reserved);
HRESULT WINAPI FakeCoCreateInstance(REFCLSID classId, LPUNKNOWN outer, DWORD context, REFIID interfaceId,
                                    LPVOID *made);
HRESULT WINAPI FakeSafeArrayDestroy(SAFEARRAY *array);

// Puts the table back as a test starts from it: the program's, without UI
// Automation's client.
void RestoreSystemCalls();

// Calls seen since the last ClearCalls(), joined by blanks.
std::string Calls();
void ClearCalls();

// Logs an event of the test's own (a message its window received, a filter
// of its own that ran) among the calls, from the same thread only.
void Log(const std::string &event);

#endif
