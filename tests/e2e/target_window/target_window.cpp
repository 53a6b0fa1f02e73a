// target_window: the target windows' class, place, painted caret and message loop.
#include "target_window.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

HWND TargetWindow;
RECT CaretInClient;

int ReadPlacement(int argc, char **argv, RECT *placement)
{
    if (argc < 6 || strcmp(argv[1], "--at") != 0)
        return 0;
    placement->left = atol(argv[2]);
    placement->top = atol(argv[3]);
    placement->right = atol(argv[4]);
    placement->bottom = atol(argv[5]);
    return 5;
}

int ReadClassName(int argc, char **argv, const char **className)
{
    if (argc < 3 || strcmp(argv[1], "--class") != 0)
        return 0;
    *className = argv[2];
    return 2;
}

void ReadCaret(char **arguments)
{
    CaretInClient.left = atol(arguments[0]);
    CaretInClient.top = atol(arguments[1]);
    CaretInClient.right = CaretInClient.left + atol(arguments[2]);
    CaretInClient.bottom = CaretInClient.top + atol(arguments[3]);
}

HWND CreateTargetWindow(const char *className, const char *title, WNDPROC procedure, const RECT *placement)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.hCursor = LoadCursorA(NULL, IDC_IBEAM);
    windowClass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    windowClass.lpszClassName = className;
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, className, title, WS_OVERLAPPEDWINDOW, placement->left, placement->top,
                           placement->right, placement->bottom, NULL, NULL, windowClass.hInstance, NULL);
}

void ShowTargetWindow(HWND window)
{
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    RECT client;
    GetClientRect(window, &client);
    MapWindowPoints(window, NULL, (LPPOINT)&client, 2);
    printf("client %ld %ld %ld %ld\n", client.left, client.top, client.right, client.bottom);
    printf("window 0x%08lx\n", (unsigned long)(UINT_PTR)window);
}

RECT CaretOnScreen()
{
    POINT origin = { 0, 0 };
    ClientToScreen(TargetWindow, &origin);
    RECT caret = CaretInClient;
    OffsetRect(&caret, origin.x, origin.y);
    return caret;
}

void MovePaintedCaret(int dx, int dy)
{
    InvalidateRect(TargetWindow, &CaretInClient, TRUE);
    OffsetRect(&CaretInClient, dx, dy);
    InvalidateRect(TargetWindow, &CaretInClient, TRUE);
}

void PaintCaret(HWND window, bool shown)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (shown)
        FillRect(dc, &CaretInClient, (HBRUSH)GetStockObject(BLACK_BRUSH));
    EndPaint(window, &paint);
}

void RunMessages()
{
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}
