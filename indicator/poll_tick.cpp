#include "indicator/poll_tick.h"

#include "platform/system_calls.h"
#include "indicator/change_detector.h"
#include "indicator/cursor_choice.h"
#include "indicator/input_scope.h"
#include "indicator/layout_class.h"
#include "indicator/system_cursor.h"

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

// Each window keeps its own language: the one under the pointer is shown.
static void ShowWindowUnderPointer()
{
    POINT point;
    // A pointer position that cannot be read (a secure desktop, for one) ends the tick untouched.
    if (!Sys.GetCursorPos(&point))
        return;

    HWND window = Sys.WindowFromPoint(point);
    if (!Sys.IsWindow(window))
        return;

    ShowLayoutOfThread(Sys.GetWindowThreadProcessId(window, NULL));
}

// The foreground thread's keyboard focus, else its active window; NULL when
// the query fails or names neither (no foreground window, a secure desktop).
static HWND KeyboardTarget(GUITHREADINFO *info)
{
    if (Sys.GetGUIThreadInfo == NULL)
        return NULL;
    info->cbSize = sizeof(*info);
    if (!Sys.GetGUIThreadInfo(0, info))
        return NULL;
    return info->hwndFocus != NULL ? info->hwndFocus : info->hwndActive;
}

// One language serves the session: the thread the next key press goes to is
// shown, wherever the pointer is (the I-beam is one shape for the whole screen).
static void ShowKeyboardTarget()
{
    GUITHREADINFO info;
    HWND target = KeyboardTarget(&info);
    if (target == NULL)
        return;
    ShowLayoutOfThread(Sys.GetWindowThreadProcessId(target, NULL));
}

// The steady tick (same thread, same class, same Caps Lock state) makes five
// system calls in window scope and three in session scope, one more with the
// Caps Lock option on, and allocates nothing. A made tag costs calls only
// when its language is first met.
void PollTick()
{
    BeginTickKeys();
    if (SessionInputScope())
        ShowKeyboardTarget();
    else
        ShowWindowUnderPointer();
}
