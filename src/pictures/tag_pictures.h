// The letters of the tags the program makes for languages outside its
// sixteen, and the Caps Lock mark, for each cursor size the pictures come
// in. The tables are generated at build time from res/pictures/letters_N.txt
// and capslock_N.txt.
#ifndef ORU_TAG_PICTURES_H
#define ORU_TAG_PICTURES_H

#include <windows.h>

#define TAG_LETTER_COUNT    52   // A to Z, then a to z

// One letter: its width in pixels and where its rows begin in the size's
// table of rows (height rows, top first; in each row the leftmost pixel is
// bit (width - 1), a set bit is black).
struct TagLetter {
    char letter;
    BYTE width;
    WORD firstRow;
};

// Inclusive pixel box, rows and columns from 0 at the top left.
struct PixelBox {
    BYTE left;
    BYTE top;
    BYTE right;
    BYTE bottom;
};

// Everything about the tags and the mark at one cursor size: the box the tag
// or flag takes (cleared before a tag is drawn; the mark stays out of it),
// the first letter's column, the letters' top row, the columns the first
// letter takes at least, the columns between the letters, the width of the
// white outline around them and the letters' height; the letters and their
// rows; the Caps Lock mark as a black and a white mask per row (the leftmost
// pixel, at column markLeft, in bit 0) from row markTop on.
struct TagPictures {
    int size;
    PixelBox box;
    int left;
    int top;
    int advance;
    int gap;
    int outline;
    int height;
    const TagLetter *letters;
    const WORD *rows;
    int markLeft;
    int markTop;
    int markRows;
    const DWORD *markBlack;
    const DWORD *markWhite;
};

// The pictures of cursors of size x size pixels; NULL when there are none.
const TagPictures *TagPicturesOfSize(int size);

// The letter's picture; NULL for anything but A-Z and a-z.
const TagLetter *FindTagLetter(const TagPictures *pictures, char letter);

// Whether pixel (column, row) of the letter, from its top left, is black.
bool TagLetterInk(const TagPictures *pictures, const TagLetter *letter, int column, int row);

// The mark's pixel (x, y) of the cursor: -1 where the mark leaves the
// cursor's pixel, 0 black, 1 white.
int CapsMarkPixel(const TagPictures *pictures, int x, int y);

#endif
