/*
 * Reads the system's cursor and icon widths once and answers later questions from the kept values.
 */
#include "platform/display_sizes.h"

#include <windows.h>

struct DisplaySizes {
    bool read;
    int cursor;
    int smallIcon;
    int largeIcon;
};

// Zeroed at start, so read is false until the first question.
static DisplaySizes Sizes;

int ChooseCursorSize(int systemCursorWidth)
{
    static const int sizes[] = { CURSOR_SIZE_SMALL, CURSOR_SIZE_MEDIUM, CURSOR_SIZE_LARGE };
    int best = sizes[0];
    for (int size : sizes) {
        int distance = size > systemCursorWidth ? size - systemCursorWidth : systemCursorWidth - size;
        int bestDistance = best > systemCursorWidth ? best - systemCursorWidth : systemCursorWidth - best;
        // With the sizes in rising order, the equal sign lets the larger win a tie: a width of 40
        // is 8 from both 32 and 48 and gives 48.
        if (distance <= bestDistance)
            best = size;
    }
    return best;
}

static const DisplaySizes *ReadDisplaySizes()
{
    if (!Sizes.read) {
        Sizes.read = true;
        Sizes.cursor = ChooseCursorSize(GetSystemMetrics(SM_CXCURSOR));
        Sizes.smallIcon = GetSystemMetrics(SM_CXSMICON);
        Sizes.largeIcon = GetSystemMetrics(SM_CXICON);
    }
    return &Sizes;
}

int CursorSize()
{
    return ReadDisplaySizes()->cursor;
}

int SmallIconSize()
{
    return ReadDisplaySizes()->smallIcon;
}

int LargeIconSize()
{
    return ReadDisplaySizes()->largeIcon;
}
