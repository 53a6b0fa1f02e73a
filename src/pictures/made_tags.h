// Tags for keyboard languages outside the sixteen classes: the I-beam with
// the language's two-letter name, made when the language is first met and
// kept in a fixed table for the life of the process.
#ifndef ORU_MADE_TAGS_H
#define ORU_MADE_TAGS_H

#include <windows.h>

#include "pictures/cursor_image.h"
#include "pictures/layout_class.h"

#define MADE_TAG_TABLE_SIZE  32
#define MADE_TAG_CLASS_FIRST LAYOUT_CLASS_COUNT

// The class of a language outside the sixteen: MADE_TAG_CLASS_FIRST plus its
// entry in the table, the entry made (name asked, cursor drawn) the first
// time the language is met. -1 for a neutral language, one the system gives
// no name for or whose cursor could not be made, and a new language once
// the table is full.
int MadeTagClass(LANGID language);

// The cursor of a class that MadeTagClass gave, plain or with the Caps Lock
// mark (made on first use and kept), at the size of the plain cursors
// (CursorSize); NULL for any other class.
HCURSOR MadeTagCursor(int layoutClass, bool capsLock);

// The language's tag as the system names it, capital and small ("It"),
// into tag[3]; false when it has none.
bool LanguageTag(LANGID language, char *tag);

// Clears the image's tag box and draws the two letters of tag into it, black
// with a white outline; false (the image untouched) when the image's size
// has no letters or a character of tag is no letter A-Z, a-z.
bool DrawTag(CursorImage *image, const char *tag);

// A new cursor of size x size pixels: the I-beam with tag, with or without
// the Caps Lock mark.
HCURSOR MakeTagCursor(const char *tag, bool capsLock, int size);

#endif
