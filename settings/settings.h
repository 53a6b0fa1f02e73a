// The settings record and its INI file beside the program.
#ifndef ORU_SETTINGS_H
#define ORU_SETTINGS_H

#include <windows.h>

#define FLAG_ENABLED    1
#define FLAG_SHOW_FLAGS 2
#define FLAG_HOTKEY_ON  4

#define SETTINGS_FILE_NAME "OruQuelt.ini"

struct Settings {
    LONG Flags;
    LONG HotKeyModifier;
    LONG HotKeyKey;
    char LangFile[MAX_PATH + 1];
};

// The one record; the first call sets the defaults and loads the file.
Settings *GetSettings();

void LoadSettings(Settings *settings);
void SaveSettings(Settings *settings);

bool IsEnabled(const Settings *settings);
bool IsHotKeyOn(const Settings *settings);

// True when a file-system search finds the settings file.
bool SettingsFileExists();

// Writes the settings file path into a buffer of MAX_PATH + 1 characters;
// false (and an empty path) when the path would not fit.
bool SettingsFilePath(char *path);

// Reads key as a signed decimal number; value changes only when one is found.
bool ReadIniInt(const char *file, const char *section, const char *key, LONG *value);

// Parses the leading signed decimal number of text; false when there is none.
bool ParseIniInt(const char *text, LONG *value);

bool WriteIniString(const char *file, const char *section, const char *key, const char *value);
bool WriteIniInt(const char *file, const char *section, const char *key, LONG value);

#endif
