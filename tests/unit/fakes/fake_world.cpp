#include "fake_system.h"

#include <string.h>

#include "app/main_window.h"
#include "pointer/change_detector.h"
#include "pointer/input_scope.h"
#include "settings/settings.h"

FakeWorld World;
std::vector<CopyRecord> Copies;
SystemCalls RealSys;

const WORD IndicatorCursorIds[32] = {
    101, 102, 103, 104, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125,
    126, 127, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142,
};

static void Log(const char *name)
{
    World.calls.push_back(name);
}

static BOOL WINAPI FakeGetCursorPos(LPPOINT point)
{
    Log("GetCursorPos");
    if (World.cursorPosResult)
        *point = World.point;
    return World.cursorPosResult;
}

static HWND WINAPI FakeWindowFromPoint(POINT point)
{
    Log("WindowFromPoint");
    World.pointSeen = point;
    return World.window;
}

static BOOL WINAPI FakeIsWindow(HWND window)
{
    Log("IsWindow");
    return window != NULL && window == World.window && World.windowValid;
}

static DWORD WINAPI FakeGetWindowThreadProcessId(HWND window, LPDWORD process)
{
    Log("GetWindowThreadProcessId");
    World.windowSeen = window;
    World.processSeen = process;
    auto other = World.windowThreads.find(window);
    return other != World.windowThreads.end() ? other->second : World.thread;
}

static BOOL WINAPI FakeGetGUIThreadInfo(DWORD thread, PGUITHREADINFO info)
{
    Log("GetGUIThreadInfo");
    World.guiInfoThreads.push_back(thread);
    World.guiInfoSizes.push_back(info->cbSize);
    if (!World.guiInfoResult)
        return FALSE;
    DWORD size = info->cbSize;
    memset(info, 0, sizeof(*info));
    info->cbSize = size;
    info->hwndFocus = World.focus;
    info->hwndActive = World.active;
    return TRUE;
}

static HKL WINAPI FakeGetKeyboardLayout(DWORD thread)
{
    Log("GetKeyboardLayout");
    World.layoutThreadSeen = thread;
    return World.layout;
}

static SHORT WINAPI FakeGetKeyState(int key)
{
    Log("GetKeyState");
    World.keysAsked.push_back(key);
    return key == VK_CAPITAL ? World.keyState : 0;
}

static int WINAPI FakeGetLocaleInfoA(LCID locale, LCTYPE type, LPSTR data, int size)
{
    Log("GetLocaleInfoA");
    World.localesAsked.push_back(locale);
    World.localeTypesAsked.push_back(type);
    auto found = World.languageNames.find(LANGIDFROMLCID(locale));
    if (found == World.languageNames.end() || SORTIDFROMLCID(locale) != SORT_DEFAULT)
        return 0;
    std::string text;
    if (type == 0x59)  // LOCALE_SISO639LANGNAME
        text = found->second.first;
    else if (type == LOCALE_SABBREVLANGNAME)
        text = found->second.second;
    if (text.empty() || (int)text.size() + 1 > size)
        return 0;
    memcpy(data, text.c_str(), text.size() + 1);
    return (int)text.size() + 1;
}

static BOOL WINAPI FakeSetSystemCursor(HCURSOR cursor, DWORD id)
{
    Log("SetSystemCursor");
    World.installed.push_back(cursor);
    World.installedAs.push_back(id);
    return World.setSystemCursorResult;
}

static BOOL WINAPI FakeGetVersionExA(LPOSVERSIONINFOA info)
{
    Log("GetVersionExA");
    if (!World.versionSucceeds)
        return FALSE;
    info->dwMajorVersion = World.platform == VER_PLATFORM_WIN32_NT ? 5 : 4;
    info->dwMinorVersion = World.platform == VER_PLATFORM_WIN32_NT ? 1 : 10;
    info->dwPlatformId = World.platform;
    return TRUE;
}

static HCURSOR WINAPI RecordingCopyIcon(HICON icon)
{
    Log("CopyIcon");
    if (World.copyIconFails)
        return NULL;
    HCURSOR copy = RealSys.CopyIcon(icon);
    CopyRecord record = { icon, copy };
    Copies.push_back(record);
    return copy;
}

static BOOL WINAPI FakeSystemParametersInfoA(UINT action, UINT param, PVOID data, UINT winIni)
{
    Log("SystemParametersInfoA");
    if (action == 0x104E) {   // SPI_GETTHREADLOCALINPUTSETTINGS
        ++World.scopeQueries;
        World.scopeParam = param;
        World.scopeWinIni = winIni;
        if (World.scopeQueryResult)
            *(BOOL *)data = World.perWindowScope;
        return World.scopeQueryResult;
    }
    ++World.restores;
    World.restoreAction = action;
    World.restoreParam = param;
    World.restoreData = data;
    World.restoreWinIni = winIni;
    return World.restoreResult;
}

WORD ResourceIdOf(HCURSOR cursor)
{
    HICON source = NULL;
    for (const CopyRecord &record : Copies) {
        if (record.copy == cursor)
            source = record.source;
    }
    if (source == NULL)
        return 0;
    for (WORD id : IndicatorCursorIds) {
        HANDLE shared = LoadImageA(ModuleInstance, MAKEINTRESOURCEA(id), IMAGE_CURSOR, 0, 0, LR_SHARED);
        if (shared == source)
            return id;
    }
    return 0;
}

// Colour and mask planes as 32-bit top-down pixels.
static std::vector<DWORD> BitmapPixels(HBITMAP bitmap, int width, int height)
{
    std::vector<DWORD> pixels((size_t)width * height);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = GetDC(NULL);
    int lines = GetDIBits(dc, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(NULL, dc);
    if (lines != height)
        pixels.clear();
    return pixels;
}

CursorPicture ReadCursorPicture(HCURSOR cursor)
{
    CursorPicture picture = {};
    ICONINFO info = {};
    if (cursor == NULL || !GetIconInfo(cursor, &info))
        return picture;
    BITMAP mask = {};
    GetObjectA(info.hbmMask, sizeof(mask), &mask);
    int width = mask.bmWidth;
    int height = info.hbmColor != NULL ? mask.bmHeight : mask.bmHeight / 2;
    std::vector<DWORD> maskPixels = BitmapPixels(info.hbmMask, width, mask.bmHeight);
    std::vector<DWORD> colourPixels;
    if (info.hbmColor != NULL)
        colourPixels = BitmapPixels(info.hbmColor, width, height);
    if (!maskPixels.empty() && (info.hbmColor == NULL || !colourPixels.empty())) {
        picture.width = width;
        picture.height = height;
        picture.hotspot.x = (LONG)info.xHotspot;
        picture.hotspot.y = (LONG)info.yHotspot;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                bool transparent = (maskPixels[(size_t)y * width + x] & 0xFFFFFF) != 0;
                DWORD colour = info.hbmColor != NULL ? colourPixels[(size_t)y * width + x]
                                                     : maskPixels[(size_t)(y + height) * width + x];
                colour &= 0xFFFFFF;
                // An XOR pixel over a transparent one would invert the screen: kept visible as -2.
                picture.pixels.push_back(transparent ? (colour == 0 ? -1 : -2) : (int)colour);
            }
        }
    }
    DeleteObject(info.hbmMask);
    if (info.hbmColor != NULL)
        DeleteObject(info.hbmColor);
    return picture;
}

const CursorSizeCase CursorSizes[3] = {{32, {3, 7}}, {48, {4, 11}}, {64, {6, 14}}};

CursorPicture ResourcePicture(WORD id)
{
    HANDLE shared = LoadImageA(ModuleInstance, MAKEINTRESOURCEA(id), IMAGE_CURSOR, 0, 0, LR_SHARED);
    return ReadCursorPicture((HCURSOR)shared);
}

CursorPicture ResourcePicture(WORD id, int size)
{
    HCURSOR own = (HCURSOR)LoadImageA(ModuleInstance, MAKEINTRESOURCEA(id), IMAGE_CURSOR, size, size, 0);
    CursorPicture picture = ReadCursorPicture(own);
    if (own != NULL)
        DestroyCursor(own);
    return picture;
}

std::string Calls()
{
    std::string joined;
    for (const std::string &call : World.calls)
        joined += (joined.empty() ? "" : " ") + call;
    return joined;
}

void ClearCalls()
{
    World.calls.clear();
}

void IndicatorTest::SetUp()
{
    static bool realSaved;
    if (!realSaved) {
        RealSys = Sys;
        realSaved = true;
    }
    ModuleInstance = GetModuleHandleA(NULL);
    savedFlags_ = GetSettings()->Flags;
    savedOtherLanguages_ = GetSettings()->OtherLanguages;
    savedCapsLock_ = GetSettings()->CapsLock;

    World = FakeWorld();
    World.cursorPosResult = TRUE;
    World.point.x = 321;
    World.point.y = 123;
    World.window = (HWND)(DWORD_PTR)0x00C0FFEE;
    World.windowValid = TRUE;
    World.thread = 1001;
    World.layout = (HKL)(DWORD_PTR)0x04090409;
    World.setSystemCursorResult = TRUE;
    World.versionSucceeds = true;
    World.platform = VER_PLATFORM_WIN32_WINDOWS;
    World.restoreResult = TRUE;
    World.scopeQueryResult = FALSE;     // as before Windows 8 and under Wine
    World.guiInfoResult = TRUE;

    Sys = RealSys;
    Sys.GetCursorPos = FakeGetCursorPos;
    Sys.WindowFromPoint = FakeWindowFromPoint;
    Sys.IsWindow = FakeIsWindow;
    Sys.GetWindowThreadProcessId = FakeGetWindowThreadProcessId;
    Sys.GetKeyboardLayout = FakeGetKeyboardLayout;
    Sys.GetKeyState = FakeGetKeyState;
    Sys.GetLocaleInfoA = FakeGetLocaleInfoA;
    Sys.SetSystemCursor = FakeSetSystemCursor;
    Sys.GetVersionExA = FakeGetVersionExA;
    Sys.CopyIcon = RecordingCopyIcon;
    Sys.SystemParametersInfoA = FakeSystemParametersInfoA;
    Sys.GetGUIThreadInfo = FakeGetGUIThreadInfo;

    ChangeDetector.Thread = 0;
    ChangeDetector.Class = 0;
    ChangeDetector.CapsLock = false;
    // Each window its own language, as under Wine; the query is not logged.
    ReadInputScope();
    ClearCalls();
    World.scopeQueries = 0;
}

void IndicatorTest::TearDown()
{
    World.scopeQueryResult = FALSE;
    ReadInputScope();
    Sys = RealSys;
    GetSettings()->Flags = savedFlags_;
    GetSettings()->OtherLanguages = savedOtherLanguages_;
    GetSettings()->CapsLock = savedCapsLock_;
}

void IndicatorTest::SetOptions(bool otherLanguages, bool capsLock)
{
    GetSettings()->OtherLanguages = otherLanguages;
    GetSettings()->CapsLock = capsLock;
}

void IndicatorTest::ShowFlags(bool on)
{
    if (on)
        GetSettings()->Flags |= FLAG_SHOW_FLAGS;
    else
        GetSettings()->Flags &= ~FLAG_SHOW_FLAGS;
}
