#include "caret/caret_window.h"

#include "platform/program_handles.h"
#include "platform/windows_version.h"
#include "caret/caret_image.h"

#ifndef LWA_COLORKEY
#define LWA_COLORKEY 0x00000001
#endif

typedef BOOL (WINAPI *SetLayeredWindowAttributesFunction)(HWND window, COLORREF key, BYTE alpha,
                                                          DWORD flags);

struct CaretWindowState {
    bool classTried;   // registration asked once; a failure shows in the creation
    HWND window;
    bool layered;      // else shaped by a region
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

// Not imported: Windows 2000 brought it.
static SetLayeredWindowAttributesFunction FindSetLayeredWindowAttributes()
{
    HMODULE user32 = GetModuleHandleA("user32.dll");
    if (user32 == NULL)
        return NULL;
    return (SetLayeredWindowAttributesFunction)(void (*)(void))
        GetProcAddress(user32, "SetLayeredWindowAttributes");
}

static bool CreateCaretWindow()
{
    RegisterCaretWindowClass();
    SetLayeredWindowAttributesFunction setLayered =
        PlatformMajorVersion() >= 5 ? FindSetLayeredWindowAttributes() : NULL;
    DWORD exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    if (setLayered != NULL)
        exStyle |= WS_EX_LAYERED | WS_EX_TRANSPARENT;
    HWND window = CreateWindowExA(exStyle, CARET_WINDOW_CLASS, NULL, WS_POPUP, 0, 0,
                                  CaretImageWidth(), CaretImageHeight(), NULL, NULL, ModuleInstance, NULL);
    if (window == NULL)
        return false;
    if (setLayered != NULL)
        setLayered(window, CARET_KEY_COLOUR, 0, LWA_COLORKEY);
    Picture.window = window;
    Picture.layered = setLayered != NULL;
    return true;
}

// The region goes before the window shows, so no frame of the whole
// rectangle is ever seen.
static void RedrawCaretWindow()
{
    if (!Picture.layered) {
        HRGN region = CaretImageRegion();
        if (region != NULL && !SetWindowRgn(Picture.window, region, FALSE))
            DeleteObject(region);
    }
    InvalidateRect(Picture.window, NULL, FALSE);
}

bool ShowCaretWindow(int left, int top, bool redraw)
{
    if (Picture.window == NULL && !CreateCaretWindow())
        return false;
    if (redraw)
        RedrawCaretWindow();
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
    Picture.layered = false;
}

HWND CaretWindow()
{
    return Picture.window;
}
