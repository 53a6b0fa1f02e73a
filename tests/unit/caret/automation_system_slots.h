// The system header's places of the client's methods (automation_system_slots.cpp).
#ifndef ORU_TEST_AUTOMATION_SYSTEM_SLOTS_H
#define ORU_TEST_AUTOMATION_SYSTEM_SLOTS_H

struct SystemSlot {
    const char *method;
    int slot;          // from 0, QueryInterface
};

// The methods the program calls, in the order of the checks; *count 0 where
// the system's header does not declare the client.
const SystemSlot *SystemSlots(int *count);

#endif
