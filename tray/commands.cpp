#include "tray/commands.h"
#include "res/resource.h"
// (to be written)
LRESULT HandleCommand(HWND w, WPARAM wp, LPARAM lp)
{
    if (LOWORD(wp) == IDM_EXIT) { DestroyWindow(w); return 0; }
    return DefWindowProcA(w, WM_COMMAND, wp, lp);
}
