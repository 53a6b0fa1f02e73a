#include "pointer/change_detector.h"

ChangeDetectorPair ChangeDetector;

// Every part is compared and stored every time; no short cut.
bool ChangeDetectorUpdate(DWORD thread, LONG layoutClass)
{
    return ChangeDetectorUpdateMarked(thread, layoutClass, false);
}

bool ChangeDetectorUpdateMarked(DWORD thread, LONG layoutClass, bool capsLock)
{
    bool changed = false;
    if (ChangeDetector.Thread != thread) {
        ChangeDetector.Thread = thread;
        changed = true;
    }
    if (ChangeDetector.Class != layoutClass) {
        ChangeDetector.Class = layoutClass;
        changed = true;
    }
    if (ChangeDetector.CapsLock != capsLock) {
        ChangeDetector.CapsLock = capsLock;
        changed = true;
    }
    return changed;
}

// No window's thread has the identifier 0, so after the reset the next
// recognised window reports a change, class 0 (English) included.
void ChangeDetectorReset()
{
    ChangeDetectorUpdate(0, 0);
}
