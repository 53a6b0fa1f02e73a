#include "pictures/made_tags.h"

#include <string.h>

#include "platform/display_sizes.h"
#include "platform/system_calls.h"
#include "res/resource.h"
#include "text/ascii_case.h"
#include "pictures/caps_mark.h"
#include "pictures/tag_pictures.h"

#ifndef LOCALE_SISO639LANGNAME
#define LOCALE_SISO639LANGNAME 0x59
#endif

struct MadeTagEntry {
    LANGID language;
    char tag[3];
    HCURSOR cursor;
    bool capsTried;
    HCURSOR capsCursor;
};

// Filled from the front; an entry whose cursor is empty stands for a
// language that has no tag, so that it is not asked about again.
static MadeTagEntry MadeTags[MADE_TAG_TABLE_SIZE];
static int MadeTagCount;

static bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The ISO 639 name where the system has it ("it"). Windows 95 does not know
// that query; there the first two letters of the abbreviated name ("ITA")
// stand for it. A name of any other length from the first query (a
// three-letter ISO code, for a language without a two-letter one) gives no tag.
bool LanguageTag(LANGID language, char *tag)
{
    memset(tag, 0, 3);
    if (PRIMARYLANGID(language) == LANG_NEUTRAL)
        return false;
    LCID locale = MAKELCID(language, SORT_DEFAULT);
    char name[10];
    memset(name, 0, sizeof(name));
    if (Sys.GetLocaleInfoA(locale, LOCALE_SISO639LANGNAME, name, sizeof(name)) > 0 && name[0] != '\0') {
        if (lstrlenA(name) != 2)
            return false;
    } else {
        memset(name, 0, sizeof(name));
        if (Sys.GetLocaleInfoA(locale, LOCALE_SABBREVLANGNAME, name, sizeof(name)) <= 0)
            return false;
    }
    if (!IsAsciiLetter(name[0]) || !IsAsciiLetter(name[1]))
        return false;
    tag[0] = UpperAscii(name[0]);
    tag[1] = LowerAscii(name[1]);
    return true;
}

static bool LetterInk(const TagPictures *pictures, const TagLetter *letter, int column, int x, int y)
{
    return TagLetterInk(pictures, letter, x - column, y - pictures->top);
}

struct TagLayout {
    const TagPictures *pictures;
    const TagLetter *first;
    const TagLetter *second;
    int secondColumn;
};

static bool TagInk(const TagLayout *layout, int x, int y)
{
    return LetterInk(layout->pictures, layout->first, layout->pictures->left, x, y) ||
           LetterInk(layout->pictures, layout->second, layout->secondColumn, x, y);
}

// The outline is every pixel within the outline's width of a black one,
// diagonals included, as in the built-in tags.
static bool NextToInk(const TagLayout *layout, int x, int y)
{
    int w = layout->pictures->outline;
    for (int dy = -w; dy <= w; ++dy) {
        for (int dx = -w; dx <= w; ++dx) {
            if (TagInk(layout, x + dx, y + dy))
                return true;
        }
    }
    return false;
}

bool DrawTag(CursorImage *image, const char *tag)
{
    const TagPictures *pictures = image->size != 0 ? TagPicturesOfSize(image->width) : NULL;
    if (pictures == NULL || tag == NULL || tag[0] == '\0')
        return false;
    TagLayout layout;
    layout.pictures = pictures;
    layout.first = FindTagLetter(pictures, tag[0]);
    layout.second = FindTagLetter(pictures, tag[1]);
    if (layout.first == NULL || layout.second == NULL)
        return false;
    int firstRoom = layout.first->width > pictures->advance ? layout.first->width : pictures->advance;
    layout.secondColumn = pictures->left + firstRoom + pictures->gap;

    const PixelBox *box = &pictures->box;
    for (int y = box->top; y <= box->bottom; ++y) {
        for (int x = box->left; x <= box->right; ++x) {
            if (TagInk(&layout, x, y))
                SetCursorImagePixel(image, x, y, false);
            else if (NextToInk(&layout, x, y))
                SetCursorImagePixel(image, x, y, true);
            else
                ClearCursorImagePixel(image, x, y);
        }
    }
    return true;
}

// Drawn over the En letter-tag cursor: its I-beam, hotspot and monochrome
// format are those of every letter-tag cursor, and its tag is cleared first.
HCURSOR MakeTagCursor(const char *tag, bool capsLock, int size)
{
    CursorImage *image = ReadWorkImage(IDCUR_EN_SYMBOL, size);
    if (image == NULL || !DrawTag(image, tag))
        return NULL;
    if (capsLock && !DrawCapsMark(image))
        return NULL;
    return CreateCursorFromImage(image);
}

int MadeTagClass(LANGID language)
{
    if (PRIMARYLANGID(language) == LANG_NEUTRAL)
        return LAYOUT_UNRECOGNISED;
    for (int i = 0; i < MadeTagCount; ++i) {
        if (MadeTags[i].language == language)
            return MadeTags[i].cursor != NULL ? MADE_TAG_CLASS_FIRST + i : LAYOUT_UNRECOGNISED;
    }
    if (MadeTagCount == MADE_TAG_TABLE_SIZE)
        return LAYOUT_UNRECOGNISED;

    int index = MadeTagCount++;
    MadeTagEntry *entry = &MadeTags[index];
    entry->language = language;
    if (LanguageTag(language, entry->tag))
        entry->cursor = MakeTagCursor(entry->tag, false, CursorSize());
    return entry->cursor != NULL ? MADE_TAG_CLASS_FIRST + index : LAYOUT_UNRECOGNISED;
}

HCURSOR MadeTagCursor(int layoutClass, bool capsLock)
{
    int index = layoutClass - MADE_TAG_CLASS_FIRST;
    if (index < 0 || index >= MadeTagCount || MadeTags[index].cursor == NULL)
        return NULL;
    MadeTagEntry *entry = &MadeTags[index];
    if (!capsLock)
        return entry->cursor;
    if (!entry->capsTried) {
        entry->capsTried = true;
        entry->capsCursor = MakeTagCursor(entry->tag, true, CursorSize());
    }
    return entry->capsCursor;
}
