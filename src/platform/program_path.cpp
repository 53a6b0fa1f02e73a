#include "platform/program_path.h"

#include <string.h>

#include "platform/system_calls.h"
#include "platform/windows_version.h"

// Room for the Unicode module name: a long one (up to 32767 characters
// under the "\\?\" prefix) is refused whole rather than cut, and only one
// whose short name fits MAX_PATH is of any use.
#define WIDE_PATH_SIZE 1024

// The same in the code page: two bytes a character at most, and a terminator.
#define ANSI_PATH_SIZE (WIDE_PATH_SIZE * 2 + 1)

// Windows 2000 and later know WC_NO_BEST_FIT_CHARS; NT 4 refuses the flag.
#define WINDOWS_2000_MAJOR 5

// NT 4 converts with best fit: the text converted back must be the one
// given, character for character.
static bool ConvertsBack(const WCHAR *wide, const char *ansi)
{
    WCHAR back[WIDE_PATH_SIZE];
    memset(back, 0, sizeof(back));
    int length = Sys.MultiByteToWideChar(CP_ACP, 0, ansi, -1, back, WIDE_PATH_SIZE);
    if (length == 0)
        return false;
    for (int i = 0; i < length; ++i)
        if (back[i] != wide[i])
            return false;
    return true;
}

// The text in the ANSI code page, into a buffer of ANSI_PATH_SIZE: false
// where a character has no byte of its own (the default character stood in,
// or, on NT 4, a look-alike).
static bool SpellInCodePage(const WCHAR *wide, char *ansi, bool noBestFit)
{
    memset(ansi, 0, ANSI_PATH_SIZE);
    BOOL usedDefault = FALSE;
    int written = Sys.WideCharToMultiByte(CP_ACP, noBestFit ? WC_NO_BEST_FIT_CHARS : 0, wide, -1,
                                          ansi, ANSI_PATH_SIZE - 1, NULL, &usedDefault);
    return written != 0 && !usedDefault && (noBestFit || ConvertsBack(wide, ansi));
}

// The spelled path into a buffer of MAX_PATH + 1, when it is at most
// MAX_PATH - 1 characters long, as GetModuleFileNameA gives one.
static bool TakePath(const char *ansi, char *path)
{
    size_t length = (size_t)lstrlenA(ansi);
    if (length >= MAX_PATH)
        return false;
    memcpy(path, ansi, length + 1);
    return true;
}

static bool HasWideCalls()
{
    return Sys.GetModuleFileNameW != NULL && Sys.GetShortPathNameW != NULL &&
           Sys.WideCharToMultiByte != NULL && Sys.MultiByteToWideChar != NULL;
}

// A name that fills the whole buffer may have been cut, and a cut name
// would point into some other directory. A long name the code page spells
// but the ANSI functions have no room for is refused as GetModuleFileNameA
// would cut it; only one it cannot spell is asked for its short name.
static bool WideProgramPath(char *path, bool noBestFit)
{
    WCHAR wide[WIDE_PATH_SIZE];
    memset(wide, 0, sizeof(wide));
    DWORD length = Sys.GetModuleFileNameW(NULL, wide, WIDE_PATH_SIZE);
    if (length == 0 || length >= WIDE_PATH_SIZE)
        return false;
    char ansi[ANSI_PATH_SIZE];
    if (SpellInCodePage(wide, ansi, noBestFit))
        return TakePath(ansi, path);

    WCHAR shortName[WIDE_PATH_SIZE];
    memset(shortName, 0, sizeof(shortName));
    length = Sys.GetShortPathNameW(wide, shortName, WIDE_PATH_SIZE);
    if (length == 0 || length >= WIDE_PATH_SIZE)
        return false;
    return SpellInCodePage(shortName, ansi, noBestFit) && TakePath(ansi, path);
}

bool ProgramPath(char *path)
{
    memset(path, 0, MAX_PATH + 1);
    OSVERSIONINFOA version;
    if (QueryWindowsVersion(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT) {
        // Every NT has them; without them no name could be trusted.
        return HasWideCalls() && WideProgramPath(path, version.dwMajorVersion >= WINDOWS_2000_MAJOR);
    }
    DWORD length = GetModuleFileNameA(NULL, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        memset(path, 0, MAX_PATH + 1);
        return false;
    }
    return true;
}
