// The thread whose layout a window types with: the window's own, but a
// console window's IME window's thread; found when the window changes and
// kept for it, so the steady tick makes the calls it always made, over
// windows of every class.
#include "fakes/indicator_test.h"

#include "pointer/change_detector.h"
#include "pointer/input_scope.h"
#include "indicator/layout_thread.h"
#include "indicator/poll_tick.h"

namespace {

const char *const PointerCalls = "GetCursorPos WindowFromPoint IsWindow GetWindowThreadProcessId";
const char *const FocusCalls = "GetGUIThreadInfo GetWindowThreadProcessId";
// What installing a cursor adds to a tick.
const char *const Install = " GetVersionExA SetSystemCursor";

HWND const Console = (HWND)(DWORD_PTR)0x00C0FFEE;   // the window under the pointer, of thread 1001
HWND const Ime = (HWND)(DWORD_PTR)0x00001E11;       // its default IME window, of the host's thread
const DWORD HostThread = 3003;
HKL const English = (HKL)(DWORD_PTR)0x04090409;
HKL const Russian = (HKL)(DWORD_PTR)0x04190419;

class LayoutThreadTest : public IndicatorTest {
protected:
    // The console program's thread types English as the console started;
    // the host's thread has Russian.
    void SetUp() override
    {
        IndicatorTest::SetUp();
        World.layout = English;
        World.threadLayouts[HostThread] = Russian;
        World.imeWindows[Console] = Ime;
        World.windowThreads[Ime] = HostThread;
        World.focus = Console;
        imeFake_ = Sys.ImmGetDefaultIMEWnd;
    }

    static void SetSessionScope(bool session)
    {
        World.scopeQueryResult = TRUE;
        World.perWindowScope = session ? FALSE : TRUE;
        ReadInputScope();
        ClearCalls();
    }

    HWND (WINAPI *imeFake_)(HWND window);
};

// Each class under the pointer (window scope) and as the focus (session
// scope): whose layout the first tick reads and with which calls, and the
// steady ticks after it, which make the calls they always made.
TEST_F(LayoutThreadTest, EachClassInEitherScope)
{
    const struct {
        const char *what;
        const char *className;
        bool imm32;             // the system has ImmGetDefaultIMEWnd
        bool ime;               // and it names an IME window
        DWORD imeThread;        // whose thread GetWindowThreadProcessId names
        DWORD layoutThread;
        const char *found;      // the first tick's calls after the window's thread
    } cases[] = {
        {"a console", "ConsoleWindowClass", true, true, HostThread, HostThread,
         " GetClassNameA ImmGetDefaultIMEWnd GetWindowThreadProcessId"},
        {"a console where the system has no imm32", "ConsoleWindowClass", false, true, HostThread, 1001,
         " GetClassNameA"},
        {"a console without an IME window", "ConsoleWindowClass", true, false, HostThread, 1001,
         " GetClassNameA ImmGetDefaultIMEWnd"},
        {"a console whose IME window is gone", "ConsoleWindowClass", true, true, 0, 1001,
         " GetClassNameA ImmGetDefaultIMEWnd GetWindowThreadProcessId"},
        {"a plain window", "Edit", true, true, HostThread, 1001, " GetClassNameA"},
        {"Chromium's window", "Chrome_WidgetWin_1", true, true, HostThread, 1001, " GetClassNameA"},
        {"Chromium's page", "Chrome_RenderWidgetHostHWND", true, true, HostThread, 1001, " GetClassNameA"},
        {"Gecko's window", "MozillaWindowClass", true, true, HostThread, 1001, " GetClassNameA"},
    };
    for (bool session : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (session ? ", session scope" : ", window scope"));
            ForgetLayoutThreads();
            ChangeDetectorReset();
            World.windowThreads.clear();
            World.windowThreads[Ime] = c.imeThread;
            World.windowThreads[Console] = 1001;
            World.imeWindows.clear();
            if (c.ime)
                World.imeWindows[Console] = Ime;
            World.windowClasses[Console] = c.className;
            Sys.ImmGetDefaultIMEWnd = c.imm32 ? imeFake_ : NULL;
            SetSessionScope(session);
            std::string before = session ? FocusCalls : PointerCalls;

            PollTick();
            EXPECT_EQ(before + c.found + " GetKeyboardLayout" + Install, Calls());
            EXPECT_EQ(c.layoutThread, World.layoutThreadSeen);
            EXPECT_EQ(c.layoutThread, ChangeDetector.Thread);
            for (int tick = 0; tick < 3; ++tick) {
                ClearCalls();
                PollTick();
                EXPECT_EQ(before + " GetKeyboardLayout", Calls()) << "steady tick " << tick;
                EXPECT_EQ(c.layoutThread, World.layoutThreadSeen) << "steady tick " << tick;
            }
        }
    }
}

}  // namespace

namespace {

int ImeQueries()
{
    std::string calls = Calls();
    int count = 0;
    for (size_t at = calls.find("ImmGetDefaultIMEWnd"); at != std::string::npos;
         at = calls.find("ImmGetDefaultIMEWnd", at + 1))
        ++count;
    return count;
}

// The IME window is asked when the pointer comes to the console, never
// while it stays, and again when it comes back from another window or the
// handle is a new window's (of another thread).
TEST_F(LayoutThreadTest, KeptForTheWindowUntilItChanges)
{
    HWND const other = (HWND)(DWORD_PTR)0x00B0B0;
    World.windowClasses[Console] = "ConsoleWindowClass";
    World.windowClasses[other] = "ConsoleWindowClass";
    World.imeWindows[other] = Ime;
    const struct {
        const char *what;
        HWND window;
        DWORD thread;       // the window's own
        int asked;          // IME windows asked at this tick
    } steps[] = {
        {"the pointer comes to the console", Console, 1001, 1},
        {"it stays", Console, 1001, 0},
        {"another console", other, 1002, 1},
        {"back to the first", Console, 1001, 1},
        {"and stays", Console, 1001, 0},
        {"the handle is a new window's", Console, 1005, 1},
        {"which stays", Console, 1005, 0},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        World.window = step.window;
        World.windowThreads[step.window] = step.thread;
        ClearCalls();
        PollTick();
        EXPECT_EQ(step.asked, ImeQueries()) << Calls();
        EXPECT_EQ(HostThread, World.layoutThreadSeen);
    }
}

// The cursor on the pointer and the label asking about one window: the IME
// window is asked once, by whichever asks first.
TEST_F(LayoutThreadTest, OneQuestionForBothAskersOfOneWindow)
{
    World.windowClasses[Console] = "ConsoleWindowClass";
    World.windowThreads[Console] = 1001;
    EXPECT_EQ(HostThread, LayoutThreadOf(LAYOUT_FOR_POINTER, Console, 1001));
    EXPECT_EQ(HostThread, LayoutThreadOf(LAYOUT_FOR_FOCUS, Console, 1001));
    EXPECT_EQ(HostThread, LayoutThreadOf(LAYOUT_FOR_POINTER, Console, 1001));
    EXPECT_EQ("GetClassNameA ImmGetDefaultIMEWnd GetWindowThreadProcessId", Calls());
}

}  // namespace
