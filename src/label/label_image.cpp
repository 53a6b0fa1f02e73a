#include "label/label_image.h"

#include "platform/system_calls.h"
#include "label/label_place.h"

// A top-down 32-bit DIB section selected into a memory DC: the label is
// written into its bits, DrawIconEx draws the cursor over it and the window
// paints from it.
struct CaretImageBits {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ original;   // the DC's bitmap before ours was selected
    DWORD *pixels;
    int width;
    int height;
};

static CaretImageBits Image;

void FreeLabelImage()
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

static bool MakeLabelImage(int width, int height)
{
    if (Image.bitmap != NULL && Image.width == width && Image.height == height)
        return true;
    FreeLabelImage();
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
        FreeLabelImage();
        return false;
    }
    Image.original = SelectObject(Image.dc, Image.bitmap);
    Image.pixels = (DWORD *)bits;
    Image.width = width;
    Image.height = height;
    return true;
}

// A DIB pixel holds blue in its low byte; a COLORREF holds red there.
static DWORD DibPixel(COLORREF colour)
{
    return (DWORD)GetRValue(colour) << 16 | (DWORD)GetGValue(colour) << 8 | GetBValue(colour);
}

// The fill, and the frame on the outermost pixels.
static void FillLabel()
{
    DWORD fill = DibPixel(Sys.GetSysColor(COLOR_INFOBK));
    DWORD frame = DibPixel(Sys.GetSysColor(COLOR_INFOTEXT));
    for (int y = 0; y < Image.height; ++y) {
        bool edgeRow = y < LABEL_FRAME || y >= Image.height - LABEL_FRAME;
        for (int x = 0; x < Image.width; ++x) {
            bool edge = edgeRow || x < LABEL_FRAME || x >= Image.width - LABEL_FRAME;
            Image.pixels[y * Image.width + x] = edge ? frame : fill;
        }
    }
}

bool DrawLabelImage(HCURSOR cursor, int size, bool capsMark)
{
    RECT area;
    SIZE label;
    if (cursor == NULL || !LabelPictureArea(size, capsMark, &area) || !LabelSize(size, capsMark, &label))
        return false;
    if (!MakeLabelImage(label.cx, label.cy))
        return false;
    int inset = LABEL_FRAME + LabelMargin(size);
    FillLabel();
    // The cursor drawn whole with its area at the inset; the clip keeps the
    // I-beam, which falls left of the area, off the margin and the frame.
    IntersectClipRect(Image.dc, inset, inset, inset + area.right - area.left, inset + area.bottom - area.top);
    DrawIconEx(Image.dc, inset - area.left, inset - area.top, (HICON)cursor, size, size, 0, NULL, DI_NORMAL);
    SelectClipRgn(Image.dc, NULL);
    GdiFlush();
    return true;
}

int LabelImageWidth()
{
    return Image.width;
}

int LabelImageHeight()
{
    return Image.height;
}

HDC LabelImageDC()
{
    return Image.dc;
}

int LabelImagePixel(int x, int y)
{
    if (Image.pixels == NULL || x < 0 || y < 0 || x >= Image.width || y >= Image.height)
        return -1;
    return (int)(Image.pixels[y * Image.width + x] & 0xFFFFFF);
}
