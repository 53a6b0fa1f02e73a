// Opening the program's web site in the default browser.
#ifndef ORU_WEB_SITE_H
#define ORU_WEB_SITE_H

#include <windows.h>

#define WEB_SCHEME "http://"

// "http://" followed by text, into a buffer of size characters (size counts
// the terminator): zero-filled first, the text cut to what fits.
void ComposeWebAddress(const char *text, char *address, size_t size);

// Opens an address maximised, with owner as the shell's owner window.
void OpenWebAddress(HWND owner, const char *address);

// Opens "http://" followed by string 4.
void OpenWebSite(HWND owner);

#endif
