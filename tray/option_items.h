// The check marks of the option switches in the Options popup.
#ifndef ORU_OPTION_ITEMS_H
#define ORU_OPTION_ITEMS_H

#include <windows.h>

#include "settings/settings.h"

// "Other Languages" and "Caps Lock" checked while their option is on.
void CheckOptionItems(HMENU menu, const Settings *settings);

#endif
