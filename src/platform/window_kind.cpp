#include "platform/window_kind.h"

#include "platform/system_calls.h"

struct WindowClassRow {
    const char *name;
    bool family;        // the row names the start of each class of a family
    WindowKind kind;
};

static const WindowClassRow WindowClassRows[] = {
    // Chromium's top-level and widget windows (Chrome_WidgetWin_0, _1, ...):
    // Chrome, Edge, the Electron programs (Visual Studio Code, Slack,
    // Discord) and every program on Chromium's window classes. Its caret
    // object is answered outside its accessibility tree, at little cost;
    // a UI Automation text pattern request turns its accessibility mode on,
    // and asking again within 30 seconds keeps it on.
    { "Chrome_WidgetWin_", true, WINDOW_BROWSER },
    // The window of a Chromium page, which holds the focus while a page is
    // typed in: the same engine behind it.
    { "Chrome_RenderWidgetHostHWND", false, WINDOW_BROWSER },
    // Gecko's windows (MozillaWindowClass and the classes named from it):
    // Firefox and Thunderbird. The first UI Automation property or pattern
    // asked starts Gecko's whole accessibility service.
    { "MozillaWindowClass", true, WINDOW_BROWSER },
    // The console host's window (cmd, PowerShell and every console program
    // outside Windows Terminal). The host names the console program's thread
    // as the window's own, whose layout is the one the console started with;
    // the host's default IME window keeps the host's thread.
    { "ConsoleWindowClass", false, WINDOW_CONSOLE },
};

// Class names as registered, compared as they are.
static bool NameMatches(const char *className, const WindowClassRow *row)
{
    const char *name = row->name;
    while (*name != '\0' && *className == *name) {
        ++name;
        ++className;
    }
    return *name == '\0' && (row->family || *className == '\0');
}

WindowKind WindowKindOfClass(const char *className)
{
    for (size_t i = 0; i < sizeof(WindowClassRows) / sizeof(WindowClassRows[0]); ++i) {
        if (NameMatches(className, &WindowClassRows[i]))
            return WindowClassRows[i].kind;
    }
    return WINDOW_PLAIN;
}

WindowKind WindowKindOf(HWND window)
{
    // 256: the longest name a class can have.
    char className[257];
    if (Sys.GetClassNameA(window, className, sizeof(className)) <= 0)
        return WINDOW_PLAIN;
    className[sizeof(className) - 1] = '\0';
    return WindowKindOfClass(className);
}
