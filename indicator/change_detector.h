// The last (thread, layout class) pair the poll has seen.
#ifndef ORU_CHANGE_DETECTOR_H
#define ORU_CHANGE_DETECTOR_H

#include <windows.h>

struct ChangeDetectorPair {
    DWORD Thread;
    LONG Class;
};

extern ChangeDetectorPair ChangeDetector;

// Stores the pair; true when the thread or the class differed.
bool ChangeDetectorUpdate(DWORD thread, LONG layoutClass);

// Back to (0, 0), so that the next recognised window reports a change.
void ChangeDetectorReset();

#endif
