// The smallest resident program to compare memory with: one hidden window
// and a message loop, nothing else. Built a second time with
// IDLE_WITH_SHELL_DLLS, it also loads the shell DLL that the tray icon
// needs, without using it.
#include <windows.h>

#ifdef IDLE_WITH_SHELL_DLLS
#include <shellapi.h>

// Never true; keeps the import so that the loader maps the DLL.
static void ReferenceShellDlls()
{
    if (GetTickCount() == 0xFFFFFFFF) {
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
