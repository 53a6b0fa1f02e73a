#include "settings/section_name.h"
// (to be written)
const char *SectionNameForVersion(const OSVERSIONINFOA *) { return ""; }
const char *SectionName() { return ""; }
