// The marks of the option switches in the Options popup.
#ifndef ORU_OPTION_ITEMS_H
#define ORU_OPTION_ITEMS_H

#include <windows.h>

#include "settings/settings.h"

// "Other Languages", "Caps Lock" and "At the Text Cursor" checked while their
// option is on; "At the Text Cursor" greyed where the system cannot find the
// caret.
void CheckOptionItems(HMENU menu, const Settings *settings);

#endif
