// The switch keys beside Flags: OtherLanguages, CapsLock and TextCursor.
#include <gtest/gtest.h>
#include <string>

#include "settings/settings.h"
#include "temp_folder.h"

namespace {

// Each switch key and the member of the record it fills.
struct SwitchKey {
    const char *key;
    bool Settings::*option;
};

const SwitchKey Switches[] = {
    {"OtherLanguages", &Settings::OtherLanguages},
    {"CapsLock", &Settings::CapsLock},
    {"TextCursor", &Settings::TextCursor},
};

const int SwitchCount = sizeof(Switches) / sizeof(Switches[0]);

void SetAllSwitches(Settings *s, bool on)
{
    for (const SwitchKey &sw : Switches)
        s->*sw.option = on;
}

std::string ReadValue(const std::string &file, const char *section, const char *key)
{
    char value[32];
    GetPrivateProfileStringA(section, key, "(missing)", value, sizeof(value), file.c_str());
    return value;
}

struct SwitchCase {
    const char *line;   // the key's line in the section, NULL: no line
    bool on;
};

// Only "1" is on. The profile reader strips blanks around a value, and
// quotes around the whole of it.
const SwitchCase SwitchCases[] = {
    {NULL, false},
    {"=1", true},
    {"=0", false},
    {"=", false},
    {"= 1 ", true},
    {"=\"1\"", true},
    {"=2", false},
    {"=-1", false},
    {"=01", false},
    {"=+1", false},
    {"=1abc", false},
    {"=yes", false},
    {"=on", false},
    {"=true", false},
    {"=0x1", false},
};

TEST(OptionKeys, OnlyOneSwitchesAnOptionOn)
{
    for (const SwitchKey &sw : Switches) {
        for (const SwitchCase &c : SwitchCases) {
            SCOPED_TRACE(std::string(sw.key) + (c.line ? c.line : " absent"));
            TempFolder folder;
            std::string text = "[WindowsXP]\r\nFlags=3\r\n";
            if (c.line != NULL)
                text += std::string(sw.key) + c.line + "\r\n";
            std::string file = folder.Write("OruQuelt.ini", text);
            Settings s;
            SetDefaultSettings(&s);
            SetAllSwitches(&s, true);  // the file decides, whatever was there
            LoadSettingsFrom(file.c_str(), "WindowsXP", &s);
            for (const SwitchKey &seen : Switches)
                EXPECT_EQ(&seen == &sw && c.on, s.*seen.option) << seen.key;
            EXPECT_EQ(3, s.Flags);
        }
    }
}

TEST(OptionKeys, DefaultsAreOffAndAMissingFileLeavesThem)
{
    Settings s;
    SetDefaultSettings(&s);
    for (const SwitchKey &sw : Switches)
        EXPECT_FALSE(s.*sw.option) << sw.key;
    TempFolder folder;
    LoadSettingsFrom(folder.File("OruQuelt.ini").c_str(), "WindowsXP", &s);
    for (const SwitchKey &sw : Switches)
        EXPECT_FALSE(s.*sw.option) << sw.key;
}

// The section holds CapsLock and an empty TextCursor but no OtherLanguages:
// a switch that is off writes "0" over a key that is there and adds none that
// is not. Every combination of the switches, each bit of on one switch.
TEST(OptionKeys, SavedAsOneOrZeroInTheirOwnSectionOnly)
{
    // In Switches order: the key's value in the running version's section
    // (NULL: no line), and in another version's section.
    const struct { const char *value; const char *otherVersion; } keys[SwitchCount] = {
        {NULL, "7"}, {"junk", "x"}, {"", "y"},
    };
    std::string text = "[Windows98]\r\n";
    for (int i = 0; i < SwitchCount; i++)
        text += std::string(Switches[i].key) + "=" + keys[i].otherVersion + "\r\n";
    text += "[WindowsXP]\r\n";
    for (int i = 0; i < SwitchCount; i++)
        if (keys[i].value != NULL)
            text += std::string(Switches[i].key) + "=" + keys[i].value + "\r\n";
    for (int on = 0; on < 1 << SwitchCount; on++) {
        SCOPED_TRACE(testing::Message() << "switches on: " << on);
        TempFolder folder;
        std::string file = folder.Write("OruQuelt.ini", text);
        Settings s;
        SetDefaultSettings(&s);
        for (int i = 0; i < SwitchCount; i++)
            s.*Switches[i].option = (on >> i & 1) != 0;
        SaveSettingsTo(file.c_str(), "WindowsXP", &s);
        for (int i = 0; i < SwitchCount; i++) {
            const char *expected = (on >> i & 1) ? "1" : keys[i].value != NULL ? "0" : "(missing)";
            EXPECT_EQ(expected, ReadValue(file, "WindowsXP", Switches[i].key)) << Switches[i].key;
            EXPECT_EQ(keys[i].otherVersion, ReadValue(file, "Windows98", Switches[i].key))
                << Switches[i].key << ": another version's section stays";
        }

        Settings loaded;
        SetDefaultSettings(&loaded);
        LoadSettingsFrom(file.c_str(), "WindowsXP", &loaded);
        for (int i = 0; i < SwitchCount; i++)
            EXPECT_EQ((on >> i & 1) != 0, loaded.*Switches[i].option) << Switches[i].key;
    }
}

// With every option off a save leaves a file exactly as the four keys
// always left it; an option that was on and is switched off is saved as "0",
// and the others stay absent.
TEST(OptionKeys, OffSwitchesAddNoKeysButOverwriteAnEarlierOn)
{
    for (const SwitchKey &sw : Switches) {
        SCOPED_TRACE(sw.key);
        TempFolder folder;
        std::string file = folder.File("OruQuelt.ini");
        Settings s;
        SetDefaultSettings(&s);
        SaveSettingsTo(file.c_str(), "WindowsXP", &s);
        for (const SwitchKey &absent : Switches)
            EXPECT_FALSE(IniKeyPresent(file.c_str(), "WindowsXP", absent.key)) << absent.key;

        s.*sw.option = true;
        SaveSettingsTo(file.c_str(), "WindowsXP", &s);
        s.*sw.option = false;
        SaveSettingsTo(file.c_str(), "WindowsXP", &s);
        EXPECT_EQ("0", ReadValue(file, "WindowsXP", sw.key)) << "an option switched off again is saved as off";
        for (const SwitchKey &other : Switches)
            if (&other != &sw)
                EXPECT_FALSE(IniKeyPresent(file.c_str(), "WindowsXP", other.key)) << other.key;
    }
}

TEST(OptionKeys, KeyPresentTellsAnEmptyValueFromNone)
{
    TempFolder folder;
    std::string file = folder.Write("OruQuelt.ini", "[WindowsXP]\r\nCapsLock=\r\n");
    EXPECT_TRUE(IniKeyPresent(file.c_str(), "WindowsXP", "CapsLock"));
    EXPECT_FALSE(IniKeyPresent(file.c_str(), "WindowsXP", "OtherLanguages"));
    EXPECT_FALSE(IniKeyPresent(file.c_str(), "Windows98", "CapsLock"));
}

}  // namespace
