// The commands of the tray menu, sent to a test window as WM_COMMAND.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "pointer/change_detector.h"
#include "res/resource.h"
#include "settings/settings.h"
#include "hotkey/hotkey.h"
#include "tray/tray_icon.h"
#include "tray/tray_fixture.h"

namespace {

class CommandTest : public TrayTest {
protected:
    LRESULT Command(WPARAM wParam) { return SendMessageA(window, WM_COMMAND, wParam, 0); }

    void MarkDetector() { ChangeDetector.Thread = 4711, ChangeDetector.Class = 5; }
    bool DetectorWasReset() { return ChangeDetector.Thread == 0 && ChangeDetector.Class == 0; }

    // Whether TIMER_POLL ran on the window; the check stops it.
    bool PollTimerRan() { return KillTimer(window, TIMER_POLL) != 0; }

    std::string FlagsLine()
    {
        std::string text = ReadWholeFile(iniPath);
        size_t at = text.find("Flags=");
        return at == std::string::npos ? "(none)" : text.substr(at, text.find_first_of("\r\n", at) - at);
    }
};

// ---- display mode ---------------------------------------------------------------

TEST_F(CommandTest, EachModeItemTogglesTheMode)
{
    struct {
        LONG before;
        UINT command;
        LONG after;
    } cases[] = {
        {0, IDM_AS_SYMBOLS, FLAG_SHOW_FLAGS},   // the marked item switches as well
        {0, IDM_AS_FLAGS, FLAG_SHOW_FLAGS},
        {FLAG_SHOW_FLAGS, IDM_AS_FLAGS, 0},
        {FLAG_SHOW_FLAGS | FLAG_ENABLED, IDM_AS_SYMBOLS, FLAG_ENABLED},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << c.command << " from flags " << c.before);
        GetSettings()->Flags = c.before;
        MarkDetector();

        EXPECT_EQ(1, Command(c.command));
        EXPECT_EQ(c.after, GetSettings()->Flags);
        EXPECT_TRUE(DetectorWasReset()) << "detector (" << ChangeDetector.Thread << ", "
                                        << ChangeDetector.Class << ")";

        EXPECT_EQ(1, Command(c.command));
        EXPECT_EQ(c.before, GetSettings()->Flags) << "a second time gives the mode back";
        EXPECT_FALSE(PollTimerRan()) << "a mode change must not start the poll";
        EXPECT_TRUE(World.actionsSeen.empty()) << "a mode change must not touch the cursors";
    }
    EXPECT_FALSE(FileExists(iniPath)) << "a mode change waits for the exit to be saved";
}

// ---- Enable -----------------------------------------------------------------------

TEST_F(CommandTest, EnableStartsAndStopsThePollAndSaves)
{
    GetSettings()->Flags = FLAG_SHOW_FLAGS;
    MarkDetector();

    EXPECT_EQ(1, Command(IDM_ENABLE));
    EXPECT_EQ(FLAG_SHOW_FLAGS | FLAG_ENABLED, GetSettings()->Flags);
    EXPECT_TRUE(DetectorWasReset()) << "switching on must forget the last window";
    EXPECT_TRUE(PollTimerRan()) << "switching on must start TIMER_POLL";
    EXPECT_TRUE(World.actionsSeen.empty()) << "switching on restores nothing";
    ASSERT_TRUE(FileExists(iniPath)) << "Enable must save the settings";
    EXPECT_EQ("Flags=3", FlagsLine());
    ASSERT_FALSE(World.notified.empty()) << "the tray tip must follow the state";
    EXPECT_EQ((DWORD)NIM_MODIFY, World.notified.back().message);
    EXPECT_EQ(EnabledIcon(), World.notified.back().record.hIcon);

    SetTimer(window, TIMER_POLL, TIMER_POLL_PERIOD, NULL);
    DeleteFileA(iniPath.c_str());
    World.notified.clear();
    MarkDetector();

    EXPECT_EQ(1, Command(IDM_ENABLE));
    EXPECT_EQ(FLAG_SHOW_FLAGS, GetSettings()->Flags);
    EXPECT_FALSE(PollTimerRan()) << "switching off must stop TIMER_POLL";
    EXPECT_EQ(std::vector<UINT>{SPI_SETCURSORS}, World.actionsSeen) << "switching off restores the cursors";
    ASSERT_TRUE(FileExists(iniPath));
    EXPECT_EQ("Flags=2", FlagsLine());
    ASSERT_FALSE(World.notified.empty());
    EXPECT_EQ(DisabledIcon(), World.notified.back().record.hIcon);
}

// ---- the word that carries the command -----------------------------------------

TEST_F(CommandTest, OnlyTheLowWordNamesTheCommand)
{
    struct {
        WPARAM wParam;
        LRESULT result;
        LONG flagsAfter;
    } cases[] = {
        {MAKEWPARAM(IDM_AS_FLAGS, BN_CLICKED), 1, FLAG_SHOW_FLAGS},
        {MAKEWPARAM(IDM_AS_SYMBOLS, 0x8001), 1, FLAG_SHOW_FLAGS},
        {MAKEWPARAM(1, IDM_AS_FLAGS), 0, 0},
        {MAKEWPARAM(0, IDM_ENABLE), 0, 0},
        {39999, 0, 0},
        {40023, 0, 0},
        {IDM_LANG_FIRST, 0, 0},   // no language list has been built
        {0xFFFF, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "wParam 0x" << std::hex << c.wParam);
        GetSettings()->Flags = 0;
        EXPECT_EQ(c.result, Command(c.wParam));
        EXPECT_EQ(c.flagsAfter, GetSettings()->Flags);
        EXPECT_FALSE(PollTimerRan());
    }
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(World.executed.empty());
    EXPECT_FALSE(FileExists(iniPath)) << "unknown commands save nothing";
}

TEST_F(CommandTest, EnableWithNotificationCodeSaves)
{
    GetSettings()->Flags = 0;
    EXPECT_EQ(1, Command(MAKEWPARAM(IDM_ENABLE, 1)));
    EXPECT_EQ(FLAG_ENABLED, GetSettings()->Flags);
    EXPECT_TRUE(PollTimerRan());
    EXPECT_TRUE(FileExists(iniPath));
}

// ---- Exit -----------------------------------------------------------------------------

TEST_F(CommandTest, ExitDestroysTheWindowAndReturnsZero)
{
    EXPECT_EQ(0, Command(IDM_EXIT));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(FileExists(iniPath)) << "the exit path saves, not the command";
}

// ---- web addresses ----------------------------------------------------------------------

TEST_F(CommandTest, WebSiteAndMoreProgramsOpenTheSameAddress)
{
    for (UINT command : {IDM_WEBSITE, IDM_MORE_PROGRAMS}) {
        SCOPED_TRACE(testing::Message() << "command " << command);
        World.executed.clear();
        EXPECT_EQ(1, Command(command));
        ASSERT_EQ(1u, World.executed.size()) << "one address opened";
        const FakeWorld::ExecuteSeen &call = World.executed[0];
        EXPECT_EQ(window, call.owner);
        EXPECT_EQ("open", call.verb);
        EXPECT_EQ("http://" ORU_SITE_HOST, call.file);
        EXPECT_TRUE(call.noParameters);
        EXPECT_TRUE(call.noDirectory);
        EXPECT_EQ(SW_SHOWMAXIMIZED, call.show);
    }
    EXPECT_FALSE(FileExists(iniPath));
}

// ---- start with Windows -----------------------------------------------------------

TEST_F(CommandTest, AutostartTogglesTheRunValue)
{
    DeleteRunValue();
    std::string data;

    EXPECT_EQ(1, Command(IDM_AUTOSTART));
    ASSERT_TRUE(ReadRunValue(&data)) << "the first choice writes the Run value";
    EXPECT_EQ(ProgramPath(), data);

    EXPECT_EQ(1, Command(IDM_AUTOSTART));
    EXPECT_FALSE(ReadRunValue(&data)) << "the second choice removes it, seen \"" << data << "\"";

    // A value naming another copy reads as off, so the choice writes this one.
    WriteRunValue("C:\\Elsewhere\\OruQuelt.exe");
    EXPECT_EQ(1, Command(IDM_AUTOSTART));
    ASSERT_TRUE(ReadRunValue(&data));
    EXPECT_EQ(ProgramPath(), data);

    EXPECT_FALSE(FileExists(iniPath));
}

// ---- boxes ------------------------------------------------------------------------------

TEST_F(CommandTest, SupportShowsTheMessageOwnedByTheWindow)
{
    char expected[1024] = "";
    LoadStringA(GetModuleHandleA(NULL), IDS_SUPPORT_TEXT, expected, sizeof(expected));

    StartBoxCloser();
    EXPECT_EQ(1, Command(IDM_SUPPORT));
    std::vector<SeenBox> boxes = StopBoxCloser();

    ASSERT_EQ(1u, boxes.size()) << "one message box";
    const SeenBox &box = boxes[0];
    EXPECT_EQ(window, box.owner);
    EXPECT_EQ("Oru Quelt", box.title);
    ASSERT_FALSE(box.staticTexts.empty());
    EXPECT_EQ(std::string(expected), box.staticTexts.back());
    EXPECT_EQ(LoadIconA(NULL, IDI_ASTERISK), box.icon) << "the information icon";
    EXPECT_FALSE(box.cancelVisible) << "OK is the only button";
    EXPECT_FALSE(FileExists(iniPath));
}

TEST_F(CommandTest, AboutRunsDialog109)
{
    StartBoxCloser();
    EXPECT_EQ(1, Command(IDM_ABOUT));
    std::vector<SeenBox> boxes = StopBoxCloser();

    ASSERT_EQ(1u, boxes.size()) << "one dialog";
    EXPECT_EQ(window, boxes[0].owner);
    EXPECT_EQ("About Oru Quelt", boxes[0].title);
    EXPECT_FALSE(FileExists(iniPath));
}

// The dialog is ended without OK (as Cancel does): the hot key goes out of
// force while it is open, comes back when wanted, and the settings are saved.
TEST_F(CommandTest, HotKeysDialogReregistersAndSavesAfterCancel)
{
    for (bool wanted : {true, false}) {
        SCOPED_TRACE(wanted ? "hot key wanted" : "hot key not wanted");
        Settings *settings = GetSettings();
        settings->Flags = FLAG_SHOW_FLAGS | (wanted ? FLAG_HOTKEY_ON : 0);
        settings->HotKeyModifier = MOD_CONTROL | MOD_ALT;
        settings->HotKeyKey = VK_F11;
        SetHotKeyRegistration(window, true, false);
        ASSERT_TRUE(HotKeyRegistered) << "Control+Alt+F11 should be free in the test prefix";
        DeleteFileA(iniPath.c_str());

        StartBoxCloser();
        EXPECT_EQ(1, Command(IDM_HOTKEYS));
        std::vector<SeenBox> boxes = StopBoxCloser();

        ASSERT_EQ(1u, boxes.size()) << "the dialog and no failure message";
        EXPECT_EQ("Hot Keys", boxes[0].title);
        EXPECT_EQ(window, boxes[0].owner);
        EXPECT_FALSE(boxes[0].hotKeyRegisteredThen) << "the hot key stays off while the dialog is open";
        EXPECT_EQ(wanted, HotKeyRegistered);
        EXPECT_TRUE(FileExists(iniPath)) << "Hot Keys saves, after Cancel as well";
        EXPECT_EQ(wanted ? "Flags=6" : "Flags=2", FlagsLine());
        UnregisterHotKey(window, HOTKEY_ID);
        HotKeyRegistered = false;
    }
}

} // namespace
