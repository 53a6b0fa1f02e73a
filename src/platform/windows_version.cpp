/*
 * Both helpers below go through QueryWindowsVersion, and so through the Sys table.
 */
#include "platform/windows_version.h"
#include "platform/system_calls.h"

#include <string.h>

bool QueryWindowsVersion(OSVERSIONINFOA *info)
{
    memset(info, 0, sizeof(*info));
    // GetVersionExA refuses a wrong size, so this must follow the memset.
    info->dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    return Sys.GetVersionExA(info) != FALSE;
}

DWORD PlatformMajorVersion()
{
    OSVERSIONINFOA info;
    return QueryWindowsVersion(&info) ? info.dwMajorVersion : 0;
}

bool IsNtPlatform()
{
    OSVERSIONINFOA info;
    return QueryWindowsVersion(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}
