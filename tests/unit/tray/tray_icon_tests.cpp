// The tray icon's records as the shell receives them, the tip and balloon
// texts for each platform major version, and the tray callback's events.
// The shell, the version query and ShellExecuteA are the fake world's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "fakes/fake_world.h"
#include "platform/system_calls.h"
#include "res/resource.h"
#include "text/language_fixture.h"
#include "text/text_lookup.h"
#include "tray/tray_icon.h"
#include "web_site/web_site.h"

namespace {

// The shared image of an icon resource at the system's small icon size.
HICON SmallIconImage(WORD id)
{
    int size = GetSystemMetrics(SM_CXSMICON);
    return (HICON)LoadImageA(ModuleInstance, MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, LR_SHARED);
}

const char *MessageName(DWORD message)
{
    switch (message) {
    case NIM_ADD: return "add";
    case NIM_MODIFY: return "modify";
    case NIM_DELETE: return "delete";
    case NIM_SETFOCUS: return "setfocus";
    default: return "other";
    }
}

// The version the world's GetVersionExA gives: the NT line from major 5 on.
void UseVersion(DWORD major, bool fails = false)
{
    World.versionSucceeds = !fails;
    World.majorVersion = major;
    World.minorVersion = 0;
    World.platform = major >= 5 ? VER_PLATFORM_WIN32_NT : VER_PLATFORM_WIN32_WINDOWS;
}

// The shell's calls, the addresses opened and the window's commands, in the
// order the world's log has them: "shell <message> <cbSize>", "execute
// <address>", "command <wParam> <lParam>".
std::vector<std::string> Events()
{
    std::vector<std::string> events;
    size_t notified = 0, executed = 0;
    for (const std::string &call : World.calls) {
        if (call == "Shell_NotifyIconA" && notified < World.notified.size()) {
            const FakeWorld::NotifySeen &seen = World.notified[notified++];
            events.push_back(std::string("shell ") + MessageName(seen.message) + " " +
                             std::to_string(seen.record.cbSize));
        } else if (call == "ShellExecuteA" && executed < World.executed.size()) {
            events.push_back("execute " + World.executed[executed++].file);
        } else if (call.compare(0, 8, "command ") == 0) {
            events.push_back(call);
        }
    }
    return events;
}

LRESULT CALLBACK RecordingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        Log("command " + std::to_string(wParam) + " " + std::to_string(lParam));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

NOTIFYICONDATAA Record(DWORD size, HWND window)
{
    NOTIFYICONDATAA record;
    memset(&record, 0, sizeof(record));
    record.cbSize = size;
    record.hWnd = window;
    record.uID = 1;
    return record;
}

// Field by field, then every byte the shell was given.
void ExpectRecord(DWORD message, const NOTIFYICONDATAA &expected, const FakeWorld::NotifySeen &seen,
                  const std::string &what)
{
    EXPECT_EQ(MessageName(message), std::string(MessageName(seen.message))) << what << ": message";
    const NOTIFYICONDATAA &r = seen.record;
    EXPECT_EQ(expected.cbSize, r.cbSize) << what << ": cbSize";
    EXPECT_EQ(expected.hWnd, r.hWnd) << what << ": hWnd";
    EXPECT_EQ(expected.uID, r.uID) << what << ": uID";
    EXPECT_EQ(expected.uFlags, r.uFlags) << what << ": uFlags";
    EXPECT_EQ(expected.uCallbackMessage, r.uCallbackMessage) << what << ": uCallbackMessage";
    EXPECT_EQ(expected.hIcon, r.hIcon) << what << ": hIcon";
    EXPECT_EQ(std::string(expected.szTip), std::string(r.szTip)) << what << ": szTip";
    EXPECT_EQ(std::string(expected.szInfo), std::string(r.szInfo)) << what << ": szInfo";
    EXPECT_EQ(std::string(expected.szInfoTitle), std::string(r.szInfoTitle)) << what << ": szInfoTitle";
    EXPECT_EQ(expected.dwInfoFlags, r.dwInfoFlags) << what << ": dwInfoFlags";
    EXPECT_EQ(expected.uTimeout, r.uTimeout) << what << ": uTimeout";
    EXPECT_EQ(0, memcmp(&expected, &r, sizeof(r))) << what << ": the record holds bytes other than those expected";
}

const char *const TestWindowClass = "TrayIconTestWindow";

class TrayIconTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModuleInstance = GetModuleHandleA(NULL);
        SetActiveLanguagePath("");
        savedSys = Sys;
        InstallShellFakes();
        Sys.GetVersionExA = FakeGetVersionExA;
        UseVersion(5);

        WNDCLASSA wc;
        memset(&wc, 0, sizeof(wc));
        wc.lpfnWndProc = RecordingWindowProc;
        wc.hInstance = ModuleInstance;
        wc.lpszClassName = TestWindowClass;
        RegisterClassA(&wc);
        window = CreateWindowExA(0, TestWindowClass, NULL, WS_OVERLAPPED, 0, 0, 10, 10,
                                 NULL, NULL, ModuleInstance, NULL);
        ASSERT_TRUE(window != NULL);
    }
    void TearDown() override
    {
        Sys = savedSys;
        SetActiveLanguagePath("");
        if (window)
            DestroyWindow(window);
    }

    SystemCalls savedSys;
    HWND window = NULL;
    LanguageFolder folder;
};

TEST_F(TrayIconTest, IconsAreTheProgramsResourcesLoadedOnce)
{
    HICON enabled = EnabledIcon();
    HICON disabled = DisabledIcon();
    ASSERT_TRUE(enabled != NULL) << "icon " << IDI_ENABLED << " not loaded";
    ASSERT_TRUE(disabled != NULL) << "icon " << IDI_DISABLED << " not loaded";
    EXPECT_NE(enabled, disabled);
    EXPECT_EQ(enabled, EnabledIcon());
    EXPECT_EQ(disabled, DisabledIcon());
    EXPECT_EQ(SmallIconImage(IDI_ENABLED), enabled);
    EXPECT_EQ(SmallIconImage(IDI_DISABLED), disabled);
}

TEST_F(TrayIconTest, IconsAreTheImagesOfTheSmallIconSize)
{
    int small = GetSystemMetrics(SM_CXSMICON);
    static const struct { const char *name; HICON (*icon)(); } icons[] = {
        { "enabled", EnabledIcon }, { "disabled", DisabledIcon },
    };
    for (const auto &i : icons) {
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(i.icon(), &info)) << i.name;
        BITMAP bits = {};
        GetObjectA(info.hbmColor, sizeof(bits), &bits);
        EXPECT_EQ(small, bits.bmWidth) << i.name << " icon's width";
        EXPECT_EQ(small, bits.bmHeight) << i.name << " icon's height";
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
}

TEST_F(TrayIconTest, AddAndDeleteRecords)
{
    EXPECT_TRUE(SetTrayIcon(window, true));
    EXPECT_TRUE(SetTrayIcon(window, false));
    ASSERT_EQ(2u, World.notified.size());

    NOTIFYICONDATAA add = Record(152, window);
    add.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    add.uCallbackMessage = 1025;
    add.hIcon = EnabledIcon();
    strcpy(add.szTip, "Oru Quelt - ");
    ExpectRecord(NIM_ADD, add, World.notified[0], "add");
    ExpectRecord(NIM_DELETE, Record(152, window), World.notified[1], "delete");
}

TEST_F(TrayIconTest, IconPresentFollowsTheShellsAnswer)
{
    static const struct { bool present; BOOL answer; bool presentAfter; } steps[] = {
        { true, FALSE, false },    // a refused first add leaves it absent
        { true, TRUE, true },
        { true, FALSE, true },     // refusals change nothing
        { false, FALSE, true },
        { false, TRUE, false },
        { false, TRUE, false },
        { true, TRUE, true },
    };
    IconPresent = false;
    for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); i++) {
        World.notifyAnswers.assign(World.notified.size(), TRUE);
        World.notifyAnswers.push_back(steps[i].answer);
        bool result = SetTrayIcon(window, steps[i].present);
        EXPECT_EQ(steps[i].answer != FALSE, result) << "step " << i << ": result";
        EXPECT_EQ(steps[i].presentAfter, IconPresent) << "step " << i << ": IconPresent";
    }
    SetTrayIcon(window, false);
}

TEST_F(TrayIconTest, TipAndPicturePerStateAndVersion)
{
    static const struct { bool enabled; DWORD major; bool versionFails; const char *tip; } cases[] = {
        { true, 5, false, "Oru Quelt - enabled\n" ORU_SITE_HOST },
        { false, 5, false, "Oru Quelt - disabled\n" ORU_SITE_HOST },
        { true, 6, false, "Oru Quelt - enabled\n" ORU_SITE_HOST },
        { true, 4, false, "Oru Quelt - enabled " ORU_SITE_HOST },
        { false, 4, false, "Oru Quelt - disabled " ORU_SITE_HOST },
        { true, 5, true, "Oru Quelt - enabled " ORU_SITE_HOST },   // no version known: one line
    };
    for (const auto &c : cases) {
        World.notified.clear();
        UseVersion(c.major, c.versionFails);
        UpdateTrayTip(window, c.enabled);
        std::string what = std::string(c.enabled ? "enabled" : "disabled") + " on major " + std::to_string(c.major)
                           + (c.versionFails ? " (query failed)" : "");
        ASSERT_EQ(1u, World.notified.size()) << what;
        NOTIFYICONDATAA expected = Record(152, window);
        expected.uFlags = NIF_ICON | NIF_TIP;
        expected.hIcon = c.enabled ? EnabledIcon() : DisabledIcon();
        strcpy(expected.szTip, c.tip);
        ExpectRecord(NIM_MODIFY, expected, World.notified[0], what);
    }
}

TEST_F(TrayIconTest, LongTranslatedTipIsCut)
{
    ActiveLanguage active(folder.Write("tip.lng",
        "[Strings]\r\n2=" + std::string(150, 'e') + "\r\n3=aus\r\n4=" + std::string(150, 's') + "\r\n"));
    static const struct { bool enabled; DWORD major; std::string tip; } cases[] = {
        // each part gets room for 99 characters, the whole tip 127
        { true, 5, "Oru Quelt - " + std::string(99, 'e') + "\n" + std::string(15, 's') },
        { false, 4, "Oru Quelt - aus " + std::string(99, 's') },
    };
    for (const auto &c : cases) {
        World.notified.clear();
        UseVersion(c.major);
        UpdateTrayTip(window, c.enabled);
        ASSERT_EQ(1u, World.notified.size());
        EXPECT_EQ(c.tip, std::string(World.notified[0].record.szTip))
            << (c.enabled ? "enabled" : "disabled") << " on major " << c.major;
    }
}

TEST_F(TrayIconTest, NoBalloonBeforeWindows2000)
{
    static const struct { DWORD major; bool versionFails; } cases[] = { { 4, false }, { 3, false }, { 5, true } };
    for (const auto &c : cases) {
        UseVersion(c.major, c.versionFails);
        EXPECT_FALSE(ShowBalloon("text", window, "title")) << "major " << c.major;
        EXPECT_FALSE(RemoveBalloon(window)) << "major " << c.major;
    }
    EXPECT_EQ(0u, World.notified.size()) << "something was sent to the shell";
}

TEST_F(TrayIconTest, BalloonClearsThenShows)
{
    const std::string long300(300, 'b');
    const std::string long255(255, 'c');
    const std::string long100(100, 't');
    struct Case { const char *text; const char *title; std::string shownText, shownTitle; };
    const Case cases[] = {
        { "Visit us", "the site", "Visit us", "the site" },
        { long300.c_str(), long100.c_str(), long300.substr(0, 255), long100.substr(0, 63) },
        { long255.c_str(), NULL, long255, "" },
        { "", "", "", "" },
    };
    NOTIFYICONDATAA clear = Record(488, window);
    clear.uFlags = NIF_INFO;
    for (const Case &c : cases) {
        World.notified.clear();
        UseVersion(5);
        EXPECT_TRUE(ShowBalloon(c.text, window, c.title));
        std::string what = "balloon of " + std::to_string(strlen(c.text)) + " characters";
        ASSERT_EQ(2u, World.notified.size()) << what;
        ExpectRecord(NIM_MODIFY, clear, World.notified[0], what + ", clearing record");
        NOTIFYICONDATAA show = clear;
        strcpy(show.szInfo, c.shownText.c_str());
        strcpy(show.szInfoTitle, c.shownTitle.c_str());
        show.dwInfoFlags = NIIF_INFO;
        show.uTimeout = 0;
        ExpectRecord(NIM_MODIFY, show, World.notified[1], what + ", text record");
    }
}

TEST_F(TrayIconTest, BalloonResultIsTheTextRecordsAnswer)
{
    static const struct { BOOL clearAnswer, showAnswer; bool result; } cases[] = {
        { TRUE, TRUE, true }, { FALSE, TRUE, true }, { TRUE, FALSE, false }, { FALSE, FALSE, false },
    };
    for (const auto &c : cases) {
        World.notified.clear();
        World.notifyAnswers = { c.clearAnswer, c.showAnswer };
        EXPECT_EQ(c.result, ShowBalloon("text", window, "title"))
            << "shell answered " << c.clearAnswer << " then " << c.showAnswer;
    }
    World.notified.clear();
    World.notifyAnswers = { FALSE };
    EXPECT_TRUE(RemoveBalloon(window)) << "removal does not depend on the shell's answer";
    ASSERT_EQ(1u, World.notified.size());
    NOTIFYICONDATAA clear = Record(488, window);
    clear.uFlags = NIF_INFO;
    ExpectRecord(NIM_MODIFY, clear, World.notified[0], "removal");
}

TEST_F(TrayIconTest, TaskbarCreatedMessageIsRegisteredOnce)
{
    UINT number = TaskbarCreatedMessage();
    EXPECT_NE(0u, number);
    EXPECT_EQ(RegisterWindowMessageA("TaskbarCreated"), number);
    EXPECT_EQ(number, TaskbarCreatedMessage());
}

TEST_F(TrayIconTest, CallbackEvents)
{
    const std::string site = "http://" ORU_SITE_HOST;
    static const struct { LPARAM event; DWORD major; std::vector<std::string> events; } cases[] = {
        { WM_LBUTTONUP, 5, { "command 40001 0" } },
        { WM_LBUTTONUP, 4, { "command 40001 0" } },
        { 1028, 5, { "shell modify 488" } },            // balloon timed out
        { 1028, 4, {} },
        { 1029, 5, { "execute http://" ORU_SITE_HOST, "shell modify 488" } },   // balloon clicked
        { 1029, 4, { "execute http://" ORU_SITE_HOST } },
        { WM_MOUSEMOVE, 5, {} },
        { WM_LBUTTONDOWN, 5, {} },
        { WM_LBUTTONDBLCLK, 5, {} },
        { WM_RBUTTONDOWN, 5, {} },
        { WM_RBUTTONDBLCLK, 5, {} },
        { WM_MBUTTONUP, 5, {} },
        { 1026, 5, {} },                                // balloon shown
        { 1027, 5, {} },                                // balloon hidden
        { 0, 5, {} },
    };
    for (const auto &c : cases) {
        ClearCalls();
        World.notified.clear();
        World.executed.clear();
        UseVersion(c.major);
        EXPECT_EQ(1, HandleTrayCallback(window, 1, c.event)) << "event " << c.event;
        EXPECT_EQ(c.events, Events()) << "event " << c.event << " on major " << c.major;
        for (const FakeWorld::ExecuteSeen &e : World.executed) {
            EXPECT_EQ(window, e.owner);
            EXPECT_EQ("open", e.verb);
            EXPECT_EQ(site, e.file);
            EXPECT_TRUE(e.noParameters);
            EXPECT_TRUE(e.noDirectory);
            EXPECT_EQ(SW_SHOWMAXIMIZED, e.show);
        }
    }
}

TEST_F(TrayIconTest, WebAddresses)
{
    const std::string long300(300, 'w');
    // The web site's buffer of 261 characters, the About links' of 268, and
    // buffers too small for the scheme itself.
    const struct { std::string text; size_t size; std::string address; } cases[] = {
        { "", MAX_PATH + 1, "http://" },
        { "example.org", MAX_PATH + 1, "http://example.org" },
        { long300, MAX_PATH + 1, "http://" + long300.substr(0, 253) },   // cut to 260 characters
        { long300, 268, "http://" + long300.substr(0, 260) },            // cut to 267 characters
        { "example.org", 8, "http://" },
        { "example.org", 5, "http" },
        { "example.org", 1, "" },
    };
    for (const auto &c : cases) {
        char address[300];
        memset(address, 'X', sizeof(address));
        ComposeWebAddress(c.text.c_str(), address, c.size);
        std::string what = "address of " + std::to_string(c.text.size()) + " characters in " +
                           std::to_string(c.size);
        EXPECT_EQ(c.address, std::string(address, strnlen(address, c.size))) << what;
        for (size_t i = c.address.size(); i < c.size; i++)
            if (address[i] != '\0') {
                ADD_FAILURE() << what << ": character " << i << " after the address is not zero";
                break;
            }
        for (size_t i = c.size; i < sizeof(address); i++)
            if (address[i] != 'X') {
                ADD_FAILURE() << what << ": character " << i << " beyond the buffer was written";
                break;
            }
    }

    ActiveLanguage active(folder.Write("site.lng", "[Strings]\r\n4=sites.example\r\n"));
    OpenWebSite(window);
    ASSERT_EQ(1u, World.executed.size());
    EXPECT_EQ("http://sites.example", World.executed[0].file) << "the site follows string 4 of the language file";
    EXPECT_EQ(window, World.executed[0].owner);
    EXPECT_EQ(SW_SHOWMAXIMIZED, World.executed[0].show);
}

} // namespace
