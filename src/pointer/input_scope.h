// Whether each window keeps its own input language or one language serves
// the whole session (the default from Windows 8 on). In session scope the
// next key press goes to the foreground thread's focus whatever window lies
// under the pointer, so that is the thread whose layout the indicator shows.
#ifndef ORU_INPUT_SCOPE_H
#define ORU_INPUT_SCOPE_H

#include <windows.h>

#ifndef SPI_GETTHREADLOCALINPUTSETTINGS
#define SPI_GETTHREADLOCALINPUTSETTINGS 0x104E
#define SPI_SETTHREADLOCALINPUTSETTINGS 0x104F
#endif

// Asks the system once: session scope only when the query succeeds and
// answers FALSE. Systems before Windows 8 do not know the query, and there
// every window keeps its own language. Read at start and again when the
// system says the setting changed; never at a tick.
void ReadInputScope();

// The answer of the last ReadInputScope; false before the first.
bool SessionInputScope();

#endif
