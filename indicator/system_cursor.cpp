#include "indicator/system_cursor.h"

#include "app/system_calls.h"
#include "app/windows_version.h"

#ifndef OCR_IBEAM
#define OCR_IBEAM 32513
#endif

typedef BOOL (WINAPI *SetSystemCursorFunction)(HCURSOR cursor, DWORD id);

// Looked up afresh at every call and never imported, so the program still
// loads where user32 lacks it.
static SetSystemCursorFunction FindSetSystemCursor()
{
    HMODULE user32 = GetModuleHandleA("user32.dll");
    if (user32 == NULL)
        return NULL;
    FARPROC found = Sys.GetProcAddress(user32, "SetSystemCursor");
    return (SetSystemCursorFunction)(void (*)(void))found;
}

// NT takes over (and later destroys) the handle it is given, so it gets a
// copy and the kept cursor stays usable; the 9x line gets the cursor itself.
bool SetIBeamCursor(HCURSOR cursor)
{
    SetSystemCursorFunction setSystemCursor = FindSetSystemCursor();
    if (setSystemCursor == NULL)
        return false;
    if (IsNtPlatform())
        cursor = Sys.CopyIcon(cursor);
    return setSystemCursor(cursor, OCR_IBEAM) != FALSE;
}

// Reloads every system cursor from the user's scheme; nothing is written to
// the profile and nothing broadcast.
bool RestoreSystemCursors()
{
    return Sys.SystemParametersInfoA(SPI_SETCURSORS, 0, NULL, 0) == 1;
}
