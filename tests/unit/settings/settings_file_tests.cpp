// The settings record and its INI file, on real files in a temporary folder.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "settings/program_directory.h"
#include "settings/settings.h"
#include "temp_folder.h"

namespace {

const LONG LongMin = (LONG)(-2147483647L - 1);

Settings Defaults()
{
    Settings s;
    SetDefaultSettings(&s);
    return s;
}

Settings Record(LONG flags, LONG modifier, LONG key, const char *langFile)
{
    Settings s;
    SetDefaultSettings(&s);
    s.Flags = flags;
    s.HotKeyModifier = modifier;
    s.HotKeyKey = key;
    strcpy(s.LangFile, langFile);
    return s;
}

void ExpectRecord(const Settings &expected, const Settings &seen, const std::string &context)
{
    EXPECT_EQ(expected.Flags, seen.Flags) << context << ": Flags";
    EXPECT_EQ(expected.HotKeyModifier, seen.HotKeyModifier) << context << ": HotKeyModifier";
    EXPECT_EQ(expected.HotKeyKey, seen.HotKeyKey) << context << ": HotKeyKey";
    EXPECT_STREQ(expected.LangFile, seen.LangFile) << context << ": LangFile";
}

// The key=value entries of one section, as the profile functions see them.
std::vector<std::string> SectionEntries(const std::string &file, const char *section)
{
    std::vector<char> buffer(32768, 0);
    GetPrivateProfileSectionA(section, buffer.data(), (DWORD)buffer.size(), file.c_str());
    std::vector<std::string> entries;
    for (const char *p = buffer.data(); *p != '\0'; p += strlen(p) + 1)
        entries.push_back(p);
    return entries;
}

TEST(Settings, Defaults)
{
    Settings s;
    memset(&s, 0x77, sizeof(s));
    SetDefaultSettings(&s);
    ExpectRecord(Record(3, 0, 123, ""), s, "defaults");
    EXPECT_TRUE(IsEnabled(&s));
    EXPECT_FALSE(IsHotKeyOn(&s));
}

TEST(Settings, FlagBits)
{
    const struct { LONG flags; bool enabled; bool hotKey; } cases[] = {
        { 0, false, false }, { 1, true, false }, { 2, false, false }, { 4, false, true },
        { 5, true, true }, { -1, true, true }, { 0x7FFFFFF8, false, false },
    };
    for (const auto &c : cases) {
        Settings s = Record(c.flags, 0, 0, "");
        EXPECT_EQ(c.enabled, IsEnabled(&s)) << "Flags " << c.flags;
        EXPECT_EQ(c.hotKey, IsHotKeyOn(&s)) << "Flags " << c.flags;
    }
}

TEST(Settings, GetSettingsKeepsOneRecord)
{
    Settings *first = GetSettings();
    LONG saved = first->HotKeyKey;
    first->HotKeyKey = 0x4D;
    Settings *second = GetSettings();
    EXPECT_EQ(first, second);
    EXPECT_EQ(0x4D, second->HotKeyKey) << "a later call must not load or reset the record";
    first->HotKeyKey = saved;
}

TEST(SettingsFile, MissingFileLeavesTheRecordAlone)
{
    TempFolder folder;
    Settings s = Record(9, 2, 65, "C:\\keep.lng");
    LoadSettingsFrom(folder.File("OruQuelt.ini").c_str(), "WindowsXP", &s);
    ExpectRecord(Record(9, 2, 65, "C:\\keep.lng"), s, "no file");
}

struct LoadCase {
    const char *what;
    const char *text;
    const char *section;
    Settings expected;
};

TEST(SettingsFile, Load)
{
    const std::string longPath(300, 'p');
    const std::string loadedLongPath(260, 'p');
    const LoadCase cases[] = {
        { "all four keys",
          "[WindowsXP]\r\nFlags=5\r\nHotKeyModifier=3\r\nHotKeyKey=65\r\nLangFile=C:\\Oru\\Russian.lng\r\n",
          "WindowsXP", Record(5, 3, 65, "C:\\Oru\\Russian.lng") },
        { "Flags 0", "[WindowsXP]\r\nFlags=0\r\n", "WindowsXP", Record(0, 0, 123, "") },
        { "Flags -1", "[WindowsXP]\r\nFlags=-1\r\n", "WindowsXP", Record(-1, 0, 123, "") },
        { "only another version's section",
          "[Windows98]\r\nFlags=0\r\nHotKeyKey=65\r\nLangFile=C:\\x.lng\r\n", "WindowsXP", Defaults() },
        { "own section among others",
          "[Windows98]\r\nFlags=0\r\n[WindowsXP]\r\nFlags=4\r\n[WindowsME]\r\nFlags=1\r\n",
          "WindowsXP", Record(4, 0, 123, "") },
        { "trailing text, plus sign, no number",
          "[WindowsXP]\r\nFlags=7abc\r\nHotKeyModifier= +5\r\nHotKeyKey=abc\r\n",
          "WindowsXP", Record(7, 5, 123, "") },
        { "empty values", "[WindowsXP]\r\nFlags=\r\nHotKeyModifier=\r\nHotKeyKey=\r\nLangFile=\r\n",
          "WindowsXP", Defaults() },
        { "hexadecimal text", "[WindowsXP]\r\nHotKeyKey=0x10\r\n", "WindowsXP", Record(3, 0, 0, "") },
        { "longer than 11 characters",
          "[WindowsXP]\r\nFlags=000000000000000000000006\r\nHotKeyKey=-0000000000000000000117\r\n",
          "WindowsXP", Record(6, 0, -117, "") },
        { "outside 32 bits, clamped",
          "[WindowsXP]\r\nFlags=99999999999\r\nHotKeyKey=-4294967296\r\n",
          "WindowsXP", Record(2147483647L, 0, LongMin, "") },
        { "empty section name",
          "Flags=1\r\nHotKeyKey=90\r\n[Other]\r\nFlags=9\r\n", "", Record(1, 0, 90, "") },
    };
    for (const LoadCase &c : cases) {
        TempFolder folder;
        std::string file = folder.Write("OruQuelt.ini", c.text);
        Settings s = Defaults();
        LoadSettingsFrom(file.c_str(), c.section, &s);
        ExpectRecord(c.expected, s, c.what);
    }

    TempFolder folder;
    std::string file = folder.Write("OruQuelt.ini", "[WindowsXP]\r\nLangFile=" + longPath + "\r\n");
    Settings s = Defaults();
    LoadSettingsFrom(file.c_str(), "WindowsXP", &s);
    EXPECT_EQ(loadedLongPath, s.LangFile) << "LangFile is cut to 260 characters";
}

TEST(SettingsFile, SaveThenLoad)
{
    const struct { const char *section; Settings record; } cases[] = {
        { "WindowsXP", Defaults() },
        { "WindowsXP", Record(-1, 7, 0x41, "C:\\Program Files\\Oru Quelt\\German.lng") },
        { "Windows95", Record(0, 0, 0, "") },
        { "WindowsNT", Record(LongMin, 2147483647L, -5, "\\\\server\\share\\x.lng") },
        { "",          Record(6, 4, 122, "D:\\lang.lng") },
    };
    for (const auto &c : cases) {
        TempFolder folder;
        std::string file = folder.File("OruQuelt.ini");
        SaveSettingsTo(file.c_str(), c.section, &c.record);
        ASSERT_TRUE(SettingsFileExistsAt(file.c_str())) << "section \"" << c.section << "\"";
        Settings loaded;
        SetDefaultSettings(&loaded);
        loaded.HotKeyKey = 1;  // every field must come from the file
        strcpy(loaded.LangFile, "stale");
        LoadSettingsFrom(file.c_str(), c.section, &loaded);
        ExpectRecord(c.record, loaded, std::string("section \"") + c.section + "\"");
    }
}

TEST(SettingsFile, SaveWritesAllFourKeysInOrder)
{
    TempFolder folder;
    std::string file = folder.File("OruQuelt.ini");
    Settings s = Record(-1, 0, 123, "");
    SaveSettingsTo(file.c_str(), "WindowsXP", &s);

    std::vector<std::string> expected = {
        "Flags=-1", "HotKeyModifier=0", "HotKeyKey=123", "LangFile=",
    };
    EXPECT_EQ(expected, SectionEntries(file, "WindowsXP"));

    // The file text itself: header, then the keys in this order.
    std::string text = TempFolder::Read(file);
    size_t at = text.find("[WindowsXP]");
    ASSERT_NE(std::string::npos, at) << text;
    for (const std::string &line : expected) {
        size_t next = text.find(line, at);
        ASSERT_NE(std::string::npos, next) << "\"" << line << "\" after offset " << at << " in:\n" << text;
        at = next + line.size();
    }
}

TEST(SettingsFile, SaveTouchesOnlyItsOwnSection)
{
    TempFolder folder;
    std::string file = folder.Write("OruQuelt.ini",
        "[Windows98]\r\nFlags=5\r\nLangFile=C:\\a.lng\r\n"
        "[WindowsXP]\r\nLangFile=C:\\old.lng\r\nExtra=1\r\nFlags=0\r\n"
        "[Zeta]\r\nx=y\r\n");
    std::vector<std::string> before98 = SectionEntries(file, "Windows98");
    std::vector<std::string> beforeZeta = SectionEntries(file, "Zeta");

    Settings s = Defaults();
    SaveSettingsTo(file.c_str(), "WindowsXP", &s);

    EXPECT_EQ(before98, SectionEntries(file, "Windows98"));
    EXPECT_EQ(beforeZeta, SectionEntries(file, "Zeta"));

    char value[MAX_PATH + 1] = {};
    GetPrivateProfileStringA("WindowsXP", "LangFile", "(missing)", value, sizeof(value), file.c_str());
    EXPECT_STREQ("", value) << "an empty LangFile is written as an empty value, not removed";
    GetPrivateProfileStringA("WindowsXP", "Extra", "(missing)", value, sizeof(value), file.c_str());
    EXPECT_STREQ("1", value) << "keys of its own it does not know stay";
    GetPrivateProfileStringA("WindowsXP", "Flags", "(missing)", value, sizeof(value), file.c_str());
    EXPECT_STREQ("3", value);
}

TEST(SettingsFile, IniHelpers)
{
    TempFolder folder;
    std::string file = folder.File("helpers.ini");
    const char *f = file.c_str();

    LONG value = 42;
    EXPECT_FALSE(ReadIniInt(f, "S", "Number", &value)) << "no file";
    EXPECT_EQ(42, value);

    EXPECT_TRUE(WriteIniInt(f, "S", "Number", LongMin));
    EXPECT_TRUE(ReadIniInt(f, "S", "Number", &value));
    EXPECT_EQ(LongMin, value);

    value = 42;
    EXPECT_FALSE(ReadIniInt(f, "S", "Other", &value)) << "missing key";
    EXPECT_FALSE(ReadIniInt(f, "T", "Number", &value)) << "missing section";
    EXPECT_EQ(42, value);

    char text[64] = {};
    EXPECT_TRUE(WriteIniString(f, "S", "Text", "abc"));
    EXPECT_TRUE(WriteIniString(f, "S", "Text", NULL));
    GetPrivateProfileStringA("S", "Text", "(missing)", text, sizeof(text), f);
    EXPECT_STREQ("", text) << "a null value is written as the empty text";
    EXPECT_TRUE(WriteIniString(f, "S", "Text", ""));
    GetPrivateProfileStringA("S", "Text", "(missing)", text, sizeof(text), f);
    EXPECT_STREQ("", text) << "an empty value keeps the key";
}

TEST(SettingsFile, ExistsAt)
{
    TempFolder folder;
    std::string file = folder.File("OruQuelt.ini");
    EXPECT_FALSE(SettingsFileExistsAt(file.c_str()));
    folder.Write("OruQuelt.ini", "");
    EXPECT_TRUE(SettingsFileExistsAt(file.c_str())) << "an empty file exists too";
    EXPECT_TRUE(DeleteFileA(file.c_str())) << "nothing keeps the file open";
    EXPECT_FALSE(SettingsFileExistsAt(file.c_str()));
}

TEST(SettingsFilePath, InDirectory)
{
    const std::string dir247 = "C:\\" + std::string(243, 'd') + "\\";
    const std::string dir248 = "C:\\" + std::string(244, 'd') + "\\";
    ASSERT_EQ(247u, dir247.size());
    ASSERT_EQ(248u, dir248.size());
    const struct { std::string directory; bool ok; std::string path; } cases[] = {
        { "C:\\Oru\\", true, "C:\\Oru\\OruQuelt.ini" },
        { "\\\\server\\share\\tools\\", true, "\\\\server\\share\\tools\\OruQuelt.ini" },
        { "C:/apps/", true, "C:/apps/OruQuelt.ini" },
        { dir247, true, dir247 + "OruQuelt.ini" },
        { dir248, false, "" },
        { std::string(MAX_PATH, 'd'), false, "" },
        { "", false, "" },
    };
    for (const auto &c : cases) {
        char path[MAX_PATH + 1];
        memset(path, 'x', sizeof(path));
        EXPECT_EQ(c.ok, SettingsFilePathIn(c.directory.c_str(), path))
            << "directory of " << c.directory.size() << " characters";
        EXPECT_EQ(c.path, path) << "directory of " << c.directory.size() << " characters";
    }
}

// The first run turns Start with Windows on; a start that cannot know
// whether it is the first (no settings path) must not.
TEST(SettingsFile, FirstRunOnlyWhereTheSettingsPathCanBeFormed)
{
    TempFolder withFile;
    withFile.Write("OruQuelt.ini", "");
    TempFolder empty;
    const std::string deep = "C:\\" + std::string(244, 'd') + "\\";
    const struct { const char *what; std::string directory; bool first; } cases[] = {
        { "no settings file yet", empty.Path(), true },
        { "a settings file", withFile.Path(), false },
        { "a directory too deep for the settings path", deep, false },
        { "no directory (the module name could not be read)", "", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.first, IsFirstRunIn(c.directory.c_str())) << c.what;
}

TEST(SettingsFilePath, BesideTheProgram)
{
    char directory[MAX_PATH + 1];
    ProgramDirectory(directory);
    char path[MAX_PATH + 1];
    ASSERT_TRUE(SettingsFilePath(path));
    EXPECT_EQ(std::string(directory) + "OruQuelt.ini", path);
}

}  // namespace
