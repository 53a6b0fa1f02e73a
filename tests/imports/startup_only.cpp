// A program that does nothing, built as OruQuelt.exe is (with its own entry
// point in place of the C runtime's start-up code, see src/app/main.cpp): what
// it imports is what starting and ending the program needs, besides the
// program's own work.
#include <windows.h>

extern "C" __attribute__((force_align_arg_pointer, noreturn)) void WinMainCRTStartup(void)
{
    ExitProcess(0);
}
