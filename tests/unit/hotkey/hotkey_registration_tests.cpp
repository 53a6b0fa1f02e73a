// Registration of the global hot key on a window, and the message box that
// reports a registration that failed. "Another application" is a second
// window of the test that holds a combination first. Where a case needs a
// plain key that nobody holds, it is F11: Windows keeps F12 alone for the
// debugger (the system itself holds it), Wine does not.
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "key_names.h"
#include "settings/settings.h"
#include "hotkey/hotkey.h"

namespace {

// Whether a static control of the box shows an icon. (The box's icon control
// has identifier 0x440 under Wine and another one on Windows.)
BOOL CALLBACK FindIcon(HWND child, LPARAM found)
{
    char className[32] = {};
    GetClassNameA(child, className, sizeof(className));
    if (lstrcmpiA(className, "Static") == 0 && SendMessageA(child, STM_GETICON, 0, 0) != 0)
        *(bool *)found = true;
    return TRUE;
}

bool ShowsAnIcon(HWND box)
{
    bool found = false;
    EnumChildWindows(box, FindIcon, (LPARAM)&found);
    return found;
}

// Watches, on a thread of its own, for the program's message box; when one
// shows, it records the box and dismisses it with OK.
class MessageBoxWatcher {
public:
    MessageBoxWatcher()
    {
        stop_ = CreateEventA(NULL, TRUE, FALSE, NULL);
        thread_ = CreateThread(NULL, 0, Run, this, 0, NULL);
    }
    ~MessageBoxWatcher() { Stop(); }

    void Stop()
    {
        if (thread_ == NULL)
            return;
        SetEvent(stop_);
        WaitForSingleObject(thread_, 10000);
        CloseHandle(thread_);
        CloseHandle(stop_);
        thread_ = NULL;
    }

    int boxes = 0;
    std::string text;
    bool hasOkOnly = false;
    bool hasIcon = false;
    HWND owner = NULL;

private:
    static DWORD WINAPI Run(void *self)
    {
        MessageBoxWatcher *w = (MessageBoxWatcher *)self;
        while (WaitForSingleObject(w->stop_, 20) == WAIT_TIMEOUT) {
            HWND box = FindWindowA("#32770", "Oru Quelt");
            if (box == NULL || !IsWindowVisible(box))
                continue;
            char text[512] = {};
            GetDlgItemTextA(box, 0xFFFF, text, sizeof(text));
            w->boxes++;
            w->text = text;
            w->hasOkOnly = GetDlgItem(box, IDOK) != NULL && GetDlgItem(box, IDCANCEL) == NULL &&
                           GetDlgItem(box, IDYES) == NULL;
            w->hasIcon = ShowsAnIcon(box);
            w->owner = GetWindow(box, GW_OWNER);
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            while (IsWindow(box) && WaitForSingleObject(w->stop_, 20) == WAIT_TIMEOUT) {
            }
        }
        return 0;
    }

    HANDLE stop_ = NULL;
    HANDLE thread_ = NULL;
};

class HotKeyRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModuleInstance = GetModuleHandleA(NULL);
        saved_ = *GetSettings();
        program_ = CreateWindowExA(0, "STATIC", "program", 0, 0, 0, 10, 10, NULL, NULL,
                                   ModuleInstance, NULL);
        other_ = CreateWindowExA(0, "STATIC", "other", 0, 0, 0, 10, 10, NULL, NULL,
                                 ModuleInstance, NULL);
        ASSERT_TRUE(program_ != NULL && other_ != NULL);
        HotKeyRegistered = false;
    }
    void TearDown() override
    {
        UnregisterHotKey(program_, HOTKEY_ID);
        UnregisterHotKey(other_, 7);
        DestroyWindow(program_);
        DestroyWindow(other_);
        *GetSettings() = saved_;
        HotKeyRegistered = false;
    }

    void Store(LONG key, LONG modifiers)
    {
        GetSettings()->HotKeyKey = key;
        GetSettings()->HotKeyModifier = modifiers;
    }

    // Whether another window could take the combination now, that is
    // whether nobody holds it; the other window lets it go again.
    bool FreeForOthers(LONG key, LONG modifiers)
    {
        if (!RegisterHotKey(other_, 7, (UINT)modifiers, (UINT)key))
            return false;
        UnregisterHotKey(other_, 7);
        return true;
    }

    HWND program_ = NULL;
    HWND other_ = NULL;
    Settings saved_;
};

TEST_F(HotKeyRegistrationTest, RegistersTheStoredCombinationUnderIdentifierOne)
{
    static const struct {
        LONG key;
        LONG modifiers;
    } cases[] = {
        {VK_F12, 0},
        {VK_F12, MOD_CONTROL | MOD_ALT},
        {'K', MOD_SHIFT | MOD_CONTROL},
        {VK_F11, MOD_WIN},
    };
    for (const auto &c : cases) {
        if (!RunningUnderWine() && !FreeForOthers(c.key, c.modifiers)) {
            // F12 alone on Windows: the system holds it for the debugger.
            printf("key %ld, modifiers %ld: held by the system, not by a window of the test; row left out\n",
                   c.key, c.modifiers);
            continue;
        }
        Store(c.key, c.modifiers);
        SetHotKeyRegistration(program_, true, true);
        EXPECT_TRUE(HotKeyRegistered) << "key " << c.key << ", modifiers " << c.modifiers;
        EXPECT_FALSE(FreeForOthers(c.key, c.modifiers))
            << "the combination must be held, with its modifiers unchanged: key " << c.key;
        EXPECT_TRUE(UnregisterHotKey(program_, HOTKEY_ID)) << "registered under identifier 1";
        EXPECT_TRUE(FreeForOthers(c.key, c.modifiers));

        SetHotKeyRegistration(program_, true, true);
        ASSERT_TRUE(HotKeyRegistered);
        SetHotKeyRegistration(program_, false, false);
        EXPECT_FALSE(HotKeyRegistered);
        EXPECT_TRUE(FreeForOthers(c.key, c.modifiers)) << "unregistration must let it go";
    }
}

TEST_F(HotKeyRegistrationTest, ModifiersReachTheSystemAsStored)
{
    // the other window holds Windows+F11; the plain F11 is still free
    ASSERT_TRUE(RegisterHotKey(other_, 7, MOD_WIN, VK_F11));
    Store(VK_F11, 0);
    SetHotKeyRegistration(program_, true, false);
    EXPECT_TRUE(HotKeyRegistered) << "F11 without modifiers is free";
    SetHotKeyRegistration(program_, false, false);

    Store(VK_F11, MOD_WIN);
    SetHotKeyRegistration(program_, true, false);
    EXPECT_FALSE(HotKeyRegistered) << "Windows+F11 is taken and must not be mistaken for F11";
}

TEST_F(HotKeyRegistrationTest, UnregisteringWhatWasNeverRegisteredIsQuiet)
{
    HotKeyRegistered = true;
    MessageBoxWatcher watcher;
    SetHotKeyRegistration(program_, false, true);
    watcher.Stop();
    EXPECT_FALSE(HotKeyRegistered);
    EXPECT_EQ(0, watcher.boxes);
}

TEST_F(HotKeyRegistrationTest, TakenCombinationFailsSilentlyWithoutReport)
{
    ASSERT_TRUE(RegisterHotKey(other_, 7, 0, VK_F11));
    Store(VK_F11, 0);
    HotKeyRegistered = true;
    MessageBoxWatcher watcher;
    SetHotKeyRegistration(program_, true, false);
    Sleep(200);
    watcher.Stop();
    EXPECT_FALSE(HotKeyRegistered);
    EXPECT_EQ(0, watcher.boxes) << "no message box at start-up: " << watcher.text;
}

TEST_F(HotKeyRegistrationTest, TakenCombinationIsReportedWhenAsked)
{
    ASSERT_TRUE(RegisterHotKey(other_, 7, MOD_CONTROL | MOD_ALT, VK_F12));
    Store(VK_F12, MOD_CONTROL | MOD_ALT);
    MessageBoxWatcher watcher;
    SetHotKeyRegistration(program_, true, true);
    watcher.Stop();

    EXPECT_FALSE(HotKeyRegistered);
    ASSERT_EQ(1, watcher.boxes);
    EXPECT_EQ("Cant set hot key [" + SystemKeyText("Control+Alt+F12") + "].\n"
              "May be, another applications already used this hot key.",
              watcher.text);
    // (Wine gives a message box with an owner no topmost mark, whatever the style)
    EXPECT_TRUE(watcher.hasOkOnly) << "the box has one OK button";
    EXPECT_TRUE(watcher.hasIcon) << "the box has its question icon";
    EXPECT_EQ(program_, watcher.owner) << "the box belongs to the window";
    EXPECT_EQ(VK_F12, GetSettings()->HotKeyKey) << "the stored combination stays";
    EXPECT_EQ(MOD_CONTROL | MOD_ALT, GetSettings()->HotKeyModifier);
}

TEST_F(HotKeyRegistrationTest, SuccessAfterFailureIsInForceAgain)
{
    ASSERT_TRUE(RegisterHotKey(other_, 7, 0, VK_F11));
    Store(VK_F11, 0);
    SetHotKeyRegistration(program_, true, false);
    ASSERT_FALSE(HotKeyRegistered);

    UnregisterHotKey(other_, 7);
    SetHotKeyRegistration(program_, true, true);
    EXPECT_TRUE(HotKeyRegistered) << "once the other application lets go";
}

} // namespace
