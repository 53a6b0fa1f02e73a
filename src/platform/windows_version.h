// The running Windows version, asked afresh at every use.
#ifndef ORU_WINDOWS_VERSION_H
#define ORU_WINDOWS_VERSION_H

#include <windows.h>

// Fills a zero-filled OSVERSIONINFOA (size field 148); false when the query fails.
bool QueryWindowsVersion(OSVERSIONINFOA *info);

// dwMajorVersion, or 0 when the query fails.
DWORD PlatformMajorVersion();

// True on the NT platform (VER_PLATFORM_WIN32_NT); false elsewhere or on failure.
bool IsNtPlatform();

#endif
