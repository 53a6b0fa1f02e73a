// The caret that a program tells only UI Automation about (Windows Terminal,
// programs built on WinUI, XAML Islands and UWP): the text range at the caret
// of the focused element, and its place on the screen. The third way, after
// the system caret and the accessible caret have found nothing.
//
// Asked on the caret thread only (caret_thread.h), from a thread in COM
// (EnterAccessibility): the questions cross into the window's process and
// wait for its answer, at most the client's timeouts where the system lets
// them be set (Windows 8 and later).
#ifndef ORU_AUTOMATION_CARET_H
#define ORU_AUTOMATION_CARET_H

#include <windows.h>

// How long the client waits for another program: to reach it, and for one
// answer once connected.
#define AUTOMATION_CONNECTION_TIMEOUT_MS 1000
#define AUTOMATION_TRANSACTION_TIMEOUT_MS 500

// What the system was found to lack, so that it is not asked again: any
// client class (neither can be made: Windows before 7, Vista and XP without
// the platform update), or the newer one. The client's two functions of the
// system (CoCreateInstance of ole32, SafeArrayDestroy of oleaut32) come from
// the call table, whose oleaut32 is loaded at the first question; nothing of
// UI Automation is loaded before it, which comes only where the option is on
// and the focus window has no other caret.
struct AutomationClasses {
    bool noClient;
    bool noClient8;
};

extern AutomationClasses Automation;

// The screen rectangle of the caret of the focused element, when that
// element belongs to window; false where the system has no client, no
// element has the focus, the element belongs to another window, has no text
// pattern, or its caret has no rectangle on a monitor, or a call failed.
//
// The focused element is the one UI Automation says has the focus
// (GetFocusedElement), not the root of window (ElementFromHandle): in the
// programs that need this way the text is a part inside a window of theirs,
// never that window itself. It belongs to window when its own window handle
// is window, or, being a part without one, when its process is window's.
//
// Its caret: the caret range of its second text pattern (GetCaretRange,
// Windows 8 and later), else the first range of its selection; the first
// rectangle of that range that has a height and a width of at least 0. A
// range with no rectangle at all (a caret between two characters) is
// widened to the character after it, whose leading edge is the caret, or
// where there is none, or it has no rectangle either (the line break at the
// end of a line), to the character before it, whose trailing edge is;
// the caret's height is that character's. UI Automation answers in the
// physical pixels of the screen, which the program, aware of the display
// scale, sees as they are: no scale is asked or applied.
//
// The client is made at the first question about window and kept, with the
// focused element and its pattern, while the questions stay about window;
// the element is found again when it no longer has the focus (the caret
// range says it is not active, or the element says it lost the keyboard
// focus) and when a call on it failed.
bool LocateAutomationCaret(HWND window, RECT *screen);

// Lets the kept element, its pattern and the client go; nothing when none is
// kept.
void ReleaseAutomationCaret();

#endif
