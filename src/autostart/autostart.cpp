#include "autostart/autostart.h"

#include <windows.h>
#include <string.h>

#include "platform/ansi_text.h"
#include "platform/program_path.h"
#include "text/ascii_case.h"

// Room for the stored value: 520 bytes offered to the read and one more that
// stays NUL, so the text is terminated even when the data was stored without.
#define STORED_VALUE_SIZE 521
#define STORED_VALUE_READ 520

// The program path (ProgramPath): MAX_PATH characters and the terminator.
#define PROGRAM_PATH_SIZE (MAX_PATH + 1)

// The path in double quotes: two quotes more.
#define QUOTED_PATH_SIZE (PROGRAM_PATH_SIZE + 2)

// The path between double quotes, written into a buffer of QUOTED_PATH_SIZE.
static void QuotePath(const char *path, char *quoted)
{
    memset(quoted, 0, QUOTED_PATH_SIZE);
    size_t length = (size_t)lstrlenA(path);
    quoted[0] = '"';
    memcpy(quoted + 1, path, length);
    quoted[length + 1] = '"';
}

// A double-byte character is compared byte for byte: its second byte may be
// an ASCII letter, which is no letter there.
bool PrefixMatchNoCase(const char *first, const char *second)
{
    const char *p = first;
    const char *q = second;
    while (*p != '\0') {
        const char *next = NextCharacter(p);
        if (next - p == 2) {
            if (p[0] != q[0] || p[1] != q[1])
                return false;
        } else if (UpperAscii(*p) != UpperAscii(*q)) {
            return false;
        }
        q += next - p;
        p = next;
    }
    return true;
}

// Reads the value into stored, a buffer of STORED_VALUE_SIZE bytes.
static bool ReadRunValue(const char *valueName, char *stored)
{
    memset(stored, 0, STORED_VALUE_SIZE);
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, RUN_KEY_PATH, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    DWORD size = STORED_VALUE_READ;
    LONG result = RegQueryValueExA(key, valueName, NULL, NULL, (BYTE *)stored, &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

// The value names this program when its text is a beginning of the program's
// path, plain or in double quotes (the form written for a path with a space).
// The quoted form is held to the same beginning rule as a whole: the quoted
// path itself is on, and so is any beginning of it ("\"C:\Program Files");
// a quoted directory with its closing quote, or the quoted path followed by
// arguments, is not. The program's path never holds a "?" (ProgramPath), so
// a value an earlier version wrote with one, for a character the code page
// lacks, is not this program's.
bool IsAutostartOn(const char *valueName)
{
    char stored[STORED_VALUE_SIZE];
    if (!ReadRunValue(valueName, stored))
        return false;
    char path[PROGRAM_PATH_SIZE];
    if (!ProgramPath(path))
        return false;
    if (PrefixMatchNoCase(stored, path))
        return true;
    char quoted[QUOTED_PATH_SIZE];
    QuotePath(path, quoted);
    return PrefixMatchNoCase(stored, quoted);
}

// A path with a space is written in double quotes: unquoted, the system could
// take "C:\Program" for the program to start.
static bool WriteRunValue(HKEY key, const char *valueName, const char *path)
{
    char data[QUOTED_PATH_SIZE];
    if (FindCharacter(path, ' ') != NULL) {
        QuotePath(path, data);
    } else {
        memset(data, 0, sizeof(data));
        memcpy(data, path, (size_t)lstrlenA(path));
    }
    return RegSetValueExA(key, valueName, 0, REG_SZ, (const BYTE *)data,
                          (DWORD)lstrlenA(data) + 1) == ERROR_SUCCESS;
}

// Without a path the code page spells no value is written: it would start
// nothing, or another folder's program.
bool SetAutostart(bool on, const char *valueName)
{
    char path[PROGRAM_PATH_SIZE];
    if (on && !ProgramPath(path))
        return false;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, RUN_KEY_PATH, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return false;
    bool result;
    if (on)
        result = WriteRunValue(key, valueName, path);
    else
        result = RegDeleteValueA(key, valueName) == ERROR_SUCCESS;
    RegCloseKey(key);
    return result;
}
