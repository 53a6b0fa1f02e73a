// Tags made for languages outside the sixteen: the name the system gives,
// the pixels drawn from the letters, and the table that keeps them.
#include "fakes/indicator_test.h"

#include <stdio.h>
#include <stdlib.h>

#include "pictures/cursor_image.h"
#include "pictures/layout_class.h"
#include "pictures/made_tags.h"
#include "pictures/tag_pictures.h"

namespace {

class MadeTagTest : public IndicatorTest {};

const LCTYPE IsoName = 0x59;  // LOCALE_SISO639LANGNAME

struct NameCase {
    const char *what;
    LANGID language;
    const char *iso;       // "" : that query fails
    const char *abbreviated;
    const char *tag;       // NULL : no tag
    int queries;           // GetLocaleInfoA calls
};

const NameCase NameCases[] = {
    {"Italian", 0x0410, "it", "ITA", "It", 1},
    {"Portuguese (Brazil)", 0x0416, "pt", "PTB", "Pt", 1},
    {"Turkish", 0x041F, "tr", "TRK", "Tr", 1},
    {"Japanese", 0x0411, "ja", "JPN", "Ja", 1},
    {"Chinese (Taiwan)", 0x0404, "zh", "CHT", "Zh", 1},
    {"an upper-case ISO name", 0x0413, "NL", "NLD", "Nl", 1},
    {"Windows 95: no ISO query, the abbreviation", 0x041D, "", "SVE", "Sv", 2},
    {"sublanguage 0 is asked about like any other", 0x0010, "it", "ITA", "It", 1},
    {"a three-letter ISO name", 0x0475, "haw", "HAW", NULL, 1},
    {"no name at all", 0x0477, "", "", NULL, 2},
    {"a name that is no letters", 0x0478, "1x", "1XX", NULL, 1},
    {"an abbreviation of one letter", 0x0479, "", "Q", NULL, 2},
    {"neutral", 0x0000, "xx", "XXX", NULL, 0},
    {"neutral, sublanguage 1", 0x0400, "xx", "XXX", NULL, 0},
    {"neutral, system default", 0x0800, "xx", "XXX", NULL, 0},
};

TEST_F(MadeTagTest, TheTagIsTheSystemsNameCapitalThenSmall)
{
    for (const NameCase &c : NameCases) {
        SCOPED_TRACE(c.what);
        World.languageNames.clear();
        World.languageNames[c.language] = std::make_pair(std::string(c.iso), std::string(c.abbreviated));
        World.localesAsked.clear();
        World.localeTypesAsked.clear();
        char tag[3] = {'?', '?', '?'};
        bool named = LanguageTag(c.language, tag);
        EXPECT_EQ(c.tag != NULL, named);
        EXPECT_STREQ(c.tag != NULL ? c.tag : "", tag);
        ASSERT_EQ((size_t)c.queries, World.localesAsked.size());
        for (LCID locale : World.localesAsked)
            EXPECT_EQ(MAKELCID(c.language, SORT_DEFAULT), locale);
        if (c.queries >= 1)
            EXPECT_EQ(IsoName, World.localeTypesAsked[0]) << "the ISO 639 name first";
        if (c.queries == 2)
            EXPECT_EQ((LCTYPE)LOCALE_SABBREVLANGNAME, World.localeTypesAsked[1]);
    }
}

TEST_F(MadeTagTest, TheSixteenClassesAreNotMadeTags)
{
    // Every identifier of a class keeps its class: the poll never asks for a
    // made tag there (see the option tick tests); here the class table itself.
    const LANGID recognised[] = {0x0409, 0x3409, 0x0419, 0x0422, 0x0423, 0x040C, 0x140C, 0x0407, 0x1407,
                                 0x0418, 0x0415, 0x0426, 0x0408, 0x0425, 0x0402, 0x040D, 0x0439,
                                 0x040A, 0x500A, 0x040E};
    for (LANGID language : recognised)
        EXPECT_NE(LAYOUT_UNRECOGNISED, ClassifyLayout(language)) << std::hex << language;
}

// ---- the pixels ---------------------------------------------------------------

// The letters of the made tags are those of the built-in tags, placed the same
// way: a made tag of a built-in's two letters is that cursor, pixel for pixel,
// at every size.
TEST_F(MadeTagTest, AMadeTagOfBuiltInLettersIsTheBuiltInCursor)
{
    const struct { const char *tag; WORD resource; } cases[] = {
        {"En", 102}, {"Ru", 101}, {"Ua", 115}, {"Be", 117}, {"Fr", 119}, {"Ge", 121}, {"Pl", 125},
    };
    for (const CursorSizeCase &s : CursorSizes) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << c.tag << " at " << s.size);
            HCURSOR made = MakeTagCursor(c.tag, false, s.size);
            ASSERT_TRUE(made != NULL);
            CursorPicture seen = ReadCursorPicture(made);
            CursorPicture expected = ResourcePicture(c.resource, s.size);
            ASSERT_EQ(s.size, seen.width);
            ASSERT_EQ(s.size, seen.height);
            EXPECT_EQ(s.hotspot.x, seen.hotspot.x);
            EXPECT_EQ(s.hotspot.y, seen.hotspot.y);
            ASSERT_EQ(expected.pixels.size(), seen.pixels.size());
            int differences = 0;
            for (int y = 0; y < s.size; ++y) {
                for (int x = 0; x < s.size; ++x) {
                    if (seen.At(x, y) != expected.At(x, y) && differences++ < 5)
                        ADD_FAILURE() << "pixel (" << x << "," << y << "): made " << seen.At(x, y)
                                      << ", cursor " << c.resource << " " << expected.At(x, y);
                }
            }
            EXPECT_EQ(0, differences);
            DestroyCursor(made);
        }
    }
}

// Every pair of letters at every size: black exactly where a letter has a set
// bit, white exactly within the outline's width of black, transparent
// elsewhere; the I-beam and hotspot untouched; the whole tag inside the tag's
// box.
TEST_F(MadeTagTest, EveryMadeTagIsItsLettersWithAnOutline)
{
    const struct { int size; int outline; } sizes[] = {{32, 1}, {48, 1}, {64, 1}};
    const char *tags[] = {"It", "Pt", "Tr", "Nl", "Sv", "Cs", "Ja", "Ko", "Zh", "Ar", "Fi", "Da",
                          "No", "Lt", "Sk", "Sl", "Hr", "Sr", "Ka", "Hy", "Kk", "Vi", "Th", "Fa",
                          "Mw", "Wm", "Qj", "Ig", "Yy", "Xz"};
    for (const auto &s : sizes) {
        const TagPictures *pictures = TagPicturesOfSize(s.size);
        ASSERT_TRUE(pictures != NULL) << "no letters at " << s.size;
        ASSERT_EQ(s.outline, pictures->outline) << "the outline at " << s.size << " is that of the built-in tags";
        CursorPicture base = ResourcePicture(102, s.size);
        ASSERT_EQ(s.size, base.width);
        for (const char *tag : tags) {
            SCOPED_TRACE(testing::Message() << tag << " at " << s.size);
            const TagLetter *first = FindTagLetter(pictures, tag[0]);
            const TagLetter *second = FindTagLetter(pictures, tag[1]);
            ASSERT_TRUE(first != NULL && second != NULL);
            int secondLeft = pictures->left + (first->width > pictures->advance ? first->width : pictures->advance)
                             + pictures->gap;
            auto ink = [&](int x, int y) {
                int row = y - pictures->top;
                if (row < 0 || row >= pictures->height)
                    return false;
                const struct { const TagLetter *letter; int left; } placed[] = {{first, pictures->left},
                                                                                  {second, secondLeft}};
                for (const auto &p : placed) {
                    if (TagLetterInk(pictures, p.letter, x - p.left, row))
                        return true;
                }
                return false;
            };
            HCURSOR made = MakeTagCursor(tag, false, s.size);
            ASSERT_TRUE(made != NULL);
            CursorPicture seen = ReadCursorPicture(made);
            ASSERT_EQ(s.size, seen.width);
            EXPECT_EQ(base.hotspot.x, seen.hotspot.x);
            EXPECT_EQ(base.hotspot.y, seen.hotspot.y);
            int wrong = 0;
            for (int y = 0; y < s.size; ++y) {
                for (int x = 0; x < s.size; ++x) {
                    bool inBox = x >= pictures->box.left && x <= pictures->box.right &&
                                 y >= pictures->box.top && y <= pictures->box.bottom;
                    int expected = base.At(x, y);
                    if (inBox) {
                        bool beside = false;
                        for (int dy = -s.outline; dy <= s.outline; ++dy)
                            for (int dx = -s.outline; dx <= s.outline; ++dx)
                                beside = beside || ink(x + dx, y + dy);
                        expected = ink(x, y) ? 0x000000 : beside ? 0xFFFFFF : -1;
                    } else if (ink(x, y)) {
                        ADD_FAILURE() << "letter pixel (" << x << "," << y << ") outside the box";
                    }
                    if (seen.At(x, y) != expected && wrong++ < 5)
                        ADD_FAILURE() << "pixel (" << x << "," << y << "): " << seen.At(x, y) << ", expected "
                                      << expected;
                }
            }
            EXPECT_EQ(0, wrong);
            // The outline of the rightmost letter stays within the box.
            for (int y = pictures->box.top; y <= pictures->box.bottom; ++y) {
                for (int dx = 0; dx < s.outline; ++dx)
                    EXPECT_FALSE(ink(pictures->box.right - dx, y)) << "row " << y;
            }
            DestroyCursor(made);
        }
    }
}

TEST_F(MadeTagTest, OnlyLettersMakeATag)
{
    const char *bad[] = {"", "I", "1a", "A-", "\xC4" "a"};
    for (const char *tag : bad) {
        EXPECT_TRUE(MakeTagCursor(tag, false, 32) == NULL) << "\"" << tag << "\"";
    }
}

TEST_F(MadeTagTest, ASizeWithoutItsOwnImageMakesNothing)
{
    const int others[] = {40, 16, 96};
    for (int size : others) {
        EXPECT_TRUE(TagPicturesOfSize(size) == NULL) << size;
        EXPECT_TRUE(MakeTagCursor("It", false, size) == NULL) << size;
    }
}

TEST_F(MadeTagTest, TheImageBufferRefusesWhatItCannotDraw)
{
    CursorImage image;
    BYTE junk[64] = {};
    EXPECT_FALSE(ReadCursorImage(junk, sizeof(junk), &image)) << "no bitmap header";
    EXPECT_FALSE(ReadCursorImage(NULL, 0, &image));
    EXPECT_FALSE(DrawTag(&image, "It")) << "a refused image takes no tag";
    EXPECT_EQ(-1, CursorImagePixel(&image, 0, 0));
    EXPECT_TRUE(CreateCursorFromImage(&image) == NULL);

    ASSERT_TRUE(ReadCursorResource(102, 32, &image));
    EXPECT_EQ(32, image.width);
    EXPECT_EQ(1, image.bitsPerPixel) << "letter-tag cursors are monochrome";
    CursorImage flag;
    ASSERT_TRUE(ReadCursorResource(104, 32, &flag));
    EXPECT_EQ(4, flag.bitsPerPixel) << "flag cursors have 16 colours";
    // Pixels outside the image change nothing and read as transparent.
    SetCursorImagePixel(&image, -1, 5, true);
    SetCursorImagePixel(&image, 32, 5, true);
    EXPECT_EQ(-1, CursorImagePixel(&image, 32, 5));
    EXPECT_FALSE(ReadCursorResource(4711, 32, &image)) << "no such cursor";
}

// ---- the table ----------------------------------------------------------------

TEST_F(MadeTagTest, ALanguageIsNamedAndDrawnOnceAndKept)
{
    World.languageNames[0x0405] = std::make_pair(std::string("cs"), std::string("CSY"));
    int layoutClass = MadeTagClass(0x0405);
    ASSERT_GE(layoutClass, MADE_TAG_CLASS_FIRST);
    ASSERT_LT(layoutClass, MADE_TAG_CLASS_FIRST + MADE_TAG_TABLE_SIZE);
    EXPECT_EQ(1u, World.localesAsked.size());
    HCURSOR cursor = MadeTagCursor(layoutClass, false);
    ASSERT_TRUE(cursor != NULL);

    ClearCalls();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(layoutClass, MadeTagClass(0x0405));
        EXPECT_EQ(cursor, MadeTagCursor(layoutClass, false));
    }
    EXPECT_EQ("", Calls()) << "a language met before costs no system call";

    HCURSOR marked = MadeTagCursor(layoutClass, true);
    ASSERT_TRUE(marked != NULL);
    EXPECT_NE(cursor, marked);
    EXPECT_EQ(marked, MadeTagCursor(layoutClass, true)) << "the marked cursor is made once";

    // Another sublanguage of the same language has an entry of its own.
    World.languageNames[0x0805] = std::make_pair(std::string("cs"), std::string("CSY"));
    EXPECT_NE(layoutClass, MadeTagClass(0x0805));

    const int others[] = {LAYOUT_UNRECOGNISED, 0, 15, MADE_TAG_CLASS_FIRST + MADE_TAG_TABLE_SIZE, 1000};
    for (int other : others)
        EXPECT_TRUE(MadeTagCursor(other, false) == NULL) << "class " << other;
}

TEST_F(MadeTagTest, ALanguageWithoutANameIsAskedAboutOnce)
{
    World.languageNames[0x047A] = std::make_pair(std::string(""), std::string(""));
    EXPECT_EQ(LAYOUT_UNRECOGNISED, MadeTagClass(0x047A));
    ClearCalls();
    EXPECT_EQ(LAYOUT_UNRECOGNISED, MadeTagClass(0x047A));
    EXPECT_EQ("", Calls());

    ClearCalls();
    EXPECT_EQ(LAYOUT_UNRECOGNISED, MadeTagClass(0x0000));
    EXPECT_EQ(LAYOUT_UNRECOGNISED, MadeTagClass(0x0400));
    EXPECT_EQ("", Calls()) << "a neutral language is never asked about";
}

// The table lives as long as the process: it is filled in a child process,
// which reports through its exit code.
int failures;

void Check(bool ok, const char *what, int n)
{
    if (!ok) {
        fprintf(stderr, "%s (%d)\n", what, n);
        ++failures;
    }
}

void FillTheTable()
{
    // Languages 0x0501 upwards, each named with two letters of its own.
    for (int n = 0; n <= MADE_TAG_TABLE_SIZE; ++n) {
        char iso[3] = {(char)('a' + n % 26), (char)('a' + n / 26), 0};
        World.languageNames[(LANGID)(0x0501 + n)] = std::make_pair(std::string(iso), std::string());
    }
    for (int n = 0; n < MADE_TAG_TABLE_SIZE; ++n)
        Check(MadeTagClass((LANGID)(0x0501 + n)) == MADE_TAG_CLASS_FIRST + n, "each language its entry", n);
    World.calls.clear();
    int beyond = MadeTagClass((LANGID)(0x0501 + MADE_TAG_TABLE_SIZE));
    Check(beyond == LAYOUT_UNRECOGNISED, "a language beyond the table gets the user's cursors", beyond);
    Check(World.calls.empty(), "and is not asked about", (int)World.calls.size());
    for (int n = 0; n < MADE_TAG_TABLE_SIZE; ++n) {
        int layoutClass = MadeTagClass((LANGID)(0x0501 + n));
        Check(layoutClass == MADE_TAG_CLASS_FIRST + n, "the full table keeps its languages", n);
        Check(MadeTagCursor(layoutClass, false) != NULL, "with their cursors", n);
    }
    Check(World.calls.empty(), "without a call", (int)World.calls.size());
    exit(failures);
}

class MadeTagDeathTest : public IndicatorTest {};

TEST_F(MadeTagDeathTest, AFullTableGivesTheUsersCursors)
{
    EXPECT_EXIT(FillTheTable(), testing::ExitedWithCode(0), "");
}

}  // namespace
