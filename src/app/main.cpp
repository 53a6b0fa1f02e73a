// Entry point: one instance at a time, then the hidden window's message loop.
//
// The program is linked without the C runtime's start-up code, whose compiled
// form needs a newer processor than the 486s the program runs on. What the
// program needs of it is done here: its static constructors run, and its exit
// code ends the process. It has no destructors of static objects to run.
// The command line is not read: the program takes no arguments.
#include <windows.h>

#include "app/main_window.h"

// The linker's symbols: the first byte of the image (its module handle),
// and the list of static constructors, -1 first and 0 last.
extern "C" IMAGE_DOS_HEADER __ImageBase;
typedef void (*StaticConstructor)(void);
extern "C" StaticConstructor __CTOR_LIST__[];

// Runs the constructors from the last to the first, in the compiler's order.
static void RunStaticConstructors(void)
{
    int count = 0;
    while (__CTOR_LIST__[count + 1] != 0)
        count++;
    for (int i = count; i >= 1; i--)
        __CTOR_LIST__[i]();
}

// The linker's default entry for a windowed program. The stack is aligned
// here for the code it calls, as the system's caller need not.
extern "C" __attribute__((force_align_arg_pointer, noreturn)) void WinMainCRTStartup(void)
{
    RunStaticConstructors();
    ExitProcess(RunProgram(reinterpret_cast<HINSTANCE>(&__ImageBase)));
}
