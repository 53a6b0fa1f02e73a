// automation_target: a window that tells its caret only to UI Automation, as
// Windows Terminal and WinUI programs do, for the end-to-end tests.
//
//   automation_target [--class NAME] [--at X Y W H] CARET_X CARET_Y CARET_W CARET_H
//
// --class NAME registers the window's class under NAME (a class of another
// program's, "Chrome_WidgetWin_1").
// The window paints a caret of CARET_W x CARET_H pixels at the client point
// CARET_X, CARET_Y, black on its white client area; it has no system caret
// and leaves WM_GETOBJECT for OBJID_CARET to DefWindowProc. For UiaRootObjectId
// it answers with a provider of its own (IRawElementProviderSimple, on top of
// the system's provider for the window, which tells the focus) with the text
// patterns ITextProvider and ITextProvider2: the caret range's one rectangle
// is the painted caret on the screen, and its selection is that range. A
// hidden caret has no rectangle, and no character beside it.
//
// --at places the window at X, Y with a size of W x H (else 200, 150, 400 x
// 250). Each WM_CHAR moves the caret 8 pixels to the right. Messages of its
// own, posted by a test:
//   WM_APP + 1 (dx, dy)     the caret moves by dx, dy pixels, with no input
//   WM_APP + 4              the window comes to the front and takes the focus
//   WM_APP + 5 (shown)      the caret hides (0) or shows (1)
// Printed on stdout (unbuffered); T is GetTickCount at that moment:
//   client L T R B          the client area on the screen, once it shows
//   window 0x...            once the window shows
//   caret L T R B           the caret on the screen, at the start and after each move
//   query OBJID_CARET tick T   each WM_GETOBJECT for OBJID_CARET
//   query root tick T       each WM_GETOBJECT for UiaRootObjectId
//   asked caret tick T      each caret range or selection asked
//   hidden / shown          after WM_APP + 5
// The window is a captioned top-level window of class "Oru Automation Target
// Class" (or --class's), titled "Automation Target". uiautomationcore.dll is looked up at
// the first WM_GETOBJECT for UiaRootObjectId, and never where none comes.
#include <windows.h>
#include <ole2.h>
#include <oleauto.h>

#include <stdio.h>

#include "caret/automation_interfaces.h"
#include "target_window/target_window.h"

// <uiautomationcoreapi.h> of mingw-w64 10 does not compile as C++.
#ifndef UiaRootObjectId
#define UiaRootObjectId -25
#endif

#define TARGET_CLASS "Oru Automation Target Class"
#define WM_SHOW_CARET (WM_APP + 5)

#define TEXT_PATTERN_ID 10014
#define TEXT_PATTERN2_ID 10024
#define CONTROL_TYPE_PROPERTY 30003
#define NAME_PROPERTY 30005
#define IS_KEYBOARD_FOCUSABLE_PROPERTY 30009
#define EDIT_CONTROL_TYPE 50004

typedef LRESULT (WINAPI *ReturnProviderFunction)(HWND, WPARAM, LPARAM, IRawElementProviderSimple *);
typedef HRESULT (WINAPI *HostProviderFunction)(HWND, IRawElementProviderSimple **);

static volatile LONG CaretShown = 1;
static RECT Placement = { 200, 150, 400, 250 };
static const char *ClassName = TARGET_CLASS;
static ReturnProviderFunction ReturnProvider;
static HostProviderFunction HostProvider;

static void PrintCaret()
{
    RECT caret = CaretOnScreen();
    printf("caret %ld %ld %ld %ld\n", caret.left, caret.top, caret.right, caret.bottom);
}

static void MoveCaret(int dx, int dy)
{
    MovePaintedCaret(dx, dy);
    PrintCaret();
}

class Provider;
static Provider *Root;

// A range about the caret, its endpoints counted in characters from it: -1
// the start of the character before, 1 the end of the line break after.
class CaretRange final : public ITextRangeProvider {
public:
    CaretRange() : references(1), start(0), end(0) {}
    STDMETHODIMP QueryInterface(REFIID iid, void **object)
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, TextRangeProviderInterface)) {
            *object = static_cast<ITextRangeProvider *>(this);
            AddRef();
            return S_OK;
        }
        *object = NULL;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() { return InterlockedIncrement(&references); }
    STDMETHODIMP_(ULONG) Release()
    {
        LONG left = InterlockedDecrement(&references);
        if (left == 0)
            delete this;
        return left;
    }
    STDMETHODIMP Clone(ITextRangeProvider **range)
    {
        CaretRange *copy = new CaretRange();
        copy->start = start;
        copy->end = end;
        *range = copy;
        return S_OK;
    }
    STDMETHODIMP Compare(ITextRangeProvider *, WINBOOL *same)
    {
        *same = TRUE;
        return S_OK;
    }
    STDMETHODIMP CompareEndpoints(enum TextPatternRangeEndpoint, ITextRangeProvider *,
                                  enum TextPatternRangeEndpoint, int *result)
    {
        *result = 0;
        return S_OK;
    }
    STDMETHODIMP ExpandToEnclosingUnit(enum TextUnit) { return S_OK; }
    STDMETHODIMP FindAttribute(TEXTATTRIBUTEID, VARIANT, WINBOOL, ITextRangeProvider **found)
    {
        *found = NULL;
        return S_OK;
    }
    STDMETHODIMP FindText(BSTR, WINBOOL, WINBOOL, ITextRangeProvider **found)
    {
        *found = NULL;
        return S_OK;
    }
    STDMETHODIMP GetAttributeValue(TEXTATTRIBUTEID, VARIANT *value)
    {
        value->vt = VT_EMPTY;
        return S_OK;
    }
    // Only the character before has a rectangle.
    STDMETHODIMP GetBoundingRectangles(SAFEARRAY **rectangles)
    {
        bool before = CaretShown != 0 && start < 0;
        *rectangles = SafeArrayCreateVector(VT_R8, 0, before ? 4 : 0);
        if (*rectangles == NULL)
            return E_OUTOFMEMORY;
        if (!before)
            return S_OK;
        RECT caret = CaretOnScreen();
        double *values = NULL;
        SafeArrayAccessData(*rectangles, (void **)&values);
        values[0] = caret.right - CARET_STEP;
        values[1] = caret.top;
        values[2] = CARET_STEP;
        values[3] = caret.bottom - caret.top;
        SafeArrayUnaccessData(*rectangles);
        return S_OK;
    }
    STDMETHODIMP GetEnclosingElement(IRawElementProviderSimple **element);
    STDMETHODIMP GetText(int, BSTR *text)
    {
        *text = SysAllocString(L"");
        return S_OK;
    }
    STDMETHODIMP Move(enum TextUnit, int, int *moved)
    {
        *moved = 0;
        return S_OK;
    }
    // By characters, within the two beside the caret; an endpoint moved past
    // the other takes it along. Where the caret is hidden there is no text.
    STDMETHODIMP MoveEndpointByUnit(enum TextPatternRangeEndpoint endpoint, enum TextUnit, int count, int *moved)
    {
        *moved = 0;
        if (CaretShown == 0)
            return S_OK;
        int *moving = endpoint == TextPatternRangeEndpoint_Start ? &start : &end;
        int to = *moving + count;
        to = to < -1 ? -1 : to > 1 ? 1 : to;
        *moved = to - *moving;
        *moving = to;
        if (start > end) {
            if (endpoint == TextPatternRangeEndpoint_Start)
                end = start;
            else
                start = end;
        }
        return S_OK;
    }
    STDMETHODIMP MoveEndpointByRange(enum TextPatternRangeEndpoint, ITextRangeProvider *,
                                     enum TextPatternRangeEndpoint)
    {
        return S_OK;
    }
    STDMETHODIMP Select() { return S_OK; }
    STDMETHODIMP AddToSelection() { return E_NOTIMPL; }
    STDMETHODIMP RemoveFromSelection() { return E_NOTIMPL; }
    STDMETHODIMP ScrollIntoView(WINBOOL) { return S_OK; }
    STDMETHODIMP GetChildren(SAFEARRAY **children)
    {
        *children = SafeArrayCreateVector(VT_UNKNOWN, 0, 0);
        return S_OK;
    }

private:
    LONG references;
    int start;
    int end;
};

// The window's element, with both text patterns.
class Provider final : public IRawElementProviderSimple, public ITextProvider2 {
public:
    Provider() : references(1) {}
    STDMETHODIMP QueryInterface(REFIID iid, void **object)
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IRawElementProviderSimple))
            *object = static_cast<IRawElementProviderSimple *>(this);
        else if (IsEqualIID(iid, TextProviderInterface) || IsEqualIID(iid, TextProvider2Interface))
            *object = static_cast<ITextProvider2 *>(this);
        else {
            *object = NULL;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() { return InterlockedIncrement(&references); }
    STDMETHODIMP_(ULONG) Release() { return InterlockedDecrement(&references); }

    STDMETHODIMP get_ProviderOptions(enum ProviderOptions *options)
    {
        *options = ProviderOptions_ServerSideProvider;
        return S_OK;
    }
    STDMETHODIMP GetPatternProvider(PATTERNID pattern, IUnknown **found)
    {
        *found = NULL;
        if (pattern == TEXT_PATTERN_ID || pattern == TEXT_PATTERN2_ID) {
            *found = static_cast<ITextProvider2 *>(this);
            AddRef();
        }
        return S_OK;
    }
    STDMETHODIMP GetPropertyValue(PROPERTYID property, VARIANT *value)
    {
        value->vt = VT_EMPTY;
        if (property == CONTROL_TYPE_PROPERTY) {
            value->vt = VT_I4;
            value->lVal = EDIT_CONTROL_TYPE;
        } else if (property == NAME_PROPERTY) {
            value->vt = VT_BSTR;
            value->bstrVal = SysAllocString(L"Automation Target");
        } else if (property == IS_KEYBOARD_FOCUSABLE_PROPERTY) {
            value->vt = VT_BOOL;
            value->boolVal = VARIANT_TRUE;
        }
        return S_OK;
    }
    STDMETHODIMP get_HostRawElementProvider(IRawElementProviderSimple **host)
    {
        *host = NULL;
        return HostProvider != NULL ? HostProvider(TargetWindow, host) : S_OK;
    }

    STDMETHODIMP GetSelection(SAFEARRAY **ranges)
    {
        printf("asked caret tick %lu\n", GetTickCount());
        *ranges = SafeArrayCreateVector(VT_UNKNOWN, 0, 1);
        if (*ranges == NULL)
            return E_OUTOFMEMORY;
        LONG index = 0;
        CaretRange *range = new CaretRange();
        SafeArrayPutElement(*ranges, &index, static_cast<IUnknown *>(range));
        range->Release();
        return S_OK;
    }
    STDMETHODIMP GetVisibleRanges(SAFEARRAY **ranges) { return GetSelection(ranges); }
    STDMETHODIMP RangeFromChild(IRawElementProviderSimple *, ITextRangeProvider **range)
    {
        *range = NULL;
        return E_INVALIDARG;
    }
    STDMETHODIMP RangeFromPoint(struct UiaPoint, ITextRangeProvider **range)
    {
        *range = new CaretRange();
        return S_OK;
    }
    STDMETHODIMP get_DocumentRange(ITextRangeProvider **range)
    {
        *range = new CaretRange();
        return S_OK;
    }
    STDMETHODIMP get_SupportedTextSelection(enum SupportedTextSelection *supported)
    {
        *supported = SupportedTextSelection_Single;
        return S_OK;
    }
    STDMETHODIMP RangeFromAnnotation(IRawElementProviderSimple *, ITextRangeProvider **range)
    {
        *range = NULL;
        return E_INVALIDARG;
    }
    STDMETHODIMP GetCaretRange(WINBOOL *active, ITextRangeProvider **range)
    {
        printf("asked caret tick %lu\n", GetTickCount());
        *active = GetFocus() == TargetWindow || GetForegroundWindow() == TargetWindow;
        *range = new CaretRange();
        return S_OK;
    }

private:
    LONG references;
};

STDMETHODIMP CaretRange::GetEnclosingElement(IRawElementProviderSimple **element)
{
    *element = static_cast<IRawElementProviderSimple *>(Root);
    Root->AddRef();
    return S_OK;
}

static LRESULT AnswerObjectQuery(HWND window, WPARAM wParam, LPARAM lParam)
{
    if ((LONG)lParam == OBJID_CARET)
        printf("query OBJID_CARET tick %lu\n", GetTickCount());
    if ((LONG)lParam != UiaRootObjectId)
        return DefWindowProcA(window, WM_GETOBJECT, wParam, lParam);
    printf("query root tick %lu\n", GetTickCount());
    if (ReturnProvider == NULL) {
        HMODULE core = LoadLibraryA("uiautomationcore.dll");
        if (core != NULL) {
            ReturnProvider = (ReturnProviderFunction)(void (*)(void))GetProcAddress(core,
                                                                                     "UiaReturnRawElementProvider");
            HostProvider = (HostProviderFunction)(void (*)(void))GetProcAddress(core, "UiaHostProviderFromHwnd");
        }
    }
    if (ReturnProvider == NULL)
        return DefWindowProcA(window, WM_GETOBJECT, wParam, lParam);
    return ReturnProvider(window, wParam, lParam, Root);
}

static LRESULT CALLBACK TargetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        PaintCaret(window, CaretShown != 0);
        return 0;
    case WM_GETOBJECT:
        return AnswerObjectQuery(window, wParam, lParam);
    case WM_CHAR:
        MoveCaret(CARET_STEP, 0);
        return 0;
    case WM_MOVE_CARET:
        MoveCaret((int)wParam, (int)lParam);
        return 0;
    case WM_COME_FORWARD:
        SetFocus(window);
        SetForegroundWindow(window);
        return 0;
    case WM_SHOW_CARET:
        InterlockedExchange(&CaretShown, wParam != 0);
        InvalidateRect(window, &CaretInClient, TRUE);
        printf(wParam != 0 ? "shown\n" : "hidden\n");
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

static bool ParseArguments(int argc, char **argv)
{
    int named = ReadClassName(argc, argv, &ClassName);
    argc -= named;
    argv += named;
    int placed = ReadPlacement(argc, argv, &Placement);
    argc -= placed;
    argv += placed;
    if (argc != 5)
        return false;
    ReadCaret(argv + 1);
    return true;
}

int main(int argc, char **argv)
{
    setvbuf(stdout, NULL, _IONBF, 0);
    if (!ParseArguments(argc, argv)) {
        fprintf(stderr, "usage: automation_target [--class NAME] [--at X Y W H] CARET_X CARET_Y CARET_W CARET_H\n");
        return 3;
    }
    CoInitializeEx(NULL, COINIT_MULTITHREADED);
    Root = new Provider();

    TargetWindow = CreateTargetWindow(ClassName, "Automation Target", TargetProc, &Placement);
    if (TargetWindow == NULL) {
        fprintf(stderr, "automation_target: no window (error %lu)\n", GetLastError());
        return 1;
    }
    ShowTargetWindow(TargetWindow);
    PrintCaret();
    RunMessages();
    CoUninitialize();
    return 0;
}
