// The indicator's view of the system, answered by the test: the pointer, the
// window under it, its thread's layout, the version, SetSystemCursor and the
// cursor reload. Every call is logged by name, with the arguments that matter.
#ifndef ORU_TEST_FAKE_SYSTEM_H
#define ORU_TEST_FAKE_SYSTEM_H

#include <gtest/gtest.h>
#include <windows.h>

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
    bool exportsSetSystemCursor;
    BOOL setSystemCursorResult;
    bool versionSucceeds;
    DWORD platform;
    BOOL restoreResult;
    bool copyIconFails;

    // What was seen.
    std::vector<std::string> calls;
    std::vector<HCURSOR> installed;     // handles given to SetSystemCursor
    std::vector<DWORD> installedAs;     // the system cursor ids they replaced
    int restores;
    POINT pointSeen;
    HWND windowSeen;
    LPDWORD processSeen;
    DWORD layoutThreadSeen;
    HMODULE moduleSeen;
    std::string exportSeen;
    UINT restoreAction, restoreParam, restoreWinIni;
    PVOID restoreData;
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
// detector at (0, 0); the settings' Flags are put back after the test.
class IndicatorTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets or clears FLAG_SHOW_FLAGS in the process's settings record.
    static void ShowFlags(bool on);

private:
    LONG savedFlags_;
};

// Calls seen since the last ClearCalls(), joined by blanks.
std::string Calls();
void ClearCalls();

#endif
