// Replacing the system I-beam cursor and putting the user's cursors back.
#ifndef ORU_SYSTEM_CURSOR_H
#define ORU_SYSTEM_CURSOR_H

#include <windows.h>

bool SetIBeamCursor(HCURSOR cursor);
bool RestoreSystemCursors();

#endif
