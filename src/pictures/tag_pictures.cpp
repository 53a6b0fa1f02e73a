/*
 * Looks up the generated picture tables by cursor size and letter, and tests single pixels of a
 * letter or of the Caps Lock mark.
 */
#include "pictures/tag_pictures.h"

// Generated from res/pictures by tools/mkletters.py.
#include "tag_letters.h"

const TagPictures *TagPicturesOfSize(int size)
{
    for (size_t i = 0; i < sizeof(TagPictureSizes) / sizeof(TagPictureSizes[0]); ++i) {
        if (TagPictureSizes[i]->size == size)
            return TagPictureSizes[i];
    }
    return NULL;
}

bool TagLetterInk(const TagPictures *pictures, const TagLetter *letter, int column, int row)
{
    if (row < 0 || row >= pictures->height || column < 0 || column >= letter->width)
        return false;
    // In a letter 5 pixels wide, column 0 is bit 4 and column 4 is bit 0.
    return ((pictures->rows[letter->firstRow + row] >> (letter->width - 1 - column)) & 1) != 0;
}

int CapsMarkPixel(const TagPictures *pictures, int x, int y)
{
    int row = y - pictures->markTop;
    int bit = x - pictures->markLeft;
    // Also keeps the shifts below within the 32 bits of a mask row.
    if (row < 0 || row >= pictures->markRows || bit < 0 || bit >= 32)
        return -1;
    // Black is tested first and wins where both masks have the bit set.
    if ((pictures->markBlack[row] >> bit) & 1)
        return 0;
    if ((pictures->markWhite[row] >> bit) & 1)
        return 1;
    return -1;
}

const TagLetter *FindTagLetter(const TagPictures *pictures, char letter)
{
    int index;
    if (letter >= 'A' && letter <= 'Z')
        index = letter - 'A';
    else if (letter >= 'a' && letter <= 'z')
        index = 26 + (letter - 'a');
    else
        return NULL;
    // Relies on the table's order: 'b' is entry 26 + 1 = 27.
    return &pictures->letters[index];
}
