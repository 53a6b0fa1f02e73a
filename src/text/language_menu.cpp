#include "text/language_menu.h"

#include <string.h>

#include "platform/ansi_text.h"
#include "res/resource.h"
#include "settings/program_directory.h"
#include "settings/settings.h"
#include "text/ascii_case.h"
#include "text/text_lookup.h"
#include "platform/menu_item.h"

// Language items take the identifiers IDM_LANG_FIRST + catalogue index. A
// WM_COMMAND carries only the low 16 bits of a menu identifier, and no other
// command lies above IDM_LANG_FIRST, so the list may run up to 0xFFFE: at
// most 0xFFFF - IDM_LANG_FIRST = 25523 files are listed (more would never fit
// on a screen anyway). The command handler accepts every identifier the item
// map holds, so each listed file can be chosen.
#define LANGUAGE_ID_CEILING 0xFFFF
#define LANGUAGE_ITEM_LIMIT (LANGUAGE_ID_CEILING - IDM_LANG_FIRST)

// The files found beside the program, in the order of the search: the name
// each is opened by (a copy on the process heap), and whether that is its
// short name, its own being one the code page cannot spell. Searched for
// while empty, then kept until the process ends.
struct CatalogueEntry {
    char *Name;
    bool ByShortName;
};
static CatalogueEntry *Catalogue;
static int CatalogueCount;
static int CatalogueCapacity;

// The items of the latest build: menu identifier and an owned copy of the
// file name, in the order of their identifiers.
struct LanguageItem {
    UINT Id;
    char *FileName;
};
static LanguageItem *ItemMap;
static int ItemCount;
static int ItemCapacity;

// Grows an array on the process heap so that it can take one more element.
static bool MakeRoom(void **array, int *capacity, int count, size_t elementSize)
{
    if (count < *capacity)
        return true;
    int grown = *capacity == 0 ? 16 : *capacity * 2;
    SIZE_T bytes = (SIZE_T)grown * elementSize;
    void *larger = *array == NULL ? HeapAlloc(GetProcessHeap(), 0, bytes)
                                  : HeapReAlloc(GetProcessHeap(), 0, *array, bytes);
    if (larger == NULL)
        return false;
    *array = larger;
    *capacity = grown;
    return true;
}

// A copy of text on the process heap, or NULL.
static char *HeapCopy(const char *text)
{
    SIZE_T size = (SIZE_T)lstrlenA(text) + 1;
    char *copy = (char *)HeapAlloc(GetProcessHeap(), 0, size);
    if (copy != NULL)
        memcpy(copy, text, size);
    return copy;
}

static void AppendCatalogueEntry(const char *name, bool byShortName)
{
    if (CatalogueCount >= LANGUAGE_ITEM_LIMIT)
        return;
    if (!MakeRoom((void **)&Catalogue, &CatalogueCapacity, CatalogueCount, sizeof(CatalogueEntry)))
        return;
    char *copy = HeapCopy(name);
    if (copy == NULL)
        return;
    Catalogue[CatalogueCount].Name = copy;
    Catalogue[CatalogueCount].ByShortName = byShortName;
    ++CatalogueCount;
}

static void EmptyItemMap()
{
    for (int i = 0; i < ItemCount; ++i)
        HeapFree(GetProcessHeap(), 0, ItemMap[i].FileName);
    ItemCount = 0;
}

static void RecordItem(UINT id, const char *fileName)
{
    if (!MakeRoom((void **)&ItemMap, &ItemCapacity, ItemCount, sizeof(LanguageItem)))
        return;
    char *copy = HeapCopy(fileName);
    if (copy == NULL)
        return;
    ItemMap[ItemCount].Id = id;
    ItemMap[ItemCount].FileName = copy;
    ++ItemCount;
}

// ProgramDirectory followed by name, in a zero-filled buffer of MAX_PATH + 1;
// false, and the path empty, when the program has no directory (a bare name
// would be looked for in the current directory).
static bool ProgramFilePath(const char *name, char *path)
{
    char directory[MAX_PATH + 1];
    memset(directory, 0, sizeof(directory));
    ProgramDirectory(directory);
    memset(path, 0, MAX_PATH + 1);
    if (directory[0] == '\0')
        return false;
    AppendCut(path, MAX_PATH + 1, directory);
    AppendCut(path, MAX_PATH + 1, name);
    return true;
}

// A name the code page cannot spell comes with a "?" for each character it
// lacks, which names no file: such a file is opened by its short name, and
// left out when it has none.
static void CatalogueFoundFile(const WIN32_FIND_DATAA *found)
{
    if (FindCharacter(found->cFileName, '?') == NULL)
        AppendCatalogueEntry(found->cFileName, false);
    else if (found->cAlternateFileName[0] != '\0' && FindCharacter(found->cAlternateFileName, '?') == NULL)
        AppendCatalogueEntry(found->cAlternateFileName, true);
}

static void SearchLanguageFiles()
{
    char pattern[MAX_PATH + 1];
    if (!ProgramFilePath("*.lng", pattern))
        return;

    WIN32_FIND_DATAA found;
    memset(&found, 0, sizeof(found));
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        CatalogueFoundFile(&found);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// The file name and extension of LangFile, lower-cased; empty when LangFile is.
static void CurrentFileName(char *name)
{
    memset(name, 0, MAX_PATH + 1);
    const char *langFile = GetSettings()->LangFile;
    if (langFile[0] == '\0')
        return;
    AppendCut(name, MAX_PATH + 1, FileNameOfPath(langFile));
    LowerCaseAscii(name);
}

// The name a file is listed under when its "LANGUAGE" value is not used: the
// file name part of path up to its last dot, lower-cased, first letter upper-cased.
static void NameFromFile(const char *path, char *displayName)
{
    const char *name = FileNameOfPath(path);
    const char *dot = FindLastCharacter(name, '.');
    size_t length = dot != NULL ? (size_t)(dot - name) : (size_t)lstrlenA(name);
    memset(displayName, 0, MAX_PATH + 1);
    memcpy(displayName, name, length);
    LowerCaseAscii(displayName);
    displayName[0] = UpperAscii(displayName[0]);
}

void InitLanguagePopup(HMENU popup)
{
    if (GetMenuItemCount(popup) == 1 && GetMenuItemID(popup, 0) == IDM_LANG_DEFAULT)
        BuildLanguageMenu(popup);
}

void BuildLanguageMenu(HMENU popup)
{
    if (CatalogueCount == 0)
        SearchLanguageFiles();

    EmptyItemMap();

    char current[MAX_PATH + 1];
    CurrentFileName(current);

    bool anyCurrent = false;
    for (int index = 0; index < CatalogueCount; ++index) {
        const CatalogueEntry *entry = &Catalogue[index];
        char compared[MAX_PATH + 1];
        memset(compared, 0, sizeof(compared));
        AppendCut(compared, sizeof(compared), entry->Name);
        LowerCaseAscii(compared);
        bool isCurrent = SameText(compared, current);
        if (isCurrent)
            anyCurrent = true;
        AppendLanguageItem(popup, index, entry->Name, isCurrent || entry->ByShortName);
        if (isCurrent)
            SetMenuItemRadioCheck(true, IDM_LANG_FIRST + (UINT)index, popup);
    }

    if (!anyCurrent)
        SetMenuItemRadioCheck(true, IDM_LANG_DEFAULT, popup);
}

void AppendLanguageItem(HMENU popup, int index, const char *fileName, bool readsLanguageName)
{
    char path[MAX_PATH + 1];
    ProgramFilePath(fileName, path);

    char displayName[MAX_PATH + 1];
    memset(displayName, 0, sizeof(displayName));
    if (readsLanguageName && path[0] != '\0')
        GetPrivateProfileStringA("General", "LANGUAGE", "", displayName, MAX_PATH, path);
    if (displayName[0] == '\0')
        NameFromFile(fileName, displayName);

    UINT id = IDM_LANG_FIRST + (UINT)index;
    AppendMenuA(popup, MF_STRING, id, displayName);
    RecordItem(id, fileName);
}

bool HandleLanguageCommand(WPARAM commandId)
{
    UINT command = LOWORD(commandId);
    if (command == IDM_LANG_DEFAULT) {
        UseBuiltInTexts();
        return true;
    }
    const char *fileName = LanguageItemFile(command);
    if (fileName == NULL)
        return false;

    char path[MAX_PATH + 1];
    if (!ProgramFilePath(fileName, path))
        return false;
    SetActiveLanguagePath(path);
    memcpy(GetSettings()->LangFile, path, sizeof(path));
    return true;
}

void UseBuiltInTexts()
{
    memset(GetSettings()->LangFile, 0, sizeof(GetSettings()->LangFile));
    SetActiveLanguagePath("");
}

int LanguageCatalogueCount()
{
    return CatalogueCount;
}

const char *LanguageCatalogueEntry(int index)
{
    if (index < 0 || index >= CatalogueCount)
        return NULL;
    return Catalogue[index].Name;
}

const char *LanguageItemFile(UINT commandId)
{
    if (commandId < IDM_LANG_FIRST)
        return NULL;
    for (int i = 0; i < ItemCount; ++i)
        if (ItemMap[i].Id == commandId)
            return ItemMap[i].FileName;
    return NULL;
}
