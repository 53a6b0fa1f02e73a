#include "pointer/system_cursor.h"

#include "platform/system_calls.h"
#include "platform/windows_version.h"

#ifndef OCR_IBEAM
#define OCR_IBEAM 32513
#endif

// NT takes over (and later destroys) the handle it is given, so it gets a
// copy and the kept cursor stays usable; the 9x line gets the cursor itself.
// A copy the system refused is still ours, and is destroyed at once: the
// install is retried at every change of window, and each refusal would
// otherwise leave one cursor behind.
bool SetIBeamCursor(HCURSOR cursor)
{
    // Never imported, so the program still loads where user32 lacks it.
    if (Sys.SetSystemCursor == NULL)
        return false;
    HCURSOR copy = NULL;
    if (IsNtPlatform()) {
        copy = Sys.CopyIcon(cursor);
        cursor = copy;
    }
    bool accepted = Sys.SetSystemCursor(cursor, OCR_IBEAM) != FALSE;
    if (!accepted && copy != NULL)
        DestroyCursor(copy);
    return accepted;
}

// Reloads every system cursor from the user's scheme; nothing is written to
// the profile and nothing broadcast.
bool RestoreSystemCursors()
{
    return Sys.SystemParametersInfoA(SPI_SETCURSORS, 0, NULL, 0) == 1;
}
