#include "tray/web_site.h"
// (to be written)
void ComposeWebAddress(const char *, char *address) { address[0] = 0; }
void OpenWebAddress(HWND, const char *) {}
void OpenWebSite(HWND) {}
