// TextLookup, ReadLanguageValue and SetActiveLanguagePath against language
// files written here and the program's own string table.
#include <gtest/gtest.h>

#include <string>

#include "app/main_window.h"
#include "res/resource.h"
#include "text/language_fixture.h"
#include "text/text_lookup.h"

namespace {

class TextLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModuleInstance = GetModuleHandleA(NULL);
        SetActiveLanguagePath("");
    }
    void TearDown() override { SetActiveLanguagePath(""); }

    // The lookup into a buffer pre-filled with 'X' and followed by guard bytes.
    std::string Lookup(UINT id, int bufferSize)
    {
        std::string buffer(bufferSize + 8, 'X');
        TextLookup(id, &buffer[0], bufferSize);
        for (size_t i = bufferSize; i < buffer.size(); i++)
            EXPECT_EQ('X', buffer[i]) << "string " << id << ": byte " << i
                                      << " beyond the buffer size " << bufferSize << " was written";
        size_t end = buffer.find('\0');
        EXPECT_LT(end, (size_t)bufferSize) << "string " << id << ": no terminator inside the buffer";
        return end == std::string::npos ? buffer : buffer.substr(0, end);
    }

    LanguageFolder folder;
};

TEST_F(TextLookupTest, BuiltInTextsWithoutLanguageFile)
{
    static const struct { UINT id; int size; const char *expected; } cases[] = {
        { IDS_ENABLED, 100, "enabled" },
        { IDS_DISABLED, 100, "disabled" },
        { IDS_SITE, 260, ORU_SITE_HOST },
        { IDS_ENABLE, 100, "Enable" },
        { IDS_RELEASE_DATE, 30, "Release Date:" },
        { IDS_BALLOON, 260, "Please, visit to official web site of Oru Quelt and Oru Pages on" },
        { IDS_ABOUT, 30, "About" },
        { IDS_DISABLED, 4, "dis" },     // cut to the buffer
        { IDS_ENABLED, 1, "" },
        { 10, 100, "" },                 // no string 10
        { 999, 100, "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(std::string(c.expected), Lookup(c.id, c.size))
            << "string " << c.id << " with buffer size " << c.size;
}

TEST_F(TextLookupTest, BuiltInSupportTextIsLongerThanAnyLanguageValue)
{
    std::string text = Lookup(IDS_SUPPORT_TEXT, 780);
    EXPECT_GT(text.size(), 259u) << "the built-in support text is not limited to 259 characters";
    EXPECT_EQ(742u, text.size()) << "length of the built-in support message";
    EXPECT_NE(std::string::npos, text.find("\n\n")) << "the support message has no paragraphs";
}

TEST_F(TextLookupTest, LanguageFileValuesAndFallbacks)
{
    const std::string long300(300, 'L');
    const std::string long40 = "0123456789012345678901234567890123456789";
    ActiveLanguage active(folder.Write("mixed.lng",
        "[General]\r\nLANGUAGE=Test\r\n"
        "[sTrInGs]\r\n"
        "2=an\r\n"
        "5=\r\n"
        "7=" + long40 + "\r\n"
        "12=" + long300 + "\r\n"
        "13=" + long300 + "\r\n"
        "10=ten\r\n"
        "14=line\\nbreak\r\n"
        "[Other]\r\n3=not this section\r\n"));

    static const struct { UINT id; int size; size_t length; const char *expected; } cases[] = {
        { IDS_ENABLED, 100, 0, "an" },             // section name matched whatever its case
        { IDS_DISABLED, 100, 0, "disabled" },       // key only in another section: built-in
        { IDS_ENABLE, 100, 0, "Enable" },           // empty value counts as absent
        { IDS_RELEASE_DATE, 30, 29, NULL },          // cut to the buffer
        { IDS_SUPPORT_TEXT, 780, 259, NULL },        // a value gives at most 259 characters
        { IDS_BALLOON, 260, 259, NULL },
        { IDS_BALLOON, 100, 99, NULL },
        { 10, 100, 0, "ten" },                      // the file may hold an id the table lacks
        { IDS_ABOUT, 30, 0, "line\\nbreak" },       // no escapes
        { IDS_SITE, 260, 0, ORU_SITE_HOST },
        { 999, 100, 0, "" },
    };
    for (const auto &c : cases) {
        std::string seen = Lookup(c.id, c.size);
        if (c.expected) {
            EXPECT_EQ(std::string(c.expected), seen) << "string " << c.id << " with buffer size " << c.size;
        } else {
            const std::string &value = c.id == IDS_RELEASE_DATE ? long40 : long300;
            EXPECT_EQ(value.substr(0, c.length), seen) << "string " << c.id << " with buffer size " << c.size;
        }
    }
}

TEST_F(TextLookupTest, MissingFileGivesBuiltInTexts)
{
    ActiveLanguage active(folder.Path() + "\\absent.lng");
    EXPECT_EQ("enabled", Lookup(IDS_ENABLED, 100));
    EXPECT_EQ("", Lookup(10, 100));
}

TEST_F(TextLookupTest, EditedFileIsReadAgain)
{
    std::string path = folder.Write("edit.lng", "[Strings]\r\n2=first\r\n");
    ActiveLanguage active(path);
    EXPECT_EQ("first", Lookup(IDS_ENABLED, 100));
    folder.Write("edit.lng", "[Strings]\r\n2=second\r\n");
    EXPECT_EQ("second", Lookup(IDS_ENABLED, 100));
}

TEST_F(TextLookupTest, ReadLanguageValue)
{
    char buffer[261];
    memset(buffer, 'X', sizeof(buffer));
    EXPECT_EQ(0, ReadLanguageValue("Strings", "2", buffer, 260)) << "no file active";
    EXPECT_EQ('\0', buffer[0]) << "no file active leaves the empty text";

    ActiveLanguage active(folder.Write("read.lng",
        "[MenuTray]\r\nID40001=Go\r\nEmpty=\r\nLong=" + std::string(300, 'v') + "\r\n"));
    static const struct { const char *section, *key; int limit; int length; } cases[] = {
        { "MenuTray", "ID40001", 260, 2 },
        { "menutray", "id40001", 260, 2 },   // case-blind section and key
        { "MenuTray", "Empty", 260, 0 },
        { "MenuTray", "Absent", 260, 0 },
        { "Absent", "ID40001", 260, 0 },
        { "MenuTray", "Long", 260, 259 },
        { "MenuTray", "Long", 10, 9 },
    };
    for (const auto &c : cases) {
        memset(buffer, 'X', sizeof(buffer));
        int length = ReadLanguageValue(c.section, c.key, buffer, c.limit);
        EXPECT_EQ(c.length, length) << c.section << "/" << c.key << " limit " << c.limit;
        EXPECT_EQ((size_t)c.length, strnlen(buffer, sizeof(buffer))) << c.section << "/" << c.key;
    }
}

TEST_F(TextLookupTest, SetActiveLanguagePath)
{
    SetActiveLanguagePath("C:\\first.lng");
    EXPECT_STREQ("C:\\first.lng", ActiveLanguagePath);

    SetActiveLanguagePath(NULL);
    EXPECT_STREQ("C:\\first.lng", ActiveLanguagePath) << "a null path changed the active file";
    SetActiveLanguagePath((const char *)(UINT_PTR)16);
    EXPECT_STREQ("C:\\first.lng", ActiveLanguagePath) << "an unreadable path changed the active file";

    std::string longPath = "C:\\" + std::string(297, 'p');   // 300 characters
    SetActiveLanguagePath(longPath.c_str());
    EXPECT_EQ(longPath.substr(0, MAX_PATH), std::string(ActiveLanguagePath))
        << "an over-long path keeps its first 260 characters";
    EXPECT_EQ('\0', ActiveLanguagePath[MAX_PATH]);

    SetActiveLanguagePath("C:\\b.lng");
    EXPECT_STREQ("C:\\b.lng", ActiveLanguagePath);
    for (size_t i = strlen("C:\\b.lng"); i <= MAX_PATH; i++)
        if (ActiveLanguagePath[i] != '\0') {
            ADD_FAILURE() << "character " << i << " after a shorter path is '" << ActiveLanguagePath[i]
                          << "', expected zero";
            break;
        }

    SetActiveLanguagePath("");
    EXPECT_STREQ("", ActiveLanguagePath);
    char buffer[100];
    TextLookup(IDS_ENABLED, buffer, sizeof(buffer));
    EXPECT_STREQ("enabled", buffer) << "the empty path brings back the built-in texts";
}

} // namespace

namespace {

// The fixed buffers' one way of adding a text: what fits, and a terminator
// inside the buffer; nothing beyond it is touched.
TEST(AppendCut, AppendsWhatFits)
{
    const struct { const char *before; size_t size; const char *text; const char *after; } cases[] = {
        { "", 10, "abc", "abc" },
        { "ab", 10, "cdef", "abcdef" },
        { "ab", 6, "cdef", "abcde" },       // cut to 5 characters
        { "abcde", 6, "f", "abcde" },       // full already
        { "abcdef", 6, "g", "abcdef" },     // more than full (size is a lie): left alone
        { "", 1, "a", "" },
        { "ab", 10, "", "ab" },
    };
    for (const auto &c : cases) {
        char buffer[16];
        memset(buffer, 'X', sizeof(buffer));
        strcpy(buffer, c.before);
        AppendCut(buffer, c.size, c.text);
        EXPECT_EQ(std::string(c.after), std::string(buffer))
            << "\"" << c.before << "\" + \"" << c.text << "\" in " << c.size;
        size_t untouched = strlen(c.before) + 1 > c.size ? strlen(c.before) + 1 : c.size;
        for (size_t i = untouched; i < sizeof(buffer); i++)
            if (buffer[i] != 'X') {
                ADD_FAILURE() << "\"" << c.before << "\" + \"" << c.text << "\" in " << c.size
                              << ": byte " << i << " beyond the buffer was written";
                break;
            }
    }
    AppendCut(NULL, 0, "a");   // no room at all: nothing is touched
}

}  // namespace
