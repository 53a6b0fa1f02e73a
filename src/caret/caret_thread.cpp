#include "caret/caret_thread.h"

#include "platform/system_calls.h"
#include "platform/window_kind.h"
#include "caret/accessible_caret.h"
#include "caret/automation_caret.h"
#include "caret/caret_dpi.h"
#include "caret/caret_exchange.h"

struct CaretThreadState {
    bool tried;        // made once; a failure is not tried again
    HANDLE thread;
    HANDLE wake;       // auto-reset: a question, or the end
};

static CaretThreadState Worker;

// The scale of the window asked about last, the caret thread's own.
static CaretScale AskedScale;

// The kind of the window asked about last, read when the questions come to
// another window, the caret thread's own.
struct AskedKindState {
    HWND window;
    WindowKind kind;
};

static AskedKindState AskedKind;

static WindowKind KindOfAskedWindow(HWND window)
{
    if (AskedKind.window != window) {
        AskedKind.window = window;
        AskedKind.kind = WindowKindOf(window);
    }
    return AskedKind.kind;
}

// The work for one question about window (NULL: let the kept caret object
// go): the answer, stamped with the clock.
static void AnswerCaretQuestion(LONG serial, HWND window, CaretAnswer *answer)
{
    CaretAnswer fresh = {};
    fresh.serial = serial;
    fresh.window = window;
    fresh.askedAt = Sys.GetTickCount();
    if (window == NULL) {
        ReleaseAccessibleCaret();
        ReleaseAutomationCaret();
        AskedKind.window = NULL;
    } else {
        fresh.found = LocateAccessibleCaret(window, &fresh.screen);
        // The answer is in the screen coordinates the window's process sees,
        // which are not the program's where that process runs at another scale.
        if (fresh.found)
            AccessibleCaretToScreen(window, &fresh.screen, &AskedScale);
        // UI Automation last, where neither caret is: its answer is in the
        // screen's own pixels. Never of a browser engine's window, which it
        // would keep in its costly accessibility mode: there the accessible
        // caret's answer stands, caret or none.
        if (fresh.found || KindOfAskedWindow(window) == WINDOW_BROWSER)
            ReleaseAutomationCaret();
        else
            fresh.found = LocateAutomationCaret(window, &fresh.screen);
    }
    fresh.answeredAt = Sys.GetTickCount();
    *answer = fresh;
}

// Answers the latest question at each wake until asked to end. A question
// put while one is answered sets the event again, so none is missed; one
// already answered is not asked again.
static DWORD WINAPI CaretThreadMain(LPVOID unused)
{
    bool joined = EnterAccessibility();
    CaretScale none = {};
    AskedScale = none;
    AskedKindState noKind = {};
    AskedKind = noKind;
    LONG answered = 0;
    while (WaitForSingleObject(Worker.wake, INFINITE) == WAIT_OBJECT_0 && !CaretThreadAskedToEnd()) {
        HWND window = NULL;
        LONG serial = TakeCaretQuestion(&window);
        if (serial == answered)
            continue;
        CaretAnswer answer;
        AnswerCaretQuestion(serial, window, &answer);
        PutCaretAnswer(&answer);
        answered = serial;
    }
    ReleaseAutomationCaret();
    LeaveAccessibility(joined);
    return 0;
}

bool StartCaretThread()
{
    if (Worker.thread != NULL)
        return true;
    if (Worker.tried)
        return false;
    Worker.tried = true;
    Worker.wake = CreateEventA(NULL, FALSE, FALSE, NULL);
    if (Worker.wake == NULL)
        return false;
    // The 95 line wants somewhere to write the thread's identifier.
    DWORD id = 0;
    Worker.thread = CreateThread(NULL, 0, CaretThreadMain, NULL, 0, &id);
    if (Worker.thread == NULL) {
        CloseHandle(Worker.wake);
        Worker.wake = NULL;
        return false;
    }
    return true;
}

void WakeCaretThread()
{
    if (Worker.wake != NULL)
        SetEvent(Worker.wake);
}

void StopCaretThread(DWORD waitMs)
{
    if (Worker.thread == NULL)
        return;
    AskCaretThreadToEnd();
    SetEvent(Worker.wake);
    // A thread that does not end in time is inside another program's
    // answer; it must not hold up the program's end, which takes it along.
    // Its handles stay open, as it may still use the event, and no other
    // thread is made after it.
    if (WaitForSingleObject(Worker.thread, waitMs) != WAIT_OBJECT_0) {
        Worker.thread = NULL;
        return;
    }
    CloseHandle(Worker.thread);
    CloseHandle(Worker.wake);
    ResetCaretExchange();
    CaretThreadState none = {};
    Worker = none;
}
