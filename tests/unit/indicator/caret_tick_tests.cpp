// The tick of the label beside the text cursor: when it shows, where, what
// it costs when nothing changed, and what hides it.
#include "fakes/caret_test.h"

#include <algorithm>

#include "label/label_image.h"
#include "indicator/caret_tick.h"
#include "label/label_window.h"
#include "indicator/cursor_choice.h"

namespace {

HWND const Edit = (HWND)(DWORD_PTR)0x00E0D170;   // a window of another process, as the fakes tell

// Messages the system sent the label's window, logged by a hook on the
// program's thread.
std::vector<UINT> LabelMessages;
HHOOK MessageHook;

LRESULT CALLBACK LogLabelMessage(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT *sent = (const CWPSTRUCT *)lParam;
    if (code == HC_ACTION && sent->hwnd != NULL && sent->hwnd == LabelWindow())
        LabelMessages.push_back(sent->message);
    return CallNextHookEx(MessageHook, code, wParam, lParam);
}

class CaretTickTest : public CaretTest {
protected:
    void SetUp() override
    {
        CaretTest::SetUp();
        World.offset.x = 100;
        World.offset.y = 200;
        info_ = SystemCaretInfo(Edit, 50, 20);   // on the screen (150, 220) to (151, 234)
        LabelMessages.clear();
        MessageHook = SetWindowsHookExA(WH_CALLWNDPROC, LogLabelMessage, NULL, GetCurrentThreadId());
    }
    void TearDown() override
    {
        UnhookWindowsHookEx(MessageHook);
        CaretTest::TearDown();
    }

    void Tick() { Tick(&info_); }
    static void Tick(const GUITHREADINFO *info)
    {
        BeginTickKeys();
        CaretTick(info);
    }

    static bool Shown()
    {
        return LabelWindow() != NULL && IsWindowVisible(LabelWindow());
    }

    static RECT Place()
    {
        RECT place = {};
        GetWindowRect(LabelWindow(), &place);
        return place;
    }

    GUITHREADINFO info_;
};

TEST_F(CaretTickTest, ShowsRightOfTheSystemCaretOnItsMonitor)
{
    Tick();
    ASSERT_TRUE(Shown());
    RECT place = Place();
    EXPECT_EQ(153, place.left);
    EXPECT_EQ(217, place.top);
    EXPECT_EQ(153 + 23, place.right);
    EXPECT_EQ(234, place.bottom);
    EXPECT_EQ(Edit, World.mapFromSeen);
    EXPECT_EQ(NULL, World.mapToSeen);
    EXPECT_EQ(2u, World.mapCountSeen);
    EXPECT_EQ(Edit, World.windowSeen);
    EXPECT_EQ(2002u, World.layoutThreadSeen);
    EXPECT_EQ(150, World.monitorRectSeen.left);
    EXPECT_EQ(220, World.monitorRectSeen.top);
    EXPECT_EQ(151, World.monitorRectSeen.right);
    EXPECT_EQ(234, World.monitorRectSeen.bottom);
    EXPECT_EQ((DWORD)MONITOR_DEFAULTTONEAREST, World.monitorFlagsSeen);
    EXPECT_EQ(sizeof(MONITORINFO), World.monitorInfoSizeSeen);
}

// A window laid out right to left maps the caret's corners mirrored; the
// caret is the same rectangle.
TEST_F(CaretTickTest, ACaretInARightToLeftWindow)
{
    World.mirrored = true;
    info_.rcCaret.right = info_.rcCaret.left + 2;
    Tick();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(154, Place().left);
    EXPECT_EQ(150, World.monitorRectSeen.left);
    EXPECT_EQ(152, World.monitorRectSeen.right);
}

// Same caret, same focus, same label: the three calls that find the caret
// and the layout (and the Caps Lock key with its option on), nothing sent
// to the window, nothing to repaint.
TEST_F(CaretTickTest, ASteadyTickMakesThreeCallsAndTouchesNoWindow)
{
    const struct { bool capsOption; SHORT key; const char *calls; } cases[] = {
        {false, 0, "GetWindowThreadProcessId MapWindowPoints GetKeyboardLayout"},
        {true, 0, "GetWindowThreadProcessId MapWindowPoints GetKeyboardLayout GetKeyState"},
        {true, 1, "GetWindowThreadProcessId MapWindowPoints GetKeyboardLayout GetKeyState"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.calls);
        SetOptions(false, c.capsOption);
        World.keyState = c.key;
        Tick();
        ASSERT_TRUE(Shown());
        PumpMessages();
        RECT before = Place();
        ClearCalls();
        LabelMessages.clear();
        for (int i = 0; i < 5; ++i) {
            Tick();
            EXPECT_EQ(c.calls, Calls());
            ClearCalls();
        }
        EXPECT_TRUE(LabelMessages.empty()) << LabelMessages.size() << " messages, the first "
                                             << (LabelMessages.empty() ? 0 : LabelMessages[0]);
        RECT after = Place();
        EXPECT_EQ(before.left, after.left);
        EXPECT_EQ(before.top, after.top);
        EXPECT_FALSE(GetUpdateRect(LabelWindow(), NULL, FALSE)) << "nothing to repaint";
    }
}

// Typing moves the caret, and the label by the same distance; the work
// area is asked again only then, and nothing is redrawn.
TEST_F(CaretTickTest, FollowsTheCaretByItsDistance)
{
    Tick();
    PumpMessages();
    RECT first = Place();
    info_.rcCaret.left += 7;
    info_.rcCaret.right += 7;
    ClearCalls();
    LabelMessages.clear();
    Tick();
    EXPECT_EQ("GetWindowThreadProcessId MapWindowPoints GetKeyboardLayout MonitorFromRect GetMonitorInfoA",
              Calls());
    EXPECT_EQ(1, std::count(LabelMessages.begin(), LabelMessages.end(), (UINT)WM_WINDOWPOSCHANGED));
    RECT moved = Place();
    EXPECT_EQ(first.left + 7, moved.left);
    EXPECT_EQ(first.top, moved.top);
    EXPECT_FALSE(GetUpdateRect(LabelWindow(), NULL, FALSE)) << "moved, not redrawn";

    // The next line: down by the line's height.
    info_.rcCaret.top += 14;
    info_.rcCaret.bottom += 14;
    Tick();
    EXPECT_EQ(first.top + 14, Place().top);
}

// A new label for a new layout, display mode or Caps Lock state: drawn
// anew and repainted; the mark's rows are added above the tag, whose place
// stays.
TEST_F(CaretTickTest, RedrawsWhenTheLabelChanges)
{
    SetOptions(false, true);
    Tick();
    PumpMessages();
    RECT plain = Place();
    int firstPixel = LabelImagePixel(12, 7);   // the En tag's black

    const struct { const char *what; void (*change)(); int height; } cases[] = {
        {"As Flags", [] { SetFlagsShown(true); }, 17},
        {"another language", [] { World.layout = (HKL)(DWORD_PTR)0x04190419; }, 17},
        {"Caps Lock on", [] { World.keyState = 1; }, 29},
        {"Caps Lock off", [] { World.keyState = 0; }, 17},
        {"a new colour scheme", [] { LabelColoursChanged(); }, 17},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        Tick();
        RECT place = Place();
        EXPECT_EQ(c.height, place.bottom - place.top);
        EXPECT_EQ(plain.bottom, place.bottom);
        EXPECT_EQ(plain.left, place.left);
        EXPECT_TRUE(GetUpdateRect(LabelWindow(), NULL, FALSE)) << "to be repainted";
        PumpMessages();
    }
    EXPECT_NE(firstPixel, LabelImagePixel(12, 7)) << "the Russian flag, not the En tag";
}

GUITHREADINFO *NoAnswer(GUITHREADINFO *)
{
    return NULL;
}

template <DWORD flags>
GUITHREADINFO *WithFlags(GUITHREADINFO *info)
{
    info->flags = flags;
    return info;
}

GUITHREADINFO *NoFocus(GUITHREADINFO *info)
{
    info->hwndFocus = NULL;
    return info;
}

GUITHREADINFO *OwnWindow(GUITHREADINFO *info)
{
    World.process = GetCurrentProcessId();
    return info;
}

GUITHREADINFO *WindowGone(GUITHREADINFO *info)
{
    World.thread = 0;
    return info;
}

// The focus window is no window that could answer the accessible query.
GUITHREADINFO *NoCaret(GUITHREADINFO *info)
{
    info->hwndCaret = NULL;
    return info;
}

GUITHREADINFO *CaretWithoutHeight(GUITHREADINFO *info)
{
    info->rcCaret.bottom = info->rcCaret.top;
    return info;
}

GUITHREADINFO *UnknownLayout(GUITHREADINFO *info)
{
    World.layout = (HKL)(DWORD_PTR)0x04100410;
    return info;
}

GUITHREADINFO *UnknownLayoutWithOtherLanguages(GUITHREADINFO *info)
{
    World.layout = (HKL)(DWORD_PTR)0x04100410;
    CaretTest::SetOptions(true, false);
    return info;
}

GUITHREADINFO *Blinking(GUITHREADINFO *info)
{
    info->flags = GUI_CARETBLINKING;
    return info;
}

TEST_F(CaretTickTest, WhatHidesTheLabel)
{
    const struct { const char *what; GUITHREADINFO *(*change)(GUITHREADINFO *); bool hidden; } cases[] = {
        {"no answer from the system", NoAnswer, true},
        {"in a menu", WithFlags<GUI_INMENUMODE>, true},
        {"in a popup menu", WithFlags<GUI_POPUPMENUMODE>, true},
        {"in the system menu", WithFlags<GUI_SYSTEMMENUMODE>, true},
        {"moving or sizing a window", WithFlags<GUI_INMOVESIZE>, true},
        {"a menu and a caret", WithFlags<GUI_INMENUMODE | GUI_CARETBLINKING>, true},
        {"no focus window", NoFocus, true},
        {"the focus in the program's own window", OwnWindow, true},
        {"the focus window gone", WindowGone, true},
        {"no system caret and no accessible one", NoCaret, true},
        {"a caret with no height", CaretWithoutHeight, true},
        {"a layout with no picture", UnknownLayout, true},
        {"the caret blinking", Blinking, false},
        {"a made tag with Other Languages on", UnknownLayoutWithOtherLanguages, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        InstallCaretFakes();
        SetOptions(false, false);
        Tick();
        ASSERT_TRUE(Shown());
        GUITHREADINFO changed = info_;
        Tick(c.change(&changed));
        EXPECT_EQ(c.hidden, !Shown());
    }
}

// Hidden, it stays hidden at no cost: no call, no message.
TEST_F(CaretTickTest, HidingIsFreeOnceHidden)
{
    Tick();
    ASSERT_TRUE(Shown());
    HideLabel();
    EXPECT_FALSE(Shown());
    PumpMessages();
    ClearCalls();
    LabelMessages.clear();
    HideLabel();
    Tick(NULL);
    HideLabel();
    EXPECT_EQ("", Calls());
    EXPECT_TRUE(LabelMessages.empty());
    // And it comes back where the caret is.
    Tick();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(153, Place().left);
}

// Where the system knows no monitors, or its answer fails, the work area is
// the primary monitor's.
TEST_F(CaretTickTest, TheWorkAreaOfTheCaretsMonitor)
{
    const RECT narrow = {0, 0, 160, 738};
    const RECT leftMonitor = {-1280, -200, 0, 824};
    const struct { const char *what; bool monitors; BOOL infoResult; RECT monitorWork; RECT caretOnScreen; int left; const char *calls; } cases[] = {
        {"the monitor's", true, TRUE, narrow, {150, 220, 151, 234}, 150 - 2 - 23, "MonitorFromRect GetMonitorInfoA"},
        {"a monitor left of the first", true, TRUE, leftMonitor, {-10, 100, -9, 114}, -10 - 2 - 23, "MonitorFromRect GetMonitorInfoA"},
        {"no monitors", false, TRUE, leftMonitor, {150, 220, 151, 234}, 150 - 2 - 23, "SystemParametersInfoA"},
        {"no monitor information", true, FALSE, leftMonitor, {150, 220, 151, 234}, 150 - 2 - 23,
         "MonitorFromRect GetMonitorInfoA SystemParametersInfoA"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        World.monitorInfoResult = c.infoResult;
        World.monitorWork = c.monitorWork;
        World.workArea = narrow;
        if (!c.monitors) {
            Sys.MonitorFromRect = NULL;
            Sys.GetMonitorInfoA = NULL;
        }
        World.offset.x = c.caretOnScreen.left - 50;
        World.offset.y = c.caretOnScreen.top - 20;
        ClearCalls();
        Tick();
        ASSERT_TRUE(Shown());
        EXPECT_EQ(c.left, Place().left);
        EXPECT_NE(std::string::npos, Calls().find(c.calls)) << Calls();
        if (std::string(c.calls).find("SystemParametersInfoA") != std::string::npos)
            EXPECT_EQ((UINT)SPI_GETWORKAREA, World.actionSeen);
        DestroyLabel();
        InstallCaretFakes();
    }
}

// A caret host of a program that is not aware of the scale, inside a focus
// window of another scale: the caret host's scale is asked when the caret
// comes to it, once while it stays there (the steady tick makes its three
// calls still), and again after the caret was elsewhere or the tick stopped.
TEST_F(CaretTickTest, TheCaretWindowsScaleIsAskedOncePerCaretWindow)
{
    HWND const frame = (HWND)(DWORD_PTR)0x00E0D178;
    InstallDpiFakes(DPI_SYSTEM_1607);
    World.otherWindow = frame;
    World.otherWindowDpi = 144;
    const struct {
        const char *what;
        HWND caretWindow;
        bool stopFirst;
        const char *dpiCalls;   // the tick's calls up to MapWindowPoints
        int left, bottom;       // the label's
    } steps[] = {
        {"the caret comes to the unaware window", Edit, false,
         "GetWindowThreadProcessId GetClassNameA GetDpiForSystem GetDpiForWindow MapWindowPoints", 179, 251},
        {"it stays there", Edit, false, "GetWindowThreadProcessId MapWindowPoints", 179, 251},
        {"and stays", Edit, false, "GetWindowThreadProcessId MapWindowPoints", 179, 251},
        {"the caret in the aware frame", frame, false, "GetWindowThreadProcessId GetDpiForWindow MapWindowPoints",
         153, 234},
        {"back in the unaware window", Edit, false, "GetWindowThreadProcessId GetDpiForWindow MapWindowPoints",
         179, 251},
        {"after the tick stopped", Edit, true,
         "GetWindowThreadProcessId GetDpiForSystem GetDpiForWindow MapWindowPoints", 179, 251},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        if (step.stopFirst)
            StopCaretTick();
        info_.hwndFocus = frame;
        info_.hwndCaret = step.caretWindow;
        ClearCalls();
        Tick();
        ASSERT_TRUE(Shown());
        EXPECT_EQ(0u, Calls().find(step.dpiCalls)) << Calls();
        EXPECT_EQ(step.caretWindow, World.dpiWindowSeen);
        EXPECT_EQ(step.left, Place().left);
        EXPECT_EQ(step.bottom, Place().bottom);
    }
    ClearCalls();
    Tick();
    EXPECT_EQ("GetWindowThreadProcessId MapWindowPoints GetKeyboardLayout", Calls());
}

// Beside a console's caret the label shows the host's layout, the thread of
// the console window's IME window, found when the focus comes to it; the
// steady tick then makes its three calls, its layout query about that
// thread.
TEST_F(CaretTickTest, BesideAConsoleTheHostsLayout)
{
    HWND const ime = (HWND)(DWORD_PTR)0x00001E11;
    World.windowClasses[Edit] = "ConsoleWindowClass";
    World.imeWindows[Edit] = ime;
    World.windowThreads[ime] = 3003;
    World.threadLayouts[3003] = (HKL)(DWORD_PTR)0x04190419;
    ClearCalls();
    Tick();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(0u, Calls().find("GetWindowThreadProcessId GetClassNameA ImmGetDefaultIMEWnd GetWindowThreadProcessId "
                               "MapWindowPoints GetKeyboardLayout")) << Calls();
    EXPECT_EQ(3003u, World.layoutThreadSeen);
    ClearCalls();
    Tick();
    EXPECT_EQ("GetWindowThreadProcessId MapWindowPoints GetKeyboardLayout", Calls());
    EXPECT_EQ(3003u, World.layoutThreadSeen);
}

}  // namespace
