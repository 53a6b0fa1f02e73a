// The sizes the system draws cursors and icons at, for its display scale.
// They are read once, at the first question, which comes at start-up: the
// scale of a running program changes only at the user's next log-on.
#ifndef ORU_DISPLAY_SIZES_H
#define ORU_DISPLAY_SIZES_H

// The sizes the indicator cursors are drawn at; 32 is the size of the first
// image of every cursor resource.
#define CURSOR_SIZE_SMALL   32
#define CURSOR_SIZE_MEDIUM  48
#define CURSOR_SIZE_LARGE   64

// The cursor size nearest to the system's cursor width, the larger one when
// two are equally near.
int ChooseCursorSize(int systemCursorWidth);

// ChooseCursorSize of the system's cursor width (SM_CXCURSOR).
int CursorSize();

// The system's small icon width (SM_CXSMICON): the notification area's icons.
int SmallIconSize();

// The system's large icon width (SM_CXICON).
int LargeIconSize();

#endif
