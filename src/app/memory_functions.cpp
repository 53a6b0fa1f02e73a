// The four memory functions the compiler may call on its own, for a record
// copied or filled too large to do in place, where the program links no C
// runtime to bring them. Byte by byte: the program copies records of a few
// hundred bytes at most, and seldom. This file is compiled without the loop
// recognition that would turn these loops into calls of themselves.
#include <stddef.h>

extern "C" void *memcpy(void *destination, const void *source, size_t size)
{
    unsigned char *to = (unsigned char *)destination;
    const unsigned char *from = (const unsigned char *)source;
    while (size-- != 0)
        *to++ = *from++;
    return destination;
}

// Copies from the end down when the destination lies inside the source.
extern "C" void *memmove(void *destination, const void *source, size_t size)
{
    unsigned char *to = (unsigned char *)destination;
    const unsigned char *from = (const unsigned char *)source;
    if (to > from && to < from + size) {
        while (size-- != 0)
            to[size] = from[size];
    } else {
        while (size-- != 0)
            *to++ = *from++;
    }
    return destination;
}

extern "C" void *memset(void *destination, int value, size_t size)
{
    unsigned char *to = (unsigned char *)destination;
    while (size-- != 0)
        *to++ = (unsigned char)value;
    return destination;
}

// The bytes compare as unsigned: 0x80 is more than 0x7F.
extern "C" int memcmp(const void *first, const void *second, size_t size)
{
    const unsigned char *a = (const unsigned char *)first;
    const unsigned char *b = (const unsigned char *)second;
    for (; size != 0; --size, ++a, ++b)
        if (*a != *b)
            return *a < *b ? -1 : 1;
    return 0;
}
