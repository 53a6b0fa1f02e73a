#include "caret/caret_dpi.h"

#include "platform/system_calls.h"

typedef BOOL (WINAPI *PointConversion)(HWND window, LPPOINT point);

static bool HasWindowDpi()
{
    return Sys.GetDpiForWindow != NULL && Sys.GetDpiForSystem != NULL;
}

static bool HasPerMonitorPoints()
{
    return Sys.LogicalToPhysicalPointForPerMonitorDPI != NULL && Sys.PhysicalToLogicalPointForPerMonitorDPI != NULL;
}

static bool HasVistaPoints()
{
    return Sys.LogicalToPhysicalPoint != NULL && Sys.PhysicalToLogicalPoint != NULL;
}

// The first way of the system's chain after the window's scale.
static CaretScaleWay PointWay()
{
    if (HasPerMonitorPoints())
        return CARET_SCALE_PER_MONITOR;
    // Only a system without the per-monitor conversions is before 8.1,
    // where these still convert.
    if (!HasWindowDpi() && HasVistaPoints())
        return CARET_SCALE_VISTA;
    return CARET_SCALE_NO_WAY;
}

static bool ByPoints(CaretScaleWay way)
{
    return way == CARET_SCALE_PER_MONITOR || way == CARET_SCALE_VISTA;
}

// The way for window, found when kept is about another window: the window's
// scale where the system tells it (both scales known), else the points.
// True when it was found now, false when kept already held it.
static bool KeepScaleOf(HWND window, CaretScale *kept)
{
    if (kept->window == window && kept->way != CARET_SCALE_UNKNOWN)
        return false;
    kept->window = window;
    kept->way = PointWay();
    if (!HasWindowDpi())
        return true;
    if (kept->ownDpi == 0)
        kept->ownDpi = Sys.GetDpiForSystem();
    kept->windowDpi = Sys.GetDpiForWindow(window);
    if (kept->ownDpi != 0 && kept->windowDpi != 0)
        kept->way = kept->ownDpi == kept->windowDpi ? CARET_SCALE_SAME : CARET_SCALE_WINDOW_DPI;
    return true;
}

// value * to / from, to the nearest, halves away from zero.
static LONG ScaledBy(LONG value, LONG to, LONG from)
{
    LONG half = from / 2;
    if (value < 0)
        return -((-value * to + half) / from);
    return (value * to + half) / from;
}

// value * ownDpi / windowDpi, or by the measured extents.
static LONG Scaled(LONG value, const CaretScale *scale)
{
    if (scale->way == CARET_SCALE_EXTENT)
        return ScaledBy(value, scale->screenExtent, scale->windowExtent);
    return ScaledBy(value, (LONG)scale->ownDpi, (LONG)scale->windowDpi);
}

static bool ByRatio(CaretScaleWay way)
{
    return way == CARET_SCALE_WINDOW_DPI || way == CARET_SCALE_EXTENT;
}

static PointConversion ToPhysical(CaretScaleWay way)
{
    return way == CARET_SCALE_PER_MONITOR ? Sys.LogicalToPhysicalPointForPerMonitorDPI : Sys.LogicalToPhysicalPoint;
}

static PointConversion ToLogical(CaretScaleWay way)
{
    return way == CARET_SCALE_PER_MONITOR ? Sys.PhysicalToLogicalPointForPerMonitorDPI : Sys.PhysicalToLogicalPoint;
}

static void OrderSides(RECT *rect)
{
    if (rect->left > rect->right) {
        LONG left = rect->left;
        rect->left = rect->right;
        rect->right = left;
    }
}

// The mapping adds the caret's client units to the client area's origin on
// the screen: the two corners and the origin mapped in one call (three
// points, so that no corner is swapped as a rectangle's), points[2] the
// origin; a corner's distance from it is then in the window's units,
// mirrored or not.
static void MapCornersAndOrigin(HWND window, const RECT *client, POINT points[3])
{
    points[0].x = client->left;
    points[0].y = client->top;
    points[1].x = client->right;
    points[1].y = client->bottom;
    points[2].x = 0;
    points[2].y = 0;
    Sys.MapWindowPoints(window, NULL, points, 3);
}

// The corners' distances from the origin scaled by the kept ratio (the
// window's scale or the measured one).
static void MapByRatio(HWND window, const RECT *client, RECT *screen, const CaretScale *scale)
{
    POINT points[3];
    MapCornersAndOrigin(window, client, points);
    POINT origin = points[2];
    screen->left = origin.x + Scaled(points[0].x - origin.x, scale);
    screen->top = origin.y + Scaled(points[0].y - origin.y, scale);
    screen->right = origin.x + Scaled(points[1].x - origin.x, scale);
    screen->bottom = origin.y + Scaled(points[1].y - origin.y, scale);
}

static void SetFromCorners(RECT *rect, const POINT corners[2])
{
    rect->left = corners[0].x;
    rect->top = corners[0].y;
    rect->right = corners[1].x;
    rect->bottom = corners[1].y;
}

// The window's own screen coordinates of the corners: the client area's
// origin there plus their distance from it, then each converted back.
// *unscaled is set when the conversions changed nothing: the window runs at
// the program's scale.
static bool MapByPoints(HWND window, const RECT *client, RECT *screen, CaretScaleWay way, bool *unscaled)
{
    POINT points[3];
    MapCornersAndOrigin(window, client, points);
    POINT origin = points[2];
    if (!ToLogical(way)(window, &origin))
        return false;
    POINT corners[2];
    for (int i = 0; i < 2; ++i) {
        corners[i].x = origin.x + points[i].x - points[2].x;
        corners[i].y = origin.y + points[i].y - points[2].y;
        if (!ToPhysical(way)(window, &corners[i]))
            return false;
    }
    SetFromCorners(screen, corners);
    *unscaled = corners[0].x == points[0].x && corners[0].y == points[0].y && corners[1].x == points[1].x &&
                corners[1].y == points[1].y;
    return true;
}

// The system stretches a window of another scale evenly, so its ratio is
// that of its rectangle on the screen to the same rectangle in its own
// units: the rectangle's inner corners converted once, the longer side
// measured. A window whose two extents are equal runs at the program's
// scale. False where a conversion fails or the window has no extent.
static bool MeasureExtents(HWND window, CaretScale *kept)
{
    RECT frame;
    if (!Sys.GetWindowRect(window, &frame))
        return false;
    POINT corners[2] = { { frame.left, frame.top }, { frame.right - 1, frame.bottom - 1 } };
    for (int i = 0; i < 2; ++i) {
        if (!ToLogical(kept->way)(window, &corners[i]))
            return false;
    }
    bool wide = frame.right - frame.left >= frame.bottom - frame.top;
    LONG screenExtent = wide ? frame.right - 1 - frame.left : frame.bottom - 1 - frame.top;
    LONG windowExtent = wide ? corners[1].x - corners[0].x : corners[1].y - corners[0].y;
    if (screenExtent <= 0 || windowExtent <= 0)
        return false;
    kept->screenExtent = screenExtent;
    kept->windowExtent = windowExtent;
    kept->way = screenExtent == windowExtent ? CARET_SCALE_SAME : CARET_SCALE_EXTENT;
    return true;
}

// By the points, the window's ratio is measured when the caret comes to it
// and the caret scaled by it while it stays, as by the window's scale: the
// tick makes no conversion. Where that measure failed, the caret is
// converted point by point at every tick, and a window found so at the
// program's scale is mapped plainly while the caret stays in it.
void MapCaretToScreen(HWND window, const RECT *client, RECT *screen, CaretScale *kept)
{
    bool another = KeepScaleOf(window, kept);
    if (another && ByPoints(kept->way))
        MeasureExtents(window, kept);
    bool mapped = false;
    if (ByRatio(kept->way)) {
        MapByRatio(window, client, screen, kept);
        mapped = true;
    } else if (ByPoints(kept->way)) {
        bool unscaled = false;
        mapped = MapByPoints(window, client, screen, kept->way, &unscaled);
        if (mapped && unscaled)
            kept->way = CARET_SCALE_SAME;
    }
    if (!mapped) {
        *screen = *client;
        Sys.MapWindowPoints(window, NULL, (LPPOINT)screen, 2);
    }
    OrderSides(screen);
}

// The per-monitor conversion is documented for this: the corners of a
// rectangle a program of another scale gave, with that program's window.
static bool ConvertCorners(HWND window, RECT *screen, CaretScaleWay way)
{
    POINT corners[2] = { { screen->left, screen->top }, { screen->right, screen->bottom } };
    for (int i = 0; i < 2; ++i) {
        if (!ToPhysical(way)(window, &corners[i]))
            return false;
    }
    SetFromCorners(screen, corners);
    return true;
}

// By the ratio, the rectangle is scaled about the screen's origin, as the
// system scales the coordinates it shows such a program.
void AccessibleCaretToScreen(HWND window, RECT *screen, CaretScale *kept)
{
    KeepScaleOf(window, kept);
    if (kept->way == CARET_SCALE_WINDOW_DPI) {
        screen->left = Scaled(screen->left, kept);
        screen->top = Scaled(screen->top, kept);
        screen->right = Scaled(screen->right, kept);
        screen->bottom = Scaled(screen->bottom, kept);
        return;
    }
    if (ByPoints(kept->way))
        ConvertCorners(window, screen, kept->way);
}
