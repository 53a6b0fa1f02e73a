// The caret of a window that runs at another display scale than the program.
//
// The program is aware of the display scale: it sees every window where it
// is on the screen. A program that is not aware is shown another scale by
// the system (Windows Vista and later, Wine 10), which stretches its windows
// on the screen: its system caret is in its own client units, which the
// mapping to the screen adds unscaled to the client area's true origin, and
// its accessible caret is in the screen coordinates the system shows it.
// Both are brought here into the program's own screen coordinates.
//
// How depends on the functions the system has, which tell its version more
// surely than the version query (which says 6.2 to a program whose manifest
// names no later system), tried in order until one answers:
//   Windows 10 version 1607 and later: the window's scale (GetDpiForWindow)
//     against the program's (GetDpiForSystem), asked once per window; then
//     as 8.1.
//   Windows 8.1 to 10 version 1511: the window's points converted one by one
//     (LogicalToPhysicalPointForPerMonitorDPI and its inverse).
//   Windows Vista to 8: the same with LogicalToPhysicalPoint, which from 8.1
//     on converts nothing and so is never asked there.
//   Earlier systems, and where every function failed: the rectangle as the
//     window gives it, as these systems stretch no window.
// A value a function refused is never used.
#ifndef ORU_CARET_DPI_H
#define ORU_CARET_DPI_H

#include <windows.h>

// The ways of converting, in the order they are tried, and what was found.
enum CaretScaleWay {
    CARET_SCALE_UNKNOWN = 0,   // not asked yet for the window
    CARET_SCALE_WINDOW_DPI,    // by the ratio of ownDpi to windowDpi
    CARET_SCALE_PER_MONITOR,   // by the per-monitor point conversions
    CARET_SCALE_VISTA,         // by Vista's point conversions
    CARET_SCALE_EXTENT,        // by the ratio the point conversions measured
    CARET_SCALE_SAME,          // the window runs at the program's scale
    CARET_SCALE_NO_WAY         // the system has no way to convert
};

// What a caller keeps about the window it converts for: the first way of the
// system's chain that answered for it, with the two scales where that is the
// ratio, or the window's extent on the screen and in its own units where
// the point conversions measured it; or that the window needs no
// conversion, or that the system has none. Each thread keeps its own; a
// zero-filled record knows no window.
struct CaretScale {
    HWND window;
    CaretScaleWay way;
    UINT ownDpi;
    UINT windowDpi;
    LONG screenExtent;
    LONG windowExtent;
};

// The system caret: client, a rectangle in the client area of window (as
// GUITHREADINFO's rcCaret gives it), onto the screen with one MapWindowPoints
// call. A window laid out right to left has its two corners mirrored, and
// left is kept at most right. Asks the window's scale only when kept holds
// another window. Where only the point conversions tell the scale, they
// measure the window's ratio then (its rectangle's corners), and the caret
// is converted point by point at every tick only where that measure failed;
// a window found so at the program's scale is kept as one. Where the window
// runs at the program's scale, or no way converts, this is the plain
// mapping.
void MapCaretToScreen(HWND window, const RECT *client, RECT *screen, CaretScale *kept);

// The accessible caret: screen, as window's process gave it, into the
// program's screen coordinates, in place. Asks the window's scale only when
// kept holds another window.
void AccessibleCaretToScreen(HWND window, RECT *screen, CaretScale *kept);

#endif
