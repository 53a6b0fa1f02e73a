#include "text/ascii_case.h"

#include "platform/ansi_text.h"

void LowerCaseAscii(char *text)
{
    for (char *p = text; *p != '\0'; p = (char *)NextCharacter(p))
        *p = LowerAscii(*p);
}
