#include "settings/section_name.h"

#include <string.h>

#include "platform/windows_version.h"

const char *SectionNameForVersion(const OSVERSIONINFOA *info)
{
    DWORD major = info->dwMajorVersion;
    DWORD minor = info->dwMinorVersion;

    if (major == 3)
        return "WindowsNT";
    if (major == 4) {
        switch (minor) {
        case 0:
            return info->dwPlatformId == VER_PLATFORM_WIN32_NT ? "WindowsNT" : "Windows95";
        case 10:
            return "Windows98";
        case 90:
            return "WindowsME";
        default:
            return "";
        }
    }
    if (major == 5) {
        if (minor == 0)
            return "Windows2000";
        if (minor == 1)
            return "WindowsXP";
        return "WindowsVista";
    }
    return "";
}

// Kept once it is non-empty; an empty name is worked out again next time.
static char CachedSectionName[MAX_PATH];

const char *SectionName()
{
    if (CachedSectionName[0] != '\0')
        return CachedSectionName;

    OSVERSIONINFOA info;
    if (!QueryWindowsVersion(&info))
        return CachedSectionName;

    const char *name = SectionNameForVersion(&info);
    if (name[0] != '\0') {
        memset(CachedSectionName, 0, sizeof(CachedSectionName));
        lstrcpynA(CachedSectionName, name, sizeof(CachedSectionName));
    }
    return CachedSectionName;
}
