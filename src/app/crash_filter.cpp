#include "app/crash_filter.h"

#include "pointer/system_cursor.h"

static LPTOP_LEVEL_EXCEPTION_FILTER PreviousFilter;

// Runs in whichever thread faulted, with the program in an unknown state: it
// touches only the system's cursor scheme and the filter it replaced.
LONG WINAPI RestoreCursorsOnCrash(EXCEPTION_POINTERS *exception)
{
    RestoreSystemCursors();
    if (PreviousFilter != NULL)
        return PreviousFilter(exception);
    return EXCEPTION_CONTINUE_SEARCH;
}

// Installed a second time, the filter would find itself as the one it
// replaced and call itself for ever; the first one replaced is kept.
void InstallCrashFilter()
{
    LPTOP_LEVEL_EXCEPTION_FILTER previous = SetUnhandledExceptionFilter(RestoreCursorsOnCrash);
    if (previous != RestoreCursorsOnCrash)
        PreviousFilter = previous;
}
