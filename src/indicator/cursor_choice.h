// What the indicator shows for a keyboard layout: its class, whether the
// Caps Lock mark goes with it, and the cursor that carries both. The cursor
// on the pointer and the label beside the text cursor choose alike.
#ifndef ORU_CURSOR_CHOICE_H
#define ORU_CURSOR_CHOICE_H

#include <windows.h>

// One of the sixteen classes for the layout's language; with Other
// Languages on, a made tag's class for any other; else LAYOUT_UNRECOGNISED.
int IndicatorClassOf(HKL layout);

// Forgets the Caps Lock state read during the previous tick.
void BeginTickKeys();

// Whether a cursor of this class carries the Caps Lock mark now: the option
// on, the class recognised and the key toggled on. The key is asked once a
// tick, at the first question that needs it.
bool CapsMarkShown(int layoutClass);

// The cursor of a class, with the Caps Lock mark when capsLock is set (the
// plain one while a marked one cannot be made); NULL when there is none.
HCURSOR CursorForClass(int layoutClass, bool capsLock);

#endif
