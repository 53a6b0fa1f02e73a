// The indicator's view of the system, answered by the test: the pointer, the
// window under it, its thread's layout, the Caps Lock state, the names of
// languages, the version, SetSystemCursor (NULL in Sys where a test
// wants it missing) and the cursor reload, the input
// language scope and the foreground thread's focus. Every call is logged by
// name, with the arguments that matter.
#ifndef ORU_TEST_FAKE_SYSTEM_H
#define ORU_TEST_FAKE_SYSTEM_H

#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "platform/system_calls.h"

struct FakeWorld {
    // Answers.
    BOOL cursorPosResult;
    POINT point;
    HWND window;
    BOOL windowValid;
    DWORD thread;
    HKL layout;
    BOOL setSystemCursorResult;
    bool versionSucceeds;
    DWORD platform;
    BOOL restoreResult;
    bool copyIconFails;
    SHORT keyState;                     // GetKeyState(VK_CAPITAL)
    // GetLocaleInfoA: per language its ISO 639 name and its abbreviated
    // name; an empty text is a query that fails. A language not listed has
    // neither.
    std::map<LANGID, std::pair<std::string, std::string>> languageNames;
    // SystemParametersInfoA(SPI_GETTHREADLOCALINPUTSETTINGS): whether the
    // query succeeds and what it answers (TRUE: each window its own language).
    BOOL scopeQueryResult;
    BOOL perWindowScope;
    // GetGUIThreadInfo(0, ...): its result and the foreground thread's windows.
    BOOL guiInfoResult;
    HWND focus;
    HWND active;
    // Windows whose owning thread is not World.thread.
    std::map<HWND, DWORD> windowThreads;

    // What was seen.
    std::vector<std::string> calls;
    std::vector<HCURSOR> installed;     // handles given to SetSystemCursor
    std::vector<DWORD> installedAs;     // the system cursor ids they replaced
    int restores;
    POINT pointSeen;
    HWND windowSeen;
    LPDWORD processSeen;
    DWORD layoutThreadSeen;
    std::vector<int> keysAsked;
    std::vector<LCID> localesAsked;
    std::vector<LCTYPE> localeTypesAsked;
    UINT restoreAction, restoreParam, restoreWinIni;
    PVOID restoreData;
    int scopeQueries;                   // SPI_GETTHREADLOCALINPUTSETTINGS asked
    UINT scopeParam, scopeWinIni;
    std::vector<DWORD> guiInfoThreads;  // the thread each GetGUIThreadInfo named
    std::vector<DWORD> guiInfoSizes;    // and the cbSize it was given
};

extern FakeWorld World;

// Every CopyIcon the process made, across all tests: copy -> its source.
struct CopyRecord {
    HICON source;
    HCURSOR copy;
};
extern std::vector<CopyRecord> Copies;

// The Sys table as the program starts with it.
extern SystemCalls RealSys;

// The resource (101 to 142) a kept indicator cursor was copied from; 0 when
// it was not copied from any of them.
WORD ResourceIdOf(HCURSOR cursor);

// The 32 cursor resource identifiers.
extern const WORD IndicatorCursorIds[32];

// Installs the fakes (Sys restored afterwards), the module instance and a
// detector at (0, 0); the settings' Flags and both option switches are put
// back after the test.
class IndicatorTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets or clears FLAG_SHOW_FLAGS in the process's settings record.
    static void ShowFlags(bool on);
    // The two option switches of the settings record.
    static void SetOptions(bool otherLanguages, bool capsLock);

private:
    LONG savedFlags_;
    bool savedOtherLanguages_;
    bool savedCapsLock_;
};

// The pixels of a cursor, read inside this process: one entry per pixel, row
// by row from the top, -1 where it is transparent, else 0xRRGGBB; the
// hotspot beside them. Empty when the cursor cannot be read.
struct CursorPicture {
    int width;
    int height;
    POINT hotspot;
    std::vector<int> pixels;
    int At(int x, int y) const { return pixels[y * width + x]; }
};
CursorPicture ReadCursorPicture(HCURSOR cursor);

// The picture of cursor resource id, as the system loads it: at its own
// size, or its image of size x size pixels.
CursorPicture ResourcePicture(WORD id);
CursorPicture ResourcePicture(WORD id, int size);

// The cursor sizes and the I-beam's hotspot at each.
struct CursorSizeCase {
    int size;
    POINT hotspot;
};
extern const CursorSizeCase CursorSizes[3];

// Calls seen since the last ClearCalls(), joined by blanks.
std::string Calls();
void ClearCalls();

#endif
