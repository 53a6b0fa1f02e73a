// The input language scope: read once at start and on the system's word
// that it changed; in session scope the tick shows the thread that takes
// the next key press, not the window under the pointer.
#include "fakes/indicator_test.h"

#include "app/main_window.h"
#include "pointer/change_detector.h"
#include "pictures/cursor_set.h"
#include "pointer/input_scope.h"
#include "indicator/poll_tick.h"
#include "settings/settings.h"

namespace {

const char *const PointerTick =
    "GetCursorPos WindowFromPoint IsWindow GetWindowThreadProcessId GetKeyboardLayout";
const char *const FocusTick = "GetGUIThreadInfo GetWindowThreadProcessId GetKeyboardLayout";
// Either when the window is another than the last tick's: its class is read.
const char *const NewPointerTick =
    "GetCursorPos WindowFromPoint IsWindow GetWindowThreadProcessId GetClassNameA GetKeyboardLayout";
const char *const NewFocusTick = "GetGUIThreadInfo GetWindowThreadProcessId GetClassNameA GetKeyboardLayout";
// What installing a cursor adds to a tick.
const std::string Install = " GetVersionExA SetSystemCursor";

HWND Window(DWORD value)
{
    return (HWND)(DWORD_PTR)value;
}

class InputScopeTest : public IndicatorTest {
protected:
    // The system answers the query with perWindow (TRUE: each window its
    // own language), or fails it.
    static void SetScope(bool succeeds, BOOL perWindow)
    {
        World.scopeQueryResult = succeeds ? TRUE : FALSE;
        World.perWindowScope = perWindow;
        ReadInputScope();
        World.scopeQueries = 0;
        ClearCalls();
    }

    // The window under the pointer belongs to thread 1001 (World.thread);
    // the foreground thread's focus and active window to 2002 and 3003.
    void SetUp() override
    {
        IndicatorTest::SetUp();
        World.focus = Window(0xF0C5);
        World.active = Window(0xAC71);
        World.windowThreads[World.focus] = 2002;
        World.windowThreads[World.active] = 3003;
    }
};

TEST_F(InputScopeTest, OnlyAQueryThatSucceedsWithFalseGivesTheSessionScope)
{
    const struct { bool succeeds; BOOL perWindow; bool session; } cases[] = {
        {true, FALSE, true},
        {true, TRUE, false},
        {false, FALSE, false},   // before Windows 8, and Wine: error 1439
        {false, TRUE, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "succeeds " << c.succeeds << ", answer " << c.perWindow);
        World.scopeQueryResult = c.succeeds ? TRUE : FALSE;
        World.perWindowScope = c.perWindow;
        World.scopeQueries = 0;
        ReadInputScope();
        EXPECT_EQ(1, World.scopeQueries);
        EXPECT_EQ(0u, World.scopeParam);
        EXPECT_EQ(0u, World.scopeWinIni);
        EXPECT_EQ(0, World.restores) << "a query is no restore";
        EXPECT_EQ(c.session, SessionInputScope());
    }
}

// Which thread each scope reads, with which calls, and that the scope is
// never asked at a tick.
TEST_F(InputScopeTest, EachScopeReadsItsOwnThread)
{
    const struct { bool session; const char *calls; DWORD thread; HWND window; } cases[] = {
        {false, NewPointerTick, 1001, Window(0x00C0FFEE)},
        {true, NewFocusTick, 2002, Window(0xF0C5)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.session ? "session scope" : "window scope");
        SetScope(true, c.session ? FALSE : TRUE);
        ChangeDetectorReset();
        World.installed.clear();
        World.guiInfoThreads.clear();
        PollTick();
        EXPECT_EQ(c.calls + Install, Calls());
        EXPECT_EQ(c.window, World.windowSeen);
        EXPECT_EQ(c.thread, World.layoutThreadSeen);
        EXPECT_EQ(c.thread, ChangeDetector.Thread);
        ASSERT_EQ(1u, World.installed.size());
        EXPECT_EQ(0, World.scopeQueries);
        if (c.session) {
            ASSERT_EQ(1u, World.guiInfoThreads.size());
            EXPECT_EQ(0u, World.guiInfoThreads[0]) << "the foreground thread";
            EXPECT_EQ(sizeof(GUITHREADINFO), World.guiInfoSizes[0]);
        }
    }
}

TEST_F(InputScopeTest, ASteadySessionTickInstallsNothing)
{
    SetScope(true, FALSE);
    ShowFlags(true);
    PollTick();
    ASSERT_EQ(1u, World.installed.size());
    EXPECT_EQ(FlagCursor(0), World.installed[0]);
    for (int tick = 0; tick < 3; ++tick) {
        ClearCalls();
        PollTick();
        EXPECT_EQ(std::string(FocusTick), Calls());
    }
    EXPECT_EQ(1u, World.installed.size());

    // The focus moves to a window of another thread: its cursor comes at once.
    World.focus = Window(0xF0C6);
    World.windowThreads[World.focus] = 4004;
    PollTick();
    EXPECT_EQ(2u, World.installed.size());
    EXPECT_EQ(4004u, ChangeDetector.Thread);
}

// Without a focus window the active window's thread takes the keys; with
// neither, or when the query fails, the tick ends as one whose pointer
// cannot be read: nothing installed, nothing restored, the detector kept.
TEST_F(InputScopeTest, TheActiveWindowStandsInForAMissingFocus)
{
    SetScope(true, FALSE);
    const struct { BOOL result; HWND focus; HWND active; DWORD thread; const char *calls; } cases[] = {
        {TRUE, NULL, Window(0xAC71), 3003, NewFocusTick},
        {TRUE, NULL, NULL, 0, "GetGUIThreadInfo"},
        {FALSE, Window(0xF0C5), Window(0xAC71), 0, "GetGUIThreadInfo"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "result " << c.result << ", focus " << c.focus << ", active " << c.active);
        World.guiInfoResult = c.result;
        World.focus = c.focus;
        World.active = c.active;
        ChangeDetector.Thread = 77;
        ChangeDetector.Class = 5;
        World.installed.clear();
        World.restores = 0;
        ClearCalls();
        PollTick();
        EXPECT_EQ(c.calls + (c.thread != 0 ? Install : ""), Calls());
        EXPECT_EQ(c.thread != 0 ? 1u : 0u, World.installed.size());
        EXPECT_EQ(c.thread != 0 ? c.thread : 77u, ChangeDetector.Thread);
        EXPECT_EQ(0, World.restores);
    }
}

TEST_F(InputScopeTest, ASystemWithoutTheFocusQueryChangesNothing)
{
    SetScope(true, FALSE);
    Sys.GetGUIThreadInfo = NULL;
    PollTick();
    EXPECT_EQ("", Calls());
    EXPECT_TRUE(World.installed.empty());
}

// A change of scope takes effect at the next tick, and the cursor of the
// newly read thread comes with it even when its class is the same.
TEST_F(InputScopeTest, AChangeOfScopeTakesEffectAtTheNextTick)
{
    PollTick();
    EXPECT_EQ(1001u, ChangeDetector.Thread);
    SetScope(true, FALSE);
    PollTick();
    EXPECT_EQ(NewFocusTick + Install, Calls());
    EXPECT_EQ(2002u, ChangeDetector.Thread);
    EXPECT_EQ(2u, World.installed.size());
    SetScope(true, TRUE);
    PollTick();
    EXPECT_EQ(NewPointerTick + Install, Calls());
    EXPECT_EQ(3u, World.installed.size());
}

// The main window asks again when the system reports this setting changed,
// and for no other setting.
TEST_F(InputScopeTest, TheSettingChangeOfTheScopeAloneIsReadAgain)
{
    const struct { WPARAM setting; int queries; } cases[] = {
        {0x104F, 1},              // SPI_SETTHREADLOCALINPUTSETTINGS
        {SPI_SETWORKAREA, 0},
        {SPI_SETCURSORS, 0},
        {0, 0},                   // a change of WIN.INI or policies
        {0x104E, 0},
    };
    World.scopeQueryResult = TRUE;
    World.perWindowScope = FALSE;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "wParam 0x" << std::hex << c.setting);
        World.scopeQueries = 0;
        MainWindowProc(NULL, WM_SETTINGCHANGE, c.setting, 0);
        EXPECT_EQ(c.queries, World.scopeQueries);
    }
    EXPECT_TRUE(SessionInputScope());
}


// With At the Text Cursor on, the picture's tick takes the same answer about
// the foreground as the session scope's cursor: one question a tick in
// either scope, after the cursor's own calls in window scope.
class ForegroundQueryTest : public InputScopeTest {
protected:
    void SetUp() override
    {
        InputScopeTest::SetUp();
        saved_ = GetSettings()->TextCursor;
        GetSettings()->TextCursor = true;
    }
    void TearDown() override
    {
        GetSettings()->TextCursor = saved_;
        InputScopeTest::TearDown();
    }

private:
    bool saved_;
};

TEST_F(ForegroundQueryTest, AskedOnceATickInEitherScope)
{
    const struct { bool session; BOOL answers; const char *calls; } cases[] = {
        // The focus window's caret query fails: the picture stays hidden.
        {false, FALSE, "GetCursorPos WindowFromPoint IsWindow GetWindowThreadProcessId GetKeyboardLayout "
                       "GetGUIThreadInfo"},
        {true, FALSE, "GetGUIThreadInfo"},
        // The picture's tick reads the focus window's thread on its own.
        {false, TRUE, "GetCursorPos WindowFromPoint IsWindow GetWindowThreadProcessId GetKeyboardLayout "
                      "GetGUIThreadInfo GetWindowThreadProcessId"},
        {true, TRUE, "GetGUIThreadInfo GetWindowThreadProcessId GetKeyboardLayout GetWindowThreadProcessId"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.session ? "session" : "window") << " scope, answer " << c.answers);
        SetScope(true, c.session ? FALSE : TRUE);
        World.guiInfoResult = c.answers;
        PollTick();   // the first tick installs the cursor
        ClearCalls();
        World.guiInfoThreads.clear();
        PollTick();
        EXPECT_EQ(std::string(c.calls), Calls());
        ASSERT_EQ(1u, World.guiInfoThreads.size());
        EXPECT_EQ(sizeof(GUITHREADINFO), World.guiInfoSizes.back());
    }
}

TEST_F(ForegroundQueryTest, WithTheOptionOffTheForegroundIsNotAsked)
{
    GetSettings()->TextCursor = false;
    PollTick();
    ClearCalls();
    PollTick();
    EXPECT_EQ(std::string(PointerTick), Calls());
    GetSettings()->TextCursor = true;
    Sys.GetGUIThreadInfo = NULL;   // Windows 95, NT 4.0 before SP3
    ClearCalls();
    PollTick();
    EXPECT_EQ(std::string(PointerTick), Calls());
}

}  // namespace
