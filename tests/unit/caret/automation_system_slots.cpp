// The places of the client's methods in the tables of the system's own
// header, where it declares the client (mingw-w64 12 and later), read from
// its C declarations; none where it does not.
#define CINTERFACE
#include <windows.h>
#include <ole2.h>
#include <uiautomationclient.h>

#include <stddef.h>

#include "automation_system_slots.h"

#ifdef __IUIAutomation2_INTERFACE_DEFINED__
#define SLOT(vtable, method) { #method, (int)(offsetof(vtable, method) / sizeof(void *)) }

static const SystemSlot Slots[] = {
    SLOT(IUIAutomation2Vtbl, ElementFromHandle),
    SLOT(IUIAutomation2Vtbl, GetFocusedElement),
    SLOT(IUIAutomation2Vtbl, put_ConnectionTimeout),
    SLOT(IUIAutomation2Vtbl, put_TransactionTimeout),
    SLOT(IUIAutomationElementVtbl, GetCurrentPatternAs),
    SLOT(IUIAutomationElementVtbl, get_CurrentProcessId),
    SLOT(IUIAutomationElementVtbl, get_CurrentHasKeyboardFocus),
    SLOT(IUIAutomationElementVtbl, get_CurrentNativeWindowHandle),
    SLOT(IUIAutomationTextRangeArrayVtbl, get_Length),
    SLOT(IUIAutomationTextRangeArrayVtbl, GetElement),
    SLOT(IUIAutomationTextPattern2Vtbl, GetSelection),
    SLOT(IUIAutomationTextPattern2Vtbl, GetCaretRange),
    SLOT(IUIAutomationTextRangeVtbl, GetBoundingRectangles),
    SLOT(IUIAutomationTextRangeVtbl, MoveEndpointByUnit),
};

const SystemSlot *SystemSlots(int *count)
{
    *count = (int)(sizeof(Slots) / sizeof(Slots[0]));
    return Slots;
}
#else
const SystemSlot *SystemSlots(int *count)
{
    *count = 0;
    return NULL;
}
#endif
