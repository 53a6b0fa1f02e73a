// The caret thread: the program's second thread, which asks other programs'
// windows for their accessible caret so that the main thread never waits
// for another program. It is made the first time an accessible caret is
// needed and ends with the program.
//
// The main thread hands it a window through the exchange (caret_exchange.h)
// and wakes it with an event; the thread answers the latest question, then
// waits for the next. Nothing but the exchange is shared.
#ifndef ORU_CARET_THREAD_H
#define ORU_CARET_THREAD_H

#include <windows.h>

// Starts the thread when there is none yet; false when it cannot be made
// (tried once per process).
bool StartCaretThread();

// Wakes the thread for the question just put; nothing while there is none.
void WakeCaretThread();

// Asks the thread to end and waits for it at most waitMs; a thread still
// inside a question then ends with the process, and none is made again.
// After a thread that ended, the next start makes a new one. Nothing when
// none was made.
void StopCaretThread(DWORD waitMs);

#endif
