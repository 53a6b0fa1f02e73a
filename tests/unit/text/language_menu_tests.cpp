// The Language popup against language files written beside this test program,
// which is where the program directory points.
//
// The catalogue of files is filled once per process, by the first build whose
// search finds a file, and is never searched again. The cases therefore run in
// the order in which they are written here (GoogleTest keeps that order):
// the first one sees no file at all, then writes the whole set of fixture
// files and sees them appear; every later case works on that same catalogue.
// Running a later case on its own (--gtest_filter) still works: it writes the
// fixtures and fills the catalogue first.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "res/resource.h"
#include "settings/settings.h"
#include "text/language_menu.h"
#include "text/text_lookup.h"

namespace {

// A fixture file: its name on disk, its content (null for a directory), and
// the item text it must get when it is not the current file.
struct FixtureFile {
    const char *name;
    const char *content;
    const char *listedAs;
};

const FixtureFile Fixtures[] = {
    { "Russian.lng", "[General]\r\nLANGUAGE=Russian (Russkij)\r\n", "Russian" },
    { "ukrainian.lng", "[General]\r\nLANGUAGE=\r\n[Strings]\r\n2=uvimkneno\r\n", "Ukrainian" },
    { "MiXeD.CaSe.LnG", "[general]\r\nlanguage=Mixed by value\r\n", "Mixed.case" },
    { "my.lang.lng", "", "My.lang" },
    { "\xC0\xE9" "Cole.lng", "", "\xC0\xE9" "cole" },  // non-ASCII capital first: stays
    { "\xE0" "BC.lng", "", "\xE0" "bc" },              // non-ASCII small first: stays
    { "folder.lng", NULL, "Folder" },                  // a directory is listed too
    { "extra01.lng", "", "Extra01" },
    { "extra02.lng", "", "Extra02" },
    { "extra03.lng", "", "Extra03" },
    { "extra04.lng", "", "Extra04" },
    { "extra05.lng", "", "Extra05" },
    { "extra06.lng", "", "Extra06" },
    { "extra07.lng", "", "Extra07" },
    { "Extra08.LNG", "", "Extra08" },
};
const int FixtureCount = sizeof(Fixtures) / sizeof(Fixtures[0]);

std::string ExeDirectory()
{
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string text = path;
    return text.substr(0, text.find_last_of('\\') + 1);
}

void WriteFixture(const std::string &path, const std::string &content)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h) << "cannot write " << path;
    DWORD written = 0;
    WriteFile(h, content.data(), (DWORD)content.size(), &written, NULL);
    CloseHandle(h);
}

void RemoveFixture(const std::string &path)
{
    DeleteFileA(path.c_str());
    RemoveDirectoryA(path.c_str());
}

// What a search for *.lng beside the program finds, in the order found.
std::vector<std::string> SearchBesideProgram()
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((ExeDirectory() + "*.lng").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

// Removes the fixture files at the end of the program (and any left over by
// an earlier run that was stopped, before the first case).
class FixtureFiles : public ::testing::Environment {
public:
    void SetUp() override { RemoveAll(); }
    void TearDown() override { RemoveAll(); }

    static bool written;

    static void WriteAll()
    {
        if (written)
            return;
        written = true;
        for (int i = 0; i < FixtureCount; i++) {
            std::string path = ExeDirectory() + Fixtures[i].name;
            if (Fixtures[i].content == NULL)
                CreateDirectoryA(path.c_str(), NULL);
            else
                WriteFixture(path, Fixtures[i].content);
        }
    }

private:
    static void RemoveAll()
    {
        for (int i = 0; i < FixtureCount; i++)
            RemoveFixture(ExeDirectory() + Fixtures[i].name);
        RemoveFixture(ExeDirectory() + "late.lng");
    }
};
bool FixtureFiles::written;

::testing::Environment *const fixtureFiles = ::testing::AddGlobalTestEnvironment(new FixtureFiles);

// One item of a popup as the user sees it.
struct Item {
    UINT id;
    std::string text;
    bool radio;
    bool checked;
};

std::vector<Item> Items(HMENU popup)
{
    std::vector<Item> items;
    int count = GetMenuItemCount(popup);
    for (int i = 0; i < count; i++) {
        char text[MAX_PATH + 1] = {};
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_STATE | MIIM_FTYPE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = MAX_PATH;
        GetMenuItemInfoA(popup, i, TRUE, &info);
        items.push_back({ info.wID, text, (info.fType & MFT_RADIOCHECK) != 0,
                          (info.fState & MFS_CHECKED) != 0 });
    }
    return items;
}

// The tray menu as loaded for a right click, and its "Language" popup.
class TrayMenu {
public:
    TrayMenu() : menu_(LoadMenuA(ModuleInstance, MAKEINTRESOURCEA(IDR_TRAY_MENU))) {}
    ~TrayMenu() { DestroyMenu(menu_); }
    HMENU Tray() const { return GetSubMenu(menu_, 0); }
    HMENU Options() const { return GetSubMenu(Tray(), 6); }
    HMENU Language() const { return GetSubMenu(Tray(), 7); }

private:
    HMENU menu_;
};

// The text an item must show for a catalogue entry (the name on disk).
std::string ListedAs(const std::string &entry)
{
    for (int i = 0; i < FixtureCount; i++)
        if (Fixtures[i].name == entry)
            return Fixtures[i].listedAs;
    return "?";
}

int CatalogueIndexOf(const char *nameOnDisk)
{
    for (int i = 0; i < LanguageCatalogueCount(); i++)
        if (nameOnDisk == std::string(LanguageCatalogueEntry(i)))
            return i;
    return -1;
}

void SetLangFile(const std::string &path)
{
    Settings *settings = GetSettings();
    memset(settings->LangFile, 0, sizeof(settings->LangFile));
    strncpy(settings->LangFile, path.c_str(), MAX_PATH);
}

class LanguageMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModuleInstance = GetModuleHandleA(NULL);
        SetLangFile("");
        SetActiveLanguagePath("");
        if (LanguageCatalogueCount() == 0) {
            FixtureFiles::WriteAll();
            TrayMenu menu;
            InitLanguagePopup(menu.Language());
        }
        ASSERT_EQ(FixtureCount, LanguageCatalogueCount()) << "the fixture files are not all in the catalogue";
    }
    void TearDown() override
    {
        SetLangFile("");
        SetActiveLanguagePath("");
    }

    // Builds a fresh Language popup and gives its items.
    std::vector<Item> OpenLanguagePopup()
    {
        TrayMenu menu;
        InitLanguagePopup(menu.Language());
        return Items(menu.Language());
    }

    // Index of the item with id in items, or -1.
    static int Find(const std::vector<Item> &items, UINT id)
    {
        for (size_t i = 0; i < items.size(); i++)
            if (items[i].id == id)
                return (int)i;
        return -1;
    }

    // Expects exactly the item id to carry the radio mark.
    static void ExpectOnlyMarked(const std::vector<Item> &items, UINT id)
    {
        for (const Item &item : items) {
            bool marked = item.radio && item.checked;
            EXPECT_EQ(item.id == id, marked)
                << "item " << item.id << " \"" << item.text << "\": radio " << item.radio
                << ", checked " << item.checked << "; only " << id << " should be marked";
        }
    }
};

// Must stay the first case: see the top of the file.
TEST(LanguageCatalogue, SearchedUntilAFileIsFoundThenKept)
{
    ModuleInstance = GetModuleHandleA(NULL);
    ASSERT_FALSE(FixtureFiles::written) << "this case must run before any other of this program";
    ASSERT_EQ(0u, SearchBesideProgram().size()) << "a .lng file already lies beside " << ExeDirectory();
    SetLangFile("");

    for (int opening = 0; opening < 2; opening++) {
        TrayMenu menu;
        InitLanguagePopup(menu.Language());
        std::vector<Item> items = Items(menu.Language());
        ASSERT_EQ(1u, items.size()) << "opening " << opening << " with no language file";
        EXPECT_EQ((UINT)IDM_LANG_DEFAULT, items[0].id);
        EXPECT_TRUE(items[0].radio && items[0].checked) << "\"English\" should carry the radio mark";
        EXPECT_EQ(0, LanguageCatalogueCount());
    }
    EXPECT_FALSE(HandleLanguageCommand(IDM_LANG_FIRST)) << "no item was built, yet 40012 was taken";

    // Files that appear while nothing has been found yet are found at the next opening...
    FixtureFiles::WriteAll();
    std::vector<std::string> onDisk = SearchBesideProgram();
    ASSERT_EQ((size_t)FixtureCount, onDisk.size()) << "the fixture files could not all be written";
    {
        TrayMenu menu;
        InitLanguagePopup(menu.Language());
    }
    ASSERT_EQ((int)onDisk.size(), LanguageCatalogueCount());
    for (int i = 0; i < LanguageCatalogueCount(); i++)
        EXPECT_EQ(onDisk[i], LanguageCatalogueEntry(i))
            << "catalogue entry " << i << ": the search's order and the name on disk expected";

    // ...but once there is a catalogue, files added later stay out of it.
    WriteFixture(ExeDirectory() + "late.lng", "");
    TrayMenu menu;
    InitLanguagePopup(menu.Language());
    EXPECT_EQ(FixtureCount + 1, GetMenuItemCount(menu.Language()));
    EXPECT_EQ(FixtureCount, LanguageCatalogueCount()) << "the directory was searched again";
    EXPECT_EQ(-1, CatalogueIndexOf("late.lng"));
    RemoveFixture(ExeDirectory() + "late.lng");
}

TEST_F(LanguageMenuTest, ListsEveryFileAfterEnglishWithoutACurrentFile)
{
    std::vector<Item> items = OpenLanguagePopup();
    ASSERT_EQ((size_t)FixtureCount + 1, items.size());
    EXPECT_EQ((UINT)IDM_LANG_DEFAULT, items[0].id);
    EXPECT_EQ("English", items[0].text);
    for (int i = 0; i < FixtureCount; i++) {
        std::string entry = LanguageCatalogueEntry(i);
        const Item &item = items[i + 1];
        EXPECT_EQ((UINT)(IDM_LANG_FIRST + i), item.id) << "position " << i + 1;
        EXPECT_EQ(ListedAs(entry), item.text) << "item of " << entry;
        const char *mapped = LanguageItemFile(IDM_LANG_FIRST + i);
        EXPECT_STREQ(entry.c_str(), mapped ? mapped : "(none)") << "file of item " << IDM_LANG_FIRST + i;
    }
    ExpectOnlyMarked(items, IDM_LANG_DEFAULT);
    EXPECT_EQ(NULL, LanguageItemFile(IDM_LANG_FIRST + FixtureCount));
    EXPECT_EQ(NULL, LanguageItemFile(IDM_LANG_DEFAULT));
}

TEST_F(LanguageMenuTest, ChoosingAFileMakesItActiveAndCurrent)
{
    static const struct { const char *name; const char *shownWhenCurrent; } cases[] = {
        { "Russian.lng", "Russian (Russkij)" },   // its "LANGUAGE" value
        { "ukrainian.lng", "Ukrainian" },         // an empty value: named after the file
        { "MiXeD.CaSe.LnG", "Mixed by value" },   // section and key in any case
        { NULL, NULL },                           // the last item, beyond 40022
    };
    for (auto c : cases) {
        int index = c.name ? CatalogueIndexOf(c.name) : FixtureCount - 1;
        ASSERT_NE(-1, index) << c.name;
        std::string last = LanguageCatalogueEntry(FixtureCount - 1);
        if (c.name == NULL)
            c.name = last.c_str();
        UINT id = IDM_LANG_FIRST + index;
        OpenLanguagePopup();
        ASSERT_TRUE(HandleLanguageCommand(id)) << "item " << id << " of " << c.name << " not taken";

        char expected[MAX_PATH + 1] = {};
        strcpy(expected, (ExeDirectory() + c.name).c_str());
        EXPECT_STREQ(expected, GetSettings()->LangFile) << c.name;
        EXPECT_EQ(0, memcmp(expected, GetSettings()->LangFile, sizeof(expected)))
            << c.name << ": LangFile not zero-filled after the path";
        EXPECT_STREQ(expected, ActiveLanguagePath) << c.name;

        std::vector<Item> items = OpenLanguagePopup();
        int position = Find(items, id);
        ASSERT_NE(-1, position) << c.name;
        if (c.shownWhenCurrent)
            EXPECT_EQ(c.shownWhenCurrent, items[position].text) << c.name << " as the current file";
        ExpectOnlyMarked(items, id);
    }
}

TEST_F(LanguageMenuTest, EnglishClearsTheChoice)
{
    int index = CatalogueIndexOf("Russian.lng");
    OpenLanguagePopup();
    ASSERT_TRUE(HandleLanguageCommand(IDM_LANG_FIRST + index));
    ASSERT_NE('\0', GetSettings()->LangFile[0]);

    // Whatever the high word of wParam: only the command's low word counts.
    ASSERT_TRUE(HandleLanguageCommand(MAKEWPARAM(IDM_LANG_DEFAULT, 1)));
    char zeros[MAX_PATH + 1] = {};
    EXPECT_EQ(0, memcmp(zeros, GetSettings()->LangFile, sizeof(zeros))) << "LangFile not wholly zero";
    EXPECT_STREQ("", ActiveLanguagePath);
    ExpectOnlyMarked(OpenLanguagePopup(), IDM_LANG_DEFAULT);
}

TEST_F(LanguageMenuTest, OnlyEnglishAndMappedItemsAreTaken)
{
    OpenLanguagePopup();
    const std::string before = "C:\\unchanged.lng";
    static const struct { WPARAM command; bool taken; } cases[] = {
        { IDM_ENABLE, false },
        { IDM_ABOUT, false },
        { IDM_SUPPORT, false },
        { 0, false },
        { IDM_LANG_FIRST + FixtureCount, false },         // one past the list
        { IDM_LANG_FIRST + 0x10000, true },               // high word ignored
        { MAKEWPARAM(IDM_LANG_FIRST + FixtureCount - 1, BN_CLICKED), true },
    };
    for (const auto &c : cases) {
        SetLangFile(before);
        EXPECT_EQ(c.taken, HandleLanguageCommand(c.command)) << "command " << c.command;
        if (!c.taken)
            EXPECT_EQ(before, GetSettings()->LangFile) << "command " << c.command << " changed LangFile";
    }
}

TEST_F(LanguageMenuTest, CurrentFileMatchesByNameOnly)
{
    // A file of the same name elsewhere: the item is marked, its name comes
    // from the file beside the program.
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(MAX_PATH, temp);
    std::string elsewhere = std::string(temp) + "oru_language_elsewhere\\";
    CreateDirectoryA(elsewhere.c_str(), NULL);
    WriteFixture(elsewhere + "RUSSIAN.LNG", "[General]\r\nLANGUAGE=From elsewhere\r\n");

    static const struct { const char *langFileName; const char *markedFile; const char *shown; } cases[] = {
        { "RUSSIAN.LNG", "Russian.lng", "Russian (Russkij)" },
        { "missing.lng", NULL, NULL },  // not in the catalogue: "English" is marked
    };
    for (const auto &c : cases) {
        SetLangFile(elsewhere + c.langFileName);
        std::vector<Item> items = OpenLanguagePopup();
        if (c.markedFile == NULL) {
            ExpectOnlyMarked(items, IDM_LANG_DEFAULT);
            continue;
        }
        UINT id = IDM_LANG_FIRST + CatalogueIndexOf(c.markedFile);
        ExpectOnlyMarked(items, id);
        int position = Find(items, id);
        ASSERT_NE(-1, position);
        EXPECT_EQ(c.shown, items[position].text) << "LangFile " << c.langFileName;
    }
    DeleteFileA((elsewhere + "RUSSIAN.LNG").c_str());
    RemoveDirectoryA(elsewhere.c_str());
}

TEST_F(LanguageMenuTest, ChosenFileThatDisappearedStaysListedAndCurrent)
{
    std::string path = ExeDirectory() + "extra07.lng";
    ASSERT_TRUE(DeleteFileA(path.c_str()));
    UINT id = IDM_LANG_FIRST + CatalogueIndexOf("extra07.lng");
    OpenLanguagePopup();
    EXPECT_TRUE(HandleLanguageCommand(id));
    EXPECT_EQ(ExeDirectory() + "extra07.lng", GetSettings()->LangFile);
    std::vector<Item> items = OpenLanguagePopup();
    ASSERT_NE(-1, Find(items, id));
    EXPECT_EQ("Extra07", items[Find(items, id)].text);
    ExpectOnlyMarked(items, id);
    WriteFixture(path, "");
}

TEST_F(LanguageMenuTest, OnlyTheUntouchedLanguagePopupIsBuilt)
{
    // The same popup opened again while the menu is up gets nothing more.
    {
        TrayMenu menu;
        InitLanguagePopup(menu.Language());
        InitLanguagePopup(menu.Language());
        EXPECT_EQ(FixtureCount + 1, GetMenuItemCount(menu.Language())) << "Language popup opened twice";
        int optionItems = GetMenuItemCount(menu.Options());
        InitLanguagePopup(menu.Options());
        EXPECT_EQ(optionItems, GetMenuItemCount(menu.Options())) << "Options popup changed";
        int trayItems = GetMenuItemCount(menu.Tray());
        InitLanguagePopup(menu.Tray());
        EXPECT_EQ(trayItems, GetMenuItemCount(menu.Tray())) << "tray popup changed";
    }

    static const struct { UINT first; UINT second; bool built; } cases[] = {
        { IDM_LANG_DEFAULT, 0, true },
        { IDM_ABOUT, 0, false },                 // one item, another identifier
        { IDM_LANG_DEFAULT, IDM_EXIT, false },   // two items
    };
    for (const auto &c : cases) {
        HMENU popup = CreatePopupMenu();
        AppendMenuA(popup, MF_STRING, c.first, "first");
        if (c.second)
            AppendMenuA(popup, MF_STRING, c.second, "second");
        int before = GetMenuItemCount(popup);
        InitLanguagePopup(popup);
        EXPECT_EQ(c.built ? FixtureCount + 1 : before, GetMenuItemCount(popup))
            << "popup of " << c.first << (c.second ? " and another item" : "");
        DestroyMenu(popup);
    }
}

} // namespace
