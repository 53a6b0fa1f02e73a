// Replacing menu and dialog texts from one section of the active language file.
#ifndef ORU_TRANSLATE_H
#define ORU_TRANSLATE_H

#include <windows.h>

void TranslateMenu(HMENU menu, const char *section);
void TranslateDialog(HWND dialog, const char *section);

#endif
