// A program with no path the code page spells (on the NT line, a folder
// whose long and short names hold characters the code page lacks): its
// defaults in memory, no settings file anywhere, no Start with Windows value,
// the item unchecked and greyed, and the start balloon saying why.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "autostart/autostart.h"
#include "hotkey/hotkey.h"
#include "res/resource.h"
#include "settings/settings.h"
#include "tray/tray_menu.h"
#include "tray/tray_fixture.h"

namespace {

class NoPathTest : public TrayTest {
protected:
    void SetUp() override
    {
        TrayTest::SetUp();
        // The NT line without GetModuleFileNameW: no name can be trusted.
        World.versionSucceeds = true;
        World.majorVersion = 6;
        World.minorVersion = 1;
        World.platform = VER_PLATFORM_WIN32_NT;
        Sys.GetVersionExA = FakeGetVersionExA;
        Sys.GetModuleFileNameW = NULL;
        char windows[MAX_PATH + 1] = {};
        GetWindowsDirectoryA(windows, MAX_PATH);
        inWindows = std::string(windows) + "\\" SETTINGS_FILE_NAME;
        hadInWindows = FileExists(inWindows);
    }

    // The balloon texts the shell was given, in order.
    std::vector<std::string> BalloonTexts()
    {
        std::vector<std::string> texts;
        for (const FakeWorld::NotifySeen &seen : World.notified)
            if ((seen.record.uFlags & NIF_INFO) != 0 && seen.record.szInfo[0] != '\0')
                texts.push_back(std::string(seen.record.szInfoTitle) + ": " + seen.record.szInfo);
        return texts;
    }

    std::string inWindows;
    bool hadInWindows = false;
};

TEST_F(NoPathTest, NoSettingsFileAnywhere)
{
    EXPECT_FALSE(IsFirstRun()) << "a start that can never write the file is no first one";
    char path[MAX_PATH + 1];
    EXPECT_FALSE(SettingsFilePath(path));
    GetSettings()->Flags ^= FLAG_SHOW_FLAGS;
    SaveSettings(GetSettings());
    EXPECT_FALSE(FileExists(iniPath)) << "beside the program";
    EXPECT_EQ(hadInWindows, FileExists(inWindows)) << "a bare name goes to the Windows folder";
}

TEST_F(NoPathTest, StartWithWindowsIsOffGreyedAndWritesNothing)
{
    // What an earlier version wrote: the path as the ANSI functions spell it.
    WriteRunValue(ProgramPath());
    EXPECT_FALSE(IsAutostartOn(AUTOSTART_VALUE_NAME));
    HMENU menu = LoadMenuA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDR_TRAY_MENU));
    HMENU popup = GetSubMenu(menu, 0);
    HandleInitMenuPopup(window, (WPARAM)popup, MAKELPARAM(0, FALSE));
    ItemMarks item = ReadItem(popup, IDM_AUTOSTART);
    EXPECT_FALSE(item.checked);
    EXPECT_TRUE(item.grayed);
    DestroyMenu(menu);

    DeleteRunValue();
    EXPECT_FALSE(SetAutostart(true, AUTOSTART_VALUE_NAME));
    std::string data;
    EXPECT_FALSE(ReadRunValue(&data)) << "written: " << data;
    SendMessageA(window, WM_COMMAND, IDM_AUTOSTART, 0);
    EXPECT_FALSE(ReadRunValue(&data)) << "written by the item: " << data;
}

// The start balloon, in the active language or the built-in English.
TEST_F(NoPathTest, TheStartBalloonSaysWhy)
{
    char english[MAX_PATH + 1] = {};
    ASSERT_NE(0, LoadStringA(GetModuleHandleA(NULL), IDS_NO_FOLDER, english, sizeof(english)));
    const struct {
        const char *languageFile;
        std::string shown;
    } cases[] = {
        { NULL, std::string("Oru Quelt: ") + english },
        { "[Strings]\r\n15=Verschieben Sie das Programm.\r\n", "Oru Quelt: Verschieben Sie das Programm." },
        { "[Strings]\r\n2=aktiviert\r\n", std::string("Oru Quelt: ") + english },
    };
    DeleteRunValue();
    for (const auto &c : cases) {
        if (c.languageFile != NULL)
            UseLanguageFile(c.languageFile);
        World.notified.clear();
        MainWindowProc(window, WM_CREATE, 0, 0);
        KillTimer(window, TIMER_POLL);
        KillTimer(window, TIMER_BALLOON);
        UnregisterHotKey(window, HOTKEY_ID);
        EXPECT_EQ(std::vector<std::string>{c.shown}, BalloonTexts());
        std::string data;
        EXPECT_FALSE(ReadRunValue(&data)) << "written at the start: " << data;
    }
}

}  // namespace
