#include "caret/caret_finder.h"

#include "platform/system_calls.h"
#include "caret/caret_asking.h"

// The system caret costs one call a tick; the accessible one is the caret
// thread's answer, asked for only where no system caret is.
bool FindCaret(const GUITHREADINFO *info, RECT *screen)
{
    if (info->hwndCaret == NULL)
        return AccessibleCaretOf(info->hwndFocus, screen);

    ForgetAccessibleCaret();
    *screen = info->rcCaret;
    Sys.MapWindowPoints(info->hwndCaret, NULL, (LPPOINT)screen, 2);
    // A window laid out right to left maps the two corners mirrored.
    if (screen->left > screen->right) {
        LONG left = screen->left;
        screen->left = screen->right;
        screen->right = left;
    }
    return screen->bottom > screen->top;
}
