// An indicator cursor's picture in the form of an RT_CURSOR resource, held
// in a buffer of the program's own so that pixels can be drawn into it
// before the cursor is made: the hotspot (two WORDs), a BITMAPINFOHEADER
// whose height counts both planes, the palette, the XOR bits and the AND
// mask, each plane bottom row first.
#ifndef ORU_CURSOR_IMAGE_H
#define ORU_CURSOR_IMAGE_H

#include <windows.h>

// Room for a 64 x 64 image of 8 bits per pixel.
#define CURSOR_IMAGE_CAPACITY (4 + 40 + 256 * 4 + 64 * 64 + 64 * 64 / 8)

struct CursorImage {
    BYTE bytes[CURSOR_IMAGE_CAPACITY];
    DWORD size;
    int width;
    int height;
    int bitsPerPixel;
    DWORD xorOffset;
    DWORD xorStride;
    DWORD andOffset;
    DWORD andStride;
    int black;   // palette indexes of pure black and pure white
    int white;
};

// Copies an RT_CURSOR image (1, 4 or 8 bits per pixel, uncompressed, square,
// with black and white in its palette); false, and the image unusable,
// for anything else.
bool ReadCursorImage(const void *bytes, DWORD size, CursorImage *image);

// The image of cursor resource resourceId of the program that suits a
// cursor of size x size pixels best.
bool ReadCursorResource(WORD resourceId, int size, CursorImage *image);

// The image of cursor resource resourceId at exactly size x size pixels,
// read into the program's one composing buffer; NULL when the resource has
// no image of that size. The buffer is overwritten by the next read.
CursorImage *ReadWorkImage(WORD resourceId, int size);

// The palette index of pixel (x, y), -1 where it is transparent.
int CursorImagePixel(const CursorImage *image, int x, int y);

// Makes pixel (x, y) black or white, or transparent. Pixels outside the
// image are left alone.
void SetCursorImagePixel(CursorImage *image, int x, int y, bool white);
void ClearCursorImagePixel(CursorImage *image, int x, int y);

// A new cursor from the image, at the image's own size; NULL on failure.
HCURSOR CreateCursorFromImage(const CursorImage *image);

#endif
