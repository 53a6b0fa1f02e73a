#include "settings/program_directory.h"

#include <string.h>

static bool IsPathSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Drive ("C:" when the second character is a colon) followed by everything up
// to and including the last backslash or slash. The scan steps over the trail
// bytes of double-byte characters, which may look like a backslash.
void DirectoryOfPath(const char *path, char *directory)
{
    memset(directory, 0, MAX_PATH + 1);

    size_t drive = (path[0] != '\0' && path[1] == ':') ? 2 : 0;
    size_t end = drive;
    size_t i = drive;
    while (path[i] != '\0') {
        if (IsPathSeparator(path[i]))
            end = i + 1;
        if (IsDBCSLeadByte((BYTE)path[i]) && path[i + 1] != '\0')
            i += 2;
        else
            i += 1;
    }
    if (end > MAX_PATH)
        end = MAX_PATH;
    memcpy(directory, path, end);
}

// A module name that fills the whole buffer may have been cut, and a cut name
// would point into some other directory: the directory then stays empty, as
// it does when the name cannot be read at all.
void ProgramDirectory(char *directory)
{
    memset(directory, 0, MAX_PATH + 1);

    char path[MAX_PATH + 1];
    memset(path, 0, sizeof(path));
    DWORD length = GetModuleFileNameA(NULL, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    DirectoryOfPath(path, directory);
}
