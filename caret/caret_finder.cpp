#include "caret/caret_finder.h"

#include "platform/system_calls.h"
#include "caret/accessible_caret.h"

// The system caret costs one call a tick; the accessible one is asked only
// where no system caret is, and costs a round trip to the focus window.
bool FindCaret(const GUITHREADINFO *info, RECT *screen)
{
    if (info->hwndCaret == NULL)
        return AccessibleCaret(info->hwndFocus, screen);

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
