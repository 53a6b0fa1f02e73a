#include "tray/tray_fixture.h"

#include <stdio.h>
#include <string.h>

#include "app/main_window.h"
#include "pointer/change_detector.h"
#include "text/text_lookup.h"
#include "autostart/autostart.h"
#include "app/commands.h"
#include "hotkey/hotkey.h"
#include "tray/tray_menu.h"

HMENU LastInitPopup;
int InitPopupCount;

static LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        return HandleCommand(window, wParam, lParam);
    case WM_INITMENUPOPUP:
        LastInitPopup = (HMENU)wParam;
        InitPopupCount++;
        return HandleInitMenuPopup(window, wParam, lParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

HWND CreateTestWindow()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = TestWindowProc;
        wc.hInstance = GetModuleHandleA(NULL);
        wc.lpszClassName = "TrayMenuTestWindow";
        registered = RegisterClassA(&wc) != 0;
    }
    return CreateWindowExA(0, "TrayMenuTestWindow", NULL, WS_THICKFRAME, 0, 0, 10, 10,
                           NULL, NULL, GetModuleHandleA(NULL), NULL);
}

// ---- menus ------------------------------------------------------------------

ItemMarks ReadItem(HMENU menu, UINT commandId)
{
    ItemMarks marks = {};
    MENUITEMINFOA info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_STATE;
    if (!GetMenuItemInfoA(menu, commandId, FALSE, &info))
        return marks;
    marks.found = true;
    marks.radio = (info.fType & MFT_RADIOCHECK) != 0;
    marks.checked = (info.fState & MFS_CHECKED) != 0;
    marks.grayed = (info.fState & MFS_GRAYED) != 0;
    char text[256] = "";
    GetMenuStringA(menu, commandId, text, sizeof(text), MF_BYCOMMAND);
    marks.text = text;
    return marks;
}

static void CollectChecked(HMENU menu, std::vector<UINT> *ids)
{
    int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; position++) {
        HMENU sub = GetSubMenu(menu, position);
        if (sub != NULL) {
            CollectChecked(sub, ids);
            continue;
        }
        if (GetMenuState(menu, position, MF_BYPOSITION) & MF_CHECKED)
            ids->push_back(GetMenuItemID(menu, position));
    }
}

std::vector<UINT> CheckedItems(HMENU menu)
{
    std::vector<UINT> ids;
    CollectChecked(menu, &ids);
    return ids;
}

// ---- files and registry ---------------------------------------------------------

std::string ProgramPath()
{
    char path[MAX_PATH + 1] = "";
    GetModuleFileNameA(NULL, path, MAX_PATH);
    return path;
}

std::string SettingsFileBesideProgram()
{
    std::string path = ProgramPath();
    return path.substr(0, path.find_last_of('\\') + 1) + SETTINGS_FILE_NAME;
}

bool FileExists(const std::string &path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void WriteWholeFile(const std::string &path, const std::string &text)
{
    FILE *file = fopen(path.c_str(), "wb");
    ASSERT_TRUE(file != NULL) << "cannot write " << path;
    fwrite(text.data(), 1, text.size(), file);
    fclose(file);
}

bool ReadRunValue(std::string *data)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, RUN_KEY_PATH, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    char buffer[1024] = "";
    DWORD size = sizeof(buffer) - 1;
    LONG status = RegQueryValueExA(key, AUTOSTART_VALUE_NAME, NULL, NULL, (BYTE *)buffer, &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return false;
    *data = buffer;
    return true;
}

void WriteRunValue(const std::string &data)
{
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, RUN_KEY_PATH, 0, NULL, 0,
                                             KEY_ALL_ACCESS, NULL, &key, NULL));
    RegSetValueExA(key, AUTOSTART_VALUE_NAME, 0, REG_SZ, (const BYTE *)data.c_str(),
                   (DWORD)data.size() + 1);
    RegCloseKey(key);
}

void DeleteRunValue()
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, RUN_KEY_PATH, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueA(key, AUTOSTART_VALUE_NAME);
    RegCloseKey(key);
}

std::string MakeTempFolder()
{
    char base[MAX_PATH + 1] = "";
    GetTempPathA(MAX_PATH, base);
    for (unsigned n = GetTickCount();; n++) {
        char folder[MAX_PATH + 1];
        wsprintfA(folder, "%straymenu%08x", base, n);
        if (CreateDirectoryA(folder, NULL))
            return std::string(folder) + "\\";
    }
}

// ---- modal boxes ----------------------------------------------------------------

static std::vector<SeenBox> SeenBoxes;
static UINT_PTR CloserTimer;

static BOOL CALLBACK CollectStatic(HWND child, LPARAM context)
{
    SeenBox *box = (SeenBox *)context;
    char className[32] = "";
    GetClassNameA(child, className, sizeof(className));
    if (lstrcmpiA(className, "Static") != 0)
        return TRUE;
    HICON icon = (HICON)SendMessageA(child, STM_GETICON, 0, 0);
    if (icon != NULL && box->icon == NULL)
        box->icon = icon;
    char text[1024] = "";
    GetWindowTextA(child, text, sizeof(text));
    if (text[0] != '\0')
        box->staticTexts.push_back(text);
    return TRUE;
}

static BOOL CALLBACK CloseDialogBox(HWND window, LPARAM)
{
    char className[32] = "";
    GetClassNameA(window, className, sizeof(className));
    if (strcmp(className, "#32770") != 0 || !IsWindowVisible(window))
        return TRUE;
    SeenBox box = {};
    box.owner = GetWindow(window, GW_OWNER);
    char title[256] = "";
    GetWindowTextA(window, title, sizeof(title));
    box.title = title;
    box.hotKeyRegisteredThen = HotKeyRegistered;
    HWND cancel = GetDlgItem(window, IDCANCEL);
    box.cancelVisible = cancel != NULL && IsWindowVisible(cancel);
    EnumChildWindows(window, CollectStatic, (LPARAM)&box);
    SeenBoxes.push_back(box);

    // Message boxes are dialogs too: EndDialog ends either kind.
    EndDialog(window, IDOK);
    return FALSE;
}

static void CALLBACK CloserTick(HWND, UINT, UINT_PTR, DWORD)
{
    EnumThreadWindows(GetCurrentThreadId(), CloseDialogBox, 0);
}

void StartBoxCloser()
{
    SeenBoxes.clear();
    CloserTimer = SetTimer(NULL, 0, 50, CloserTick);
}

std::vector<SeenBox> StopBoxCloser()
{
    KillTimer(NULL, CloserTimer);
    return SeenBoxes;
}

// ---- the fixture --------------------------------------------------------------------

void TrayTest::SetUp()
{
    ModuleInstance = GetModuleHandleA(NULL);
    savedSettings = *GetSettings();
    savedSys = Sys;
    savedHotKeyRegistered = HotKeyRegistered;
    InstallShellFakes();
    World.restoreResult = TRUE;
    World.cursorPosResult = TRUE;
    Sys.SystemParametersInfoA = FakeSystemParametersInfoA;
    Sys.GetCursorPos = FakeGetCursorPos;

    iniPath = SettingsFileBesideProgram();
    hadIni = FileExists(iniPath);
    if (hadIni) {
        savedIni = ReadWholeFile(iniPath);
        DeleteFileA(iniPath.c_str());
    }
    hadRunValue = ReadRunValue(&savedRunValue);

    window = CreateTestWindow();
    ASSERT_TRUE(window != NULL) << "the test window could not be created";
    LastInitPopup = NULL;
    InitPopupCount = 0;
}

void TrayTest::TearDown()
{
    if (IsWindow(window)) {
        KillTimer(window, 10);
        UnregisterHotKey(window, HOTKEY_ID);
        DestroyWindow(window);
    }
    DropLanguageFile();
    *GetSettings() = savedSettings;
    Sys = savedSys;
    HotKeyRegistered = savedHotKeyRegistered;
    ChangeDetectorReset();

    DeleteFileA(iniPath.c_str());
    if (hadIni)
        WriteWholeFile(iniPath, savedIni);
    if (hadRunValue)
        WriteRunValue(savedRunValue);
    else
        DeleteRunValue();
}

void TrayTest::DropLanguageFile()
{
    if (languageFile.empty())
        return;
    SetActiveLanguagePath("");
    DeleteFileA(languageFile.c_str());
    std::string folder = languageFile.substr(0, languageFile.find_last_of('\\'));
    RemoveDirectoryA(folder.c_str());
    languageFile.clear();
}

// A second file in the same test replaces the first.
void TrayTest::UseLanguageFile(const char *body)
{
    DropLanguageFile();
    languageFile = MakeTempFolder() + "test.lng";
    WriteWholeFile(languageFile, body);
    SetActiveLanguagePath(languageFile.c_str());
}
