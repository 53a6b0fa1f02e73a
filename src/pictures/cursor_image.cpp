/*
 * Takes a cursor resource apart into a byte buffer with known offsets, lets single pixels be
 * changed there, and makes a cursor from the result. ReadWorkImage finds the bytes through the
 * resource's group, and ReadCursorImage copies them, checks their format and works out the plane
 * offsets, strides and palette indexes that the pixel functions rely on. A nonzero size marks a
 * usable image: after a failed read it is 0, and the pixel functions and CreateCursorFromImage
 * then leave everything alone.
 */
#include "pictures/cursor_image.h"

#include <string.h>

#include "platform/program_handles.h"

#define HOTSPOT_BYTES 4
#define ICON_FORMAT_VERSION 0x00030000

static DWORD RowBytes(int width, int bitsPerPixel)
{
    // Bitmap rows are padded to whole 32-bit units: 48 pixels of 1 bit round up to 64 bits, which
    // gives 8 bytes.
    return (DWORD)(((width * bitsPerPixel + 31) / 32) * 4);
}

static int FindColour(const RGBQUAD *palette, int colours, BYTE level)
{
    for (int i = 0; i < colours; ++i) {
        if (palette[i].rgbRed == level && palette[i].rgbGreen == level && palette[i].rgbBlue == level)
            return i;
    }
    return -1;
}

bool ReadCursorImage(const void *bytes, DWORD size, CursorImage *image)
{
    // Cleared before the first check, so an early return cannot leave an earlier picture's size
    // standing.
    image->size = 0;
    // The upper bound has to be checked before the copy, the lower one before the header is read.
    if (bytes == NULL || size < HOTSPOT_BYTES + sizeof(BITMAPINFOHEADER) || size > CURSOR_IMAGE_CAPACITY)
        return false;
    memcpy(image->bytes, bytes, size);

    BITMAPINFOHEADER header;
    memcpy(&header, image->bytes + HOTSPOT_BYTES, sizeof(header));
    int bits = header.biBitCount;
    // An image 32 pixels wide must give 64 as its height. A negative height, which means rows
    // stored top first, fails here too; PixelByte counts on bottom-first rows.
    if (header.biSize != sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 ||
        header.biCompression != BI_RGB || (bits != 1 && bits != 4 && bits != 8) ||
        header.biWidth < 1 || header.biWidth > 64 || header.biHeight != 2 * header.biWidth)
        return false;

    // A count of 0 stands for the full palette of the depth, 16 entries at 4 bits.
    int colours = header.biClrUsed != 0 ? (int)header.biClrUsed : 1 << bits;
    if (colours > (1 << bits))
        return false;
    int width = header.biWidth;
    DWORD paletteOffset = HOTSPOT_BYTES + sizeof(BITMAPINFOHEADER);
    DWORD xorOffset = paletteOffset + (DWORD)colours * sizeof(RGBQUAD);
    DWORD xorStride = RowBytes(width, bits);
    DWORD andOffset = xorOffset + xorStride * (DWORD)width;
    DWORD andStride = RowBytes(width, 1);
    // For 32 x 32 pixels of 1 bit with two colours, the XOR bits start at 4 + 40 + 8 = 52, the
    // mask at 52 + 4 * 32 = 180, and the whole needs 308 bytes.
    if (andOffset + andStride * (DWORD)width > size)
        return false;

    const RGBQUAD *palette = (const RGBQUAD *)(image->bytes + paletteOffset);
    // Looked up only once the planes, and so the palette before them, are known to lie within the
    // data. Drawing writes these indexes, so an image lacking either colour is refused.
    int black = FindColour(palette, colours, 0x00);
    int white = FindColour(palette, colours, 0xFF);
    if (black < 0 || white < 0)
        return false;

    image->size = size;
    image->width = width;
    image->height = width;
    image->bitsPerPixel = bits;
    image->xorOffset = xorOffset;
    image->xorStride = xorStride;
    image->andOffset = andOffset;
    image->andStride = andStride;
    image->black = black;
    image->white = white;
    return true;
}

// The group resource names one image per size and colour depth; the system
// picks the one that suits the size asked for.
bool ReadCursorResource(WORD resourceId, int size, CursorImage *image)
{
    image->size = 0;
    HRSRC group = FindResourceA(ModuleInstance, MAKEINTRESOURCEA(resourceId), (LPCSTR)RT_GROUP_CURSOR);
    HGLOBAL groupData = group != NULL ? LoadResource(ModuleInstance, group) : NULL;
    PBYTE directory = groupData != NULL ? (PBYTE)LockResource(groupData) : NULL;
    if (directory == NULL)
        return false;
    // FALSE asks for a cursor, not an icon. The answer is the nearest match, so the image may have
    // another size than the one asked for.
    int imageId = LookupIconIdFromDirectoryEx(directory, FALSE, size, size, LR_DEFAULTCOLOR);
    if (imageId == 0)
        return false;
    HRSRC found = FindResourceA(ModuleInstance, MAKEINTRESOURCEA(imageId), (LPCSTR)RT_CURSOR);
    HGLOBAL data = found != NULL ? LoadResource(ModuleInstance, found) : NULL;
    const void *bytes = data != NULL ? LockResource(data) : NULL;
    if (bytes == NULL)
        return false;
    return ReadCursorImage(bytes, SizeofResource(ModuleInstance, found), image);
}

// The one buffer the program composes its cursors in: each is read, drawn
// and made in one go, so no two ever need it at once.
static CursorImage WorkImage;

CursorImage *ReadWorkImage(WORD resourceId, int size)
{
    // The width is compared because the lookup settles for the nearest image: asked for 48 where
    // only 32 exists, it succeeds with 32, and this turns that into NULL.
    if (!ReadCursorResource(resourceId, size, &WorkImage) || WorkImage.width != size)
        return NULL;
    return &WorkImage;
}

static bool Inside(const CursorImage *image, int x, int y)
{
    return image->size != 0 && x >= 0 && y >= 0 && x < image->width && y < image->height;
}

// Byte and shift of pixel (x, y) in a plane of the given depth; rows are
// stored bottom first, the leftmost pixel in the highest bits of its byte.
static BYTE *PixelByte(const CursorImage *image, DWORD offset, DWORD stride, int bits,
                       int x, int y, int *shift)
{
    // At 4 bits, pixel 5 starts at bit 20: byte 2 of its row, shift 8 - 4 - 4 = 0, the low half of
    // the byte.
    int bit = x * bits;
    *shift = 8 - bits - (bit % 8);
    return (BYTE *)image->bytes + offset + stride * (DWORD)(image->height - 1 - y) + bit / 8;
}

static int ReadBits(const CursorImage *image, DWORD offset, DWORD stride, int bits, int x, int y)
{
    int shift;
    const BYTE *b = PixelByte(image, offset, stride, bits, x, y, &shift);
    return (*b >> shift) & ((1 << bits) - 1);
}

static void WriteBits(CursorImage *image, DWORD offset, DWORD stride, int bits, int x, int y, int value)
{
    int shift;
    BYTE *b = PixelByte(image, offset, stride, bits, x, y, &shift);
    // Keeps the neighbours that share the byte: at 4 bits and shift 4 the mask is 0xF0, and the
    // low half stays as it was.
    BYTE mask = (BYTE)(((1 << bits) - 1) << shift);
    *b = (BYTE)((*b & ~mask) | ((value << shift) & mask));
}

int CursorImagePixel(const CursorImage *image, int x, int y)
{
    if (!Inside(image, x, y))
        return -1;
    // The mask decides first, so a pixel that inverts the screen (mask 1, XOR white) also counts
    // as transparent.
    if (ReadBits(image, image->andOffset, image->andStride, 1, x, y) != 0)
        return -1;
    return ReadBits(image, image->xorOffset, image->xorStride, image->bitsPerPixel, x, y);
}

void SetCursorImagePixel(CursorImage *image, int x, int y, bool white)
{
    if (!Inside(image, x, y))
        return;
    // Both planes have to change: the colour shows as it is only where the mask bit is 0, since a
    // 1 would combine it with the screen.
    WriteBits(image, image->xorOffset, image->xorStride, image->bitsPerPixel, x, y,
              white ? image->white : image->black);
    WriteBits(image, image->andOffset, image->andStride, 1, x, y, 0);
}

// Transparent: the mask keeps the screen, and a black XOR pixel leaves it
// unchanged (a white one would invert it).
void ClearCursorImagePixel(CursorImage *image, int x, int y)
{
    if (!Inside(image, x, y))
        return;
    WriteBits(image, image->xorOffset, image->xorStride, image->bitsPerPixel, x, y, image->black);
    WriteBits(image, image->andOffset, image->andStride, 1, x, y, 1);
}

HCURSOR CreateCursorFromImage(const CursorImage *image)
{
    if (image->size == 0)
        return NULL;
    // FALSE marks the bytes as a cursor, which is why they must begin with the hotspot.
    return (HCURSOR)CreateIconFromResourceEx((PBYTE)image->bytes, image->size, FALSE, ICON_FORMAT_VERSION,
                                             image->width, image->height, LR_DEFAULTCOLOR);
}
