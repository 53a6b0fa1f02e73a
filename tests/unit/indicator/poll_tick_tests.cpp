// One poll: the window under the pointer, its thread's layout, and what the
// tick does to the system cursor.
#include "fakes/indicator_test.h"

#include "pointer/change_detector.h"
#include "pictures/cursor_set.h"
#include "indicator/poll_tick.h"

namespace {

const char *const FiveCalls =
    "GetCursorPos WindowFromPoint IsWindow GetWindowThreadProcessId GetKeyboardLayout";
// The first tick over a window reads its class too.
const char *const FirstCalls =
    "GetCursorPos WindowFromPoint IsWindow GetWindowThreadProcessId GetClassNameA GetKeyboardLayout";

HKL Layout(DWORD value)
{
    return (HKL)(DWORD_PTR)value;
}

class PollTickTest : public IndicatorTest {};

// The cursor is given as a resource id, so a row can be checked without knowing which handle was
// loaded.
struct InstallCase {
    DWORD layout;
    bool showFlags;
    WORD cursor;
};

// Each class has two ids, one per mode: 0x0409 gives 104 as flags and 102 as symbols. Several low
// words can share a class, as 0x0409 and 0x0809 do with 104, or 0x040A and 0x500A with 139.
const InstallCase InstallCases[] = {
    { 0x04090409, true,  104 },
    { 0x04090409, false, 102 },
    { 0x08090809, true,  104 },
    { 0x04190419, true,  103 },
    { 0x04190419, false, 101 },
    { 0xE0200419, true,  103 },  // another physical layout of Russian
    { 0x00000419, false, 101 },
    { 0xF0020409, false, 102 },
    { 0x04220422, true,  114 },
    { 0x04220422, false, 115 },
    { 0xF00A0425, true,  129 },
    { 0xF00A0425, false, 132 },
    { 0x0419040A, true,  139 },  // high word says Russian: only the low word counts
    { 0x00000425, true,  129 },
    { 0x040E040E, true,  141 },
    { 0x040E040E, false, 142 },
    { 0x0409500A, true,  139 },
    { 0x0439, false, 137 },
    { 0x0439, true,  138 },
};

TEST_F(PollTickTest, ARecognisedNewPairInstallsTheClassCursorOfTheMode)
{
    DWORD thread = 500;
    for (const InstallCase &c : InstallCases) {
        ChangeDetectorReset();
        World.thread = ++thread;
        World.layout = Layout(c.layout);
        World.installed.clear();
        World.installedAs.clear();
        World.restores = 0;
        ShowFlags(c.showFlags);

        PollTick();

        ASSERT_EQ(1u, World.installed.size()) << "layout 0x" << std::hex << c.layout;
        EXPECT_EQ(c.cursor, ResourceIdOf(World.installed[0]))
            << "layout 0x" << std::hex << c.layout << (c.showFlags ? " as flags" : " as symbols");
        EXPECT_EQ(32513u, World.installedAs[0]) << "replaces the I-beam (OCR_IBEAM)";
        EXPECT_EQ(0, World.restores);
        EXPECT_EQ(thread, ChangeDetector.Thread);
    }
}

TEST_F(PollTickTest, TheSteadyTickMakesFiveCallsAndInstallsNothing)
{
    PollTick();
    ASSERT_EQ(1u, World.installed.size());
    for (int tick = 0; tick < 3; ++tick) {
        ClearCalls();
        PollTick();
        EXPECT_EQ(FiveCalls, Calls()) << "tick " << tick;
    }
    EXPECT_EQ(1u, World.installed.size()) << "one install, then none while nothing changes";
    EXPECT_EQ(0, World.restores);

    // What was handed along: the point to WindowFromPoint, the window to the
    // thread query (no process id asked for), the thread to the layout query.
    EXPECT_EQ(321, World.pointSeen.x);
    EXPECT_EQ(123, World.pointSeen.y);
    EXPECT_EQ(World.window, World.windowSeen);
    EXPECT_TRUE(World.processSeen == NULL);
    EXPECT_EQ(World.thread, World.layoutThreadSeen);
}

TEST_F(PollTickTest, ANewThreadWithTheSameLayoutInstallsAgain)
{
    PollTick();
    // The layout and its class are unchanged; the thread alone makes the pair new.
    World.thread = 2002;
    PollTick();
    ASSERT_EQ(2u, World.installed.size());
    EXPECT_EQ(104, ResourceIdOf(World.installed[1]));
}

TEST_F(PollTickTest, ALayoutSwitchInTheSameWindowInstallsTheNewClass)
{
    PollTick();
    World.layout = Layout(0x04190419);
    PollTick();
    ASSERT_EQ(2u, World.installed.size());
    EXPECT_EQ(103, ResourceIdOf(World.installed[1]));
    World.layout = Layout(0xF0A00419);  // same language, other physical layout
    PollTick();
    EXPECT_EQ(2u, World.installed.size()) << "the high word plays no part";
}

TEST_F(PollTickTest, AnUnrecognisedLayoutRestoresAndResetsOnEveryTick)
{
    // The whole low word decides, not the primary language in its low ten bits. 0x4009 agrees with
    // the recognised 0x0409 in those bits, and 0x540A with 0x500A, yet neither has a class.
    const DWORD layouts[] = { 0x08190819, 0x180C180C, 0x40094009, 0x540A540A,
                              0x00000000, 0x04000400, 0x04110411 };
    for (DWORD layout : layouts) {
        World.layout = Layout(layout);
        World.restores = 0;
        for (int tick = 0; tick < 3; ++tick) {
            // Before the tick: another pair; the very pair this tick will see
            // (so the update reports no change); whatever the last tick left.
            if (tick == 0) {
                ChangeDetector.Thread = 77;
                ChangeDetector.Class = 5;
            } else if (tick == 1) {
                ChangeDetector.Thread = World.thread;
                ChangeDetector.Class = -1;
            }
            PollTick();
            EXPECT_EQ(0u, ChangeDetector.Thread) << "layout 0x" << std::hex << layout;
            // Class 0 is also the class of English, so a cleared pair differs from an English one
            // only by its thread 0. That is what lets the same thread install English right after
            // an unrecognised layout.
            EXPECT_EQ(0, ChangeDetector.Class) << "layout 0x" << std::hex << layout;
        }
        EXPECT_EQ(3, World.restores) << "layout 0x" << std::hex << layout;
        EXPECT_TRUE(World.installed.empty()) << "layout 0x" << std::hex << layout;
    }
    EXPECT_EQ((UINT)SPI_SETCURSORS, World.restoreAction);
    EXPECT_EQ(0u, World.restoreParam);
    EXPECT_TRUE(World.restoreData == NULL);
    EXPECT_EQ(0u, World.restoreWinIni) << "nothing written to the profile, nothing broadcast";
}

TEST_F(PollTickTest, EnglishAfterAnUnrecognisedLayoutStillInstalls)
{
    World.layout = Layout(0x08190819);
    PollTick();
    PollTick();
    World.layout = Layout(0x04090409);  // the same thread switches to English
    PollTick();
    ASSERT_EQ(1u, World.installed.size());
    EXPECT_EQ(104, ResourceIdOf(World.installed[0]));

    World.layout = Layout(0x08190819);
    PollTick();
    World.thread = 3003;  // another window, English
    World.layout = Layout(0x04090409);
    PollTick();
    ASSERT_EQ(2u, World.installed.size());
    EXPECT_EQ(104, ResourceIdOf(World.installed[1]));
}

TEST_F(PollTickTest, TheModeIsReadAtTheTick)
{
    ShowFlags(true);
    PollTick();
    ShowFlags(false);
    PollTick();
    EXPECT_EQ(1u, World.installed.size()) << "a mode change alone is no new pair";

    // Whoever changes the mode must also clear the pair, or the old picture stays until the thread
    // or class changes.
    ChangeDetectorReset();
    PollTick();
    ASSERT_EQ(2u, World.installed.size());
    EXPECT_EQ(102, ResourceIdOf(World.installed[1]));

    ShowFlags(true);
    ChangeDetectorReset();
    PollTick();
    ASSERT_EQ(3u, World.installed.size());
    EXPECT_EQ(104, ResourceIdOf(World.installed[2]));
}

TEST_F(PollTickTest, NoValidWindowTouchesNothing)
{
    const struct { HWND window; BOOL valid; } cases[] = {
        { NULL, TRUE }, { (HWND)(DWORD_PTR)0x4242, FALSE },
    };
    for (const auto &c : cases) {
        World.window = c.window;
        World.windowValid = c.valid;
        World.layout = Layout(0x08190819);  // would restore if the tick went on
        // 77 and 5 are neither a cleared pair nor this tick's own, so finding them afterwards
        // shows that the tick neither updated nor reset the detector.
        ChangeDetector.Thread = 77;
        ChangeDetector.Class = 5;
        ClearCalls();
        PollTick();
        EXPECT_EQ("GetCursorPos WindowFromPoint IsWindow", Calls());
        EXPECT_EQ(77u, ChangeDetector.Thread);
        EXPECT_EQ(5, ChangeDetector.Class);
    }
    EXPECT_TRUE(World.installed.empty());
    EXPECT_EQ(0, World.restores);
}

TEST_F(PollTickTest, AnUnreadablePointerPositionEndsTheTick)
{
    World.cursorPosResult = FALSE;
    ChangeDetector.Thread = 77;
    ChangeDetector.Class = 5;
    PollTick();
    EXPECT_EQ("GetCursorPos", Calls());
    EXPECT_EQ(77u, ChangeDetector.Thread);
    EXPECT_EQ(5, ChangeDetector.Class);
    EXPECT_TRUE(World.installed.empty());
    EXPECT_EQ(0, World.restores);
}

TEST_F(PollTickTest, ACursorThatFailedToInstallIsNotRetriedWhileNothingChanges)
{
    World.setSystemCursorResult = FALSE;
    PollTick();
    PollTick();
    // The fake records refused installs too, so 1 means one attempt. The pair is kept even when
    // the install fails, and the second tick therefore sees no change.
    EXPECT_EQ(1u, World.installed.size());
}

}  // namespace

namespace {

// A message handled while a tick waits in a system call may reach the main
// window's procedure, and a timer message there must not start a second
// tick over the first: the tick entered again does nothing.
BOOL (WINAPI *TickingGetCursorPos)(LPPOINT);
int Reentries;

// Stands in for GetCursorPos and starts a second tick from inside the first. The counter goes up
// before PollTick runs, so a nested call would find 1 and not recurse again. Afterwards it
// forwards to the saved function, and the outer tick carries on with a real answer.
BOOL WINAPI GetCursorPosThatTicks(LPPOINT point)
{
    if (Reentries++ == 0)
        PollTick();
    return TickingGetCursorPos(point);
}

TEST_F(PollTickTest, ATickEnteredDuringATickDoesNothing)
{
    World.thread = 777;
    World.layout = Layout(0x04190419);
    ChangeDetectorReset();
    TickingGetCursorPos = Sys.GetCursorPos;
    Sys.GetCursorPos = GetCursorPosThatTicks;
    Reentries = 0;
    ClearCalls();
    PollTick();
    EXPECT_EQ(1, Reentries) << "the inner tick asked for the pointer too";
    EXPECT_EQ(std::string(FirstCalls) + " GetVersionExA SetSystemCursor", Calls());
    EXPECT_EQ(1u, World.installed.size()) << "one install, by the outer tick";

    Sys.GetCursorPos = TickingGetCursorPos;
    ClearCalls();
    PollTick();
    EXPECT_EQ(FiveCalls, Calls()) << "the next tick runs as always";
}

}  // namespace
