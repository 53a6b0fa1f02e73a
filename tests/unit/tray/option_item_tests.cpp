// The two option switches of the Options popup: their commands and their
// check marks in the real tray menu.
#include <windows.h>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "pointer/change_detector.h"
#include "platform/system_calls.h"
#include "res/resource.h"
#include "settings/settings.h"
#include "hotkey/hotkey.h"
#include "tray/tray_menu.h"
#include "tray/tray_fixture.h"

namespace {

class OptionItemTest : public TrayTest {
protected:
    void TearDown() override
    {
        GetSettings()->OtherLanguages = false;
        GetSettings()->CapsLock = false;
        TrayTest::TearDown();
    }
    LRESULT Command(WPARAM wParam) { return SendMessageA(window, WM_COMMAND, wParam, 0); }
};

TEST_F(OptionItemTest, EachSwitchFlipsItsOwnOptionAndResetsTheDetector)
{
    struct {
        UINT command;
        bool Settings::*option;
        bool Settings::*other;
    } cases[] = {
        {IDM_OTHER_LANGUAGES, &Settings::OtherLanguages, &Settings::CapsLock},
        {IDM_CAPS_LOCK, &Settings::CapsLock, &Settings::OtherLanguages},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << c.command);
        Settings *settings = GetSettings();
        settings->*c.option = false;
        settings->*c.other = false;
        LONG flags = settings->Flags;
        for (bool expected : {true, false}) {
            ChangeDetector.Thread = 4711;
            ChangeDetector.Class = 5;
            ChangeDetector.CapsLock = true;
            EXPECT_EQ(1, Command(MAKEWPARAM(c.command, 0)));
            EXPECT_EQ(expected, settings->*c.option);
            EXPECT_FALSE(settings->*c.other) << "the other switch stays as it was";
            EXPECT_EQ(flags, settings->Flags) << "Flags are not touched";
            EXPECT_EQ(0u, ChangeDetector.Thread) << "the next tick must install again";
            EXPECT_EQ(0, ChangeDetector.Class);
            EXPECT_FALSE(ChangeDetector.CapsLock);
        }
    }
    EXPECT_TRUE(World.actionsSeen.empty()) << "the cursor changes at the next tick, not at the command";
    EXPECT_FALSE(FileExists(iniPath)) << "a switch waits for the next save";
}

TEST_F(OptionItemTest, TheSwitchesBearCheckMarksWhileOn)
{
    const struct {
        bool otherLanguages;
        bool capsLock;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "Other Languages " << c.otherLanguages << ", Caps Lock " << c.capsLock);
        HMENU menu = LoadMenuA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDR_TRAY_MENU));
        HMENU popup = GetSubMenu(menu, 0);
        HMENU options = GetSubMenu(popup, 6);
        Settings *settings = GetSettings();
        settings->Flags = FLAG_ENABLED;
        settings->OtherLanguages = c.otherLanguages;
        settings->CapsLock = c.capsLock;
        HotKeyRegistered = false;
        DeleteRunValue();

        // The tray popup first, then Options, as the menu opens them.
        HandleInitMenuPopup(window, (WPARAM)popup, MAKELPARAM(0, FALSE));
        HandleInitMenuPopup(window, (WPARAM)options, MAKELPARAM(6, FALSE));

        std::vector<UINT> expected = {IDM_AS_SYMBOLS};
        if (c.otherLanguages)
            expected.push_back(IDM_OTHER_LANGUAGES);
        if (c.capsLock)
            expected.push_back(IDM_CAPS_LOCK);
        std::vector<UINT> checked = CheckedItems(options);
        std::sort(expected.begin(), expected.end());
        std::sort(checked.begin(), checked.end());
        EXPECT_EQ(expected, checked);
        for (UINT id : {IDM_OTHER_LANGUAGES, IDM_CAPS_LOCK}) {
            ItemMarks marks = ReadItem(options, id);
            EXPECT_FALSE(marks.radio) << "item " << id << " is a check item, not a radio item";
        }
        EXPECT_EQ("Other Languages", ReadItem(options, IDM_OTHER_LANGUAGES).text);
        EXPECT_EQ("Caps Lock", ReadItem(options, IDM_CAPS_LOCK).text);
        DestroyMenu(menu);
    }
}

// At the Text Cursor: a check item like the other two, but one that leaves
// the pointer's cursor alone, and greyed where the system has no
// GetGUIThreadInfo to find the caret with.
class TextCursorItemTest : public OptionItemTest {
protected:
    void SetUp() override
    {
        OptionItemTest::SetUp();
        savedGuiInfo_ = Sys.GetGUIThreadInfo;
    }
    void TearDown() override
    {
        Sys.GetGUIThreadInfo = savedGuiInfo_;
        GetSettings()->TextCursor = false;
        OptionItemTest::TearDown();
    }

    // The Options popup of a fresh tray menu, brought up to date as the menu
    // opens it: the tray popup first, then Options.
    HMENU OpenOptions(HMENU menu)
    {
        HMENU popup = GetSubMenu(menu, 0);
        HMENU options = GetSubMenu(popup, 6);
        HandleInitMenuPopup(window, (WPARAM)popup, MAKELPARAM(0, FALSE));
        HandleInitMenuPopup(window, (WPARAM)options, MAKELPARAM(6, FALSE));
        return options;
    }

    // The table's entry as the program found it at start.
    BOOL (WINAPI *savedGuiInfo_)(DWORD, PGUITHREADINFO);
};

TEST_F(TextCursorItemTest, ItsCommandFlipsTheOptionAndKeepsTheDetector)
{
    Settings *settings = GetSettings();
    LONG flags = settings->Flags;
    for (bool expected : {true, false}) {
        ChangeDetector.Thread = 4711;
        ChangeDetector.Class = 5;
        ChangeDetector.CapsLock = true;
        EXPECT_EQ(1, Command(MAKEWPARAM(IDM_TEXT_CURSOR, 0)));
        EXPECT_EQ(expected, settings->TextCursor);
        EXPECT_FALSE(settings->OtherLanguages);
        EXPECT_FALSE(settings->CapsLock);
        EXPECT_EQ(flags, settings->Flags) << "Flags are not touched";
        EXPECT_EQ(4711u, ChangeDetector.Thread) << "the pointer's cursor stays as it is";
        EXPECT_EQ(5, ChangeDetector.Class);
        EXPECT_TRUE(ChangeDetector.CapsLock);
    }
    EXPECT_TRUE(World.actionsSeen.empty());
    EXPECT_FALSE(FileExists(iniPath)) << "a switch waits for the next save";
}

// Checked while on, off or on; greyed only without GetGUIThreadInfo, where
// its mark still tells the setting and the other items are as always.
TEST_F(TextCursorItemTest, CheckedWhileOnAndGreyedWithoutTheCaretQuery)
{
    const struct { bool available; bool on; } cases[] = {
        {true, false}, {true, true}, {false, false}, {false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "GetGUIThreadInfo " << c.available << ", option " << c.on);
        Sys.GetGUIThreadInfo = c.available ? savedGuiInfo_ : NULL;
        HMENU menu = LoadMenuA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDR_TRAY_MENU));
        GetSettings()->Flags = FLAG_ENABLED;
        GetSettings()->TextCursor = c.on;
        GetSettings()->CapsLock = true;
        HotKeyRegistered = false;
        DeleteRunValue();

        HMENU options = OpenOptions(menu);

        ItemMarks marks = ReadItem(options, IDM_TEXT_CURSOR);
        EXPECT_EQ("At the Text Cursor", marks.text);
        EXPECT_EQ(c.on, marks.checked);
        EXPECT_FALSE(marks.radio) << "a check item, not a radio item";
        EXPECT_EQ(!c.available, marks.grayed);
        for (UINT id : {IDM_AS_SYMBOLS, IDM_AS_FLAGS, IDM_OTHER_LANGUAGES, IDM_CAPS_LOCK, IDM_AUTOSTART, IDM_HOTKEYS})
            EXPECT_FALSE(ReadItem(options, id).grayed) << "item " << id << " is greyed";
        EXPECT_TRUE(ReadItem(options, IDM_CAPS_LOCK).checked);
        DestroyMenu(menu);
    }
}

}  // namespace
