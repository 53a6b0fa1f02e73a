#include "wine_check.h"

bool RunningUnderWine(GetProcAddressFunction getProcAddress)
{
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    if (ntdll == NULL)
        return false;
    return getProcAddress(ntdll, "wine_get_version") != NULL;
}

bool RunningUnderWine()
{
    return RunningUnderWine(GetProcAddress);
}
