// The check that tells Wine from Windows: answered by stand-ins for
// the export look-up as each system answers, and by the system the tests run on.
#include <gtest/gtest.h>
#include <windows.h>
#include <string.h>

#include <string>

#include "wine_check.h"

namespace {

HMODULE ModuleSeen;
std::string NameSeen;
int Lookups;

void Record(HMODULE module, LPCSTR name)
{
    ++Lookups;
    ModuleSeen = module;
    NameSeen = name;
}

// Windows: ntdll exports all it has, and nothing of Wine's.
AnyFunction WindowsExports(HMODULE module, const char *name)
{
    Record(module, name);
    if (strcmp(name, "wine_get_version") == 0)
        return NULL;
    return ModuleExport(module, name);
}

const char *WineVersion()
{
    return "8.0";
}

// Wine: ntdll exports wine_get_version as well.
AnyFunction WineExports(HMODULE module, const char *name)
{
    Record(module, name);
    if (strcmp(name, "wine_get_version") == 0)
        return (AnyFunction)WineVersion;
    return ModuleExport(module, name);
}

TEST(RunningUnderWine, AsksNtdllForWineGetVersion)
{
    const struct {
        const char *what;
        ExportLookup lookUp;
        bool wine;
    } cases[] = {
        {"ntdll without wine_get_version (Windows)", WindowsExports, false},
        {"ntdll with wine_get_version (Wine)", WineExports, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Lookups = 0;
        ModuleSeen = NULL;
        NameSeen.clear();
        EXPECT_EQ(c.wine, RunningUnderWine(c.lookUp));
        EXPECT_EQ(1, Lookups) << "one look-up";
        EXPECT_EQ(GetModuleHandleA("ntdll.dll"), ModuleSeen) << "in the loaded ntdll";
        EXPECT_EQ("wine_get_version", NameSeen);
    }
}

// The build knows where its tests run: under Wine when cross-built with Wine
// as the emulator, natively otherwise.
TEST(RunningUnderWine, TheSystemsOwnAnswerIsWhereTheBuildRunsItsTests)
{
    EXPECT_EQ(ORU_TESTS_UNDER_WINE != 0, RunningUnderWine())
        << (ORU_TESTS_UNDER_WINE ? "built to run under Wine" : "built to run on Windows itself");
}

}  // namespace
