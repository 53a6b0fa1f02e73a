#include "caret/accessible_caret.h"

#include <string.h>

#include <oleacc.h>

#include "platform/system_calls.h"

#ifndef COINIT_MULTITHREADED
#define COINIT_MULTITHREADED 0
#endif

// {618736E0-3C3D-11CF-810C-00AA00389B71}: written out here so that nothing
// of the accessibility library is linked into the program.
static const IID AccessibleInterface = {
    0x618736E0, 0x3C3D, 0x11CF, { 0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71 }
};

// The caret object of the window asked about last.
struct KeptCaret {
    HWND window;
    IAccessible *object;
};

static KeptCaret Kept;

// ole32 for COM and oleacc for the query, both loaded from the system
// folder at the first question and kept for the process, neither imported
// (the 95 line has oleacc only with Active Accessibility installed); each is
// asked for once.
static bool LoadAccessibility()
{
    LoadSystemCalls(LIBRARY_OLE32);
    if (Sys.CoInitialize == NULL && Sys.CoInitializeEx == NULL)
        return false;
    LoadSystemCalls(LIBRARY_OLEACC);
    return Sys.AccessibleObjectFromWindow != NULL;
}

// A thread already in another apartment (RPC_E_CHANGED_MODE) can still make
// the query, but has nothing to leave.
bool EnterAccessibility()
{
    if (!LoadAccessibility())
        return false;
    HRESULT result = Sys.CoInitializeEx != NULL ? Sys.CoInitializeEx(NULL, COINIT_MULTITHREADED)
                                                : Sys.CoInitialize(NULL);
    return SUCCEEDED(result);
}

void ReleaseAccessibleCaret()
{
    if (Kept.object != NULL)
        Kept.object->Release();
    Kept.object = NULL;
    Kept.window = NULL;
}

void LeaveAccessibility(bool joined)
{
    ReleaseAccessibleCaret();
    if (joined && Sys.CoUninitialize != NULL)
        Sys.CoUninitialize();
}

// The window's caret object, kept from the last question about it or asked
// for now; NULL when it gives none.
static IAccessible *CaretObjectOf(HWND window)
{
    if (Kept.window != window)
        ReleaseAccessibleCaret();
    if (Kept.object != NULL)
        return Kept.object;
    IAccessible *caret = NULL;
    HRESULT found = Sys.AccessibleObjectFromWindow(window, (DWORD)OBJID_CARET, AccessibleInterface,
                                                   (void **)&caret);
    if (FAILED(found) || caret == NULL)
        return NULL;
    Kept.window = window;
    Kept.object = caret;
    return caret;
}

bool LocateAccessibleCaret(HWND window, RECT *screen)
{
    if (!LoadAccessibility())
        return false;
    // A window that stopped reading its messages would hold the question
    // until the system gives up on it.
    if (Sys.IsHungAppWindow != NULL && Sys.IsHungAppWindow(window))
        return false;
    IAccessible *caret = CaretObjectOf(window);
    if (caret == NULL)
        return false;

    VARIANT self;
    memset(&self, 0, sizeof(self));
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    long left = 0, top = 0, width = 0, height = 0;
    HRESULT located = caret->accLocation(&left, &top, &width, &height, self);
    // A failure, unlike "no location" (S_FALSE), says the object is no use
    // any more: its process ended or it was disconnected.
    if (FAILED(located)) {
        ReleaseAccessibleCaret();
        return false;
    }
    if (located != S_OK || height <= 0 || width < 0)
        return false;
    screen->left = left;
    screen->top = top;
    screen->right = left + width;
    screen->bottom = top + height;
    return true;
}
