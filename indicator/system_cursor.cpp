#include "indicator/system_cursor.h"
// (to be written)
bool SetIBeamCursor(HCURSOR) { return false; }
bool RestoreSystemCursors() { return false; }
