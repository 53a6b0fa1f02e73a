// The client interfaces of src/caret/automation_interfaces.h call the places of
// the system's tables that the system's own header names so, where the
// toolchain has that header (mingw-w64 12 and later); a wrong place would
// call another method on Windows, which no fake can show.
#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <string>

#include "automation_system_slots.h"
#include "caret/automation_interfaces.h"

namespace {

// The place of a virtual method in its table, from GCC's pointer to a
// virtual member: one more than the method's offset in the table.
template <class Method> int SlotOf(Method method)
{
    struct {
        uintptr_t pointer;
        ptrdiff_t adjustment;
    } raw;
    static_assert(sizeof(raw) == sizeof(method), "a pointer to a member is two words");
    memcpy(&raw, &method, sizeof(raw));
    return (raw.pointer & 1) != 0 ? (int)((raw.pointer - 1) / sizeof(void *)) : -1;
}

TEST(AutomationInterfaces, EachMethodInTheSystemHeadersPlace)
{
    int count = 0;
    const SystemSlot *system = SystemSlots(&count);
    if (count == 0)
        GTEST_SKIP() << "this toolchain's headers declare no UI Automation client";
    const struct {
        const char *method;
        int slot;
    } ours[] = {
        {"ElementFromHandle", SlotOf(&IUIAutomation2::ElementFromHandle)},
        {"GetFocusedElement", SlotOf(&IUIAutomation2::GetFocusedElement)},
        {"put_ConnectionTimeout", SlotOf(&IUIAutomation2::put_ConnectionTimeout)},
        {"put_TransactionTimeout", SlotOf(&IUIAutomation2::put_TransactionTimeout)},
        {"GetCurrentPatternAs", SlotOf(&IUIAutomationElement::GetCurrentPatternAs)},
        {"get_CurrentProcessId", SlotOf(&IUIAutomationElement::get_CurrentProcessId)},
        {"get_CurrentHasKeyboardFocus", SlotOf(&IUIAutomationElement::get_CurrentHasKeyboardFocus)},
        {"get_CurrentNativeWindowHandle", SlotOf(&IUIAutomationElement::get_CurrentNativeWindowHandle)},
        {"get_Length", SlotOf(&IUIAutomationTextRangeArray::get_Length)},
        {"GetElement", SlotOf(&IUIAutomationTextRangeArray::GetElement)},
        {"GetSelection", SlotOf(&IUIAutomationTextPattern2::GetSelection)},
        {"GetCaretRange", SlotOf(&IUIAutomationTextPattern2::GetCaretRange)},
        {"GetBoundingRectangles", SlotOf(&IUIAutomationTextRange::GetBoundingRectangles)},
        {"MoveEndpointByUnit", SlotOf(&IUIAutomationTextRange::MoveEndpointByUnit)},
    };
    ASSERT_EQ((int)(sizeof(ours) / sizeof(ours[0])), count);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(ours[i].method);
        EXPECT_EQ(std::string(system[i].method), ours[i].method);
        EXPECT_EQ(system[i].slot, ours[i].slot);
    }
}

}  // namespace
