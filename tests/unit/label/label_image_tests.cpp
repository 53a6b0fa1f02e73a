// The label's part of every indicator cursor: it holds each pixel of the
// tag, the flag and the Caps Lock mark and none of the I-beam, at each size.
// The image is the label: a frame and a fill in the colours the system gives
// when it is drawn, and inside them the cursor's own pixels of that part.
#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "source_tree.h"
#include "whole_file.h"
#include "fakes/indicator_test.h"
#include "platform/program_handles.h"
#include "platform/system_calls.h"
#include "pictures/caps_mark.h"
#include "label/label_image.h"
#include "label/label_place.h"
#include "pictures/made_tags.h"

namespace {

typedef std::set<std::pair<int, int>> PixelSet;

// The visible pixels of an I-beam picture source (the '.' are transparent).
PixelSet SourcePixels(const char *name, int size)
{
    std::string text = ReadWholeFile(SourceTreePath("src/res/pictures/") + name);
    PixelSet pixels;
    size_t at = text.find("pixels:\n");
    if (at == std::string::npos)
        return pixels;
    at += 8;
    for (int y = 0; y < size && at < text.size(); ++y) {
        size_t end = text.find('\n', at);
        std::string row = text.substr(at, end - at);
        for (int x = 0; x < (int)row.size() && x < size; ++x) {
            if (row[x] != '.')
                pixels.insert(std::make_pair(x, y));
        }
        at = end + 1;
    }
    return pixels;
}

// The I-beam at each size: its own drawing at 32, 48 and 64.
PixelSet IBeamPixels(int size)
{
    if (size == 32)
        return SourcePixels("ibeam.txt", 32);
    return SourcePixels(size == 48 ? "ibeam_48.txt" : "ibeam_64.txt", size);
}

bool Inside(const RECT &area, int x, int y)
{
    return x >= area.left && x < area.right && y >= area.top && y < area.bottom;
}

// The tooltip colours the tests give the label; none of them is one of the
// sixteen standard colours the cursors are drawn in.
struct LabelColours {
    COLORREF fill;    // COLOR_INFOBK
    COLORREF frame;   // COLOR_INFOTEXT
};

const LabelColours Scheme = {RGB(0xF0, 0xE6, 0xA8), RGB(0x3A, 0x2C, 0x64)};
const LabelColours OtherScheme = {RGB(0x28, 0x48, 0x50), RGB(0xD8, 0x98, 0x20)};

LabelColours Colours;

// The scheme the fake world's GetSysColor answers.
void UseScheme(const LabelColours &colours)
{
    Colours = colours;
    World.sysColours[COLOR_INFOBK] = colours.fill;
    World.sysColours[COLOR_INFOTEXT] = colours.frame;
    World.coloursAsked.clear();
}

// A COLORREF as the image's pixels give it, 0xRRGGBB.
int Rgb(COLORREF colour)
{
    return GetRValue(colour) << 16 | GetGValue(colour) << 8 | GetBValue(colour);
}

// From the label's edge to the picture's area: the 1-pixel frame and the
// margin (1 pixel at 32, 2 at 48 and 64).
int Inset(int size)
{
    return size == 32 ? 2 : 3;
}

// The image is the label around the cursor's area: the frame on its
// outermost pixels, the fill in the margin inside it, and inside the margin
// the cursor's area pixel for pixel, the fill wherever the cursor is
// transparent.
void ExpectLabel(const CursorPicture &picture, const RECT &area, int inset, const LabelColours &colours)
{
    int width = area.right - area.left + 2 * inset;
    int height = area.bottom - area.top + 2 * inset;
    ASSERT_EQ(width, LabelImageWidth());
    ASSERT_EQ(height, LabelImageHeight());
    int faults = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const char *what;
            int expected;
            if (x == 0 || y == 0 || x == width - 1 || y == height - 1) {
                what = "frame";
                expected = Rgb(colours.frame);
            } else if (x < inset || y < inset || x >= width - inset || y >= height - inset) {
                what = "margin";
                expected = Rgb(colours.fill);
            } else {
                what = "picture";
                expected = picture.At(x - inset + area.left, y - inset + area.top);
                if (expected == -1)
                    expected = Rgb(colours.fill);
            }
            if (LabelImagePixel(x, y) != expected && faults++ < 5)
                ADD_FAILURE() << what << " pixel (" << x << "," << y << ") " << std::hex << LabelImagePixel(x, y)
                              << ", expected " << expected;
        }
    }
}

// Every pixel of the I-beam is visible and outside the area, every other
// visible pixel inside it; the label drawn from the cursor holds the area.
void ExpectPictureOf(HCURSOR cursor, int size, bool capsMark, const PixelSet &ibeam, const std::string &what)
{
    SCOPED_TRACE(what + " at " + std::to_string(size) + (capsMark ? " with the mark" : ""));
    ASSERT_TRUE(cursor != NULL);
    CursorPicture picture = ReadCursorPicture(cursor);
    ASSERT_EQ(size, picture.width);
    RECT area;
    ASSERT_TRUE(LabelPictureArea(size, capsMark, &area));
    int faults = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int pixel = picture.At(x, y);
            bool beam = ibeam.count(std::make_pair(x, y)) != 0;
            if (beam && (pixel == -1 || Inside(area, x, y)) && faults++ < 5)
                ADD_FAILURE() << "I-beam pixel (" << x << "," << y << ") " << pixel << " inside or missing";
            if (!beam && pixel != -1 && !Inside(area, x, y) && faults++ < 5)
                ADD_FAILURE() << "pixel (" << x << "," << y << ") " << pixel << " outside the area";
        }
    }
    ASSERT_TRUE(DrawLabelImage(cursor, size, capsMark));
    ExpectLabel(picture, area, Inset(size), Colours);
}

HCURSOR IndicatorCursor(WORD id, int size, bool capsMark)
{
    if (capsMark)
        return MakeCapsCursor(id, size);
    return (HCURSOR)LoadImageA(ModuleInstance, MAKEINTRESOURCEA(id), IMAGE_CURSOR, size, size, 0);
}

class LabelImageTest : public testing::Test {
protected:
    void SetUp() override
    {
        ModuleInstance = GetModuleHandleA(NULL);
        saved_ = Sys;
        Sys.GetSysColor = FakeGetSysColor;
        UseScheme(Scheme);
    }
    void TearDown() override
    {
        FreeLabelImage();
        Sys = saved_;
    }

private:
    SystemCalls saved_;
};

TEST_F(LabelImageTest, EveryCursorsTagFlagAndMarkAndNoIBeam)
{
    const char *const tags[] = {"It", "Mw", "Qj"};
    for (const CursorSizeCase &s : CursorSizes) {
        PixelSet ibeam = IBeamPixels(s.size);
        ASSERT_LT(20u, ibeam.size()) << s.size;
        for (WORD id : IndicatorCursorIds) {
            std::string name = "cursor " + std::to_string(id);
            HCURSOR plain = IndicatorCursor(id, s.size, false);
            ExpectPictureOf(plain, s.size, false, ibeam, name);
            DestroyCursor(plain);
            HCURSOR marked = IndicatorCursor(id, s.size, true);
            ExpectPictureOf(marked, s.size, true, ibeam, name + " marked");
            DestroyCursor(marked);
        }
        for (const char *tag : tags) {
            for (int mark = 0; mark < 2; ++mark) {
                HCURSOR made = MakeTagCursor(tag, mark != 0, s.size);
                ExpectPictureOf(made, s.size, mark != 0, ibeam, std::string("made tag ") + tag);
                DestroyCursor(made);
            }
        }
    }
}

// The label's size at each cursor size, within 8 to 32 pixels each way at
// 32 and larger at each larger size; the frame all round it, the fill
// inside, and the letters' black and white or the flag's colours on it.
TEST_F(LabelImageTest, TheLabelAtEachSize)
{
    const struct { int size; bool mark; int width, height; } cases[] = {
        {32, false, 23, 17}, {32, true, 23, 29},
        {48, false, 35, 26}, {48, true, 35, 44},
        {64, false, 44, 32}, {64, true, 44, 56},
    };
    const struct { WORD id; std::set<int> colours; } pictures[] = {
        {102, {0x000000, 0xFFFFFF}},                       // En: black letters in a white outline
        {104, {0x000000, 0x000080, 0xFF0000, 0xFFFFFF}},   // the English flag in its black frame
    };
    int frame = Rgb(Scheme.frame), fill = Rgb(Scheme.fill);
    for (size_t n = 0; n < sizeof(cases) / sizeof(cases[0]); ++n) {
        const auto &c = cases[n];
        if (c.size == 32) {
            EXPECT_TRUE(c.width >= 8 && c.width <= 32 && c.height >= 8 && c.height <= 32) << c.width << "x" << c.height;
        } else {
            EXPECT_LT(cases[n - 2].width, c.width);
            EXPECT_LT(cases[n - 2].height, c.height);
        }
        SIZE label = {};
        ASSERT_TRUE(LabelSize(c.size, c.mark, &label));
        EXPECT_EQ(c.width, label.cx) << c.size << " mark " << c.mark;
        EXPECT_EQ(c.height, label.cy) << c.size << " mark " << c.mark;
        for (const auto &p : pictures) {
            SCOPED_TRACE(testing::Message() << "cursor " << p.id << " at " << c.size << (c.mark ? " marked" : ""));
            HCURSOR cursor = IndicatorCursor(p.id, c.size, c.mark);
            ASSERT_TRUE(DrawLabelImage(cursor, c.size, c.mark));
            DestroyCursor(cursor);
            ASSERT_EQ(c.width, LabelImageWidth());
            ASSERT_EQ(c.height, LabelImageHeight());
            int frameSeen = 0, fillSeen = 0;
            std::set<int> inside;
            for (int y = 0; y < c.height; ++y) {
                for (int x = 0; x < c.width; ++x) {
                    int pixel = LabelImagePixel(x, y);
                    if (x == 0 || y == 0 || x == c.width - 1 || y == c.height - 1)
                        frameSeen += pixel == frame;
                    else if (pixel == fill)
                        ++fillSeen;
                    else
                        inside.insert(pixel);
                }
            }
            EXPECT_EQ(2 * (c.width + c.height) - 4, frameSeen) << "the frame all round";
            EXPECT_LE(2 * (c.width + c.height - 6), fillSeen) << "the fill, at least the margin";
            EXPECT_EQ(p.colours, inside) << "the picture's colours, and no others";
        }
    }
    EXPECT_EQ(-1, LabelImagePixel(-1, 0));
    EXPECT_EQ(-1, LabelImagePixel(0, LabelImageHeight()));
}

// The colours are asked at every drawing, so a new colour scheme shows at
// the next picture.
TEST_F(LabelImageTest, TheColoursOfTheSchemeAtEachDrawing)
{
    const struct { WORD id; bool mark; } cases[] = {{104, false}, {101, true}, {138, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        HCURSOR cursor = IndicatorCursor(c.id, 32, c.mark);
        CursorPicture picture = ReadCursorPicture(cursor);
        RECT area;
        ASSERT_TRUE(LabelPictureArea(32, c.mark, &area));
        for (const LabelColours &colours : {Scheme, OtherScheme}) {
            UseScheme(colours);
            ASSERT_TRUE(DrawLabelImage(cursor, 32, c.mark));
            EXPECT_EQ(std::set<int>({COLOR_INFOBK, COLOR_INFOTEXT}),
                      std::set<int>(World.coloursAsked.begin(), World.coloursAsked.end()));
            ExpectLabel(picture, area, Inset(32), colours);
        }
        DestroyCursor(cursor);
    }
}

TEST_F(LabelImageTest, NoCursorOrNoSizeDrawsNothing)
{
    HCURSOR cursor = MakeCapsCursor(101, 32);
    EXPECT_FALSE(DrawLabelImage(NULL, 32, false));
    EXPECT_FALSE(DrawLabelImage(cursor, 40, false));
    DestroyCursor(cursor);
}

}  // namespace
