/*
 * Keeps the last answer in a static flag.
 */
#include "pointer/input_scope.h"

#include "platform/system_calls.h"

static bool SessionScope;

void ReadInputScope()
{
    BOOL perWindow = TRUE;
    // A failed query also clears an earlier true.
    SessionScope = Sys.SystemParametersInfoA(SPI_GETTHREADLOCALINPUTSETTINGS, 0, &perWindow, 0) && !perWindow;
}

bool SessionInputScope()
{
    return SessionScope;
}
