// The caret picture's view of the system, answered by the test: the focus
// window's thread, process and layout, the Caps Lock key, the mapping of the
// caret to the screen, the monitors and the work area, the version. Every
// call is logged by name, as the indicator's fakes log theirs (Calls(),
// ClearCalls()).
#ifndef ORU_TEST_CARET_FAKES_H
#define ORU_TEST_CARET_FAKES_H

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/system_calls.h"
#include "indicator/fake_system.h"

struct CaretWorld {
    // Answers.
    DWORD thread;             // of every window; 0 for none
    DWORD process;            // of every window
    HKL layout;
    SHORT keyState;           // GetKeyState(VK_CAPITAL)
    POINT offset;             // MapWindowPoints adds it to every point
    bool mirrored;            // and, for a window laid out right to left, swaps the x of two
                              // points, or takes any other count's x leftwards from it
    HMONITOR monitor;
    BOOL monitorInfoResult;
    RECT monitorWork;
    BOOL workAreaResult;      // SystemParametersInfoA(SPI_GETWORKAREA)
    RECT workArea;
    DWORD majorVersion;
    // The clock (GetTickCount, asked by both of the program's threads) and
    // the last input (GetLastInputInfo: failing, or this time; a test that
    // wants it absent sets Sys.GetLastInputInfo to NULL).
    volatile DWORD now;
    BOOL lastInputResult;
    DWORD lastInput;
    // The display scale (InstallDpiFakes): the program's (GetDpiForSystem),
    // every window's but one (GetDpiForWindow; 0 fails), and the point
    // conversions, which scale a point about the screen's origin by
    // pointScale / 96 (to physical) or its inverse, and fail where their
    // result is FALSE.
    UINT systemDpi;
    UINT windowDpi;
    HWND otherWindow;
    UINT otherWindowDpi;
    LONG pointScale;
    BOOL toPhysicalResult;
    BOOL toLogicalResult;
    RECT windowRect;          // GetWindowRect, on the screen; failing where empty

    // What was seen.
    HWND threadWindowSeen;
    DWORD layoutThreadSeen;
    HWND mapFromSeen;
    HWND mapToSeen;
    UINT mapCountSeen;
    RECT monitorRectSeen;
    DWORD monitorFlagsSeen;
    UINT monitorInfoSizeSeen;
    UINT actionSeen;
    HWND dpiWindowSeen;
};

extern CaretWorld Caret;

// The answers of a focus window in another process with an English layout,
// a caret mapped by no offset, one monitor of 1024 x 738, version 5, the
// clock at 100000 and the last input long before, and the fakes in Sys.
// Calls are logged from the test's own thread only (the caret thread asks
// the clock too).
void InstallCaretFakes();

// The systems by the display-scale functions they have: Windows 10 version
// 1607 and later, 8.1 to 10 version 1511, Vista to 8, and earlier.
enum DpiSystem { DPI_SYSTEM_1607, DPI_SYSTEM_8_1, DPI_SYSTEM_VISTA, DPI_SYSTEM_EARLIER };

// Gives Sys the display-scale functions of that system, logging fakes that
// answer from Caret: the program at 144 dpi, every window at 96, the point
// conversions by 144 / 96, all succeeding, every window's rectangle 600 x 400
// from the client area's origin. InstallCaretFakes leaves them
// out, as on a system before Vista.
void InstallDpiFakes(DpiSystem system);

// Installs the fakes (Sys put back afterwards) and the module instance, both
// options off and letter tags shown; the display mode and the option
// switches are put back after the test, and the picture destroyed.
class CaretTest : public testing::Test {
public:
    static void SetFlagsShown(bool on);
    static void SetOptions(bool otherLanguages, bool capsLock);

protected:
    void SetUp() override;
    // Ends the caret thread too; a test that handed it a question waits for
    // its answer first (the thread may be asking a window of the test's).
    void TearDown() override;

private:
    LONG savedFlags_;
    bool savedOtherLanguages_;
    bool savedCapsLock_;
};

// A GUITHREADINFO with the focus and the system caret in window, the caret
// at (x, y) in its client area, 1 x 14 pixels.
GUITHREADINFO SystemCaretInfo(HWND window, int x, int y);

// Handles every message waiting for the test's thread.
void PumpMessages();

#endif
