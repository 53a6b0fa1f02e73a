// Both carets of a window that runs at another display scale than the
// program, brought into the program's screen coordinates: the way each
// system has, the next way where a function is missing or fails, the
// ratios of 1, 1.5 and 2, a window laid out right to left.
#include "fakes/caret_test.h"

#include "caret/caret_dpi.h"

namespace {

HWND const Edit = (HWND)(DWORD_PTR)0x00E0D170;

// The expected rectangles, the caret in the client area at 50, 20, 1 x 14
// pixels, the client area's origin at 150, 300 on the screen.
const RECT Plain = { 200, 320, 201, 334 };          // the mapping as it is
const RECT ByHalf = { 225, 330, 227, 351 };         // the offsets scaled by 1.5
const RECT ByTwo = { 250, 340, 252, 368 };          // and by 2
const RECT MirroredPlain = { 200, 320, 201, 334 };  // right to left, as the mapping orders it
const RECT MirroredByHalf = { 73, 330, 75, 351 };   // the offsets leftwards from 150, scaled by 1.5

// A table's change to the fakes' answers.
enum Change { AS_IS, SAME_SCALE, SYSTEM_AT_192, NO_WINDOW_DPI, NO_SYSTEM_DPI, TO_PHYSICAL_FAILS,
              NO_WINDOW_DPI_TO_PHYSICAL_FAILS, NO_WINDOW_DPI_TO_LOGICAL_FAILS, TO_LOGICAL_FAILS, MIRRORED,
              NO_RECT, NO_RECT_TO_PHYSICAL_FAILS, NO_WINDOW_DPI_NO_RECT_TO_PHYSICAL_FAILS };

void Apply(Change change)
{
    switch (change) {
    case SAME_SCALE:
        World.windowDpi = 144;
        break;
    case SYSTEM_AT_192:
        World.systemDpi = 192;
        break;
    case NO_WINDOW_DPI:
        World.windowDpi = 0;
        break;
    case NO_SYSTEM_DPI:
        World.systemDpi = 0;
        break;
    case TO_PHYSICAL_FAILS:
        World.toPhysicalResult = FALSE;
        break;
    case NO_WINDOW_DPI_TO_PHYSICAL_FAILS:
        World.windowDpi = 0;
        World.toPhysicalResult = FALSE;
        break;
    case NO_WINDOW_DPI_TO_LOGICAL_FAILS:
        World.windowDpi = 0;
        World.toLogicalResult = FALSE;
        break;
    case TO_LOGICAL_FAILS:
        World.toLogicalResult = FALSE;
        break;
    case MIRRORED:
        World.mirrored = true;
        break;
    case NO_RECT:
        SetRectEmpty(&World.windowRect);
        break;
    case NO_RECT_TO_PHYSICAL_FAILS:
        SetRectEmpty(&World.windowRect);
        World.toPhysicalResult = FALSE;
        break;
    case NO_WINDOW_DPI_NO_RECT_TO_PHYSICAL_FAILS:
        World.windowDpi = 0;
        SetRectEmpty(&World.windowRect);
        World.toPhysicalResult = FALSE;
        break;
    case AS_IS:
        break;
    }
}

std::string Text(const RECT &r)
{
    char text[64];
    wsprintfA(text, "%ld,%ld-%ld,%ld", r.left, r.top, r.right, r.bottom);
    return text;
}

#define PER_MONITOR_POINTS "PhysicalToLogicalPointForPerMonitorDPI LogicalToPhysicalPointForPerMonitorDPI " \
                           "LogicalToPhysicalPointForPerMonitorDPI"
// The window's ratio measured: its rectangle, and its two corners in its units.
#define PER_MONITOR_MEASURE "GetWindowRect PhysicalToLogicalPointForPerMonitorDPI " \
                            "PhysicalToLogicalPointForPerMonitorDPI"
#define VISTA_MEASURE "GetWindowRect PhysicalToLogicalPoint PhysicalToLogicalPoint"

// A row of the tables below: the system and its change, the rectangle
// expected and the calls made.
struct DpiCase {
    const char *what;
    DpiSystem system;
    Change change;
    RECT expected;
    const char *calls;
};

class CaretDpiTest : public CaretTest {
protected:
    void SetUp() override
    {
        CaretTest::SetUp();
        World.offset.x = 150;
        World.offset.y = 300;
    }
};

TEST_F(CaretDpiTest, TheSystemCaretByEachSystemsWay)
{
    const DpiCase cases[] = {
        {"1607: the window's scale", DPI_SYSTEM_1607, AS_IS, ByHalf, "GetDpiForSystem GetDpiForWindow MapWindowPoints"},
        {"1607: the program's scale", DPI_SYSTEM_1607, SAME_SCALE, Plain,
         "GetDpiForSystem GetDpiForWindow MapWindowPoints"},
        {"1607: a ratio of 2", DPI_SYSTEM_1607, SYSTEM_AT_192, ByTwo, "GetDpiForSystem GetDpiForWindow MapWindowPoints"},
        {"1607: right to left", DPI_SYSTEM_1607, MIRRORED, MirroredByHalf,
         "GetDpiForSystem GetDpiForWindow MapWindowPoints"},
        {"1607: no window scale, the per-monitor measure", DPI_SYSTEM_1607, NO_WINDOW_DPI, ByHalf,
         "GetDpiForSystem GetDpiForWindow " PER_MONITOR_MEASURE " MapWindowPoints"},
        {"1607: no program scale, the per-monitor measure", DPI_SYSTEM_1607, NO_SYSTEM_DPI, ByHalf,
         "GetDpiForSystem GetDpiForWindow " PER_MONITOR_MEASURE " MapWindowPoints"},
        {"1607: neither answers, never Vista's", DPI_SYSTEM_1607, NO_WINDOW_DPI_NO_RECT_TO_PHYSICAL_FAILS, Plain,
         "GetDpiForSystem GetDpiForWindow GetWindowRect MapWindowPoints PhysicalToLogicalPointForPerMonitorDPI "
         "LogicalToPhysicalPointForPerMonitorDPI MapWindowPoints"},
        {"1607: the origin not converted", DPI_SYSTEM_1607, NO_WINDOW_DPI_TO_LOGICAL_FAILS, Plain,
         "GetDpiForSystem GetDpiForWindow GetWindowRect PhysicalToLogicalPointForPerMonitorDPI MapWindowPoints "
         "PhysicalToLogicalPointForPerMonitorDPI MapWindowPoints"},
        {"8.1: the per-monitor measure", DPI_SYSTEM_8_1, AS_IS, ByHalf, PER_MONITOR_MEASURE " MapWindowPoints"},
        {"8.1: the measure needs no physical point", DPI_SYSTEM_8_1, TO_PHYSICAL_FAILS, ByHalf,
         PER_MONITOR_MEASURE " MapWindowPoints"},
        {"8.1: no window rectangle, the per-monitor points", DPI_SYSTEM_8_1, NO_RECT, ByHalf,
         "GetWindowRect MapWindowPoints " PER_MONITOR_POINTS},
        {"8.1: the origin not converted", DPI_SYSTEM_8_1, TO_LOGICAL_FAILS, Plain,
         "GetWindowRect PhysicalToLogicalPointForPerMonitorDPI MapWindowPoints "
         "PhysicalToLogicalPointForPerMonitorDPI MapWindowPoints"},
        {"8.1: no window rectangle and a corner not converted", DPI_SYSTEM_8_1, NO_RECT_TO_PHYSICAL_FAILS, Plain,
         "GetWindowRect MapWindowPoints PhysicalToLogicalPointForPerMonitorDPI "
         "LogicalToPhysicalPointForPerMonitorDPI MapWindowPoints"},
        {"Vista: its measure", DPI_SYSTEM_VISTA, AS_IS, ByHalf, VISTA_MEASURE " MapWindowPoints"},
        {"Vista: no window rectangle and a corner not converted", DPI_SYSTEM_VISTA, NO_RECT_TO_PHYSICAL_FAILS, Plain,
         "GetWindowRect MapWindowPoints PhysicalToLogicalPoint LogicalToPhysicalPoint MapWindowPoints"},
        {"Vista: right to left", DPI_SYSTEM_VISTA, MIRRORED, MirroredByHalf, VISTA_MEASURE " MapWindowPoints"},
        {"earlier: as mapped", DPI_SYSTEM_EARLIER, AS_IS, Plain, "MapWindowPoints"},
        {"earlier: right to left", DPI_SYSTEM_EARLIER, MIRRORED, MirroredPlain, "MapWindowPoints"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        InstallCaretFakes();
        World.offset.x = 150;
        World.offset.y = 300;
        InstallDpiFakes(c.system);
        Apply(c.change);
        RECT client = { 50, 20, 51, 34 };
        RECT screen = {};
        CaretScale kept = {};
        MapCaretToScreen(Edit, &client, &screen, &kept);
        EXPECT_EQ(Text(c.expected), Text(screen));
        EXPECT_EQ(c.calls, Calls());
        EXPECT_EQ(Edit, World.mapFromSeen);
        EXPECT_EQ(NULL, World.mapToSeen);
        if (c.system == DPI_SYSTEM_1607)
            EXPECT_EQ(Edit, World.dpiWindowSeen);
    }
}

// The window's process gave the caret at 100, 200, 1 x 16 pixels, in the
// screen coordinates it sees.
TEST_F(CaretDpiTest, TheAccessibleCaretByEachSystemsWay)
{
    const RECT given = { 100, 200, 101, 216 };
    const RECT half = { 150, 300, 152, 324 };
    const RECT two = { 200, 400, 202, 432 };
    const DpiCase cases[] = {
        {"1607: the window's scale", DPI_SYSTEM_1607, AS_IS, half, "GetDpiForSystem GetDpiForWindow"},
        {"1607: the program's scale", DPI_SYSTEM_1607, SAME_SCALE, given, "GetDpiForSystem GetDpiForWindow"},
        {"1607: a ratio of 2", DPI_SYSTEM_1607, SYSTEM_AT_192, two, "GetDpiForSystem GetDpiForWindow"},
        {"1607: no window scale, the per-monitor corners", DPI_SYSTEM_1607, NO_WINDOW_DPI, half,
         "GetDpiForSystem GetDpiForWindow LogicalToPhysicalPointForPerMonitorDPI "
         "LogicalToPhysicalPointForPerMonitorDPI"},
        {"1607: neither answers, never Vista's", DPI_SYSTEM_1607, NO_WINDOW_DPI_TO_PHYSICAL_FAILS, given,
         "GetDpiForSystem GetDpiForWindow LogicalToPhysicalPointForPerMonitorDPI"},
        {"8.1: the per-monitor corners", DPI_SYSTEM_8_1, AS_IS, half,
         "LogicalToPhysicalPointForPerMonitorDPI LogicalToPhysicalPointForPerMonitorDPI"},
        {"8.1: a corner not converted", DPI_SYSTEM_8_1, TO_PHYSICAL_FAILS, given,
         "LogicalToPhysicalPointForPerMonitorDPI"},
        {"Vista: its corners", DPI_SYSTEM_VISTA, AS_IS, half, "LogicalToPhysicalPoint LogicalToPhysicalPoint"},
        {"Vista: a corner not converted", DPI_SYSTEM_VISTA, TO_PHYSICAL_FAILS, given, "LogicalToPhysicalPoint"},
        {"earlier: as given", DPI_SYSTEM_EARLIER, AS_IS, given, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        InstallCaretFakes();
        InstallDpiFakes(c.system);
        Apply(c.change);
        RECT screen = given;
        CaretScale kept = {};
        AccessibleCaretToScreen(Edit, &screen, &kept);
        EXPECT_EQ(Text(c.expected), Text(screen));
        EXPECT_EQ(c.calls, Calls());
    }
}

// The scales are asked once per window: again for another window, not for
// the same one; a window whose scale was not told is not asked again while
// it stays either, and goes by the points.
TEST_F(CaretDpiTest, TheScaleIsAskedOncePerWindow)
{
    HWND const other = (HWND)(DWORD_PTR)0x00E0D174;
    const struct {
        const char *what;
        HWND window;
        UINT windowDpi;
        const char *calls;
    } steps[] = {
        {"the first window", Edit, 96, "GetDpiForSystem GetDpiForWindow MapWindowPoints"},
        {"the same window", Edit, 96, "MapWindowPoints"},
        {"and again", Edit, 96, "MapWindowPoints"},
        {"another window: only its scale", other, 0, "GetDpiForWindow " PER_MONITOR_MEASURE " MapWindowPoints"},
        {"that window again", other, 0, "MapWindowPoints"},
        {"the first window again", Edit, 96, "GetDpiForWindow MapWindowPoints"},
    };
    InstallDpiFakes(DPI_SYSTEM_1607);
    CaretScale kept = {};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        World.windowDpi = step.windowDpi;
        ClearCalls();
        RECT client = { 50, 20, 51, 34 };
        RECT screen = {};
        MapCaretToScreen(step.window, &client, &screen, &kept);
        EXPECT_EQ(Text(ByHalf), Text(screen));
        EXPECT_EQ(step.calls, Calls());
    }
}

// Where only the points tell the scale, they measure a window's ratio when
// the caret comes to it, and the tick converts nothing while the caret
// stays: a window at the program's scale is mapped plainly, one of another
// scale scaled by the measure. Where the measure fails, the points are
// converted at every tick, and a window they leave as they are is mapped
// plainly from then on.
TEST_F(CaretDpiTest, ByThePointsTheWindowsRatioIsMeasuredOnce)
{
    HWND const other = (HWND)(DWORD_PTR)0x00E0D174;
    HWND const third = (HWND)(DWORD_PTR)0x00E0D178;
    const struct {
        const char *what;
        HWND window;
        LONG pointScale;
        bool rect;
        RECT expected;
        const char *calls;
    } steps[] = {
        {"a window at the program's scale", Edit, 96, true, Plain, PER_MONITOR_MEASURE " MapWindowPoints"},
        {"the caret stays there", Edit, 96, true, Plain, "MapWindowPoints"},
        {"a window of another scale", other, 144, true, ByHalf, PER_MONITOR_MEASURE " MapWindowPoints"},
        {"the caret stays there", other, 144, true, ByHalf, "MapWindowPoints"},
        {"and again", other, 144, true, ByHalf, "MapWindowPoints"},
        {"back in the first", Edit, 96, true, Plain, PER_MONITOR_MEASURE " MapWindowPoints"},
        {"a window without its rectangle", third, 144, false, ByHalf,
         "GetWindowRect MapWindowPoints " PER_MONITOR_POINTS},
        {"the caret stays there: the points again", third, 144, false, ByHalf, "MapWindowPoints " PER_MONITOR_POINTS},
        {"such a window at the program's scale", Edit, 96, false, Plain,
         "GetWindowRect MapWindowPoints " PER_MONITOR_POINTS},
        {"the caret stays there: plainly", Edit, 96, false, Plain, "MapWindowPoints"},
    };
    InstallDpiFakes(DPI_SYSTEM_8_1);
    RECT frame = World.windowRect;
    CaretScale kept = {};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        World.pointScale = step.pointScale;
        World.windowRect = frame;
        if (!step.rect)
            SetRectEmpty(&World.windowRect);
        ClearCalls();
        RECT client = { 50, 20, 51, 34 };
        RECT screen = {};
        MapCaretToScreen(step.window, &client, &screen, &kept);
        EXPECT_EQ(Text(step.expected), Text(screen));
        EXPECT_EQ(step.calls, Calls());
    }
}

}  // namespace
