#include "pictures/cursor_set.h"

#include "platform/display_sizes.h"
#include "platform/program_handles.h"
#include "platform/system_calls.h"
#include "pictures/layout_class.h"

#define CURSOR_SET_SIZE (2 * LAYOUT_CLASS_COUNT)

// One entry per cursor resource: class * 2 for the letter tag, + 1 for the flag.
struct IndicatorCursorEntry {
    bool tried;
    HCURSOR cursor;
};

static IndicatorCursorEntry IndicatorCursorSet[CURSOR_SET_SIZE];

// Every cursor resource holds a 32-pixel image first, then 48 and 64. The
// 32-pixel image is loaded at the resource's own size (0 by 0, which takes the
// first image), the others by their size; at the system's cursor size a
// shared image is the one the system itself would load.
HANDLE LoadCursorImage(WORD resourceId, int size)
{
    int asked = size == CURSOR_SIZE_SMALL ? 0 : size;
    return LoadImageA(ModuleInstance, MAKEINTRESOURCEA(resourceId), IMAGE_CURSOR, asked, asked, LR_SHARED);
}

// Loaded on first use as a shared image and kept as a private copy for the
// rest of the process. The entry is marked before the load, so a cursor that
// fails to load stays empty and is not tried again.
static HCURSOR IndicatorCursor(int entryIndex, WORD resourceId)
{
    IndicatorCursorEntry *entry = &IndicatorCursorSet[entryIndex];
    if (!entry->tried) {
        entry->tried = true;
        HANDLE image = LoadCursorImage(resourceId, CursorSize());
        if (image != NULL)
            entry->cursor = Sys.CopyIcon((HICON)image);
    }
    return entry->cursor;
}

HCURSOR SymbolCursor(int layoutClass)
{
    if (layoutClass < 0 || layoutClass >= LAYOUT_CLASS_COUNT)
        return NULL;
    return IndicatorCursor(2 * layoutClass, SymbolCursorId(layoutClass));
}

HCURSOR FlagCursor(int layoutClass)
{
    if (layoutClass < 0 || layoutClass >= LAYOUT_CLASS_COUNT)
        return NULL;
    return IndicatorCursor(2 * layoutClass + 1, FlagCursorId(layoutClass));
}
