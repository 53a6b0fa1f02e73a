// The Caps Lock mark: drawn into a cursor's image, and the 32 built-in
// cursors with the mark, each made on first use and kept.
#ifndef ORU_CAPS_MARK_H
#define ORU_CAPS_MARK_H

#include <windows.h>

#include "pictures/cursor_image.h"

// Draws the mark of the image's size into it; false (and the image
// untouched) when there is no mark of that size.
bool DrawCapsMark(CursorImage *image);

// A class's letter-tag or flag cursor with the mark (class 0 to 15), at the
// size the plain ones are loaded at (CursorSize); NULL when it cannot be made.
HCURSOR CapsSymbolCursor(int layoutClass);
HCURSOR CapsFlagCursor(int layoutClass);

// A new cursor: cursor resource resourceId at size x size pixels with the
// mark drawn over it.
HCURSOR MakeCapsCursor(WORD resourceId, int size);

#endif
