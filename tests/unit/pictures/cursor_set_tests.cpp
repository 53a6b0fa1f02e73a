// The 32 indicator cursors: loaded from the program's resources on first use,
// once, and kept as private copies.
#include "fakes/indicator_test.h"

#include <stdio.h>
#include <stdlib.h>

#include <set>

#include "app/main_window.h"
#include "pictures/cursor_set.h"
#include "pictures/layout_class.h"

namespace {

class CursorSetTest : public IndicatorTest {};

HANDLE SharedImage(WORD id)
{
    return LoadImageA(ModuleInstance, MAKEINTRESOURCEA(id), IMAGE_CURSOR, 0, 0, LR_SHARED);
}

struct Entry {
    int layoutClass;
    bool flag;
};

HCURSOR Get(const Entry &e)
{
    return e.flag ? FlagCursor(e.layoutClass) : SymbolCursor(e.layoutClass);
}

WORD IdOf(const Entry &e)
{
    return e.flag ? FlagCursorId(e.layoutClass) : SymbolCursorId(e.layoutClass);
}

std::vector<Entry> AllEntries()
{
    std::vector<Entry> entries;
    for (int c = 0; c < LAYOUT_CLASS_COUNT; ++c) {
        entries.push_back(Entry{ c, false });
        entries.push_back(Entry{ c, true });
    }
    return entries;
}

TEST_F(CursorSetTest, EveryCursorIsAPrivateCopyOfItsOwnResource)
{
    std::set<HCURSOR> distinct;
    for (const Entry &e : AllEntries()) {
        HCURSOR cursor = Get(e);
        WORD id = IdOf(e);
        ASSERT_TRUE(cursor != NULL) << "cursor " << id;
        HANDLE shared = SharedImage(id);
        ASSERT_TRUE(shared != NULL) << "the test program carries cursor " << id;
        EXPECT_NE((HANDLE)cursor, shared) << "cursor " << id << " is the shared image itself";
        EXPECT_EQ(id, ResourceIdOf(cursor)) << "class " << e.layoutClass << (e.flag ? " flag" : " symbol");
        distinct.insert(cursor);
    }
    EXPECT_EQ(32u, distinct.size());
}

TEST_F(CursorSetTest, EachResourceIsLoadedOnce)
{
    std::vector<HCURSOR> first;
    for (const Entry &e : AllEntries())
        first.push_back(Get(e));
    ClearCalls();
    for (int round = 0; round < 3; ++round) {
        size_t i = 0;
        for (const Entry &e : AllEntries())
            EXPECT_EQ(first[i++], Get(e)) << "cursor " << IdOf(e);
    }
    EXPECT_EQ("", Calls()) << "nothing is loaded or copied again";

    // Over the whole process, each shared image was copied exactly once.
    for (WORD id : IndicatorCursorIds) {
        HANDLE shared = SharedImage(id);
        int copies = 0;
        for (const CopyRecord &record : Copies)
            copies += (record.source == shared);
        EXPECT_EQ(1, copies) << "cursor " << id;
    }
}

TEST_F(CursorSetTest, ClassesOutsideTheTableHaveNoCursor)
{
    ClearCalls();
    const int classes[] = { -1, 16, -100, 1000 };
    for (int c : classes) {
        EXPECT_TRUE(SymbolCursor(c) == NULL) << "class " << c;
        EXPECT_TRUE(FlagCursor(c) == NULL) << "class " << c;
    }
    EXPECT_EQ("", Calls());
}

// The set lives as long as the process: a failing load is watched in a child
// process with a fresh set, which reports through its exit code.
int failures;

void Check(bool ok, const char *what)
{
    if (!ok) {
        fprintf(stderr, "%s\n", what);
        ++failures;
    }
}

void ResourceMissingAtFirstUse()
{
    ModuleInstance = GetModuleHandleA("kernel32.dll");  // holds no such cursor
    Check(FlagCursor(15) == NULL, "a cursor that cannot be loaded gives the empty handle");
    Check(World.calls.empty(), "nothing is copied when the load failed");

    ModuleInstance = GetModuleHandleA(NULL);
    Check(FlagCursor(15) == NULL, "the failed entry stays empty");
    Check(World.calls.empty(), "the failed entry is not loaded again");
    Check(SymbolCursor(15) != NULL, "the class's other cursor is an entry of its own");
    exit(failures);
}

void CopyFailsAtFirstUse()
{
    World.copyIconFails = true;
    Check(SymbolCursor(3) == NULL, "a failed copy gives the empty handle");
    World.copyIconFails = false;
    World.calls.clear();
    Check(SymbolCursor(3) == NULL, "the failed entry stays empty");
    Check(World.calls.empty(), "the failed entry is not loaded again");
    Check(FlagCursor(3) != NULL, "other entries still load");
    exit(failures);
}

class CursorSetDeathTest : public IndicatorTest {};

TEST_F(CursorSetDeathTest, AFailedEntryStaysEmpty)
{
    EXPECT_EXIT(ResourceMissingAtFirstUse(), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(CopyFailsAtFirstUse(), testing::ExitedWithCode(0), "");
}

}  // namespace
