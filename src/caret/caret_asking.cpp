#include "caret/caret_asking.h"

#include "platform/system_calls.h"
#include "caret/caret_exchange.h"
#include "caret/caret_thread.h"

// What the main thread asked last and the answer it holds.
struct CaretAskingState {
    HWND asked;            // the window of the last question; NULL: none
    LONG serial;           // and its serial; 0: none handed yet
    LONG focusSerial;      // the serial of the first question since the focus came to it
    CaretAnswer answer;    // the latest answer taken from the exchange
};

static CaretAskingState Asking;

static void HandQuestion(HWND window)
{
    Asking.asked = window;
    Asking.serial = PutCaretQuestion(window);
    WakeCaretThread();
}

// The last question is answered: is its answer old? Input since the query
// began may have moved the caret; a caret moved by its own program shows
// after CARET_ASK_AGAIN_MS.
static bool AnswerIsOld()
{
    if (Sys.GetLastInputInfo == NULL)
        return true;
    LASTINPUTINFO input;
    input.cbSize = sizeof(input);
    input.dwTime = 0;
    if (!Sys.GetLastInputInfo(&input))
        return true;
    if ((LONG)(input.dwTime - Asking.answer.askedAt) >= 0)
        return true;
    return Sys.GetTickCount() - Asking.answer.answeredAt >= CARET_ASK_AGAIN_MS;
}

bool AccessibleCaretOf(HWND focus, RECT *screen)
{
    if (!StartCaretThread())
        return false;
    TakeCaretAnswer(&Asking.answer);
    bool answered = Asking.serial != 0 && Asking.answer.serial == Asking.serial;
    if (focus != Asking.asked) {
        HandQuestion(focus);
        Asking.focusSerial = Asking.serial;
    } else if (answered && AnswerIsOld()) {
        HandQuestion(focus);
    }

    // An answer about this window from before the focus last came to it
    // (the focus went elsewhere and back meanwhile) may show a caret that
    // has long moved.
    bool current = Asking.answer.window == focus && (LONG)(Asking.answer.serial - Asking.focusSerial) >= 0;
    if (!current || !Asking.answer.found)
        return false;
    *screen = Asking.answer.screen;
    return true;
}

void ForgetAccessibleCaret()
{
    if (Asking.asked == NULL)
        return;
    HandQuestion(NULL);
}

void EndCaretAsking(DWORD waitMs)
{
    StopCaretThread(waitMs);
    CaretAskingState none = {};
    Asking = none;
}
