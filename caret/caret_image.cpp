#include "caret/caret_image.h"

#include "caret/caret_place.h"

// A top-down 32-bit DIB section selected into a memory DC: DrawIconEx draws
// into it, the window paints from it and the region is read from its bits.
struct CaretImageBits {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ original;   // the DC's bitmap before ours was selected
    DWORD *pixels;
    int width;
    int height;
};

static CaretImageBits Image;

void FreeCaretImage()
{
    if (Image.dc != NULL) {
        SelectObject(Image.dc, Image.original);
        DeleteDC(Image.dc);
    }
    if (Image.bitmap != NULL)
        DeleteObject(Image.bitmap);
    CaretImageBits none = {};
    Image = none;
}

static bool MakeCaretImage(int width, int height)
{
    if (Image.bitmap != NULL && Image.width == width && Image.height == height)
        return true;
    FreeCaretImage();
    BITMAPINFO info;
    ZeroMemory(&info, sizeof(info));
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    Image.dc = CreateCompatibleDC(NULL);
    void *bits = NULL;
    Image.bitmap = CreateDIBSection(Image.dc, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    if (Image.dc == NULL || Image.bitmap == NULL || bits == NULL) {
        FreeCaretImage();
        return false;
    }
    Image.original = SelectObject(Image.dc, Image.bitmap);
    Image.pixels = (DWORD *)bits;
    Image.width = width;
    Image.height = height;
    return true;
}

// A DIB pixel holds blue in its low byte; RGB() puts red there.
static DWORD KeyPixel()
{
    return (DWORD)GetRValue(CARET_KEY_COLOUR) << 16 | (DWORD)GetGValue(CARET_KEY_COLOUR) << 8 |
           GetBValue(CARET_KEY_COLOUR);
}

bool DrawCaretImage(HCURSOR cursor, int size, bool capsMark)
{
    RECT area;
    if (cursor == NULL || !CaretPictureArea(size, capsMark, &area))
        return false;
    if (!MakeCaretImage(area.right - area.left, area.bottom - area.top))
        return false;
    DWORD key = KeyPixel();
    for (int i = 0; i < Image.width * Image.height; ++i)
        Image.pixels[i] = key;
    // The cursor's mask keeps the key where the cursor is transparent.
    DrawIconEx(Image.dc, -area.left, -area.top, (HICON)cursor, size, size, 0, NULL, DI_NORMAL);
    GdiFlush();
    return true;
}

int CaretImageWidth()
{
    return Image.width;
}

int CaretImageHeight()
{
    return Image.height;
}

HDC CaretImageDC()
{
    return Image.dc;
}

int CaretImagePixel(int x, int y)
{
    if (Image.pixels == NULL || x < 0 || y < 0 || x >= Image.width || y >= Image.height)
        return -1;
    DWORD pixel = Image.pixels[y * Image.width + x] & 0xFFFFFF;
    return pixel == KeyPixel() ? -1 : (int)pixel;
}

// One rectangle per run of visible pixels in a row, joined.
HRGN CaretImageRegion()
{
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (region == NULL)
        return NULL;
    for (int y = 0; y < Image.height; ++y) {
        int x = 0;
        while (x < Image.width) {
            while (x < Image.width && CaretImagePixel(x, y) < 0)
                ++x;
            int start = x;
            while (x < Image.width && CaretImagePixel(x, y) >= 0)
                ++x;
            if (x > start) {
                HRGN run = CreateRectRgn(start, y, x, y + 1);
                if (run == NULL) {
                    DeleteObject(region);
                    return NULL;
                }
                CombineRgn(region, region, run, RGN_OR);
                DeleteObject(run);
            }
        }
    }
    return region;
}
