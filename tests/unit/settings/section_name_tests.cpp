// The settings section of each Windows version, and its process-wide cache.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "fakes/fake_world.h"
#include "platform/system_calls.h"
#include "settings/section_name.h"

namespace {

struct VersionCase {
    DWORD major;
    DWORD minor;
    DWORD platform;
    const char *section;
};

const DWORD Win9x = VER_PLATFORM_WIN32_WINDOWS;
const DWORD WinNT = VER_PLATFORM_WIN32_NT;

const VersionCase VersionCases[] = {
    { 3, 51, WinNT, "WindowsNT" },
    { 3, 10, 0,     "WindowsNT" },
    { 3, 0,  Win9x, "WindowsNT" },
    { 4, 0,  WinNT, "WindowsNT" },
    { 4, 0,  Win9x, "Windows95" },
    { 4, 0,  0,     "Windows95" },
    { 4, 0,  3,     "Windows95" },
    { 4, 10, Win9x, "Windows98" },
    { 4, 10, WinNT, "Windows98" },
    { 4, 90, Win9x, "WindowsME" },
    { 4, 1,  Win9x, "" },
    { 4, 9,  Win9x, "" },
    { 4, 11, Win9x, "" },
    { 4, 89, Win9x, "" },
    { 4, 91, Win9x, "" },
    { 5, 0,  WinNT, "Windows2000" },
    { 5, 1,  WinNT, "WindowsXP" },
    { 5, 2,  WinNT, "WindowsVista" },
    { 5, 3,  WinNT, "WindowsVista" },
    { 5, 99, Win9x, "WindowsVista" },
    { 6, 0,  WinNT, "" },
    { 6, 1,  WinNT, "" },
    { 6, 2,  WinNT, "" },
    { 10, 0, WinNT, "" },
    { 0, 0,  WinNT, "" },
    { 1, 0,  Win9x, "" },
    { 2, 1,  WinNT, "" },
};

TEST(SectionNameForVersion, Table)
{
    for (const VersionCase &c : VersionCases) {
        OSVERSIONINFOA info = {};
        info.dwOSVersionInfoSize = sizeof(info);
        info.dwMajorVersion = c.major;
        info.dwMinorVersion = c.minor;
        info.dwPlatformId = c.platform;
        EXPECT_STREQ(c.section, SectionNameForVersion(&info))
            << "version " << c.major << "." << c.minor << " platform " << c.platform;
    }
}

// SectionName() asks GetVersionExA through Sys, answered by the fake world.
void Answer(bool succeeds, DWORD major = 0, DWORD minor = 0, DWORD platform = 0)
{
    World.versionSucceeds = succeeds;
    World.majorVersion = major;
    World.minorVersion = minor;
    World.platform = platform;
}

// The cache lives as long as the process, so each of these checks runs in a
// child process of its own (a fresh cache) and reports through its exit code.
int failures;

void Check(bool ok, const char *what, const char *seen)
{
    if (!ok) {
        fprintf(stderr, "%s (seen \"%s\")\n", what, seen);
        ++failures;
    }
}

void RowThroughSectionName(const VersionCase &c)
{
    Sys.GetVersionExA = FakeGetVersionExA;
    Answer(true, c.major, c.minor, c.platform);
    const char *seen = SectionName();
    Check(strcmp(seen, c.section) == 0, "the version's section name", seen);
    Check(World.versionSizeSeen == 148, "a version record of size 148", "");
    exit(failures);
}

TEST(SectionNameDeathTest, EveryRowThroughTheVersionQuery)
{
    for (const VersionCase &c : VersionCases) {
        EXPECT_EXIT(RowThroughSectionName(c), testing::ExitedWithCode(0), "")
            << "version " << c.major << "." << c.minor << " platform " << c.platform
            << ": expected \"" << c.section << "\"";
    }
}

void EmptyIsNotCachedThenGoodIsCached()
{
    Sys.GetVersionExA = FakeGetVersionExA;

    Answer(false);
    const char *seen = SectionName();
    Check(seen[0] == '\0', "a failed query gives the empty name", seen);

    Answer(true, 6, 1, VER_PLATFORM_WIN32_NT);
    World.versionQueries = 0;
    seen = SectionName();
    Check(World.versionQueries == 1, "the failure was not cached: asked again", "");
    Check(seen[0] == '\0', "6.1 gives the empty name", seen);

    Answer(true, 5, 1, VER_PLATFORM_WIN32_NT);
    World.versionQueries = 0;
    seen = SectionName();
    Check(World.versionQueries == 1, "the empty name was not cached: asked again", "");
    Check(strcmp(seen, "WindowsXP") == 0, "5.1 gives WindowsXP", seen);

    Answer(true, 4, 10, VER_PLATFORM_WIN32_WINDOWS);
    World.versionQueries = 0;
    seen = SectionName();
    Check(World.versionQueries == 0, "a cached name is not asked for again", "");
    Check(strcmp(seen, "WindowsXP") == 0, "the cached name stays", seen);

    Answer(false);
    seen = SectionName();
    Check(strcmp(seen, "WindowsXP") == 0, "the cached name survives a failing query", seen);
    exit(failures);
}

TEST(SectionNameDeathTest, EmptyIsNotCachedThenGoodIsCached)
{
    EXPECT_EXIT(EmptyIsNotCachedThenGoodIsCached(), testing::ExitedWithCode(0), "");
}

}  // namespace
