// The poll tick with the two options: made tags for languages outside the
// sixteen, and the Caps Lock mark.
#include "fakes/indicator_test.h"

#include "pictures/caps_mark.h"
#include "pointer/change_detector.h"
#include "pictures/cursor_set.h"
#include "pictures/made_tags.h"
#include "indicator/poll_tick.h"

namespace {

const char *const FiveCalls =
    "GetCursorPos WindowFromPoint IsWindow GetWindowThreadProcessId GetKeyboardLayout";
// The first tick over a window reads its class too.
const char *const FirstCalls =
    "GetCursorPos WindowFromPoint IsWindow GetWindowThreadProcessId GetClassNameA GetKeyboardLayout";
const char *const SixCalls =
    "GetCursorPos WindowFromPoint IsWindow GetWindowThreadProcessId GetKeyboardLayout GetKeyState";

HKL Layout(DWORD value)
{
    // Going through DWORD_PTR widens the unsigned value with zeros, so in a 64-bit build
    // 0xE0010411 is not sign-extended on its way to the handle.
    return (HKL)(DWORD_PTR)value;
}

class OptionTickTest : public IndicatorTest {
protected:
    void SetUp() override
    {
        IndicatorTest::SetUp();
        // Gives the fake system a two-letter name for each language id. Ids left out, such as
        // 0x0476 and 0x0477, have no name, and tests below depend on that gap.
        const struct { LANGID language; const char *iso; } names[] = {
            {0x0410, "it"}, {0x0416, "pt"}, {0x041F, "tr"}, {0x0411, "ja"}, {0x0412, "ko"},
            {0x0413, "nl"}, {0x041D, "sv"}, {0x0405, "cs"}, {0x0419, "ru"}, {0x0819, "ru"},
            {0x0409, "en"}, {0x0407, "de"},
        };
        for (const auto &n : names)
            World.languageNames[n.language] = std::make_pair(std::string(n.iso), std::string());
    }
};

// With both options on, each of the sixteen classes still gets its own
// cursor (marked only while Caps Lock is on), and no language name is asked.
TEST_F(OptionTickTest, TheSixteenClassesKeepTheirCursors)
{
    SetOptions(true, true);
    const struct { DWORD layout; bool flags; bool capsLock; HCURSOR expected; } cases[] = {
        {0x04090409, true, false, FlagCursor(0)},
        {0x04090409, false, false, SymbolCursor(0)},
        {0x04190419, true, true, CapsFlagCursor(1)},
        {0x04190419, false, true, CapsSymbolCursor(1)},
        {0xF00A0425, true, false, FlagCursor(10)},
        {0x0409500A, false, true, CapsSymbolCursor(14)},
        {0x040E040E, true, true, CapsFlagCursor(15)},
    };
    DWORD thread = 7000;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "layout 0x" << std::hex << c.layout);
        // A fresh thread makes each row a new pair. The first two rows share layout 0x04090409 and
        // so class 0; on one thread the second would install nothing and the count of 1 would
        // fail.
        World.thread = ++thread;
        World.layout = Layout(c.layout);
        World.keyState = c.capsLock ? 1 : 0;
        ShowFlags(c.flags);
        World.installed.clear();
        World.localesAsked.clear();
        PollTick();
        ASSERT_EQ(1u, World.installed.size());
        EXPECT_EQ(c.expected, World.installed[0]);
        EXPECT_TRUE(World.localesAsked.empty());
        EXPECT_EQ(0, World.restores);
    }
}

TEST_F(OptionTickTest, OtherLanguagesOffGivesTheUsersCursorsBack)
{
    SetOptions(false, false);
    const DWORD layouts[] = {0x04100410, 0x04160416, 0xE0010411, 0x08190819};
    for (DWORD layout : layouts) {
        World.layout = Layout(layout);
        World.restores = 0;
        ClearCalls();
        PollTick();
        EXPECT_EQ(std::string(layout == layouts[0] ? FirstCalls : FiveCalls) + " SystemParametersInfoA", Calls()) << std::hex << layout;
        EXPECT_EQ(1, World.restores);
        EXPECT_TRUE(World.installed.empty());
    }
}

TEST_F(OptionTickTest, OtherLanguagesOnInstallsTheMadeTagThenTicksWithFiveCalls)
{
    SetOptions(true, false);
    World.layout = Layout(0xE0010411);  // an input method over Japanese
    PollTick();
    ASSERT_EQ(1u, World.installed.size());
    int layoutClass = MadeTagClass(0x0411);
    ASSERT_GE(layoutClass, MADE_TAG_CLASS_FIRST);
    EXPECT_EQ(MadeTagCursor(layoutClass, false), World.installed[0]);
    EXPECT_EQ(0, World.restores);
    // The detector holds the made class just as it would a built-in one, so the ticks below see an
    // unchanged pair and end after five calls.
    EXPECT_EQ((LONG)layoutClass, ChangeDetector.Class);

    for (int tick = 0; tick < 3; ++tick) {
        ClearCalls();
        PollTick();
        EXPECT_EQ(FiveCalls, Calls()) << "tick " << tick;
    }
    EXPECT_EQ(1u, World.installed.size());

    // The same thread switches between two made tags, and back to a class.
    World.layout = Layout(0x04100410);
    PollTick();
    ASSERT_EQ(2u, World.installed.size());
    EXPECT_EQ(MadeTagCursor(MadeTagClass(0x0410), false), World.installed[1]);
    // The low word is 0x0411, as in 0xE0010411, so both layouts lead to one class and one cursor
    // handle.
    World.layout = Layout(0x04110411);
    PollTick();
    ASSERT_EQ(3u, World.installed.size());
    EXPECT_EQ(World.installed[0], World.installed[2]) << "the kept tag, not a new one";
    World.layout = Layout(0x04090409);
    PollTick();
    ASSERT_EQ(4u, World.installed.size());
    EXPECT_EQ(FlagCursor(0), World.installed[3]);
}

TEST_F(OptionTickTest, AMadeTagLooksTheSameInBothModes)
{
    SetOptions(true, false);
    World.layout = Layout(0x04160416);
    ShowFlags(true);
    PollTick();
    ShowFlags(false);
    // The mode is not part of the detector's pair. Without this reset the second tick would
    // install nothing, leaving no second cursor to compare.
    ChangeDetectorReset();
    PollTick();
    ASSERT_EQ(2u, World.installed.size());
    EXPECT_EQ(World.installed[0], World.installed[1]);
}

TEST_F(OptionTickTest, ALanguageWithoutATagRestoresOnEveryTick)
{
    SetOptions(true, false);
    const DWORD layouts[] = {0x04760476, 0x00000000, 0x04000400};  // no name; neutral
    for (DWORD layout : layouts) {
        World.layout = Layout(layout);
        World.restores = 0;
        PollTick();
        ClearCalls();
        PollTick();
        EXPECT_EQ(std::string(FiveCalls) + " SystemParametersInfoA", Calls()) << std::hex << layout;
        EXPECT_EQ(2, World.restores);
        EXPECT_EQ(0u, ChangeDetector.Thread);
        EXPECT_TRUE(World.installed.empty());
    }
}

TEST_F(OptionTickTest, SwitchingOtherLanguagesFollowsAtTheNextTick)
{
    World.layout = Layout(0x041F041F);
    SetOptions(false, false);
    PollTick();
    EXPECT_EQ(1, World.restores);
    SetOptions(true, false);
    ChangeDetectorReset();
    PollTick();
    ASSERT_EQ(1u, World.installed.size());
    SetOptions(false, false);
    ChangeDetectorReset();
    PollTick();
    // The count runs on from the first tick: 1 then, 2 now, so the tick in between, which
    // installed the made tag, restored nothing.
    EXPECT_EQ(2, World.restores) << "off again: the user's cursors";
}

TEST_F(OptionTickTest, CapsLockOnMarksTheCursorAndTicksWithSixCalls)
{
    SetOptions(false, true);
    World.keyState = 1;
    PollTick();
    ASSERT_EQ(1u, World.installed.size());
    EXPECT_EQ(CapsFlagCursor(0), World.installed[0]);
    EXPECT_EQ(VK_CAPITAL, World.keysAsked.back());
    for (int tick = 0; tick < 3; ++tick) {
        ClearCalls();
        PollTick();
        EXPECT_EQ(SixCalls, Calls()) << "tick " << tick;
    }
    EXPECT_EQ(1u, World.installed.size());

    // Only the toggle bit counts: a key held down without toggling is off.
    const struct { SHORT state; HCURSOR expected; } presses[] = {
        {0, FlagCursor(0)}, {(SHORT)0x8000, NULL}, {(SHORT)0x8001, CapsFlagCursor(0)},
        {(SHORT)0xFF81, NULL}, {(SHORT)0x0000, FlagCursor(0)},
    };
    // The rows depend on their order, and NULL means no install because the mark stays as it was.
    // From the marked cursor, 0 installs the plain one, 0x8000 has bit 0 clear and changes
    // nothing, 0x8001 sets it and installs the marked one, 0xFF81 keeps it set, and the last 0
    // installs the plain one again.
    for (const auto &p : presses) {
        size_t before = World.installed.size();
        World.keyState = p.state;
        PollTick();
        if (p.expected == NULL) {
            EXPECT_EQ(before, World.installed.size()) << "state 0x" << std::hex << p.state;
        } else {
            ASSERT_EQ(before + 1, World.installed.size()) << "state 0x" << std::hex << p.state;
            EXPECT_EQ(p.expected, World.installed.back()) << "state 0x" << std::hex << p.state;
        }
    }
}

TEST_F(OptionTickTest, CapsLockMarksMadeTagsAndFollowsTheKeyOverTheSameWindow)
{
    SetOptions(true, true);
    World.layout = Layout(0x04130413);
    World.keyState = 0;
    PollTick();
    int layoutClass = MadeTagClass(0x0413);
    ASSERT_EQ(1u, World.installed.size());
    EXPECT_EQ(MadeTagCursor(layoutClass, false), World.installed[0]);
    // Thread and layout stay as they are, so the key alone has to cause the install.
    World.keyState = 1;
    PollTick();
    ASSERT_EQ(2u, World.installed.size());
    EXPECT_EQ(MadeTagCursor(layoutClass, true), World.installed[1]);
    ClearCalls();
    PollTick();
    EXPECT_EQ(SixCalls, Calls()) << "both options on, the tag made";
    World.keyState = 0;
    PollTick();
    ASSERT_EQ(3u, World.installed.size());
    EXPECT_EQ(World.installed[0], World.installed[2]);
}

TEST_F(OptionTickTest, WithCapsLockOffTheKeyIsNeverAsked)
{
    SetOptions(true, false);
    // The key is on throughout, so a stray query would find a mark to draw. Each layout gets a new
    // thread and two ticks, covering both the changed and the steady path; keysAsked is not
    // cleared, so one check after the loop covers them all.
    World.keyState = 1;
    const DWORD layouts[] = {0x04090409, 0x04190419, 0x04100410, 0x04770477, 0x08190819};
    for (DWORD layout : layouts) {
        World.layout = Layout(layout);
        World.thread++;
        PollTick();
        PollTick();
    }
    EXPECT_TRUE(World.keysAsked.empty());
    SetOptions(false, false);
    PollTick();
    EXPECT_TRUE(World.keysAsked.empty());
}

TEST_F(OptionTickTest, CapsLockIsNotAskedOverALayoutWithoutACursor)
{
    SetOptions(false, true);
    World.layout = Layout(0x08190819);
    ClearCalls();
    PollTick();
    EXPECT_EQ(std::string(FirstCalls) + " SystemParametersInfoA", Calls());
}

}  // namespace
