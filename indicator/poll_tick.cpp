#include "indicator/poll_tick.h"

#include "platform/system_calls.h"
#include "indicator/caps_mark.h"
#include "indicator/change_detector.h"
#include "indicator/cursor_set.h"
#include "indicator/layout_class.h"
#include "indicator/made_tags.h"
#include "indicator/system_cursor.h"
#include "settings/settings.h"

// The toggle bit of the key state is that of this thread, which never has
// the keyboard focus: the code relies on the system keeping a thread's
// toggle state of Caps Lock in step with the keyboard's as the thread reads
// its messages (the tick itself comes from the message loop), whichever
// window the key was pressed in. GetAsyncKeyState has no toggle bit.
static bool CapsLockOn()
{
    return (Sys.GetKeyState(VK_CAPITAL) & 1) != 0;
}

// The marked cursor when Caps Lock is on; the plain one while a marked one
// cannot be made.
static HCURSOR CursorForClass(int layoutClass, bool capsLock)
{
    if (layoutClass >= MADE_TAG_CLASS_FIRST) {
        HCURSOR marked = capsLock ? MadeTagCursor(layoutClass, true) : NULL;
        return marked != NULL ? marked : MadeTagCursor(layoutClass, false);
    }
    bool flags = (GetSettings()->Flags & FLAG_SHOW_FLAGS) != 0;
    HCURSOR marked = NULL;
    if (capsLock)
        marked = flags ? CapsFlagCursor(layoutClass) : CapsSymbolCursor(layoutClass);
    if (marked != NULL)
        return marked;
    return flags ? FlagCursor(layoutClass) : SymbolCursor(layoutClass);
}

// The steady tick (same thread, same class, same Caps Lock state) makes five
// system calls and allocates nothing; six with the Caps Lock option on. A
// made tag costs calls only when its language is first met.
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
    LANGID language = LOWORD((DWORD_PTR)layout);
    int layoutClass = ClassifyLayout(language);

    const Settings *settings = GetSettings();
    if (layoutClass == LAYOUT_UNRECOGNISED && settings->OtherLanguages)
        layoutClass = MadeTagClass(language);
    bool capsLock = layoutClass != LAYOUT_UNRECOGNISED && settings->CapsLock && CapsLockOn();

    bool changed = ChangeDetectorUpdateMarked(thread, layoutClass, capsLock);

    if (layoutClass == LAYOUT_UNRECOGNISED) {
        RestoreSystemCursors();
        ChangeDetectorReset();
        return;
    }
    if (changed)
        SetIBeamCursor(CursorForClass(layoutClass, capsLock));
}
