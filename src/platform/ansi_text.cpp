/*
 * Walks ANSI strings by whole characters to find a character or a file name, and compares strings
 * byte by byte.
 */
#include "platform/ansi_text.h"

// No code page has a lead byte below 0x80, so ASCII text is read without
// asking the system.
const char *NextCharacter(const char *text)
{
    // A lead byte right before the end counts as one byte, so no walk steps over the terminator.
    if ((BYTE)text[0] >= 0x80 && IsDBCSLeadByte((BYTE)text[0]) && text[1] != '\0')
        return text + 2;
    return text + 1;
}

const char *FindCharacter(const char *text, char c)
{
    for (const char *p = text; *p != '\0'; p = NextCharacter(p))
        if (*p == c)
            return p;
    return NULL;
}

const char *FindLastCharacter(const char *text, char c)
{
    const char *found = NULL;
    for (const char *p = text; *p != '\0'; p = NextCharacter(p))
        if (*p == c)
            found = p;
    return found;
}

const char *FileNameOfPath(const char *path)
{
    const char *name = (path[0] != '\0' && path[1] == ':') ? path + 2 : path;
    for (const char *p = name; *p != '\0'; p = NextCharacter(p))
        if (*p == '\\' || *p == '/')
            name = p + 1;
    return name;
}

bool SameText(const char *first, const char *second)
{
    while (*first != '\0' && *first == *second) {
        ++first;
        ++second;
    }
    // Equal here only if both texts ended together: "ab" against "abc" compares the terminator
    // with 'c'.
    return *first == *second;
}
