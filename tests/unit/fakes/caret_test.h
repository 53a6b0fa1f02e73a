// The fixture of the caret's tests: the caret's fakes (fakes/fake_world.h),
// the module instance, both options off and letter tags shown; the display
// mode and the option switches are put back after the test, and the table,
// and the label destroyed.
#ifndef ORU_TEST_CARET_TEST_H
#define ORU_TEST_CARET_TEST_H

#include <gtest/gtest.h>
#include <windows.h>

#include "cursor_pictures.h"
#include "fakes/fake_world.h"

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

// Handles the test thread's messages until the caret thread has published
// count answers since the test began, for at most 5 s.
bool PumpUntilAnswers(LONG count);

// The label's window, when it shows.
bool LabelShown(RECT *place);

#endif
