#include "tray/web_site.h"

#include <string.h>

#include "app/system_calls.h"
#include "res/resource.h"
#include "text/text_lookup.h"

#define WEB_SCHEME "http://"

void ComposeWebAddress(const char *text, char *address)
{
    const size_t scheme = sizeof(WEB_SCHEME) - 1;
    size_t length = strlen(text);
    if (length > MAX_PATH - scheme)
        length = MAX_PATH - scheme;
    memset(address, 0, MAX_PATH + 1);
    memcpy(address, WEB_SCHEME, scheme);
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
    ComposeWebAddress(site, address);
    OpenWebAddress(owner, address);
}
