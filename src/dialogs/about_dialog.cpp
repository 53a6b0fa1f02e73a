#include "dialogs/about_dialog.h"

#include <string.h>
#include <commctrl.h>

#include "platform/program_handles.h"
#include "platform/system_calls.h"
#include "dialogs/center_on_desktop.h"
#include "dialogs/common_controls.h"
#include "res/resource.h"
#include "text/text_lookup.h"
#include "text/translate.h"
#include "web_site/web_site.h"

// The tooltip records are sent in the size every comctl32 since 4.70 takes:
// up to and including lParam.
#define TOOL_RECORD_SIZE 44
static_assert(sizeof(TOOLINFOA) >= TOOL_RECORD_SIZE, "TOOLINFOA holds the 44-byte record");

// Texts are looked up with room for 29 characters, as the label and title
// allow, and composed in a larger buffer, so that the date or " Oru Quelt" is
// always appended whole after a translated label of full length.
#define LABEL_CAPACITY 30
#define COMPOSED_CAPACITY 48

// "http://" and a caption of up to 260 characters fit without cutting, so a
// long translated link caption opens exactly the address it shows.
#define CAPTION_CAPACITY MAX_PATH
#define ADDRESS_CAPACITY (sizeof(WEB_SCHEME) - 1 + CAPTION_CAPACITY + 1)

#define SC_DRAG_MOVE 0xF012

HWND AboutToolTip;

static HFONT BoldFont;
static HCURSOR HandCursor;

// The hand's bit planes, one row a word, the leftmost pixel in the top bit.
// Rows 22 to 31 are transparent.
static const DWORD HandAndPlane[22] = {
    0xF9FFFFFF, 0xF0FFFFFF, 0xF0FFFFFF, 0xF0FFFFFF, 0xF0FFFFFF, 0xF03FFFFF,
    0xF007FFFF, 0xF001FFFF, 0xF000FFFF, 0x10007FFF, 0x00007FFF, 0x00007FFF,
    0x80007FFF, 0xC0007FFF, 0xC0007FFF, 0xE0007FFF, 0xE000FFFF, 0xF000FFFF,
    0xF000FFFF, 0xF801FFFF, 0xF801FFFF, 0xF801FFFF,
};
static const DWORD HandXorPlane[22] = {
    0x00000000, 0x06000000, 0x06000000, 0x06000000, 0x06000000, 0x06000000,
    0x06C00000, 0x06D80000, 0x06DA0000, 0x06DB0000, 0x67FB0000, 0x77FF0000,
    0x37FF0000, 0x17FF0000, 0x1FFF0000, 0x0FFF0000, 0x0FFE0000, 0x07FE0000,
    0x07FE0000, 0x03FC0000, 0x03FC0000, 0x00000000,
};

#define HAND_SIZE 32
#define HAND_ROW_BYTES (HAND_SIZE / 8)

// Writes 32 rows of a plane as bytes, most significant byte of each row first.
static void UnpackPlane(const DWORD *rows, DWORD filler, BYTE *bytes)
{
    for (int row = 0; row < HAND_SIZE; ++row) {
        DWORD bits = row < 22 ? rows[row] : filler;
        for (int i = 0; i < HAND_ROW_BYTES; ++i)
            bytes[row * HAND_ROW_BYTES + i] = (BYTE)(bits >> (8 * (HAND_ROW_BYTES - 1 - i)));
    }
}

HFONT AboutBoldFont()
{
    if (BoldFont != NULL)
        return BoldFont;
    HGDIOBJ guiFont = GetStockObject(DEFAULT_GUI_FONT);
    if (guiFont == NULL)
        return NULL;
    LOGFONTA description;
    memset(&description, 0, sizeof(description));
    if (GetObjectA(guiFont, sizeof(description), &description) == 0)
        return NULL;
    description.lfWeight = FW_BOLD;
    BoldFont = CreateFontIndirectA(&description);
    return BoldFont;
}

HCURSOR LinkHandCursor()
{
    if (HandCursor != NULL)
        return HandCursor;
    BYTE andPlane[HAND_SIZE * HAND_ROW_BYTES];
    BYTE xorPlane[HAND_SIZE * HAND_ROW_BYTES];
    UnpackPlane(HandAndPlane, 0xFFFFFFFF, andPlane);
    UnpackPlane(HandXorPlane, 0x00000000, xorPlane);
    HandCursor = CreateCursor(ModuleInstance, 5, 0, HAND_SIZE, HAND_SIZE, andPlane, xorPlane);
    return HandCursor;
}

// The link control under the pointer, or null when the pointer is elsewhere
// or the dialog has no such link.
static HWND LinkUnderPointer(HWND dialog, int linkId)
{
    HWND link = GetDlgItem(dialog, linkId);
    if (link == NULL)
        return NULL;
    POINT pointer = {0, 0};
    if (!Sys.GetCursorPos(&pointer))
        return NULL;
    RECT area;
    if (!GetWindowRect(link, &area))
        return NULL;
    return PtInRect(&area, pointer) ? link : NULL;
}

bool HoverLink(HWND dialog, int linkId)
{
    if (LinkUnderPointer(dialog, linkId) == NULL)
        return false;
    SetCursor(LinkHandCursor());
    return true;
}

bool ClickLink(HWND dialog, int linkId)
{
    HWND link = LinkUnderPointer(dialog, linkId);
    if (link == NULL)
        return false;
    char caption[CAPTION_CAPACITY + 1];
    memset(caption, 0, sizeof(caption));
    GetWindowTextA(link, caption, CAPTION_CAPACITY);

    char address[ADDRESS_CAPACITY];
    ComposeWebAddress(caption, address, sizeof(address));
    OpenWebAddress(dialog, address);
    return true;
}

HBRUSH PaintLink(HWND dialog, int linkId, HDC dc, HWND control)
{
    if (GetDlgCtrlID(control) != linkId)
        return NULL;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 255));
    return (HBRUSH)GetStockObject(NULL_BRUSH);
}

// A tool record naming one link of the dialog that owns the tooltip.
static void FillToolRecord(TOOLINFOA *tool, HWND dialog, int linkId)
{
    memset(tool, 0, sizeof(*tool));
    tool->cbSize = TOOL_RECORD_SIZE;
    tool->hwnd = dialog;
    tool->uId = (UINT_PTR)linkId;
}

bool AddLinkTool(HWND toolTip, int linkId, UINT stringId)
{
    HWND dialog = GetWindow(toolTip, GW_OWNER);
    HWND link = GetDlgItem(dialog, linkId);
    if (link == NULL)
        return false;
    TOOLINFOA tool;
    FillToolRecord(&tool, dialog, linkId);
    tool.uFlags = TTF_SUBCLASS;
    GetWindowRect(link, &tool.rect);
    MapWindowPoints(NULL, dialog, (POINT *)&tool.rect, 2);
    tool.hinst = ModuleInstance;
    tool.lpszText = MAKEINTRESOURCEA(stringId);
    tool.lParam = 0;
    return SendMessageA(toolTip, TTM_ADDTOOLA, 0, (LPARAM)&tool) != 0;
}

// The tooltip class belongs to comctl32, which the program loads only when
// a dialog first needs it; this makes sure of it here, so the dialog does not
// depend on another part of the program having brought the library in first.
void CreateLinkToolTips(HWND dialog)
{
    LoadCommonControls(ICC_BAR_CLASSES);
    AboutToolTip = CreateWindowExA(0, TOOLTIPS_CLASSA, NULL, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                   dialog, NULL, ModuleInstance, NULL);
    AddLinkTool(AboutToolTip, IDC_SITE_LINK, IDS_SITE_TIP);
    AddLinkTool(AboutToolTip, IDC_FORUM_LINK, IDS_FORUM_TIP);
    SendMessageA(AboutToolTip, TTM_ACTIVATE, TRUE, 0);
}

void ShowLinkTip(bool show, int linkId)
{
    TOOLINFOA tool;
    FillToolRecord(&tool, GetWindow(AboutToolTip, GW_OWNER), linkId);
    SendMessageA(AboutToolTip, TTM_TRACKACTIVATE, show ? TRUE : FALSE, (LPARAM)&tool);
}

void RelayToToolTip(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG relayed;
    memset(&relayed, 0, sizeof(relayed));
    relayed.hwnd = dialog;
    relayed.message = message;
    relayed.wParam = wParam;
    relayed.lParam = lParam;
    relayed.time = (DWORD)GetMessageTime();
    DWORD position = GetMessagePos();
    relayed.pt.x = (short)LOWORD(position);
    relayed.pt.y = (short)HIWORD(position);
    SendMessageA(AboutToolTip, TTM_RELAYEVENT, 0, (LPARAM)&relayed);
}

// Looks up a string with room for 29 characters and appends tail to it.
static void ComposeLabel(UINT stringId, const char *tail, char *composed)
{
    memset(composed, 0, COMPOSED_CAPACITY);
    TextLookup(stringId, composed, LABEL_CAPACITY);
    AppendCut(composed, COMPOSED_CAPACITY, tail);
}

static void InitAboutDialog(HWND dialog)
{
    CenterOnDesktop(dialog);

    HWND version = GetDlgItem(dialog, IDC_VERSION);
    if (version != NULL)
        SendMessageA(version, WM_SETFONT, (WPARAM)AboutBoldFont(), 0);

    char composed[COMPOSED_CAPACITY];
    ComposeLabel(IDS_RELEASE_DATE, " " ORU_RELEASE_DATE, composed);
    SetDlgItemTextA(dialog, IDC_RELEASE_DATE, composed);

    CreateLinkToolTips(dialog);

    ComposeLabel(IDS_ABOUT, " " ORU_PRODUCT_NAME, composed);
    SetWindowTextA(dialog, composed);

    TranslateDialog(dialog, "About");
}

static_assert(LABEL_CAPACITY - 1 + sizeof(" " ORU_RELEASE_DATE) <= COMPOSED_CAPACITY,
              "the release date fits after a full label");
static_assert(LABEL_CAPACITY - 1 + sizeof(" " ORU_PRODUCT_NAME) <= COMPOSED_CAPACITY,
              "the product name fits after a full title word");

static INT_PTR OnMouseMove(HWND dialog)
{
    if (HoverLink(dialog, IDC_SITE_LINK)) {
        ShowLinkTip(true, IDC_SITE_LINK);
        return TRUE;
    }
    if (HoverLink(dialog, IDC_FORUM_LINK)) {
        ShowLinkTip(true, IDC_FORUM_LINK);
        return TRUE;
    }
    ShowLinkTip(false, IDC_FORUM_LINK);
    ShowLinkTip(false, IDC_SITE_LINK);
    return FALSE;
}

// A press on a link opens it; anywhere else it starts dragging the dialog.
static INT_PTR OnLeftButtonDown(HWND dialog)
{
    if (ClickLink(dialog, IDC_SITE_LINK) || ClickLink(dialog, IDC_FORUM_LINK))
        return TRUE;
    SendMessageA(dialog, WM_SYSCOMMAND, SC_DRAG_MOVE, 0);
    return FALSE;
}

static INT_PTR OnCommand(HWND dialog, WPARAM wParam)
{
    switch (LOWORD(wParam)) {
    case IDCANCEL:
        EndDialog(dialog, 0);
        break;
    case IDC_CLICK_ME:
        OpenWebSite(dialog);
        break;
    }
    return FALSE;
}

static INT_PTR OnControlColour(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    HBRUSH brush = PaintLink(dialog, IDC_SITE_LINK, (HDC)wParam, (HWND)lParam);
    if (brush == NULL)
        brush = PaintLink(dialog, IDC_FORUM_LINK, (HDC)wParam, (HWND)lParam);
    return (INT_PTR)brush;
}

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        InitAboutDialog(dialog);
        return FALSE;

    case WM_COMMAND:
        return OnCommand(dialog, wParam);

    case WM_CTLCOLORSTATIC:
        return OnControlColour(dialog, wParam, lParam);

    case WM_MOUSEMOVE:
        return OnMouseMove(dialog);

    case WM_LBUTTONDOWN:
        return OnLeftButtonDown(dialog);

    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        RelayToToolTip(dialog, message, wParam, lParam);
        return FALSE;

    case WM_NCDESTROY:
        DestroyWindow(AboutToolTip);
        AboutToolTip = NULL;
        return FALSE;

    default:
        return FALSE;
    }
}
