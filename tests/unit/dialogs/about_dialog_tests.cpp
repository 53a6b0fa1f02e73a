// The About dialog, made from the program's own template with its own
// procedure. The pointer position and the shell are the fake world's, so the
// hit tests and the opened addresses can be checked exactly.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <string.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "fakes/fake_world.h"
#include "platform/system_calls.h"
#include "dialogs/about_dialog.h"
#include "res/resource.h"
#include "text/text_lookup.h"

namespace {

// ---- fakes ----------------------------------------------------------------

// Records the system commands the dialog sends itself, and keeps them from
// starting a real drag.
struct SysCommand {
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<SysCommand> SysCommands;
WNDPROC DialogWindowProc;

LRESULT CALLBACK RecordSysCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SYSCOMMAND) {
        SysCommands.push_back({ wParam, lParam });
        return 0;
    }
    return CallWindowProcA(DialogWindowProc, window, message, wParam, lParam);
}

// Records what the dialog asks of its tooltip: tracking, written as "+1004"
// for show and "-1004" for hide, and the messages relayed to it.
std::string Tracking;
std::vector<MSG> Relayed;
WNDPROC ToolTipWindowProc;

LRESULT CALLBACK RecordToolTipRequest(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == TTM_TRACKACTIVATE) {
        const TOOLINFOA *tool = (const TOOLINFOA *)lParam;
        char text[64] = {};
        wsprintfA(text, "%c%u", wParam ? '+' : '-', (UINT)tool->uId);
        Tracking += text;
        if (tool->cbSize != 44 || tool->hwnd != GetWindow(window, GW_OWNER))
            Tracking += "(bad record)";
    } else if (message == TTM_RELAYEVENT) {
        Relayed.push_back(*(const MSG *)lParam);
    }
    return CallWindowProcA(ToolTipWindowProc, window, message, wParam, lParam);
}

// ---- helpers --------------------------------------------------------------

std::string WindowText(HWND window)
{
    char text[1024] = {};
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

std::string ClassOf(HWND window)
{
    char name[64] = {};
    GetClassNameA(window, name, sizeof(name));
    return name;
}

RECT ScreenRect(HWND dialog, int id)
{
    RECT rect = {};
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    return rect;
}

// A language file in a folder of its own, active while the object lives.
class LanguageFile {
public:
    explicit LanguageFile(const std::string &content)
    {
        char temp[MAX_PATH + 1] = {};
        GetTempPathA(MAX_PATH, temp);
        char name[MAX_PATH + 1] = {};
        static int counter;
        wsprintfA(name, "%soru_about_%lu_%d.lng", temp, GetCurrentProcessId(), ++counter);
        path_ = name;
        HANDLE h = CreateFileA(name, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
        DWORD written = 0;
        WriteFile(h, content.data(), (DWORD)content.size(), &written, NULL);
        CloseHandle(h);
        SetActiveLanguagePath(name);
    }
    ~LanguageFile()
    {
        SetActiveLanguagePath("");
        DeleteFileA(path_.c_str());
    }

private:
    std::string path_;
};

// The bit planes of the link cursor, one 32-bit row a word, leftmost pixel
// in the top bit; rows from 22 on are transparent.
const DWORD HandAnd[22] = {
    0xF9FFFFFF, 0xF0FFFFFF, 0xF0FFFFFF, 0xF0FFFFFF, 0xF0FFFFFF, 0xF03FFFFF, 0xF007FFFF, 0xF001FFFF,
    0xF000FFFF, 0x10007FFF, 0x00007FFF, 0x00007FFF, 0x80007FFF, 0xC0007FFF, 0xC0007FFF, 0xE0007FFF,
    0xE000FFFF, 0xF000FFFF, 0xF000FFFF, 0xF801FFFF, 0xF801FFFF, 0xF801FFFF,
};
const DWORD HandXor[22] = {
    0x00000000, 0x06000000, 0x06000000, 0x06000000, 0x06000000, 0x06000000, 0x06C00000, 0x06D80000,
    0x06DA0000, 0x06DB0000, 0x67FB0000, 0x77FF0000, 0x37FF0000, 0x17FF0000, 0x1FFF0000, 0x0FFF0000,
    0x0FFE0000, 0x07FE0000, 0x07FE0000, 0x03FC0000, 0x03FC0000, 0x00000000,
};

class AboutDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The dialog expects the common controls to be loaded already.
        InitCommonControls();
    }

    void SetUp() override
    {
        ModuleInstance = GetModuleHandleA(NULL);
        SetActiveLanguagePath("");
        savedSys = Sys;
        InstallShellFakes();
        Sys.GetCursorPos = FakeGetCursorPos;
        World.cursorPosResult = TRUE;   // the pointer as the fake world's GetCursorPos gives it
        World.point.x = -10000;
        World.point.y = -10000;
        SysCommands.clear();
    }

    void TearDown() override
    {
        for (HWND dialog : dialogs)
            DestroyWindow(dialog);
        Sys = savedSys;
        SetActiveLanguagePath("");
    }

    HWND Open()
    {
        HWND dialog = CreateDialogParamA(ModuleInstance, MAKEINTRESOURCEA(IDD_ABOUT), NULL, AboutDialogProc, 0);
        EXPECT_NE((HWND)NULL, dialog) << "the About dialog could not be made from its template";
        dialogs.push_back(dialog);
        return dialog;
    }

    static void RecordSysCommands(HWND dialog)
    {
        DialogWindowProc = (WNDPROC)SetWindowLongPtrA(dialog, GWLP_WNDPROC, (LONG_PTR)RecordSysCommand);
    }

    static void RecordToolTipRequests(HWND toolTip)
    {
        ToolTipWindowProc = (WNDPROC)SetWindowLongPtrA(toolTip, GWLP_WNDPROC, (LONG_PTR)RecordToolTipRequest);
    }

    SystemCalls savedSys;
    std::vector<HWND> dialogs;
};

TEST_F(AboutDialogTest, TemplateControlsInOrder)
{
    HWND dialog = Open();
    ASSERT_TRUE(dialog);
    const LONG dialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    EXPECT_EQ(dialogStyle, GetWindowLongA(dialog, GWL_STYLE) & (dialogStyle | WS_THICKFRAME | WS_CHILD))
        << "dialog style";

    static const struct {
        int id;
        const char *className;
        LONG style;
        RECT units;       // x, y, width, height in dialog units
        bool checkSize;   // an icon control takes the size of its icon
    } controls[] = {
        { 65535, "Static", SS_ICON, { 198, 7, 20, 20 }, false },
        { IDC_VERSION, "Static", SS_LEFT | SS_CENTERIMAGE | WS_GROUP, { 7, 7, 104, 9 }, true },
        { 65535, "Static", SS_LEFT | WS_GROUP, { 7, 31, 212, 27 }, true },
        { IDC_RELEASE_DATE, "Static", SS_LEFT | SS_CENTERIMAGE | WS_GROUP, { 7, 18, 104, 9 }, true },
        { IDC_CLICK_ME, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, { 169, 66, 50, 14 }, true },
        { IDC_SITE_LINK, "Static", SS_LEFT | SS_CENTERIMAGE | WS_GROUP, { 7, 59, 87, 9 }, true },
        { IDC_FORUM_LINK, "Static", SS_LEFT | SS_CENTERIMAGE | WS_GROUP, { 7, 71, 71, 9 }, true },
    };
    HWND child = GetWindow(dialog, GW_CHILD);
    for (const auto &c : controls) {
        ASSERT_TRUE(child) << "control " << c.id << " missing";
        EXPECT_EQ(c.id, GetDlgCtrlID(child));
        EXPECT_STRCASEEQ(c.className, ClassOf(child).c_str()) << "class of control " << c.id;
        LONG style = GetWindowLongA(child, GWL_STYLE);
        LONG expected = WS_CHILD | WS_VISIBLE | c.style;
        EXPECT_EQ(expected, style & (expected | WS_GROUP | WS_TABSTOP | WS_BORDER | 0x1F | SS_NOTIFY))
            << "style of control " << c.id << ": 0x" << std::hex << style;
        // Position and size are converted from dialog units each on its own.
        RECT position = { c.units.left, c.units.top, c.units.right, c.units.bottom };
        MapDialogRect(dialog, &position);
        RECT expectedRect = { position.left, position.top, position.left + position.right,
                              position.top + position.bottom };
        RECT rect;
        GetWindowRect(child, &rect);
        MapWindowPoints(NULL, dialog, (POINT *)&rect, 2);
        EXPECT_EQ(expectedRect.left, rect.left) << "left of control " << c.id;
        EXPECT_EQ(expectedRect.top, rect.top) << "top of control " << c.id;
        if (c.checkSize) {
            EXPECT_EQ(expectedRect.right, rect.right) << "right of control " << c.id;
            EXPECT_EQ(expectedRect.bottom, rect.bottom) << "bottom of control " << c.id;
        }
        child = GetWindow(child, GW_HWNDNEXT);
    }
    EXPECT_FALSE(child) << "a control beyond the seven of the template";

    char site[MAX_PATH + 1] = {};
    LoadStringA(ModuleInstance, IDS_SITE, site, sizeof(site));
    EXPECT_EQ(std::string(site), WindowText(GetDlgItem(dialog, IDC_SITE_LINK))) << "the site link shows string 4";
    EXPECT_EQ(ORU_FORUM_HOST, WindowText(GetDlgItem(dialog, IDC_FORUM_LINK)));
    EXPECT_EQ(ORU_VERSION_TEXT, WindowText(GetDlgItem(dialog, IDC_VERSION)));
    EXPECT_EQ("Click Me!!!", WindowText(GetDlgItem(dialog, IDC_CLICK_ME)));

    // The notice, then two contact lines, each a label, a tab and a value.
    std::string notice = WindowText(GetWindow(GetWindow(GetWindow(dialog, GW_CHILD), GW_HWNDNEXT), GW_HWNDNEXT));
    size_t first = notice.find('\n');
    size_t second = notice.find('\n', first + 1);
    ASSERT_NE(std::string::npos, second) << "notice: " << notice;
    EXPECT_EQ(std::string::npos, notice.find('\n', second + 1)) << "more than three lines: " << notice;
    EXPECT_EQ(std::string::npos, notice.substr(0, first).find('\t')) << "first line: " << notice;
    for (const std::string &line : { notice.substr(first + 1, second - first - 1), notice.substr(second + 1) }) {
        size_t tab = line.find('\t');
        EXPECT_TRUE(tab != std::string::npos && tab > 0 && tab + 1 < line.size()) << "contact line: " << line;
    }

    // The dialog's own font comes from the template.
    LOGFONTA font = {};
    GetObjectA((HFONT)SendMessageA(dialog, WM_GETFONT, 0, 0), sizeof(font), &font);
    EXPECT_STREQ("MS Sans Serif", font.lfFaceName);
}

TEST_F(AboutDialogTest, EmblemIsTheImageOfTheLargeIconSize)
{
    HWND dialog = Open();
    ASSERT_TRUE(dialog);
    HWND emblem = GetWindow(dialog, GW_CHILD);
    HICON icon = (HICON)SendMessageA(emblem, STM_GETICON, 0, 0);
    ASSERT_TRUE(icon != NULL) << "the emblem shows no icon";
    EXPECT_EQ(LoadIconA(ModuleInstance, MAKEINTRESOURCEA(IDI_ENABLED)), icon) << "icon 105";
    int large = GetSystemMetrics(SM_CXICON);
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bits = {};
    GetObjectA(info.hbmColor, sizeof(bits), &bits);
    EXPECT_EQ(large, bits.bmWidth) << "width of the emblem's image";
    EXPECT_EQ(large, bits.bmHeight) << "height of the emblem's image";
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    RECT rect;
    GetClientRect(emblem, &rect);
    EXPECT_EQ(large, rect.right) << "the control takes the size of its icon";
    EXPECT_EQ(large, rect.bottom) << "the control takes the size of its icon";
}

TEST_F(AboutDialogTest, TitleAndDateComposedThenTranslated)
{
    static const struct {
        const char *file;        // language file content, or null for the built-in texts
        const char *title;
        const char *date;
    } cases[] = {
        { NULL, "About Oru Quelt", "Release Date: Apr 17 2007" },
        { "[Strings]\r\n7=Datum:\r\n14=Info\r\n", "Info Oru Quelt", "Datum: Apr 17 2007" },
        { "[Strings]\r\n7=\r\n14=\r\n", "About Oru Quelt", "Release Date: Apr 17 2007" },
        // Looked up with room for 29 characters; the tail is appended whole.
        { "[Strings]\r\n7=Release-Date-Label-Forty-Characters-Long\r\n"
          "14=About-Word-Thirty-Five-Chars-Long!!\r\n",
          "About-Word-Thirty-Five-Chars- Oru Quelt", "Release-Date-Label-Forty-Char Apr 17 2007" },
        // The translation comes last and replaces both whole.
        { "[Strings]\r\n7=Datum:\r\n[about]\r\ncaption=Ueber\r\n1006=Vom 17.4.2007\r\n",
          "Ueber", "Vom 17.4.2007" },
    };
    for (const auto &c : cases) {
        LanguageFile *file = c.file ? new LanguageFile(c.file) : NULL;
        HWND dialog = Open();
        EXPECT_EQ(c.title, WindowText(dialog)) << "title with " << (c.file ? c.file : "no file");
        EXPECT_EQ(c.date, WindowText(GetDlgItem(dialog, IDC_RELEASE_DATE)))
            << "release date with " << (c.file ? c.file : "no file");
        delete file;
    }
}

TEST_F(AboutDialogTest, VersionInBoldFontMadeOnce)
{
    HWND first = Open();
    HFONT bold = (HFONT)SendDlgItemMessageA(first, IDC_VERSION, WM_GETFONT, 0, 0);
    ASSERT_TRUE(bold);
    EXPECT_EQ(AboutBoldFont(), bold);

    LOGFONTA gui = {};
    LOGFONTA made = {};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof(gui), &gui);
    GetObjectA(bold, sizeof(made), &made);
    EXPECT_EQ(700, made.lfWeight);
    gui.lfWeight = 700;
    EXPECT_EQ(0, memcmp(&gui, &made, sizeof(gui))) << "the bold font differs from DEFAULT_GUI_FONT in more than its weight";

    DestroyWindow(first);
    dialogs.clear();
    HWND second = Open();
    EXPECT_EQ(bold, (HFONT)SendDlgItemMessageA(second, IDC_VERSION, WM_GETFONT, 0, 0))
        << "a second opening made a new font";
    EXPECT_NE(bold, (HFONT)SendDlgItemMessageA(second, IDC_RELEASE_DATE, WM_GETFONT, 0, 0))
        << "only the version label is bold";
}

TEST_F(AboutDialogTest, LinksPaintBlueOverTheDialog)
{
    HWND dialog = Open();
    static const struct { int linkId; int controlId; bool painted; } cases[] = {
        { IDC_SITE_LINK, IDC_SITE_LINK, true },
        { IDC_FORUM_LINK, IDC_FORUM_LINK, true },
        { IDC_SITE_LINK, IDC_FORUM_LINK, false },
        { IDC_FORUM_LINK, IDC_VERSION, false },
    };
    for (const auto &c : cases) {
        HDC dc = CreateCompatibleDC(NULL);
        SetBkMode(dc, OPAQUE);
        SetTextColor(dc, RGB(1, 2, 3));
        HBRUSH brush = PaintLink(dialog, c.linkId, dc, GetDlgItem(dialog, c.controlId));
        EXPECT_EQ(c.painted ? (HBRUSH)GetStockObject(NULL_BRUSH) : NULL, brush)
            << "link " << c.linkId << ", control " << c.controlId;
        EXPECT_EQ(c.painted ? TRANSPARENT : OPAQUE, GetBkMode(dc))
            << "link " << c.linkId << ", control " << c.controlId;
        EXPECT_EQ(c.painted ? RGB(0, 0, 255) : RGB(1, 2, 3), GetTextColor(dc))
            << "link " << c.linkId << ", control " << c.controlId;
        DeleteDC(dc);
    }

    // The dialog procedure answers for both links and leaves other statics alone.
    static const struct { int controlId; bool painted; } controls[] = {
        { IDC_SITE_LINK, true }, { IDC_FORUM_LINK, true }, { IDC_VERSION, false }, { IDC_RELEASE_DATE, false },
    };
    for (const auto &c : controls) {
        HDC dc = CreateCompatibleDC(NULL);
        INT_PTR result = AboutDialogProc(dialog, WM_CTLCOLORSTATIC, (WPARAM)dc,
                                         (LPARAM)GetDlgItem(dialog, c.controlId));
        EXPECT_EQ(c.painted ? (INT_PTR)GetStockObject(NULL_BRUSH) : 0, result) << "control " << c.controlId;
        DeleteDC(dc);
    }
}

TEST_F(AboutDialogTest, PointerTestsAtTheLinkEdges)
{
    HWND dialog = Open();
    static const int links[] = { IDC_SITE_LINK, IDC_FORUM_LINK };
    for (int link : links) {
        RECT r = ScreenRect(dialog, link);
        ASSERT_LT(r.left, r.right);
        const struct { LONG x, y; bool inside; } points[] = {
            { r.left, r.top, true },
            { r.right - 1, r.bottom - 1, true },
            { r.right - 1, r.top, true },
            { r.right, r.top, false },
            { r.left, r.bottom, false },
            { r.left - 1, r.top, false },
            { r.left, r.top - 1, false },
        };
        for (const auto &p : points) {
            World.point.x = p.x;
            World.point.y = p.y;
            SetCursor(LoadCursorA(NULL, IDC_ARROW));
            EXPECT_EQ(p.inside, HoverLink(dialog, link)) << "hover on " << link << " at " << p.x << "," << p.y;
            EXPECT_EQ(p.inside, GetCursor() == LinkHandCursor())
                << "hand cursor on " << link << " at " << p.x << "," << p.y;

            World.executed.clear();
            EXPECT_EQ(p.inside, ClickLink(dialog, link)) << "click on " << link << " at " << p.x << "," << p.y;
            EXPECT_EQ(p.inside ? 1u : 0u, World.executed.size())
                << "addresses opened by a click on " << link << " at " << p.x << "," << p.y;
        }
    }

    // A control that is not there is never hit.
    RECT r = ScreenRect(dialog, IDC_FORUM_LINK);
    World.point.x = r.left;
    World.point.y = r.top;
    DestroyWindow(GetDlgItem(dialog, IDC_FORUM_LINK));
    EXPECT_FALSE(HoverLink(dialog, IDC_FORUM_LINK));
    EXPECT_FALSE(ClickLink(dialog, IDC_FORUM_LINK));
}

TEST_F(AboutDialogTest, ClickOpensHttpAndTheCaption)
{
    const std::string long260(260, 'w');
    struct Case {
        std::string file;
        int link;
        std::string address;
    };
    const Case cases[] = {
        { "", IDC_SITE_LINK, "http://" ORU_SITE_HOST },
        { "", IDC_FORUM_LINK, "http://" ORU_FORUM_HOST },
        { "[About]\r\n1004=example.org/oru\r\n", IDC_SITE_LINK, "http://example.org/oru" },
        { "[About]\r\n1005=forum.example.org\r\n", IDC_FORUM_LINK, "http://forum.example.org" },
        // The longest caption a language file can give is opened whole.
        { "[About]\r\n1004=" + long260 + "\r\n", IDC_SITE_LINK, "http://" + long260.substr(0, 259) },
    };
    for (const Case &c : cases) {
        LanguageFile *file = c.file.empty() ? NULL : new LanguageFile(c.file);
        HWND dialog = Open();
        RECT r = ScreenRect(dialog, c.link);
        World.point.x = r.left + 1;
        World.point.y = r.top + 1;
        World.executed.clear();
        EXPECT_TRUE(ClickLink(dialog, c.link));
        ASSERT_EQ(1u, World.executed.size()) << c.address;
        const FakeWorld::ExecuteSeen &call = World.executed[0];
        EXPECT_EQ(c.address, call.file);
        EXPECT_EQ(dialog, call.owner) << c.address;
        EXPECT_EQ("open", call.verb) << c.address;
        EXPECT_TRUE(call.noParameters && call.noDirectory) << c.address;
        EXPECT_EQ(SW_SHOWMAXIMIZED, call.show) << c.address;
        delete file;
    }
}

TEST_F(AboutDialogTest, MouseMessagesOverLinksAndElsewhere)
{
    HWND dialog = Open();
    ShowWindow(dialog, SW_SHOWNOACTIVATE);
    RecordSysCommands(dialog);
    ASSERT_TRUE(AboutToolTip);
    RecordToolTipRequests(AboutToolTip);
    RECT site = ScreenRect(dialog, IDC_SITE_LINK);
    RECT forum = ScreenRect(dialog, IDC_FORUM_LINK);
    RECT version = ScreenRect(dialog, IDC_VERSION);
    RECT emblem = ScreenRect(dialog, 65535);
    RECT empty = { 150, 20, 151, 21 };   // dialog units clear of every control
    MapDialogRect(dialog, &empty);
    MapWindowPoints(dialog, NULL, (POINT *)&empty, 2);
    const POINT onSite = { site.left + 2, site.top + 2 };
    const POINT onForum = { forum.left + 2, forum.top + 2 };
    const POINT onVersion = { version.left + 2, version.top + 2 };

    struct Case {
        const char *where;
        POINT pointer;
        UINT message;
        INT_PTR result;
        const char *tracking;   // the tooltip requests, see RecordToolTipRequest
        bool tipShown;
        const char *opened;     // the address opened, if any
        bool dragged;           // WM_SYSCOMMAND SC_MOVE + HTCAPTION sent
        bool relayed;
    };
    const Case cases[] = {
        { "site link", onSite, WM_MOUSEMOVE, TRUE, "+1004", true, NULL, false, false },
        { "forum link", onForum, WM_MOUSEMOVE, TRUE, "+1005", true, NULL, false, false },
        { "version label", onVersion, WM_MOUSEMOVE, FALSE, "-1005-1004", false, NULL, false, false },
        { "site link", onSite, WM_LBUTTONDOWN, TRUE, "", false, "http://" ORU_SITE_HOST, false, false },
        { "forum link", onForum, WM_LBUTTONDOWN, TRUE, "", false, "http://" ORU_FORUM_HOST, false, false },
        { "version label", onVersion, WM_LBUTTONDOWN, FALSE, "", false, NULL, true, false },
        { "emblem", { emblem.left + 2, emblem.top + 2 }, WM_LBUTTONDOWN, FALSE, "", false, NULL, true, false },
        { "empty space", { empty.left, empty.top }, WM_LBUTTONDOWN, FALSE, "", false, NULL, true, false },
        { "site link", onSite, WM_LBUTTONDBLCLK, FALSE, "", false, NULL, false, false },
        { "site link", onSite, WM_LBUTTONUP, FALSE, "", false, NULL, false, true },
        { "site link", onSite, WM_RBUTTONDOWN, FALSE, "", false, NULL, false, true },
        { "site link", onSite, WM_RBUTTONUP, FALSE, "", false, NULL, false, true },
        { "forum link", onForum, WM_MBUTTONDOWN, FALSE, "", false, NULL, false, true },
        { "forum link", onForum, WM_MBUTTONUP, FALSE, "", false, NULL, false, true },
    };
    for (const Case &c : cases) {
        World.point = c.pointer;
        World.executed.clear();
        SysCommands.clear();
        Tracking.clear();
        Relayed.clear();
        POINT client = c.pointer;
        ScreenToClient(dialog, &client);
        const WPARAM keys = MK_SHIFT;
        const LPARAM at = MAKELPARAM(client.x, client.y);
        INT_PTR result = AboutDialogProc(dialog, c.message, keys, at);
        std::ostringstream what;
        what << "message 0x" << std::hex << c.message << " on the " << c.where;

        EXPECT_EQ(c.result, result) << what.str();
        EXPECT_EQ(c.tracking, Tracking) << what.str() << ": tooltip tracking";
        if (c.message == WM_MOUSEMOVE)
            EXPECT_EQ(c.tipShown, IsWindowVisible(AboutToolTip) != FALSE) << what.str() << ": tip shown";
        ASSERT_EQ(c.opened ? 1u : 0u, World.executed.size()) << what.str() << ": addresses opened";
        if (c.opened)
            EXPECT_EQ(c.opened, World.executed[0].file) << what.str();
        ASSERT_EQ(c.dragged ? 1u : 0u, SysCommands.size()) << what.str() << ": system commands";
        if (c.dragged) {
            EXPECT_EQ(0xF012u, SysCommands[0].wParam);
            EXPECT_EQ(0, SysCommands[0].lParam);
        }
        ASSERT_EQ(c.relayed ? 1u : 0u, Relayed.size()) << what.str() << ": relayed to the tooltip";
        if (c.relayed) {
            const MSG &m = Relayed[0];
            DWORD position = GetMessagePos();
            EXPECT_TRUE(m.hwnd == dialog && m.message == c.message && m.wParam == keys && m.lParam == at)
                << what.str() << ": relayed as window " << m.hwnd << " message 0x" << m.message;
            EXPECT_EQ((DWORD)GetMessageTime(), m.time) << what.str();
            EXPECT_EQ((short)LOWORD(position), m.pt.x) << what.str();
            EXPECT_EQ((short)HIWORD(position), m.pt.y) << what.str();
        }
    }
}

TEST_F(AboutDialogTest, HandCursorFromItsBitPlanes)
{
    HCURSOR hand = LinkHandCursor();
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand, LinkHandCursor()) << "the cursor is made once";

    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(hand, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(5u, info.xHotspot);
    EXPECT_EQ(0u, info.yHotspot);
    EXPECT_FALSE(info.hbmColor) << "a monochrome cursor has no colour bitmap";
    BITMAP mask = {};
    GetObjectA(info.hbmMask, sizeof(mask), &mask);
    ASSERT_EQ(32, mask.bmWidth);
    ASSERT_EQ(64, mask.bmHeight) << "AND plane above the XOR plane";
    ASSERT_EQ(4, mask.bmWidthBytes);

    BYTE bits[64 * 4] = {};
    ASSERT_EQ((LONG)sizeof(bits), GetBitmapBits(info.hbmMask, sizeof(bits), bits));
    for (int plane = 0; plane < 2; plane++)
        for (int row = 0; row < 32; row++) {
            const BYTE *b = bits + (plane * 32 + row) * 4;
            DWORD seen = ((DWORD)b[0] << 24) | ((DWORD)b[1] << 16) | ((DWORD)b[2] << 8) | b[3];
            DWORD expected = plane == 0 ? (row < 22 ? HandAnd[row] : 0xFFFFFFFF)
                                        : (row < 22 ? HandXor[row] : 0);
            EXPECT_EQ(expected, seen) << (plane ? "XOR" : "AND") << " row " << row << ": expected 0x"
                                      << std::hex << expected << ", seen 0x" << seen;
        }
    DeleteObject(info.hbmMask);
}

TEST_F(AboutDialogTest, ToolTipsNameTheLinksByStringIdentifier)
{
    // The tips come from the string table even when a file has strings 9 and 11.
    LanguageFile file("[Strings]\r\n9=not shown\r\n11=not shown either\r\n");
    HWND dialog = Open();
    HWND tip = AboutToolTip;
    ASSERT_TRUE(tip) << "no tooltip window";
    EXPECT_STRCASEEQ(TOOLTIPS_CLASSA, ClassOf(tip).c_str());
    EXPECT_EQ(dialog, GetWindow(tip, GW_OWNER));
    EXPECT_EQ((LONG)(WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP),
              GetWindowLongA(tip, GWL_STYLE) & (WS_POPUP | WS_CHILD | 0xFF));
    EXPECT_EQ(0, GetWindowLongA(tip, GWL_EXSTYLE) & ~WS_EX_TOPMOST & ~WS_EX_TOOLWINDOW)
        << "extended style 0x" << std::hex << GetWindowLongA(tip, GWL_EXSTYLE);

    ASSERT_EQ(2, (int)SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0));
    static const struct { int link; UINT stringId; const char *text; } tools[] = {
        { IDC_SITE_LINK, IDS_SITE_TIP, "Official Oru Quelt web site and other application" },
        { IDC_FORUM_LINK, IDS_FORUM_TIP, "Oru Quelt Official Forum (russian or english)" },
    };
    for (int i = 0; i < 2; i++) {
        // A text buffer given: a tool that held a string would copy it there,
        // one that names a resource gives its identifier instead.
        char stored[256] = {};
        TOOLINFOA tool = {};
        tool.cbSize = 44;
        tool.lpszText = stored;
        ASSERT_TRUE(SendMessageA(tip, TTM_ENUMTOOLSA, i, (LPARAM)&tool)) << "tool " << i;
        EXPECT_EQ((UINT)TTF_SUBCLASS, tool.uFlags) << "tool " << i;
        EXPECT_EQ(dialog, tool.hwnd) << "tool " << i;
        EXPECT_EQ((UINT_PTR)tools[i].link, tool.uId) << "tool " << i;
        RECT link;
        GetWindowRect(GetDlgItem(dialog, tools[i].link), &link);
        MapWindowPoints(NULL, dialog, (POINT *)&link, 2);
        EXPECT_TRUE(EqualRect(&link, &tool.rect))
            << "tool " << i << " rect " << tool.rect.left << "," << tool.rect.top << "," << tool.rect.right
            << "," << tool.rect.bottom << " against the link's " << link.left << "," << link.top << ","
            << link.right << "," << link.bottom;
        EXPECT_EQ(ModuleInstance, tool.hinst) << "tool " << i;
        EXPECT_EQ(MAKEINTRESOURCEA(tools[i].stringId), tool.lpszText) << "tool " << i;
        EXPECT_EQ(0, tool.lParam) << "tool " << i;

        char text[256] = {};
        TOOLINFOA named = {};
        named.cbSize = 44;
        named.hwnd = dialog;
        named.uId = tools[i].link;
        named.lpszText = text;
        SendMessageA(tip, TTM_GETTEXTA, sizeof(text), (LPARAM)&named);
        EXPECT_STREQ(tools[i].text, text) << "tip of tool " << i;
    }

    // No tool for a link that is not there.
    EXPECT_FALSE(AddLinkTool(tip, 4711, IDS_SITE_TIP));
    EXPECT_EQ(2, (int)SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0));

    // Each opening has a tooltip of its own, gone with its dialog.
    DestroyWindow(dialog);
    dialogs.clear();
    EXPECT_FALSE(IsWindow(tip)) << "the tooltip outlived its dialog";
}

// The dialog run modally as the About command runs it, driven by keys posted
// from a timer: Enter opens the web site and keeps the dialog, Escape ends it.
struct ModalScript {
    int step;
    HWND dialog;
    bool openAfterEnter;
    size_t openedAfterEnter;
    std::string address;
    HWND owner;
};
ModalScript Script;

void CALLBACK DriveModalDialog(HWND, UINT, UINT_PTR, DWORD)
{
    ++Script.step;
    if (Script.step == 1) {
        Script.dialog = FindWindowA("#32770", "About Oru Quelt");
        PostMessageA(Script.dialog, WM_KEYDOWN, VK_RETURN, 0);
    } else if (Script.step == 2) {
        Script.openAfterEnter = IsWindow(Script.dialog) && IsWindowVisible(Script.dialog);
        Script.openedAfterEnter = World.executed.size();
        if (!World.executed.empty()) {
            Script.address = World.executed[0].file;
            Script.owner = World.executed[0].owner;
        }
        PostMessageA(Script.dialog, WM_KEYDOWN, VK_ESCAPE, 0);
    } else if (Script.step > 50 && IsWindow(Script.dialog)) {
        EndDialog(Script.dialog, 99);   // the keys did not end it: do not hang
    }
}

TEST_F(AboutDialogTest, ModalRunEnterOpensSiteEscapeEnds)
{
    Script = ModalScript();
    UINT_PTR timer = SetTimer(NULL, 0, 100, DriveModalDialog);
    INT_PTR result = DialogBoxParamA(ModuleInstance, MAKEINTRESOURCEA(IDD_ABOUT), NULL, AboutDialogProc, 0);
    KillTimer(NULL, timer);

    ASSERT_TRUE(Script.dialog) << "no window titled \"About Oru Quelt\"";
    EXPECT_TRUE(Script.openAfterEnter) << "Enter closed the dialog";
    ASSERT_EQ(1u, Script.openedAfterEnter) << "addresses opened by Enter";
    EXPECT_EQ("http://" ORU_SITE_HOST, Script.address);
    EXPECT_EQ(Script.dialog, Script.owner);
    EXPECT_EQ(0, result) << "Escape should end the dialog with 0";
    EXPECT_EQ(1u, World.executed.size()) << "Escape opened an address";
}

} // namespace
