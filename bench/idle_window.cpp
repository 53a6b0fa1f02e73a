// The smallest resident program to compare memory with: one hidden window
// and a message loop, nothing else. Built a second time with
// IDLE_WITH_SHELL_DLLS, it also loads the shell and common-controls DLLs
// that the tray icon and the dialogs need, without using them.
#include <windows.h>

#ifdef IDLE_WITH_SHELL_DLLS
#include <commctrl.h>
#include <shellapi.h>

// Never true; keeps the imports so that the loader maps both DLLs.
static void ReferenceShellDlls()
{
    if (GetTickCount() == 0xFFFFFFFF) {
        InitCommonControls();
        Shell_NotifyIconA(NIM_DELETE, NULL);
    }
}
#else
static void ReferenceShellDlls() {}
#endif

static LRESULT CALLBACK IdleWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = IdleWindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = "Idle Window Class";
    RegisterClassA(&wc);
    ReferenceShellDlls();
    CreateWindowExA(0, wc.lpszClassName, NULL, WS_THICKFRAME, 0, 0, 10, 10,
                    NULL, NULL, instance, NULL);

    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
