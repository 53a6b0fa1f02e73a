#include "caret/accessible_caret.h"

#include <string.h>

#include <oleacc.h>

#include "platform/system_library.h"

// {618736E0-3C3D-11CF-810C-00AA00389B71}: written out here so that nothing
// of the accessibility library is linked into the program.
static const IID AccessibleInterface = {
    0x618736E0, 0x3C3D, 0x11CF, { 0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71 }
};

typedef HRESULT (WINAPI *CoInitializeFunction)(LPVOID reserved);
typedef HRESULT (WINAPI *AccessibleObjectFromWindowFunction)(HWND window, DWORD object,
                                                             REFIID interfaceId, void **found);
typedef BOOL (WINAPI *IsHungAppWindowFunction)(HWND window);

// Loaded at the first question and kept for the process: ole32 for COM and
// oleacc for the query, both from the system folder, neither imported (the
// 95 line has oleacc only with Active Accessibility installed). The mark is
// set before the load, so a system without them is asked once.
static bool AccessibilityLoaded;
static AccessibleObjectFromWindowFunction AccessibleObjectFromWindowCall;
static IsHungAppWindowFunction IsHungAppWindowCall;   // Windows 2000 and later

// COM is initialised once, on the program's one thread, as a single-threaded
// apartment (the thread has a message loop), and stays so until the process
// ends. A thread already in another apartment can still make the query.
static void LoadAccessibility()
{
    if (AccessibilityLoaded)
        return;
    AccessibilityLoaded = true;
    IsHungAppWindowCall = (IsHungAppWindowFunction)(void (*)(void))
        GetProcAddress(GetModuleHandleA("user32.dll"), "IsHungAppWindow");
    HMODULE ole32 = LoadSystemLibrary("ole32.dll");
    CoInitializeFunction coInitialize =
        ole32 != NULL ? (CoInitializeFunction)(void (*)(void))GetProcAddress(ole32, "CoInitialize") : NULL;
    if (coInitialize == NULL)
        return;
    HRESULT result = coInitialize(NULL);
    if (FAILED(result) && result != RPC_E_CHANGED_MODE)
        return;
    HMODULE oleacc = LoadSystemLibrary("oleacc.dll");
    if (oleacc != NULL)
        AccessibleObjectFromWindowCall = (AccessibleObjectFromWindowFunction)(void (*)(void))
            GetProcAddress(oleacc, "AccessibleObjectFromWindow");
}

bool AccessibleCaret(HWND focus, RECT *screen)
{
    LoadAccessibility();
    if (AccessibleObjectFromWindowCall == NULL)
        return false;
    // The query waits for the window's answer: a window that stopped reading
    // its messages would stop the program's one thread with it.
    if (IsHungAppWindowCall != NULL && IsHungAppWindowCall(focus))
        return false;
    IAccessible *caret = NULL;
    HRESULT found = AccessibleObjectFromWindowCall(focus, (DWORD)OBJID_CARET, AccessibleInterface,
                                                   (void **)&caret);
    if (FAILED(found) || caret == NULL)
        return false;

    VARIANT self;
    memset(&self, 0, sizeof(self));
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    long left = 0, top = 0, width = 0, height = 0;
    HRESULT located = caret->accLocation(&left, &top, &width, &height, self);
    caret->Release();
    if (located != S_OK || height <= 0 || width < 0)
        return false;
    screen->left = left;
    screen->top = top;
    screen->right = left + width;
    screen->bottom = top + height;
    return true;
}
