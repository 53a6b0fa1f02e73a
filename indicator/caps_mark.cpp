#include "indicator/caps_mark.h"

#include "platform/display_sizes.h"

#include "indicator/layout_class.h"
#include "indicator/tag_pictures.h"

#define CAPS_SET_SIZE (2 * LAYOUT_CLASS_COUNT)

struct CapsCursorEntry {
    bool tried;
    HCURSOR cursor;
};

// One entry per built-in cursor, in the order of the plain set: class * 2
// for the letter tag, + 1 for the flag.
static CapsCursorEntry CapsCursorSet[CAPS_SET_SIZE];

// The one buffer the marked pictures are drawn in before they become cursors.
static CursorImage MarkImage;

bool DrawCapsMark(CursorImage *image)
{
    const TagPictures *pictures = TagPicturesOfSize(image->width);
    if (image->size == 0 || pictures == NULL)
        return false;
    for (int i = 0; i < pictures->markPixels; ++i) {
        const MarkPixel *p = &pictures->mark[i];
        SetCursorImagePixel(image, p->x, p->y, p->white != 0);
    }
    return true;
}

HCURSOR MakeCapsCursor(WORD resourceId, int size)
{
    if (!ReadCursorResource(resourceId, size, &MarkImage) || MarkImage.width != size || !DrawCapsMark(&MarkImage))
        return NULL;
    return CreateCursorFromImage(&MarkImage);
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
