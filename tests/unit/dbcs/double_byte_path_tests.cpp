// Paths and texts in a double-byte code page: this program runs in code page
// 932 (Japanese Shift-JIS; under Wine by the locale ja_JP.UTF-8 that ctest
// gives it), where the second byte of a character may be 0x5C, the
// backslash: 0x95 0x5C is one character, and no path separator. A search
// that goes byte by byte splits such a path in the middle of a character.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "autostart/autostart.h"
#include "platform/ansi_text.h"
#include "res/resource.h"
#include "settings/program_directory.h"
#include "settings/settings.h"
#include "text/ascii_case.h"
#include "text/language_menu.h"
#include "text/text_lookup.h"
#include "wine_check.h"

namespace {

// Two characters whose second byte is the backslash, and one whose second
// byte is an ASCII letter.
#define HYOU "\x95\x5C"
#define SO "\x83\x5C"
#define FU "\x83\x74"
// Characters whose second byte is an ASCII capital: ア (A), イ (C), セ (Z),
// and the small letter's neighbour ツ (c), which a byte-wise lower-casing
// makes of イ. ドイツ語 ("German") is the name of a language file.
#define A_KANA "\x83\x41"
#define I_KANA "\x83\x43"
#define SE_KANA "\x83\x5A"
#define TSU "\x83\x63"
#define DOITSUGO "\x83\x68" I_KANA TSU "\x8C\xEA"

class DoubleBytePaths : public testing::Test {
protected:
    void SetUp() override
    {
        if (GetACP() == 932)
            return;
        if (RunningUnderWine())
            FAIL() << "code page " << GetACP() << ", not 932: ctest runs this program under "
                      "the locale ja_JP.UTF-8";
        GTEST_SKIP() << "the system's code page is " << GetACP() << ", not 932";
    }
};

// An offset into the text, or -1 for NULL.
int Offset(const char *text, const char *found)
{
    return found == NULL ? -1 : (int)(found - text);
}

TEST_F(DoubleBytePaths, TheSystemReadsTheseBytesAsCharacters)
{
    EXPECT_TRUE(IsDBCSLeadByte(0x95));
    EXPECT_TRUE(IsDBCSLeadByte(0x83));
    EXPECT_FALSE(IsDBCSLeadByte(0x5C));
    const char *text = HYOU "\\";
    EXPECT_EQ(text + 2, CharNextA(text)) << "0x95 0x5C is one character";
}

struct SearchCase {
    const char *text;
    char c;
    int first;
    int last;
};

TEST_F(DoubleBytePaths, SearchesStepOverSecondBytes)
{
    const SearchCase cases[] = {
        { "C:\\" HYOU,              '\\', 2, 2 },
        { HYOU,                     '\\', -1, -1 },
        { HYOU SO FU,               '\\', -1, -1 },
        { HYOU "\\" SO "\\x",       '\\', 2, 5 },
        { "a\\b\\c",                '\\', 1, 3 },
        { HYOU " " SO " ",          ' ', 2, 5 },
        { HYOU ".lng",              '.', 2, 2 },
        { SO "." HYOU ".lng",       '.', 2, 5 },
        { "ab\x95",                 '\\', -1, -1 },   // a first byte at the end
        { "",                       '\\', -1, -1 },
    };
    for (const SearchCase &c : cases) {
        EXPECT_EQ(c.first, Offset(c.text, FindCharacter(c.text, c.c)))
            << "first '" << c.c << "' in \"" << c.text << "\"";
        EXPECT_EQ(c.last, Offset(c.text, FindLastCharacter(c.text, c.c)))
            << "last '" << c.c << "' in \"" << c.text << "\"";
    }
}

struct PathCase {
    const char *path;
    const char *fileName;
    const char *directory;
};

TEST_F(DoubleBytePaths, PathsSplitAtTheirSeparatorsOnly)
{
    const PathCase cases[] = {
        { "C:\\" HYOU "\\" HYOU ".lng",       HYOU ".lng",      "C:\\" HYOU "\\" },
        { "C:\\dir\\" HYOU ".lng",            HYOU ".lng",      "C:\\dir\\" },
        { "C:\\dir\\" SO FU HYOU,             SO FU HYOU,       "C:\\dir\\" },
        { "C:" HYOU ".lng",                   HYOU ".lng",      "C:" },
        { HYOU ".lng",                        HYOU ".lng",      "" },
        { "\\\\server\\" SO "\\" HYOU,        HYOU,             "\\\\server\\" SO "\\" },
        { "C:/" HYOU "/x.lng",                "x.lng",          "C:/" HYOU "/" },
        { "C:\\dir\\",                        "",               "C:\\dir\\" },
        { "",                                 "",               "" },
    };
    for (const PathCase &c : cases) {
        EXPECT_STREQ(c.fileName, FileNameOfPath(c.path)) << "file name of \"" << c.path << "\"";
        char directory[MAX_PATH + 1];
        memset(directory, 'x', sizeof(directory));
        DirectoryOfPath(c.path, directory);
        EXPECT_STREQ(c.directory, directory) << "directory of \"" << c.path << "\"";
    }
}

// The Language popup lists a file by its name when it is not the current one:
// the name must not begin after the second byte of its first character.
TEST_F(DoubleBytePaths, LanguageFileIsListedUnderItsWholeName)
{
    const struct {
        const char *fileName;
        const char *listedAs;
    } cases[] = {
        { HYOU ".lng",       HYOU },
        { SO FU ".lng",      SO FU },
        { "a" HYOU "b.lng",  "A" HYOU "b" },
        { DOITSUGO ".lng",   DOITSUGO },
        { A_KANA SE_KANA "X.LNG", A_KANA SE_KANA "x" },
    };
    for (const auto &c : cases) {
        HMENU popup = CreatePopupMenu();
        ASSERT_NE((HMENU)NULL, popup);
        AppendLanguageItem(popup, 0, c.fileName, false);
        char text[MAX_PATH + 1];
        memset(text, 0, sizeof(text));
        GetMenuStringA(popup, 0, text, sizeof(text), MF_BYPOSITION);
        EXPECT_STREQ(c.listedAs, text) << "item of \"" << c.fileName << "\"";
        DestroyMenu(popup);
    }
}

// ASCII letters change case; the second bytes of double-byte characters,
// letters or not, stay as they are.
TEST_F(DoubleBytePaths, CaseConversionStepsOverSecondBytes)
{
    const struct {
        const char *text;
        const char *lowered;
    } cases[] = {
        { DOITSUGO ".LNG",           DOITSUGO ".lng" },
        { "A" I_KANA "B",            "a" I_KANA "b" },
        { A_KANA SE_KANA,            A_KANA SE_KANA },
        { "C:\\" HYOU "\\OruQuelt.EXE", "c:\\" HYOU "\\oruquelt.exe" },
        { "AB\x83",                  "ab\x83" },   // a first byte at the end
    };
    for (const auto &c : cases) {
        char text[MAX_PATH + 1];
        memset(text, 0, sizeof(text));
        strcpy(text, c.text);
        LowerCaseAscii(text);
        EXPECT_STREQ(c.lowered, text) << "\"" << c.text << "\"";
    }

    const struct {
        const char *first;
        const char *second;
        bool expected;
    } prefixes[] = {
        { "c:\\" DOITSUGO, "C:\\" DOITSUGO "\\OruQuelt.exe", true },
        { "C:\\" TSU, "C:\\" I_KANA, false },
        { "C:\\" I_KANA, "C:\\" TSU, false },
        { A_KANA, "\x83" "a", false },
        { "C:\\" SE_KANA "\\X", "c:\\" SE_KANA "\\x.exe", true },
        { "C:\\" SE_KANA, "C:\\", false },
    };
    for (const auto &c : prefixes)
        EXPECT_EQ(c.expected, PrefixMatchNoCase(c.first, c.second))
            << "\"" << c.first << "\" against \"" << c.second << "\"";
}

// The Language menu lists ドイツ語.lng beside the program under its own name,
// and choosing it makes that very file the active one.
TEST_F(DoubleBytePaths, LanguageFileIsChosenByItsOwnName)
{
    char directory[MAX_PATH + 1];
    ProgramDirectory(directory);
    std::string file = std::string(directory) + DOITSUGO ".lng";
    HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h) << file;
    const char body[] = "[Strings]\r\n5=Aktivieren\r\n";
    DWORD written = 0;
    WriteFile(h, body, sizeof(body) - 1, &written, NULL);
    CloseHandle(h);

    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, IDM_LANG_DEFAULT, "English");
    InitLanguagePopup(popup);
    ASSERT_EQ(2, GetMenuItemCount(popup));
    char text[MAX_PATH + 1];
    memset(text, 0, sizeof(text));
    GetMenuStringA(popup, IDM_LANG_FIRST, text, sizeof(text), MF_BYCOMMAND);
    EXPECT_STREQ(DOITSUGO, text);
    EXPECT_TRUE(HandleLanguageCommand(IDM_LANG_FIRST));
    EXPECT_STREQ(file.c_str(), GetSettings()->LangFile);
    memset(text, 0, sizeof(text));
    TextLookup(IDS_ENABLE, text, sizeof(text));
    EXPECT_STREQ("Aktivieren", text) << "the file's text";
    DestroyMenu(popup);

    UseBuiltInTexts();
    DeleteFileA(file.c_str());
}

// The comparisons of values and file names are byte for byte, in every code
// page: no case folding, no locale's weights.
TEST(SameText, ComparesBytes)
{
    const struct {
        const char *first;
        const char *second;
        bool same;
    } cases[] = {
        { "1", "1", true },
        { "", "", true },
        { HYOU ".lng", HYOU ".lng", true },
        { "a", "A", false },
        { "russian.lng", "Russian.lng", false },
        { "ab", "abc", false },
        { "abc", "ab", false },
        { "\x01", "", false },
        { "a-b", "ab", false },
        { HYOU, SO, false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.same, SameText(c.first, c.second)) << "\"" << c.first << "\", \"" << c.second << "\"";
}

}  // namespace
