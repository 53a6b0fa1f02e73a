#include "indicator/layout_thread.h"

#include "platform/system_calls.h"
#include "platform/window_kind.h"

// One asker's last window: its thread as GetWindowThreadProcessId named it
// (a handle used again by a new window comes with another thread) and the
// layout's thread found for it.
struct KeptLayoutThread {
    HWND window;
    DWORD thread;
    DWORD layoutThread;
};

static KeptLayoutThread Kept[LAYOUT_ASKER_COUNT];

static DWORD ConsoleLayoutThread(HWND window, DWORD thread)
{
    LoadSystemCalls(LIBRARY_IMM32);
    if (Sys.ImmGetDefaultIMEWnd == NULL)
        return thread;
    HWND ime = Sys.ImmGetDefaultIMEWnd(window);
    if (ime == NULL)
        return thread;
    DWORD imeThread = Sys.GetWindowThreadProcessId(ime, NULL);
    return imeThread != 0 ? imeThread : thread;
}

static bool Holds(const KeptLayoutThread *kept, HWND window, DWORD thread)
{
    return kept->window == window && kept->thread == thread && thread != 0;
}

DWORD LayoutThreadOf(LayoutAsker asker, HWND window, DWORD thread)
{
    KeptLayoutThread *kept = &Kept[asker];
    if (Holds(kept, window, thread))
        return kept->layoutThread;
    const KeptLayoutThread *other = &Kept[asker == LAYOUT_FOR_POINTER ? LAYOUT_FOR_FOCUS : LAYOUT_FOR_POINTER];
    if (Holds(other, window, thread)) {
        *kept = *other;
        return kept->layoutThread;
    }
    kept->window = window;
    kept->thread = thread;
    kept->layoutThread = thread;
    // Thread 0: the window is gone; its class is not asked.
    if (thread != 0 && WindowKindOf(window) == WINDOW_CONSOLE)
        kept->layoutThread = ConsoleLayoutThread(window, thread);
    return kept->layoutThread;
}

void ForgetLayoutThreads()
{
    for (int i = 0; i < LAYOUT_ASKER_COUNT; ++i) {
        KeptLayoutThread none = {};
        Kept[i] = none;
    }
}
