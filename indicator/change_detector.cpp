#include "indicator/change_detector.h"
// (to be written)
ChangeDetectorPair ChangeDetector;
bool ChangeDetectorUpdate(DWORD, LONG) { return false; }
void ChangeDetectorReset() {}
