// The 32 indicator cursors, each loaded on first use and kept.
#ifndef ORU_CURSOR_SET_H
#define ORU_CURSOR_SET_H

#include <windows.h>

HCURSOR SymbolCursor(int layoutClass);
HCURSOR FlagCursor(int layoutClass);

// The shared image of a cursor resource at one of the cursor sizes
// (platform/display_sizes.h); the set loads its cursors at CursorSize().
HANDLE LoadCursorImage(WORD resourceId, int size);

#endif
