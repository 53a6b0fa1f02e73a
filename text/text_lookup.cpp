#include "text/text_lookup.h"
// (to be written)
char ActiveLanguagePath[MAX_PATH + 1];
int ReadLanguageValue(const char *, const char *, char *buffer, int) { buffer[0] = 0; return 0; }
void TextLookup(UINT, char *buffer, int) { buffer[0] = 0; }
void SetActiveLanguagePath(const char *) {}
