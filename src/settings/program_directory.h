// The drive and directory of the running executable.
#ifndef ORU_PROGRAM_DIRECTORY_H
#define ORU_PROGRAM_DIRECTORY_H

#include <windows.h>

// The drive and directory part of a full path, ending in its last separator,
// written into a buffer of MAX_PATH + 1 characters.
void DirectoryOfPath(const char *path, char *directory);

// The program directory, written into a buffer of MAX_PATH + 1 characters;
// empty when the program has no path the code page spells.
void ProgramDirectory(char *directory);

#endif
