// Texts by string identifier, from the active language file or built in.
#ifndef ORU_TEXT_LOOKUP_H
#define ORU_TEXT_LOOKUP_H

#include <windows.h>

#define LANGUAGE_VALUE_LIMIT MAX_PATH

// A key that is a number ("%u"): the ten digits of a 32-bit value and the
// terminator.
#define NUMBER_KEY_SIZE 11

// Full path of the active language file; empty for the built-in texts.
extern char ActiveLanguagePath[MAX_PATH + 1];

int ReadLanguageValue(const char *section, const char *key, char *buffer, int limit);
void TextLookup(UINT stringId, char *buffer, int bufferSize);
void SetActiveLanguagePath(const char *path);

// Appends text to the terminated text already in buffer, a buffer of size
// characters (size counts the terminator), cut to the room that is left.
void AppendCut(char *buffer, size_t size, const char *text);

#endif
