#include "settings/program_directory.h"
// (to be written)
void DirectoryOfPath(const char *, char *directory) { directory[0] = 0; }
void ProgramDirectory(char *directory) { directory[0] = 0; }
