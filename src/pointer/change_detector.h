// The last (thread, layout class) pair the poll has seen, and whether its
// cursor carried the Caps Lock mark.
#ifndef ORU_CHANGE_DETECTOR_H
#define ORU_CHANGE_DETECTOR_H

#include <windows.h>

struct ChangeDetectorPair {
    DWORD Thread;
    LONG Class;
    bool CapsLock;
};

extern ChangeDetectorPair ChangeDetector;

// Stores the pair; true when the thread or the class differed.
bool ChangeDetectorUpdate(DWORD thread, LONG layoutClass);

// The same with the Caps Lock state as a third part; ChangeDetectorUpdate
// is this with the state off.
bool ChangeDetectorUpdateMarked(DWORD thread, LONG layoutClass, bool capsLock);

// Back to (0, 0) without the mark, so that the next recognised window reports a change.
void ChangeDetectorReset();

#endif
