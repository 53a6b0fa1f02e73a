#include "indicator/poll_tick.h"

#include "platform/system_calls.h"
#include "indicator/change_detector.h"
#include "indicator/cursor_choice.h"
#include "indicator/layout_class.h"
#include "indicator/system_cursor.h"

// The steady tick (same thread, same class, same Caps Lock state) makes five
// system calls and allocates nothing; six with the Caps Lock option on. A
// made tag costs calls only when its language is first met.
void PollTick()
{
    BeginTickKeys();

    POINT point;
    // A pointer position that cannot be read (a secure desktop, for one) ends the tick untouched.
    if (!Sys.GetCursorPos(&point))
        return;

    HWND window = Sys.WindowFromPoint(point);
    if (!Sys.IsWindow(window))
        return;

    DWORD thread = Sys.GetWindowThreadProcessId(window, NULL);
    int layoutClass = IndicatorClassOf(Sys.GetKeyboardLayout(thread));
    bool capsLock = CapsMarkShown(layoutClass);

    bool changed = ChangeDetectorUpdateMarked(thread, layoutClass, capsLock);

    if (layoutClass == LAYOUT_UNRECOGNISED) {
        RestoreSystemCursors();
        ChangeDetectorReset();
        return;
    }
    if (changed)
        SetIBeamCursor(CursorForClass(layoutClass, capsLock));
}
