// Display text of a key combination and the failure message built from it.
// Key names are spelled as Wine gives them: "Control", "Shift", "Alt", "F12",
// "Left"...; on Windows they stand for Windows' names of the same keys
// (key_names.h).
#include <windows.h>
#include <string.h>

#include <string>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "key_names.h"
#include "settings/settings.h"
#include "text/language_fixture.h"
#include "hotkey/hotkey.h"

namespace {

std::string Escaped(const std::string &text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

struct SavedSettings {
    Settings saved;
    SavedSettings() : saved(*GetSettings()) {}
    ~SavedSettings() { *GetSettings() = saved; }
};

class HotKeyTextTest : public ::testing::Test {
protected:
    void SetUp() override { ModuleInstance = GetModuleHandleA(NULL); }
};

TEST_F(HotKeyTextTest, NamesModifiersInFixedOrderThenKey)
{
    static const struct {
        LONG key;
        LONG modifiers;
        const char *expected;
    } cases[] = {
        {0, 0, ""},
        {VK_F12, 0, "F12"},
        {VK_F12, MOD_CONTROL | MOD_ALT, "Control+Alt+F12"},
        {VK_F12, MOD_SHIFT | MOD_CONTROL, "Control+Shift+F12"},
        {VK_F12, MOD_ALT | MOD_SHIFT | MOD_CONTROL, "Control+Shift+Alt+F12"},
        {VK_F12, MOD_ALT | MOD_SHIFT, "Shift+Alt+F12"},
        {'A', MOD_ALT, "Alt+A"},
        {'1', MOD_CONTROL, "Control+1"},
        // modifiers alone: the names and an empty key name
        {0, MOD_CONTROL, "Control+"},
        // the Windows key has no name in the text
        {VK_F12, MOD_WIN, "F12"},
        {VK_F12, MOD_WIN | MOD_CONTROL, "Control+F12"},
        // the Windows-key bit does not turn a plain key into an extended one
        {VK_SPACE, MOD_WIN, "space"},
        {VK_RETURN, MOD_WIN, "Return"},
        // keys that share their scan code with the keypad are named as
        // the extended keys they are, not as keypad keys
        {VK_LEFT, MOD_CONTROL, "Control+Left"},
        {VK_UP, 0, "Up"},
        {VK_INSERT, MOD_SHIFT, "Shift+Insert"},
        {VK_DELETE, 0, "Delete"},
        {VK_HOME, 0, "Home"},
        {VK_END, 0, "End"},
        {VK_PRIOR, 0, "Prior"},
        {VK_NEXT, MOD_ALT, "Alt+Next"},
        {VK_DIVIDE, 0, "KP_Divide"},
        {VK_SNAPSHOT, 0, "Print"},
        {VK_NUMLOCK, 0, "Num_Lock"},
        // and the keypad's own keys stay keypad keys
        {VK_MULTIPLY, 0, "KP_Multiply"},
        // a key code above 255 from an edited settings file has no name
        {VK_F12 + 256, 0, ""},
        {VK_F12 + 256, MOD_SHIFT, "Shift+"},
    };
    for (const auto &c : cases) {
        char text[100] = {};
        HotKeyText(text, sizeof(text), c.key, c.modifiers);
        EXPECT_EQ(SystemKeyText(c.expected), text) << "key " << c.key << ", modifiers " << c.modifiers;
    }
}

TEST_F(HotKeyTextTest, AppendsToTextAlreadyThere)
{
    char text[100] = "Disable\t";
    HotKeyText(text, sizeof(text), VK_F12, MOD_CONTROL);
    EXPECT_EQ("Disable\t" + SystemKeyText("Control+F12"), text);

    char nothing[100] = "Enable";
    HotKeyText(nothing, sizeof(nothing), 0, 0);
    EXPECT_STREQ("Enable", nothing);
}

// Every buffer size from one byte to the whole text: inside a name, right
// after one and after its plus sign ("Control", "Control+" at 8 and 9 bytes
// under Wine), and the last letter of the key cut ("...+F1" at 21).
TEST_F(HotKeyTextTest, CutsToBufferAndWritesNothingBeyond)
{
    const std::string whole = SystemKeyText("Control+Shift+Alt+F12");
    for (size_t size = 1; size <= whole.size() + 1; size++) {
        char text[64];
        memset(text, 'Z', sizeof(text));
        text[0] = '\0';
        HotKeyText(text, size, VK_F12, MOD_CONTROL | MOD_SHIFT | MOD_ALT);
        EXPECT_EQ(whole.substr(0, size - 1), text) << "buffer of " << size;
        for (size_t i = size; i < sizeof(text); i++)
            ASSERT_EQ('Z', text[i]) << "byte " << i << " written past a buffer of " << size;
    }
}

TEST_F(HotKeyTextTest, KeyNameUsesTheExtendedMarkAsGiven)
{
    static const struct {
        UINT key;
        bool extended;
        const char *expected;
    } cases[] = {
        {VK_LEFT, false, "KP_Left"},
        {VK_LEFT, true, "Left"},
        {VK_RETURN, false, "Return"},
        {VK_RETURN, true, "KP_Enter"},
        {VK_F12, false, "F12"},
        {VK_CONTROL, false, "Control"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SystemKeyText(c.expected), KeyNameText(c.key, c.extended))
            << "key " << c.key << (c.extended ? " extended" : " plain");
}

// The names the tests spell are the system's own: under Wine the very names
// of each key in the form given; on every system the modifiers and F12, of
// which every combination is made, have names.
TEST_F(HotKeyTextTest, TheTestsKeyNamesAreTheSystems)
{
    if (RunningUnderWine()) {
        for (const NamedKey &key : NamedKeys)
            EXPECT_EQ(key.wineName, SystemKeyName(key.virtualKey, key.extended));
    }
    for (UINT key : {VK_CONTROL, VK_SHIFT, VK_MENU, VK_F12})
        EXPECT_NE("", SystemKeyName(key, false)) << "key " << key << " has no name on this system";
}

TEST_F(HotKeyTextTest, KeyNamesShareOneBuffer)
{
    const char *first = KeyNameText(VK_F12, false);
    const char *second = KeyNameText(VK_SHIFT, false);
    EXPECT_EQ(first, second);
    EXPECT_STREQ("Shift", first) << "the later lookup overwrites the earlier name";
    EXPECT_STREQ("", KeyNameText(VK_F12 + 256, false)) << "an earlier name must not remain";
}

// ---- the message template ------------------------------------------------------

TEST(FormatHotKeyMessage, OnlyOneStringConversionReceivesTheKeyText)
{
    static const struct {
        const char *format;
        const char *expected;
    } cases[] = {
        {"Cant set hot key [%s].", "Cant set hot key [F12]."},
        {"%s", "F12"},
        {"", ""},
        {"no key here", "no key here"},
        {"%s and %s", "F12 and %s"},
        {"%d [%s]", "%d [F12]"},
        {"[%s] %d %x %p %c", "[F12] %d %x %p %c"},
        {"%n%n%n%s", "%n%n%nF12"},
        {"%S %ls [%s]", "%S %ls [F12]"},
        {"%5s [%s]", "%5s [F12]"},
        {"%-20s|%.1s", "%-20s|%.1s"},
        {"%*d %s", "%*d F12"},
        {"100%", "100%"},
        {"%", "%"},
        {"[%s] 100%", "[F12] 100%"},
        {"%%", "%%"},
        {"%%s [%s]", "%%s [F12]"},
        {"%%%s", "%%F12"},
        {"%%%%s", "%%%%s"},
        {"%1$s %s", "%1$s F12"},
        {"\n%s\t", "\nF12\t"},
    };
    for (const auto &c : cases) {
        char message[200];
        memset(message, 'Z', sizeof(message));
        FormatHotKeyMessage(c.format, "F12", message, sizeof(message));
        EXPECT_STREQ(c.expected, message) << "template \"" << Escaped(c.format) << "\"";
    }
}

TEST(FormatHotKeyMessage, KeyTextIsCopiedAsItStands)
{
    char message[200] = {};
    FormatHotKeyMessage("[%s] %s", "%s%n%d%", message, sizeof(message));
    EXPECT_STREQ("[%s%n%d%] %s", message);
}

TEST(FormatHotKeyMessage, CutsToBufferAndWritesNothingBeyond)
{
    static const struct {
        const char *format;
        size_t size;
        const char *expected;
    } cases[] = {
        {"[%s]", 1, ""},
        {"[%s]", 2, "["},
        {"[%s]", 6, "[Cont"},
        {"[%s]", 13, "[Control+F12"},
        {"[%s]", 14, "[Control+F12]"},
        {"%%%%", 3, "%%"},
        {"%%%%", 4, "%%%"},
        {"ab%%", 4, "ab%"},
        {"abcdefgh", 5, "abcd"},
    };
    for (const auto &c : cases) {
        char message[32];
        memset(message, 'Z', sizeof(message));
        FormatHotKeyMessage(c.format, "Control+F12", message, c.size);
        EXPECT_STREQ(c.expected, message) << "template \"" << c.format << "\" in " << c.size;
        for (size_t i = c.size; i < sizeof(message); i++)
            ASSERT_EQ('Z', message[i]) << "byte " << i << " written past a buffer of " << c.size;
    }
}

// ---- the failure message as the program composes it ---------------------------

class FailureMessageTest : public HotKeyTextTest {
protected:
    SavedSettings saved;
};

TEST_F(FailureMessageTest, BuiltInTemplateNamesTheStoredCombination)
{
    GetSettings()->HotKeyKey = VK_F12;
    GetSettings()->HotKeyModifier = MOD_CONTROL | MOD_ALT;
    char message[FAILURE_MESSAGE_SIZE];
    ComposeHotKeyFailureMessage(message);
    EXPECT_EQ("Cant set hot key [" + SystemKeyText("Control+Alt+F12") + "].\n"
              "May be, another applications already used this hot key.",
              std::string(message));
}

TEST_F(FailureMessageTest, LongCombinationIsNamedWhole)
{
    // 22 characters under Wine (24 on Windows): more than 19, which a
    // 20-character key text would cut
    GetSettings()->HotKeyKey = VK_NEXT;
    GetSettings()->HotKeyModifier = MOD_CONTROL | MOD_SHIFT | MOD_ALT;
    char message[FAILURE_MESSAGE_SIZE];
    ComposeHotKeyFailureMessage(message);
    const std::string named = "Cant set hot key [" + SystemKeyText("Control+Shift+Alt+Next") + "].";
    EXPECT_EQ(0, strncmp(message, named.c_str(), named.size())) << message;
}

TEST_F(FailureMessageTest, EmptyCombinationLeavesTheBracketsEmpty)
{
    GetSettings()->HotKeyKey = 0;
    GetSettings()->HotKeyModifier = 0;
    char message[FAILURE_MESSAGE_SIZE];
    ComposeHotKeyFailureMessage(message);
    EXPECT_EQ(0, strncmp(message, "Cant set hot key [].", 20)) << message;
}

TEST_F(FailureMessageTest, TemplateFromLanguageFileIsNeverAFormat)
{
    static const struct {
        const char *value;
        const char *expected;
    } cases[] = {
        {"Taken: %s", "Taken: Shift+F12"},
        {"%s %s %s %s", "Shift+F12 %s %s %s"},
        {"%n%n%n%n [%s]", "%n%n%n%n [Shift+F12]"},
        {"%x%x%x%x%x%x%x%x", "%x%x%x%x%x%x%x%x"},
        {"%d%s%d", "%dShift+F12%d"},
        {"%s%", "Shift+F12%"},
    };
    LanguageFolder folder;
    GetSettings()->HotKeyKey = VK_F12;
    GetSettings()->HotKeyModifier = MOD_SHIFT;
    for (const auto &c : cases) {
        std::string path = folder.Write("hostile.lng", std::string("[General]\r\nLANGUAGE=Hostile\r\n"
                                                                  "[Strings]\r\n6=") +
                                                          c.value + "\r\n");
        ActiveLanguage active(path);
        char message[FAILURE_MESSAGE_SIZE];
        ComposeHotKeyFailureMessage(message);
        EXPECT_STREQ(c.expected, message) << "template \"" << c.value << "\"";
    }
}

TEST_F(FailureMessageTest, LongTemplateIsCutAt99Characters)
{
    LanguageFolder folder;
    std::string value = "[%s]" + std::string(150, 'x');
    std::string path = folder.Write("long.lng", "[Strings]\r\n6=" + value + "\r\n");
    ActiveLanguage active(path);
    GetSettings()->HotKeyKey = VK_F12;
    GetSettings()->HotKeyModifier = 0;
    char message[FAILURE_MESSAGE_SIZE];
    memset(message, 'Z', sizeof(message));
    ComposeHotKeyFailureMessage(message);
    // the template keeps 98 characters of the file's (99 with the
    // terminator), and its "%s" gives way to the three of "F12"
    EXPECT_EQ("[F12]" + std::string(94, 'x'), std::string(message));
}

} // namespace
