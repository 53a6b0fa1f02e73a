// What a run that ends in an unhandled exception still does: give the user's
// cursors back.
#ifndef ORU_CRASH_FILTER_H
#define ORU_CRASH_FILTER_H

#include <windows.h>

// Makes the filter below the process's top-level exception filter; the one
// it replaces (the C runtime's, if any) is kept and still asked.
void InstallCrashFilter();

// Reloads the system cursors, then answers as the filter it replaced would
// have (or lets the search go on when there was none), so the process ends
// as it would have without it.
LONG WINAPI RestoreCursorsOnCrash(EXCEPTION_POINTERS *exception);

#endif
