#include "dialogs/common_controls.h"

#include <commctrl.h>

#include "platform/system_calls.h"
#include "platform/system_library.h"

typedef BOOL (WINAPI *InitCommonControlsExProc)(const INITCOMMONCONTROLSEX *classes);
typedef void (WINAPI *InitCommonControlsProc)(void);

static HMODULE CommonControlsModule;

// comctl32 is neither imported nor loaded at start: the program runs all day
// without a dialog, and the library is a sizeable part of what a process
// keeps mapped. It is loaded from the system folder the first time a dialog
// needs one of its classes and then kept, so the classes outlive every
// dialog. The handle is the program's own: a comctl32 that something else
// loaded by its bare name is never asked.
//
// The comctl32 of the first Windows 95 release has no InitCommonControlsEx;
// InitCommonControls, which every version has, registers all the classes
// there.
bool LoadCommonControls(DWORD classes)
{
    if (CommonControlsModule == NULL)
        CommonControlsModule = LoadSystemLibrary("comctl32.dll");
    HMODULE comctl = CommonControlsModule;
    if (comctl == NULL)
        return false;

    InitCommonControlsExProc initEx =
        (InitCommonControlsExProc)(void (*)(void))Sys.GetProcAddress(comctl, "InitCommonControlsEx");
    if (initEx != NULL) {
        INITCOMMONCONTROLSEX record;
        record.dwSize = sizeof(record);
        record.dwICC = classes;
        if (initEx(&record))
            return true;
    }
    InitCommonControlsProc init =
        (InitCommonControlsProc)(void (*)(void))Sys.GetProcAddress(comctl, "InitCommonControls");
    if (init == NULL)
        return false;
    init();
    return true;
}
