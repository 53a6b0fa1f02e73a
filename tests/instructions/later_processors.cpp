// Built for the Pentium Pro: the compiler's conditional move in Larger, and
// one instruction of each later generation that the check knows, so that
// the check must find every one of them here.
#include <windows.h>

extern "C" __attribute__((noinline)) int Larger(int a, int b)
{
    return a > b ? a : b;
}

extern "C" __attribute__((noinline)) void LaterInstructions(void)
{
    __asm__ volatile("rdtsc" ::: "eax", "edx");                 // Pentium
    __asm__ volatile("movq %%mm0, %%mm1\n\temms" ::: "memory");  // MMX
    __asm__ volatile("sfence\n\tmovaps %%xmm0, %%xmm1" ::: "memory");   // SSE
    __asm__ volatile("tzcnt %%eax, %%edx" ::: "edx");           // after SSE
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show)
{
    if (show == -1)
        LaterInstructions();
    return Larger(show, 1);
}
