// The main thread's side of the accessible caret: which answer of the caret
// thread it may use, and when it hands that thread a question. It never
// makes the query and never waits for the thread.
#ifndef ORU_CARET_ASKING_H
#define ORU_CARET_ASKING_H

#include <windows.h>

// The accessible caret of the focus window as the caret thread last found
// it, into *screen; false while no answer for this window is there (the
// thread is still busy with another window, or has not answered yet) or
// the answer found no caret. An answer is used only for the window it was
// asked for, and only if it was asked since the focus came to that window;
// while the focus stays, the last answer stands until a newer one.
//
// Hands the thread a question (starting it the first time) when the focus
// window is another than the one asked about last; and, once the last
// question is answered, when the system saw input since that question was
// made (GetLastInputInfo; where the system has none, at every tick) or
// CARET_ASK_AGAIN_MS passed since its answer. Otherwise the last answer
// stands.
//
// A tick with nothing to hand makes at most two system calls
// (GetLastInputInfo, GetTickCount) and allocates nothing; handing a
// question adds one (SetEvent).
bool AccessibleCaretOf(HWND focus, RECT *screen);

// The accessible caret is not needed now (the focus is elsewhere, or has a
// system caret): the thread is told to let the kept caret object go. No
// system call when nothing is asked about.
void ForgetAccessibleCaret();

// Ends the caret thread (waiting for it at most waitMs) and forgets every
// question and answer; the next question starts a new thread.
void EndCaretAsking(DWORD waitMs);

// A caret moved by its program without any input shows within this time.
#define CARET_ASK_AGAIN_MS 500

#endif
