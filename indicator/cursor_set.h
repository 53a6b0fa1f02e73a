// The 32 indicator cursors, each loaded on first use and kept.
#ifndef ORU_CURSOR_SET_H
#define ORU_CURSOR_SET_H

#include <windows.h>

HCURSOR SymbolCursor(int layoutClass);
HCURSOR FlagCursor(int layoutClass);

#endif
