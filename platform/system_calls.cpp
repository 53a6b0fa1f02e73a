#include "platform/system_calls.h"

SystemCalls Sys = {
    GetVersionExA,
    GetCursorPos,
    WindowFromPoint,
    IsWindow,
    GetWindowThreadProcessId,
    GetKeyboardLayout,
    GetProcAddress,
    CopyIcon,
    SystemParametersInfoA,
    Shell_NotifyIconA,
    ShellExecuteA,
};
