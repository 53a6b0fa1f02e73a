// Language identifiers -> layout classes, and each class's two cursors.
#include <gtest/gtest.h>

#include "pictures/layout_class.h"

namespace {

struct MemberCase {
    LANGID language;
    int layoutClass;
};

const MemberCase Members[] = {
    // English, sublanguages 1 to 13
    { 0x0409, 0 }, { 0x0809, 0 }, { 0x0C09, 0 }, { 0x1009, 0 }, { 0x1409, 0 }, { 0x1809, 0 },
    { 0x1C09, 0 }, { 0x2009, 0 }, { 0x2409, 0 }, { 0x2809, 0 }, { 0x2C09, 0 }, { 0x3009, 0 },
    { 0x3409, 0 },
    { 0x0419, 1 },
    { 0x0422, 2 },
    { 0x0423, 3 },
    // French, sublanguages 1 to 5
    { 0x040C, 4 }, { 0x080C, 4 }, { 0x0C0C, 4 }, { 0x100C, 4 }, { 0x140C, 4 },
    // German, sublanguages 1 to 5
    { 0x0407, 5 }, { 0x0807, 5 }, { 0x0C07, 5 }, { 0x1007, 5 }, { 0x1407, 5 },
    { 0x0418, 6 },
    { 0x0415, 7 },
    { 0x0426, 8 },
    { 0x0408, 9 },
    { 0x0425, 10 },
    { 0x0402, 11 },
    { 0x040D, 12 },
    { 0x0439, 13 },
    // Spanish, sublanguages 1 to 20
    { 0x040A, 14 }, { 0x080A, 14 }, { 0x0C0A, 14 }, { 0x100A, 14 }, { 0x140A, 14 },
    { 0x180A, 14 }, { 0x1C0A, 14 }, { 0x200A, 14 }, { 0x240A, 14 }, { 0x280A, 14 },
    { 0x2C0A, 14 }, { 0x300A, 14 }, { 0x340A, 14 }, { 0x380A, 14 }, { 0x3C0A, 14 },
    { 0x400A, 14 }, { 0x440A, 14 }, { 0x480A, 14 }, { 0x4C0A, 14 }, { 0x500A, 14 },
    { 0x040E, 15 },
};

TEST(ClassifyLayout, ListedIdentifiers)
{
    for (const MemberCase &c : Members) {
        EXPECT_EQ(c.layoutClass, ClassifyLayout(c.language))
            << "language 0x" << std::hex << c.language;
    }
}

const LANGID NonMembers[] = {
    // Other sublanguages of the recognised languages
    0x0819, 0x180C, 0x4009, 0x540A, 0x3809, 0x7C09, 0x1807, 0x0822, 0x0823, 0x0818,
    0x0815, 0x0826, 0x0808, 0x0825, 0x0802, 0x080D, 0x0839, 0x080E, 0xFC0A,
    // Neutral and default identifiers
    0x0000, 0x0009, 0x0019, 0x000C, 0x000A, 0x0400, 0x0800, 0x0C00, 0x7F00,
    // Languages that are not recognised at all
    0x0411, 0x0416, 0x0405, 0x0427, 0x041F, 0x0404, 0x0804, 0x0401, 0x0413, 0x0410,
    0x041D, 0x0424, 0x041A, 0x0C1A, 0x0449, 0xFFFF,
};

TEST(ClassifyLayout, EverythingElseIsUnrecognised)
{
    for (LANGID language : NonMembers) {
        EXPECT_EQ(-1, ClassifyLayout(language)) << "language 0x" << std::hex << language;
    }
}

struct CursorCase {
    int layoutClass;
    WORD symbol;
    WORD flag;
};

const CursorCase CursorIds[] = {
    { 0, 102, 104 },  { 1, 101, 103 },  { 2, 115, 114 },  { 3, 117, 116 },
    { 4, 119, 118 },  { 5, 121, 120 },  { 6, 123, 122 },  { 7, 125, 124 },
    { 8, 127, 126 },  { 9, 131, 130 },  { 10, 132, 129 }, { 11, 134, 133 },
    { 12, 136, 135 }, { 13, 137, 138 }, { 14, 140, 139 }, { 15, 142, 141 },
    { -1, 0, 0 },     { 16, 0, 0 },     { -2, 0, 0 },     { 1000, 0, 0 },
};

TEST(LayoutClassCursors, ResourceIdentifiers)
{
    for (const CursorCase &c : CursorIds) {
        EXPECT_EQ(c.symbol, SymbolCursorId(c.layoutClass)) << "symbol cursor of class " << c.layoutClass;
        EXPECT_EQ(c.flag, FlagCursorId(c.layoutClass)) << "flag cursor of class " << c.layoutClass;
    }
}

}  // namespace
