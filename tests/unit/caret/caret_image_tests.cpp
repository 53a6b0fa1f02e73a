// The picture's part of every indicator cursor: it holds each pixel of the
// tag, the flag and the Caps Lock mark and none of the I-beam, at each size,
// and the image is the cursor's own pixels there.
#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "whole_file.h"
#include "indicator/fake_system.h"
#include "platform/program_handles.h"
#include "pictures/caps_mark.h"
#include "caret/caret_image.h"
#include "caret/caret_place.h"
#include "pictures/made_tags.h"

namespace {

typedef std::set<std::pair<int, int>> PixelSet;

// The visible pixels of an I-beam picture source (the '.' are transparent).
PixelSet SourcePixels(const char *name, int size)
{
    std::string text = ReadWholeFile(std::string(ORU_SOURCE_DIR) + "/res/pictures/" + name);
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

// The I-beam at each size: its own drawings at 32 and 48, the 32 doubled at 64.
PixelSet IBeamPixels(int size)
{
    if (size == 48)
        return SourcePixels("ibeam_48.txt", 48);
    PixelSet small = SourcePixels("ibeam.txt", 32);
    if (size == 32)
        return small;
    PixelSet doubled;
    for (const auto &p : small) {
        for (int dy = 0; dy < 2; ++dy) {
            for (int dx = 0; dx < 2; ++dx)
                doubled.insert(std::make_pair(2 * p.first + dx, 2 * p.second + dy));
        }
    }
    return doubled;
}

bool Inside(const RECT &area, int x, int y)
{
    return x >= area.left && x < area.right && y >= area.top && y < area.bottom;
}

// Every pixel of the I-beam is visible and outside the area, every other
// visible pixel inside it; the image drawn from the cursor is the cursor's
// area pixel for pixel, the key wherever the cursor is transparent.
void ExpectPictureOf(HCURSOR cursor, int size, bool capsMark, const PixelSet &ibeam, const std::string &what)
{
    SCOPED_TRACE(what + " at " + std::to_string(size) + (capsMark ? " with the mark" : ""));
    ASSERT_TRUE(cursor != NULL);
    CursorPicture picture = ReadCursorPicture(cursor);
    ASSERT_EQ(size, picture.width);
    RECT area;
    ASSERT_TRUE(CaretPictureArea(size, capsMark, &area));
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
    ASSERT_TRUE(DrawCaretImage(cursor, size, capsMark));
    ASSERT_EQ(area.right - area.left, CaretImageWidth());
    ASSERT_EQ(area.bottom - area.top, CaretImageHeight());
    for (int y = 0; y < CaretImageHeight(); ++y) {
        for (int x = 0; x < CaretImageWidth(); ++x) {
            int expected = picture.At(x + area.left, y + area.top);
            if (CaretImagePixel(x, y) != expected && faults++ < 5)
                ADD_FAILURE() << "image pixel (" << x << "," << y << ") " << CaretImagePixel(x, y)
                              << ", the cursor's " << expected;
        }
    }
}

class CaretImageTest : public testing::Test {
protected:
    void SetUp() override { ModuleInstance = GetModuleHandleA(NULL); }
    void TearDown() override { FreeCaretImage(); }
};

TEST_F(CaretImageTest, EveryCursorsTagFlagAndMarkAndNoIBeam)
{
    const char *const tags[] = {"It", "Mw", "Qj"};
    for (const CursorSizeCase &s : CursorSizes) {
        PixelSet ibeam = IBeamPixels(s.size);
        ASSERT_LT(20u, ibeam.size()) << s.size;
        for (WORD id : IndicatorCursorIds) {
            std::string name = "cursor " + std::to_string(id);
            HCURSOR plain = (HCURSOR)LoadImageA(ModuleInstance, MAKEINTRESOURCEA(id), IMAGE_CURSOR, s.size, s.size, 0);
            ExpectPictureOf(plain, s.size, false, ibeam, name);
            DestroyCursor(plain);
            HCURSOR marked = MakeCapsCursor(id, s.size);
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

// The region of the systems without layered windows is the image's
// visible pixels, and nothing else.
TEST_F(CaretImageTest, TheRegionIsThePicturesPixels)
{
    const struct { WORD id; bool mark; } cases[] = {{104, false}, {101, true}, {138, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        HCURSOR cursor = c.mark ? MakeCapsCursor(c.id, 32)
                                : (HCURSOR)LoadImageA(ModuleInstance, MAKEINTRESOURCEA(c.id), IMAGE_CURSOR, 32, 32, 0);
        ASSERT_TRUE(DrawCaretImage(cursor, 32, c.mark));
        HRGN region = CaretImageRegion();
        ASSERT_TRUE(region != NULL);
        int visible = 0, wrong = 0;
        for (int y = -1; y <= CaretImageHeight(); ++y) {
            for (int x = -1; x <= CaretImageWidth(); ++x) {
                bool shown = CaretImagePixel(x, y) >= 0;
                visible += shown;
                if ((PtInRegion(region, x, y) != FALSE) != shown && wrong++ < 5)
                    ADD_FAILURE() << "(" << x << "," << y << ") visible " << shown;
            }
        }
        EXPECT_LT(100, visible);
        DeleteObject(region);
        DestroyCursor(cursor);
    }
}

TEST_F(CaretImageTest, NoCursorOrNoSizeDrawsNothing)
{
    HCURSOR cursor = MakeCapsCursor(101, 32);
    EXPECT_FALSE(DrawCaretImage(NULL, 32, false));
    EXPECT_FALSE(DrawCaretImage(cursor, 40, false));
    DestroyCursor(cursor);
}

}  // namespace
