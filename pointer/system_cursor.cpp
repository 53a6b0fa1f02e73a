#include "pointer/system_cursor.h"

#include "platform/system_calls.h"
#include "platform/windows_version.h"

#ifndef OCR_IBEAM
#define OCR_IBEAM 32513
#endif

typedef BOOL (WINAPI *SetSystemCursorFunction)(HCURSOR cursor, DWORD id);

// Looked up afresh at every call and never imported, so the program still
// loads where user32 lacks it. The bare name loads nothing: it finds the
// user32 that the loader mapped for the program's own imports.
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
// A copy the system refused is still ours, and is destroyed at once: the
// install is retried at every change of window, and each refusal would
// otherwise leave one cursor behind.
bool SetIBeamCursor(HCURSOR cursor)
{
    SetSystemCursorFunction setSystemCursor = FindSetSystemCursor();
    if (setSystemCursor == NULL)
        return false;
    HCURSOR copy = NULL;
    if (IsNtPlatform()) {
        copy = Sys.CopyIcon(cursor);
        cursor = copy;
    }
    bool accepted = setSystemCursor(cursor, OCR_IBEAM) != FALSE;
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
