// The two switch keys beside Flags: OtherLanguages and CapsLock.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "settings/settings.h"
#include "temp_folder.h"

namespace {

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
    const char *keys[] = {"OtherLanguages", "CapsLock"};
    for (const char *key : keys) {
        for (const SwitchCase &c : SwitchCases) {
            SCOPED_TRACE(std::string(key) + (c.line ? c.line : " absent"));
            TempFolder folder;
            std::string text = "[WindowsXP]\r\nFlags=3\r\n";
            if (c.line != NULL)
                text += std::string(key) + c.line + "\r\n";
            std::string file = folder.Write("OruQuelt.ini", text);
            Settings s;
            SetDefaultSettings(&s);
            s.OtherLanguages = true;  // the file decides, whatever was there
            s.CapsLock = true;
            LoadSettingsFrom(file.c_str(), "WindowsXP", &s);
            bool otherLanguages = strcmp(key, "OtherLanguages") == 0;
            EXPECT_EQ(otherLanguages && c.on, s.OtherLanguages);
            EXPECT_EQ(!otherLanguages && c.on, s.CapsLock);
            EXPECT_EQ(3, s.Flags);
        }
    }
}

TEST(OptionKeys, DefaultsAreOffAndAMissingFileLeavesThem)
{
    Settings s;
    SetDefaultSettings(&s);
    EXPECT_FALSE(s.OtherLanguages);
    EXPECT_FALSE(s.CapsLock);
    TempFolder folder;
    LoadSettingsFrom(folder.File("OruQuelt.ini").c_str(), "WindowsXP", &s);
    EXPECT_FALSE(s.OtherLanguages);
    EXPECT_FALSE(s.CapsLock);
}

// The section holds CapsLock but no OtherLanguages: a switch that is off
// writes "0" over a key that is there and adds none that is not.
TEST(OptionKeys, SavedAsOneOrZeroInTheirOwnSectionOnly)
{
    const struct { bool otherLanguages, capsLock; const char *expected[2]; } cases[] = {
        {false, false, {"(missing)", "0"}}, {true, false, {"1", "0"}},
        {false, true, {"(missing)", "1"}}, {true, true, {"1", "1"}},
    };
    for (const auto &c : cases) {
        TempFolder folder;
        std::string file = folder.Write("OruQuelt.ini",
            "[Windows98]\r\nOtherLanguages=7\r\nCapsLock=x\r\n[WindowsXP]\r\nCapsLock=junk\r\n");
        Settings s;
        SetDefaultSettings(&s);
        s.OtherLanguages = c.otherLanguages;
        s.CapsLock = c.capsLock;
        SaveSettingsTo(file.c_str(), "WindowsXP", &s);
        char value[32];
        GetPrivateProfileStringA("WindowsXP", "OtherLanguages", "(missing)", value, sizeof(value), file.c_str());
        EXPECT_STREQ(c.expected[0], value);
        GetPrivateProfileStringA("WindowsXP", "CapsLock", "(missing)", value, sizeof(value), file.c_str());
        EXPECT_STREQ(c.expected[1], value);
        GetPrivateProfileStringA("Windows98", "OtherLanguages", "", value, sizeof(value), file.c_str());
        EXPECT_STREQ("7", value) << "another version's section stays";
        GetPrivateProfileStringA("Windows98", "CapsLock", "", value, sizeof(value), file.c_str());
        EXPECT_STREQ("x", value);

        Settings loaded;
        SetDefaultSettings(&loaded);
        LoadSettingsFrom(file.c_str(), "WindowsXP", &loaded);
        EXPECT_EQ(c.otherLanguages, loaded.OtherLanguages);
        EXPECT_EQ(c.capsLock, loaded.CapsLock);
    }
}

// With both options off a save leaves a file exactly as the four keys
// always left it; an option that was on and is switched off is saved as "0".
TEST(OptionKeys, OffSwitchesAddNoKeysButOverwriteAnEarlierOn)
{
    TempFolder folder;
    std::string file = folder.File("OruQuelt.ini");
    Settings s;
    SetDefaultSettings(&s);
    SaveSettingsTo(file.c_str(), "WindowsXP", &s);
    EXPECT_FALSE(IniKeyPresent(file.c_str(), "WindowsXP", "OtherLanguages"));
    EXPECT_FALSE(IniKeyPresent(file.c_str(), "WindowsXP", "CapsLock"));

    s.CapsLock = true;
    SaveSettingsTo(file.c_str(), "WindowsXP", &s);
    s.CapsLock = false;
    SaveSettingsTo(file.c_str(), "WindowsXP", &s);
    char value[32];
    GetPrivateProfileStringA("WindowsXP", "CapsLock", "(missing)", value, sizeof(value), file.c_str());
    EXPECT_STREQ("0", value) << "an option switched off again is saved as off";
    EXPECT_FALSE(IniKeyPresent(file.c_str(), "WindowsXP", "OtherLanguages"));
}

TEST(OptionKeys, KeyPresentTellsAnEmptyValueFromNone)
{
    TempFolder folder;
    std::string file = folder.Write("OruQuelt.ini", "[WindowsXP]\r\nCapsLock=\r\n");
    EXPECT_TRUE(IniKeyPresent(file.c_str(), "WindowsXP", "CapsLock"));
    EXPECT_FALSE(IniKeyPresent(file.c_str(), "WindowsXP", "OtherLanguages"));
    EXPECT_FALSE(IniKeyPresent(file.c_str(), "Windows98", "CapsLock"));
}

// TextCursor is a switch key like the two before it: the same values turn it
// on, it is saved as they are, and it never stands in for either of them.
TEST(OptionKeys, TextCursorReadsAndSavesAsTheOtherSwitches)
{
    for (const SwitchCase &c : SwitchCases) {
        SCOPED_TRACE(std::string("TextCursor") + (c.line ? c.line : " absent"));
        TempFolder folder;
        std::string text = "[WindowsXP]\r\nFlags=3\r\nOtherLanguages=1\r\n";
        if (c.line != NULL)
            text += std::string("TextCursor") + c.line + "\r\n";
        std::string file = folder.Write("OruQuelt.ini", text);
        Settings s;
        SetDefaultSettings(&s);
        EXPECT_FALSE(s.TextCursor) << "off by default";
        s.TextCursor = true;  // the file decides, whatever was there
        LoadSettingsFrom(file.c_str(), "WindowsXP", &s);
        EXPECT_EQ(c.on, s.TextCursor);
        EXPECT_TRUE(s.OtherLanguages);
        EXPECT_FALSE(s.CapsLock);
    }

    // Absent and off: no key. On: "1". Off again: "0". Another version's
    // section keeps its own value.
    const struct { bool on; const char *expected; } saves[] = {
        {false, "(missing)"}, {true, "1"}, {false, "0"},
    };
    TempFolder folder;
    std::string file = folder.Write("OruQuelt.ini", "[Windows98]\r\nTextCursor=x\r\n");
    Settings s;
    SetDefaultSettings(&s);
    for (const auto &save : saves) {
        SCOPED_TRACE(save.expected);
        s.TextCursor = save.on;
        SaveSettingsTo(file.c_str(), "WindowsXP", &s);
        char value[32];
        GetPrivateProfileStringA("WindowsXP", "TextCursor", "(missing)", value, sizeof(value), file.c_str());
        EXPECT_STREQ(save.expected, value);
        GetPrivateProfileStringA("Windows98", "TextCursor", "", value, sizeof(value), file.c_str());
        EXPECT_STREQ("x", value) << "another version's section stays";
        EXPECT_FALSE(IniKeyPresent(file.c_str(), "WindowsXP", "OtherLanguages"));
        EXPECT_FALSE(IniKeyPresent(file.c_str(), "WindowsXP", "CapsLock"));
        Settings loaded;
        SetDefaultSettings(&loaded);
        LoadSettingsFrom(file.c_str(), "WindowsXP", &loaded);
        EXPECT_EQ(save.on, loaded.TextCursor);
    }
}

}  // namespace
