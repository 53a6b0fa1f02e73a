#include "caret/caret_window.h"

#include "platform/program_handles.h"
#include "platform/system_calls.h"
#include "platform/windows_version.h"
#include "caret/caret_image.h"

#ifndef LWA_ALPHA
#define LWA_ALPHA 0x00000002
#endif

struct CaretWindowState {
    bool classTried;   // registration asked once; a failure shows in the creation
    HWND window;
};

static CaretWindowState Picture;

static LRESULT CALLBACK CaretWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        return 1;   // the image covers the whole client area
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (CaretImageDC() != NULL)
            BitBlt(dc, 0, 0, CaretImageWidth(), CaretImageHeight(), CaretImageDC(), 0, 0, SRCCOPY);
        EndPaint(window, &paint);
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

static void RegisterCaretWindowClass()
{
    if (Picture.classTried)
        return;
    Picture.classTried = true;
    WNDCLASSA windowClass;
    ZeroMemory(&windowClass, sizeof(windowClass));
    windowClass.lpfnWndProc = CaretWindowProc;
    windowClass.hInstance = ModuleInstance;
    windowClass.lpszClassName = CARET_WINDOW_CLASS;
    RegisterClassA(&windowClass);
}

static bool CreateCaretWindow()
{
    RegisterCaretWindowClass();
    // Windows 2000 brought layered windows.
    bool layered = PlatformMajorVersion() >= 5 && Sys.SetLayeredWindowAttributes != NULL;
    DWORD exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    if (layered)
        exStyle |= WS_EX_LAYERED | WS_EX_TRANSPARENT;
    HWND window = CreateWindowExA(exStyle, CARET_WINDOW_CLASS, NULL, WS_POPUP, 0, 0,
                                  CaretImageWidth(), CaretImageHeight(), NULL, NULL, ModuleInstance, NULL);
    if (window == NULL)
        return false;
    // A layered window shows nothing until it is given its attributes.
    if (layered)
        Sys.SetLayeredWindowAttributes(window, 0, 255, LWA_ALPHA);
    Picture.window = window;
    return true;
}

bool ShowCaretWindow(int left, int top, bool redraw)
{
    if (Picture.window == NULL && !CreateCaretWindow())
        return false;
    if (redraw)
        InvalidateRect(Picture.window, NULL, FALSE);
    SetWindowPos(Picture.window, HWND_TOPMOST, left, top, CaretImageWidth(), CaretImageHeight(),
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return true;
}

void HideCaretWindow()
{
    if (Picture.window != NULL)
        ShowWindow(Picture.window, SW_HIDE);
}

void DestroyCaretWindow()
{
    if (Picture.window != NULL)
        DestroyWindow(Picture.window);
    Picture.window = NULL;
}

HWND CaretWindow()
{
    return Picture.window;
}
