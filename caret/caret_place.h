// Where the picture beside the text cursor goes, and which part of an
// indicator cursor it shows: plain arithmetic, no system call.
#ifndef ORU_CARET_PLACE_H
#define ORU_CARET_PLACE_H

#include <windows.h>

// The part of an indicator cursor of size x size pixels that the picture
// shows, in the cursor's pixels (right and bottom exclusive): the box of the
// tag or flag, and above it the rows of the Caps Lock mark when capsMark is
// set. None of it touches the I-beam. False for a size without pictures.
bool CaretPictureArea(int size, bool capsMark, RECT *area);

// The top-left corner, in screen coordinates, of a picture of width x height
// pixels beside the caret's screen rectangle: right of the caret, two pixels
// away, its bottom on the caret's bottom; left of the caret, two pixels
// away, when the right side would leave the work area. Then kept inside the
// work area vertically, and horizontally only when neither side fits.
POINT PlaceCaretPicture(const RECT *caret, int width, int height, const RECT *workArea);

// The gap between the caret and the picture, in pixels.
#define CARET_PICTURE_GAP 2

#endif
