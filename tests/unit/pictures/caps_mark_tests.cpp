// The Caps Lock mark on every kind of cursor: the 16 letter tags (1 bit per
// pixel), the 16 flags (4 bits per pixel) and a made tag, at every size.
#include "fakes/indicator_test.h"

#include <set>

#include "pictures/caps_mark.h"
#include "pictures/cursor_set.h"
#include "pictures/layout_class.h"
#include "pictures/made_tags.h"
#include "pictures/tag_pictures.h"

namespace {

class CapsMarkTest : public IndicatorTest {};

// The mark's pixels at each cursor size: those of capslock_32.txt,
// capslock_48.txt and capslock_64.txt.
const struct { int size; int markPixels; } MarkSizes[] = {{32, 92}, {48, 165}, {64, 247}};

// The marked picture is the plain one with the mark's pixels of its size,
// black and white, drawn over it; and the plain one is transparent wherever
// the mark lies, so the mark hides nothing.
void ExpectMarked(const CursorPicture &plain, const CursorPicture &marked, const std::string &what)
{
    SCOPED_TRACE(what);
    int size = plain.width;
    const TagPictures *pictures = TagPicturesOfSize(size);
    ASSERT_TRUE(pictures != NULL) << "no mark at " << size;
    ASSERT_EQ(size, plain.height);
    ASSERT_EQ(size, marked.width);
    ASSERT_EQ(size, marked.height);
    EXPECT_EQ(plain.hotspot.x, marked.hotspot.x);
    EXPECT_EQ(plain.hotspot.y, marked.hotspot.y);
    std::vector<int> expected = plain.pixels;
    int markPixels = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int mark = CapsMarkPixel(pictures, x, y);
            if (mark < 0)
                continue;
            ++markPixels;
            EXPECT_EQ(-1, plain.At(x, y)) << "the mark covers pixel (" << x << "," << y << ")";
            expected[y * size + x] = mark ? 0xFFFFFF : 0x000000;
        }
    }
    int expectedMarkPixels = 0;
    for (const auto &s : MarkSizes) {
        if (s.size == size)
            expectedMarkPixels = s.markPixels;
    }
    EXPECT_EQ(expectedMarkPixels, markPixels) << "the mark of its size";
    int wrong = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (marked.At(x, y) != expected[y * size + x] && wrong++ < 5)
                ADD_FAILURE() << "pixel (" << x << "," << y << "): " << marked.At(x, y) << ", expected "
                              << expected[y * size + x];
        }
    }
    EXPECT_EQ(0, wrong);
}

TEST_F(CapsMarkTest, EveryBuiltInCursorCarriesTheMarkOverItsOwnPicture)
{
    // The kept marked cursors, at the size the program draws at.
    std::set<HCURSOR> distinct;
    for (int c = 0; c < LAYOUT_CLASS_COUNT; ++c) {
        const struct { bool flag; WORD id; HCURSOR marked; } kinds[] = {
            {false, SymbolCursorId(c), CapsSymbolCursor(c)},
            {true, FlagCursorId(c), CapsFlagCursor(c)},
        };
        for (const auto &k : kinds) {
            std::string what = "cursor " + std::to_string(k.id);
            ASSERT_TRUE(k.marked != NULL) << what;
            ExpectMarked(ResourcePicture(k.id), ReadCursorPicture(k.marked), what);
            distinct.insert(k.marked);
        }
    }
    EXPECT_EQ(32u, distinct.size());

    // Every cursor marked at every size, over its image of that size.
    for (const auto &s : MarkSizes) {
        for (WORD id : IndicatorCursorIds) {
            std::string what = "cursor " + std::to_string(id) + " at " + std::to_string(s.size);
            HCURSOR marked = MakeCapsCursor(id, s.size);
            ASSERT_TRUE(marked != NULL) << what;
            ExpectMarked(ResourcePicture(id, s.size), ReadCursorPicture(marked), what);
            DestroyCursor(marked);
        }
    }
}

TEST_F(CapsMarkTest, EachMarkedCursorIsMadeOnce)
{
    HCURSOR first = CapsFlagCursor(1);
    ClearCalls();
    EXPECT_EQ(first, CapsFlagCursor(1));
    EXPECT_EQ(CapsSymbolCursor(1), CapsSymbolCursor(1));
    EXPECT_NE(CapsSymbolCursor(1), first);
    EXPECT_NE(FlagCursor(1), first) << "the marked cursor is not the plain one";
    EXPECT_EQ("", Calls());
    const int outside[] = {-1, 16, 1000};
    for (int c : outside) {
        EXPECT_TRUE(CapsSymbolCursor(c) == NULL) << c;
        EXPECT_TRUE(CapsFlagCursor(c) == NULL) << c;
    }
}

TEST_F(CapsMarkTest, AMadeTagCarriesTheMarkToo)
{
    const char *tags[] = {"It", "Ja", "Mw"};
    for (const auto &s : MarkSizes) {
        for (const char *tag : tags) {
            std::string what = std::string(tag) + " at " + std::to_string(s.size);
            HCURSOR plain = MakeTagCursor(tag, false, s.size);
            HCURSOR marked = MakeTagCursor(tag, true, s.size);
            ASSERT_TRUE(plain != NULL && marked != NULL) << what;
            ExpectMarked(ReadCursorPicture(plain), ReadCursorPicture(marked), what);
            DestroyCursor(plain);
            DestroyCursor(marked);
        }
    }
}

TEST_F(CapsMarkTest, ACursorThatCannotBeLoadedGetsNoMark)
{
    EXPECT_TRUE(MakeCapsCursor(4711, 32) == NULL);
    // Nor a cursor at a size that has no image of its own.
    const int others[] = {40, 16, 96};
    for (int size : others)
        EXPECT_TRUE(MakeCapsCursor(102, size) == NULL) << size;
}

}  // namespace
