// target_window: what the end-to-end tests' target windows have in common:
// a captioned top-level window of a class of their own, with the I-beam over
// a white client area, placed with --at; a caret painted black there, which
// moves 8 pixels to the right with each WM_CHAR and as a test's messages say;
// and the message loop.
#ifndef ORU_E2E_TARGET_WINDOW_H
#define ORU_E2E_TARGET_WINDOW_H

#include <windows.h>

#define CARET_STEP 8
// Messages a test posts to a target.
#define WM_MOVE_CARET (WM_APP + 1)    // (dx, dy): the caret moves by dx, dy pixels
#define WM_COME_FORWARD (WM_APP + 4)  // the window comes to the front and takes the focus

extern HWND TargetWindow;
extern RECT CaretInClient;  // the painted caret, in the window's client coordinates

// Reads "--at X Y W H" at the start of the arguments after the program's
// name, if it stands there, into placement as left, top, width and height;
// gives how many arguments it read (5 or 0).
int ReadPlacement(int argc, char **argv, RECT *placement);

// Reads "--class NAME" at the start of the arguments after the program's
// name, if it stands there, into *className (a class of another program's
// name: "ConsoleWindowClass", "Chrome_WidgetWin_1"); gives how many
// arguments it read (2 or 0).
int ReadClassName(int argc, char **argv, const char **className);

// Reads the caret's X Y W H from four arguments into CaretInClient.
void ReadCaret(char **arguments);

// Registers the window class and creates the window, not yet shown, at the
// placement ReadPlacement reads; NULL where it cannot.
HWND CreateTargetWindow(const char *className, const char *title, WNDPROC procedure, const RECT *placement);

// Shows the window and prints "client L T R B" (its client area on the
// screen) and "window 0x...".
void ShowTargetWindow(HWND window);

// The caret on the screen.
RECT CaretOnScreen();

// Moves the painted caret by dx, dy pixels and has both its places painted again.
void MovePaintedCaret(int dx, int dy);

// Answers WM_PAINT: the caret in black where it is shown.
void PaintCaret(HWND window, bool shown);

// Runs the thread's messages until WM_QUIT.
void RunMessages();

#endif
