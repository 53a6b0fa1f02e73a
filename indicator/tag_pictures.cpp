#include "indicator/tag_pictures.h"

// Generated from res/pictures by tools/mkletters.py.
#include "tag_letters.h"

const TagPictures *TagPicturesOfSize(int size)
{
    for (size_t i = 0; i < sizeof(TagPictureSizes) / sizeof(TagPictureSizes[0]); ++i) {
        if (TagPictureSizes[i]->size == size)
            return TagPictureSizes[i];
    }
    return NULL;
}

const TagLetter *FindTagLetter(const TagPictures *pictures, char letter)
{
    int index;
    if (letter >= 'A' && letter <= 'Z')
        index = letter - 'A';
    else if (letter >= 'a' && letter <= 'z')
        index = 26 + (letter - 'a');
    else
        return NULL;
    return &pictures->letters[index];
}
