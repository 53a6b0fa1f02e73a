/* soak_driver: drives and measures a running Oru Quelt from inside its Wine
 * prefix, and stands in for it as a minimal program making the same system
 * calls, so that growth caused by the platform can be told from growth caused
 * by the program.
 *
 *   soak_driver figures             pid, GDI and USER objects, kernel handles
 *                                   of the process owning the main window
 *   soak_driver ticks N             sends N WM_TIMER (identifier 10) to the
 *                                   main window, each waited for
 *   soak_driver toggles N           sends N pairs of the display-mode commands,
 *                                   each followed by a WM_TIMER: N * 2 installs
 *   soak_driver exit                posts the Exit command to the main window
 *   soak_driver layout              the keyboard layout of this thread
 *   soak_driver mimic PATH N [EXE]  a minimal program: makes the calls of a
 *                                   few poll ticks of PATH (steady,
 *                                   unrecognised or install), prints "ready"
 *                                   and its figures, waits for a line on its
 *                                   input, makes the calls of N more ticks,
 *                                   prints "done" and its figures, waits for
 *                                   another line and ends; the install path
 *                                   installs cursors 102 and 104 of EXE in
 *                                   turn (the system I-beam without EXE);
 *                                   install-destroyed also destroys each copy
 *                                   after the install, as Windows NT does
 *
 * Figures print as "figures pid P gdi G user U handles H kernel K windows W":
 * G and U from GetGuiResources, H from GetProcessHandleCount (a figure the
 * system does not answer shows as "-" and the error number), K the entries of
 * the system's handle list that the process owns (-1: no list), W the windows
 * of the process.
 */
#define _WIN32_WINNT 0x0601
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAIN_CLASS "Oru Language Tray Window Class"
#define TIMER_POLL 10
#define IDM_AS_FLAGS 40002
#define IDM_AS_SYMBOLS 40003
#define IDM_EXIT 40004
#define WARM_UP_TICKS 1000
#ifndef OCR_IBEAM
#define OCR_IBEAM 32513
#endif

typedef BOOL (WINAPI *HandleCountFunction)(HANDLE process, PDWORD count);
typedef BOOL (WINAPI *SetSystemCursorFunction)(HCURSOR cursor, DWORD id);
typedef LONG (WINAPI *QuerySystemFunction)(ULONG kind, PVOID data, ULONG size, PULONG needed);

/* One entry of the system's handle list (SystemHandleInformation, 16). */
struct HandleEntry {
    ULONG OwnerPid;
    BYTE ObjectType;
    BYTE HandleFlags;
    USHORT HandleValue;
    PVOID ObjectPointer;
    ULONG AccessMask;
};

/* Kernel handles the process holds, counted in the system's handle list;
 * -1 when the system gives no list. */
static long CountKernelHandles(DWORD pid)
{
    QuerySystemFunction query = (QuerySystemFunction)(void (*)(void))
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation");
    ULONG size = 1 << 16;
    long count = -1;
    if (query == NULL)
        return -1;
    for (;;) {
        ULONG needed = 0;
        BYTE *data = (BYTE *)malloc(size);
        LONG status;
        if (data == NULL)
            return -1;
        status = query(16, data, size, &needed);
        if (status == (LONG)0xC0000004) {
            free(data);
            size = (needed > size ? needed : size) * 2;
            continue;
        }
        if (status == 0) {
            ULONG total = *(ULONG *)data, i;
            struct HandleEntry *entries = (struct HandleEntry *)(data + sizeof(ULONG_PTR));
            count = 0;
            for (i = 0; i < total; ++i)
                if (entries[i].OwnerPid == pid)
                    ++count;
        }
        free(data);
        return count;
    }
}

struct WindowCount {
    DWORD pid;
    long count;
};

static BOOL CALLBACK CountWindow(HWND window, LPARAM data)
{
    struct WindowCount *windows = (struct WindowCount *)data;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == windows->pid) {
        ++windows->count;
        EnumChildWindows(window, CountWindow, data);
    }
    return TRUE;
}

/* Top-level and child windows of the process: the USER objects another
 * process can see. */
static long CountWindows(DWORD pid)
{
    struct WindowCount windows;
    windows.pid = pid;
    windows.count = 0;
    EnumWindows(CountWindow, (LPARAM)&windows);
    return windows.count;
}

static void PrintFigures(HANDLE process, DWORD pid)
{
    DWORD gdi, user, handles = 0;
    HandleCountFunction handleCount;

    SetLastError(0);
    gdi = GetGuiResources(process, GR_GDIOBJECTS);
    printf("figures pid %lu gdi ", (unsigned long)pid);
    if (gdi == 0 && GetLastError() != 0)
        printf("-%lu", (unsigned long)GetLastError());
    else
        printf("%lu", (unsigned long)gdi);

    SetLastError(0);
    user = GetGuiResources(process, GR_USEROBJECTS);
    printf(" user ");
    if (user == 0 && GetLastError() != 0)
        printf("-%lu", (unsigned long)GetLastError());
    else
        printf("%lu", (unsigned long)user);

    handleCount = (HandleCountFunction)(void (*)(void))
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetProcessHandleCount");
    printf(" handles ");
    if (handleCount == NULL)
        printf("-0");
    else if (!handleCount(process, &handles))
        printf("-%lu", (unsigned long)GetLastError());
    else
        printf("%lu", (unsigned long)handles);
    printf(" kernel %ld windows %ld\n", CountKernelHandles(pid), CountWindows(pid));
    fflush(stdout);
}

static HWND FindMainWindow(void)
{
    HWND window = FindWindowA(MAIN_CLASS, NULL);
    if (window == NULL) {
        printf("error no main window\n");
        exit(1);
    }
    return window;
}

static int Figures(void)
{
    HWND window = FindMainWindow();
    DWORD pid = 0;
    HANDLE process;
    GetWindowThreadProcessId(window, &pid);
    process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid);
    if (process == NULL) {
        printf("error OpenProcess %lu\n", (unsigned long)GetLastError());
        return 1;
    }
    PrintFigures(process, pid);
    CloseHandle(process);
    return 0;
}

static int Ticks(long count)
{
    HWND window = FindMainWindow();
    DWORD start = GetTickCount();
    long i;
    for (i = 0; i < count; ++i) {
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutA(window, WM_TIMER, TIMER_POLL, 0, SMTO_NORMAL, 5000, &result)) {
            printf("error tick %ld not answered (%lu)\n", i, (unsigned long)GetLastError());
            return 1;
        }
    }
    printf("ticks %ld ms %lu\n", count, (unsigned long)(GetTickCount() - start));
    return 0;
}

static int Toggles(long count)
{
    HWND window = FindMainWindow();
    DWORD start = GetTickCount();
    long i;
    for (i = 0; i < count; ++i) {
        SendMessageA(window, WM_COMMAND, (i & 1) ? IDM_AS_FLAGS : IDM_AS_SYMBOLS, 0);
        SendMessageA(window, WM_TIMER, TIMER_POLL, 0);
    }
    SendMessageA(window, WM_COMMAND, IDM_AS_FLAGS, 0);
    printf("toggles %ld ms %lu\n", count, (unsigned long)(GetTickCount() - start));
    return 0;
}

static void WaitForLine(void)
{
    char line[64];
    if (fgets(line, sizeof(line), stdin) == NULL)
        exit(0);
}

/* One poll tick's system calls, as the program makes them on each path;
 * the install path installs the two kept cursors in turn. */
static void MimicTick(const char *path, HCURSOR *kept, long tick)
{
    POINT point;
    HWND window;
    DWORD thread;
    if (!GetCursorPos(&point))
        return;
    window = WindowFromPoint(point);
    if (!IsWindow(window))
        return;
    thread = GetWindowThreadProcessId(window, NULL);
    GetKeyboardLayout(thread);
    if (strcmp(path, "unrecognised") == 0) {
        SystemParametersInfoA(SPI_SETCURSORS, 0, NULL, 0);
    } else if (strcmp(path, "install") == 0 || strcmp(path, "install-destroyed") == 0) {
        OSVERSIONINFOA version;
        SetSystemCursorFunction setSystemCursor = (SetSystemCursorFunction)(void (*)(void))
            GetProcAddress(GetModuleHandleA("user32.dll"), "SetSystemCursor");
        HCURSOR cursor = kept[tick & 1];
        memset(&version, 0, sizeof(version));
        version.dwOSVersionInfoSize = sizeof(version);
        if (GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT)
            cursor = CopyIcon(cursor);
        if (setSystemCursor != NULL)
            setSystemCursor(cursor, OCR_IBEAM);
        /* What Windows NT does with the handle it is given. */
        if (cursor != kept[tick & 1] && strcmp(path, "install-destroyed") == 0)
            DestroyCursor(cursor);
    }
}

/* The kept cursor: a private copy of a shared load, as the program keeps its
 * own; from the program file's resources when it is named, else the system's
 * I-beam. */
static HCURSOR KeptCursor(HMODULE pictures, int id)
{
    HANDLE loaded = NULL;
    if (pictures != NULL)
        loaded = LoadImageA(pictures, MAKEINTRESOURCEA(id), IMAGE_CURSOR, 0, 0, LR_SHARED);
    if (loaded == NULL)
        loaded = LoadCursorA(NULL, IDC_IBEAM);
    return CopyIcon((HICON)loaded);
}

static int Mimic(const char *path, long count, const char *program)
{
    HMODULE pictures = program ? LoadLibraryExA(program, NULL, LOAD_LIBRARY_AS_DATAFILE) : NULL;
    HCURSOR kept[2];
    DWORD start;
    long i;
    kept[0] = KeptCursor(pictures, 102);
    kept[1] = KeptCursor(pictures, 104);
    for (i = 0; i < WARM_UP_TICKS; ++i)
        MimicTick(path, kept, i);
    printf("ready\n");
    PrintFigures(GetCurrentProcess(), GetCurrentProcessId());
    WaitForLine();
    start = GetTickCount();
    for (i = 0; i < count; ++i)
        MimicTick(path, kept, i);
    printf("done %ld ms %lu\n", count, (unsigned long)(GetTickCount() - start));
    PrintFigures(GetCurrentProcess(), GetCurrentProcessId());
    WaitForLine();
    return 0;
}

int main(int argc, char **argv)
{
    if (argc >= 2 && strcmp(argv[1], "figures") == 0)
        return Figures();
    if (argc >= 2 && strcmp(argv[1], "exit") == 0)
        return PostMessageA(FindMainWindow(), WM_COMMAND, IDM_EXIT, 0) ? 0 : 1;
    if (argc >= 2 && strcmp(argv[1], "layout") == 0) {
        printf("layout 0x%08lx\n", (unsigned long)(DWORD_PTR)GetKeyboardLayout(0));
        return 0;
    }
    if (argc >= 3 && strcmp(argv[1], "ticks") == 0)
        return Ticks(atol(argv[2]));
    if (argc >= 3 && strcmp(argv[1], "toggles") == 0)
        return Toggles(atol(argv[2]));
    if (argc >= 4 && strcmp(argv[1], "mimic") == 0)
        return Mimic(argv[2], atol(argv[3]), argc >= 5 ? argv[4] : NULL);
    fprintf(stderr, "usage: soak_driver figures | ticks N | toggles N | exit | layout | mimic PATH N [EXE]\n");
    return 3;
}
