#include "indicator/caret_tick.h"

#include "platform/display_sizes.h"
#include "platform/system_calls.h"
#include "caret/caret_asking.h"
#include "caret/caret_finder.h"
#include "label/label_image.h"
#include "label/label_place.h"
#include "label/label_window.h"
#include "indicator/cursor_choice.h"
#include "indicator/layout_thread.h"
#include "pictures/layout_class.h"

#define UNSHOWN_THREAD_FLAGS (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE | GUI_INMOVESIZE)

// What the window shows and where, as last set.
struct LabelState {
    bool shown;
    bool placed;        // caret and workArea hold the caret the window was placed by
    RECT caret;
    RECT workArea;
    HCURSOR cursor;     // the cursor the image was drawn from; NULL: none yet
    bool capsMark;
    POINT place;
};

static LabelState Label;

// Asked once: the program has one process, and it does not change.
static DWORD OwnProcessId()
{
    static DWORD process;
    if (process == 0)
        process = GetCurrentProcessId();
    return process;
}

static bool SameRect(const RECT *a, const RECT *b)
{
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

// The work area of the caret's monitor; of the primary monitor where the
// system knows no monitors; no bounds at all where even that fails.
static void ReadWorkArea(const RECT *caret, RECT *workArea)
{
    if (Sys.MonitorFromRect != NULL && Sys.GetMonitorInfoA != NULL) {
        HMONITOR monitor = Sys.MonitorFromRect(caret, MONITOR_DEFAULTTONEAREST);
        MONITORINFO info;
        ZeroMemory(&info, sizeof(info));
        info.cbSize = sizeof(info);
        if (monitor != NULL && Sys.GetMonitorInfoA(monitor, &info)) {
            *workArea = info.rcWork;
            return;
        }
    }
    if (Sys.SystemParametersInfoA(SPI_GETWORKAREA, 0, workArea, 0))
        return;
    workArea->left = -32768;
    workArea->top = -32768;
    workArea->right = 32767;
    workArea->bottom = 32767;
}

void HideLabel()
{
    if (!Label.shown)
        return;
    HideLabelWindow();
    Label.shown = false;
    Label.placed = false;
}

static void ShowLabel(const RECT *caret, HCURSOR cursor, bool capsMark)
{
    bool redraw = cursor != Label.cursor || capsMark != Label.capsMark;
    if (redraw) {
        if (!DrawLabelImage(cursor, CursorSize(), capsMark)) {
            Label.cursor = NULL;
            HideLabel();
            return;
        }
        Label.cursor = cursor;
        Label.capsMark = capsMark;
    }
    bool moved = !Label.placed || !SameRect(caret, &Label.caret);
    if (moved) {
        Label.caret = *caret;
        ReadWorkArea(caret, &Label.workArea);
        Label.placed = true;
    }
    if (!moved && !redraw && Label.shown)
        return;
    POINT place = PlaceLabel(caret, LabelImageWidth(), LabelImageHeight(), &Label.workArea);
    bool samePlace = place.x == Label.place.x && place.y == Label.place.y;
    if (Label.shown && samePlace && !redraw)
        return;
    if (!ShowLabelWindow(place.x, place.y, redraw)) {
        Label.cursor = NULL;
        Label.placed = false;
        return;
    }
    Label.place = place;
    Label.shown = true;
}

void StopCaretTick()
{
    HideLabel();
    ForgetAccessibleCaret();
    ForgetCaretHostScale();
}

void CaretTick(const GUITHREADINFO *info)
{
    if (info == NULL || info->hwndFocus == NULL) {
        StopCaretTick();
        return;
    }
    // A menu or a move loop of the focus thread hides the label for a
    // while; the focus stays, and so does its caret object.
    if ((info->flags & UNSHOWN_THREAD_FLAGS) != 0) {
        HideLabel();
        return;
    }
    DWORD process = 0;
    DWORD thread = Sys.GetWindowThreadProcessId(info->hwndFocus, &process);
    // Thread 0: the window went between the two questions.
    if (thread == 0 || process == OwnProcessId()) {
        StopCaretTick();
        return;
    }
    // Found as the focus comes to the window, whether it has a caret yet or not.
    DWORD layoutThread = LayoutThreadOf(LAYOUT_FOR_FOCUS, info->hwndFocus, thread);
    RECT caret;
    if (!FindCaret(info, &caret)) {
        HideLabel();
        return;
    }
    int layoutClass = IndicatorClassOf(Sys.GetKeyboardLayout(layoutThread));
    if (layoutClass == LAYOUT_UNRECOGNISED) {
        HideLabel();
        return;
    }
    bool capsMark = CapsMarkShown(layoutClass);
    HCURSOR cursor = CursorForClass(layoutClass, capsMark);
    if (cursor == NULL) {
        HideLabel();
        return;
    }
    ShowLabel(&caret, cursor, capsMark);
}

// No cursor drawn yet, as far as the next tick can tell.
void LabelColoursChanged()
{
    Label.cursor = NULL;
}

void DestroyLabel()
{
    ForgetCaretHostScale();
    DestroyLabelWindow();
    FreeLabelImage();
    LabelState none = {};
    Label = none;
}
