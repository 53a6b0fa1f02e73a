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

// Lower-cases the ASCII letters of text in place, stepping over the
// double-byte characters of the system's code page: in code page 932 the
// second byte of such a character may be a letter (0x83 0x43 is one
// character, whose second byte is "C").
void LowerCaseAscii(char *text);

#endif
