// Reading a whole file into a string, for the unit test programs.
#ifndef ORU_TEST_WHOLE_FILE_H
#define ORU_TEST_WHOLE_FILE_H

#include <stdio.h>

#include <string>

// The file's bytes; empty when it cannot be opened.
inline std::string ReadWholeFile(const std::string &path)
{
    std::string bytes;
    FILE *file = fopen(path.c_str(), "rb");
    if (file == NULL)
        return bytes;
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof(chunk), file)) > 0)
        bytes.append(chunk, got);
    fclose(file);
    return bytes;
}

#endif
