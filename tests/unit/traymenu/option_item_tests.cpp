// The option switches of the Options popup: their commands and their marks
// in the real tray menu.
#include <windows.h>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "indicator/change_detector.h"
#include "res/resource.h"
#include "settings/settings.h"
#include "tray/hotkey.h"
#include "tray/tray_menu.h"
#include "traymenu/tray_fixture.h"

namespace {

// Each switch, its option, and whether its command makes the next tick
// install the cursor again (At the Text Cursor leaves the pointer's cursor
// alone).
struct SwitchItem {
    UINT command;
    bool Settings::*option;
    bool resetsDetector;
    const char *text;
};

const SwitchItem Switches[] = {
    {IDM_OTHER_LANGUAGES, &Settings::OtherLanguages, true, "Other Languages"},
    {IDM_CAPS_LOCK, &Settings::CapsLock, true, "Caps Lock"},
    {IDM_TEXT_CURSOR, &Settings::TextCursor, false, "At the Text Cursor"},
};

const int SwitchCount = sizeof(Switches) / sizeof(Switches[0]);

class OptionItemTest : public TrayTest {
protected:
    void TearDown() override
    {
        for (const SwitchItem &sw : Switches)
            GetSettings()->*sw.option = false;
        TrayTest::TearDown();
    }
    LRESULT Command(WPARAM wParam) { return SendMessageA(window, WM_COMMAND, wParam, 0); }

    // The Options popup of a freshly loaded tray menu, brought up to date as
    // the menu opens it: the tray popup first, then Options.
    HMENU OpenOptions(HMENU menu)
    {
        HMENU popup = GetSubMenu(menu, 0);
        HMENU options = GetSubMenu(popup, 6);
        HandleInitMenuPopup(window, (WPARAM)popup, MAKELPARAM(0, FALSE));
        HandleInitMenuPopup(window, (WPARAM)options, MAKELPARAM(6, FALSE));
        // The handle belongs to menu and dies with it, so it must be read before DestroyMenu.
        return options;
    }
};

// Other Languages and Caps Lock reset the detector, so that the cursor
// follows at the next tick; At the Text Cursor keeps it, so that the next
// tick over the same window installs nothing.
TEST_F(OptionItemTest, EachSwitchFlipsItsOwnOptionAndResetsTheDetector)
{
    for (const SwitchItem &c : Switches) {
        SCOPED_TRACE(testing::Message() << "command " << c.command);
        Settings *settings = GetSettings();
        for (const SwitchItem &sw : Switches)
            settings->*sw.option = false;
        LONG flags = settings->Flags;
        for (bool expected : {true, false}) {
            ChangeDetector.Thread = 4711;
            ChangeDetector.Class = 5;
            ChangeDetector.CapsLock = true;
            EXPECT_EQ(1, Command(MAKEWPARAM(c.command, 0)));
            EXPECT_EQ(expected, settings->*c.option);
            for (const SwitchItem &other : Switches)
                if (&other != &c)
                    EXPECT_FALSE(settings->*other.option) << "the other switch " << other.command << " stays as it was";
            EXPECT_EQ(flags, settings->Flags) << "Flags are not touched";
            if (c.resetsDetector) {
                EXPECT_EQ(0u, ChangeDetector.Thread) << "the next tick must install again";
                EXPECT_EQ(0, ChangeDetector.Class);
                EXPECT_FALSE(ChangeDetector.CapsLock);
            } else {
                EXPECT_EQ(4711u, ChangeDetector.Thread) << "the pointer's cursor stays as it is";
                EXPECT_EQ(5, ChangeDetector.Class);
                EXPECT_TRUE(ChangeDetector.CapsLock);
            }
        }
    }
    EXPECT_TRUE(CursorActions.empty()) << "the cursor changes at the next tick, not at the command";
    EXPECT_FALSE(FileExists(iniPath)) << "a switch waits for the next save";
}

// Every combination of the switches, each bit of on one switch.
TEST_F(OptionItemTest, TheSwitchesBearCheckMarksWhileOn)
{
    ASSERT_TRUE(Sys.GetGUIThreadInfo != NULL) << "setup: this system has GetGUIThreadInfo";
    for (int on = 0; on < 1 << SwitchCount; on++) {
        SCOPED_TRACE(testing::Message() << "switches on: " << on);
        HMENU menu = LoadMenuA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDR_TRAY_MENU));
        Settings *settings = GetSettings();
        settings->Flags = FLAG_ENABLED;
        for (int i = 0; i < SwitchCount; i++)
            settings->*Switches[i].option = (on >> i & 1) != 0;
        HotKeyRegistered = false;
        DeleteRunValue();

        HMENU options = OpenOptions(menu);

        std::vector<UINT> expected = {IDM_AS_SYMBOLS};
        for (int i = 0; i < SwitchCount; i++)
            if (on >> i & 1)
                expected.push_back(Switches[i].command);
        std::vector<UINT> checked = CheckedItems(options);
        std::sort(expected.begin(), expected.end());
        std::sort(checked.begin(), checked.end());
        EXPECT_EQ(expected, checked);
        for (const SwitchItem &sw : Switches) {
            ItemMarks marks = ReadItem(options, sw.command);
            EXPECT_FALSE(marks.radio) << "item " << sw.command << " is a check item, not a radio item";
            EXPECT_FALSE(marks.grayed) << "item " << sw.command << " is greyed";
            EXPECT_EQ(sw.text, marks.text);
        }
        DestroyMenu(menu);
    }
}

// Without GetGUIThreadInfo there is no caret to find: At the Text Cursor is
// greyed, off or on, and its mark still tells the setting; the other items
// are as always. A command that comes all the same flips the setting, which
// does nothing there.
TEST_F(OptionItemTest, TextCursorIsGreyedWhereTheSystemCannotFindTheCaret)
{
    Sys.GetGUIThreadInfo = NULL;   // the fixture puts the table back
    for (bool on : {false, true}) {
        SCOPED_TRACE(testing::Message() << "At the Text Cursor " << on);
        HMENU menu = LoadMenuA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDR_TRAY_MENU));
        GetSettings()->TextCursor = on;
        GetSettings()->CapsLock = true;

        HMENU options = OpenOptions(menu);

        ItemMarks marks = ReadItem(options, IDM_TEXT_CURSOR);
        EXPECT_TRUE(marks.grayed) << "a switch that can do nothing here can be chosen";
        EXPECT_EQ(on, marks.checked);
        EXPECT_EQ("At the Text Cursor", marks.text);
        for (UINT id : {IDM_AS_SYMBOLS, IDM_AS_FLAGS, IDM_OTHER_LANGUAGES, IDM_CAPS_LOCK, IDM_AUTOSTART, IDM_HOTKEYS})
            EXPECT_FALSE(ReadItem(options, id).grayed) << "item " << id << " is greyed";
        EXPECT_TRUE(ReadItem(options, IDM_CAPS_LOCK).checked);
        DestroyMenu(menu);

        EXPECT_EQ(1, Command(IDM_TEXT_CURSOR));
        EXPECT_EQ(!on, GetSettings()->TextCursor);
    }
}

}  // namespace
