// cursor_dump: makes the cursors that Oru Quelt composes at run time, through
// the program's own functions, and saves each as a text picture in the
// format of src/res/pictures (palette and pixel rows) for the contact sheet.
//
//   cursor_dump.exe          writes into the current directory, for each cursor
//                            size N (32, 48, 64):
//     caps_<id>_N.txt          the 32 indicator cursors with the Caps Lock mark
//     made_<langid>_N.txt      the tag made for each language of the list below
//     madecaps_<langid>_N.txt  the same with the Caps Lock mark, for a few of them
//     plate_<id>_N.txt         the label beside the text cursor for a
//                              symbol and a flag cursor, in the prefix's tooltip colours
//     platecaps_<id>_N.txt     the same with the Caps Lock mark
//
// Exit code 0 when every cursor and label was made and saved, 1 otherwise.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "platform/program_handles.h"
#include "label/label_image.h"
#include "pictures/caps_mark.h"
#include "pictures/layout_class.h"
#include "pictures/made_tags.h"
#include "platform/display_sizes.h"

// Languages outside the sixteen classes, by their language identifier.
static const LANGID MadeLanguages[] = {
    0x0410, 0x0416, 0x041F, 0x0413, 0x041D, 0x0405, 0x0411, 0x0412,  // It Pt Tr Nl Sv Cs Ja Ko
    0x0804, 0x0401, 0x040B, 0x0406, 0x0414, 0x0427, 0x041B, 0x0424,  // Zh Ar Fi Da Nb Lt Sk Sl
    0x041A, 0x241A, 0x0437, 0x042B, 0x043F, 0x042A, 0x041E, 0x0429,  // Hr Sr Ka Hy Kk Vi Th Fa
    0x0814, 0x042F, 0x0421, 0x0436, 0x040F, 0x0443, 0x0444, 0x0440,  // Nn Mk Id Af Is Uz Tt Ky
};
static const LANGID MarkedMadeLanguages[] = {0x0410, 0x0411, 0x0804, 0x041F};

// The cursors whose labels are saved: En as a symbol and as a flag.
static const WORD LabelCursorIds[] = {102, 104};

static const char Symbols[] = "@o123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

#define MAX_SIZE 64

// A picture of at most MAX_SIZE pixels each way: -1 transparent, else
// 0xRRGGBB.
struct Picture {
    int width;
    int height;
    int pixels[MAX_SIZE][MAX_SIZE];
};

static bool ReadPixels(HCURSOR cursor, Picture *picture)
{
    ICONINFO info;
    memset(&info, 0, sizeof(info));
    if (cursor == NULL || !GetIconInfo(cursor, &info))
        return false;
    BITMAP maskBitmap;
    memset(&maskBitmap, 0, sizeof(maskBitmap));
    GetObjectA(info.hbmMask, sizeof(maskBitmap), &maskBitmap);
    bool colourPlane = info.hbmColor != NULL;
    int size = maskBitmap.bmWidth;
    int maskRows = colourPlane ? size : 2 * size;
    bool ok = size > 0 && size <= MAX_SIZE && maskBitmap.bmHeight == maskRows;

    static DWORD mask[2 * MAX_SIZE * MAX_SIZE];
    static DWORD colour[MAX_SIZE * MAX_SIZE];
    BITMAPINFO header;
    memset(&header, 0, sizeof(header));
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = size;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    HDC dc = GetDC(NULL);
    if (ok) {
        header.bmiHeader.biHeight = -maskRows;
        ok = GetDIBits(dc, info.hbmMask, 0, maskRows, mask, &header, DIB_RGB_COLORS) != 0;
    }
    if (ok && colourPlane) {
        header.bmiHeader.biHeight = -size;
        ok = GetDIBits(dc, info.hbmColor, 0, size, colour, &header, DIB_RGB_COLORS) != 0;
    }
    ReleaseDC(NULL, dc);
    DeleteObject(info.hbmMask);
    if (colourPlane)
        DeleteObject(info.hbmColor);
    if (!ok)
        return false;
    picture->width = size;
    picture->height = size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            bool transparent = (mask[y * size + x] & 0xFFFFFF) != 0;
            DWORD rgb = (colourPlane ? colour[y * size + x] : mask[(size + y) * size + x]) & 0xFFFFFF;
            picture->pixels[y][x] = transparent ? -1 : (int)rgb;
        }
    }
    return true;
}

// The label as the caret image holds it, drawn from the cursor by the
// program's own code.
static bool ReadLabel(HCURSOR cursor, int size, bool capsMark, Picture *picture)
{
    if (cursor == NULL || !DrawLabelImage(cursor, size, capsMark))
        return false;
    picture->width = LabelImageWidth();
    picture->height = LabelImageHeight();
    if (picture->width > MAX_SIZE || picture->height > MAX_SIZE)
        return false;
    for (int y = 0; y < picture->height; ++y) {
        for (int x = 0; x < picture->width; ++x)
            picture->pixels[y][x] = LabelImagePixel(x, y);
    }
    return true;
}

static bool WritePicture(const char *name, const char *title, const Picture *picture)
{
    int palette[sizeof(Symbols) - 1];
    int colours = 0;
    static char rows[MAX_SIZE][MAX_SIZE + 1];
    for (int y = 0; y < picture->height; ++y) {
        for (int x = 0; x < picture->width; ++x) {
            int c = picture->pixels[y][x];
            char symbol = '.';
            if (c >= 0) {
                int i = 0;
                while (i < colours && palette[i] != c)
                    ++i;
                if (i == colours) {
                    if (colours == (int)(sizeof(palette) / sizeof(palette[0])))
                        return false;
                    palette[colours++] = c;
                }
                symbol = Symbols[i];
            }
            rows[y][x] = symbol;
        }
        rows[y][picture->width] = '\0';
    }
    FILE *f = fopen(name, "w");
    if (f == NULL)
        return false;
    fprintf(f, "# %s, as the program makes it at run time (written by cursor_dump).\npalette:\n", title);
    for (int i = 0; i < colours; ++i)
        fprintf(f, "  %c %06X\n", Symbols[i], (unsigned)palette[i]);
    fprintf(f, "pixels:\n");
    for (int y = 0; y < picture->height; ++y)
        fprintf(f, "%s\n", rows[y]);
    fclose(f);
    return true;
}

static bool SavePicture(const char *name, const char *title, HCURSOR cursor)
{
    static Picture picture;
    if (!ReadPixels(cursor, &picture)) {
        fprintf(stderr, "cursor_dump: %s could not be read\n", name);
        return false;
    }
    return WritePicture(name, title, &picture);
}

static bool SaveLabel(const char *name, const char *title, HCURSOR cursor, int size, bool capsMark)
{
    static Picture picture;
    if (!ReadLabel(cursor, size, capsMark, &picture)) {
        fprintf(stderr, "cursor_dump: %s could not be drawn\n", name);
        return false;
    }
    return WritePicture(name, title, &picture);
}

static const int Sizes[] = {CURSOR_SIZE_SMALL, CURSOR_SIZE_MEDIUM, CURSOR_SIZE_LARGE};

int main()
{
    ModuleInstance = GetModuleHandleA(NULL);
    int failures = 0;
    char name[64];
    char title[96];
    for (int size : Sizes) {
        for (int c = 0; c < LAYOUT_CLASS_COUNT; ++c) {
            const WORD ids[] = {SymbolCursorId(c), FlagCursorId(c)};
            for (WORD id : ids) {
                wsprintfA(name, "caps_%u_%d.txt", id, size);
                wsprintfA(title, "Cursor %u at %d pixels with the Caps Lock mark", id, size);
                HCURSOR cursor = MakeCapsCursor(id, size);
                failures += !SavePicture(name, title, cursor);
                DestroyCursor(cursor);
            }
        }
        for (int marked = 0; marked < 2; ++marked) {
            const LANGID *languages = marked ? MarkedMadeLanguages : MadeLanguages;
            size_t count = marked ? sizeof(MarkedMadeLanguages) / sizeof(LANGID)
                                  : sizeof(MadeLanguages) / sizeof(LANGID);
            for (size_t i = 0; i < count; ++i) {
                char tag[3];
                if (!LanguageTag(languages[i], tag)) {
                    fprintf(stderr, "cursor_dump: no tag for language 0x%04X\n", languages[i]);
                    ++failures;
                    continue;
                }
                wsprintfA(name, "%s_%u_%d.txt", marked ? "madecaps" : "made", languages[i], size);
                wsprintfA(title, "The tag \"%s\" made for language 0x%04X at %d pixels%s", tag, languages[i], size,
                          marked ? ", with the Caps Lock mark" : "");
                HCURSOR cursor = MakeTagCursor(tag, marked != 0, size);
                failures += !SavePicture(name, title, cursor);
                DestroyCursor(cursor);
            }
        }
        for (WORD id : LabelCursorIds) {
            for (int marked = 0; marked < 2; ++marked) {
                // the file names tools/mkpictures.py reads for the contact sheet
                wsprintfA(name, "%s_%u_%d.txt", marked ? "platecaps" : "plate", id, size);
                wsprintfA(title, "The label beside the text cursor for cursor %u at %d pixels%s", id, size,
                          marked ? ", with the Caps Lock mark" : "");
                HCURSOR cursor = marked ? MakeCapsCursor(id, size)
                                        : (HCURSOR)LoadImageA(ModuleInstance, MAKEINTRESOURCEA(id), IMAGE_CURSOR,
                                                              size, size, 0);
                failures += !SaveLabel(name, title, cursor, size, marked != 0);
                DestroyCursor(cursor);
            }
        }
    }
    FreeLabelImage();
    printf("cursor_dump: %d cursors or labels could not be made or saved\n", failures);
    return failures == 0 ? 0 : 1;
}
