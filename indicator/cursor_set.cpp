#include "indicator/cursor_set.h"
// (to be written)
HCURSOR SymbolCursor(int) { return NULL; }
HCURSOR FlagCursor(int) { return NULL; }
