#include "wine_check.h"

bool RunningUnderWine(ExportLookup lookUp)
{
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    if (ntdll == NULL)
        return false;
    return lookUp(ntdll, "wine_get_version") != NULL;
}

bool RunningUnderWine()
{
    return RunningUnderWine(ModuleExport);
}
