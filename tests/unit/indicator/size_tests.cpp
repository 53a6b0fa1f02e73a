// Made tags and the Caps Lock mark at each cursor size: drawn from the
// letters and the mark of that size, into the resource image of that size.
#include "fake_system.h"

#include "indicator/caps_mark.h"
#include "indicator/cursor_set.h"
#include "indicator/made_tags.h"
#include "indicator/tag_pictures.h"
#include "platform/display_sizes.h"

namespace {

class SizeTest : public IndicatorTest {};

CursorPicture ResourceAt(WORD id, int size)
{
    return ReadCursorPicture((HCURSOR)LoadCursorImage(id, size));
}

const int Sizes[] = {CURSOR_SIZE_SMALL, CURSOR_SIZE_MEDIUM, CURSOR_SIZE_LARGE};

TEST_F(SizeTest, EveryCursorCarriesTheMarkOfItsSize)
{
    for (int size : Sizes) {
        const TagPictures *pictures = TagPicturesOfSize(size);
        ASSERT_TRUE(pictures != NULL) << "no pictures at " << size;
        for (WORD id : IndicatorCursorIds) {
            SCOPED_TRACE(testing::Message() << "cursor " << id << " at " << size);
            CursorPicture plain = ResourceAt(id, size);
            HCURSOR made = MakeCapsCursor(id, size);
            ASSERT_TRUE(made != NULL);
            CursorPicture marked = ReadCursorPicture(made);
            ASSERT_EQ(size, plain.width);
            ASSERT_EQ(size, marked.width);
            EXPECT_EQ(plain.hotspot.x, marked.hotspot.x);
            EXPECT_EQ(plain.hotspot.y, marked.hotspot.y);
            std::vector<int> expected = plain.pixels;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    int mark = CapsMarkPixel(pictures, x, y);
                    if (mark < 0)
                        continue;
                    ASSERT_EQ(-1, plain.At(x, y)) << "the mark covers (" << x << "," << y << ")";
                    expected[y * size + x] = mark ? 0xFFFFFF : 0x000000;
                }
            }
            EXPECT_TRUE(expected == marked.pixels);
            DestroyCursor(made);
        }
    }
}

// The 64-pixel cursors are the 32-pixel ones doubled, and so are the letters
// and their outline: a made tag of built-in letters is the built-in cursor.
TEST_F(SizeTest, At64AMadeTagOfBuiltInLettersIsTheBuiltInCursor)
{
    const struct { const char *tag; WORD resource; } cases[] = {{"En", 102}, {"Ru", 101}, {"Pl", 125}};
    for (const auto &c : cases) {
        HCURSOR made = MakeTagCursor(c.tag, false, 64);
        ASSERT_TRUE(made != NULL) << c.tag;
        CursorPicture seen = ReadCursorPicture(made);
        CursorPicture expected = ResourceAt(c.resource, 64);
        EXPECT_EQ(64, seen.width) << c.tag;
        EXPECT_EQ(expected.hotspot.x, seen.hotspot.x) << c.tag;
        EXPECT_EQ(expected.hotspot.y, seen.hotspot.y) << c.tag;
        EXPECT_TRUE(expected.pixels == seen.pixels) << c.tag;
        DestroyCursor(made);
    }
}

// At 48 the letters are drawn for their size: the I-beam and hotspot are the
// 48-pixel En cursor's, and the tag stays inside its box.
TEST_F(SizeTest, At48TheTagKeepsTheIBeamAndItsBox)
{
    const TagPictures *pictures = TagPicturesOfSize(48);
    ASSERT_TRUE(pictures != NULL);
    CursorPicture base = ResourceAt(102, 48);
    const char *tags[] = {"En", "It", "Mw", "Ja"};
    for (const char *tag : tags) {
        HCURSOR made = MakeTagCursor(tag, false, 48);
        ASSERT_TRUE(made != NULL) << tag;
        CursorPicture seen = ReadCursorPicture(made);
        ASSERT_EQ(48, seen.width);
        EXPECT_EQ(base.hotspot.x, seen.hotspot.x);
        EXPECT_EQ(base.hotspot.y, seen.hotspot.y);
        int black = 0;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 48; ++x) {
                bool inBox = x >= pictures->box.left && x <= pictures->box.right &&
                             y >= pictures->box.top && y <= pictures->box.bottom;
                if (!inBox)
                    EXPECT_EQ(base.At(x, y), seen.At(x, y)) << tag << " (" << x << "," << y << ")";
                else
                    black += seen.At(x, y) == 0;
                EXPECT_NE(-2, seen.At(x, y)) << "no pixel inverts the screen";
            }
        }
        EXPECT_GT(black, 60) << tag;
        DestroyCursor(made);
    }
    // The letters the built-in 48-pixel tags show are theirs.
    const struct { const char *tag; WORD resource; } builtIn[] = {
        {"En", 102}, {"Ru", 101}, {"Ua", 115}, {"Be", 117}, {"Fr", 119}, {"Ge", 121}, {"Pl", 125},
    };
    for (const auto &c : builtIn) {
        HCURSOR made = MakeTagCursor(c.tag, false, 48);
        EXPECT_TRUE(ReadCursorPicture(made).pixels == ResourceAt(c.resource, 48).pixels) << c.tag;
        DestroyCursor(made);
    }
}

TEST_F(SizeTest, ASizeWithoutItsOwnImageMakesNothing)
{
    const int others[] = {40, 16, 96};
    for (int size : others) {
        EXPECT_TRUE(MakeCapsCursor(102, size) == NULL) << size;
        EXPECT_TRUE(MakeTagCursor("It", false, size) == NULL) << size;
    }
}

}  // namespace
