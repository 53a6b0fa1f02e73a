#include "indicator/cursor_set.h"

#include "platform/program_handles.h"
#include "platform/system_calls.h"
#include "indicator/layout_class.h"

#define CURSOR_SET_SIZE (2 * LAYOUT_CLASS_COUNT)

// One entry per cursor resource: class * 2 for the letter tag, + 1 for the flag.
struct IndicatorCursorEntry {
    bool tried;
    HCURSOR cursor;
};

static IndicatorCursorEntry IndicatorCursorSet[CURSOR_SET_SIZE];

// Loaded on first use as a shared image and kept as a private copy for the
// rest of the process. The entry is marked before the load, so a cursor that
// fails to load stays empty and is not tried again.
static HCURSOR IndicatorCursor(int entryIndex, WORD resourceId)
{
    IndicatorCursorEntry *entry = &IndicatorCursorSet[entryIndex];
    if (!entry->tried) {
        entry->tried = true;
        HANDLE image = LoadImageA(ModuleInstance, MAKEINTRESOURCEA(resourceId),
                                  IMAGE_CURSOR, 0, 0, LR_SHARED);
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
