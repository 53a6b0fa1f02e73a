// TranslateMenu on the program's real tray menu and on menus built here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "res/resource.h"
#include "text/language_fixture.h"
#include "text/text_lookup.h"
#include "text/translate.h"

namespace {

// One line per item, depth first: "<positions> <kind> <text>", where kind is
// the command identifier, "popup" or "separator".
void ListMenu(HMENU menu, const std::string &where, std::vector<std::string> &lines)
{
    // For a submenu that has been destroyed the count is -1, so the loop does not run and the
    // recursion ends there.
    int count = GetMenuItemCount(menu);
    for (int p = 0; p < count; p++) {
        std::string position = where.empty() ? std::to_string(p) : where + "." + std::to_string(p);
        char text[400];
        // Zeroed so that an item without text, such as a separator, yields an empty string.
        memset(text, 0, sizeof(text));
        GetMenuStringA(menu, p, text, sizeof(text), MF_BYPOSITION);
        UINT id = GetMenuItemID(menu, p);
        UINT state = GetMenuState(menu, p, MF_BYPOSITION);
        // GetMenuItemID returns -1 for an item that opens a submenu. This test must precede the
        // separator test: for such an item GetMenuState puts the submenu's item count in the high
        // byte. The ten entries of Options give 0x0A00, which contains the MF_SEPARATOR bit
        // 0x0800, so Options would be listed as a separator.
        if (id == (UINT)-1) {
            lines.push_back(position + " popup " + text);
            ListMenu(GetSubMenu(menu, p), position, lines);
        } else if (state & MF_SEPARATOR) {
            // The text is listed although a separator should have none, so a translation applied
            // to one becomes visible. This is why the expected lines end in a space.
            lines.push_back(position + " separator " + text);
        } else {
            lines.push_back(position + " " + std::to_string(id) + " " + text);
        }
    }
}

// The empty starting prefix makes top-level positions plain numbers such as "6"; deeper ones
// become "6.3".
std::vector<std::string> MenuLines(HMENU menu)
{
    std::vector<std::string> lines;
    ListMenu(menu, "", lines);
    return lines;
}

void ExpectLines(const std::vector<std::string> &expected, const std::vector<std::string> &seen)
{
    // Running to the longer length reports each missing or surplus line against "(none)", so the
    // failure shows which items differ and not just the count.
    size_t n = expected.size() > seen.size() ? expected.size() : seen.size();
    for (size_t i = 0; i < n; i++)
        EXPECT_EQ(i < expected.size() ? expected[i] : "(none)", i < seen.size() ? seen[i] : "(none)")
            << "menu line " << i;
}

const std::string Long300(300, 'M');

class TranslateMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModuleInstance = GetModuleHandleA(NULL);
        SetActiveLanguagePath("");
        // Each test loads its own copy of the menu, so texts changed by one test do not reach the
        // next.
        trayMenu = LoadMenuA(ModuleInstance, MAKEINTRESOURCEA(IDR_TRAY_MENU));
        ASSERT_TRUE(trayMenu != NULL) << "tray menu resource not loaded";
        // The tray popup is the first item of the loaded menu and belongs to it. Destroying
        // trayMenu in TearDown also destroys this popup, so it must not be destroyed separately.
        popup = GetSubMenu(trayMenu, 0);
        ASSERT_TRUE(popup != NULL);
    }
    void TearDown() override
    {
        SetActiveLanguagePath("");
        if (trayMenu)
            DestroyMenu(trayMenu);
    }

    LanguageFolder folder;
    HMENU trayMenu = NULL;
    HMENU popup = NULL;
};

// The popup's lines as ListMenu writes them, with positions counted from the popup and not from
// the menu bar. Texts must equal the resource letter for letter; \x85 is the one-byte ellipsis of
// Windows-1252.
const char *const TemplateLines[] = {
    "0 40008 About Oru Quelt",
    "1 40007 Oru Quelt On Internet",
    "2 40009 More Programs by Author",
    "3 separator ",
    "4 40010 Support Author",
    "5 separator ",
    "6 popup Options",
    "6.0 40003 As Symbols",
    "6.1 40002 As Flags",
    "6.2 separator ",
    "6.3 39990 Other Languages",
    "6.4 39991 Caps Lock",
    "6.5 39992 At the Text Cursor",
    "6.6 separator ",
    "6.7 40005 Start wth Windows",
    "6.8 separator ",
    "6.9 40006 Hot Keys\x85",
    "7 popup Language",
    "7.0 40011 English",
    "8 40004 E&xit",
    "9 separator ",
    "10 40001 Enable",
};

TEST_F(TranslateMenuTest, TemplateTextsWithoutLanguageFile)
{
    // A file exists but is not active: nothing of it may show.
    folder.Write("unused.lng", "[MenuTray]\r\nID40008=Never\r\nSUB6=Never\r\n");
    std::vector<std::string> expected(std::begin(TemplateLines), std::end(TemplateLines));
    // The first comparison proves that the table matches the resource, so that a difference after
    // TranslateMenu can only come from the translation.
    ExpectLines(expected, MenuLines(popup));
    TranslateMenu(popup, "MenuTray");
    ExpectLines(expected, MenuLines(popup));
}

TEST_F(TranslateMenuTest, TrayPopupFromLanguageFile)
{
    // ID0 is a trap: a separator's identifier is 0, so a lookup by identifier alone would give it
    // this text. ID40007 stands in another section, so item 1 keeps its template text. The \\n
    // puts a backslash and an n into the file, and both must arrive unchanged.
    ActiveLanguage active(folder.Write("tray.lng",
        "[General]\r\nLANGUAGE=Test\r\n"
        "[menutray]\r\n"
        "id40008=Ueber Oru Quelt\r\n"        // case-blind key and section
        "SUB3=Separator text\r\n"            // position 3 is a separator: never applies
        "SUB5=Separator too\r\n"
        "ID40010=" + Long300 + "\r\n"
        "Sub6=Optionen\r\n"
        "ID40003=Als Symbole\r\n"
        "ID40002=Als Flaggen\r\n"
        "ID40006=Tasten\\n...\r\n"
        "SUB7=Sprache\r\n"
        "ID40011=\r\n"                       // empty: the template text stays
        "ID40004=Be&enden\r\n"
        "ID40001=Einschalten\r\n"
        "ID0=Not a separator's key\r\n"
        "[Strings]\r\nID40007=Wrong section\r\n"));
    TranslateMenu(popup, "MenuTray");

    // Items without a usable key keep the template text. The 300-character value is expected to be
    // cut to 259 characters.
    const std::vector<std::string> expected = {
        "0 40008 Ueber Oru Quelt",
        "1 40007 Oru Quelt On Internet",
        "2 40009 More Programs by Author",
        "3 separator ",
        "4 40010 " + Long300.substr(0, 259),
        "5 separator ",
        "6 popup Optionen",
        "6.0 40003 Als Symbole",
        "6.1 40002 Als Flaggen",
        "6.2 separator ",
        "6.3 39990 Other Languages",
        "6.4 39991 Caps Lock",
        "6.5 39992 At the Text Cursor",
        "6.6 separator ",
        "6.7 40005 Start wth Windows",
        "6.8 separator ",
        "6.9 40006 Tasten\\n...",
        "7 popup Sprache",
        "7.0 40011 English",
        "8 40004 Be&enden",
        "9 separator ",
        "10 40001 Einschalten",
    };
    ExpectLines(expected, MenuLines(popup));

    // The renamed popups still open their own submenus.
    HMENU options = GetSubMenu(popup, 6);
    ASSERT_TRUE(options != NULL) << "the Options item lost its submenu";
    // The first entry's identifier shows that the submenu is still the right one, not merely that
    // some submenu is there.
    EXPECT_EQ((UINT)IDM_AS_SYMBOLS, GetMenuItemID(options, 0));
    HMENU language = GetSubMenu(popup, 7);
    ASSERT_TRUE(language != NULL) << "the Language item lost its submenu";
    EXPECT_EQ((UINT)IDM_LANG_DEFAULT, GetMenuItemID(language, 0));
    EXPECT_TRUE(GetMenuState(popup, 3, MF_BYPOSITION) & MF_SEPARATOR) << "position 3 is no longer a separator";
}

TEST_F(TranslateMenuTest, WholeMenuResourceAtEveryDepth)
{
    // From the menu bar down, the tray popup itself is position 0.
    ActiveLanguage active(folder.Write("deep.lng",
        "[MenuTray]\r\nSUB0=Tray\r\nSUB6=Options6\r\nID40005=Autostart\r\nID40011=Englisch\r\n"));
    // A SUB key uses the position within the item's own menu, not the whole path. Options is at
    // 0.6 here and still takes SUB6, while SUB0 goes to the tray popup itself.
    TranslateMenu(trayMenu, "MenuTray");
    std::vector<std::string> lines = MenuLines(trayMenu);
    // Guards the highest index read below, 19. Depth-first order puts 0 at index 0, 0.0 to 0.5 at
    // 1 to 6, 0.6 at 7, its ten entries at 8 to 17, 0.7 at 18 and 0.7.0 at 19.
    ASSERT_GE(lines.size(), 20u);
    EXPECT_EQ("0 popup Tray", lines[0]);
    EXPECT_EQ("0.6 popup Options6", lines[7]);
    EXPECT_EQ("0.6.7 40005 Autostart", lines[15]);
    EXPECT_EQ("0.7.0 40011 Englisch", lines[19]);
}

TEST_F(TranslateMenuTest, NestedPopupsShareTheirPositionKey)
{
    // root: 0 popup A { 0 popup B { 0 item 500 } }, 1 popup whose submenu
    // no longer exists, 2 item 501.
    HMENU inner = CreatePopupMenu();
    AppendMenuA(inner, MF_STRING, 500, "five hundred");
    HMENU middle = CreatePopupMenu();
    AppendMenuA(middle, MF_POPUP | MF_STRING, (UINT_PTR)inner, "B");
    HMENU dead = CreatePopupMenu();
    AppendMenuA(dead, MF_STRING, 502, "gone");
    HMENU root = CreatePopupMenu();
    AppendMenuA(root, MF_POPUP | MF_STRING, (UINT_PTR)middle, "A");
    AppendMenuA(root, MF_POPUP | MF_STRING, (UINT_PTR)dead, "Dead");
    AppendMenuA(root, MF_STRING, 501, "x");
    // Destroyed only after being attached, so that root keeps a popup item whose handle no longer
    // refers to a menu. TranslateMenu must still rename that item and get past the submenu to
    // reach item 501.
    DestroyMenu(dead);
    ASSERT_EQ(-1, GetMenuItemCount(GetSubMenu(root, 1))) << "setup: the destroyed submenu still counts items";

    ActiveLanguage active(folder.Write("nested.lng",
        "[Nested]\r\nSUB0=Zero\r\nSUB1=One\r\nID500=Five\r\nID501=Y\r\nID502=Never\r\n"));
    // A and B both sit at position 0 of their menus, so the single key SUB0 renames both.
    TranslateMenu(root, "Nested");

    char text[100];
    const struct { HMENU menu; int position; const char *expected; } cases[] = {
        { root, 0, "Zero" },
        { middle, 0, "Zero" },
        { inner, 0, "Five" },
        { root, 1, "One" },
        { root, 2, "Y" },
    };
    for (const auto &c : cases) {
        memset(text, 0, sizeof(text));
        GetMenuStringA(c.menu, c.position, text, sizeof(text), MF_BYPOSITION);
        EXPECT_STREQ(c.expected, text) << "item at position " << c.position;
    }
    // Compares the handles themselves, since renaming a popup item must leave the submenu attached
    // to it.
    EXPECT_EQ(inner, GetSubMenu(middle, 0)) << "popup B lost its submenu";
    EXPECT_EQ(middle, GetSubMenu(root, 0)) << "popup A lost its submenu";
    // Also destroys middle and inner, which are attached below root, so they need no calls of
    // their own.
    DestroyMenu(root);
}

} // namespace
