#include "platform/system_calls.h"

SystemCalls Sys = {
    GetVersionExA,
    GetCursorPos,
    WindowFromPoint,
    IsWindow,
    GetWindowThreadProcessId,
    GetKeyboardLayout,
    GetKeyState,
    GetLocaleInfoA,
    GetProcAddress,
    CopyIcon,
    SystemParametersInfoA,
    Shell_NotifyIconA,
    ShellExecuteA,
};
