#include "cursor_pictures.h"

#include "fakes/fake_world.h"
#include "platform/program_handles.h"

const WORD IndicatorCursorIds[32] = {
    101, 102, 103, 104, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125,
    126, 127, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142,
};

WORD ResourceIdOf(HCURSOR cursor)
{
    HICON source = NULL;
    for (const CopyRecord &record : Copies) {
        if (record.copy == cursor)
            source = record.source;
    }
    if (source == NULL)
        return 0;
    for (WORD id : IndicatorCursorIds) {
        HANDLE shared = LoadImageA(ModuleInstance, MAKEINTRESOURCEA(id), IMAGE_CURSOR, 0, 0, LR_SHARED);
        if (shared == source)
            return id;
    }
    return 0;
}

// Colour and mask planes as 32-bit top-down pixels.
static std::vector<DWORD> BitmapPixels(HBITMAP bitmap, int width, int height)
{
    std::vector<DWORD> pixels((size_t)width * height);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = GetDC(NULL);
    int lines = GetDIBits(dc, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(NULL, dc);
    if (lines != height)
        pixels.clear();
    return pixels;
}

CursorPicture ReadCursorPicture(HCURSOR cursor)
{
    CursorPicture picture = {};
    ICONINFO info = {};
    if (cursor == NULL || !GetIconInfo(cursor, &info))
        return picture;
    BITMAP mask = {};
    GetObjectA(info.hbmMask, sizeof(mask), &mask);
    int width = mask.bmWidth;
    int height = info.hbmColor != NULL ? mask.bmHeight : mask.bmHeight / 2;
    std::vector<DWORD> maskPixels = BitmapPixels(info.hbmMask, width, mask.bmHeight);
    std::vector<DWORD> colourPixels;
    if (info.hbmColor != NULL)
        colourPixels = BitmapPixels(info.hbmColor, width, height);
    if (!maskPixels.empty() && (info.hbmColor == NULL || !colourPixels.empty())) {
        picture.width = width;
        picture.height = height;
        picture.hotspot.x = (LONG)info.xHotspot;
        picture.hotspot.y = (LONG)info.yHotspot;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                bool transparent = (maskPixels[(size_t)y * width + x] & 0xFFFFFF) != 0;
                DWORD colour = info.hbmColor != NULL ? colourPixels[(size_t)y * width + x]
                                                     : maskPixels[(size_t)(y + height) * width + x];
                colour &= 0xFFFFFF;
                // An XOR pixel over a transparent one would invert the screen: kept visible as -2.
                picture.pixels.push_back(transparent ? (colour == 0 ? -1 : -2) : (int)colour);
            }
        }
    }
    DeleteObject(info.hbmMask);
    if (info.hbmColor != NULL)
        DeleteObject(info.hbmColor);
    return picture;
}

const CursorSizeCase CursorSizes[3] = {{32, {3, 7}}, {48, {4, 11}}, {64, {6, 14}}};

CursorPicture ResourcePicture(WORD id)
{
    HANDLE shared = LoadImageA(ModuleInstance, MAKEINTRESOURCEA(id), IMAGE_CURSOR, 0, 0, LR_SHARED);
    return ReadCursorPicture((HCURSOR)shared);
}

CursorPicture ResourcePicture(WORD id, int size)
{
    HCURSOR own = (HCURSOR)LoadImageA(ModuleInstance, MAKEINTRESOURCEA(id), IMAGE_CURSOR, size, size, 0);
    CursorPicture picture = ReadCursorPicture(own);
    if (own != NULL)
        DestroyCursor(own);
    return picture;
}
