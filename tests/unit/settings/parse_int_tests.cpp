// Reading integers from the settings file's value texts.
#include <gtest/gtest.h>

#include "settings/settings.h"

namespace {

const LONG Untouched = 0x5A5A5A5A;

struct ParseCase {
    const char *text;
    bool found;
    LONG value;  // expected value; Untouched when no number is found
};

const ParseCase ParseCases[] = {
    { "7abc",         true,  7 },
    { "abc",          false, Untouched },
    { "",             false, Untouched },
    { "0x10",         true,  0 },
    { " +5",          true,  5 },
    { "-1",           true,  -1 },
    { "123",          true,  123 },
    { "\t 42",        true,  42 },
    { "12 34",        true,  12 },
    { "+",            false, Untouched },
    { "-",            false, Untouched },
    { "- 5",          false, Untouched },
    { "+-5",          false, Untouched },
    { "x5",           false, Untouched },
    { "2147483647",   true,  2147483647L },
    { "-2147483648",  true,  (LONG)(-2147483647L - 1) },
    // Outside the 32-bit range: clamped, never wrapped.
    { "2147483648",   true,  2147483647L },
    { "4294967295",   true,  2147483647L },
    { "4294967296",   true,  2147483647L },
    { "-2147483649",  true,  (LONG)(-2147483647L - 1) },
    { "99999999999999999999999999", true, 2147483647L },
    { "-99999999999999999999999999", true, (LONG)(-2147483647L - 1) },
    // Longer than 11 characters but in range: read whole.
    { "0000000000000000000000042", true, 42 },
    { "-00000000000000000000000017", true, -17 },
    { "            9", true, 9 },
};

TEST(ParseIniInt, Table)
{
    for (const ParseCase &c : ParseCases) {
        LONG value = Untouched;
        bool found = ParseIniInt(c.text, &value);
        EXPECT_EQ(c.found, found) << "text \"" << c.text << "\"";
        EXPECT_EQ(c.value, value) << "text \"" << c.text << "\": expected " << c.value
                                  << ", got " << value;
    }
}

}  // namespace
