#include "settings/settings.h"

#include <string.h>

#include "platform/ansi_text.h"
#include "settings/program_directory.h"
#include "settings/section_name.h"

#define KEY_FLAGS           "Flags"
#define KEY_HOTKEY_MODIFIER "HotKeyModifier"
#define KEY_HOTKEY_KEY      "HotKeyKey"
#define KEY_LANG_FILE       "LangFile"
#define KEY_OTHER_LANGUAGES "OtherLanguages"
#define KEY_CAPS_LOCK       "CapsLock"
#define KEY_TEXT_CURSOR     "TextCursor"

#define DEFAULT_FLAGS       (FLAG_ENABLED | FLAG_SHOW_FLAGS)
#define DEFAULT_HOTKEY_KEY  VK_F12

static Settings TheSettings;
static bool SettingsLoaded;

Settings *GetSettings()
{
    if (!SettingsLoaded) {
        // Marked first, so the file is read once even when reading fails.
        SettingsLoaded = true;
        SetDefaultSettings(&TheSettings);
        LoadSettings(&TheSettings);
    }
    return &TheSettings;
}

void SetDefaultSettings(Settings *settings)
{
    memset(settings, 0, sizeof(*settings));
    settings->Flags = DEFAULT_FLAGS;
    settings->HotKeyModifier = 0;
    settings->HotKeyKey = DEFAULT_HOTKEY_KEY;
}

void LoadSettings(Settings *settings)
{
    char path[MAX_PATH + 1];
    if (!SettingsFilePath(path))
        return;
    LoadSettingsFrom(path, SectionName(), settings);
}

void LoadSettingsFrom(const char *file, const char *section, Settings *settings)
{
    if (!SettingsFileExistsAt(file))
        return;
    ReadIniInt(file, section, KEY_FLAGS, &settings->Flags);
    ReadIniInt(file, section, KEY_HOTKEY_MODIFIER, &settings->HotKeyModifier);
    ReadIniInt(file, section, KEY_HOTKEY_KEY, &settings->HotKeyKey);
    memset(settings->LangFile, 0, sizeof(settings->LangFile));
    GetPrivateProfileStringA(section, KEY_LANG_FILE, "", settings->LangFile,
                             sizeof(settings->LangFile), file);
    settings->OtherLanguages = ReadIniSwitch(file, section, KEY_OTHER_LANGUAGES);
    settings->CapsLock = ReadIniSwitch(file, section, KEY_CAPS_LOCK);
    settings->TextCursor = ReadIniSwitch(file, section, KEY_TEXT_CURSOR);
}

// A path that would not fit is never cut: nothing is written then.
void SaveSettings(Settings *settings)
{
    char path[MAX_PATH + 1];
    if (!SettingsFilePath(path))
        return;
    SaveSettingsTo(path, SectionName(), settings);
}

void SaveSettingsTo(const char *file, const char *section, const Settings *settings)
{
    WriteIniInt(file, section, KEY_FLAGS, settings->Flags);
    WriteIniInt(file, section, KEY_HOTKEY_MODIFIER, settings->HotKeyModifier);
    WriteIniInt(file, section, KEY_HOTKEY_KEY, settings->HotKeyKey);
    WriteIniString(file, section, KEY_LANG_FILE, settings->LangFile);
    WriteIniSwitch(file, section, KEY_OTHER_LANGUAGES, settings->OtherLanguages);
    WriteIniSwitch(file, section, KEY_CAPS_LOCK, settings->CapsLock);
    WriteIniSwitch(file, section, KEY_TEXT_CURSOR, settings->TextCursor);
}

bool IsEnabled(const Settings *settings)
{
    return (settings->Flags & FLAG_ENABLED) != 0;
}

bool IsHotKeyOn(const Settings *settings)
{
    return (settings->Flags & FLAG_HOTKEY_ON) != 0;
}

bool SettingsFileExists()
{
    char path[MAX_PATH + 1];
    if (!SettingsFilePath(path))
        return false;
    return SettingsFileExistsAt(path);
}

bool IsFirstRun()
{
    char directory[MAX_PATH + 1];
    ProgramDirectory(directory);
    return IsFirstRunIn(directory);
}

bool IsFirstRunIn(const char *directory)
{
    char path[MAX_PATH + 1];
    if (!SettingsFilePathIn(directory, path))
        return false;
    return !SettingsFileExistsAt(path);
}

bool SettingsFileExistsAt(const char *path)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path, &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}

bool SettingsFilePath(char *path)
{
    char directory[MAX_PATH + 1];
    ProgramDirectory(directory);
    return SettingsFilePathIn(directory, path);
}

// An empty directory (the module name could not be read) is refused as well:
// a bare file name would send the profile functions to the Windows directory.
bool SettingsFilePathIn(const char *directory, char *path)
{
    memset(path, 0, MAX_PATH + 1);
    size_t directoryLength = (size_t)lstrlenA(directory);
    size_t nameLength = sizeof(SETTINGS_FILE_NAME) - 1;
    if (directoryLength == 0 || directoryLength + nameLength > MAX_PATH - 1)
        return false;
    memcpy(path, directory, directoryLength);
    memcpy(path + directoryLength, SETTINGS_FILE_NAME, nameLength);
    return true;
}

// The value is read into a full-size buffer rather than the 11 characters a
// 32-bit number needs, so that over-long texts (leading zeros, huge numbers)
// are parsed whole instead of being cut.
bool ReadIniInt(const char *file, const char *section, const char *key, LONG *value)
{
    char text[MAX_PATH + 1];
    memset(text, 0, sizeof(text));
    GetPrivateProfileStringA(section, key, "", text, sizeof(text), file);
    return ParseIniInt(text, value);
}

static bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Like "%d", except that a number outside the 32-bit range is clamped to
// LONG_MIN / LONG_MAX instead of overflowing.
bool ParseIniInt(const char *text, LONG *value)
{
    const char *p = text;
    while (IsBlank(*p))
        ++p;

    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = (*p == '-');
        ++p;
    }
    if (*p < '0' || *p > '9')
        return false;

    // Magnitude, held one past LONG_MAX at most (enough for LONG_MIN).
    const unsigned long limit = (unsigned long)MAXLONG + 1UL;
    unsigned long magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        unsigned long digit = (unsigned long)(*p - '0');
        if (magnitude > (limit - digit) / 10)
            magnitude = limit;
        else
            magnitude = magnitude * 10 + digit;
    }

    if (negative)
        *value = (magnitude >= limit) ? (LONG)(-MAXLONG - 1) : -(LONG)magnitude;
    else
        *value = (magnitude >= limit) ? MAXLONG : (LONG)magnitude;
    return true;
}

bool ReadIniSwitch(const char *file, const char *section, const char *key)
{
    char text[MAX_PATH + 1];
    memset(text, 0, sizeof(text));
    GetPrivateProfileStringA(section, key, "", text, sizeof(text), file);
    return SameText(text, "1");
}

// An option that is off and has never been on leaves no key behind, so a
// file saved with both options off holds exactly the keys it always held;
// absent reads as off. A key that is there is kept up to date either way.
bool WriteIniSwitch(const char *file, const char *section, const char *key, bool on)
{
    if (!on && !IniKeyPresent(file, section, key))
        return true;
    return WriteIniString(file, section, key, on ? "1" : "0");
}

// The default is a control character that no value of an edited file
// holds, so it comes back only for a key that is not in the section.
bool IniKeyPresent(const char *file, const char *section, const char *key)
{
    char text[MAX_PATH + 1];
    memset(text, 0, sizeof(text));
    GetPrivateProfileStringA(section, key, "\x01", text, sizeof(text), file);
    return !SameText(text, "\x01");
}

bool WriteIniString(const char *file, const char *section, const char *key, const char *value)
{
    if (value == NULL)
        value = "";
    return WritePrivateProfileStringA(section, key, value, file) != FALSE;
}

bool WriteIniInt(const char *file, const char *section, const char *key, LONG value)
{
    char text[16];
    memset(text, 0, sizeof(text));
    wsprintfA(text, "%d", (int)value);
    return WriteIniString(file, section, key, text);
}
