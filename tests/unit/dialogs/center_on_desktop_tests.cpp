// Placing a window in the middle of the desktop.
#include <windows.h>

#include <gtest/gtest.h>

#include "dialogs/center_on_desktop.h"

namespace {

TEST(CenteredPosition, HalvesEachWidthOnItsOwn)
{
    static const struct {
        RECT desktop, window;
        LONG x, y;
    } cases[] = {
        // 1024 / 2 - 301 / 2 = 512 - 150, where (1024 - 301) / 2 would be 361
        {{0, 0, 1024, 768}, {0, 0, 301, 201}, 362, 284},
        {{0, 0, 1024, 768}, {0, 0, 300, 200}, 362, 284},
        {{0, 0, 1023, 767}, {0, 0, 301, 201}, 361, 283},
        {{0, 0, 1023, 767}, {0, 0, 300, 200}, 361, 283},
        {{0, 0, 640, 480}, {0, 0, 279, 175}, 181, 153},
        // only the sizes count, not where the window is now
        {{0, 0, 1024, 768}, {-500, 900, -199, 1101}, 362, 284},
        // a window larger than the desktop goes above and left of it
        {{0, 0, 640, 480}, {0, 0, 801, 601}, -80, -60},
        {{0, 0, 641, 481}, {0, 0, 1000, 1000}, -180, -260},
        {{0, 0, 0, 0}, {0, 0, 0, 0}, 0, 0},
    };
    for (const auto &c : cases) {
        POINT p = CenteredPosition(&c.desktop, &c.window);
        EXPECT_EQ(c.x, p.x) << "desktop " << c.desktop.right << " wide, window "
                            << c.window.right - c.window.left;
        EXPECT_EQ(c.y, p.y) << "desktop " << c.desktop.bottom << " high, window "
                            << c.window.bottom - c.window.top;
    }
}

TEST(CenterOnDesktop, MovesWithoutResizing)
{
    static const SIZE sizes[] = {{301, 201}, {300, 200}, {77, 33}};
    for (const SIZE &size : sizes) {
        HWND window = CreateWindowExA(0, "STATIC", "centre me", WS_POPUP, 3, 5, size.cx, size.cy,
                                      NULL, NULL, GetModuleHandleA(NULL), NULL);
        ASSERT_TRUE(window != NULL);
        RECT desktop;
        GetWindowRect(GetDesktopWindow(), &desktop);
        CenterOnDesktop(window);
        RECT now;
        GetWindowRect(window, &now);
        EXPECT_EQ(size.cx, now.right - now.left) << "the size stays";
        EXPECT_EQ(size.cy, now.bottom - now.top) << "the size stays";
        EXPECT_EQ(desktop.right / 2 - size.cx / 2, now.left) << "desktop " << desktop.right << " wide";
        EXPECT_EQ(desktop.bottom / 2 - size.cy / 2, now.top) << "desktop " << desktop.bottom << " high";
        DestroyWindow(window);
    }
}

} // namespace
