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
    bool OtherLanguages;   // made tags for the languages outside the sixteen
    bool CapsLock;         // the Caps Lock mark on the cursor
    bool TextCursor;       // the language's label beside the text cursor
};

// The one record; the first call sets the defaults and loads the file.
Settings *GetSettings();

// Flags 3 (enabled, flags shown), no modifiers, F12, no language file,
// Other Languages, Caps Lock and At the Text Cursor off.
void SetDefaultSettings(Settings *settings);

// Load from / save to the settings file under the running version's section.
void LoadSettings(Settings *settings);
void SaveSettings(Settings *settings);

// The same for a given file and section. Loading leaves the record alone
// when the file does not exist.
void LoadSettingsFrom(const char *file, const char *section, Settings *settings);
void SaveSettingsTo(const char *file, const char *section, const Settings *settings);

bool IsEnabled(const Settings *settings);
bool IsHotKeyOn(const Settings *settings);

// True when a file-system search finds the settings file.
bool SettingsFileExists();

// Whether this start is the program's first: the settings path can be formed
// and no file is there. A start whose settings path cannot be formed is not
// one: such a run never writes the file, so every later start would count
// as first again.
bool IsFirstRun();

// The same for the program in a given directory (ending in its separator).
bool IsFirstRunIn(const char *directory);

// True when a file-system search finds an entry at path.
bool SettingsFileExistsAt(const char *path);

// Writes the settings file path into a buffer of MAX_PATH + 1 characters;
// false (and an empty path) when the path would not fit.
bool SettingsFilePath(char *path);

// The settings file path in a given directory (ending in its separator);
// false (and an empty path) when the directory is empty or the path would be
// longer than MAX_PATH - 1 characters.
bool SettingsFilePathIn(const char *directory, char *path);

// Reads key as a signed decimal number; value changes only when one is found.
bool ReadIniInt(const char *file, const char *section, const char *key, LONG *value);

// Parses the leading signed decimal number of text (white space, optional
// sign, digits; the rest is ignored); false, and value unchanged, when no
// digit is there. Numbers beyond the 32-bit range are clamped to it.
bool ParseIniInt(const char *text, LONG *value);

// A switch key: on only for the value text "1"; absent, empty or any other
// value is off. Writing puts "1", or "0" where the key is already there; an
// absent key stays absent while its switch is off.
bool ReadIniSwitch(const char *file, const char *section, const char *key);
bool WriteIniSwitch(const char *file, const char *section, const char *key, bool on);

// True when the section holds key, whatever its value (an empty one too).
bool IniKeyPresent(const char *file, const char *section, const char *key);

bool WriteIniString(const char *file, const char *section, const char *key, const char *value);
bool WriteIniInt(const char *file, const char *section, const char *key, LONG value);

#endif
