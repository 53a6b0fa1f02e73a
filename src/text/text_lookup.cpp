#include "text/text_lookup.h"

#include <string.h>

#include "platform/program_handles.h"

char ActiveLanguagePath[MAX_PATH + 1];

int ReadLanguageValue(const char *section, const char *key, char *buffer, int limit)
{
    if (limit <= 0)
        return 0;
    if (limit > LANGUAGE_VALUE_LIMIT)
        limit = LANGUAGE_VALUE_LIMIT;
    buffer[0] = '\0';
    if (ActiveLanguagePath[0] == '\0')
        return 0;
    GetPrivateProfileStringA(section, key, "", buffer, (DWORD)limit, ActiveLanguagePath);
    return lstrlenA(buffer);
}

// The "Strings" value of the active language file when it is not empty,
// else the string table's entry; the empty text when neither has one.
void TextLookup(UINT stringId, char *buffer, int bufferSize)
{
    if (bufferSize <= 0)
        return;
    memset(buffer, 0, (size_t)bufferSize);

    char key[NUMBER_KEY_SIZE];
    memset(key, 0, sizeof(key));
    wsprintfA(key, "%u", stringId);

    int limit = bufferSize < LANGUAGE_VALUE_LIMIT ? bufferSize : LANGUAGE_VALUE_LIMIT;
    if (ReadLanguageValue("Strings", key, buffer, limit) > 0)
        return;

    buffer[0] = '\0';
    LoadStringA(ModuleInstance, stringId, buffer, bufferSize);
}

void AppendCut(char *buffer, size_t size, const char *text)
{
    if (size == 0)
        return;
    size_t used = (size_t)lstrlenA(buffer);
    if (used >= size - 1)
        return;
    size_t length = (size_t)lstrlenA(text);
    if (length > size - 1 - used)
        length = size - 1 - used;
    memcpy(buffer + used, text, length);
    buffer[used + length] = '\0';
}

// A path that cannot be read up to its terminator leaves the active file as it was.
void SetActiveLanguagePath(const char *path)
{
    if (path == NULL || IsBadStringPtrA(path, (UINT_PTR)-1))
        return;
    // At most 260 characters and the terminator, the rest zero-filled.
    memset(ActiveLanguagePath, 0, sizeof(ActiveLanguagePath));
    lstrcpynA(ActiveLanguagePath, path, sizeof(ActiveLanguagePath));
}
