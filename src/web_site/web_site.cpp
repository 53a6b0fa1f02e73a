/*
 * Looks up the site's text, puts the scheme before it and has the shell open the result.
 */
#include "web_site/web_site.h"

#include <string.h>

#include "platform/system_calls.h"
#include "res/resource.h"
#include "text/text_lookup.h"

void ComposeWebAddress(const char *text, char *address, size_t size)
{
    if (size == 0)
        return;
    // AppendCut adds to the text already there, so the buffer must start empty.
    memset(address, 0, size);
    AppendCut(address, size, WEB_SCHEME);
    AppendCut(address, size, text);
}

void OpenWebAddress(HWND owner, const char *address)
{
    Sys.ShellExecuteA(owner, "open", address, NULL, NULL, SW_SHOWMAXIMIZED);
}

void OpenWebSite(HWND owner)
{
    char site[MAX_PATH];
    // Room for 260 characters and the terminator: the scheme takes 7, leaving 253 for site.
    char address[MAX_PATH + 1];
    memset(site, 0, sizeof(site));
    TextLookup(IDS_SITE, site, sizeof(site));
    ComposeWebAddress(site, address, sizeof(address));
    OpenWebAddress(owner, address);
}
