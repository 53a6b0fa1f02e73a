#include "indicator/pointer_tick.h"

#include "platform/system_calls.h"
#include "indicator/cursor_choice.h"
#include "indicator/layout_thread.h"
#include "pictures/layout_class.h"
#include "pointer/change_detector.h"
#include "pointer/system_cursor.h"

// Shows the layout of the thread that will take the next key press: installs
// its cursor when the thread, the class or the Caps Lock mark changed, and
// gives the user's cursors back for a layout the indicator has no cursor for.
static void ShowLayoutOfThread(DWORD thread)
{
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

void ShowWindowUnderPointer()
{
    POINT point;
    // A pointer position that cannot be read (a secure desktop, for one) ends the tick untouched.
    if (!Sys.GetCursorPos(&point))
        return;

    HWND window = Sys.WindowFromPoint(point);
    if (!Sys.IsWindow(window))
        return;

    ShowLayoutOfThread(LayoutThreadOf(LAYOUT_FOR_POINTER, window, Sys.GetWindowThreadProcessId(window, NULL)));
}

// The I-beam is one shape for the whole screen, so in this scope it tells
// the language that typing gives wherever the pointer is.
void ShowKeyboardTarget(const GUITHREADINFO *info)
{
    if (info == NULL)
        return;
    HWND target = info->hwndFocus != NULL ? info->hwndFocus : info->hwndActive;
    if (target == NULL)
        return;
    ShowLayoutOfThread(LayoutThreadOf(LAYOUT_FOR_POINTER, target, Sys.GetWindowThreadProcessId(target, NULL)));
}
