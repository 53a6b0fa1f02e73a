#include "text/translate.h"
// (to be written)
void TranslateMenu(HMENU, const char *) {}
void TranslateDialog(HWND, const char *) {}
