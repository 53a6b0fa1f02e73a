// Marks and texts of the real tray menu after its popups open.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "key_names.h"
#include "res/resource.h"
#include "settings/settings.h"
#include "hotkey/hotkey.h"
#include "platform/menu_item.h"
#include "tray/tray_menu.h"
#include "tray/tray_fixture.h"

namespace {

class PopupTest : public TrayTest {
protected:
    void SetUp() override
    {
        TrayTest::SetUp();
        menu = LoadMenuA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDR_TRAY_MENU));
        ASSERT_TRUE(menu != NULL);
        popup = GetSubMenu(menu, 0);
        options = GetSubMenu(popup, 6);
        language = GetSubMenu(popup, 7);
    }
    void TearDown() override
    {
        DestroyMenu(menu);
        TrayTest::TearDown();
    }

    void SetState(LONG flags, bool registered, LONG modifiers, LONG key, bool autostart)
    {
        Settings *settings = GetSettings();
        settings->Flags = flags;
        settings->HotKeyModifier = modifiers;
        settings->HotKeyKey = key;
        settings->LangFile[0] = '\0';
        HotKeyRegistered = registered;
        if (autostart)
            WriteRunValue(ProgramPath());
        else
            DeleteRunValue();
    }

    HMENU menu = NULL, popup = NULL, options = NULL, language = NULL;
};

struct PopupCase {
    const char *name;
    LONG flags;
    bool registered;
    LONG modifiers;
    LONG key;
    bool autostart;
    const char *enableText;
};

// Wine names the keys "Control", "Shift", "Alt", "F12"; on Windows the text
// after the tab is Windows' names of the same keys (key_names.h).
const PopupCase PopupCases[] = {
    {"symbols, off, no hot key", 0, false, 0, VK_F12, false, "Enable"},
    {"flags, on, autostart", FLAG_SHOW_FLAGS | FLAG_ENABLED, false, 0, VK_F12, true, "Disable"},
    {"on, F12 in force", FLAG_ENABLED | FLAG_HOTKEY_ON, true, 0, VK_F12, false, "Disable\tF12"},
    {"off, Control+Shift+F12 in force, flags", FLAG_SHOW_FLAGS | FLAG_HOTKEY_ON, true,
     MOD_CONTROL | MOD_SHIFT, VK_F12, true, "Enable\tControl+Shift+F12"},
    {"hot key wanted but not registered", FLAG_ENABLED | FLAG_HOTKEY_ON, false, MOD_ALT, VK_F12, false,
     "Disable"},
    {"registered with no key at all", FLAG_HOTKEY_ON, true, 0, 0, false, "Enable\t"},
};

TEST_F(PopupTest, MarksAndEnableTextFollowTheState)
{
    for (const PopupCase &c : PopupCases) {
        SCOPED_TRACE(c.name);
        DestroyMenu(menu);
        menu = LoadMenuA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDR_TRAY_MENU));
        popup = GetSubMenu(menu, 0);
        SetState(c.flags, c.registered, c.modifiers, c.key, c.autostart);

        HandleInitMenuPopup(window, (WPARAM)popup, MAKELPARAM(0, FALSE));

        bool flags = (c.flags & FLAG_SHOW_FLAGS) != 0;
        UINT current = flags ? IDM_AS_FLAGS : IDM_AS_SYMBOLS;
        UINT other = flags ? IDM_AS_SYMBOLS : IDM_AS_FLAGS;
        ItemMarks mode = ReadItem(popup, current);
        EXPECT_TRUE(mode.radio && mode.checked) << "current mode " << current << ": radio " << mode.radio
                                                << ", checked " << mode.checked;
        ItemMarks rest = ReadItem(popup, other);
        EXPECT_FALSE(rest.radio || rest.checked) << "other mode " << other << ": radio " << rest.radio
                                                 << ", checked " << rest.checked;
        EXPECT_EQ(flags ? "As Flags" : "As Symbols", mode.text) << "the radio mark must keep the text";

        std::vector<UINT> expected = {current};
        if (c.autostart)
            expected.push_back(IDM_AUTOSTART);
        if (c.registered)
            expected.push_back(IDM_HOTKEYS);
        std::vector<UINT> checked = CheckedItems(popup);
        std::sort(expected.begin(), expected.end());
        std::sort(checked.begin(), checked.end());
        EXPECT_EQ(expected, checked) << "checked items";

        std::string enableText = c.enableText;
        size_t tab = enableText.find('\t');
        if (tab != std::string::npos)
            enableText = enableText.substr(0, tab + 1) + SystemKeyText(enableText.substr(tab + 1));
        EXPECT_EQ(enableText, ReadItem(popup, IDM_ENABLE).text);
    }
}

// The Options popup opens after "_POPUP_" in the same menu: its pass sets
// the marks inside it and finds no Enable item to change.
TEST_F(PopupTest, OptionsPassSetsMarksAndLeavesEnableAlone)
{
    SetState(FLAG_ENABLED | FLAG_SHOW_FLAGS | FLAG_HOTKEY_ON, true, 0, VK_F12, true);

    HandleInitMenuPopup(window, (WPARAM)options, MAKELPARAM(6, FALSE));

    EXPECT_TRUE(ReadItem(options, IDM_AS_FLAGS).radio);
    EXPECT_TRUE(ReadItem(options, IDM_AS_FLAGS).checked);
    EXPECT_TRUE(ReadItem(options, IDM_HOTKEYS).checked);
    EXPECT_TRUE(ReadItem(options, IDM_AUTOSTART).checked);
    EXPECT_EQ("Enable", ReadItem(popup, IDM_ENABLE).text) << "the Enable item lies outside Options";

    // Opened a second time, the popup holds the same marks and nothing else.
    HandleInitMenuPopup(window, (WPARAM)options, MAKELPARAM(6, FALSE));
    std::vector<UINT> checked = CheckedItems(options);
    std::sort(checked.begin(), checked.end());
    EXPECT_EQ((std::vector<UINT>{IDM_AS_FLAGS, IDM_AUTOSTART, IDM_HOTKEYS}), checked);
    EXPECT_EQ(10, GetMenuItemCount(options));
}

// The Language popup holds no mode, hot key or Enable item: its pass must
// leave the rest of the menu as the template has it.
TEST_F(PopupTest, LanguagePassTouchesNothingOutsideIt)
{
    SetState(FLAG_ENABLED, true, 0, VK_F12, true);

    HandleInitMenuPopup(window, (WPARAM)language, MAKELPARAM(7, FALSE));

    EXPECT_TRUE(CheckedItems(options).empty());
    EXPECT_EQ("Enable", ReadItem(popup, IDM_ENABLE).text);
    EXPECT_FALSE(ReadItem(options, IDM_AS_SYMBOLS).radio);
}

// Translated action texts: a lookup that is longer than the item's room
// arrives cut to 99 characters, and the tab still follows it.
TEST_F(PopupTest, TranslatedEnableTexts)
{
    std::string longText(120, 'D');
    std::string body = "[Strings]\r\n5=Einschalten\r\n8=" + longText + "\r\n";
    UseLanguageFile(body.c_str());

    struct {
        LONG flags;
        bool registered;
        std::string expected;
    } cases[] = {
        {0, true, "Einschalten\tF12"},
        {0, false, "Einschalten"},
        {FLAG_ENABLED, true, std::string(99, 'D') + "\t"},
        {FLAG_ENABLED, false, std::string(99, 'D')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        DestroyMenu(menu);
        menu = LoadMenuA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDR_TRAY_MENU));
        popup = GetSubMenu(menu, 0);
        SetState(c.flags | FLAG_HOTKEY_ON, c.registered, 0, VK_F12, false);

        HandleInitMenuPopup(window, (WPARAM)popup, 0);

        EXPECT_EQ(c.expected, ReadItem(popup, IDM_ENABLE).text);
    }
}

TEST(AppendKeyColumn, KeepsTheActionAndCutsTheKey)
{
    struct {
        std::string action;
        const char *key;
        std::string expected;
    } cases[] = {
        {"Disable", "F12", "Disable\tF12"},
        {"Enable", "", "Enable\t"},
        {std::string(90, 'a'), "Shift+F12", std::string(90, 'a') + "\tShift+F12"},   // exactly 100
        {std::string(95, 'a'), "Control+F12", std::string(95, 'a') + "\tCont"},
        {std::string(99, 'a'), "F12", std::string(99, 'a') + "\t"},
    };
    for (const auto &c : cases) {
        char text[ENABLE_TEXT_LIMIT + 1 + 8];
        memset(text, 'x', sizeof(text));
        memset(text, 0, ENABLE_TEXT_LIMIT + 1);
        memcpy(text, c.action.c_str(), c.action.size());
        AppendKeyColumn(text, c.key);
        EXPECT_EQ(c.expected, std::string(text)) << "action of " << c.action.size() << " + " << c.key;
        EXPECT_EQ('x', text[ENABLE_TEXT_LIMIT + 1]) << "wrote past the buffer";
    }
}

// ---- the two item helpers ------------------------------------------------------

TEST_F(PopupTest, RadioCheckSetsAndClearsBothMarks)
{
    EXPECT_TRUE(SetMenuItemRadioCheck(true, IDM_AS_FLAGS, popup));
    ItemMarks on = ReadItem(popup, IDM_AS_FLAGS);
    EXPECT_TRUE(on.radio && on.checked) << "radio " << on.radio << ", checked " << on.checked;

    EXPECT_TRUE(SetMenuItemRadioCheck(false, IDM_AS_FLAGS, popup));
    ItemMarks off = ReadItem(popup, IDM_AS_FLAGS);
    EXPECT_FALSE(off.radio || off.checked) << "radio " << off.radio << ", checked " << off.checked;
    EXPECT_EQ("As Flags", off.text);

    EXPECT_FALSE(SetMenuItemRadioCheck(true, 40099, popup)) << "an identifier the menu lacks";
    EXPECT_FALSE(ReadItem(popup, IDM_AS_SYMBOLS).checked);
}

TEST_F(PopupTest, ItemTextByCommandReachesSubmenus)
{
    EXPECT_TRUE(SetMenuItemText("Hot keys", IDM_HOTKEYS, popup));
    EXPECT_EQ("Hot keys", ReadItem(options, IDM_HOTKEYS).text);
    EXPECT_TRUE(SetMenuItemText("Disable\tF12", IDM_ENABLE, popup));
    EXPECT_EQ("Disable\tF12", ReadItem(popup, IDM_ENABLE).text);
    EXPECT_FALSE(SetMenuItemText("x", IDM_ENABLE, options)) << "Options holds no Enable item";
    EXPECT_FALSE(SetMenuItemText("x", 40099, popup));
}

} // namespace
