// Where the label goes beside the caret, and which part of a cursor it is.
#include <gtest/gtest.h>
#include <windows.h>

#include "label/label_place.h"

namespace {

// Two tables of numbers check the label's geometry without creating a window. The first gives the
// rectangle LabelPictureArea must answer for each cursor size and Caps Lock state; the second
// gives the corner PlaceLabel must answer for a caret, a picture size and a work area. The widths
// and heights in the second table are those of the rectangles in the first, so a change to one
// rectangle touches both.
RECT Rect(int left, int top, int right, int bottom)
{
    RECT r = { left, top, right, bottom };
    return r;
}

// The tag or flag box of each size, and with the Caps Lock mark the rows
// of the mark above it; right and bottom exclusive.
TEST(LabelPictureArea, TheTagBoxAndTheMarkRowsOfEachSize)
{
    // The mark moves only the top edge: at 32 the area is 19 by 13 pixels, and 19 by 25 once the
    // top goes from 13 to 1.
    const struct { int size; bool mark; RECT area; } cases[] = {
        {32, false, {7, 13, 26, 26}},  {32, true, {7, 1, 26, 26}},
        {48, false, {10, 20, 39, 40}}, {48, true, {10, 2, 39, 40}},
        {64, false, {14, 26, 52, 52}}, {64, true, {14, 2, 52, 52}},
    };
    for (const auto &c : cases) {
        RECT area = {};
        ASSERT_TRUE(LabelPictureArea(c.size, c.mark, &area)) << c.size;
        EXPECT_EQ(c.area.left, area.left) << c.size << " mark " << c.mark;
        EXPECT_EQ(c.area.top, area.top) << c.size << " mark " << c.mark;
        EXPECT_EQ(c.area.right, area.right) << c.size << " mark " << c.mark;
        EXPECT_EQ(c.area.bottom, area.bottom) << c.size << " mark " << c.mark;
        // The first argument is the bound, so width and height must each lie from 8 to 32.
        if (c.size == 32) {
            EXPECT_GE(32, area.right - area.left);
            EXPECT_GE(32, area.bottom - area.top);
            EXPECT_LE(8, area.right - area.left);
            EXPECT_LE(8, area.bottom - area.top);
        }
    }
    // 40 is none of the table's sizes: the call must fail, and a left still at 1 shows that it was
    // not overwritten.
    RECT untouched = Rect(1, 2, 3, 4);
    EXPECT_FALSE(LabelPictureArea(40, false, &untouched));
    EXPECT_EQ(1, untouched.left);
}

const RECT Screen = {0, 0, 1024, 738};
// Negative coordinates catch a placement that takes 0 for the left or top edge of the work area.
const RECT LeftMonitor = {-1280, -200, 0, 824};   // a second monitor left of and above the first

struct PlaceCase {
    const char *what;
    RECT caret;
    int width, height;   // the picture's area at 32 (19 x 13, 19 x 25 with the mark), 48, 64
    RECT work;
    int x, y;
    // When false, x and y are still compared, but the checks of distance and of staying inside are
    // skipped.
    bool beside;         // the case has room for the label beside the caret
};

// x is 2 pixels right of the caret, or 2 pixels left of it when the right side lacks room: in "one
// pixel short" 1004 + 2 + 19 is 1025, past 1024, so x is 1003 - 2 - 19 = 982. y sets the label's
// bottom level with the caret's and is then held inside the work area: 14 - 25 is -11, so y is 0.
// In a work area smaller than the label, the left or top edge wins.
const PlaceCase PlaceCases[] = {
    {"middle", {500, 300, 501, 314}, 19, 13, Screen, 503, 301, true},
    {"middle, with the mark", {500, 300, 501, 314}, 19, 25, Screen, 503, 289, true},
    {"middle, 48", {500, 300, 502, 321}, 29, 20, Screen, 504, 301, true},
    {"middle, 48 with the mark", {500, 300, 502, 321}, 29, 38, Screen, 504, 283, true},
    {"middle, 64", {500, 300, 502, 328}, 38, 26, Screen, 504, 302, true},
    {"middle, 64 with the mark", {500, 300, 502, 328}, 38, 50, Screen, 504, 278, true},
    {"left edge", {0, 300, 1, 314}, 19, 13, Screen, 3, 301, true},
    {"right edge, just fits", {1002, 300, 1003, 314}, 19, 13, Screen, 1005, 301, true},
    {"right edge, one pixel short", {1003, 300, 1004, 314}, 19, 13, Screen, 982, 301, true},
    {"right edge", {1022, 300, 1023, 314}, 19, 13, Screen, 1001, 301, true},
    {"right edge, 64 with the mark", {1000, 300, 1002, 328}, 38, 50, Screen, 960, 278, true},
    {"top edge", {500, 0, 501, 14}, 19, 13, Screen, 503, 1, true},
    {"top edge, with the mark", {500, 0, 501, 14}, 19, 25, Screen, 503, 0, true},
    {"top edge, 48 with the mark", {500, 2, 502, 23}, 29, 38, Screen, 504, 0, true},
    {"caret partly above the work area", {500, -10, 501, 4}, 19, 13, Screen, 503, 0, true},
    {"bottom edge", {500, 724, 501, 738}, 19, 13, Screen, 503, 725, true},
    {"caret partly below the work area", {500, 730, 501, 744}, 19, 13, Screen, 503, 725, true},
    {"bottom right corner", {1020, 730, 1021, 744}, 19, 25, Screen, 999, 713, true},
    {"top right corner, 64", {1020, 0, 1022, 28}, 38, 26, Screen, 980, 2, true},
    {"second monitor", {-600, 100, -599, 114}, 19, 13, LeftMonitor, -597, 101, true},
    {"second monitor, right edge", {-10, 100, -9, 114}, 19, 13, LeftMonitor, -31, 101, true},
    {"second monitor, left edge", {-1280, 300, -1279, 314}, 19, 13, LeftMonitor, -1277, 301, true},
    {"second monitor, top edge with the mark", {-700, -200, -699, -186}, 19, 25, LeftMonitor, -697, -200, true},
    {"second monitor, bottom edge, 48", {-700, 810, -698, 831}, 29, 20, LeftMonitor, -696, 804, true},
    {"second monitor, top left corner, 64 with the mark", {-1280, -200, -1278, -172}, 38, 50, LeftMonitor, -1276, -200, true},
    {"work area too narrow for either side", {10, 50, 11, 64}, 19, 13, {0, 0, 30, 100}, 11, 51, false},
    {"work area narrower than the label", {5, 50, 6, 64}, 19, 13, {0, 0, 10, 100}, 0, 51, false},
    {"work area lower than the label", {500, 50, 501, 64}, 19, 25, {0, 40, 1024, 60}, 503, 40, false},
};

TEST(PlaceLabel, BesideTheCaretInsideTheWorkArea)
{
    for (const PlaceCase &c : PlaceCases) {
        SCOPED_TRACE(c.what);
        POINT place = PlaceLabel(&c.caret, c.width, c.height, &c.work);
        EXPECT_EQ(c.x, place.x);
        EXPECT_EQ(c.y, place.y);
        if (!c.beside)
            continue;
        // Never over the caret, its nearest edge within 6 pixels of it.
        int right = place.x + c.width;
        // Right edges are exclusive, so place.x equal to caret.right touches the caret without
        // covering it.
        bool onTheRight = place.x >= c.caret.right && place.x - c.caret.right <= 6;
        bool onTheLeft = right <= c.caret.left && c.caret.left - right <= 6;
        EXPECT_TRUE(onTheRight || onTheLeft) << "x " << place.x << " to " << right;
        EXPECT_GE(place.x, c.work.left);
        EXPECT_LE(right, c.work.right);
        EXPECT_GE(place.y, c.work.top);
        EXPECT_LE(place.y + c.height, c.work.bottom);
    }
}

}  // namespace
