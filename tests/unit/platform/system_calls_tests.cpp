// The call table's run-time entries: one row each, every one the running
// Windows should have found in its own library, and each library loaded
// once.
#include <gtest/gtest.h>
#include <windows.h>

#include <stddef.h>

#include <set>

#include "fakes/fake_world.h"
#include "module_of.h"
#include "platform/system_calls.h"

namespace {

// The run-time entries stand together, from SetSystemCursor up to the
// libraries' marks.
const size_t FirstRunTime = offsetof(SystemCalls, SetSystemCursor);
const size_t EndOfRunTime = offsetof(SystemCalls, libraryAsked);

class SystemCallsTest : public testing::Test {
protected:
    void SetUp() override { saved_ = Sys; }
    void TearDown() override { Sys = saved_; }

private:
    SystemCalls saved_;
};

TEST_F(SystemCallsTest, EveryRunTimeEntryHasOneRow)
{
    std::set<size_t> seen;
    for (int i = 0; i < SystemExportCount; ++i) {
        const SystemExport &row = SystemExports[i];
        size_t at = (size_t)((char *)row.entry - (char *)&Sys);
        SCOPED_TRACE(row.name);
        EXPECT_GE(at, FirstRunTime);
        EXPECT_LT(at, EndOfRunTime);
        EXPECT_EQ(0u, at % sizeof(void *));
        EXPECT_TRUE(seen.insert(at).second) << "a second row for the entry";
        EXPECT_LT(row.library, (BYTE)LIBRARY_COUNT);
        EXPECT_TRUE(row.windows9x != 0 || row.windowsNt != 0) << "on no Windows";
    }
    EXPECT_EQ((EndOfRunTime - FirstRunTime) / sizeof(void *), seen.size()) << "an entry without a row";
}

// Each row's Windows, on the line the tests run on: the entry is there, and
// is the export of the library the row names.
TEST_F(SystemCallsTest, TheRunningWindowsHasWhatItsVersionHas)
{
    for (int library = LIBRARY_COMCTL32; library < LIBRARY_COUNT; ++library)
        LoadSystemCalls((SystemLibrary)library);
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    ASSERT_TRUE(GetVersionExA(&version));
    WORD running = (WORD)(version.dwMajorVersion << 8 | version.dwMinorVersion);
    bool nt = version.dwPlatformId == VER_PLATFORM_WIN32_NT;
    int checked = 0;
    for (int i = 0; i < SystemExportCount; ++i) {
        const SystemExport &row = SystemExports[i];
        SCOPED_TRACE(row.name);
        AnyFunction found = *(AnyFunction *)row.entry;
        WORD first = nt ? row.windowsNt : row.windows9x;
        if (found != NULL) {
            HMODULE library = GetModuleHandleA(SystemLibraryName((SystemLibrary)row.library));
            ASSERT_TRUE(library != NULL) << SystemLibraryName((SystemLibrary)row.library) << " not loaded";
            // what the library exports by that name, which may forward it elsewhere
            EXPECT_EQ(ModuleExport(library, row.name), found) << "found outside "
                                                              << SystemLibraryName((SystemLibrary)row.library);
        }
        if (first != 0 && first <= running) {
            EXPECT_TRUE(found != NULL) << "missing on " << version.dwMajorVersion << "."
                                       << version.dwMinorVersion;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

// A library is loaded and looked up once; a table put back as it was
// before the load asks for it again.
TEST_F(SystemCallsTest, ALibraryIsLookedUpOnce)
{
    SystemCalls before = Sys;
    LoadSystemCalls(LIBRARY_OLE32);
    ASSERT_TRUE(Sys.libraryAsked[LIBRARY_OLE32]);
    ASSERT_TRUE(Sys.CoInitialize != NULL);
    Sys.CoInitialize = FakeCoInitialize;
    LoadSystemCalls(LIBRARY_OLE32);
    EXPECT_EQ(FakeCoInitialize, Sys.CoInitialize) << "looked up again";

    Sys = before;
    if (!before.libraryAsked[LIBRARY_OLE32]) {
        EXPECT_TRUE(Sys.CoInitialize == NULL);
        LoadSystemCalls(LIBRARY_OLE32);
        EXPECT_TRUE(Sys.CoInitialize != NULL && Sys.CoInitialize != FakeCoInitialize);
    }
}

TEST(ModuleExport, FindsWhatTheModuleExportsAndNothingElse)
{
    HMODULE user32 = GetModuleHandleA("user32.dll");
    EXPECT_EQ(user32, ModuleOf((void *)ModuleExport(user32, "GetKeyState")));
    EXPECT_TRUE(ModuleExport(user32, "NoSuchExport") == NULL);
    EXPECT_TRUE(ModuleExport(NULL, "GetKeyState") == NULL) << "a missing module";
}

}  // namespace
