// The image the label beside the text cursor shows: a label in the
// system's tooltip colours, a rectangle filled with COLOR_INFOBK in a
// 1-pixel frame of COLOR_INFOTEXT, and on it the part of an indicator cursor
// given by LabelPictureArea, drawn as the cursor draws itself (the letters
// in their white outline, the flags in their black frame). Every pixel of
// the label is opaque. Drawn once per label into a bitmap of the
// program's own; the colours are read at each drawing.
#ifndef ORU_LABEL_IMAGE_H
#define ORU_LABEL_IMAGE_H

#include <windows.h>

// Draws the label for a cursor of size x size pixels, with or without the
// rows of the Caps Lock mark, into the one image (made anew when its size
// changes); false when the size has no area or the bitmap cannot be made.
bool DrawLabelImage(HCURSOR cursor, int size, bool capsMark);

// The label's size (LabelSize), 0 before the first image.
int LabelImageWidth();
int LabelImageHeight();

// A memory device context with the image selected, for painting; NULL
// before the first image.
HDC LabelImageDC();

// Pixel (x, y) of the image as 0xRRGGBB; -1 outside it or before the first
// image.
int LabelImagePixel(int x, int y);

// Frees the bitmap and the device context.
void FreeLabelImage();

#endif
