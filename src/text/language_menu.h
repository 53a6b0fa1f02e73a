// The Language popup: the language files beside the program.
#ifndef ORU_LANGUAGE_MENU_H
#define ORU_LANGUAGE_MENU_H

#include <windows.h>

void InitLanguagePopup(HMENU popup);
void BuildLanguageMenu(HMENU popup);
// Appends the item of the file opened by fileName beside the program, shown
// under its "LANGUAGE" value where readsLanguageName and the value is not
// empty, else under its file name.
void AppendLanguageItem(HMENU popup, int index, const char *fileName, bool readsLanguageName);
bool HandleLanguageCommand(WPARAM commandId);
void UseBuiltInTexts();

// The catalogue of the names the files found are opened by, in the order
// of the search.
int LanguageCatalogueCount();
const char *LanguageCatalogueEntry(int index);

// The file name that a language item's identifier stands for, or null.
const char *LanguageItemFile(UINT commandId);

#endif
