#include "fake_world.h"

#include <string.h>

FakeWorld World;
std::vector<CopyRecord> Copies;
SystemCalls RealSys;

static DWORD TestThread;

void Log(const std::string &event)
{
    if (GetCurrentThreadId() == TestThread)
        World.calls.push_back(event);
}

BOOL WINAPI FakeGetCursorPos(LPPOINT point)
{
    Log("GetCursorPos");
    if (World.cursorPosResult)
        *point = World.point;
    return World.cursorPosResult;
}

static HWND WINAPI FakeWindowFromPoint(POINT point)
{
    Log("WindowFromPoint");
    World.pointSeen = point;
    return World.window;
}

static BOOL WINAPI FakeIsWindow(HWND window)
{
    Log("IsWindow");
    return window != NULL && window == World.window && World.windowValid;
}

static DWORD WINAPI FakeGetWindowThreadProcessId(HWND window, LPDWORD process)
{
    Log("GetWindowThreadProcessId");
    World.windowSeen = window;
    World.processSeen = process;
    auto other = World.windowThreads.find(window);
    DWORD thread = other != World.windowThreads.end() ? other->second : World.thread;
    if (process != NULL)
        *process = thread != 0 ? World.process : 0;
    return thread;
}

// Asked by the caret thread too, which reads the map the test filled
// before and logs nothing.
static int WINAPI FakeGetClassNameA(HWND window, LPSTR name, int size)
{
    Log("GetClassNameA");
    auto listed = World.windowClasses.find(window);
    if (listed == World.windowClasses.end())
        return RealSys.GetClassNameA(window, name, size);
    lstrcpynA(name, listed->second.c_str(), size);
    return lstrlenA(name);
}

static HWND WINAPI FakeImmGetDefaultIMEWnd(HWND window)
{
    Log("ImmGetDefaultIMEWnd");
    auto listed = World.imeWindows.find(window);
    return listed != World.imeWindows.end() ? listed->second : NULL;
}

static BOOL WINAPI FakeGetGUIThreadInfo(DWORD thread, PGUITHREADINFO info)
{
    Log("GetGUIThreadInfo");
    World.guiInfoThreads.push_back(thread);
    World.guiInfoSizes.push_back(info->cbSize);
    if (!World.guiInfoResult)
        return FALSE;
    DWORD size = info->cbSize;
    memset(info, 0, sizeof(*info));
    info->cbSize = size;
    info->hwndFocus = World.focus;
    info->hwndActive = World.active;
    return TRUE;
}

static HKL WINAPI FakeGetKeyboardLayout(DWORD thread)
{
    Log("GetKeyboardLayout");
    World.layoutThreadSeen = thread;
    auto listed = World.threadLayouts.find(thread);
    return listed != World.threadLayouts.end() ? listed->second : World.layout;
}

static SHORT WINAPI FakeGetKeyState(int key)
{
    Log("GetKeyState");
    World.keysAsked.push_back(key);
    return key == VK_CAPITAL ? World.keyState : 0;
}

static int WINAPI FakeGetLocaleInfoA(LCID locale, LCTYPE type, LPSTR data, int size)
{
    Log("GetLocaleInfoA");
    World.localesAsked.push_back(locale);
    World.localeTypesAsked.push_back(type);
    auto found = World.languageNames.find(LANGIDFROMLCID(locale));
    if (found == World.languageNames.end() || SORTIDFROMLCID(locale) != SORT_DEFAULT)
        return 0;
    std::string text;
    if (type == 0x59)  // LOCALE_SISO639LANGNAME
        text = found->second.first;
    else if (type == LOCALE_SABBREVLANGNAME)
        text = found->second.second;
    if (text.empty() || (int)text.size() + 1 > size)
        return 0;
    memcpy(data, text.c_str(), text.size() + 1);
    return (int)text.size() + 1;
}

static BOOL WINAPI FakeSetSystemCursor(HCURSOR cursor, DWORD id)
{
    Log("SetSystemCursor");
    World.installed.push_back(cursor);
    World.installedAs.push_back(id);
    return World.setSystemCursorResult;
}

BOOL WINAPI FakeGetVersionExA(LPOSVERSIONINFOA info)
{
    Log("GetVersionExA");
    ++World.versionQueries;
    World.versionSizeSeen = info->dwOSVersionInfoSize;
    if (!World.versionSucceeds)
        return FALSE;
    info->dwMajorVersion = World.majorVersion;
    info->dwMinorVersion = World.minorVersion;
    info->dwPlatformId = World.platform;
    return TRUE;
}

static HCURSOR WINAPI RecordingCopyIcon(HICON icon)
{
    Log("CopyIcon");
    if (World.copyIconFails)
        return NULL;
    HCURSOR copy = RealSys.CopyIcon(icon);
    CopyRecord record = { icon, copy };
    Copies.push_back(record);
    return copy;
}

BOOL WINAPI FakeSystemParametersInfoA(UINT action, UINT param, PVOID data, UINT winIni)
{
    Log("SystemParametersInfoA");
    World.actionSeen = action;
    World.actionsSeen.push_back(action);
    if (action == 0x104E) {   // SPI_GETTHREADLOCALINPUTSETTINGS
        ++World.scopeQueries;
        World.scopeParam = param;
        World.scopeWinIni = winIni;
        if (World.scopeQueryResult)
            *(BOOL *)data = World.perWindowScope;
        return World.scopeQueryResult;
    }
    if (action == SPI_GETWORKAREA) {
        if (World.workAreaResult)
            *(RECT *)data = World.workArea;
        return World.workAreaResult;
    }
    ++World.restores;
    World.restoreAction = action;
    World.restoreParam = param;
    World.restoreData = data;
    World.restoreWinIni = winIni;
    return World.restoreResult;
}

static int WINAPI FakeMapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    Log("MapWindowPoints");
    World.mapFromSeen = from;
    World.mapToSeen = to;
    World.mapCountSeen = count;
    // Mirrored, each point's x runs leftwards from the offset, except that
    // two points are a rectangle, whose x are only swapped.
    for (UINT i = 0; i < count; ++i) {
        points[i].x = World.mirrored && count != 2 ? World.offset.x - points[i].x : points[i].x + World.offset.x;
        points[i].y += World.offset.y;
    }
    if (World.mirrored && count == 2) {
        LONG x = points[0].x;
        points[0].x = points[1].x;
        points[1].x = x;
    }
    return MAKELONG(World.offset.x, World.offset.y);
}

static HMONITOR WINAPI FakeMonitorFromRect(LPCRECT rect, DWORD flags)
{
    Log("MonitorFromRect");
    World.monitorRectSeen = *rect;
    World.monitorFlagsSeen = flags;
    return World.monitor;
}

static BOOL WINAPI FakeGetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info)
{
    Log("GetMonitorInfoA");
    World.monitorInfoSizeSeen = info->cbSize;
    if (!World.monitorInfoResult || monitor != World.monitor)
        return FALSE;
    info->rcMonitor = World.monitorWork;
    info->rcWork = World.monitorWork;
    return TRUE;
}

DWORD WINAPI FakeGetSysColor(int index)
{
    Log("GetSysColor");
    World.coloursAsked.push_back(index);
    auto found = World.sysColours.find(index);
    return found != World.sysColours.end() ? found->second : RGB(0x12, 0x34, 0x56);
}

static DWORD WINAPI FakeGetTickCount(void)
{
    Log("GetTickCount");
    return World.now;
}

static BOOL WINAPI FakeGetLastInputInfo(PLASTINPUTINFO info)
{
    Log("GetLastInputInfo");
    if (!World.lastInputResult || info->cbSize != sizeof(LASTINPUTINFO))
        return FALSE;
    info->dwTime = World.lastInput;
    return TRUE;
}

static UINT WINAPI FakeGetDpiForSystem(void)
{
    Log("GetDpiForSystem");
    return World.systemDpi;
}

static UINT WINAPI FakeGetDpiForWindow(HWND window)
{
    Log("GetDpiForWindow");
    World.dpiWindowSeen = window;
    return window == World.otherWindow ? World.otherWindowDpi : World.windowDpi;
}

// To the nearest, halves away from zero.
static LONG Divided(LONG value, LONG by)
{
    return value < 0 ? -((-value + by / 2) / by) : (value + by / 2) / by;
}

static BOOL ScalePoint(LPPOINT point, LONG by, LONG over, BOOL result)
{
    if (!result)
        return FALSE;
    point->x = Divided(point->x * by, over);
    point->y = Divided(point->y * by, over);
    return TRUE;
}

static BOOL WINAPI FakeLogicalToPhysicalPointForPerMonitorDPI(HWND window, LPPOINT point)
{
    Log("LogicalToPhysicalPointForPerMonitorDPI");
    return ScalePoint(point, World.pointScale, 96, World.toPhysicalResult);
}

static BOOL WINAPI FakePhysicalToLogicalPointForPerMonitorDPI(HWND window, LPPOINT point)
{
    Log("PhysicalToLogicalPointForPerMonitorDPI");
    return ScalePoint(point, 96, World.pointScale, World.toLogicalResult);
}

static BOOL WINAPI FakeLogicalToPhysicalPoint(HWND window, LPPOINT point)
{
    Log("LogicalToPhysicalPoint");
    return ScalePoint(point, World.pointScale, 96, World.toPhysicalResult);
}

static BOOL WINAPI FakePhysicalToLogicalPoint(HWND window, LPPOINT point)
{
    Log("PhysicalToLogicalPoint");
    return ScalePoint(point, 96, World.pointScale, World.toLogicalResult);
}

static BOOL WINAPI FakeGetWindowRect(HWND window, LPRECT rect)
{
    Log("GetWindowRect");
    if (IsRectEmpty(&World.windowRect))
        return FALSE;
    *rect = World.windowRect;
    return TRUE;
}

// ---- The shell.

static BOOL WINAPI FakeShell_NotifyIconA(DWORD message, PNOTIFYICONDATAA data)
{
    Log("Shell_NotifyIconA");
    FakeWorld::NotifySeen seen;
    seen.message = message;
    memset(&seen.record, 0, sizeof(seen.record));
    memcpy(&seen.record, data, data->cbSize < sizeof(seen.record) ? data->cbSize : sizeof(seen.record));
    size_t index = World.notified.size();
    World.notified.push_back(seen);
    return index < World.notifyAnswers.size() ? World.notifyAnswers[index] : TRUE;
}

static HINSTANCE WINAPI FakeShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters,
                                          LPCSTR directory, INT show)
{
    Log("ShellExecuteA");
    FakeWorld::ExecuteSeen seen;
    seen.owner = owner;
    seen.verb = verb != NULL ? verb : "(null)";
    seen.file = file != NULL ? file : "(null)";
    seen.noParameters = parameters == NULL;
    seen.noDirectory = directory == NULL;
    seen.show = show;
    World.executed.push_back(seen);
    return (HINSTANCE)33;   // above 32: opened
}

// ---- The common controls and COM's start.

BOOL WINAPI FakeInitCommonControlsEx(const INITCOMMONCONTROLSEX *classes)
{
    Log("InitCommonControlsEx");
    ++World.commonControlsInits;
    World.commonControlsSizeSeen = classes->dwSize;
    World.commonControlsClassesSeen = classes->dwICC;
    return World.commonControlsResult;
}

HRESULT WINAPI FakeCoInitialize(LPVOID reserved)
{
    Log("CoInitialize");
    return World.coInitializeResult;
}

HRESULT WINAPI FakeCoCreateInstance(REFCLSID classId, LPUNKNOWN outer, DWORD context, REFIID interfaceId,
                                    LPVOID *made)
{
    Log("CoCreateInstance");
    World.classesAsked.push_back(classId);
    World.classContextSeen = context;
    *made = NULL;
    bool registered = false;
    for (const CLSID &known : World.classes)
        registered = registered || IsEqualCLSID(known, classId);
    if (!registered || World.instance == NULL)
        return REGDB_E_CLASSNOTREG;
    if (outer != NULL)
        return CLASS_E_NOAGGREGATION;
    return World.instance->QueryInterface(interfaceId, made);
}

HRESULT WINAPI FakeSafeArrayDestroy(SAFEARRAY *array)
{
    Log("SafeArrayDestroy");
    ++World.arraysDestroyed;
    return RealSys.SafeArrayDestroy(array);
}

void InstallDpiFakes(DpiSystem system)
{
    SetRect(&World.windowRect, World.offset.x, World.offset.y, World.offset.x + 600, World.offset.y + 400);
    World.systemDpi = 144;
    World.windowDpi = 96;
    World.pointScale = 144;
    World.toPhysicalResult = TRUE;
    World.toLogicalResult = TRUE;
    bool vista = system != DPI_SYSTEM_EARLIER;
    bool perMonitor = system == DPI_SYSTEM_8_1 || system == DPI_SYSTEM_1607;
    bool windowDpi = system == DPI_SYSTEM_1607;
    Sys.LogicalToPhysicalPoint = vista ? FakeLogicalToPhysicalPoint : NULL;
    Sys.PhysicalToLogicalPoint = vista ? FakePhysicalToLogicalPoint : NULL;
    Sys.LogicalToPhysicalPointForPerMonitorDPI = perMonitor ? FakeLogicalToPhysicalPointForPerMonitorDPI : NULL;
    Sys.PhysicalToLogicalPointForPerMonitorDPI = perMonitor ? FakePhysicalToLogicalPointForPerMonitorDPI : NULL;
    Sys.GetDpiForWindow = windowDpi ? FakeGetDpiForWindow : NULL;
    Sys.GetDpiForSystem = windowDpi ? FakeGetDpiForSystem : NULL;
    Sys.GetWindowRect = FakeGetWindowRect;
}

// The table a test starts from: the program's without UI Automation's
// client.
static void PutTestTable()
{
    Sys = RealSys;
    Sys.CoCreateInstance = NULL;
    Sys.SafeArrayDestroy = NULL;
}

// A new world on the table a test starts from, the calls logged from this
// thread. The table is saved with every library the program may load
// already loaded, so that putting it back never takes an entry from under
// the caret thread, which may be loading ole32, oleacc and oleaut32 at that
// moment.
static void BeginWorld()
{
    static bool realSaved;
    if (!realSaved) {
        for (int library = 0; library < LIBRARY_COUNT; ++library)
            LoadSystemCalls((SystemLibrary)library);
        RealSys = Sys;
        realSaved = true;
    }
    World = FakeWorld();
    TestThread = GetCurrentThreadId();
    PutTestTable();
}

void InstallPointerFakes()
{
    BeginWorld();
    World.cursorPosResult = TRUE;
    World.point.x = 321;
    World.point.y = 123;
    World.window = (HWND)(DWORD_PTR)0x00C0FFEE;
    World.windowValid = TRUE;
    World.thread = 1001;
    World.layout = (HKL)(DWORD_PTR)0x04090409;
    World.setSystemCursorResult = TRUE;
    World.versionSucceeds = true;
    World.majorVersion = 4;
    World.minorVersion = 10;
    World.platform = VER_PLATFORM_WIN32_WINDOWS;
    World.restoreResult = TRUE;
    World.scopeQueryResult = FALSE;     // as before Windows 8 and under Wine
    World.guiInfoResult = TRUE;
    Sys.GetCursorPos = FakeGetCursorPos;
    Sys.WindowFromPoint = FakeWindowFromPoint;
    Sys.IsWindow = FakeIsWindow;
    Sys.GetWindowThreadProcessId = FakeGetWindowThreadProcessId;
    Sys.GetKeyboardLayout = FakeGetKeyboardLayout;
    Sys.GetKeyState = FakeGetKeyState;
    Sys.GetLocaleInfoA = FakeGetLocaleInfoA;
    Sys.SetSystemCursor = FakeSetSystemCursor;
    Sys.GetVersionExA = FakeGetVersionExA;
    Sys.CopyIcon = RecordingCopyIcon;
    Sys.SystemParametersInfoA = FakeSystemParametersInfoA;
    Sys.GetGUIThreadInfo = FakeGetGUIThreadInfo;
    Sys.GetClassNameA = FakeGetClassNameA;
    Sys.ImmGetDefaultIMEWnd = FakeImmGetDefaultIMEWnd;
}

static DWORD CopyWide(const std::wstring &text, LPWSTR buffer, DWORD size)
{
    if (size == 0)
        return 0;
    DWORD length = (DWORD)text.size();
    if (length >= size) {
        memcpy(buffer, text.c_str(), size * sizeof(WCHAR));
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    memcpy(buffer, text.c_str(), (length + 1) * sizeof(WCHAR));
    return length;
}

static DWORD WINAPI FakeGetModuleFileNameW(HMODULE module, LPWSTR name, DWORD size)
{
    Log("GetModuleFileNameW");
    if (module != NULL || World.moduleName.empty())
        return 0;
    return CopyWide(World.moduleName, name, size);
}

// The length without the terminator when it fits; else the size needed.
static DWORD WINAPI FakeGetShortPathNameW(LPCWSTR longPath, LPWSTR shortPath, DWORD size)
{
    Log("GetShortPathNameW");
    std::wstring answer = World.shortName.empty() ? std::wstring(longPath) : World.shortName;
    if (answer.size() >= size)
        return (DWORD)answer.size() + 1;
    memcpy(shortPath, answer.c_str(), (answer.size() + 1) * sizeof(WCHAR));
    return (DWORD)answer.size();
}

static int WINAPI FakeWideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideLength,
                                          LPSTR text, int size, LPCSTR defaultChar, LPBOOL usedDefault)
{
    Log("WideCharToMultiByte");
    World.conversionFlags.push_back(flags);
    if (codePage != CP_ACP || wideLength != -1 || defaultChar != NULL)
        return 0;
    std::string converted;
    BOOL defaulted = FALSE;
    for (const WCHAR *p = wide; *p != 0; ++p) {
        std::map<WCHAR, char>::const_iterator fit = World.bestFit.find(*p);
        if (*p <= 0xFF) {
            converted += (char)*p;
        } else if (fit != World.bestFit.end() && (flags & WC_NO_BEST_FIT_CHARS) == 0) {
            converted += fit->second;
        } else {
            converted += '?';
            defaulted = TRUE;
        }
    }
    if (usedDefault != NULL)
        *usedDefault = defaulted;
    if ((int)converted.size() + 1 > size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    memcpy(text, converted.c_str(), converted.size() + 1);
    return (int)converted.size() + 1;
}

static int WINAPI FakeMultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length,
                                          LPWSTR wide, int size)
{
    Log("MultiByteToWideChar");
    if (codePage != CP_ACP || flags != 0 || length != -1)
        return 0;
    int needed = lstrlenA(text) + 1;
    if (needed > size)
        return 0;
    for (int i = 0; i < needed; ++i)
        wide[i] = (WCHAR)(BYTE)text[i];
    return needed;
}

void InstallPathFakes()
{
    BeginWorld();
    World.versionSucceeds = true;
    World.majorVersion = 6;
    World.minorVersion = 1;
    World.platform = VER_PLATFORM_WIN32_NT;
    World.moduleName = L"C:\\acc\\OruQuelt.exe";
    World.bestFit[0x0141] = 'L';
    World.bestFit[0x017A] = 'z';
    Sys.GetVersionExA = FakeGetVersionExA;
    Sys.GetModuleFileNameW = FakeGetModuleFileNameW;
    Sys.GetShortPathNameW = FakeGetShortPathNameW;
    Sys.WideCharToMultiByte = FakeWideCharToMultiByte;
    Sys.MultiByteToWideChar = FakeMultiByteToWideChar;
}

void InstallShellFakes()
{
    BeginWorld();
    Sys.Shell_NotifyIconA = FakeShell_NotifyIconA;
    Sys.ShellExecuteA = FakeShellExecuteA;
}

static const RECT Screen = { 0, 0, 1024, 738 };

void InstallCaretFakes()
{
    BeginWorld();
    World.thread = 2002;
    World.process = GetCurrentProcessId() + 4;
    World.layout = (HKL)(DWORD_PTR)0x04090409;
    World.monitor = (HMONITOR)(DWORD_PTR)0x10001;
    World.monitorInfoResult = TRUE;
    World.monitorWork = Screen;
    World.workAreaResult = TRUE;
    World.workArea = Screen;
    World.versionSucceeds = true;
    World.majorVersion = 5;
    World.platform = VER_PLATFORM_WIN32_NT;
    World.now = 100000;
    World.lastInputResult = TRUE;
    World.lastInput = 1000;
    Sys.GetWindowThreadProcessId = FakeGetWindowThreadProcessId;
    Sys.GetKeyboardLayout = FakeGetKeyboardLayout;
    Sys.GetKeyState = FakeGetKeyState;
    Sys.MapWindowPoints = FakeMapWindowPoints;
    Sys.MonitorFromRect = FakeMonitorFromRect;
    Sys.GetMonitorInfoA = FakeGetMonitorInfoA;
    Sys.SystemParametersInfoA = FakeSystemParametersInfoA;
    Sys.GetVersionExA = FakeGetVersionExA;
    Sys.GetTickCount = FakeGetTickCount;
    Sys.GetLastInputInfo = FakeGetLastInputInfo;
    Sys.GetClassNameA = FakeGetClassNameA;
    Sys.ImmGetDefaultIMEWnd = FakeImmGetDefaultIMEWnd;
    InstallDpiFakes(DPI_SYSTEM_EARLIER);
}

void RestoreSystemCalls()
{
    PutTestTable();
}

std::string Calls()
{
    std::string joined;
    for (const std::string &call : World.calls)
        joined += (joined.empty() ? "" : " ") + call;
    return joined;
}

void ClearCalls()
{
    World.calls.clear();
}
