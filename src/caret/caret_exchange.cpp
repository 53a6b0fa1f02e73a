#include "caret/caret_exchange.h"

// The compiler's atomic built-ins: each is a locked instruction or a plain
// aligned access with a full barrier, inside the program, not a call into
// the system (the 95 line's kernel32 has no compare-exchange to call).
struct CaretExchange {
    // Main thread to caret thread.
    volatile LONG questionSerial;
    HWND volatile questionWindow;
    volatile LONG ending;
    // Caret thread to main thread: odd while the answer is being written.
    volatile LONG answerCount;
    CaretAnswer answer;
};

static CaretExchange Exchange;
static LONG CopiedCount;   // main thread: the count of the answer copied last

static LONG LoadShared(volatile LONG *value)
{
    return __atomic_load_n(value, __ATOMIC_SEQ_CST);
}

static void StoreShared(volatile LONG *value, LONG newValue)
{
    __atomic_store_n(value, newValue, __ATOMIC_SEQ_CST);
}

LONG PutCaretQuestion(HWND window)
{
    // The window goes first: a thread that sees the new serial sees it too.
    __atomic_store_n(&Exchange.questionWindow, window, __ATOMIC_SEQ_CST);
    LONG serial = __atomic_add_fetch(&Exchange.questionSerial, 1, __ATOMIC_SEQ_CST);
    if (serial == 0)   // 0 means "no answer yet"; skip it when the count wraps
        serial = __atomic_add_fetch(&Exchange.questionSerial, 1, __ATOMIC_SEQ_CST);
    return serial;
}

// A question put between the two reads names its own window and serial; the
// thread answers this serial for the window it read, and the main thread
// takes such an answer only for that window, and the newer question stays
// pending.
LONG TakeCaretQuestion(HWND *window)
{
    LONG serial = LoadShared(&Exchange.questionSerial);
    *window = __atomic_load_n(&Exchange.questionWindow, __ATOMIC_SEQ_CST);
    return serial;
}

void PutCaretAnswer(const CaretAnswer *answer)
{
    LONG count = LoadShared(&Exchange.answerCount);
    StoreShared(&Exchange.answerCount, count + 1);
    __atomic_thread_fence(__ATOMIC_SEQ_CST);
    Exchange.answer = *answer;
    __atomic_thread_fence(__ATOMIC_SEQ_CST);
    StoreShared(&Exchange.answerCount, count + 2);
}

bool TakeCaretAnswer(CaretAnswer *answer)
{
    LONG before = LoadShared(&Exchange.answerCount);
    if (before == CopiedCount || (before & 1) != 0)
        return false;
    __atomic_thread_fence(__ATOMIC_SEQ_CST);
    CaretAnswer copy = Exchange.answer;
    __atomic_thread_fence(__ATOMIC_SEQ_CST);
    // Written again while copied: the next tick takes the newer one.
    if (LoadShared(&Exchange.answerCount) != before)
        return false;
    *answer = copy;
    CopiedCount = before;
    return true;
}

LONG PublishedCaretAnswers()
{
    return LoadShared(&Exchange.answerCount) / 2;
}

void AskCaretThreadToEnd()
{
    StoreShared(&Exchange.ending, 1);
}

bool CaretThreadAskedToEnd()
{
    return LoadShared(&Exchange.ending) != 0;
}

void ResetCaretExchange()
{
    StoreShared(&Exchange.questionSerial, 0);
    __atomic_store_n(&Exchange.questionWindow, (HWND)NULL, __ATOMIC_SEQ_CST);
    StoreShared(&Exchange.ending, 0);
    StoreShared(&Exchange.answerCount, 0);
    CaretAnswer none = {};
    Exchange.answer = none;
    CopiedCount = 0;
}
