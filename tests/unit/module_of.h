// The module whose image holds an address: where a function the call table
// found comes from.
#ifndef ORU_TEST_MODULE_OF_H
#define ORU_TEST_MODULE_OF_H

#include <windows.h>

inline HMODULE ModuleOf(const void *address)
{
    MEMORY_BASIC_INFORMATION region = {};
    if (address == NULL || VirtualQuery(address, &region, sizeof(region)) == 0)
        return NULL;
    return (HMODULE)region.AllocationBase;
}

#endif
