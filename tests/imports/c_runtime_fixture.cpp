// A program that the import check must refuse: built with the C runtime,
// whose functions come from msvcrt.dll, and calling a wide-character
// function.
#include <windows.h>
#include <string.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    HDC display = CreateDCW(L"DISPLAY", NULL, NULL, NULL);
    if (display != NULL)
        DeleteDC(display);
    return (int)strlen(commandLine);
}
