#include "caret_fakes.h"

#include "platform/program_handles.h"
#include "caret/caret_asking.h"
#include "caret/caret_tick.h"
#include "settings/settings.h"

CaretWorld Caret;

static SystemCalls SystemTable;

static DWORD TestThread;

static void Log(const char *name)
{
    if (GetCurrentThreadId() == TestThread)
        World.calls.push_back(name);
}

static DWORD WINAPI FakeGetWindowThreadProcessId(HWND window, LPDWORD process)
{
    Log("GetWindowThreadProcessId");
    Caret.threadWindowSeen = window;
    if (process != NULL)
        *process = Caret.thread != 0 ? Caret.process : 0;
    return Caret.thread;
}

static HKL WINAPI FakeGetKeyboardLayout(DWORD thread)
{
    Log("GetKeyboardLayout");
    Caret.layoutThreadSeen = thread;
    return Caret.layout;
}

static SHORT WINAPI FakeGetKeyState(int key)
{
    Log("GetKeyState");
    return key == VK_CAPITAL ? Caret.keyState : 0;
}

static int WINAPI FakeMapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    Log("MapWindowPoints");
    Caret.mapFromSeen = from;
    Caret.mapToSeen = to;
    Caret.mapCountSeen = count;
    // Mirrored, each point's x runs leftwards from the offset, except that
    // two points are a rectangle, whose x are only swapped.
    for (UINT i = 0; i < count; ++i) {
        points[i].x = Caret.mirrored && count != 2 ? Caret.offset.x - points[i].x : points[i].x + Caret.offset.x;
        points[i].y += Caret.offset.y;
    }
    if (Caret.mirrored && count == 2) {
        LONG x = points[0].x;
        points[0].x = points[1].x;
        points[1].x = x;
    }
    return MAKELONG(Caret.offset.x, Caret.offset.y);
}

static HMONITOR WINAPI FakeMonitorFromRect(LPCRECT rect, DWORD flags)
{
    Log("MonitorFromRect");
    Caret.monitorRectSeen = *rect;
    Caret.monitorFlagsSeen = flags;
    return Caret.monitor;
}

static BOOL WINAPI FakeGetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info)
{
    Log("GetMonitorInfoA");
    Caret.monitorInfoSizeSeen = info->cbSize;
    if (!Caret.monitorInfoResult || monitor != Caret.monitor)
        return FALSE;
    info->rcMonitor = Caret.monitorWork;
    info->rcWork = Caret.monitorWork;
    return TRUE;
}

static BOOL WINAPI FakeSystemParametersInfoA(UINT action, UINT param, PVOID data, UINT winIni)
{
    Log("SystemParametersInfoA");
    Caret.actionSeen = action;
    if (action != SPI_GETWORKAREA || !Caret.workAreaResult)
        return FALSE;
    *(RECT *)data = Caret.workArea;
    return TRUE;
}

static BOOL WINAPI FakeGetVersionExA(LPOSVERSIONINFOA info)
{
    Log("GetVersionExA");
    info->dwMajorVersion = Caret.majorVersion;
    info->dwMinorVersion = 0;
    info->dwPlatformId = Caret.majorVersion >= 5 ? VER_PLATFORM_WIN32_NT : VER_PLATFORM_WIN32_WINDOWS;
    return TRUE;
}

static DWORD WINAPI FakeGetTickCount(void)
{
    Log("GetTickCount");
    return Caret.now;
}

static BOOL WINAPI FakeGetLastInputInfo(PLASTINPUTINFO info)
{
    Log("GetLastInputInfo");
    if (!Caret.lastInputResult || info->cbSize != sizeof(LASTINPUTINFO))
        return FALSE;
    info->dwTime = Caret.lastInput;
    return TRUE;
}

static UINT WINAPI FakeGetDpiForSystem(void)
{
    Log("GetDpiForSystem");
    return Caret.systemDpi;
}

static UINT WINAPI FakeGetDpiForWindow(HWND window)
{
    Log("GetDpiForWindow");
    Caret.dpiWindowSeen = window;
    return window == Caret.otherWindow ? Caret.otherWindowDpi : Caret.windowDpi;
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
    return ScalePoint(point, Caret.pointScale, 96, Caret.toPhysicalResult);
}

static BOOL WINAPI FakePhysicalToLogicalPointForPerMonitorDPI(HWND window, LPPOINT point)
{
    Log("PhysicalToLogicalPointForPerMonitorDPI");
    return ScalePoint(point, 96, Caret.pointScale, Caret.toLogicalResult);
}

static BOOL WINAPI FakeLogicalToPhysicalPoint(HWND window, LPPOINT point)
{
    Log("LogicalToPhysicalPoint");
    return ScalePoint(point, Caret.pointScale, 96, Caret.toPhysicalResult);
}

static BOOL WINAPI FakePhysicalToLogicalPoint(HWND window, LPPOINT point)
{
    Log("PhysicalToLogicalPoint");
    return ScalePoint(point, 96, Caret.pointScale, Caret.toLogicalResult);
}

static BOOL WINAPI FakeGetWindowRect(HWND window, LPRECT rect)
{
    Log("GetWindowRect");
    if (IsRectEmpty(&Caret.windowRect))
        return FALSE;
    *rect = Caret.windowRect;
    return TRUE;
}

void InstallDpiFakes(DpiSystem system)
{
    SetRect(&Caret.windowRect, Caret.offset.x, Caret.offset.y, Caret.offset.x + 600, Caret.offset.y + 400);
    Caret.systemDpi = 144;
    Caret.windowDpi = 96;
    Caret.pointScale = 144;
    Caret.toPhysicalResult = TRUE;
    Caret.toLogicalResult = TRUE;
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

void PumpMessages()
{
    MSG message;
    while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
}

GUITHREADINFO SystemCaretInfo(HWND window, int x, int y)
{
    GUITHREADINFO info;
    ZeroMemory(&info, sizeof(info));
    info.cbSize = sizeof(info);
    info.hwndActive = window;
    info.hwndFocus = window;
    info.hwndCaret = window;
    info.rcCaret.left = x;
    info.rcCaret.top = y;
    info.rcCaret.right = x + 1;
    info.rcCaret.bottom = y + 14;
    return info;
}

static const RECT Screen = { 0, 0, 1024, 738 };

void CaretTest::SetUp()
{
    static bool saved;
    if (!saved) {
        SystemTable = Sys;
        saved = true;
    }
    ModuleInstance = GetModuleHandleA(NULL);
    savedFlags_ = GetSettings()->Flags;
    savedOtherLanguages_ = GetSettings()->OtherLanguages;
    savedCapsLock_ = GetSettings()->CapsLock;
    SetOptions(false, false);
    SetFlagsShown(false);
    InstallCaretFakes();
}

void InstallCaretFakes()
{
    Caret = CaretWorld();
    ClearCalls();
    Caret.thread = 2002;
    Caret.process = GetCurrentProcessId() + 4;
    Caret.layout = (HKL)(DWORD_PTR)0x04090409;
    Caret.monitor = (HMONITOR)(DWORD_PTR)0x10001;
    Caret.monitorInfoResult = TRUE;
    Caret.monitorWork = Screen;
    Caret.workAreaResult = TRUE;
    Caret.workArea = Screen;
    Caret.majorVersion = 5;
    Caret.now = 100000;
    Caret.lastInputResult = TRUE;
    Caret.lastInput = 1000;
    TestThread = GetCurrentThreadId();

    Sys = SystemTable;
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
    InstallDpiFakes(DPI_SYSTEM_EARLIER);
}

void CaretTest::TearDown()
{
    EndCaretAsking(2000);
    DestroyCaretPicture();
    Sys = SystemTable;
    GetSettings()->Flags = savedFlags_;
    GetSettings()->OtherLanguages = savedOtherLanguages_;
    GetSettings()->CapsLock = savedCapsLock_;
}

void CaretTest::SetFlagsShown(bool on)
{
    if (on)
        GetSettings()->Flags |= FLAG_SHOW_FLAGS;
    else
        GetSettings()->Flags &= ~FLAG_SHOW_FLAGS;
}

void CaretTest::SetOptions(bool otherLanguages, bool capsLock)
{
    GetSettings()->OtherLanguages = otherLanguages;
    GetSettings()->CapsLock = capsLock;
}
