/* A library of the tests' own that makes OruQuelt.exe see one input language
 * for the whole session, as Windows 8 and later have it by default and Wine
 * never does (Wine fails SPI_GETTHREADLOCALINPUTSETTINGS with error 1439).
 *
 * A test has it loaded into the program as a WH_GETMESSAGE hook (the probe's
 * "hook" command). On that load it turns the start of user32's
 * SystemParametersInfoA in the program's process into a jump to
 * AnswerSessionScope: SPI_GETTHREADLOCALINPUTSETTINGS then succeeds and
 * gives FALSE; every other action goes on to SystemParametersInfoW, which
 * does the same as the A function for the actions the program uses (no
 * texts: SPI_SETCURSORS with no data, SPI_GETWORKAREA). The program calls
 * the function through a table of pointers filled at its start, so its
 * import table alone would not do. The library pins itself in the process,
 * since the jump must outlive the hook.
 *
 * Under WINEDEBUG=+relay the loaded user32's export table names Wine's
 * tracing stubs, not the functions; the function's own start is then taken
 * from the export table of the module's file, so that the trace still shows
 * the program's calls with the answers it got.
 *
 * In every other process (the probe loads it to install the hook) it does
 * nothing. */
#include <windows.h>

#ifndef SPI_GETTHREADLOCALINPUTSETTINGS
#define SPI_GETTHREADLOCALINPUTSETTINGS 0x104E
#endif
#define PATCHED_PROGRAM "OruQuelt.exe"

static BOOL WINAPI AnswerSessionScope(UINT action, UINT param, PVOID data, UINT winIni)
{
    if (action == SPI_GETTHREADLOCALINPUTSETTINGS) {
        if (data != NULL)
            *(BOOL *)data = FALSE;
        return TRUE;
    }
    return SystemParametersInfoW(action, param, data, winIni);
}

__declspec(dllexport) LRESULT CALLBACK GetMessageHook(int code, WPARAM wParam, LPARAM lParam)
{
    return CallNextHookEx(NULL, code, wParam, lParam);
}

static const IMAGE_NT_HEADERS *NtHeaders(const BYTE *image)
{
    const IMAGE_DOS_HEADER *dos = (const IMAGE_DOS_HEADER *)image;
    if (dos->e_magic != IMAGE_DOS_SIGNATURE)
        return NULL;
    const IMAGE_NT_HEADERS *nt = (const IMAGE_NT_HEADERS *)(image + dos->e_lfanew);
    return nt->Signature == IMAGE_NT_SIGNATURE ? nt : NULL;
}

/* Where an address of the image (an RVA) lies in the file's bytes; NULL outside every section. */
static const BYTE *FileBytesAt(const BYTE *file, DWORD fileSize, const IMAGE_NT_HEADERS *nt, DWORD rva)
{
    const IMAGE_SECTION_HEADER *section = IMAGE_FIRST_SECTION(nt);
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
        if (rva >= section->VirtualAddress && rva < section->VirtualAddress + section->SizeOfRawData) {
            DWORD offset = section->PointerToRawData + (rva - section->VirtualAddress);
            return offset < fileSize ? file + offset : NULL;
        }
    }
    return NULL;
}

/* The RVA the module's file gives an export by name, or 0: only when the file
 * is the one the module was mapped from (same time stamp and image size). */
static DWORD FileExportRva(HMODULE module, const char *name)
{
    char path[MAX_PATH + 1] = "";
    if (GetModuleFileNameA(module, path, MAX_PATH) == 0)
        return 0;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    DWORD fileSize = GetFileSize(file, NULL);
    HANDLE mapping = CreateFileMappingA(file, NULL, PAGE_READONLY, 0, 0, NULL);
    CloseHandle(file);
    if (mapping == NULL)
        return 0;
    const BYTE *data = (const BYTE *)MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    CloseHandle(mapping);
    if (data == NULL)
        return 0;

    DWORD rva = 0;
    const IMAGE_NT_HEADERS *loaded = NtHeaders((const BYTE *)module);
    const IMAGE_NT_HEADERS *nt = NtHeaders(data);
    if (loaded != NULL && nt != NULL && nt->FileHeader.TimeDateStamp == loaded->FileHeader.TimeDateStamp &&
        nt->OptionalHeader.SizeOfImage == loaded->OptionalHeader.SizeOfImage) {
        DWORD directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT].VirtualAddress;
        const IMAGE_EXPORT_DIRECTORY *exports =
            (const IMAGE_EXPORT_DIRECTORY *)FileBytesAt(data, fileSize, nt, directory);
        const DWORD *names = exports ? (const DWORD *)FileBytesAt(data, fileSize, nt, exports->AddressOfNames) : NULL;
        const WORD *ordinals =
            exports ? (const WORD *)FileBytesAt(data, fileSize, nt, exports->AddressOfNameOrdinals) : NULL;
        const DWORD *functions =
            exports ? (const DWORD *)FileBytesAt(data, fileSize, nt, exports->AddressOfFunctions) : NULL;
        for (DWORD i = 0; names != NULL && ordinals != NULL && functions != NULL && i < exports->NumberOfNames;
             ++i) {
            const char *exported = (const char *)FileBytesAt(data, fileSize, nt, names[i]);
            if (exported != NULL && lstrcmpA(exported, name) == 0) {
                rva = functions[ordinals[i]];
                break;
            }
        }
    }
    UnmapViewOfFile(data);
    return rva;
}

/* Writes a jump to REPLACEMENT over the first five bytes of CODE. */
static BOOL JumpTo(BYTE *code, const void *replacement)
{
    DWORD old = 0;
    if (!VirtualProtect(code, 5, PAGE_EXECUTE_READWRITE, &old))
        return FALSE;
    code[0] = 0xE9;  /* jmp rel32 */
    *(UNALIGNED LONG *)(code + 1) = (LONG)((const BYTE *)replacement - (code + 5));
    VirtualProtect(code, 5, old, &old);
    FlushInstructionCache(GetCurrentProcess(), code, 5);
    return TRUE;
}

static void AnswerInThisProcess(void)
{
    HMODULE pinned = NULL;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                       (LPCSTR)AnswerInThisProcess, &pinned);
    HMODULE user32 = GetModuleHandleA("user32.dll");
    DWORD rva = FileExportRva(user32, "SystemParametersInfoA");
    BYTE *code = rva != 0 ? (BYTE *)user32 + rva : (BYTE *)GetProcAddress(user32, "SystemParametersInfoA");
    if (code != NULL)
        JumpTo(code, AnswerSessionScope);
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH && GetModuleHandleA(PATCHED_PROGRAM) != NULL)
        AnswerInThisProcess();
    return TRUE;
}
