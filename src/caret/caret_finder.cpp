#include "caret/caret_finder.h"

#include "caret/caret_asking.h"
#include "caret/caret_dpi.h"

// The scale of the last system caret's window, kept while the caret stays
// in it.
static CaretScale SystemCaretScale;

// The system caret costs one call a tick; the accessible one is the caret
// thread's answer, asked for only where no system caret is.
bool FindCaret(const GUITHREADINFO *info, RECT *screen)
{
    if (info->hwndCaret == NULL)
        return AccessibleCaretOf(info->hwndFocus, screen);

    ForgetAccessibleCaret();
    MapCaretToScreen(info->hwndCaret, &info->rcCaret, screen, &SystemCaretScale);
    return screen->bottom > screen->top;
}

void ForgetCaretHostScale()
{
    CaretScale none = {};
    SystemCaretScale = none;
}
