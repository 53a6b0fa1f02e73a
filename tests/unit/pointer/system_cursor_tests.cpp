// Installing a cursor as the system I-beam and putting the user's cursors back.
#include "fakes/indicator_test.h"
#include "module_of.h"

#include "pictures/cursor_set.h"
#include "pointer/system_cursor.h"

namespace {

class SystemCursorTest : public IndicatorTest {};

struct PlatformCase {
    const char *what;
    bool versionSucceeds;
    DWORD platform;
    bool handsOverACopy;
};

const PlatformCase PlatformCases[] = {
    { "NT",                    true,  VER_PLATFORM_WIN32_NT,      true },
    { "9x",                    true,  VER_PLATFORM_WIN32_WINDOWS, false },
    { "Win32s",                true,  VER_PLATFORM_WIN32s,        false },
    { "version query failing", false, VER_PLATFORM_WIN32_NT,      false },
};

TEST_F(SystemCursorTest, OnlyNTIsHandedACopy)
{
    HCURSOR kept = SymbolCursor(1);
    ASSERT_TRUE(kept != NULL);
    for (const PlatformCase &c : PlatformCases) {
        World.versionSucceeds = c.versionSucceeds;
        World.platform = c.platform;
        World.installed.clear();
        ClearCalls();

        EXPECT_TRUE(SetIBeamCursor(kept)) << c.what;

        ASSERT_EQ(1u, World.installed.size()) << c.what;
        HCURSOR handed = World.installed[0];
        if (c.handsOverACopy) {
            EXPECT_EQ("GetVersionExA CopyIcon SetSystemCursor", Calls()) << c.what;
            EXPECT_NE(kept, handed) << c.what << ": the kept cursor itself was handed over";
            EXPECT_EQ(kept, Copies.back().source) << c.what;
            EXPECT_EQ(handed, Copies.back().copy) << c.what;
        } else {
            EXPECT_EQ("GetVersionExA SetSystemCursor", Calls()) << c.what;
            EXPECT_EQ(kept, handed) << c.what;
        }
        EXPECT_EQ(32513u, World.installedAs[0]) << c.what;
    }
}

TEST_F(SystemCursorTest, SetSystemCursorIsUser32sLookedUpOnceAtStart)
{
    HCURSOR kept = SymbolCursor(0);
    ClearCalls();
    SetIBeamCursor(kept);
    SetIBeamCursor(kept);
    SetIBeamCursor(kept);
    EXPECT_EQ("GetVersionExA SetSystemCursor "
              "GetVersionExA SetSystemCursor "
              "GetVersionExA SetSystemCursor", Calls());
    ASSERT_TRUE(RealSys.SetSystemCursor != NULL);
    EXPECT_EQ(GetModuleHandleA("user32.dll"), ModuleOf((void *)RealSys.SetSystemCursor));
}

TEST_F(SystemCursorTest, WithoutSetSystemCursorNothingIsCalled)
{
    Sys.SetSystemCursor = NULL;
    World.platform = VER_PLATFORM_WIN32_NT;
    HCURSOR kept = SymbolCursor(0);
    ClearCalls();
    EXPECT_FALSE(SetIBeamCursor(kept));
    EXPECT_EQ("", Calls());
    EXPECT_TRUE(World.installed.empty());
}

TEST_F(SystemCursorTest, ReportsWhatTheSystemAnswered)
{
    HCURSOR kept = SymbolCursor(0);
    World.setSystemCursorResult = FALSE;
    EXPECT_FALSE(SetIBeamCursor(kept));
    World.setSystemCursorResult = TRUE;
    EXPECT_TRUE(SetIBeamCursor(kept));
}

// A refused copy stays the program's: it must not pile up, one per change of
// window. An accepted copy belongs to the system and the kept cursor is never
// destroyed.
TEST_F(SystemCursorTest, RefusedCopyIsDestroyed)
{
    const struct { const char *what; DWORD platform; BOOL answer; bool handedAlive; } cases[] = {
        { "NT, refused",  VER_PLATFORM_WIN32_NT,      FALSE, false },
        { "NT, accepted", VER_PLATFORM_WIN32_NT,      TRUE,  true },
        { "9x, refused",  VER_PLATFORM_WIN32_WINDOWS, FALSE, true },
    };
    HCURSOR kept = FlagCursor(2);
    ASSERT_TRUE(kept != NULL);
    for (const auto &c : cases) {
        World.platform = c.platform;
        World.setSystemCursorResult = c.answer;
        World.installed.clear();

        EXPECT_EQ(c.answer != FALSE, SetIBeamCursor(kept)) << c.what;

        ASSERT_EQ(1u, World.installed.size()) << c.what;
        ICONINFO info;
        memset(&info, 0, sizeof(info));
        bool alive = GetIconInfo(World.installed[0], &info) != FALSE;
        if (info.hbmMask) DeleteObject(info.hbmMask);
        if (info.hbmColor) DeleteObject(info.hbmColor);
        EXPECT_EQ(c.handedAlive, alive) << c.what << ": the handle given to SetSystemCursor "
                                        << (alive ? "still exists" : "was destroyed");
        memset(&info, 0, sizeof(info));
        EXPECT_TRUE(GetIconInfo(kept, &info)) << c.what << ": the kept cursor was destroyed";
        if (info.hbmMask) DeleteObject(info.hbmMask);
        if (info.hbmColor) DeleteObject(info.hbmColor);
    }
}

TEST_F(SystemCursorTest, RestoreReloadsTheCursorScheme)
{
    const struct { BOOL answer; bool restored; } cases[] = {
        { 1, true }, { 0, false }, { 2, false }, { -1, false },
    };
    for (const auto &c : cases) {
        World.restoreResult = c.answer;
        World.restores = 0;
        EXPECT_EQ(c.restored, RestoreSystemCursors()) << "system answered " << c.answer;
        EXPECT_EQ(1, World.restores);
        EXPECT_EQ((UINT)SPI_SETCURSORS, World.restoreAction);
        EXPECT_EQ(0u, World.restoreParam);
        EXPECT_TRUE(World.restoreData == NULL);
        EXPECT_EQ(0u, World.restoreWinIni);
    }
}

TEST_F(SystemCursorTest, TheRealUser32ExportsSetSystemCursor)
{
    Sys.SetSystemCursor = RealSys.SetSystemCursor;
    Sys.GetVersionExA = RealSys.GetVersionExA;
    EXPECT_TRUE(SetIBeamCursor(FlagCursor(0)));
    Sys.SystemParametersInfoA = RealSys.SystemParametersInfoA;
    RestoreSystemCursors();
}

}  // namespace
