// The sizes the program draws at: the cursor size chosen from the system's
// cursor width, and the images that every cursor and icon resource carries.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "pictures/cursor_set.h"
#include "pictures/layout_class.h"
#include "platform/display_sizes.h"
#include "platform/system_calls.h"
#include "platform/program_handles.h"
#include "res/resource.h"
#include "source_tree.h"
#include "whole_file.h"

namespace {

TEST(CursorSizeTest, NearestOfTheThreeSizesTheLargerOnATie)
{
    static const struct { int systemWidth; int chosen; } cases[] = {
        { 16, 32 }, { 32, 32 }, { 40, 48 }, { 48, 48 }, { 56, 64 }, { 64, 64 }, { 96, 64 },
        { 0, 32 }, { 39, 32 }, { 41, 48 }, { 55, 48 }, { 57, 64 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.chosen, ChooseCursorSize(c.systemWidth)) << "system cursor width " << c.systemWidth;
}

struct ResourceImage {
    int width;
    int height;
    int bitCount;
    std::string data;   // the image resource as it is stored
};

std::string ResourceBytes(WORD id, LPCSTR type)
{
    HMODULE module = GetModuleHandleA(NULL);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), type);
    if (found == NULL)
        return std::string();
    const char *bytes = (const char *)LockResource(LoadResource(module, found));
    return std::string(bytes, SizeofResource(module, found));
}

WORD Word(const std::string &bytes, size_t at)
{
    return (WORD)((unsigned char)bytes[at] | (unsigned char)bytes[at + 1] << 8);
}

// The images of a cursor or icon group, in the group's order. A cursor group's
// entry gives width and twice the height as words, an icon group's as bytes.
std::vector<ResourceImage> GroupImages(WORD id, bool cursor)
{
    std::vector<ResourceImage> images;
    std::string group = ResourceBytes(id, cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON);
    if (group.size() < 6)
        return images;
    for (int i = 0; i < Word(group, 4); i++) {
        size_t entry = 6 + 14 * i;
        ResourceImage image;
        if (cursor) {
            image.width = Word(group, entry);
            image.height = Word(group, entry + 2) / 2;
        } else {
            image.width = (unsigned char)group[entry];
            image.height = (unsigned char)group[entry + 1];
        }
        image.bitCount = Word(group, entry + 6);
        image.data = ResourceBytes(Word(group, entry + 12), cursor ? RT_CURSOR : RT_ICON);
        images.push_back(image);
    }
    return images;
}

std::vector<WORD> CursorIds()
{
    std::vector<WORD> ids;
    for (int c = 0; c < LAYOUT_CLASS_COUNT; c++) {
        ids.push_back(SymbolCursorId(c));
        ids.push_back(FlagCursorId(c));
    }
    return ids;
}

// A kept .cur or .ico file of the single 32-pixel image each picture had before
// there were other sizes: its image data, after the 6-byte header and the
// 16-byte directory entry.
std::string KeptImage(const char *name)
{
    std::string path = SourceTreePath("tests/pictures/fixtures/") + name;
    std::string bytes = ReadWholeFile(path);
    return bytes.size() > 22 ? bytes.substr(22) : std::string();
}

TEST(CursorResourceTest, EveryCursorHoldsItsThreeSizesWithTheHotspotOnTheIBeam)
{
    static const struct { int size; WORD x; WORD y; } expected[] = {
        { 32, 3, 7 }, { 48, 4, 11 }, { 64, 6, 14 },
    };
    for (WORD id : CursorIds()) {
        std::vector<ResourceImage> images = GroupImages(id, true);
        ASSERT_EQ(3u, images.size()) << "cursor " << id;
        for (size_t i = 0; i < images.size(); i++) {
            const ResourceImage &image = images[i];
            EXPECT_EQ(expected[i].size, image.width) << "cursor " << id << " image " << i;
            EXPECT_EQ(expected[i].size, image.height) << "cursor " << id << " image " << i;
            ASSERT_GE(image.data.size(), 4u) << "cursor " << id << " image " << i;
            EXPECT_EQ(expected[i].x, Word(image.data, 0)) << "hotspot x of cursor " << id << " at " << image.width;
            EXPECT_EQ(expected[i].y, Word(image.data, 2)) << "hotspot y of cursor " << id << " at " << image.width;
        }
    }
}

TEST(CursorResourceTest, The32PixelImagesAreThoseOfTheKeptFiles)
{
    for (WORD id : CursorIds()) {
        char name[32];
        sprintf(name, "cursor_%u.cur", id);
        std::string kept = KeptImage(name);
        ASSERT_FALSE(kept.empty()) << "kept file " << name;
        std::vector<ResourceImage> images = GroupImages(id, true);
        ASSERT_FALSE(images.empty()) << "cursor " << id;
        EXPECT_TRUE(images[0].data.substr(4) == kept) << "the 32-pixel image of cursor " << id << " changed";
    }
    for (WORD id : { (WORD)IDI_ENABLED, (WORD)IDI_DISABLED }) {
        char name[32];
        sprintf(name, "icon_%u.ico", id);
        std::string kept = KeptImage(name);
        ASSERT_FALSE(kept.empty()) << "kept file " << name;
        std::vector<ResourceImage> images = GroupImages(id, false);
        ASSERT_FALSE(images.empty()) << "icon " << id;
        EXPECT_EQ(32, images[0].width) << "icon " << id;
        EXPECT_TRUE(images[0].data == kept) << "the 32-pixel image of icon " << id << " changed";
    }
}

TEST(IconResourceTest, EachIconHoldsFiveSizesThe32First)
{
    static const int sizes[] = { 32, 16, 20, 24, 48 };
    for (WORD id : { (WORD)IDI_ENABLED, (WORD)IDI_DISABLED }) {
        std::vector<ResourceImage> images = GroupImages(id, false);
        ASSERT_EQ(5u, images.size()) << "icon " << id;
        for (size_t i = 0; i < images.size(); i++) {
            EXPECT_EQ(sizes[i], images[i].width) << "icon " << id << " image " << i;
            EXPECT_EQ(sizes[i], images[i].height) << "icon " << id << " image " << i;
        }
    }
}

// The program draws at the system's sizes, so it says it is aware of the
// display scale; a system that scales the others would otherwise tell it the
// 100 per cent sizes and stretch what it draws. The test programs carry the
// same manifest resource as the program, so the system's answer about this
// process tells that the manifest is found and read (Windows and Wine 10 say
// aware only where the manifest does; Wine 8 says so of every process).
TEST(ManifestTest, DeclaresTheProgramAwareOfTheDisplayScale)
{
    std::string manifest = ResourceBytes(1, RT_MANIFEST);   // CREATEPROCESS_MANIFEST_RESOURCE_ID
    ASSERT_FALSE(manifest.empty()) << "no manifest resource 1";
    size_t application = manifest.find("<application xmlns=\"urn:schemas-microsoft-com:asm.v3\">");
    size_t aware = manifest.find("<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">"
                                 "true</dpiAware>");
    ASSERT_NE(std::string::npos, application) << manifest;
    EXPECT_NE(std::string::npos, aware) << manifest;
    EXPECT_LT(application, aware) << "dpiAware inside the application element: " << manifest;

    typedef BOOL (WINAPI *IsProcessDPIAwareFunction)(void);
    IsProcessDPIAwareFunction isAware =
        (IsProcessDPIAwareFunction)ModuleExport(GetModuleHandleA("user32.dll"), "IsProcessDPIAware");
    ASSERT_TRUE(isAware != NULL);
    EXPECT_TRUE(isAware()) << "the system did not take the manifest's dpiAware";
}

struct CursorShape {
    int width;
    int height;
    DWORD hotspotX;
    DWORD hotspotY;
};

CursorShape ShapeOf(HANDLE cursor)
{
    CursorShape shape = {};
    ICONINFO info = {};
    if (!GetIconInfo((HICON)cursor, &info))
        return shape;
    BITMAP mask = {};
    GetObjectA(info.hbmMask, sizeof(mask), &mask);
    shape.width = mask.bmWidth;
    // a monochrome cursor's mask holds the AND and the XOR bitmap one above the other
    shape.height = info.hbmColor ? mask.bmHeight : mask.bmHeight / 2;
    shape.hotspotX = info.xHotspot;
    shape.hotspotY = info.yHotspot;
    DeleteObject(info.hbmMask);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    return shape;
}

TEST(CursorResourceTest, LoadedAtEachSizeTheImageOfThatSize)
{
    ModuleInstance = GetModuleHandleA(NULL);
    static const struct { int size; DWORD x; DWORD y; } sizes[] = {
        { CURSOR_SIZE_SMALL, 3, 7 }, { CURSOR_SIZE_MEDIUM, 4, 11 }, { CURSOR_SIZE_LARGE, 6, 14 },
    };
    for (WORD id : { (WORD)IDCUR_EN_SYMBOL, (WORD)IDCUR_RU_FLAG, (WORD)IDCUR_HU_FLAG }) {
        for (const auto &s : sizes) {
            HANDLE cursor = LoadCursorImage(id, s.size);
            ASSERT_TRUE(cursor != NULL) << "cursor " << id << " at " << s.size;
            CursorShape shape = ShapeOf(cursor);
            EXPECT_EQ(s.size, shape.width) << "cursor " << id << " at " << s.size;
            EXPECT_EQ(s.size, shape.height) << "cursor " << id << " at " << s.size;
            EXPECT_EQ(s.x, shape.hotspotX) << "cursor " << id << " at " << s.size;
            EXPECT_EQ(s.y, shape.hotspotY) << "cursor " << id << " at " << s.size;
            EXPECT_EQ(cursor, LoadCursorImage(id, s.size)) << "one shared image per size";
        }
        // At 32 pixels the load is the one the program has always made.
        EXPECT_EQ(LoadImageA(ModuleInstance, MAKEINTRESOURCEA(id), IMAGE_CURSOR, 0, 0, LR_SHARED),
                  LoadCursorImage(id, CURSOR_SIZE_SMALL)) << "cursor " << id;
    }
}

}  // namespace
