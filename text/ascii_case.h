// Case conversion of file names and case-blind comparisons: only the ASCII
// letters change, every other byte (letters of other alphabets included)
// stays as it is.
#ifndef ORU_ASCII_CASE_H
#define ORU_ASCII_CASE_H

inline char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c;
}

inline char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
}

#endif
