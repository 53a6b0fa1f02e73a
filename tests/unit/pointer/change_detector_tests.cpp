// The last (thread, class) pair and whether a new one differs.
#include <gtest/gtest.h>

#include "pointer/change_detector.h"

namespace {

struct Step {
    DWORD thread;
    LONG layoutClass;
    bool changed;
};

// Run from (0, 0); each step's pair must be stored whatever the outcome.
const Step Steps[] = {
    { 0, 0, false },
    { 10, 0, true },     // thread differs
    { 10, 0, false },
    { 10, 1, true },     // class differs
    { 11, 2, true },     // both differ: the class must be stored as well
    { 11, 2, false },
    { 12, 2, true },
    { 12, -1, true },
    { 12, -1, false },
    { 0xFFFFFFFF, -1, true },
    { 0xFFFFFFFF, 15, true },
    { 0, 0, true },
};

TEST(ChangeDetector, UpdateComparesAndStoresBothHalves)
{
    ChangeDetector.Thread = 0;
    ChangeDetector.Class = 0;
    int n = 0;
    for (const Step &s : Steps) {
        ++n;
        EXPECT_EQ(s.changed, ChangeDetectorUpdate(s.thread, s.layoutClass))
            << "step " << n << ": (" << s.thread << ", " << s.layoutClass << ")";
        EXPECT_EQ(s.thread, ChangeDetector.Thread) << "step " << n;
        EXPECT_EQ(s.layoutClass, ChangeDetector.Class) << "step " << n;
    }
}

TEST(ChangeDetector, ResetMakesTheNextEnglishWindowAChange)
{
    ChangeDetector.Thread = 42;
    ChangeDetector.Class = 0;
    ChangeDetectorReset();
    EXPECT_EQ(0u, ChangeDetector.Thread);
    EXPECT_EQ(0, ChangeDetector.Class);
    EXPECT_TRUE(ChangeDetectorUpdate(42, 0)) << "same thread and class as before the reset";
    ChangeDetectorReset();
    ChangeDetectorReset();
    EXPECT_EQ(0u, ChangeDetector.Thread);
    EXPECT_EQ(0, ChangeDetector.Class);
}

}  // namespace
