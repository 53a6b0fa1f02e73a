#include "settings/program_directory.h"

#include <string.h>

#include "platform/program_path.h"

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

// Empty when the program has no path the ANSI functions would find
// (ProgramPath).
void ProgramDirectory(char *directory)
{
    memset(directory, 0, MAX_PATH + 1);

    char path[MAX_PATH + 1];
    if (!ProgramPath(path))
        return;
    DirectoryOfPath(path, directory);
}
