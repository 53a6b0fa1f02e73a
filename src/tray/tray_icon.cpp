#include "tray/tray_icon.h"

#include <stddef.h>
#include <string.h>

#include "platform/display_sizes.h"
#include "platform/program_handles.h"
#include "platform/system_calls.h"
#include "platform/windows_version.h"
#include "res/resource.h"
#include "text/text_lookup.h"
#include "tray/tray_menu.h"
#include "web_site/web_site.h"

// The two record sizes sent to the shell: up to the end of szTip, and up to
// the end of dwInfoFlags (the Windows 2000 layout).
static_assert(offsetof(NOTIFYICONDATAA, szTip) + sizeof(((NOTIFYICONDATAA *)0)->szTip) == NOTIFY_SIZE_TIP,
              "the short record ends after szTip");
static_assert(offsetof(NOTIFYICONDATAA, dwInfoFlags) + sizeof(DWORD) == NOTIFY_SIZE_BALLOON,
              "the balloon record ends after dwInfoFlags");

#define TIP_PREFIX       ORU_PRODUCT_NAME " - "
#define TIP_TEXT_SIZE    128
#define TIP_PART_SIZE    100
#define BALLOON_TEXT_SIZE  256
#define BALLOON_TITLE_SIZE 64

bool IconPresent;

static bool EnabledIconLoaded;
static HICON EnabledIconHandle;
static bool DisabledIconLoaded;
static HICON DisabledIconHandle;
static bool TaskbarCreatedRegistered;
static UINT TaskbarCreatedNumber;

// The icon's image at the size of the notification area's icons, the
// system's small icon size, so that the shell shows it without scaling.
static HICON LoadTrayIconImage(WORD resourceId)
{
    int size = SmallIconSize();
    return (HICON)LoadImageA(ModuleInstance, MAKEINTRESOURCEA(resourceId), IMAGE_ICON, size, size, LR_SHARED);
}

HICON EnabledIcon()
{
    if (!EnabledIconLoaded) {
        EnabledIconLoaded = true;
        EnabledIconHandle = LoadTrayIconImage(IDI_ENABLED);
    }
    return EnabledIconHandle;
}

HICON DisabledIcon()
{
    if (!DisabledIconLoaded) {
        DisabledIconLoaded = true;
        DisabledIconHandle = LoadTrayIconImage(IDI_DISABLED);
    }
    return DisabledIconHandle;
}

// A zero-filled record of the given declared size for the program's icon.
static void PrepareRecord(NOTIFYICONDATAA *record, DWORD size, HWND window)
{
    memset(record, 0, sizeof(*record));
    record->cbSize = size;
    record->hWnd = window;
    record->uID = TRAY_ICON_ID;
}

bool SetTrayIcon(HWND window, bool present)
{
    NOTIFYICONDATAA record;
    PrepareRecord(&record, NOTIFY_SIZE_TIP, window);
    if (present) {
        AppendCut(record.szTip, sizeof(record.szTip), TIP_PREFIX);
        record.hIcon = EnabledIcon();
        record.uCallbackMessage = WM_TRAY_CALLBACK;
        record.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    }
    bool accepted = Sys.Shell_NotifyIconA(present ? NIM_ADD : NIM_DELETE, &record) != FALSE;
    if (accepted)
        IconPresent = present;
    return accepted;
}

// "Oru Quelt - ", the state word, a line break from Windows 2000 on (a blank
// before), and the site's host name; cut to 127 characters.
void ComposeTrayTip(bool enabled, DWORD majorVersion, char *tip)
{
    char part[TIP_PART_SIZE];
    memset(tip, 0, TIP_TEXT_SIZE);
    AppendCut(tip, TIP_TEXT_SIZE, TIP_PREFIX);

    memset(part, 0, sizeof(part));
    TextLookup(enabled ? IDS_ENABLED : IDS_DISABLED, part, sizeof(part));
    AppendCut(tip, TIP_TEXT_SIZE, part);

    AppendCut(tip, TIP_TEXT_SIZE, majorVersion >= 5 ? "\n" : " ");

    memset(part, 0, sizeof(part));
    TextLookup(IDS_SITE, part, sizeof(part));
    AppendCut(tip, TIP_TEXT_SIZE, part);
}

void UpdateTrayTip(HWND window, bool enabled)
{
    NOTIFYICONDATAA record;
    PrepareRecord(&record, NOTIFY_SIZE_TIP, window);
    record.uFlags = NIF_ICON | NIF_TIP;
    ComposeTrayTip(enabled, PlatformMajorVersion(), record.szTip);
    record.hIcon = enabled ? EnabledIcon() : DisabledIcon();
    Sys.Shell_NotifyIconA(NIM_MODIFY, &record);
}

// Takes down any balloon that shows, then shows text (when given) under
// title. Balloons exist from Windows 2000 on; before that nothing is sent.
bool ShowBalloon(const char *text, HWND window, const char *title)
{
    if (PlatformMajorVersion() < 5)
        return false;

    NOTIFYICONDATAA record;
    PrepareRecord(&record, NOTIFY_SIZE_BALLOON, window);
    record.uFlags = NIF_INFO;
    Sys.Shell_NotifyIconA(NIM_MODIFY, &record);
    if (text == NULL)
        return true;

    AppendCut(record.szInfo, BALLOON_TEXT_SIZE, text);
    if (title != NULL)
        AppendCut(record.szInfoTitle, BALLOON_TITLE_SIZE, title);
    record.dwInfoFlags = NIIF_INFO;
    record.uTimeout = 0;
    return Sys.Shell_NotifyIconA(NIM_MODIFY, &record) != FALSE;
}

bool RemoveBalloon(HWND window)
{
    return ShowBalloon(NULL, window, NULL);
}

void ReturnFocusToTray(HWND window)
{
    NOTIFYICONDATAA record;
    PrepareRecord(&record, NOTIFY_SIZE_BALLOON, window);
    Sys.Shell_NotifyIconA(NIM_SETFOCUS, &record);
}

UINT TaskbarCreatedMessage()
{
    if (!TaskbarCreatedRegistered) {
        TaskbarCreatedRegistered = true;
        TaskbarCreatedNumber = RegisterWindowMessageA("TaskbarCreated");
    }
    return TaskbarCreatedNumber;
}

LRESULT HandleTrayCallback(HWND window, WPARAM iconId, LPARAM event)
{
    switch (event) {
    case WM_LBUTTONUP:
        SetForegroundWindow(window);
        BringWindowToTop(window);
        SendMessageA(window, WM_COMMAND, IDM_ENABLE, 0);
        break;

    case WM_RBUTTONUP:
        ShowTrayMenu(window);
        break;

    case NIN_BALLOONTIMEOUT:
        RemoveBalloon(window);
        break;

    case NIN_BALLOONUSERCLICK:
        OpenWebSite(window);
        RemoveBalloon(window);
        break;

    default:
        break;
    }
    return 1;
}
