#include "indicator/layout_class.h"
// (to be written)
int ClassifyLayout(LANGID) { return -1; }
WORD SymbolCursorId(int) { return 0; }
WORD FlagCursorId(int) { return 0; }
