// What the main thread and the caret thread share: the window the main
// thread wants the accessible caret of, and the latest answer. No lock
// guards it: the question is one window and a serial, written with
// interlocked operations; the answer is a record that the caret thread
// writes between two steps of a sequence count and the main thread copies
// only when the count shows no write in between. Neither side ever waits for
// the other here.
#ifndef ORU_CARET_EXCHANGE_H
#define ORU_CARET_EXCHANGE_H

#include <windows.h>

struct CaretAnswer {
    LONG serial;        // of the question it answers; 0 before the first answer
    HWND window;        // the window it was asked for
    bool found;         // the window gave a caret with a height
    RECT screen;        // where, on the screen
    DWORD askedAt;      // GetTickCount as the query began
    DWORD answeredAt;   // and as it ended
};

// Main thread: the window to ask about next (NULL: none, let the kept caret
// object go); returns the question's serial, never 0.
LONG PutCaretQuestion(HWND window);

// Caret thread: the latest question, its window into *window.
LONG TakeCaretQuestion(HWND *window);

// Caret thread: publishes an answer.
void PutCaretAnswer(const CaretAnswer *answer);

// Main thread: copies the latest answer into *answer when one was published
// since the last copy and none is being written; else leaves *answer as it
// was. True when *answer changed.
bool TakeCaretAnswer(CaretAnswer *answer);

// How many answers were published so far: a count that only grows.
LONG PublishedCaretAnswers();

// Both sides: the caret thread is to end.
void AskCaretThreadToEnd();
bool CaretThreadAskedToEnd();

// Back to the state of a fresh process: no question, no answer.
void ResetCaretExchange();

#endif
