// The program's own path, in a form the ANSI code page spells exactly.
#ifndef ORU_PROGRAM_PATH_H
#define ORU_PROGRAM_PATH_H

#include <windows.h>

// Writes the full path of the running executable into a buffer of
// MAX_PATH + 1 characters, at most MAX_PATH - 1 of them; false, and the
// buffer empty, when there is none the ANSI functions would find.
//
// On the NT line file names are kept in Unicode, and an ANSI function
// spells a character the code page lacks as "?" or as a look-alike (best
// fit: "Ł" as "L"), which names no file or another one. The path is then
// asked in Unicode and converted without best fit: the long name when every
// character converts, else the short name when that does, else none. On the
// 95 line names are in the code page already.
bool ProgramPath(char *path);

#endif
