#include "tray/web_site.h"

#include <string.h>

#include "app/system_calls.h"
#include "res/resource.h"
#include "text/text_lookup.h"

void ComposeWebAddress(const char *text, char *address, size_t size)
{
    if (size == 0)
        return;
    memset(address, 0, size);
    size_t scheme = sizeof(WEB_SCHEME) - 1;
    if (scheme > size - 1)
        scheme = size - 1;
    memcpy(address, WEB_SCHEME, scheme);
    size_t length = strlen(text);
    if (length > size - 1 - scheme)
        length = size - 1 - scheme;
    memcpy(address + scheme, text, length);
}

void OpenWebAddress(HWND owner, const char *address)
{
    Sys.ShellExecuteA(owner, "open", address, NULL, NULL, SW_SHOWMAXIMIZED);
}

void OpenWebSite(HWND owner)
{
    char site[MAX_PATH];
    char address[MAX_PATH + 1];
    memset(site, 0, sizeof(site));
    TextLookup(IDS_SITE, site, sizeof(site));
    // The scheme takes 7 of 260 usable characters, so site text past 253 is cut.
    ComposeWebAddress(site, address, sizeof(address));
    OpenWebAddress(owner, address);
}
