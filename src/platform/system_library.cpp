#include "platform/system_library.h"

#include <string.h>

#include "platform/ansi_text.h"

// A bare name would send the system's search to the program's own folder
// first, and only a few libraries are protected from that search; a program
// started from a folder of downloads would then run whatever library of that
// name lies beside it. The full path leaves the system no choice.
HMODULE LoadSystemLibrary(const char *name)
{
    char path[MAX_PATH + 1];
    memset(path, 0, sizeof(path));
    UINT length = GetSystemDirectoryA(path, MAX_PATH);
    size_t nameLength = (size_t)lstrlenA(name);
    if (length == 0 || length >= MAX_PATH || length + 1 + nameLength > MAX_PATH - 1)
        return NULL;
    // The last byte may be the second one of a double-byte character.
    if (FindLastCharacter(path, '\\') != path + length - 1)
        path[length++] = '\\';
    memcpy(path + length, name, nameLength);
    return LoadLibraryA(path);
}
