#include "caret/automation_caret.h"

#include "platform/system_calls.h"
#include "caret/automation_interfaces.h"

AutomationClasses Automation;

// What is kept while the questions stay about one window: the client, and
// the focused element with the one text pattern it has (or none).
struct KeptAutomation {
    HWND window;
    IUIAutomation *client;
    IUIAutomationElement *element;
    IUIAutomationTextPattern2 *pattern2;
    IUIAutomationTextPattern *pattern;
};

static KeptAutomation Kept;

// ole32 is the caret thread's already (EnterAccessibility); oleaut32 is
// loaded here, at the first question, and kept.
static bool LoadAutomation()
{
    LoadSystemCalls(LIBRARY_OLE32);
    if (Sys.CoCreateInstance == NULL)
        return false;
    LoadSystemCalls(LIBRARY_OLEAUT32);
    return Sys.SafeArrayDestroy != NULL;
}

template <class Interface> static void Let(Interface **object)
{
    if (*object != NULL)
        (*object)->Release();
    *object = NULL;
}

static void LetElementGo()
{
    Let(&Kept.pattern2);
    Let(&Kept.pattern);
    Let(&Kept.element);
}

void ReleaseAutomationCaret()
{
    LetElementGo();
    Let(&Kept.client);
    Kept.window = NULL;
}

// The client, kept or made now: the newer class first, then the first one;
// its timeouts set short where it has them.
static IUIAutomation *Client()
{
    if (Kept.client != NULL || Automation.noClient)
        return Kept.client;
    IUIAutomation *client = NULL;
    HRESULT made = E_NOINTERFACE;
    if (!Automation.noClient8) {
        made = Sys.CoCreateInstance(AutomationClass8, NULL, CLSCTX_INPROC_SERVER, AutomationInterface,
                                           (void **)&client);
        Automation.noClient8 = FAILED(made) || client == NULL;
    }
    if (Automation.noClient8) {
        client = NULL;
        made = Sys.CoCreateInstance(AutomationClass, NULL, CLSCTX_INPROC_SERVER, AutomationInterface,
                                           (void **)&client);
    }
    if (FAILED(made) || client == NULL) {
        Automation.noClient = true;
        return NULL;
    }
    IUIAutomation2 *timed = NULL;
    if (SUCCEEDED(client->QueryInterface(Automation2Interface, (void **)&timed)) && timed != NULL) {
        timed->put_ConnectionTimeout(AUTOMATION_CONNECTION_TIMEOUT_MS);
        timed->put_TransactionTimeout(AUTOMATION_TRANSACTION_TIMEOUT_MS);
        timed->Release();
    }
    Kept.client = client;
    return client;
}

static bool BelongsTo(IUIAutomationElement *element, HWND window)
{
    HWND own = NULL;
    if (SUCCEEDED(element->get_CurrentNativeWindowHandle(&own)) && own != NULL)
        return own == window;
    int process = 0;
    if (FAILED(element->get_CurrentProcessId(&process)) || process == 0)
        return false;
    DWORD windowProcess = 0;
    if (Sys.GetWindowThreadProcessId(window, &windowProcess) == 0)
        return false;
    return windowProcess == (DWORD)process;
}

// The focused element, kept when it belongs to window, with its text
// pattern if it has one; false when there is none of window's.
static bool FindFocusedElement(IUIAutomation *client, HWND window)
{
    IUIAutomationElement *element = NULL;
    if (FAILED(client->GetFocusedElement(&element)) || element == NULL)
        return false;
    if (!BelongsTo(element, window)) {
        element->Release();
        return false;
    }
    Kept.element = element;
    void *pattern = NULL;
    if (SUCCEEDED(element->GetCurrentPatternAs(AUTOMATION_TEXT_PATTERN2, TextPattern2Interface, &pattern)) &&
        pattern != NULL) {
        Kept.pattern2 = (IUIAutomationTextPattern2 *)pattern;
        return true;
    }
    pattern = NULL;
    if (SUCCEEDED(element->GetCurrentPatternAs(AUTOMATION_TEXT_PATTERN, TextPatternInterface, &pattern)) &&
        pattern != NULL)
        Kept.pattern = (IUIAutomationTextPattern *)pattern;
    return true;
}

// To the nearest pixel, halves away from zero.
static LONG Pixel(double value)
{
    return value < 0 ? -(LONG)(-value + 0.5) : (LONG)(value + 0.5);
}

// Whether any monitor shows the rectangle (a caret has no width: one pixel
// is looked for).
static bool OnAMonitor(const RECT *rect)
{
    if (Sys.MonitorFromRect == NULL)
        return true;
    RECT seen = *rect;
    if (seen.right == seen.left)
        ++seen.right;
    return Sys.MonitorFromRect(&seen, MONITOR_DEFAULTTONULL) != NULL;
}

enum RectanglesFound { NO_RECTANGLE, NO_CARET_RECTANGLE, CARET_RECTANGLE };

// The range's first rectangle with a height and a width of at least 0, on a
// monitor, into *caret; the array is destroyed.
static RectanglesFound FirstRectangle(SAFEARRAY *rectangles, RECT *caret)
{
    if (rectangles == NULL)
        return NO_RECTANGLE;
    RectanglesFound found = NO_RECTANGLE;
    if (rectangles->cDims == 1 && rectangles->cbElements == sizeof(double) && rectangles->pvData != NULL) {
        const double *values = (const double *)rectangles->pvData;
        ULONG count = rectangles->rgsabound[0].cElements / 4;
        for (ULONG i = 0; i < count && found != CARET_RECTANGLE; ++i) {
            found = NO_CARET_RECTANGLE;
            const double *r = values + 4 * i;
            if (r[2] < 0 || r[3] <= 0)
                continue;
            caret->left = Pixel(r[0]);
            caret->top = Pixel(r[1]);
            caret->right = Pixel(r[0] + r[2]);
            caret->bottom = Pixel(r[1] + r[3]);
            if (caret->bottom > caret->top && OnAMonitor(caret))
                found = CARET_RECTANGLE;
        }
    }
    Sys.SafeArrayDestroy(rectangles);
    return found;
}

static HRESULT RectangleOf(IUIAutomationTextRange *range, RECT *caret, RectanglesFound *found)
{
    SAFEARRAY *rectangles = NULL;
    HRESULT asked = range->GetBoundingRectangles(&rectangles);
    *found = SUCCEEDED(asked) ? FirstRectangle(rectangles, caret) : NO_RECTANGLE;
    if (FAILED(asked) && rectangles != NULL)
        Sys.SafeArrayDestroy(rectangles);
    return asked;
}

// The edge of the character the range was widened to: its leading edge for
// the character after the caret, its trailing edge for the one before.
static void CaretAtEdge(RECT *caret, bool after, RECT *screen, bool *found)
{
    if (after)
        caret->right = caret->left;
    else
        caret->left = caret->right;
    *screen = *caret;
    *found = true;
}

// The caret of a range; a failed call says so in its result.
static HRESULT CaretOfRange(IUIAutomationTextRange *range, RECT *screen, bool *found)
{
    *found = false;
    RECT caret;
    RectanglesFound rectangles;
    HRESULT asked = RectangleOf(range, &caret, &rectangles);
    if (FAILED(asked) || rectangles == NO_CARET_RECTANGLE)
        return asked;
    if (rectangles == CARET_RECTANGLE) {
        *screen = caret;
        *found = true;
        return S_OK;
    }
    // No rectangle: the range has no width. The character after it; where
    // there is none, or it has no rectangle either (the line break at the
    // end of a line), the range back at the caret and the one before it.
    int moved = 0;
    asked = range->MoveEndpointByUnit(TextPatternRangeEndpoint_End, TextUnit_Character, 1, &moved);
    if (FAILED(asked))
        return asked;
    if (moved != 0) {
        asked = RectangleOf(range, &caret, &rectangles);
        if (FAILED(asked))
            return asked;
        if (rectangles == CARET_RECTANGLE) {
            CaretAtEdge(&caret, true, screen, found);
            return S_OK;
        }
        asked = range->MoveEndpointByUnit(TextPatternRangeEndpoint_End, TextUnit_Character, -1, &moved);
        if (FAILED(asked) || moved == 0)
            return asked;
    }
    asked = range->MoveEndpointByUnit(TextPatternRangeEndpoint_Start, TextUnit_Character, -1, &moved);
    if (FAILED(asked) || moved == 0)
        return asked;
    asked = RectangleOf(range, &caret, &rectangles);
    if (FAILED(asked) || rectangles != CARET_RECTANGLE)
        return asked;
    CaretAtEdge(&caret, false, screen, found);
    return S_OK;
}

// The kept element's caret range; S_FALSE when the element no longer has
// the focus, and *range NULL when it has no caret to tell.
static HRESULT CaretRange(IUIAutomationTextRange **range)
{
    *range = NULL;
    if (Kept.pattern2 != NULL) {
        BOOL active = FALSE;
        HRESULT asked = Kept.pattern2->GetCaretRange(&active, range);
        if (FAILED(asked)) {
            *range = NULL;
            return asked;
        }
        if (!active) {
            Let(range);
            return S_FALSE;
        }
        return S_OK;
    }
    BOOL focused = FALSE;
    HRESULT asked = Kept.element->get_CurrentHasKeyboardFocus(&focused);
    if (FAILED(asked))
        return asked;
    if (!focused)
        return S_FALSE;
    if (Kept.pattern == NULL)
        return S_OK;
    IUIAutomationTextRangeArray *ranges = NULL;
    asked = Kept.pattern->GetSelection(&ranges);
    if (FAILED(asked) || ranges == NULL)
        return asked;
    int length = 0;
    asked = ranges->get_Length(&length);
    if (SUCCEEDED(asked) && length > 0) {
        asked = ranges->GetElement(0, range);
        if (FAILED(asked))
            *range = NULL;
    }
    ranges->Release();
    return asked;
}

bool LocateAutomationCaret(HWND window, RECT *screen)
{
    if (Kept.window != window)
        ReleaseAutomationCaret();
    if (!LoadAutomation())
        return false;
    IUIAutomation *client = Client();
    if (client == NULL)
        return false;
    Kept.window = window;
    // A kept element that lost the focus is let go and the focused one
    // asked for once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool fresh = Kept.element == NULL;
        if (fresh && !FindFocusedElement(client, window))
            return false;
        IUIAutomationTextRange *range = NULL;
        HRESULT asked = CaretRange(&range);
        if (FAILED(asked) || (asked == S_FALSE && fresh)) {
            LetElementGo();
            return false;
        }
        if (asked == S_FALSE) {
            LetElementGo();
            continue;
        }
        if (range == NULL)
            return false;
        bool found = false;
        asked = CaretOfRange(range, screen, &found);
        range->Release();
        if (FAILED(asked))
            LetElementGo();
        return found;
    }
    return false;
}
