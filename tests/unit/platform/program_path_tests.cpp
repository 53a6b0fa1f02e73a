// The program's own path as the ANSI functions are given it: on the NT line
// the Unicode name converted without best fit, the short name where the long
// one has a character the code page lacks, or none; on the 95 line the ANSI
// name. Through the fake world's kernel32 entries and a Western code page.
#include <gtest/gtest.h>
#include <windows.h>

#include <string.h>

#include <string>

#include "fakes/fake_world.h"
#include "platform/program_path.h"
#include "run_copy.h"

namespace {

class ProgramPathTest : public testing::Test {
protected:
    void SetUp() override { InstallPathFakes(); }
    void TearDown() override { RestoreSystemCalls(); }
};

// "C:\" and as many "a" as make a path of length characters with the file
// name "\OruQuelt.exe".
std::wstring PathOfLength(size_t length)
{
    std::wstring tail = L"\\OruQuelt.exe";
    return L"C:\\" + std::wstring(length - 3 - tail.size(), L'a') + tail;
}

// The same with a Cyrillic folder of as many characters.
std::wstring CyrillicOfLength(size_t length)
{
    std::wstring tail = L"\\OruQuelt.exe";
    return L"C:\\" + std::wstring(length - 3 - tail.size(), (WCHAR)0x0444) + tail;
}

std::string Narrow(const std::wstring &text)
{
    std::string narrow;
    for (WCHAR c : text)
        narrow += (char)c;
    return narrow;
}

struct PathCase {
    const char *what;
    std::wstring longName;
    std::wstring shortName;     // empty: the volume has none
    bool found;
    std::string expected;
};

TEST_F(ProgramPathTest, TheLongNameTheShortNameOrNone)
{
    const std::wstring cyrillic = L"C:\\acc\\\x041F\x0440\x043E\x0431\x0430\\OruQuelt.exe";  // Проба
    const std::wstring lookAlike = L"C:\\acc\\\x0141\x00F3\x0064\x017A\\OruQuelt.exe";        // Łódź
    const PathCase cases[] = {
        { "ASCII", L"C:\\acc\\Oru\\OruQuelt.exe", L"", true, "C:\\acc\\Oru\\OruQuelt.exe" },
        { "a Western name the code page spells", L"C:\\acc\\Caf\x00E9\\OruQuelt.exe", L"C:\\acc\\CAF~1\\OruQuelt.exe",
          true, "C:\\acc\\Caf\xE9\\OruQuelt.exe" },
        { "Cyrillic: the short name", cyrillic, L"C:\\acc\\____~DKA\\OruQuelt.exe", true,
          "C:\\acc\\____~DKA\\OruQuelt.exe" },
        { "a best-fit look-alike: the short name, never \"L\xF3" "dz\"", lookAlike, L"C:\\acc\\LDZ~1\\OruQuelt.exe",
          true, "C:\\acc\\LDZ~1\\OruQuelt.exe" },
        { "Cyrillic without a short name: none", cyrillic, L"", false, "" },
        { "a look-alike without a short name: none", lookAlike, L"", false, "" },
        { "a short name the code page cannot spell: none", cyrillic, L"C:\\acc\\\x041F~1\\OruQuelt.exe", false,
          "" },
        { "259 characters", PathOfLength(259), L"", true, Narrow(PathOfLength(259)) },
        { "260 characters: none, as GetModuleFileNameA would cut it", PathOfLength(260),
          L"C:\\AAAAAA~1\\OruQuelt.exe", false, "" },
        { "Cyrillic, 259 characters: the short name", CyrillicOfLength(259), L"C:\\____~DKA\\OruQuelt.exe", true,
          "C:\\____~DKA\\OruQuelt.exe" },
        { "Cyrillic, its short name 259 characters", cyrillic, PathOfLength(259), true,
          Narrow(PathOfLength(259)) },
        { "Cyrillic, its short name 260 characters: none", cyrillic, PathOfLength(260), false, "" },
        { "a name longer than the buffer for it: none, not cut", PathOfLength(1100), L"C:\\AAAAAA~1\\OruQuelt.exe",
          false, "" },
        { "no module name: none", L"", L"", false, "" },
    };
    for (const PathCase &c : cases) {
        World.moduleName = c.longName;
        World.shortName = c.shortName;
        char path[MAX_PATH + 1];
        memset(path, 'x', sizeof(path));
        EXPECT_EQ(c.found, ProgramPath(path)) << c.what;
        EXPECT_EQ(c.expected, std::string(path)) << c.what;
        EXPECT_EQ(std::string::npos, std::string(path).find('?')) << c.what;
    }
}

// Windows 2000 and later convert without best fit; NT 4 refuses the flag,
// and a name that does not convert back to itself is taken for a look-alike.
TEST_F(ProgramPathTest, NtFourConvertsBackToFindTheLookAlikes)
{
    const struct {
        DWORD major;
        std::wstring longName;
        std::string expected;
        DWORD flags;
    } cases[] = {
        { 5, L"C:\\\x0141\x00F3" L"dz\\OruQuelt.exe", "C:\\LDZ~1\\OruQuelt.exe", WC_NO_BEST_FIT_CHARS },
        { 4, L"C:\\\x0141\x00F3" L"dz\\OruQuelt.exe", "C:\\LDZ~1\\OruQuelt.exe", 0 },
        { 4, L"C:\\Caf\x00E9\\OruQuelt.exe", "C:\\Caf\xE9\\OruQuelt.exe", 0 },
    };
    for (const auto &c : cases) {
        World.majorVersion = c.major;
        World.moduleName = c.longName;
        World.shortName = L"C:\\LDZ~1\\OruQuelt.exe";
        World.conversionFlags.clear();
        char path[MAX_PATH + 1];
        EXPECT_TRUE(ProgramPath(path)) << "NT " << c.major;
        EXPECT_EQ(c.expected, std::string(path)) << "NT " << c.major;
        ASSERT_FALSE(World.conversionFlags.empty());
        EXPECT_EQ(c.flags, World.conversionFlags[0]) << "NT " << c.major;
    }
}

// The 95 line keeps file names in its code page: GetModuleFileNameA, and
// none of the Unicode calls, which are stubs there.
TEST_F(ProgramPathTest, The95LineAsksInAnsi)
{
    char real[MAX_PATH + 1] = {};
    ASSERT_NE(0u, GetModuleFileNameA(NULL, real, MAX_PATH));
    World.platform = VER_PLATFORM_WIN32_WINDOWS;
    World.majorVersion = 4;
    World.minorVersion = 10;
    const struct {
        const char *what;
        bool wideCalls;
    } cases[] = {
        { "with the stubs", true },
        { "without the Unicode functions", false },
    };
    for (const auto &c : cases) {
        if (!c.wideCalls) {
            Sys.GetModuleFileNameW = NULL;
            Sys.GetShortPathNameW = NULL;
        }
        ClearCalls();
        char path[MAX_PATH + 1];
        EXPECT_TRUE(ProgramPath(path)) << c.what;
        EXPECT_STREQ(real, path) << c.what;
        EXPECT_EQ("GetVersionExA", Calls()) << c.what;
    }
}

// Every NT has the Unicode functions: one without them gets no path rather
// than one an ANSI function may have spelled with a look-alike.
TEST_F(ProgramPathTest, NtWithoutTheUnicodeFunctionsHasNone)
{
    World.moduleName = L"C:\\acc\\Oru\\OruQuelt.exe";
    Sys.GetModuleFileNameW = NULL;
    char path[MAX_PATH + 1];
    EXPECT_FALSE(ProgramPath(path));
    EXPECT_STREQ("", path);
}

// ---- on this system ---------------------------------------------------------------

// The test program runs a copy of itself from a folder named in Cyrillic
// (C:\...\Проба), and from one named Łódź beside a folder Lódz, which best
// fit makes of it in a Western code page. The copy checks its own path
// against what the system says of its module: whatever the volume does
// (short names or none), a path the program takes names this very file.

const WCHAR CyrillicName[] = L"\x041F\x0440\x043E\x0431\x0430";     // Проба
const WCHAR LookAlikeName[] = L"\x0141\x00F3\x0064\x017A";             // Łódź
const WCHAR DecoyName[] = L"L\x00F3" L"dz";                               // Lódz

std::wstring ModuleNameW()
{
    WCHAR name[1024] = {};
    GetModuleFileNameW(NULL, name, 1024);
    return name;
}

bool RunningFromCopy()
{
    std::wstring name = ModuleNameW();
    return name.find(CyrillicName) != std::wstring::npos || name.find(LookAlikeName) != std::wstring::npos;
}

// Whether the code page spells text with a byte for each character.
bool CodePageSpells(const std::wstring &text)
{
    char bytes[2048] = {};
    BOOL usedDefault = FALSE;
    int written = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), -1, bytes, sizeof(bytes), NULL,
                                      &usedDefault);
    return written != 0 && !usedDefault;
}

TEST(ProgramPathHere, Copy_NamesItsOwnFileOrNone)
{
    if (!RunningFromCopy())
        GTEST_SKIP() << "runs in the copies, see FromFoldersTheCodePageSpellsOddly";
    std::wstring own = ModuleNameW();
    char path[MAX_PATH + 1];
    if (ProgramPath(path)) {
        EXPECT_EQ(NULL, strchr(path, '?')) << path;
        WCHAR wide[1024] = {};
        ASSERT_NE(0, MultiByteToWideChar(CP_ACP, 0, path, -1, wide, 1024));
        // Both in their long form: the temporary folder may be named by a
        // short name of its own (C:\Users\RUNNER~1\...).
        WCHAR longName[1024] = {};
        ASSERT_NE(0u, GetLongPathNameW(wide, longName, 1024)) << path << " names no file";
        WCHAR ownLongName[1024] = {};
        ASSERT_NE(0u, GetLongPathNameW(own.c_str(), ownLongName, 1024));
        EXPECT_TRUE(std::wstring(ownLongName) == longName) << path << " names another file";
    } else {
        WCHAR shortName[1024] = {};
        DWORD length = GetShortPathNameW(own.c_str(), shortName, 1024);
        EXPECT_TRUE(length == 0 || !CodePageSpells(shortName)) << "no path, yet the short name converts";
        EXPECT_FALSE(CodePageSpells(own)) << "no path, yet the long name converts";
    }
}

TEST(ProgramPathHere, FromFoldersTheCodePageSpellsOddly)
{
    if (RunningFromCopy())
        GTEST_SKIP() << "this is a copy";
    WCHAR temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    WCHAR number[16] = {};
    wsprintfW(number, L"%lu", GetCurrentProcessId());
    std::wstring base = std::wstring(temp) + L"oru-names-" + number + L"\\";
    ASSERT_TRUE(CreateDirectoryW(base.c_str(), NULL)) << GetLastError();
    // The decoy comes first, so that a best-fit path would find it.
    std::wstring decoy = base + DecoyName;
    ASSERT_TRUE(CreateDirectoryW(decoy.c_str(), NULL));
    for (const WCHAR *name : {CyrillicName, LookAlikeName}) {
        std::wstring folder = base + name;
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), NULL));
        std::wstring copy = folder + L"\\platform_tests.exe";
        std::wstring log = folder + L"\\output.txt";
        ASSERT_TRUE(CopyFileW(ModuleNameW().c_str(), copy.c_str(), FALSE));
        ASSERT_TRUE(CopyFileW(ModuleNameW().c_str(), (decoy + L"\\platform_tests.exe").c_str(), FALSE));

        CopyRun run = RunCopy(copy, L"ProgramPathHere.Copy_*", log);
        ASSERT_TRUE(run.started);
        EXPECT_EQ(0u, run.exitCode) << run.output;
        EXPECT_NE(std::string::npos, run.output.find("[  PASSED  ] 1 test")) << run.output;
        DeleteFileW(copy.c_str());
        RemoveDirectoryW(folder.c_str());
    }
    DeleteFileW((decoy + L"\\platform_tests.exe").c_str());
    RemoveDirectoryW(decoy.c_str());
    RemoveDirectoryW(base.c_str());
}

}  // namespace
