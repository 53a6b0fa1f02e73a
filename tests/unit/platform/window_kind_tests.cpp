// The windows told by their class: the browser engines' families and
// single classes, the console host's window, and names that only look like
// them.
#include <gtest/gtest.h>

#include "platform/window_kind.h"

namespace {

TEST(WindowKind, EachClassOfTheTable)
{
    const struct {
        const char *className;
        WindowKind kind;
    } cases[] = {
        {"Chrome_WidgetWin_0", WINDOW_BROWSER},
        {"Chrome_WidgetWin_1", WINDOW_BROWSER},       // Chrome, Edge, Visual Studio Code, Slack, Discord
        {"Chrome_WidgetWin_2", WINDOW_BROWSER},
        {"Chrome_RenderWidgetHostHWND", WINDOW_BROWSER},
        {"MozillaWindowClass", WINDOW_BROWSER},
        {"MozillaWindowClassPopup", WINDOW_BROWSER},  // a class of the family
        {"ConsoleWindowClass", WINDOW_CONSOLE},
        {"Chrome_WidgetWin", WINDOW_PLAIN},           // the family's start without its underscore
        {"Chrome_RenderWidgetHostHWND2", WINDOW_PLAIN},
        {"Chrome_RenderWidgetHost", WINDOW_PLAIN},
        {"MozillaWindow", WINDOW_PLAIN},
        {"ConsoleWindowClas", WINDOW_PLAIN},
        {"ConsoleWindowClassX", WINDOW_PLAIN},
        {"consolewindowclass", WINDOW_PLAIN},         // as registered, not another spelling
        {"WineConsoleClass", WINDOW_PLAIN},           // Wine's console, which hands no window over
        {"CASCADIA_HOSTING_WINDOW_CLASS", WINDOW_PLAIN},  // Windows Terminal: UI Automation's
        {"Notepad", WINDOW_PLAIN},
        {"Edit", WINDOW_PLAIN},
        {"", WINDOW_PLAIN},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.kind, WindowKindOfClass(c.className)) << '"' << c.className << '"';
}

// The class as the system reads it: a window of the test's own, and a
// window that is gone.
TEST(WindowKind, TheClassOfAWindow)
{
    const char *const className = "ConsoleWindowClass";
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.lpszClassName = className;
    ASSERT_NE(0, RegisterClassA(&windowClass));
    HWND window = CreateWindowExA(0, className, "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, windowClass.hInstance, NULL);
    ASSERT_TRUE(window != NULL);
    EXPECT_EQ(WINDOW_CONSOLE, WindowKindOf(window));
    DestroyWindow(window);
    EXPECT_EQ(WINDOW_PLAIN, WindowKindOf(window)) << "a window that is gone";
    UnregisterClassA(className, windowClass.hInstance);
}

}  // namespace
