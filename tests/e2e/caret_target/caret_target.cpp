// caret_target: a window that types like a browser, for the end-to-end tests.
//
//   caret_target [--slow MS] [--at X Y W H] accessible X Y W H
//                                     a caret of W x H pixels at the client
//                                     point X, Y that only the accessible
//                                     caret query tells: the window answers
//                                     WM_GETOBJECT for OBJID_CARET with an
//                                     IAccessible of its own whose accLocation
//                                     gives that rectangle on the screen;
//                                     with --slow, each accLocation takes MS
//                                     milliseconds (the window's thread does
//                                     nothing else meanwhile, as a busy
//                                     browser tab); the window paints the
//                                     caret black on its white client area
//   caret_target [--at X Y W H] edit  an empty EDIT control filling the
//                                     client area, with a left margin of 40,
//                                     which has the focus while the window
//                                     has it: a system caret
//   caret_target [--at X Y W H] system X Y W H
//                                     the window's own system caret of W x H
//                                     pixels at the client point X, Y, made
//                                     while it has the focus (as the console
//                                     host keeps one in its window)
//   caret_target none                 no caret at all: no system caret, and
//                                     WM_GETOBJECT left to DefWindowProc
//
// --class NAME, first of all, registers the window's class under NAME (a
// class of another program's: "ConsoleWindowClass", "Chrome_WidgetWin_1").
// --at places the window at X, Y with a size of W x H (else at 200, 150,
// 400 x 250), all in the units the window's process sees. Built twice: as
// caret_target.exe, aware of the display scale, and as
// caret_target_unaware.exe, with no manifest, which a system that stretches
// such programs shows another scale.
//
// The accessible modes create no system caret. Each WM_CHAR moves the caret
// 8 pixels to the right, as typing would. Messages of its own, posted by a test:
//   WM_APP + 1 (dx, dy)          the window moves its caret by dx, dy pixels
//                                itself, with no input (a chat field cleared)
//   WM_APP + 2                   the process ends at once (TerminateProcess),
//                                as in a crash, between two questions
//   WM_APP + 3                   the next accLocation ends the process inside
//                                the call, after its slow wait, unanswered
//   WM_APP + 4                   the window brings itself to the front and takes
//                                the focus in one step of its own thread, so
//                                that no one sees the focus nowhere in between
// Printed on stdout (unbuffered); T is GetTickCount at that moment:
//   dpi N                        the display scale the process sees (LOGPIXELSX)
//   client L T R B               the client area on the screen, as the process
//                                sees it, once the window shows
//   window 0x...                 once the window shows
//   query OBJID_CARET tick T     each WM_GETOBJECT for OBJID_CARET (each
//                                AccessibleObjectFromWindow made for it)
//   asked tick T                 each time an accLocation call comes in
//   located L T R B              each time accLocation answers (screen)
//   moved L T R B tick T         each time the caret moves (screen)
// The window is a captioned top-level window of class "Oru Caret Target
// Class" (or --class's), titled "Caret Target".
#include <windows.h>
#include <oleacc.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "target_window/target_window.h"

#define TARGET_CLASS "Oru Caret Target Class"
#define EDIT_MARGIN 40
#define WM_END_NOW (WM_APP + 2)
#define WM_END_IN_CALL (WM_APP + 3)

static bool Accessible;
static DWORD AnswerDelay;   // milliseconds each accLocation takes
static bool EndInCall;      // the next accLocation ends the process
static bool WithEdit;       // an EDIT control has the system caret
static bool OwnCaret;       // the window has a system caret of its own
static const char *ClassName = TARGET_CLASS;
static HWND EditControl;
static RECT Placement = { 200, 150, 400, 250 };  // left, top, width, height

static void EndProcessNow()
{
    TerminateProcess(GetCurrentProcess(), 9);
}

static void MoveCaret(int dx, int dy)
{
    MovePaintedCaret(dx, dy);
    RECT caret = CaretOnScreen();
    printf("moved %ld %ld %ld %ld tick %lu\n", caret.left, caret.top, caret.right, caret.bottom, GetTickCount());
}

// The caret object: only its place and role mean anything.
class CaretObject final : public IAccessible {
public:
    CaretObject() : references(1) {}

    STDMETHODIMP QueryInterface(REFIID iid, void **object)
    {
        if (object == NULL)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IID_IAccessible)) {
            *object = static_cast<IAccessible *>(this);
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

    STDMETHODIMP GetTypeInfoCount(UINT *count)
    {
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo **) { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS *, VARIANT *, EXCEPINFO *, UINT *)
    {
        return E_NOTIMPL;
    }

    STDMETHODIMP get_accParent(IDispatch **parent)
    {
        *parent = NULL;
        return S_FALSE;
    }
    STDMETHODIMP get_accChildCount(long *count)
    {
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP get_accChild(VARIANT, IDispatch **child)
    {
        *child = NULL;
        return S_FALSE;
    }
    STDMETHODIMP get_accName(VARIANT, BSTR *name)
    {
        *name = NULL;
        return S_FALSE;
    }
    STDMETHODIMP get_accValue(VARIANT, BSTR *value)
    {
        *value = NULL;
        return S_FALSE;
    }
    STDMETHODIMP get_accDescription(VARIANT, BSTR *text)
    {
        *text = NULL;
        return S_FALSE;
    }
    STDMETHODIMP get_accRole(VARIANT child, VARIANT *role)
    {
        role->vt = VT_I4;
        role->lVal = ROLE_SYSTEM_CARET;
        return S_OK;
    }
    STDMETHODIMP get_accState(VARIANT, VARIANT *state)
    {
        state->vt = VT_I4;
        state->lVal = 0;
        return S_OK;
    }
    STDMETHODIMP get_accHelp(VARIANT, BSTR *help)
    {
        *help = NULL;
        return S_FALSE;
    }
    STDMETHODIMP get_accHelpTopic(BSTR *file, VARIANT, long *topic)
    {
        *file = NULL;
        *topic = 0;
        return S_FALSE;
    }
    STDMETHODIMP get_accKeyboardShortcut(VARIANT, BSTR *shortcut)
    {
        *shortcut = NULL;
        return S_FALSE;
    }
    STDMETHODIMP get_accFocus(VARIANT *focus)
    {
        focus->vt = VT_EMPTY;
        return S_FALSE;
    }
    STDMETHODIMP get_accSelection(VARIANT *selection)
    {
        selection->vt = VT_EMPTY;
        return S_FALSE;
    }
    STDMETHODIMP get_accDefaultAction(VARIANT, BSTR *action)
    {
        *action = NULL;
        return S_FALSE;
    }
    STDMETHODIMP accSelect(long, VARIANT) { return E_NOTIMPL; }
    STDMETHODIMP accLocation(long *left, long *top, long *width, long *height, VARIANT child)
    {
        printf("asked tick %lu\n", GetTickCount());
        if (AnswerDelay != 0)
            Sleep(AnswerDelay);
        if (EndInCall)
            EndProcessNow();
        if (child.vt != VT_I4 || child.lVal != CHILDID_SELF)
            return E_INVALIDARG;
        RECT caret = CaretOnScreen();
        *left = caret.left;
        *top = caret.top;
        *width = caret.right - caret.left;
        *height = caret.bottom - caret.top;
        printf("located %ld %ld %ld %ld\n", caret.left, caret.top, caret.right, caret.bottom);
        return S_OK;
    }
    STDMETHODIMP accNavigate(long, VARIANT, VARIANT *end)
    {
        end->vt = VT_EMPTY;
        return S_FALSE;
    }
    STDMETHODIMP accHitTest(long, long, VARIANT *child)
    {
        child->vt = VT_EMPTY;
        return S_FALSE;
    }
    STDMETHODIMP accDoDefaultAction(VARIANT) { return E_NOTIMPL; }
    STDMETHODIMP put_accName(VARIANT, BSTR) { return E_NOTIMPL; }
    STDMETHODIMP put_accValue(VARIANT, BSTR) { return E_NOTIMPL; }

private:
    LONG references;
};

static LRESULT AnswerObjectQuery(HWND window, WPARAM wParam, LPARAM lParam)
{
    if ((LONG)lParam == OBJID_CARET)
        printf("query OBJID_CARET tick %lu\n", GetTickCount());
    if ((LONG)lParam != OBJID_CARET || !Accessible)
        return DefWindowProcA(window, WM_GETOBJECT, wParam, lParam);
    CaretObject *caret = new CaretObject();
    LRESULT result = LresultFromObject(IID_IAccessible, wParam, caret);
    caret->Release();
    return result;
}

static LRESULT CALLBACK TargetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        PaintCaret(window, Accessible);
        return 0;
    case WM_SETFOCUS:
        if (EditControl != NULL)
            SetFocus(EditControl);
        if (OwnCaret) {
            CreateCaret(window, NULL, CaretInClient.right - CaretInClient.left,
                        CaretInClient.bottom - CaretInClient.top);
            SetCaretPos(CaretInClient.left, CaretInClient.top);
            ShowCaret(window);
        }
        return 0;
    case WM_KILLFOCUS:
        if (OwnCaret)
            DestroyCaret();
        return 0;
    case WM_SIZE:
        if (EditControl != NULL)
            MoveWindow(EditControl, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_GETOBJECT:
        return AnswerObjectQuery(window, wParam, lParam);
    case WM_CHAR:
        MoveCaret(CARET_STEP, 0);
        return 0;
    case WM_MOVE_CARET:
        MoveCaret((int)wParam, (int)lParam);
        return 0;
    case WM_END_NOW:
        EndProcessNow();
        return 0;
    case WM_END_IN_CALL:
        EndInCall = true;
        return 0;
    case WM_COME_FORWARD:
        // The focus first, within this thread; the front then shows it at once.
        SetFocus(EditControl != NULL ? EditControl : window);
        SetForegroundWindow(window);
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
    if (argc >= 3 && strcmp(argv[1], "--slow") == 0) {
        AnswerDelay = (DWORD)atol(argv[2]);
        argc -= 2;
        argv += 2;
        if (argc != 6)
            return false;
    }
    int placed = ReadPlacement(argc, argv, &Placement);
    argc -= placed;
    argv += placed;
    if (argc == 2 && strcmp(argv[1], "none") == 0)
        return true;
    if (argc == 2 && strcmp(argv[1], "edit") == 0) {
        WithEdit = true;
        return true;
    }
    if (argc == 6 && strcmp(argv[1], "system") == 0) {
        OwnCaret = true;
        ReadCaret(argv + 2);
        return true;
    }
    if (argc != 6 || strcmp(argv[1], "accessible") != 0)
        return false;
    Accessible = true;
    ReadCaret(argv + 2);
    return true;
}

int main(int argc, char **argv)
{
    setvbuf(stdout, NULL, _IONBF, 0);
    if (!ParseArguments(argc, argv)) {
        fprintf(stderr, "usage: caret_target [--class NAME] [--slow MS] [--at X Y W H] accessible X Y W H | "
                        "caret_target [--class NAME] [--at X Y W H] edit | "
                        "caret_target [--class NAME] [--at X Y W H] system X Y W H | caret_target none\n");
        return 3;
    }
    CoInitialize(NULL);

    HDC screen = GetDC(NULL);
    printf("dpi %d\n", GetDeviceCaps(screen, LOGPIXELSX));
    ReleaseDC(NULL, screen);
    TargetWindow = CreateTargetWindow(ClassName, "Caret Target", TargetProc, &Placement);
    if (TargetWindow == NULL) {
        fprintf(stderr, "caret_target: no window (error %lu)\n", GetLastError());
        return 1;
    }
    if (WithEdit) {
        RECT client;
        GetClientRect(TargetWindow, &client);
        EditControl = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL, 0, 0,
                                      client.right, client.bottom, TargetWindow, NULL, GetModuleHandleA(NULL),
                                      NULL);
        // The caret away from the client area's edge, as after some text.
        SendMessageA(EditControl, EM_SETMARGINS, EC_LEFTMARGIN, MAKELONG(EDIT_MARGIN, 0));
    }
    ShowTargetWindow(TargetWindow);
    RunMessages();
    CoUninitialize();
    return 0;
}
