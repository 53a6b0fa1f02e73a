// The Hot Keys dialog, made from the program's own template, between the
// settings record and its controls.
#include <windows.h>
#include <commctrl.h>
#include <string.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "fakes/fake_world.h"
#include "platform/system_calls.h"
#include "dialogs/center_on_desktop.h"
#include "dialogs/hotkeys_dialog.h"
#include "res/resource.h"
#include "settings/settings.h"
#include "text/language_fixture.h"
#include "module_of.h"
#include "hotkey/hotkey.h"

namespace {

// ---- the template as stored in the resources ------------------------------------

struct TemplateItem {
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
    WORD id;
    std::string className; // "#128" for an atom
    std::string text;
};

struct DialogTemplate {
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
    std::string menu, className, title;
    WORD pointSize;
    std::string face;
    std::vector<TemplateItem> items;
};

const WORD *Align(const WORD *p)
{
    return (const WORD *)(((ULONG_PTR)p + 3) & ~(ULONG_PTR)3);
}

// A name or ordinal field: "" for none, "#n" for an ordinal, else the text.
const WORD *ReadField(const WORD *p, std::string *out)
{
    if (*p == 0xFFFF) {
        *out = "#" + std::to_string(p[1]);
        return p + 2;
    }
    out->clear();
    while (*p != 0)
        *out += (char)*p++;
    return p + 1;
}

bool ReadTemplate(WORD language, DialogTemplate *t)
{
    HRSRC found = FindResourceExA(ModuleInstance, (LPCSTR)RT_DIALOG,
                                  MAKEINTRESOURCEA(IDD_HOTKEYS), language);
    if (found == NULL)
        return false;
    const BYTE *data = (const BYTE *)LockResource(LoadResource(ModuleInstance, found));
    const DLGTEMPLATE *head = (const DLGTEMPLATE *)data;
    t->style = head->style;
    t->exStyle = head->dwExtendedStyle;
    t->x = head->x;
    t->y = head->y;
    t->cx = head->cx;
    t->cy = head->cy;
    const WORD *p = (const WORD *)(data + 18);
    p = ReadField(p, &t->menu);
    p = ReadField(p, &t->className);
    p = ReadField(p, &t->title);
    t->pointSize = 0;
    if (t->style & DS_SETFONT) {
        t->pointSize = *p++;
        p = ReadField(p, &t->face);
    }
    for (int i = 0; i < head->cdit; i++) {
        p = Align(p);
        const DLGITEMTEMPLATE *item = (const DLGITEMTEMPLATE *)p;
        TemplateItem out;
        out.style = item->style;
        out.exStyle = item->dwExtendedStyle;
        out.x = item->x;
        out.y = item->y;
        out.cx = item->cx;
        out.cy = item->cy;
        out.id = item->id;
        p = (const WORD *)((const BYTE *)p + 18);
        p = ReadField(p, &out.className);
        p = ReadField(p, &out.text);
        WORD extra = *p++;
        p = (const WORD *)((const BYTE *)p + extra);
        t->items.push_back(out);
    }
    return true;
}

class HotKeysDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModuleInstance = GetModuleHandleA(NULL);
        saved_ = *GetSettings();
        InitHotKeyControlClass();
    }
    void TearDown() override
    {
        if (dialog_ != NULL)
            DestroyWindow(dialog_);
        *GetSettings() = saved_;
    }

    void Store(LONG flags, LONG modifiers, LONG key)
    {
        GetSettings()->Flags = flags;
        GetSettings()->HotKeyModifier = modifiers;
        GetSettings()->HotKeyKey = key;
    }

    HWND Open()
    {
        if (dialog_ != NULL)
            DestroyWindow(dialog_);
        dialog_ = CreateDialogParamA(ModuleInstance, MAKEINTRESOURCEA(IDD_HOTKEYS), NULL,
                                     HotKeysDialogProc, 0);
        return dialog_;
    }

    UINT ControlValue() const
    {
        return (UINT)SendDlgItemMessageA(dialog_, IDC_HOTKEY, HKM_GETHOTKEY, 0, 0);
    }
    bool Checked() const
    {
        return SendDlgItemMessageA(dialog_, IDC_HOTKEY_ENABLE, BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    void SetControls(UINT value, bool checked)
    {
        SendDlgItemMessageA(dialog_, IDC_HOTKEY, HKM_SETHOTKEY, value, 0);
        SendDlgItemMessageA(dialog_, IDC_HOTKEY_ENABLE, BM_SETCHECK,
                            checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }

    HWND dialog_ = NULL;
    Settings saved_;
};

TEST_F(HotKeysDialogTest, TemplateHoldsTheDialogAsDesigned)
{
    DialogTemplate t;
    ASSERT_TRUE(ReadTemplate(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), &t))
        << "dialog 108 in English (United States)";
    EXPECT_EQ((DWORD)(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT), t.style);
    EXPECT_EQ(0u, t.exStyle);
    EXPECT_EQ(0, t.x);
    EXPECT_EQ(0, t.y);
    EXPECT_EQ(186, t.cx);
    EXPECT_EQ(95, t.cy);
    EXPECT_EQ("", t.menu);
    EXPECT_EQ("", t.className);
    EXPECT_EQ("Hot Keys", t.title);
    EXPECT_EQ(8, t.pointSize);
    EXPECT_EQ("MS Sans Serif", t.face);

    const DWORD base = WS_CHILD | WS_VISIBLE;
    static const TemplateItem expected[] = {
        {base | WS_BORDER | WS_GROUP | WS_TABSTOP, 0, 7, 26, 172, 15, IDC_HOTKEY,
         "msctls_hotkey32", "HotKey1"},
        {base | BS_AUTOCHECKBOX | WS_TABSTOP, 0, 7, 47, 172, 12, IDC_HOTKEY_ENABLE, "#128",
         "Enable the hot key"},
        {base | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 74, 74, 50, 14, IDOK, "#128", "OK"},
        {base | BS_PUSHBUTTON | WS_TABSTOP, 0, 129, 74, 50, 14, IDCANCEL, "#128", "&Cancel"},
        {base | SS_LEFT | SS_CENTERIMAGE | WS_GROUP, 0, 7, 6, 172, 13, 0xFFFF, "#130",
         "Hot Key (Enable/Disable Oru Quelt)"},
    };
    ASSERT_EQ(sizeof(expected) / sizeof(expected[0]), t.items.size());
    for (size_t i = 0; i < t.items.size(); i++) {
        const TemplateItem &e = expected[i];
        const TemplateItem &s = t.items[i];
        EXPECT_EQ(e.id, s.id) << "item " << i;
        EXPECT_EQ(e.className, s.className) << "item " << i;
        EXPECT_EQ(e.text, s.text) << "item " << i;
        EXPECT_EQ(e.style, s.style) << std::hex << "style of item " << std::dec << i;
        EXPECT_EQ(0u, s.exStyle) << "item " << i;
        EXPECT_EQ(e.x, s.x) << "item " << i;
        EXPECT_EQ(e.y, s.y) << "item " << i;
        EXPECT_EQ(e.cx, s.cx) << "item " << i;
        EXPECT_EQ(e.cy, s.cy) << "item " << i;
    }
}

// ---- modifier conversion --------------------------------------------------------

TEST(HotKeyModifierConversion, RegistrationBitsToControlBits)
{
    for (LONG modifiers = 0; modifiers < 16; modifiers++) {
        UINT expected = 0;
        if (modifiers & MOD_ALT)
            expected |= HOTKEYF_ALT;
        if (modifiers & MOD_CONTROL)
            expected |= HOTKEYF_CONTROL;
        if (modifiers & MOD_SHIFT)
            expected |= HOTKEYF_SHIFT;
        EXPECT_EQ(expected, ControlModifiersFromHotKey(modifiers))
            << "modifiers " << modifiers << " (the Windows key has no control bit)";
    }
    EXPECT_EQ(0u, ControlModifiersFromHotKey(0x7FFFFFF0)) << "bits above 8 mean nothing";
}

TEST(HotKeyModifierConversion, ControlBitsToRegistrationBits)
{
    static const struct {
        UINT control;
        LONG expected;
    } cases[] = {
        {0, 0},
        {HOTKEYF_SHIFT, MOD_SHIFT},
        {HOTKEYF_CONTROL, MOD_CONTROL},
        {HOTKEYF_ALT, MOD_ALT},
        {HOTKEYF_EXT, 0},
        {HOTKEYF_SHIFT | HOTKEYF_CONTROL | HOTKEYF_ALT, MOD_SHIFT | MOD_CONTROL | MOD_ALT},
        {HOTKEYF_EXT | HOTKEYF_ALT, MOD_ALT},
        {0xFF, MOD_SHIFT | MOD_CONTROL | MOD_ALT},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.expected, HotKeyModifiersFromControl(c.control)) << "control bits " << c.control;
}

TEST(HotKeyModifierConversion, RoundTripKeepsAltControlShift)
{
    for (LONG modifiers = 0; modifiers < 8; modifiers++)
        EXPECT_EQ(modifiers, HotKeyModifiersFromControl(ControlModifiersFromHotKey(modifiers)));
    EXPECT_EQ(MOD_CONTROL, HotKeyModifiersFromControl(ControlModifiersFromHotKey(MOD_CONTROL | MOD_WIN)))
        << "the Windows key is dropped";
}

// ---- from the settings into the dialog and back ----------------------------------

TEST_F(HotKeysDialogTest, ShowsTheStoredCombinationAndWish)
{
    static const struct {
        LONG flags, modifiers, key;
        UINT expectedValue;
        bool expectedCheck;
    } cases[] = {
        {FLAG_ENABLED | FLAG_SHOW_FLAGS, 0, VK_F12, VK_F12, false},
        {FLAG_HOTKEY_ON, 0, VK_F12, VK_F12, true},
        {FLAG_ENABLED | FLAG_HOTKEY_ON, MOD_CONTROL | MOD_ALT, VK_F12,
         ((HOTKEYF_CONTROL | HOTKEYF_ALT) << 8) | VK_F12, true},
        {FLAG_HOTKEY_ON, MOD_SHIFT, 'Q', (HOTKEYF_SHIFT << 8) | 'Q', true},
        // the Windows key from an edited file is not shown
        {FLAG_HOTKEY_ON, MOD_WIN | MOD_SHIFT, 'A', (HOTKEYF_SHIFT << 8) | 'A', true},
        // a key code above 255 shows as its low byte
        {FLAG_HOTKEY_ON, 0, 256 + VK_F12, VK_F12, true},
        {0, 0, 0, 0, false},
        // keys that are extended by nature carry the control's extended
        // mark, so the control names them as the keys they are
        {FLAG_HOTKEY_ON, MOD_CONTROL, VK_LEFT, ((HOTKEYF_CONTROL | HOTKEYF_EXT) << 8) | VK_LEFT, true},
        {0, 0, VK_DELETE, (HOTKEYF_EXT << 8) | VK_DELETE, false},
    };
    for (const auto &c : cases) {
        Store(c.flags, c.modifiers, c.key);
        ASSERT_TRUE(Open() != NULL);
        EXPECT_EQ(c.expectedValue, ControlValue())
            << std::hex << "modifiers " << c.modifiers << ", key " << c.key;
        EXPECT_EQ(c.expectedCheck, Checked()) << "flags " << c.flags;
    }
}

TEST_F(HotKeysDialogTest, OkStoresWhatTheControlsHold)
{
    static const struct {
        UINT value;
        bool checked;
        LONG expectedModifiers, expectedKey, expectedFlags;
    } cases[] = {
        {VK_F12, true, 0, VK_F12, FLAG_ENABLED | FLAG_SHOW_FLAGS | FLAG_HOTKEY_ON},
        {((HOTKEYF_CONTROL | HOTKEYF_ALT) << 8) | VK_F9, true, MOD_CONTROL | MOD_ALT, VK_F9,
         FLAG_ENABLED | FLAG_SHOW_FLAGS | FLAG_HOTKEY_ON},
        {(HOTKEYF_SHIFT << 8) | 'Z', false, MOD_SHIFT, 'Z', FLAG_ENABLED | FLAG_SHOW_FLAGS},
        // the control's extended mark is not kept
        {((HOTKEYF_EXT | HOTKEYF_CONTROL) << 8) | VK_LEFT, true, MOD_CONTROL, VK_LEFT,
         FLAG_ENABLED | FLAG_SHOW_FLAGS | FLAG_HOTKEY_ON},
        // a cleared control with the box ticked
        {0, true, 0, 0, FLAG_ENABLED | FLAG_SHOW_FLAGS | FLAG_HOTKEY_ON},
    };
    for (const auto &c : cases) {
        // an edited file's Windows key and a key above 255 are replaced whole
        Store(FLAG_ENABLED | FLAG_SHOW_FLAGS | FLAG_HOTKEY_ON, MOD_WIN | MOD_ALT, 256 + 'A');
        ASSERT_TRUE(Open() != NULL);
        SetControls(c.value, c.checked);
        SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_EQ(c.expectedModifiers, GetSettings()->HotKeyModifier) << std::hex << "value " << c.value;
        EXPECT_EQ(c.expectedKey, GetSettings()->HotKeyKey) << std::hex << "value " << c.value;
        EXPECT_EQ(c.expectedFlags, GetSettings()->Flags) << std::hex << "value " << c.value;
    }
}

TEST_F(HotKeysDialogTest, OkWithoutChangesDropsOnlyWhatTheControlCannotShow)
{
    Store(FLAG_HOTKEY_ON | FLAG_SHOW_FLAGS, MOD_WIN | MOD_SHIFT, 256 + VK_F12);
    ASSERT_TRUE(Open() != NULL);
    SendMessageA(dialog_, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(MOD_SHIFT, GetSettings()->HotKeyModifier);
    EXPECT_EQ(VK_F12, GetSettings()->HotKeyKey);
    EXPECT_EQ(FLAG_HOTKEY_ON | FLAG_SHOW_FLAGS, GetSettings()->Flags);
}

TEST_F(HotKeysDialogTest, CancelAndCloseKeepTheSettings)
{
    static const WPARAM commands[] = {IDCANCEL, MAKEWPARAM(IDCANCEL, BN_CLICKED)};
    for (WPARAM command : commands) {
        Store(FLAG_ENABLED, MOD_WIN | MOD_ALT, VK_F12);
        ASSERT_TRUE(Open() != NULL);
        SetControls((HOTKEYF_SHIFT << 8) | 'Z', true);
        SendMessageA(dialog_, WM_COMMAND, command, 0);
        EXPECT_EQ(MOD_WIN | MOD_ALT, GetSettings()->HotKeyModifier);
        EXPECT_EQ(VK_F12, GetSettings()->HotKeyKey);
        EXPECT_EQ(FLAG_ENABLED, GetSettings()->Flags);
    }
}

TEST_F(HotKeysDialogTest, OtherCommandsAndNotificationsAreNotTaken)
{
    Store(FLAG_ENABLED, 0, VK_F12);
    ASSERT_TRUE(Open() != NULL);
    SetControls((HOTKEYF_SHIFT << 8) | 'Z', true);
    static const struct {
        UINT message;
        WPARAM wParam;
    } cases[] = {
        {WM_COMMAND, MAKEWPARAM(IDC_HOTKEY_ENABLE, BN_CLICKED)},
        {WM_COMMAND, MAKEWPARAM(IDC_HOTKEY, EN_CHANGE)},
        {WM_COMMAND, MAKEWPARAM(0xFFFF, 0)},
        {WM_TIMER, 1},
    };
    for (const auto &c : cases) {
        EXPECT_FALSE(HotKeysDialogProc(dialog_, c.message, c.wParam, 0))
            << "message " << c.message << ", wParam " << std::hex << c.wParam;
        EXPECT_EQ(FLAG_ENABLED, GetSettings()->Flags);
        EXPECT_EQ(VK_F12, GetSettings()->HotKeyKey);
    }
}

// ---- the dialog's window ------------------------------------------------------------

TEST_F(HotKeysDialogTest, CarriesTheProgramIconBigAndSmall)
{
    ASSERT_TRUE(Open() != NULL);
    HICON big = (HICON)SendMessageA(dialog_, WM_GETICON, ICON_BIG, 0);
    HICON small = (HICON)SendMessageA(dialog_, WM_GETICON, ICON_SMALL, 0);
    EXPECT_TRUE(big != NULL);
    EXPECT_EQ(LoadIconA(ModuleInstance, MAKEINTRESOURCEA(IDI_ENABLED)), big) << "icon 105";
    EXPECT_EQ(big, small);
    EXPECT_EQ((LRESULT)small, SendMessageA(dialog_, WM_QUERYDRAGICON, 0, 0))
        << "the drag icon is the small icon";
}

TEST_F(HotKeysDialogTest, OpensCentredOnTheDesktop)
{
    ASSERT_TRUE(Open() != NULL);
    RECT desktop, window;
    GetWindowRect(GetDesktopWindow(), &desktop);
    GetWindowRect(dialog_, &window);
    POINT expected = CenteredPosition(&desktop, &window);
    EXPECT_EQ(expected.x, window.left);
    EXPECT_EQ(expected.y, window.top);
}

TEST_F(HotKeysDialogTest, TakesItsTextsFromTheOptionsSection)
{
    LanguageFolder folder;
    std::string path = folder.Write("test.lng",
                                    "[General]\r\nLANGUAGE=Test\r\n"
                                    "[Options]\r\nCAPTION=Tasten\r\n1002=Taste an\r\n"
                                    "2=Abbrechen\r\n65535=Taste (an/aus)\r\n"
                                    "[About]\r\nCAPTION=Wrong section\r\n");
    ActiveLanguage active(path);
    ASSERT_TRUE(Open() != NULL);
    char text[100] = {};
    GetWindowTextA(dialog_, text, sizeof(text));
    EXPECT_STREQ("Tasten", text);
    GetDlgItemTextA(dialog_, IDC_HOTKEY_ENABLE, text, sizeof(text));
    EXPECT_STREQ("Taste an", text);
    GetDlgItemTextA(dialog_, IDCANCEL, text, sizeof(text));
    EXPECT_STREQ("Abbrechen", text);
    GetDlgItemTextA(dialog_, IDOK, text, sizeof(text));
    EXPECT_STREQ("OK", text) << "no key, the template's text stays";
}

// ---- run modally -----------------------------------------------------------------------

// Drives the modal dialog from inside its own loop: a thread timer finds the
// dialog, sets the controls and presses the button.
struct ModalScript {
    UINT value;
    bool checked;
    WPARAM command;
    bool ran;
};
ModalScript Script;

VOID CALLBACK DriveModalDialog(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND dialog = FindWindowA("#32770", "Hot Keys");
    if (dialog == NULL)
        return;
    KillTimer(NULL, timer);
    Script.ran = true;
    SendDlgItemMessageA(dialog, IDC_HOTKEY, HKM_SETHOTKEY, Script.value, 0);
    SendDlgItemMessageA(dialog, IDC_HOTKEY_ENABLE, BM_SETCHECK,
                        Script.checked ? BST_CHECKED : BST_UNCHECKED, 0);
    PostMessageA(dialog, WM_COMMAND, Script.command, 0);
}

TEST_F(HotKeysDialogTest, ModalRunEndsWithOneForOkAndTwoForCancel)
{
    static const struct {
        WPARAM command;
        INT_PTR expectedResult;
        LONG expectedKey;
        LONG expectedFlags;
    } cases[] = {
        {IDOK, 1, 'M', FLAG_ENABLED | FLAG_HOTKEY_ON},
        {IDCANCEL, 2, VK_F12, FLAG_ENABLED},
    };
    for (const auto &c : cases) {
        Store(FLAG_ENABLED, 0, VK_F12);
        Script = {(HOTKEYF_ALT << 8) | 'M', true, c.command, false};
        UINT_PTR timer = SetTimer(NULL, 0, 50, DriveModalDialog);
        INT_PTR result = DialogBoxParamA(ModuleInstance, MAKEINTRESOURCEA(IDD_HOTKEYS), NULL,
                                         HotKeysDialogProc, 0);
        KillTimer(NULL, timer);
        ASSERT_TRUE(Script.ran);
        EXPECT_EQ(c.expectedResult, result);
        EXPECT_EQ(c.expectedKey, GetSettings()->HotKeyKey);
        EXPECT_EQ(c.expectedFlags, GetSettings()->Flags);
    }
}

// ---- the hot key control's class ----------------------------------------------------------

SystemCalls SavedSys;

// comctl32 loaded into the table first, as the program's first dialog
// loads it, so that a fake put in its entry stays there.
class HotKeyClassTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModuleInstance = GetModuleHandleA(NULL);
        SavedSys = Sys;
        LoadSystemCalls(LIBRARY_COMCTL32);
        World.commonControlsResult = TRUE;
        World.commonControlsInits = 0;
        World.commonControlsSizeSeen = World.commonControlsClassesSeen = 0;
    }
    void TearDown() override { Sys = SavedSys; }
};

TEST_F(HotKeyClassTest, AsksComctlForTheHotKeyClassByNameAtRunTime)
{
    HMODULE comctl = ModuleOf((void *)Sys.InitCommonControlsEx);
    ASSERT_TRUE(comctl != NULL) << "no InitCommonControlsEx in the table";
    char file[MAX_PATH] = {};
    GetModuleFileNameA(comctl, file, sizeof(file));
    std::string lower = file;
    for (char &ch : lower)
        ch = (char)tolower((unsigned char)ch);
    EXPECT_NE(std::string::npos, lower.find("comctl32.dll")) << file;
    Sys.InitCommonControlsEx = FakeInitCommonControlsEx;
    InitHotKeyControlClass();
    EXPECT_EQ(1, World.commonControlsInits) << "the entry was looked up again";
    EXPECT_EQ(8u, World.commonControlsSizeSeen);
    EXPECT_EQ((DWORD)ICC_HOTKEY_CLASS, World.commonControlsClassesSeen);
}

TEST_F(HotKeyClassTest, WithoutInitCommonControlsExTheDialogStillOpens)
{
    // the comctl32 of the first Windows 95 release
    Sys.InitCommonControlsEx = NULL;
    InitHotKeyControlClass();
    EXPECT_EQ(0, World.commonControlsInits);
    WNDCLASSA info;
    EXPECT_TRUE(GetClassInfoA(GetModuleHandleA("comctl32.dll"), HOTKEY_CLASSA, &info) ||
                GetClassInfoA(NULL, HOTKEY_CLASSA, &info));
    HWND dialog = CreateDialogParamA(ModuleInstance, MAKEINTRESOURCEA(IDD_HOTKEYS), NULL,
                                     HotKeysDialogProc, 0);
    ASSERT_TRUE(dialog != NULL);
    char className[64] = {};
    GetClassNameA(GetDlgItem(dialog, IDC_HOTKEY), className, sizeof(className));
    EXPECT_STREQ("msctls_hotkey32", className);
    DestroyWindow(dialog);
}

} // namespace
