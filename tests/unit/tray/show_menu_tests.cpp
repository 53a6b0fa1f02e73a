// The right-click sequence: the menu is tracked for real, looked at from a
// timer while it is open, and closed from there.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "res/resource.h"
#include "settings/settings.h"
#include "hotkey/hotkey.h"
#include "tray/tray_icon.h"
#include "tray/tray_menu.h"
#include "tray/tray_fixture.h"

namespace {

struct OpenMenu {
    bool seen;
    RECT rect;
    HMENU popup;
    int itemCount;
    UINT defaultItem;
    std::string enableText;
    std::string aboutText;
    std::string optionsText;
    size_t notifyCallsThen;
};

OpenMenu Seen;
int Ticks;

void CALLBACK LookAtMenu(HWND, UINT, UINT_PTR, DWORD)
{
    if (++Ticks > 100) {   // five seconds without a menu: give up
        EndMenu();
        return;
    }
    HWND menuWindow = FindWindowA("#32768", NULL);
    if (Seen.seen || menuWindow == NULL || !IsWindowVisible(menuWindow) || LastInitPopup == NULL)
        return;
    Seen.seen = true;
    GetWindowRect(menuWindow, &Seen.rect);
    Seen.popup = LastInitPopup;
    Seen.itemCount = GetMenuItemCount(Seen.popup);
    Seen.defaultItem = GetMenuDefaultItem(Seen.popup, FALSE, 0);
    char text[128] = "";
    GetMenuStringA(Seen.popup, IDM_ENABLE, text, sizeof(text), MF_BYCOMMAND);
    Seen.enableText = text;
    GetMenuStringA(Seen.popup, IDM_ABOUT, text, sizeof(text), MF_BYCOMMAND);
    Seen.aboutText = text;
    GetMenuStringA(Seen.popup, 6, text, sizeof(text), MF_BYPOSITION);
    Seen.optionsText = text;
    Seen.notifyCallsThen = World.notified.size();
    PostMessageA(menuWindow, WM_KEYDOWN, VK_ESCAPE, 0);
}

class ShowMenuTest : public TrayTest {
protected:
    void Show()
    {
        Seen = OpenMenu();
        Ticks = 0;
        World.point.x = 123;
        World.point.y = 45;
        UINT_PTR timer = SetTimer(NULL, 0, 50, LookAtMenu);
        ShowTrayMenu(window);
        KillTimer(NULL, timer);
    }
};

TEST_F(ShowMenuTest, OpensAtTheCursorUpToDateAndIsFreedAfter)
{
    GetSettings()->Flags = FLAG_ENABLED | FLAG_HOTKEY_ON;
    GetSettings()->HotKeyModifier = 0;
    GetSettings()->HotKeyKey = VK_F12;
    HotKeyRegistered = true;

    Show();

    ASSERT_TRUE(Seen.seen) << "no tray menu appeared";
    EXPECT_EQ(123, Seen.rect.left);
    EXPECT_EQ(45, Seen.rect.top);
    EXPECT_EQ(11, Seen.itemCount) << "the tray popup, submenu 0 of the resource";
    EXPECT_EQ((UINT)IDM_ENABLE, Seen.defaultItem) << "Enable is the bold default item";
    EXPECT_EQ("Disable\tF12", Seen.enableText) << "WM_INITMENUPOPUP reached the handler";
    EXPECT_EQ(0u, Seen.notifyCallsThen) << "the focus goes back only after the menu closed";

    EXPECT_FALSE(IsMenu(Seen.popup)) << "the menu must be destroyed when it closes";
    ASSERT_EQ(1u, World.notified.size()) << "one call to the shell after the menu";
    const FakeWorld::NotifySeen &call = World.notified[0];
    EXPECT_EQ((DWORD)NIM_SETFOCUS, call.message);
    EXPECT_EQ((DWORD)NOTIFY_SIZE_BALLOON, call.record.cbSize);
    EXPECT_EQ(window, call.record.hWnd);
    EXPECT_EQ((UINT)TRAY_ICON_ID, call.record.uID);
    EXPECT_EQ(0u, call.record.uFlags);
}

TEST_F(ShowMenuTest, TextsComeFromTheLanguageFile)
{
    UseLanguageFile("[MenuTray]\r\nID40008=\xdc" "ber Oru Quelt\r\nSUB6=Optionen\r\n");

    Show();

    ASSERT_TRUE(Seen.seen) << "no tray menu appeared";
    EXPECT_EQ("\xdc" "ber Oru Quelt", Seen.aboutText);
    EXPECT_EQ("Optionen", Seen.optionsText);
}

// Translating an item replaces it whole; the default must survive that.
TEST_F(ShowMenuTest, EnableStaysTheDefaultItemUnderALanguageFile)
{
    static const struct {
        const char *what;
        const char *file;
    } cases[] = {
        {"the file names Enable", "[MenuTray]\r\nID40001=An\r\nID40004=Ende\r\nSUB6=Optionen\r\n"},
        {"the file leaves Enable out", "[MenuTray]\r\nID40004=Ende\r\nSUB6=Optionen\r\n"},
    };
    for (const auto &c : cases) {
        GetSettings()->Flags = FLAG_ENABLED;
        HotKeyRegistered = false;
        UseLanguageFile(c.file);

        Show();

        ASSERT_TRUE(Seen.seen) << c.what << ": no tray menu appeared";
        EXPECT_EQ((UINT)IDM_ENABLE, Seen.defaultItem) << c.what;
        EXPECT_EQ("Disable", Seen.enableText) << c.what << ": the item takes the state's text";
        EXPECT_EQ("Optionen", Seen.optionsText) << c.what;
    }
}

} // namespace
