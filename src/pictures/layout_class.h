// Keyboard layout language -> one of the sixteen recognised classes.
#ifndef ORU_LAYOUT_CLASS_H
#define ORU_LAYOUT_CLASS_H

#include <windows.h>

#define LAYOUT_CLASS_COUNT 16
#define LAYOUT_UNRECOGNISED (-1)

// 0 to 15 for a recognised language identifier, -1 for any other.
int ClassifyLayout(LANGID language);

// Resource identifiers of a class's letter-tag and flag cursors (class 0 to 15).
WORD SymbolCursorId(int layoutClass);
WORD FlagCursorId(int layoutClass);

#endif
