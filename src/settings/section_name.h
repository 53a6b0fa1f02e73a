// The settings section of the running Windows version.
#ifndef ORU_SECTION_NAME_H
#define ORU_SECTION_NAME_H

#include <windows.h>

// The section name of a version record ("" for versions outside the table).
const char *SectionNameForVersion(const OSVERSIONINFOA *info);

// The running version's section name, cached once it is non-empty.
const char *SectionName();

#endif
