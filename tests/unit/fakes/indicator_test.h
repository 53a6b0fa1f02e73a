// The fixture of the tests of the pointer, the pictures and the tick: the
// pointer's fakes (fakes/fake_world.h), the module instance and a change
// detector at (0, 0); the settings' Flags and both option switches are put
// back after the test, and the table.
#ifndef ORU_TEST_INDICATOR_TEST_H
#define ORU_TEST_INDICATOR_TEST_H

#include <gtest/gtest.h>

#include "cursor_pictures.h"
#include "fakes/fake_world.h"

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

#endif
