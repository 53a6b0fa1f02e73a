// The memory functions of src/app/memory_functions.cpp, as the program links
// them (no C runtime) and as the compiler calls them: this file is compiled
// with -fno-builtin, so every call below reaches them. Prints each case that
// gives other bytes than expected and exits with the number of them.
#include <windows.h>
#include <string.h>

static int Faults;

static void Report(const char *what)
{
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), what, (DWORD)lstrlenA(what), &written, NULL);
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), "\r\n", 2, &written, NULL);
    ++Faults;
}

static bool Same(const unsigned char *bytes, const char *expected, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        if (bytes[i] != (unsigned char)expected[i])
            return false;
    return true;
}

struct MoveCase {
    const char *what;
    size_t to, from, size;
    const char *expected;   // the ten bytes after the move, from "0123456789"
};

static const MoveCase MoveCases[] = {
    { "memmove up, overlapping",          2, 0, 5, "0101234789" },
    { "memmove down, overlapping",        0, 2, 5, "2345656789" },
    { "memmove onto itself",              3, 3, 4, "0123456789" },
    { "memmove apart",                    6, 0, 3, "0123450129" },
    { "memmove of nothing",               1, 0, 0, "0123456789" },
};

struct CompareCase {
    const char *what;
    const char *first, *second;
    size_t size;
    int sign;
};

static const CompareCase CompareCases[] = {
    { "memcmp equal",                  "abc", "abc", 3, 0 },
    { "memcmp less",                   "abc", "abd", 3, -1 },
    { "memcmp more",                   "abd", "abc", 3, 1 },
    { "memcmp of nothing",             "a", "b", 0, 0 },
    { "memcmp stops at the size",      "abX", "abY", 2, 0 },
    { "memcmp bytes unsigned (0x80)",  "\x80", "\x7F", 1, 1 },
    { "memcmp bytes unsigned (0xFF)",  "\x01", "\xFF", 1, -1 },
};

static int Sign(int value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

extern "C" __attribute__((force_align_arg_pointer, noreturn)) void WinMainCRTStartup(void)
{
    unsigned char bytes[10];
    for (size_t i = 0; i < sizeof(MoveCases) / sizeof(MoveCases[0]); ++i) {
        const MoveCase &c = MoveCases[i];
        for (int k = 0; k < 10; ++k)
            bytes[k] = (unsigned char)('0' + k);
        if (memmove(bytes + c.to, bytes + c.from, c.size) != bytes + c.to || !Same(bytes, c.expected, 10))
            Report(c.what);
    }

    unsigned char copy[10];
    memset(copy, 'x', sizeof(copy));
    if (memcpy(copy + 1, "abcdefgh", 8) != copy + 1 || !Same(copy, "xabcdefghx", 10))
        Report("memcpy of eight bytes, and no byte beside them");
    if (memcpy(copy, "zz", 0) != copy || !Same(copy, "xabcdefghx", 10))
        Report("memcpy of nothing");

    if (memset(copy + 2, 0x141, 3) != copy + 2 || !Same(copy, "xaAAAefghx", 10))
        Report("memset with the low byte of its value, and no byte beside them");
    if (memset(copy, 0, 0) != copy || copy[0] != 'x')
        Report("memset of nothing");

    for (size_t i = 0; i < sizeof(CompareCases) / sizeof(CompareCases[0]); ++i) {
        const CompareCase &c = CompareCases[i];
        if (Sign(memcmp(c.first, c.second, c.size)) != c.sign)
            Report(c.what);
    }
    ExitProcess((UINT)Faults);
}
