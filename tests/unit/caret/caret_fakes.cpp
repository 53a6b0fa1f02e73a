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
    for (UINT i = 0; i < count; ++i) {
        points[i].x += Caret.offset.x;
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
