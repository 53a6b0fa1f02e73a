// The image the picture beside the text cursor shows: the part of an
// indicator cursor given by CaretPictureArea, drawn once per picture into a
// bitmap of the program's own, every pixel the cursor leaves transparent in
// CARET_KEY_COLOUR.
#ifndef ORU_CARET_IMAGE_H
#define ORU_CARET_IMAGE_H

#include <windows.h>

// The colour of the pixels outside the picture: a dull violet that no
// indicator cursor uses (they keep to the standard sixteen colours), with
// every channel a multiple of 8, so it stays itself at 15 and 16 bits per
// pixel. Passed to the system as the colour key of the layered window.
#define CARET_KEY_COLOUR RGB(0x50, 0x28, 0x70)

// Draws the area of a cursor of size x size pixels, with or without the
// rows of the Caps Lock mark, into the one image (made anew when its size
// changes); false when the size has no area or the bitmap cannot be made.
bool DrawCaretImage(HCURSOR cursor, int size, bool capsMark);

int CaretImageWidth();
int CaretImageHeight();

// A memory device context with the image selected, for painting; NULL
// before the first image.
HDC CaretImageDC();

// Pixel (x, y) of the image as 0xRRGGBB, or -1 where it is transparent.
int CaretImagePixel(int x, int y);

// A new region of the image's visible pixels, in the image's coordinates;
// NULL when it cannot be made. The caller owns it.
HRGN CaretImageRegion();

// Frees the bitmap and the device context.
void FreeCaretImage();

#endif
