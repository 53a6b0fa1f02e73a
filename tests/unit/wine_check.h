// Whether the unit tests run under Wine or on Windows itself. Wine's ntdll
// exports wine_get_version; Windows' ntdll has no such export.
//
// A few system answers differ between the two (the names of keys, the
// identifiers inside a message box, which hot keys the system keeps for
// itself, whether a test program may take the foreground); the tests that
// meet one ask here and accept either answer, or skip with the reason.
#ifndef ORU_TEST_WINE_CHECK_H
#define ORU_TEST_WINE_CHECK_H

#include "platform/system_calls.h"

typedef AnyFunction (*ExportLookup)(HMODULE module, const char *name);

// Asks lookUp for wine_get_version in the loaded ntdll. The look-up is a
// parameter so that a test can answer in place of the system; the program's
// call table is not used, since many tests put fakes there.
bool RunningUnderWine(ExportLookup lookUp);

// The same question to the system's own export table (ModuleExport).
bool RunningUnderWine();

#endif
