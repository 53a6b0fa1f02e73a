#include "indicator/poll_tick.h"

#include "platform/system_calls.h"
#include "indicator/caret_tick.h"
#include "indicator/cursor_choice.h"
#include "pointer/input_scope.h"
#include "indicator/pointer_tick.h"
#include "settings/settings.h"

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

// The steady tick (same thread, same class, same Caps Lock state) makes five
// system calls in window scope and three in session scope, one more with the
// Caps Lock option on, and allocates nothing. A made tag costs calls only
// when its language is first met. The label beside the text cursor comes
// after the cursor, with the same answers about the foreground and the key;
// while its option is off it costs no call.
static void PollOnce()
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
        StopCaretTick();
        return;
    }
    // Without GetGUIThreadInfo (Windows 95, NT 4.0 before SP3) there is no
    // answer, and the label stays hidden.
    if (!asked)
        foreground = ReadForeground(&info);
    CaretTick(foreground);
}

// A tick never runs inside another: a message sent to the main window while
// a tick waits in a system call is handled there, and whatever it starts (a
// command, a menu's loop with its own timer messages) must not begin a
// second tick over the first one's half-done state.
void PollTick()
{
    static bool ticking;
    if (ticking)
        return;
    ticking = true;
    PollOnce();
    ticking = false;
}
