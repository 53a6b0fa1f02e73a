#include "label/label_place.h"

#include "pictures/tag_pictures.h"

// The box of the tag or flag is the one the made tags are cleared in, which
// is where every built-in tag and flag lies too; the mark lies above it,
// inside its columns, and right of the I-beam.
bool LabelPictureArea(int size, bool capsMark, RECT *area)
{
    const TagPictures *pictures = TagPicturesOfSize(size);
    if (pictures == NULL)
        return false;
    area->left = pictures->box.left;
    area->top = pictures->box.top;
    area->right = pictures->box.right + 1;
    area->bottom = pictures->box.bottom + 1;
    if (capsMark && pictures->markTop < area->top)
        area->top = pictures->markTop;
    return true;
}

// A pixel per 32 of the cursor's size, rounded to the nearest.
int LabelMargin(int size)
{
    return (size + 16) / 32;
}

bool LabelSize(int size, bool capsMark, SIZE *label)
{
    RECT area;
    if (!LabelPictureArea(size, capsMark, &area))
        return false;
    int border = 2 * (LABEL_FRAME + LabelMargin(size));
    label->cx = area.right - area.left + border;
    label->cy = area.bottom - area.top + border;
    return true;
}

POINT PlaceLabel(const RECT *caret, int width, int height, const RECT *workArea)
{
    POINT place;
    place.x = caret->right + LABEL_GAP;
    if (place.x + width > workArea->right)
        place.x = caret->left - LABEL_GAP - width;
    // Neither side fits: the work area is narrower than the caret with a
    // label on each side, and the label keeps to it, left edge first.
    if (place.x < workArea->left) {
        place.x = workArea->right - width;
        if (place.x < workArea->left)
            place.x = workArea->left;
    }

    place.y = caret->bottom - height;
    if (place.y + height > workArea->bottom)
        place.y = workArea->bottom - height;
    if (place.y < workArea->top)
        place.y = workArea->top;
    return place;
}
