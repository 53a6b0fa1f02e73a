#include "indicator/cursor_choice.h"

#include "platform/system_calls.h"
#include "pictures/caps_mark.h"
#include "pictures/cursor_set.h"
#include "pictures/layout_class.h"
#include "pictures/made_tags.h"
#include "settings/settings.h"

// The key as read in this tick: asked at most once between two BeginTickKeys.
static bool CapsLockRead;
static bool CapsLockToggled;

int IndicatorClassOf(HKL layout)
{
    LANGID language = LOWORD((DWORD_PTR)layout);
    int layoutClass = ClassifyLayout(language);
    if (layoutClass == LAYOUT_UNRECOGNISED && GetSettings()->OtherLanguages)
        layoutClass = MadeTagClass(language);
    return layoutClass;
}

void BeginTickKeys()
{
    CapsLockRead = false;
}

// The toggle bit of the key state is that of this thread, which never has
// the keyboard focus: the code relies on the system keeping a thread's
// toggle state of Caps Lock in step with the keyboard's as the thread reads
// its messages (the tick itself comes from the message loop), whichever
// window the key was pressed in. GetAsyncKeyState has no toggle bit.
static bool CapsLockOn()
{
    if (!CapsLockRead) {
        CapsLockToggled = (Sys.GetKeyState(VK_CAPITAL) & 1) != 0;
        CapsLockRead = true;
    }
    return CapsLockToggled;
}

bool CapsMarkShown(int layoutClass)
{
    return layoutClass != LAYOUT_UNRECOGNISED && GetSettings()->CapsLock && CapsLockOn();
}

HCURSOR CursorForClass(int layoutClass, bool capsLock)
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
