// The Language popup: the language files beside the program.
#ifndef ORU_LANGUAGE_MENU_H
#define ORU_LANGUAGE_MENU_H

#include <windows.h>

void InitLanguagePopup(HMENU popup);
void BuildLanguageMenu(HMENU popup);
void AppendLanguageItem(HMENU popup, int index, const char *fileName, bool isCurrent);
bool HandleLanguageCommand(WPARAM commandId);
void UseBuiltInTexts();

// The catalogue of file names found, in the order of the search.
int LanguageCatalogueCount();
const char *LanguageCatalogueEntry(int index);

// The file name that a language item's identifier stands for, or null.
const char *LanguageItemFile(UINT commandId);

#endif
