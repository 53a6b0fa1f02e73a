/* A comctl32.dll of the tests' own, put beside the program: when any process
 * loads it, it writes comctl32-loaded.txt beside itself, naming that
 * process's program. It registers no classes and exports nothing, so a
 * dialog that got it instead of the system's would have no common controls. */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    char path[MAX_PATH + 32] = "";
    DWORD length = GetModuleFileNameA(instance, path, MAX_PATH);
    while (length > 0 && path[length - 1] != '\\')
        --length;
    lstrcpyA(path + length, "comctl32-loaded.txt");
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file != INVALID_HANDLE_VALUE) {
        char program[MAX_PATH + 1] = "";
        DWORD written = 0;
        GetModuleFileNameA(NULL, program, MAX_PATH);
        WriteFile(file, program, lstrlenA(program), &written, NULL);
        CloseHandle(file);
    }
    return TRUE;
}
