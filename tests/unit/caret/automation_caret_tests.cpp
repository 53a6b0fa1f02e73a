// The caret that only UI Automation knows: the question itself through the
// fake client (automation_fakes.h), made on the test's thread; and the
// tick, whose question the caret thread answers, over a window of the
// test's that has neither a system caret nor an accessible one, or has an
// accessible one.
#include "fakes/caret_test.h"

#include <oleacc.h>

#include <functional>
#include <vector>

#include "accessible_fakes.h"
#include "automation_fakes.h"
#include "caret/accessible_caret.h"
#include "caret/caret_asking.h"
#include "caret/caret_exchange.h"
#include "label/label_window.h"
#include "indicator/caret_tick.h"
#include "indicator/cursor_choice.h"

namespace {

const RECT Screen = { 0, 0, 1024, 738 };

// One monitor, Screen: a rectangle outside it is on none.
HMONITOR WINAPI OneMonitorFromRect(LPCRECT rect, DWORD flags)
{
    RECT common;
    if (flags == MONITOR_DEFAULTTONULL && !IntersectRect(&common, rect, &Screen))
        return NULL;
    return World.monitor;
}

const HWND Focus = (HWND)(DWORD_PTR)0x10230;
const HWND OtherWindow = (HWND)(DWORD_PTR)0x10240;

class AutomationCaretTest : public CaretTest {
protected:
    void SetUp() override
    {
        CaretTest::SetUp();
        Sys.MonitorFromRect = OneMonitorFromRect;
        InstallAutomationFakes(Focus);
    }
    void TearDown() override
    {
        RestoreAutomation();
        CaretTest::TearDown();
    }

    // Every fake is back to the test's own reference: nothing kept.
    static void ExpectAllReleased()
    {
        EXPECT_EQ(1, Uia.client.refs.references) << "the client";
        EXPECT_EQ(1, Uia.element.refs.references) << "the element";
        EXPECT_EQ(1, Uia.pattern.refs.references) << "the pattern";
        EXPECT_EQ(1, Uia.selection.refs.references) << "the selection";
        EXPECT_EQ(1, Uia.range.refs.references) << "the range";
        EXPECT_EQ(Uia.arraysMade, World.arraysDestroyed) << "the rectangles' arrays destroyed";
    }
};

std::string RectText(const RECT &r)
{
    char text[64];
    wsprintfA(text, "(%ld,%ld)-(%ld,%ld)", r.left, r.top, r.right, r.bottom);
    return text;
}

// One question in each world: where the caret is, or that there is none.
TEST_F(AutomationCaretTest, TheCaretOfTheFocusedElement)
{
    const struct {
        const char *what;
        std::function<void()> world;
        bool found;
        RECT caret;
    } cases[] = {
        {"the caret range of the second text pattern", [] {}, true, {400, 300, 401, 318}},
        {"no client class at all", [] { OfferClientClasses(false, false); }, false, {}},
        {"only the first client class (Windows 7)", [] { OfferClientClasses(false, true); }, true, {400, 300, 401, 318}},
        {"no focused element", [] { Uia.client.focused = NULL; }, false, {}},
        {"the focused element failing", [] { Uia.client.focusedResult = E_FAIL; }, false, {}},
        {"an element of another window", [] { Uia.element.window = OtherWindow; }, false, {}},
        {"a part with no window of its own, of the window's process",
         [] { Uia.element.window = NULL; }, true, {400, 300, 401, 318}},
        {"a part of another process",
         [] {
             Uia.element.window = NULL;
             Uia.element.process = (int)World.process + 8;
         },
         false, {}},
        {"a part whose process is not told",
         [] {
             Uia.element.windowResult = E_NOTIMPL;
             Uia.element.processResult = E_NOTIMPL;
         },
         false, {}},
        {"no text pattern", [] { Uia.element.hasPattern2 = Uia.element.hasPattern = false; }, false, {}},
        {"the pattern query failing", [] { Uia.element.patternResult = E_FAIL; }, false, {}},
        {"the first text pattern only: its selection",
         [] { Uia.element.hasPattern2 = false; }, true, {400, 300, 401, 318}},
        {"the first text pattern only, no selection",
         [] {
             Uia.element.hasPattern2 = false;
             Uia.selection.length = 0;
         },
         false, {}},
        {"the first text pattern only, its selection failing",
         [] {
             Uia.element.hasPattern2 = false;
             Uia.pattern.selectionResult = E_FAIL;
         },
         false, {}},
        {"a degenerate range: the character after it, its leading edge",
         [] {
             Uia.range.rectangles.clear();
             Uia.range.rectanglesAfter = Rectangle(400, 300, 8, 18);
         },
         true, {400, 300, 400, 318}},
        {"a degenerate range at the end: the character before it, its trailing edge",
         [] {
             Uia.range.rectangles.clear();
             Uia.range.endMoves = 0;
             Uia.range.rectanglesBefore = Rectangle(392, 300, 8, 18);
         },
         true, {400, 300, 400, 318}},
        {"a degenerate range at the end of a line: the line break has no rectangle, the character before",
         [] {
             Uia.range.rectangles.clear();
             Uia.range.rectanglesBefore = Rectangle(392, 300, 8, 18);
         },
         true, {400, 300, 400, 318}},
        {"a degenerate range where neither character has a rectangle",
         [] { Uia.range.rectangles.clear(); }, false, {}},
        {"a degenerate range in an empty text",
         [] {
             Uia.range.rectangles.clear();
             Uia.range.endMoves = 0;
             Uia.range.startMoves = 0;
         },
         false, {}},
        {"a degenerate range whose move fails",
         [] {
             Uia.range.rectangles.clear();
             Uia.range.moveResult = E_FAIL;
         },
         false, {}},
        {"an empty rectangle", [] { Uia.range.rectangles = Rectangle(400, 300, 0, 0); }, false, {}},
        {"a rectangle without width", [] { Uia.range.rectangles = Rectangle(400, 300, 0, 18); },
         true, {400, 300, 400, 318}},
        {"a negative width", [] { Uia.range.rectangles = Rectangle(400, 300, -2, 18); }, false, {}},
        {"a negative height", [] { Uia.range.rectangles = Rectangle(400, 300, 1, -18); }, false, {}},
        {"off the screen", [] { Uia.range.rectangles = Rectangle(5000, 300, 1, 18); }, false, {}},
        {"the second rectangle, where the first is empty",
         [] {
             Uia.range.rectangles = Rectangle(10, 10, 0, 0);
             std::vector<double> second = Rectangle(200, 100, 2, 20);
             Uia.range.rectangles.insert(Uia.range.rectangles.end(), second.begin(), second.end());
         },
         true, {200, 100, 202, 120}},
        {"fractions of pixels, to the nearest", [] { Uia.range.rectangles = Rectangle(400.5, 299.6, 1.2, 17.6); },
         true, {401, 300, 402, 317}},
        {"on a monitor left of the first one",
         [] {
             Sys.MonitorFromRect = NULL;
             Uia.range.rectangles = Rectangle(-800.5, 300, 1, 18);
         },
         true, {-801, 300, -800, 318}},
        {"the caret range failing: the element is gone",
         [] { Uia.pattern.caretResult = UIA_E_ELEMENTNOTAVAILABLE; }, false, {}},
        {"the rectangles failing: the program is slow",
         [] { Uia.range.rectanglesResult = UIA_E_TIMEOUT; }, false, {}},
        {"the element lost the focus", [] { Uia.pattern.active = FALSE; }, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        InstallAutomationFakes(Focus);
        c.world();
        RECT caret = {};
        bool found = LocateAutomationCaret(Focus, &caret);
        EXPECT_EQ(c.found, found);
        if (c.found && found)
            EXPECT_EQ(RectText(c.caret), RectText(caret));
        EXPECT_EQ(0, Uia.client.handleAsked) << "the window's root asked";
        ReleaseAutomationCaret();
        ExpectAllReleased();
        Sys.MonitorFromRect = OneMonitorFromRect;
    }
}

// The way is absent without either of the client's two functions: on a
// system without them, and on every test's table until the test gives them.
TEST_F(AutomationCaretTest, NoClientWithoutItsFunctions)
{
    const struct {
        const char *what;
        std::function<void()> world;
    } cases[] = {
        {"no CoCreateInstance", [] { Sys.CoCreateInstance = NULL; }},
        {"no SafeArrayDestroy (no oleaut32)", [] { Sys.SafeArrayDestroy = NULL; }},
        {"the table a test starts from", [] { RestoreSystemCalls(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        InstallAutomationFakes(Focus);
        c.world();
        RECT caret = {};
        EXPECT_FALSE(LocateAutomationCaret(Focus, &caret));
        EXPECT_EQ(0, ClientsAsked());
        EXPECT_FALSE(Automation.noClient) << "a client class known missing";
        ExpectAllReleased();
    }
}

// The client is made once, in process, with short timeouts where it has
// them; a system without it is not asked again.
TEST_F(AutomationCaretTest, TheClientIsMadeOnce)
{
    const struct {
        const char *what;
        bool class8, class7;
        int made;            // CoCreateInstance calls after three questions
        bool timeouts;       // set on the client
        bool found;
        int madeAgain;       // and after a question about another window
    } cases[] = {
        {"Windows 8 and later", true, true, 1, true, true, 2},
        {"Windows 7", false, true, 2, false, true, 3},
        {"no client", false, false, 2, false, false, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        InstallAutomationFakes(Focus);
        OfferClientClasses(c.class8, c.class7);
        Uia.client.timeouts = c.class8;
        for (int i = 0; i < 3; ++i) {
            RECT caret = {};
            EXPECT_EQ(c.found, LocateAutomationCaret(Focus, &caret));
        }
        EXPECT_EQ(c.made, ClientsAsked());
        EXPECT_EQ(1, Clients8Asked()) << "the newer class is tried first, once";
        EXPECT_EQ((DWORD)CLSCTX_INPROC_SERVER, World.classContextSeen);
        EXPECT_EQ(c.timeouts ? 1000u : 0u, Uia.client.connectionTimeout);
        EXPECT_EQ(c.timeouts ? 500u : 0u, Uia.client.transactionTimeout);
        RECT caret = {};
        LocateAutomationCaret(OtherWindow, &caret);
        EXPECT_EQ(c.madeAgain, ClientsAsked()) << "another window: a client made anew, of the class that was there";
        ReleaseAutomationCaret();
        ExpectAllReleased();
    }
}

// While the questions stay about one window, the element and its pattern
// are kept: each question asks only for the caret range and its
// rectangles. Another window lets all go.
TEST_F(AutomationCaretTest, TheElementAndPatternAreKeptWhileTheWindowStays)
{
    RECT caret = {};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(LocateAutomationCaret(Focus, &caret));
    EXPECT_EQ(1, Uia.client.focusedAsked);
    EXPECT_EQ(1, Uia.element.patternsAsked);
    EXPECT_EQ(3, Uia.pattern.caretAsked);
    EXPECT_EQ(3, Uia.range.rectanglesAsked);
    EXPECT_EQ(0, Uia.element.focusAsked) << "the caret range tells whether the element has the focus";
    EXPECT_EQ(2, Uia.client.refs.references);
    EXPECT_EQ(2, Uia.element.refs.references);
    EXPECT_EQ(2, Uia.pattern.refs.references);
    EXPECT_EQ(1, Uia.range.refs.references) << "the range of a question is let go after it";

    Uia.element.window = OtherWindow;
    EXPECT_FALSE(LocateAutomationCaret(OtherWindow + 1, &caret));
    EXPECT_EQ(2, ClientsAsked()) << "a client made for the other window";
    EXPECT_EQ(1, Uia.element.refs.references) << "the first window's element kept";
    EXPECT_EQ(1, Uia.pattern.refs.references);
    EXPECT_EQ(2, Uia.client.refs.references) << "the one client object, kept again";
}

// A kept element that no longer has the focus (the focus moved inside the
// window) is let go, and the focused element is asked for again in the same
// question; a failing call lets the element go, and the next question finds
// it anew.
TEST_F(AutomationCaretTest, TheElementIsFoundAgainWhenItLosesTheFocusOrFails)
{
    const struct {
        const char *what;
        bool pattern2;
        std::function<void()> change;
        int focusedAsked;     // GetFocusedElement calls after the second question
        bool found;           // by the second question
    } cases[] = {
        {"the caret range not active", true, [] { Uia.pattern.active = FALSE; }, 2, false},
        {"the first pattern's element without the focus", false, [] { Uia.element.focused = FALSE; }, 2, false},
        {"the focus query failing", false, [] { Uia.element.focusedResult = E_FAIL; }, 1, false},
        {"the caret range failing", true, [] { Uia.pattern.caretResult = UIA_E_ELEMENTNOTAVAILABLE; }, 1, false},
        {"the rectangles timing out", true, [] { Uia.range.rectanglesResult = UIA_E_TIMEOUT; }, 1, false},
        {"nothing changed", true, [] {}, 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        InstallAutomationFakes(Focus);
        Uia.element.hasPattern2 = c.pattern2;
        RECT caret = {};
        ASSERT_TRUE(LocateAutomationCaret(Focus, &caret));
        c.change();
        EXPECT_EQ(c.found, LocateAutomationCaret(Focus, &caret));
        EXPECT_EQ(c.focusedAsked, Uia.client.focusedAsked);
        if (!c.found)
            EXPECT_EQ(1, Uia.element.refs.references) << "the element kept";
        int asked = Uia.client.focusedAsked;
        EXPECT_EQ(c.found, LocateAutomationCaret(Focus, &caret));
        EXPECT_EQ(c.found ? asked : asked + 1, Uia.client.focusedAsked) << "the next question";
        ReleaseAutomationCaret();
        ExpectAllReleased();
    }
}

TestCaretObject CaretObject;
bool AnswersCaretObject;
std::vector<LONG> ObjectsAsked;    // the object of each WM_GETOBJECT the window received

LRESULT CALLBACK CaretObjectWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETOBJECT)
        ObjectsAsked.push_back((LONG)lParam);
    if (message == WM_GETOBJECT && (LONG)lParam == OBJID_CARET && AnswersCaretObject)
        return LresultFromObject(IID_IAccessible, wParam, &CaretObject);
    return DefWindowProcA(window, message, wParam, lParam);
}

// The tick with the caret thread: the order of the three ways, and what
// each focus move lets go. The test's thread is in the apartment the caret
// thread joins, and handles its window's messages while it waits.
class AutomationTickTest : public AutomationCaretTest {
protected:
    static void SetUpTestSuite() { CoInitializeEx(NULL, COINIT_MULTITHREADED); }

    void SetUp() override
    {
        AutomationCaretTest::SetUp();
        static bool registered;
        if (!registered) {
            WNDCLASSA windowClass = {};
            windowClass.lpfnWndProc = CaretObjectWindowProc;
            windowClass.hInstance = GetModuleHandleA(NULL);
            windowClass.lpszClassName = "Caret Test Automation Window";
            registered = RegisterClassA(&windowClass) != 0;
        }
        window_ = CreateWindowExA(0, "Caret Test Automation Window", "", WS_POPUP, 0, 0, 100, 100, NULL, NULL,
                                  GetModuleHandleA(NULL), NULL);
        ASSERT_TRUE(window_ != NULL);
        InstallAutomationFakes(window_);
        CaretObject = TestCaretObject();
        CaretObject.left = 600;
        CaretObject.top = 200;
        CaretObject.width = 2;
        CaretObject.height = 18;
        AnswersCaretObject = false;
        PumpMessages();
    }
    void TearDown() override
    {
        EndCaretAsking(2000);
        ReleaseAccessibleCaret();
        AutomationCaretTest::TearDown();
        DestroyWindow(window_);
    }

    void Tick(const GUITHREADINFO *info)
    {
        BeginTickKeys();
        CaretTick(info);
    }

    GUITHREADINFO Info()
    {
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        info.hwndActive = window_;
        info.hwndFocus = window_;
        return info;
    }

    // A tick that hands the question, and the one after its answer.
    void AnsweredTick(const GUITHREADINFO *info)
    {
        LONG before = PublishedCaretAnswers();
        Tick(info);
        ASSERT_TRUE(PumpUntilAnswers(before + 1)) << "the caret thread did not answer";
        Tick(info);
    }

    HWND window_;
};

// The system caret first, the accessible caret second, UI Automation last:
// the label stands beside the first that answers, and UI Automation is
// not even loaded while another answers.
TEST_F(AutomationTickTest, TheThreeWaysInTheirOrder)
{
    const struct {
        const char *what;
        bool systemCaret;
        bool accessibleCaret;
        LONG left;              // the label's left edge
        LONG bottom;
        int made;               // clients made
    } cases[] = {
        {"the system caret", true, true, 10 + 1 + 2, 20 + 14, 0},
        {"the accessible caret", false, true, 600 + 2 + 2, 218, 0},
        {"UI Automation", false, false, 400 + 1 + 2, 318, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EndCaretAsking(2000);
        ReleaseAccessibleCaret();
        InstallAutomationFakes(window_);
        AnswersCaretObject = c.accessibleCaret;
        GUITHREADINFO info = c.systemCaret ? SystemCaretInfo(window_, 10, 20) : Info();
        if (c.systemCaret)
            Tick(&info);
        else
            ASSERT_NO_FATAL_FAILURE(AnsweredTick(&info));
        RECT place = {};
        ASSERT_TRUE(LabelShown(&place));
        EXPECT_EQ(c.left, place.left);
        EXPECT_EQ(c.bottom, place.bottom);
        EXPECT_EQ(c.made, ClientsAsked());
        HideLabel();
    }
}

// The programs told by their window's class (classes x the ways asked):
// beside a browser engine's window the accessible caret's answer is final,
// caret or none, and UI Automation's client is never made; beside any other
// window UI Automation comes where the accessible caret finds none. Of the
// window only the caret object is asked for (OBJID_CARET), and of that
// object only its location.
TEST_F(AutomationTickTest, ABrowserEnginesWindowIsNeverAskedByUIAutomation)
{
    const struct {
        const char *className;
        bool browser;
    } classes[] = {
        {"Chrome_WidgetWin_1", true},            // Chrome, Edge, Electron's programs
        {"Chrome_WidgetWin_0", true},
        {"Chrome_RenderWidgetHostHWND", true},   // a Chromium page
        {"MozillaWindowClass", true},            // Firefox
        {"Caret Test Automation Window", false},
        {"ConsoleWindowClass", false},
    };
    const struct {
        const char *what;
        bool answers;       // the window hands out the caret object
        LONG height;        // of the object's location
    } carets[] = {
        {"an accessible caret", true, 18},
        {"a caret object without a location", true, 0},
        {"no caret object", false, 0},
    };
    for (const auto &k : classes) {
        for (const auto &c : carets) {
            SCOPED_TRACE(testing::Message() << k.className << ", " << c.what);
            EndCaretAsking(2000);
            ReleaseAccessibleCaret();
            InstallAutomationFakes(window_);
            World.windowClasses[window_] = k.className;
            AnswersCaretObject = c.answers;
            CaretObject.height = c.height;
            CaretObject.located = 0;
            ObjectsAsked.clear();
            GUITHREADINFO info = Info();
            ASSERT_NO_FATAL_FAILURE(AnsweredTick(&info));
            bool accessible = c.answers && c.height > 0;
            bool automation = !accessible && !k.browser;
            RECT place = {};
            EXPECT_EQ(accessible || automation, LabelShown(&place));
            if (accessible)
                EXPECT_EQ(600 + 2 + 2, place.left);
            else if (automation)
                EXPECT_EQ(400 + 1 + 2, place.left);
            EXPECT_EQ(automation ? 1 : 0, ClientsAsked());
            for (LONG object : ObjectsAsked)
                EXPECT_EQ((LONG)OBJID_CARET, object);
            EXPECT_EQ(c.answers ? 1 : 0, CaretObject.located);
            HideLabel();
        }
    }
    CaretObject.height = 18;
}

// UI Automation's rectangle is in the screen's own pixels: beside a window
// of another scale the label stands at it unscaled.
TEST_F(AutomationTickTest, AWindowOfAnotherScaleIsNotScaledAgain)
{
    InstallDpiFakes(DPI_SYSTEM_1607);
    GUITHREADINFO info = Info();
    ASSERT_NO_FATAL_FAILURE(AnsweredTick(&info));
    RECT place = {};
    ASSERT_TRUE(LabelShown(&place));
    EXPECT_EQ(403, place.left);
    EXPECT_EQ(318, place.bottom);
}

// The objects are let go when the focus moves to a system caret, when no
// window has the focus or the option goes off (both stop the tick), and
// when the accessible caret answers for the window; the caret thread's end
// lets them go too.
TEST_F(AutomationTickTest, TheObjectsAreLetGoWhenTheFocusMovesOrTheOptionGoesOff)
{
    const struct {
        const char *what;
        int step;
    } cases[] = {
        {"a system caret", 0},
        {"the tick stopped", 1},
        {"an accessible caret for the window", 2},
        {"the caret thread's end", 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EndCaretAsking(2000);
        ReleaseAccessibleCaret();
        InstallAutomationFakes(window_);
        AnswersCaretObject = false;
        World.lastInput = 1000;
        GUITHREADINFO info = Info();
        ASSERT_NO_FATAL_FAILURE(AnsweredTick(&info));
        EXPECT_EQ(2, Uia.client.refs.references) << "the client kept";
        EXPECT_EQ(2, Uia.element.refs.references) << "the element kept";
        LONG before = PublishedCaretAnswers();
        if (c.step == 0) {
            GUITHREADINFO system = SystemCaretInfo(window_, 10, 20);
            Tick(&system);
        } else if (c.step == 1) {
            StopCaretTick();
        } else if (c.step == 2) {
            AnswersCaretObject = true;
            World.lastInput = World.now + 1;   // input: asked again
            Tick(&info);
        }
        if (c.step == 3)
            EndCaretAsking(2000);
        else
            ASSERT_TRUE(PumpUntilAnswers(before + 1));
        ExpectAllReleased();
        HideLabel();
    }
}

}  // namespace
