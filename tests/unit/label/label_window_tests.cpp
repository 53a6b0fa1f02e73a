// The label's real window: its class, styles and shape (the label's whole
// rectangle) on each line of Windows, and that showing and moving it leave
// the focus, the active and the foreground window where they were.
#include "fakes/caret_test.h"

#include "label/label_image.h"
#include "indicator/caret_tick.h"
#include "label/label_window.h"
#include "indicator/cursor_choice.h"
#include "wine_check.h"

namespace {

// Caret ticks carrying a made-up edit handle bring up the label's real window, which the tests
// then question through the Windows API. The first test does so once for each faked Windows
// version and destroys the window each time, so that the next is created with its own styles. The
// second moves the label while a real edit control holds the focus, with a hook recording any
// activation message sent to the label; a focus taken and given back between two checks would show
// only there.
HWND const Edit = (HWND)(DWORD_PTR)0x00E0D170;

typedef BOOL (WINAPI *GetLayeredWindowAttributesFunction)(HWND, COLORREF *, BYTE *, DWORD *);

void Tick(const GUITHREADINFO *info)
{
    BeginTickKeys();
    CaretTick(info);
}

class LabelWindowTest : public CaretTest {};

TEST_F(LabelWindowTest, TheStylesAndTheShapeOnEachLine)
{
    // Layered windows came with Windows 2000, version 5, so the row for 4 must have neither
    // WS_EX_LAYERED nor WS_EX_TRANSPARENT.
    const struct { DWORD major; DWORD exStyle; bool layered; } cases[] = {
        {4, WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, false},
        {5, WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TRANSPARENT, true},
        {6, WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TRANSPARENT, true},
    };
    // Looked up at run time because older versions of user32.dll lack this export; a null result
    // matters only in the layered cases.
    GetLayeredWindowAttributesFunction getLayered = (GetLayeredWindowAttributesFunction)
        ModuleExport(GetModuleHandleA("user32.dll"), "GetLayeredWindowAttributes");
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.major);
        World.majorVersion = c.major;
        GUITHREADINFO info = SystemCaretInfo(Edit, 40, 30);
        Tick(&info);
        HWND window = LabelWindow();
        ASSERT_TRUE(window != NULL);
        char name[64] = "";
        GetClassNameA(window, name, sizeof(name));
        EXPECT_STREQ("Oru Text Cursor Window Class", name);
        char title[16] = "x";
        EXPECT_EQ(0, GetWindowTextA(window, title, sizeof(title)));
        // Windows itself adds WS_CLIPSIBLINGS to a top-level window, so that bit is left out of
        // the comparison.
        EXPECT_EQ((LONG)(WS_POPUP | WS_VISIBLE), GetWindowLongA(window, GWL_STYLE) & ~WS_CLIPSIBLINGS);
        EXPECT_EQ((LONG)c.exStyle, GetWindowLongA(window, GWL_EXSTYLE));
        EXPECT_EQ(NULL, GetWindow(window, GW_OWNER));
        // The window procedure must give these two answers on every version: the mouse passes
        // through the label, and a click does not activate it.
        EXPECT_EQ(HTTRANSPARENT, SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(45, 35)));
        EXPECT_EQ(MA_NOACTIVATE, SendMessageA(window, WM_MOUSEACTIVATE, (WPARAM)window, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)));

        // The label's rectangle, whole: no region cuts it, no colour key.
        RECT rect = {};
        GetWindowRect(window, &rect);
        EXPECT_EQ(LabelImageWidth(), rect.right - rect.left);
        EXPECT_EQ(LabelImageHeight(), rect.bottom - rect.top);
        // GetWindowRgn copies into a region that must already exist, hence the empty one; it
        // returns ERROR when the window has no region.
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(ERROR, GetWindowRgn(window, region)) << "no region";
        DeleteObject(region);
        if (c.layered) {
            ASSERT_TRUE(getLayered != NULL);
            COLORREF key = 0;
            BYTE alpha = 0;
            DWORD flags = 0;
            ASSERT_TRUE(getLayered(window, &key, &alpha, &flags));
            EXPECT_EQ((DWORD)LWA_ALPHA, flags) << "opaque, with no colour key";
            EXPECT_EQ(255, alpha);
        }
        DestroyLabel();
        EXPECT_FALSE(IsWindow(window));
    }
}

// Messages that would mean the label took the activation or the focus.
std::vector<UINT> Activations;
HHOOK ActivationHook;

// Runs before the window procedure gets a sent message. The test for NULL matters while there is
// no label: LabelWindow() may then be NULL too, and two NULLs would compare equal.
LRESULT CALLBACK LogActivation(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT *sent = (const CWPSTRUCT *)lParam;
    if (code == HC_ACTION && sent->hwnd != NULL && sent->hwnd == LabelWindow() &&
        (sent->message == WM_ACTIVATE || sent->message == WM_NCACTIVATE || sent->message == WM_SETFOCUS ||
         sent->message == WM_ACTIVATEAPP))
        Activations.push_back(sent->message);
    return CallNextHookEx(ActivationHook, code, wParam, lParam);
}

TEST_F(LabelWindowTest, ShowingAndMovingTakeNoFocusOrForeground)
{
    HWND editor = CreateWindowExA(0, "EDIT", "typed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200,
                                  NULL, NULL, GetModuleHandleA(NULL), NULL);
    ASSERT_TRUE(editor != NULL);
    SetForegroundWindow(editor);
    if (GetForegroundWindow() != editor && !RunningUnderWine()) {
        // Windows gives the foreground only to the program the user last
        // worked in; a test started by a build job borrows the input of the
        // thread in front to take it.
        DWORD front = GetWindowThreadProcessId(GetForegroundWindow(), NULL);
        AttachThreadInput(GetCurrentThreadId(), front, TRUE);
        SetForegroundWindow(editor);
        AttachThreadInput(GetCurrentThreadId(), front, FALSE);
    }
    SetFocus(editor);
    PumpMessages();
    HWND foreground = GetForegroundWindow();
    if (foreground != editor && !RunningUnderWine()) {
        // GTEST_SKIP returns from the test, so the editor has to be destroyed first.
        DestroyWindow(editor);
        GTEST_SKIP() << "Windows kept the foreground from the test's window (its foreground lock), "
                        "so there is no foreground for the label to leave alone";
    }
    ASSERT_EQ(editor, foreground);
    ASSERT_EQ(editor, GetFocus());
    // The log is global and the editor has just been activated, so it is emptied and the hook set
    // only now. A hook on the program's own thread needs no module handle.
    Activations.clear();
    ActivationHook = SetWindowsHookExA(WH_CALLWNDPROC, LogActivation, NULL, GetCurrentThreadId());

    for (int caretX = 10; caretX <= 40; caretX += 10) {
        SCOPED_TRACE(caretX);
        GUITHREADINFO info = SystemCaretInfo(Edit, caretX, 30);
        Tick(&info);
        // Without a visible label the focus checks below would pass while proving nothing.
        ASSERT_TRUE(IsWindowVisible(LabelWindow()));
        // Messages still waiting are handled first, so a late change of focus is seen by the
        // checks.
        PumpMessages();
        EXPECT_EQ(editor, GetForegroundWindow());
        EXPECT_EQ(editor, GetActiveWindow());
        EXPECT_EQ(editor, GetFocus());
    }
    HideLabel();
    EXPECT_EQ(editor, GetForegroundWindow());
    EXPECT_EQ(editor, GetFocus());
    EXPECT_TRUE(Activations.empty()) << Activations.size() << " activation messages, the first "
                                     << (Activations.empty() ? 0 : Activations[0]);
    // The hook goes before the editor, whose destruction sends activation messages of its own.
    UnhookWindowsHookEx(ActivationHook);
    DestroyWindow(editor);
}

}  // namespace
