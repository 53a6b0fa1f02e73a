// The Caps Lock mark on every kind of cursor: the 16 letter tags (1 bit per
// pixel), the 16 flags (4 bits per pixel) and a made tag.
#include "fake_system.h"

#include <set>

#include "indicator/caps_mark.h"
#include "indicator/cursor_set.h"
#include "indicator/layout_class.h"
#include "indicator/made_tags.h"
#include "indicator/tag_pictures.h"

namespace {

class CapsMarkTest : public IndicatorTest {};

// The marked picture is the plain one with the mark's pixels, black and
// white, drawn over it; and the plain one is transparent wherever the mark
// lies, so the mark hides nothing.
void ExpectMarked(const CursorPicture &plain, const CursorPicture &marked, const std::string &what)
{
    SCOPED_TRACE(what);
    const TagPictures *pictures = TagPicturesOfSize(32);
    ASSERT_TRUE(pictures != NULL);
    ASSERT_EQ(32, plain.width);
    ASSERT_EQ(32, marked.width);
    EXPECT_EQ(plain.hotspot.x, marked.hotspot.x);
    EXPECT_EQ(plain.hotspot.y, marked.hotspot.y);
    std::vector<int> expected = plain.pixels;
    int markPixels = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            int mark = CapsMarkPixel(pictures, x, y);
            if (mark < 0)
                continue;
            ++markPixels;
            EXPECT_EQ(-1, plain.At(x, y)) << "the mark covers pixel (" << x << "," << y << ")";
            expected[y * 32 + x] = mark ? 0xFFFFFF : 0x000000;
        }
    }
    EXPECT_EQ(92, markPixels) << "the mark of capslock_32.txt";
    int wrong = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (marked.At(x, y) != expected[y * 32 + x] && wrong++ < 5)
                ADD_FAILURE() << "pixel (" << x << "," << y << "): " << marked.At(x, y) << ", expected "
                              << expected[y * 32 + x];
        }
    }
    EXPECT_EQ(0, wrong);
}

TEST_F(CapsMarkTest, EveryBuiltInCursorCarriesTheMarkOverItsOwnPicture)
{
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
    for (const char *tag : tags) {
        HCURSOR plain = MakeTagCursor(tag, false, 32);
        HCURSOR marked = MakeTagCursor(tag, true, 32);
        ASSERT_TRUE(plain != NULL && marked != NULL) << tag;
        ExpectMarked(ReadCursorPicture(plain), ReadCursorPicture(marked), tag);
        DestroyCursor(plain);
        DestroyCursor(marked);
    }
}

TEST_F(CapsMarkTest, ACursorThatCannotBeLoadedGetsNoMark)
{
    EXPECT_TRUE(MakeCapsCursor(4711, 32) == NULL);
}

}  // namespace
