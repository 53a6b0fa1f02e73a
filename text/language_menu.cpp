#include "text/language_menu.h"
// (to be written)
void InitLanguagePopup(HMENU) {}
void BuildLanguageMenu(HMENU) {}
void AppendLanguageItem(HMENU, int, const char *, bool) {}
bool HandleLanguageCommand(WPARAM) { return false; }
void UseBuiltInTexts() {}
int LanguageCatalogueCount() { return 0; }
const char *LanguageCatalogueEntry(int) { return 0; }
const char *LanguageItemFile(UINT) { return 0; }
