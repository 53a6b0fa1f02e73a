#include "pictures/caps_mark.h"

#include "platform/display_sizes.h"

#include "pictures/layout_class.h"
#include "pictures/tag_pictures.h"

#define CAPS_SET_SIZE (2 * LAYOUT_CLASS_COUNT)

struct CapsCursorEntry {
    bool tried;
    HCURSOR cursor;
};

// One entry per built-in cursor, in the order of the plain set: class * 2
// for the letter tag, + 1 for the flag.
static CapsCursorEntry CapsCursorSet[CAPS_SET_SIZE];

bool DrawCapsMark(CursorImage *image)
{
    const TagPictures *pictures = TagPicturesOfSize(image->width);
    if (image->size == 0 || pictures == NULL)
        return false;
    for (int y = pictures->markTop; y < pictures->markTop + pictures->markRows; ++y) {
        for (int x = pictures->markLeft; x < pictures->markLeft + 32; ++x) {
            int pixel = CapsMarkPixel(pictures, x, y);
            if (pixel >= 0)
                SetCursorImagePixel(image, x, y, pixel == 1);
        }
    }
    return true;
}

HCURSOR MakeCapsCursor(WORD resourceId, int size)
{
    CursorImage *image = ReadWorkImage(resourceId, size);
    if (image == NULL || !DrawCapsMark(image))
        return NULL;
    return CreateCursorFromImage(image);
}

// Marked before it is made, so a cursor that cannot be made is tried once.
static HCURSOR CapsCursor(int entryIndex, WORD resourceId)
{
    CapsCursorEntry *entry = &CapsCursorSet[entryIndex];
    if (!entry->tried) {
        entry->tried = true;
        entry->cursor = MakeCapsCursor(resourceId, CursorSize());
    }
    return entry->cursor;
}

HCURSOR CapsSymbolCursor(int layoutClass)
{
    if (layoutClass < 0 || layoutClass >= LAYOUT_CLASS_COUNT)
        return NULL;
    return CapsCursor(2 * layoutClass, SymbolCursorId(layoutClass));
}

HCURSOR CapsFlagCursor(int layoutClass)
{
    if (layoutClass < 0 || layoutClass >= LAYOUT_CLASS_COUNT)
        return NULL;
    return CapsCursor(2 * layoutClass + 1, FlagCursorId(layoutClass));
}
