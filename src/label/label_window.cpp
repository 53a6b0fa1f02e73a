/*
 * Puts the label image on screen in a popup window that is made at the first show and kept, hidden
 * or shown, until it is destroyed. The image must be drawn before a show, because creation and
 * each show take the window's size from it. Painting happens later, when WM_PAINT arrives, and
 * copies whatever the image holds then. The window handle and the registration flag are the state
 * kept between calls.
 */
#include "label/label_window.h"

#include "platform/program_handles.h"
#include "platform/system_calls.h"
#include "platform/windows_version.h"
#include "label/label_image.h"

#ifndef LWA_ALPHA
#define LWA_ALPHA 0x00000002
#endif

struct LabelWindowState {
    bool classTried;   // registration asked once; a failure shows in the creation
    HWND window;
};

static LabelWindowState Label;

static LRESULT CALLBACK LabelWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        return 1;   // the image covers the whole client area
    case WM_PAINT: {
        // BeginPaint runs even with no image to copy: it validates the update region, without
        // which WM_PAINT would keep coming.
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (LabelImageDC() != NULL)
            BitBlt(dc, 0, 0, LabelImageWidth(), LabelImageHeight(), LabelImageDC(), 0, 0, SRCCOPY);
        EndPaint(window, &paint);
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

static void RegisterLabelWindowClass()
{
    if (Label.classTried)
        return;
    Label.classTried = true;
    WNDCLASSA windowClass;
    ZeroMemory(&windowClass, sizeof(windowClass));
    windowClass.lpfnWndProc = LabelWindowProc;
    windowClass.hInstance = ModuleInstance;
    windowClass.lpszClassName = LABEL_WINDOW_CLASS;
    RegisterClassA(&windowClass);
}

static bool CreateLabelWindow()
{
    RegisterLabelWindowClass();
    // Windows 2000 brought layered windows.
    bool layered = PlatformMajorVersion() >= 5 && Sys.SetLayeredWindowAttributes != NULL;
    DWORD exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    if (layered)
        exStyle |= WS_EX_LAYERED | WS_EX_TRANSPARENT;
    // Made without WS_VISIBLE, so the attributes below are set before SetWindowPos first shows it.
    HWND window = CreateWindowExA(exStyle, LABEL_WINDOW_CLASS, NULL, WS_POPUP, 0, 0,
                                  LabelImageWidth(), LabelImageHeight(), NULL, NULL, ModuleInstance, NULL);
    if (window == NULL)
        return false;
    // A layered window shows nothing until it is given its attributes.
    if (layered)
        Sys.SetLayeredWindowAttributes(window, 0, 255, LWA_ALPHA);
    Label.window = window;
    return true;
}

bool ShowLabelWindow(int left, int top, bool redraw)
{
    // On false the caret tick drops its cursor, so the next tick with a label to show draws the
    // image and tries the creation again.
    if (Label.window == NULL && !CreateLabelWindow())
        return false;
    if (redraw)
        InvalidateRect(Label.window, NULL, FALSE);
    // The size goes along at each show, as the Caps Lock mark can change the image's height.
    SetWindowPos(Label.window, HWND_TOPMOST, left, top, LabelImageWidth(), LabelImageHeight(),
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return true;
}

void HideLabelWindow()
{
    if (Label.window != NULL)
        ShowWindow(Label.window, SW_HIDE);
}

void DestroyLabelWindow()
{
    if (Label.window != NULL)
        DestroyWindow(Label.window);
    // The class stays registered, so a later show only has to create the window.
    Label.window = NULL;
}

HWND LabelWindow()
{
    return Label.window;
}
