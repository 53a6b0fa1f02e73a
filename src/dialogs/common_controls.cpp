#include "dialogs/common_controls.h"

#include <commctrl.h>

#include "platform/system_calls.h"

// comctl32 is neither imported nor loaded at start: the program runs all day
// without a dialog, and the library is a sizeable part of what a process
// keeps mapped. It is loaded from the system folder the first time a dialog
// needs one of its classes and then kept, so the classes outlive every
// dialog. The module is the program's own: a comctl32 that something else
// loaded by its bare name is never asked.
//
// The comctl32 of the first Windows 95 release has no InitCommonControlsEx;
// InitCommonControls, which every version has, registers all the classes
// there.
bool LoadCommonControls(DWORD classes)
{
    LoadSystemCalls(LIBRARY_COMCTL32);
    if (Sys.InitCommonControlsEx != NULL) {
        INITCOMMONCONTROLSEX record;
        record.dwSize = sizeof(record);
        record.dwICC = classes;
        if (Sys.InitCommonControlsEx(&record))
            return true;
    }
    if (Sys.InitCommonControls == NULL)
        return false;
    Sys.InitCommonControls();
    return true;
}
