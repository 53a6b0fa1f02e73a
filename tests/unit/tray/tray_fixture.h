// Shared pieces of the tray menu tests: a hidden window that routes its
// messages like the main window, guards that put process-wide state, the
// settings file and the Run value back, and a closer that ends the modal
// boxes a command opens.
#ifndef TRAYMENU_TRAY_FIXTURE_H
#define TRAYMENU_TRAY_FIXTURE_H

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fakes/fake_world.h"
#include "platform/system_calls.h"
#include "settings/settings.h"
#include "whole_file.h"

// ---- the window -------------------------------------------------------------

// The popup of the latest WM_INITMENUPOPUP the test window received.
extern HMENU LastInitPopup;
extern int InitPopupCount;

// A hidden top-level window whose WM_COMMAND and WM_INITMENUPOPUP go to the
// program's handlers; it does nothing on WM_CREATE or WM_DESTROY.
HWND CreateTestWindow();

// ---- menus ------------------------------------------------------------------

struct ItemMarks {
    bool found;
    bool radio;
    bool checked;
    bool grayed;
    std::string text;
};

// The type, state and text of an item, by command (submenus included).
ItemMarks ReadItem(HMENU menu, UINT commandId);

// Command identifiers of every checked item in menu and its submenus.
std::vector<UINT> CheckedItems(HMENU menu);

// ---- files and registry ---------------------------------------------------------

// The settings file beside the test program: OruQuelt.ini in its directory.
std::string SettingsFileBesideProgram();
bool FileExists(const std::string &path);
void WriteWholeFile(const std::string &path, const std::string &text);

// The Run value the program reads for start with Windows.
bool ReadRunValue(std::string *data);
void WriteRunValue(const std::string &data);
void DeleteRunValue();
std::string ProgramPath();

// A fresh folder under the temporary directory, ending in a backslash.
std::string MakeTempFolder();

// ---- modal boxes ----------------------------------------------------------------

struct SeenBox {
    HWND owner;
    std::string title;
    std::vector<std::string> staticTexts;
    HICON icon;             // the first static that holds an icon
    bool cancelVisible;
    bool hotKeyRegisteredThen;
};

// While a command runs, a thread timer looks for dialog boxes of this thread,
// records each and ends it with EndDialog (so that no dialog procedure has
// to cooperate).
void StartBoxCloser();
std::vector<SeenBox> StopBoxCloser();

// ---- the fixture --------------------------------------------------------------------

// Keeps the settings record, the Sys table, HotKeyRegistered, the change
// detector, the active language file, the settings file and the Run value
// as they were, and gives each case a fresh test window and no settings file.
// The shell, SystemParametersInfoA (World.actionsSeen) and GetCursorPos
// (World.point) are the fake world's, in a fresh world each case.
class TrayTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes a language file with the given body active (in place of an
    // earlier one of the same test).
    void UseLanguageFile(const char *body);

    HWND window = NULL;
    std::string iniPath;

private:
    void DropLanguageFile();

    Settings savedSettings;
    SystemCalls savedSys;
    bool savedHotKeyRegistered = false;
    bool hadIni = false;
    std::string savedIni;
    bool hadRunValue = false;
    std::string savedRunValue;
    std::string languageFile;
};

#endif
