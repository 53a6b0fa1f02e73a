// Start with Windows, on Wine's real registry: the "Oru Quelt" value under
// HKCU\Software\Microsoft\Windows\CurrentVersion\Run. Every case starts and
// ends without the value.
#include <windows.h>
#include <string.h>

#include <string>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "autostart/autostart.h"
#include "run_copy.h"

namespace {

std::string ProgramPath()
{
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(NULL, path, MAX_PATH);
    return path;
}

std::string Quoted(const std::string &text)
{
    return "\"" + text + "\"";
}

std::string Lower(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
    return text;
}

std::string Upper(std::string text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
    return text;
}

std::string DirectoryOf(const std::string &path)
{
    return path.substr(0, path.rfind('\\') + 1);
}

// An ANSI path in Unicode.
std::wstring Wide(const std::string &text)
{
    WCHAR wide[MAX_PATH + 1] = {};
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide, MAX_PATH + 1);
    return wide;
}

// The path with the name of its folder in "?", as an ANSI function spells a
// name the code page lacks.
std::string SpelledWithQuestionMarks(const std::string &path)
{
    size_t end = path.rfind('\\');
    size_t begin = path.rfind('\\', end - 1) + 1;
    return path.substr(0, begin) + std::string(end - begin, '?') + path.substr(end);
}

// Writes the value as raw bytes of the given size and type. The registry
// counts a string's terminator in when the byte after the data is a NUL
// (as NT does), so the data is copied into a buffer that goes on with a
// non-NUL byte: the value then holds exactly size bytes.
bool WriteValue(const void *data, DWORD size, DWORD type = REG_SZ)
{
    std::string copy((const char *)data, size);
    copy += 'Q';
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, RUN_KEY_PATH, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return false;
    LONG result = RegSetValueExA(key, AUTOSTART_VALUE_NAME, 0, type, (const BYTE *)copy.data(), size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

bool WriteText(const std::string &text)
{
    return WriteValue(text.c_str(), (DWORD)text.size() + 1);
}

struct StoredValue {
    bool present = false;
    DWORD type = 0;
    DWORD size = 0;
    std::string data;
};

StoredValue ReadValue()
{
    StoredValue value;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, RUN_KEY_PATH, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return value;
    char data[2048] = {};
    DWORD size = sizeof(data);
    value.present = RegQueryValueExA(key, AUTOSTART_VALUE_NAME, NULL, &value.type, (BYTE *)data,
                                     &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    value.size = size;
    value.data.assign(data, size);
    return value;
}

void DeleteValue()
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, RUN_KEY_PATH, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueA(key, AUTOSTART_VALUE_NAME);
    RegCloseKey(key);
}

class AutostartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModuleInstance = GetModuleHandleA(NULL);
        DeleteValue();
    }
    void TearDown() override { DeleteValue(); }
};

// ---- the comparison ----------------------------------------------------------------

TEST(PrefixMatchNoCase, IsABeginningTestBlindToAsciiCase)
{
    static const struct {
        const char *first;
        const char *second;
        bool expected;
    } cases[] = {
        {"", "", true},
        {"", "C:\\Oru\\OruQuelt.exe", true},
        {"C:\\Oru\\OruQuelt.exe", "C:\\Oru\\OruQuelt.exe", true},
        {"c:\\oru\\oruquelt.EXE", "C:\\Oru\\OruQuelt.exe", true},
        {"C:\\ORU\\", "C:\\Oru\\OruQuelt.exe", true},
        {"C", "c", true},
        // second ends first: its terminator differs
        {"C:\\Oru\\OruQuelt.exe ", "C:\\Oru\\OruQuelt.exe", false},
        {"C:\\Oru\\OruQuelt.exe", "C:\\Oru", false},
        {"x", "", false},
        {"C:\\Oru\\OruQuelt.exf", "C:\\Oru\\OruQuelt.exe", false},
        {"D:\\Oru\\OruQuelt.exe", "C:\\Oru\\OruQuelt.exe", false},
        // only a to z change case: the neighbours of the letters stay apart
        {"@", "`", false},
        {"[", "{", false},
        {"^", "~", false},
        {"_", "\x7F", false},
        // no case for characters beyond ASCII (code page 1252: a-grave, A-grave)
        {"\xE0", "\xC0", false},
        {"\xC0", "\xC0", true},
        {"C:\\Programme\\\xC4nderung", "c:\\PROGRAMME\\\xC4NDERUNG\\x.exe", true},
        {"C:\\\xE4", "C:\\\xC4", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.expected, PrefixMatchNoCase(c.first, c.second))
            << "\"" << c.first << "\" against \"" << c.second << "\"";
}

// ---- reading the value ------------------------------------------------------------------

TEST_F(AutostartTest, ReadsTheValueAsThisProgramOrNot)
{
    const std::string path = ProgramPath();
    ASSERT_EQ(std::string::npos, path.find(' ')) << "this case wants a path without a space: " << path;
    const struct {
        const char *what;
        std::string text;
        bool expected;
    } cases[] = {
        {"this path", path, true},
        {"this path in lower case", Lower(path), true},
        {"this path in upper case", Upper(path), true},
        {"its directory", DirectoryOf(path), true},
        {"its drive", path.substr(0, 2), true},
        {"an empty text", "", true},
        {"this path in quotes", Quoted(path), true},
        {"the beginning of the quoted path", "\"" + DirectoryOf(path), true},
        {"a lone quote", "\"", true},
        {"another path", "C:\\Program Files\\Oru Quelt\\OruQuelt.exe", false},
        {"another copy beside it", DirectoryOf(path) + "copy\\" + path.substr(path.rfind('\\') + 1),
         false},
        {"this path with arguments", path + " /minimized", false},
        {"this path in quotes with arguments", Quoted(path) + " /minimized", false},
        {"its directory in quotes", Quoted(DirectoryOf(path)), false},
        {"this path and one character more", path + "x", false},
        {"a quote at the end only", path + "\"", false},
        {"its folder spelled with ?", SpelledWithQuestionMarks(path), false},
        {"its folder's beginning spelled with ?", SpelledWithQuestionMarks(path).substr(0, path.rfind('\\')),
         false},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(WriteText(c.text)) << c.what;
        EXPECT_EQ(c.expected, IsAutostartOn(AUTOSTART_VALUE_NAME)) << c.what << ": " << c.text;
        DeleteValue();
    }
}

TEST_F(AutostartTest, AbsentValueReadsAsOff)
{
    EXPECT_FALSE(IsAutostartOn(AUTOSTART_VALUE_NAME));
    ASSERT_TRUE(WriteText(ProgramPath()));
    EXPECT_FALSE(IsAutostartOn("Oru Quelt 2")) << "another value name";
}

TEST_F(AutostartTest, DataBeyond520BytesReadsAsOff)
{
    // this path and its NUL, followed by more data: the text is this path,
    // but data longer than the 520 bytes read is not read at all
    const std::string path = ProgramPath();
    static const struct {
        size_t total;
        bool expected;
    } cases[] = {{0, true}, {520, true}, {521, false}, {900, false}};
    for (const auto &c : cases) {
        std::string data = path + std::string(1, '\0');
        if (c.total > data.size())
            data += std::string(c.total - data.size(), 'x');
        ASSERT_TRUE(WriteValue(data.data(), (DWORD)data.size()));
        EXPECT_EQ(c.expected, IsAutostartOn(AUTOSTART_VALUE_NAME)) << data.size() << " bytes";
        DeleteValue();
    }

    // an empty text padded with NULs: the same beginning (nothing) whatever
    // the size, until the data is longer than the 520 bytes read
    static const struct {
        DWORD size;
        bool expected;
    } sizes[] = {{520, true}, {521, false}, {1000, false}};
    for (const auto &s : sizes) {
        std::string zeros(s.size, '\0');
        ASSERT_TRUE(WriteValue(zeros.data(), s.size));
        EXPECT_EQ(s.expected, IsAutostartOn(AUTOSTART_VALUE_NAME)) << s.size << " bytes";
        DeleteValue();
    }
}

TEST_F(AutostartTest, DataWithoutItsTerminatorReadsLikeWithIt)
{
    const std::string path = ProgramPath();
    const std::string directory = DirectoryOf(path);
    static const struct {
        int which; // 0: this path, 1: its directory, 2: another path
        bool expected;
    } cases[] = {{0, true}, {1, true}, {2, false}};
    for (const auto &c : cases) {
        std::string text = c.which == 0 ? path : c.which == 1 ? directory : std::string("C:\\x.exe");
        ASSERT_TRUE(WriteValue(text.data(), (DWORD)text.size()));
        ASSERT_EQ(text, ReadValue().data) << "stored without its NUL";
        EXPECT_EQ(c.expected, IsAutostartOn(AUTOSTART_VALUE_NAME)) << "without NUL: " << text;
        DeleteValue();
    }

    // 520 characters without a terminator still read as a text: a
    // longer one than this path
    std::string full = path + std::string(520 - path.size(), 'x');
    ASSERT_TRUE(WriteValue(full.data(), 520));
    EXPECT_FALSE(IsAutostartOn(AUTOSTART_VALUE_NAME));
}

TEST_F(AutostartTest, TheValueTypeIsNotLookedAt)
{
    const std::string path = ProgramPath();
    static const DWORD types[] = {REG_EXPAND_SZ, REG_BINARY};
    for (DWORD type : types) {
        ASSERT_TRUE(WriteValue(path.c_str(), (DWORD)path.size() + 1, type));
        EXPECT_TRUE(IsAutostartOn(AUTOSTART_VALUE_NAME)) << "type " << type;
        DeleteValue();
    }
}

// ---- writing and deleting it ----------------------------------------------------------------

TEST_F(AutostartTest, OnWritesThePathWithItsTerminator)
{
    const std::string path = ProgramPath();
    EXPECT_TRUE(SetAutostart(true, AUTOSTART_VALUE_NAME));
    StoredValue value = ReadValue();
    ASSERT_TRUE(value.present);
    EXPECT_EQ((DWORD)REG_SZ, value.type);
    EXPECT_EQ(path.size() + 1, value.size) << "the path and its NUL";
    EXPECT_EQ(path + std::string(1, '\0'), value.data) << "no quotes for a path without a space";
    EXPECT_TRUE(IsAutostartOn(AUTOSTART_VALUE_NAME));
}

TEST_F(AutostartTest, OnOverwritesAnotherCopysValue)
{
    const std::string others[] = {
        "C:\\Old Place\\OruQuelt.exe /x",
        SpelledWithQuestionMarks(ProgramPath()),   // an earlier version's, which starts nothing
    };
    for (const std::string &other : others) {
        ASSERT_TRUE(WriteText(other));
        ASSERT_FALSE(IsAutostartOn(AUTOSTART_VALUE_NAME)) << other;
        EXPECT_TRUE(SetAutostart(true, AUTOSTART_VALUE_NAME)) << other;
        EXPECT_EQ(ProgramPath() + std::string(1, '\0'), ReadValue().data) << other;
        EXPECT_TRUE(IsAutostartOn(AUTOSTART_VALUE_NAME)) << other;
    }
}

TEST_F(AutostartTest, OffDeletesTheValueAndFailsWhenThereIsNone)
{
    ASSERT_TRUE(SetAutostart(true, AUTOSTART_VALUE_NAME));
    EXPECT_TRUE(SetAutostart(false, AUTOSTART_VALUE_NAME));
    EXPECT_FALSE(ReadValue().present) << "on then off leaves no value";
    EXPECT_FALSE(IsAutostartOn(AUTOSTART_VALUE_NAME));
    EXPECT_FALSE(SetAutostart(false, AUTOSTART_VALUE_NAME)) << "nothing left to delete";

    ASSERT_TRUE(WriteText("C:\\Another\\Program.exe"));
    EXPECT_TRUE(SetAutostart(false, AUTOSTART_VALUE_NAME)) << "off deletes whatever the value names";
    EXPECT_FALSE(ReadValue().present);
}

TEST_F(AutostartTest, TogglingAsTheMenuDoesFlipsTheState)
{
    for (int round = 0; round < 4; round++) {
        bool was = IsAutostartOn(AUTOSTART_VALUE_NAME);
        EXPECT_TRUE(SetAutostart(!was, AUTOSTART_VALUE_NAME)) << "round " << round;
        EXPECT_EQ(!was, IsAutostartOn(AUTOSTART_VALUE_NAME)) << "round " << round;
    }
    EXPECT_FALSE(ReadValue().present);
}

// ---- a program whose folder has a space --------------------------------------------------------

// The test program runs itself again from a copy in a folder with a space in
// its name; the copy runs the cases below, which need such a path.
bool RunningFromSpacedFolder()
{
    return ProgramPath().find(' ') != std::string::npos;
}

TEST_F(AutostartTest, SpacedFolder_QuotesThePath)
{
    if (!RunningFromSpacedFolder())
        GTEST_SKIP() << "runs in the copy, see RunsFromAFolderWithASpace";
    const std::string path = ProgramPath();
    EXPECT_TRUE(SetAutostart(true, AUTOSTART_VALUE_NAME));
    StoredValue value = ReadValue();
    ASSERT_TRUE(value.present);
    EXPECT_EQ((DWORD)REG_SZ, value.type);
    EXPECT_EQ(Quoted(path) + std::string(1, '\0'), value.data);
    EXPECT_EQ(path.size() + 3, value.size) << "two quotes and the NUL";
    EXPECT_TRUE(IsAutostartOn(AUTOSTART_VALUE_NAME));
    EXPECT_TRUE(SetAutostart(false, AUTOSTART_VALUE_NAME));
    EXPECT_FALSE(ReadValue().present);
}

TEST_F(AutostartTest, SpacedFolder_ReadsBothForms)
{
    if (!RunningFromSpacedFolder())
        GTEST_SKIP() << "runs in the copy, see RunsFromAFolderWithASpace";
    const std::string path = ProgramPath();
    const struct {
        const char *what;
        std::string text;
        bool expected;
    } cases[] = {
        {"quoted", Quoted(path), true},
        {"quoted, other case", Lower(Quoted(path)), true},
        {"plain, as an earlier version wrote it", path, true},
        {"quoted with arguments", Quoted(path) + " -x", false},
        {"plain with arguments", path + " -x", false},
        {"quoted folder", Quoted(DirectoryOf(path)), false},
        {"beginning of the quoted path", "\"" + DirectoryOf(path), true},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(WriteText(c.text)) << c.what;
        EXPECT_EQ(c.expected, IsAutostartOn(AUTOSTART_VALUE_NAME)) << c.what << ": " << c.text;
        DeleteValue();
    }
}

TEST_F(AutostartTest, RunsFromAFolderWithASpace)
{
    if (RunningFromSpacedFolder())
        GTEST_SKIP() << "this is the copy";
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(MAX_PATH, temp);
    char folder[MAX_PATH + 1] = {};
    wsprintfA(folder, "%sOru Quelt %lu", temp, GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryA(folder, NULL) || GetLastError() == ERROR_ALREADY_EXISTS);
    std::string copy = std::string(folder) + "\\autostart tests.exe";
    std::string log = std::string(folder) + "\\output.txt";
    ASSERT_TRUE(CopyFileA(ProgramPath().c_str(), copy.c_str(), FALSE)) << copy;

    CopyRun run = RunCopy(Wide(copy), L"AutostartTest.SpacedFolder_*", Wide(log));
    ASSERT_TRUE(run.started) << copy;
    EXPECT_EQ(0u, run.exitCode) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("[  PASSED  ] 2 tests")) << run.output;
    DeleteFileA(copy.c_str());
    RemoveDirectoryA(folder);
}

} // namespace
