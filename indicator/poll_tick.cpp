#include "indicator/poll_tick.h"

#include "platform/system_calls.h"
#include "indicator/caret_tick.h"
#include "indicator/change_detector.h"
#include "indicator/cursor_choice.h"
#include "indicator/input_scope.h"
#include "indicator/layout_class.h"
#include "indicator/system_cursor.h"
#include "settings/settings.h"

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

// The foreground thread's focus, active window and caret, asked once a tick
// for whatever needs them; NULL when the system has no such query or it fails.
static const GUITHREADINFO *ReadForeground(GUITHREADINFO *info)
{
    if (Sys.GetGUIThreadInfo == NULL)
        return NULL;
    ZeroMemory(info, sizeof(*info));
    info->cbSize = sizeof(*info);
    return Sys.GetGUIThreadInfo(0, info) ? info : NULL;
}

// One language serves the session: the thread the next key press goes to,
// the foreground thread's focus, else its active window, is shown wherever
// the pointer is (the I-beam is one shape for the whole screen). Without an
// answer that names one (no window in front, a secure desktop) the tick
// changes nothing.
static void ShowKeyboardTarget(const GUITHREADINFO *info)
{
    if (info == NULL)
        return;
    HWND target = info->hwndFocus != NULL ? info->hwndFocus : info->hwndActive;
    if (target == NULL)
        return;
    ShowLayoutOfThread(Sys.GetWindowThreadProcessId(target, NULL));
}

// The steady tick (same thread, same class, same Caps Lock state) makes five
// system calls in window scope and three in session scope, one more with the
// Caps Lock option on, and allocates nothing. A made tag costs calls only
// when its language is first met. The picture beside the text cursor comes
// after the cursor, with the same answers about the foreground and the key;
// while its option is off it costs no call.
void PollTick()
{
    BeginTickKeys();
    GUITHREADINFO info;
    const GUITHREADINFO *foreground = NULL;
    bool asked = false;
    if (SessionInputScope()) {
        foreground = ReadForeground(&info);
        asked = true;
        ShowKeyboardTarget(foreground);
    } else {
        ShowWindowUnderPointer();
    }

    if (!GetSettings()->TextCursor) {
        HideCaretPicture();
        return;
    }
    // Without GetGUIThreadInfo (Windows 95, NT 4.0 before SP3) there is no
    // answer, and the picture stays hidden.
    if (!asked)
        foreground = ReadForeground(&info);
    CaretTick(foreground);
}
