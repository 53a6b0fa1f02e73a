// Where the label beside the text cursor goes, which part of an indicator
// cursor it shows and how large the label it sits on is: plain arithmetic,
// no system call.
#ifndef ORU_LABEL_PLACE_H
#define ORU_LABEL_PLACE_H

#include <windows.h>

// The part of an indicator cursor of size x size pixels that the label
// shows, in the cursor's pixels (right and bottom exclusive): the box of the
// tag or flag, and above it the rows of the Caps Lock mark when capsMark is
// set. None of it touches the I-beam. False for a size without pictures.
bool LabelPictureArea(int size, bool capsMark, RECT *area);

// The label: a frame of LABEL_FRAME pixels, inside it a margin of
// LabelMargin(size) pixels of fill on every side, and inside that the
// picture's area. The margin is 1 pixel at 32-pixel cursors, 2 at 48 and 64.
#define LABEL_FRAME 1
int LabelMargin(int size);

// The label's width and height for a cursor of size x size pixels, with or
// without the rows of the Caps Lock mark. False for a size without pictures.
bool LabelSize(int size, bool capsMark, SIZE *label);

// The top-left corner, in screen coordinates, of a label of width x height
// pixels beside the caret's screen rectangle: right of the caret, two pixels
// away, its bottom on the caret's bottom; left of the caret, two pixels
// away, when the right side would leave the work area. Then kept inside the
// work area vertically, and horizontally only when neither side fits.
POINT PlaceLabel(const RECT *caret, int width, int height, const RECT *workArea);

// The gap between the caret and the label, in pixels.
#define LABEL_GAP 2

#endif
