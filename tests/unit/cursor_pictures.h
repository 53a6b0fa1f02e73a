// Reading cursors' pixels inside the test process, and telling which of the
// program's cursor resources a kept cursor was copied from.
#ifndef ORU_TEST_CURSOR_PICTURES_H
#define ORU_TEST_CURSOR_PICTURES_H

#include <windows.h>

#include <vector>

// The resource (101 to 142) a kept indicator cursor was copied from (by the
// CopyIcon fake, fakes/fake_world.h); 0 when
// it was not copied from any of them.
WORD ResourceIdOf(HCURSOR cursor);

// The 32 cursor resource identifiers.
extern const WORD IndicatorCursorIds[32];

// The pixels of a cursor, read inside this process: one entry per pixel, row
// by row from the top, -1 where it is transparent, else 0xRRGGBB; the
// hotspot beside them. Empty when the cursor cannot be read.
struct CursorPicture {
    int width;
    int height;
    POINT hotspot;
    std::vector<int> pixels;
    int At(int x, int y) const { return pixels[y * width + x]; }
};
CursorPicture ReadCursorPicture(HCURSOR cursor);

// The picture of cursor resource id, as the system loads it: at its own
// size, or its image of size x size pixels.
CursorPicture ResourcePicture(WORD id);
CursorPicture ResourcePicture(WORD id, int size);

// The cursor sizes and the I-beam's hotspot at each.
struct CursorSizeCase {
    int size;
    POINT hotspot;
};
extern const CursorSizeCase CursorSizes[3];

#endif
