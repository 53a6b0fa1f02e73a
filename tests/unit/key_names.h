// Key names in the tests' expected texts. The tests spell them as Wine names
// them ("Control", "Prior", "KP_Divide"); on Windows each name stands for
// what Windows calls the same key in the same form ("Ctrl", "Page Up",
// "Num /" with a US keyboard), asked of the system by the key's virtual-key
// code and extended mark as the table below gives them.
#ifndef ORU_TEST_KEY_NAMES_H
#define ORU_TEST_KEY_NAMES_H

#include <windows.h>

#include <string>

#include "wine_check.h"

struct NamedKey {
    const char *wineName;
    UINT virtualKey;
    bool extended;
};

// Every key name the tests use.
const NamedKey NamedKeys[] = {
    {"Control", VK_CONTROL, false}, {"Shift", VK_SHIFT, false},       {"Alt", VK_MENU, false},
    {"F12", VK_F12, false},         {"A", 'A', false},                {"1", '1', false},
    {"space", VK_SPACE, false},     {"Return", VK_RETURN, false},     {"KP_Enter", VK_RETURN, true},
    {"Left", VK_LEFT, true},        {"KP_Left", VK_LEFT, false},      {"Up", VK_UP, true},
    {"Insert", VK_INSERT, true},    {"Delete", VK_DELETE, true},      {"Home", VK_HOME, true},
    {"End", VK_END, true},          {"Prior", VK_PRIOR, true},        {"Next", VK_NEXT, true},
    {"KP_Divide", VK_DIVIDE, true}, {"Print", VK_SNAPSHOT, true},     {"Num_Lock", VK_NUMLOCK, true},
    {"KP_Multiply", VK_MULTIPLY, false},
};

// The system's name of a key: its scan code in bits 16 to 23 of a key
// message's data, the extended mark in bit 24.
inline std::string SystemKeyName(UINT virtualKey, bool extended)
{
    char name[64] = {};
    LONG data = (LONG)((MapVirtualKeyA(virtualKey, 0) & 0xFF) << 16);
    if (extended)
        data |= 0x1000000;
    GetKeyNameTextA(data, name, sizeof(name));
    return name;
}

// A key combination spelled with Wine's names ("Control+Alt+F12"), as this
// system spells it: the text itself under Wine, else each name between the
// plus signs replaced by this system's name of that key.
inline std::string SystemKeyText(const std::string &wineText)
{
    if (RunningUnderWine())
        return wineText;
    std::string text;
    size_t start = 0;
    for (;;) {
        size_t plus = wineText.find('+', start);
        std::string name = wineText.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        if (!name.empty()) {
            const NamedKey *found = NULL;
            for (const NamedKey &key : NamedKeys) {
                if (name == key.wineName)
                    found = &key;
            }
            text += found != NULL ? SystemKeyName(found->virtualKey, found->extended)
                                  : "(" + name + ": a key the tests do not name)";
        }
        if (plus == std::string::npos)
            return text;
        text += '+';
        start = plus + 1;
    }
}

#endif
