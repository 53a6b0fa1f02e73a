// The tray menu as the program's own resources hold it.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "res/resource.h"

namespace {

struct TemplateItem {
    int depth;          // 0: in "_POPUP_", 1: in the popup above it
    UINT id;            // 0 for a separator, (UINT)-1 for a popup
    const char *text;
};

const UINT POPUP = (UINT)-1;

// "Hot Keys" ends in the horizontal ellipsis, byte 0x85 in code page 1252.
const TemplateItem TrayTemplate[] = {
    {0, IDM_ABOUT, "About Oru Quelt"},
    {0, IDM_WEBSITE, "Oru Quelt On Internet"},
    {0, IDM_MORE_PROGRAMS, "More Programs by Author"},
    {0, 0, ""},
    {0, IDM_SUPPORT, "Support Author"},
    {0, 0, ""},
    {0, POPUP, "Options"},
    {1, IDM_AS_SYMBOLS, "As Symbols"},
    {1, IDM_AS_FLAGS, "As Flags"},
    {1, 0, ""},
    {1, IDM_OTHER_LANGUAGES, "Other Languages"},
    {1, IDM_CAPS_LOCK, "Caps Lock"},
    {1, IDM_TEXT_CURSOR, "At the Text Cursor"},
    {1, 0, ""},
    {1, IDM_AUTOSTART, "Start wth Windows"},
    {1, 0, ""},
    {1, IDM_HOTKEYS, "Hot Keys\x85"},
    {0, POPUP, "Language"},
    {1, IDM_LANG_DEFAULT, "English"},
    {0, IDM_EXIT, "E&xit"},
    {0, 0, ""},
    {0, IDM_ENABLE, "Enable"},
};

// Flattens a menu into (depth, id, text) in the order the template lists it.
void Flatten(HMENU menu, int depth, std::string *out)
{
    int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; position++) {
        char text[128] = "";
        GetMenuStringA(menu, position, text, sizeof(text), MF_BYPOSITION);
        HMENU sub = GetSubMenu(menu, position);
        UINT id = sub != NULL ? POPUP : GetMenuItemID(menu, position);
        char line[200];
        wsprintfA(line, "%d %d \"%s\"\n", depth, (int)id, text);
        *out += line;
        if (sub != NULL)
            Flatten(sub, depth + 1, out);
    }
}

class MenuResourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModuleInstance = GetModuleHandleA(NULL);
        menu = LoadMenuA(ModuleInstance, MAKEINTRESOURCEA(IDR_TRAY_MENU));
        ASSERT_TRUE(menu != NULL) << "menu 106 missing from the resources";
    }
    void TearDown() override { DestroyMenu(menu); }
    HMENU menu = NULL;
};

TEST_F(MenuResourceTest, BarHoldsOnePopupInUsEnglish)
{
    EXPECT_TRUE(FindResourceExA(ModuleInstance, (LPCSTR)RT_MENU, MAKEINTRESOURCEA(IDR_TRAY_MENU),
                                MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)) != NULL)
        << "menu 106 is not stored under language 1033";
    ASSERT_EQ(1, GetMenuItemCount(menu)) << "the menu bar should hold only the tray popup";
    char text[32] = "";
    GetMenuStringA(menu, 0, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ("_POPUP_", text);
    EXPECT_TRUE(GetSubMenu(menu, 0) != NULL);
}

TEST_F(MenuResourceTest, ItemsOrderIdentifiersAndTexts)
{
    ASSERT_EQ(1252u, GetACP()) << "the expected texts are in code page 1252";
    std::string expected;
    for (const TemplateItem &item : TrayTemplate) {
        char line[200];
        wsprintfA(line, "%d %d \"%s\"\n", item.depth, (int)item.id, item.text);
        expected += line;
    }
    std::string seen;
    Flatten(GetSubMenu(menu, 0), 0, &seen);
    EXPECT_EQ(expected, seen);
}

TEST_F(MenuResourceTest, HotKeysEndsInEllipsisByte)
{
    char text[32] = "";
    int length = GetMenuStringA(menu, IDM_HOTKEYS, text, sizeof(text), MF_BYCOMMAND);
    ASSERT_EQ(9, length) << "seen \"" << text << "\"";
    EXPECT_EQ(0x85, (unsigned char)text[8]) << "last byte of \"" << text << "\"";
}

// Every mark the program shows is set while the popup opens; the template
// itself must come without any.
TEST_F(MenuResourceTest, NoItemCheckedGreyedOrRadio)
{
    HMENU popup = GetSubMenu(menu, 0);
    HMENU popups[] = {popup, GetSubMenu(popup, 6), GetSubMenu(popup, 7)};
    for (HMENU m : popups) {
        int count = GetMenuItemCount(m);
        for (int position = 0; position < count; position++) {
            MENUITEMINFOA info = {};
            info.cbSize = sizeof(info);
            info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID;
            ASSERT_TRUE(GetMenuItemInfoA(m, position, TRUE, &info));
            if (info.fType & MFT_SEPARATOR)
                continue;   // the system reports separators as greyed
            EXPECT_EQ(0u, info.fState & (MFS_CHECKED | MFS_GRAYED | MFS_DEFAULT))
                << "item " << info.wID << " has state " << info.fState;
            EXPECT_EQ(0u, info.fType & MFT_RADIOCHECK) << "item " << info.wID << " has a radio mark";
        }
    }
}

} // namespace
