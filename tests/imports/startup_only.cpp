// A program that does nothing, built as OruQuelt.exe is: what it imports is
// what the toolchain's start-up code and runtime need before WinMain runs.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return 0;
}
