// Searches and comparisons over ANSI text. The searches step over the
// double-byte characters of the system's code page, as the system's own
// path functions do: the second byte of such a character may look like a
// backslash, a slash or a dot (in code page 932, 0x95 0x5C is one
// character), and is never taken for one.
#ifndef ORU_ANSI_TEXT_H
#define ORU_ANSI_TEXT_H

#include <windows.h>

// The next character of text: two bytes on for a lead byte followed by its
// second byte, else one.
const char *NextCharacter(const char *text);

// The first character c of text, or NULL when it has none.
const char *FindCharacter(const char *text, char c);

// The last character c of text, or NULL when it has none.
const char *FindLastCharacter(const char *text, char c);

// The file name and extension of a path: what follows its drive ("C:", when
// the second character is a colon) and its last backslash or slash.
const char *FileNameOfPath(const char *path);

// Whether two texts hold the same bytes, with no locale rules: lstrcmpA
// compares by the rules of the user's language, which a value read from a
// file or a file name must not depend on.
bool SameText(const char *first, const char *second);

#endif
