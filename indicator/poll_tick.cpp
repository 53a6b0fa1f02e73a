#include "indicator/poll_tick.h"

#include "platform/system_calls.h"
#include "indicator/change_detector.h"
#include "indicator/cursor_set.h"
#include "indicator/layout_class.h"
#include "indicator/system_cursor.h"
#include "settings/settings.h"

static HCURSOR CursorForClass(int layoutClass)
{
    if ((GetSettings()->Flags & FLAG_SHOW_FLAGS) != 0)
        return FlagCursor(layoutClass);
    return SymbolCursor(layoutClass);
}

// The steady tick (same thread, same class) makes five system calls and
// allocates nothing.
void PollTick()
{
    POINT point;
    // A pointer position that cannot be read (a secure desktop, for one) ends the tick untouched.
    if (!Sys.GetCursorPos(&point))
        return;

    HWND window = Sys.WindowFromPoint(point);
    if (!Sys.IsWindow(window))
        return;

    DWORD thread = Sys.GetWindowThreadProcessId(window, NULL);
    HKL layout = Sys.GetKeyboardLayout(thread);
    int layoutClass = ClassifyLayout(LOWORD((DWORD_PTR)layout));

    bool changed = ChangeDetectorUpdate(thread, layoutClass);

    if (layoutClass == LAYOUT_UNRECOGNISED) {
        RestoreSystemCursors();
        ChangeDetectorReset();
        return;
    }
    if (changed)
        SetIBeamCursor(CursorForClass(layoutClass));
}
