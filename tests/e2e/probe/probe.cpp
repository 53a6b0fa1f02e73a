// oru_probe: acts on a running Oru Quelt from outside, in the same Wine prefix.
//
//   oru_probe COMMAND ARGS... [";" COMMAND ARGS...]
//
// Commands run in order; the exit code is that of the first command that
// fails (0 all done, 1 not found or refused, 2 time-out, 3 usage error).
// Results are printed as lines "word value ...", texts in double quotes with
// C escapes (\n \t \\ \" and \xNN for every byte outside printable ASCII).
//
// TARGET names a window:
//   main            the program's hidden window (its window class)
//   0x1234          a window handle
//   class:NAME      the first top-level window of that class
//   title:TEXT      the first top-level window with that title
//   dialog:TITLE    a dialog or message box (class #32770) with that title
//   menu            an open popup menu (class #32768)
// and TARGET@ID is the child control with that identifier of the window.
//
// Numbers are decimal, or hexadecimal with 0x; negative numbers are allowed.
//
//   find TARGET                   hwnd 0x...            (exit 1: hwnd none)
//   wait TARGET MS                hwnd 0x... once the window exists (exit 2: timeout)
//   gone TARGET MS                gone once no such window exists  (exit 2: timeout)
//   count CLASS                   count N: top-level windows of that class
//   info TARGET                   hwnd, class, title, pid, tid, visible, style, exstyle, rect
//   windows                       window 0x... pid N tid N visible N class "..." title "..."
//   desktop                       hwnd 0x... of the desktop window (GetDesktopWindow, which starts
//                                 the prefix's desktop where none runs yet)
//   texts TARGET                  window ...; then per child:
//                                 control ID class "..." style 0x... rect L T R B text "..."
//   send TARGET MSG WP LP [MS]    result N; took MS: how long SendMessageTimeout took
//                                 (exit 2: timeout error N; took MS)
//   post TARGET MSG WP LP         posted 1
//   postwait TARGET MSG WP LP MS  posts to the window and waits up to MS for its process to
//                                 end: posted 1 tick T (GetTickCount just after the post),
//                                 ended MS (from the post to the end), exitcode N
//                                 (exit 2: timeout)
//   keys TARGET VK...             posts WM_KEYDOWN and WM_KEYUP for each key: posted N
//   chars TARGET TEXT             posts WM_CHAR for each character: posted N
//   settext TARGET TEXT           sends WM_SETTEXT: result N
//   message NAME                  message N             (RegisterWindowMessageA)
//   broadcast NAME|NUMBER [WP LP] posts to every top-level window: message N
//   hotkey MOD VK SECONDS         registered 1 (or registered 0 error N), holds the key
//                                 for SECONDS, printing "hotkey ID" for each press, then released
//   tryhotkey MOD VK              registered 1|0 [error N]; released at once
//   mutex NAME                    mutex 1|0              (whether it exists)
//   cursorpos X Y                 moves the pointer: cursorpos X Y
//   point X Y                     hwnd 0x... of the window at that point, with its info
//   layout [TARGET]               layout 0x........ of this thread, or of the window's thread
//   version                       version MAJOR MINOR BUILD PLATFORM
//   metric INDEX                  metric INDEX VALUE    (GetSystemMetrics)
//   syscolor INDEX                syscolor INDEX RRGGBB (GetSysColor, red first)
//   capslock                      presses and releases Caps Lock (keybd_event), then
//                                 capslock N: the toggle bit this thread then sees
//   sleep MS                      slept MS
//   tick                          tick T: GetTickCount (the clock of Wine's +timestamp trace)
//   watch TARGET MS               for MS, every 10 ms: the foreground, its thread's focus and
//                                 caret (as guithread) and where TARGET (looked up afresh each
//                                 time) stands; first "start tick T", then a line
//                                 "seen tick T foreground 0x... focus 0x... caret L T R B|none
//                                 window L T R B|hidden|none" whenever any of it changes,
//                                 last "end tick T"
//   load NAME                     LoadLibraryA(NAME): loaded "PATH" (exit 1: loaded none error N)
//   fault TARGET ADDRESS          starts a thread in the window's process at ADDRESS (0 faults
//                                 at once): thread TID (exit 1: error N)
//   foreground TARGET             SetForegroundWindow: foreground 0x... (the foreground after it,
//                                 waited for up to 2 s; exit 1 when it is not TARGET)
//   focus TARGET                  gives TARGET the keyboard focus (its thread's input attached to
//                                 this one's for the call): focus 0x... (exit 1 when refused)
//   guithread                     GetGUIThreadInfo of the foreground thread: foreground 0x...,
//                                 flags 0x..., active, focus, caretwindow 0x... (or 0x00000000),
//                                 caret L T R B on the screen (or caret none)
//   acccaret TARGET               the window's accessible caret (AccessibleObjectFromWindow with
//                                 OBJID_CARET, accLocation): location L T R B on the screen
//                                 (exit 1: error 0x... of the call that failed)
//   hook TARGET DLL MS            installs the DLL's GetMessageHook as a WH_GETMESSAGE hook for the
//                                 window's thread, posts the window WM_NULL until its process has
//                                 loaded the DLL, then unhooks: hooked "PATH" (exit 2: timeout)
#include <windows.h>
#include <oleacc.h>
#include <tlhelp32.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAIN_CLASS "Oru Language Tray Window Class"

enum { OK = 0, FAILED = 1, TIMED_OUT = 2, USAGE = 3 };

static void PrintQuoted(const char *text)
{
    putchar('"');
    for (const unsigned char *p = (const unsigned char *)text; *p; ++p) {
        if (*p == '"' || *p == '\\')
            printf("\\%c", *p);
        else if (*p == '\n')
            printf("\\n");
        else if (*p == '\t')
            printf("\\t");
        else if (*p == '\r')
            printf("\\r");
        else if (*p < 0x20 || *p >= 0x7f)
            printf("\\x%02x", *p);
        else
            putchar(*p);
    }
    putchar('"');
}

static bool ParseNumber(const char *text, long long *value)
{
    if (text == NULL || *text == '\0')
        return false;
    char *end = NULL;
    bool negative = (*text == '-');
    unsigned long long magnitude = strtoull(negative ? text + 1 : text, &end, 0);
    if (end == NULL || *end != '\0')
        return false;
    *value = negative ? -(long long)magnitude : (long long)magnitude;
    return true;
}

static HWND FindChildById(HWND parent, int id)
{
    return parent ? GetDlgItem(parent, id) : NULL;
}

// Resolves a TARGET as described at the top; NULL when there is no such window.
static HWND FindTarget(const char *target)
{
    char name[1024];
    lstrcpynA(name, target, sizeof(name));
    int childId = 0;
    bool child = false;
    char *at = strrchr(name, '@');
    if (at != NULL && at[1] != '\0' && strspn(at + 1, "0123456789") == strlen(at + 1)) {
        childId = atoi(at + 1);
        child = true;
        *at = '\0';
    }

    HWND window = NULL;
    if (strcmp(name, "main") == 0)
        window = FindWindowA(MAIN_CLASS, NULL);
    else if (strcmp(name, "menu") == 0)
        window = FindWindowA("#32768", NULL);
    else if (strncmp(name, "class:", 6) == 0)
        window = FindWindowA(name + 6, NULL);
    else if (strncmp(name, "title:", 6) == 0)
        window = FindWindowA(NULL, name + 6);
    else if (strncmp(name, "dialog:", 7) == 0)
        window = FindWindowA("#32770", name + 7);
    else {
        long long handle = 0;
        if (ParseNumber(name, &handle))
            window = (HWND)(UINT_PTR)handle;
        if (window != NULL && !IsWindow(window))
            window = NULL;
    }
    if (child)
        window = FindChildById(window, childId);
    return window;
}

// The process of a target's window, opened with the given rights; its window
// into *found when asked. Prints why where there is none.
static HANDLE OpenTargetProcess(const char *target, DWORD access, HWND *found)
{
    HWND window = FindTarget(target);
    if (window == NULL) {
        printf("hwnd none\n");
        return NULL;
    }
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    HANDLE process = OpenProcess(access, FALSE, pid);
    if (process == NULL)
        printf("error %lu\n", GetLastError());
    if (found != NULL)
        *found = window;
    return process;
}

static void PrintHandle(HWND window)
{
    printf("hwnd 0x%08lx\n", (unsigned long)(UINT_PTR)window);
}

static void PrintInfo(HWND window)
{
    char className[256] = "";
    char title[1024] = "";
    GetClassNameA(window, className, sizeof(className));
    DWORD_PTR length = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof(title), (LPARAM)title, SMTO_ABORTIFHUNG, 2000, &length);
    DWORD pid = 0;
    DWORD tid = GetWindowThreadProcessId(window, &pid);
    RECT rect = {};
    GetWindowRect(window, &rect);
    PrintHandle(window);
    printf("class ");
    PrintQuoted(className);
    printf("\ntitle ");
    PrintQuoted(title);
    printf("\npid %lu\ntid %lu\nvisible %d\nstyle 0x%08lx\nexstyle 0x%08lx\nrect %ld %ld %ld %ld\n",
           pid, tid, IsWindowVisible(window) ? 1 : 0,
           (unsigned long)GetWindowLongA(window, GWL_STYLE), (unsigned long)GetWindowLongA(window, GWL_EXSTYLE),
           rect.left, rect.top, rect.right, rect.bottom);
}

static BOOL CALLBACK PrintTopLevel(HWND window, LPARAM)
{
    char className[256] = "";
    char title[1024] = "";
    GetClassNameA(window, className, sizeof(className));
    GetWindowTextA(window, title, sizeof(title));
    DWORD pid = 0;
    DWORD tid = GetWindowThreadProcessId(window, &pid);
    printf("window 0x%08lx pid %lu tid %lu visible %d class ", (unsigned long)(UINT_PTR)window, pid, tid,
           IsWindowVisible(window) ? 1 : 0);
    PrintQuoted(className);
    printf(" title ");
    PrintQuoted(title);
    putchar('\n');
    return TRUE;
}

struct CountRequest {
    const char *className;
    int count;
};

static BOOL CALLBACK CountOfClass(HWND window, LPARAM param)
{
    CountRequest *request = (CountRequest *)param;
    char className[256] = "";
    GetClassNameA(window, className, sizeof(className));
    if (strcmp(className, request->className) == 0)
        request->count++;
    return TRUE;
}

// Whether the process has a module loaded from that path (the tool help snapshot).
static bool ProcessHasModule(DWORD pid, const char *path)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, pid);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    MODULEENTRY32 module = {};
    module.dwSize = sizeof(module);
    bool found = false;
    for (BOOL more = Module32First(snapshot, &module); more && !found; more = Module32Next(snapshot, &module))
        found = lstrcmpiA(module.szExePath, path) == 0;
    CloseHandle(snapshot);
    return found;
}

static BOOL CALLBACK PrintControl(HWND control, LPARAM param)
{
    HWND dialog = (HWND)param;
    if (GetParent(control) != dialog)
        return TRUE;
    char className[256] = "";
    char text[4096] = "";
    GetClassNameA(control, className, sizeof(className));
    DWORD_PTR length = 0;
    SendMessageTimeoutA(control, WM_GETTEXT, sizeof(text), (LPARAM)text, SMTO_ABORTIFHUNG, 2000, &length);
    RECT rect = {};
    GetWindowRect(control, &rect);
    MapWindowPoints(NULL, dialog, (POINT *)&rect, 2);
    printf("control %d class ", GetDlgCtrlID(control));
    PrintQuoted(className);
    printf(" style 0x%08lx rect %ld %ld %ld %ld text ", (unsigned long)GetWindowLongA(control, GWL_STYLE),
           rect.left, rect.top, rect.right, rect.bottom);
    PrintQuoted(text);
    putchar('\n');
    return TRUE;
}

// What "watch" looks at, as one line without its time.
static void DescribeScene(const char *target, char *line, size_t size)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    HWND foreground = GetForegroundWindow();
    char caret[64] = "none";
    if (GetGUIThreadInfo(0, &info) && info.hwndCaret != NULL) {
        RECT place = info.rcCaret;
        MapWindowPoints(info.hwndCaret, NULL, (POINT *)&place, 2);
        snprintf(caret, sizeof(caret), "%ld %ld %ld %ld", place.left, place.top, place.right, place.bottom);
    }
    char window[64] = "none";
    HWND found = FindTarget(target);
    if (found != NULL && !IsWindowVisible(found))
        strcpy(window, "hidden");
    else if (found != NULL) {
        RECT rect = {};
        GetWindowRect(found, &rect);
        snprintf(window, sizeof(window), "%ld %ld %ld %ld", rect.left, rect.top, rect.right, rect.bottom);
    }
    snprintf(line, size, "foreground 0x%08lx focus 0x%08lx caret %s window %s",
             (unsigned long)(UINT_PTR)foreground, (unsigned long)(UINT_PTR)info.hwndFocus, caret, window);
}

static int WatchScene(const char *target, DWORD span)
{
    char last[256] = "";
    DWORD start = GetTickCount();
    printf("start tick %lu\n", start);
    for (;;) {
        DWORD now = GetTickCount();
        char line[256];
        DescribeScene(target, line, sizeof(line));
        if (strcmp(line, last) != 0) {
            printf("seen tick %lu %s\n", now, line);
            strcpy(last, line);
        }
        if (now - start >= span)
            break;
        Sleep(10);
    }
    printf("end tick %lu\n", GetTickCount());
    return OK;
}

static int PrintAccessibleCaret(HWND window)
{
    CoInitialize(NULL);
    IAccessible *caret = NULL;
    HRESULT result = AccessibleObjectFromWindow(window, (DWORD)OBJID_CARET, IID_IAccessible, (void **)&caret);
    long left = 0, top = 0, width = 0, height = 0;
    if (SUCCEEDED(result)) {
        VARIANT self;
        VariantInit(&self);
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        result = caret->accLocation(&left, &top, &width, &height, self);
        caret->Release();
    }
    CoUninitialize();
    if (FAILED(result)) {
        printf("error 0x%08lx\n", (unsigned long)result);
        return FAILED;
    }
    printf("location %ld %ld %ld %ld\n", left, top, left + width, top + height);
    return OK;
}

// One command; argc/argv hold the command word and its arguments.
static int RunCommand(int argc, char **argv)
{
    const char *command = argv[0];
    long long a = 0, b = 0, c = 0, d = 0;

    if (strcmp(command, "find") == 0 && argc == 2) {
        HWND window = FindTarget(argv[1]);
        if (window == NULL) {
            printf("hwnd none\n");
            return FAILED;
        }
        PrintHandle(window);
        return OK;
    }
    if ((strcmp(command, "wait") == 0 || strcmp(command, "gone") == 0) && argc == 3 && ParseNumber(argv[2], &a)) {
        bool wantPresent = strcmp(command, "wait") == 0;
        DWORD start = GetTickCount();
        for (;;) {
            HWND window = FindTarget(argv[1]);
            if (wantPresent && window != NULL) {
                PrintHandle(window);
                return OK;
            }
            if (!wantPresent && window == NULL) {
                printf("gone\n");
                return OK;
            }
            if ((long long)(GetTickCount() - start) >= a) {
                printf("timeout\n");
                return TIMED_OUT;
            }
            Sleep(50);
        }
    }
    if (strcmp(command, "count") == 0 && argc == 2) {
        CountRequest request = {argv[1], 0};
        EnumWindows(CountOfClass, (LPARAM)&request);
        printf("count %d\n", request.count);
        return OK;
    }
    if (strcmp(command, "info") == 0 && argc == 2) {
        HWND window = FindTarget(argv[1]);
        if (window == NULL) {
            printf("hwnd none\n");
            return FAILED;
        }
        PrintInfo(window);
        return OK;
    }
    if (strcmp(command, "windows") == 0 && argc == 1) {
        EnumWindows(PrintTopLevel, 0);
        return OK;
    }
    if (strcmp(command, "desktop") == 0 && argc == 1) {
        PrintHandle(GetDesktopWindow());
        return OK;
    }
    if (strcmp(command, "texts") == 0 && argc == 2) {
        HWND window = FindTarget(argv[1]);
        if (window == NULL) {
            printf("hwnd none\n");
            return FAILED;
        }
        char title[1024] = "";
        GetWindowTextA(window, title, sizeof(title));
        printf("window 0x%08lx title ", (unsigned long)(UINT_PTR)window);
        PrintQuoted(title);
        putchar('\n');
        EnumChildWindows(window, PrintControl, (LPARAM)window);
        return OK;
    }
    if (strcmp(command, "send") == 0 && (argc == 5 || argc == 6) && ParseNumber(argv[2], &a) &&
        ParseNumber(argv[3], &b) && ParseNumber(argv[4], &c) && (argc == 5 || ParseNumber(argv[5], &d))) {
        HWND window = FindTarget(argv[1]);
        if (window == NULL) {
            printf("hwnd none\n");
            return FAILED;
        }
        DWORD_PTR result = 0;
        UINT timeout = argc == 6 ? (UINT)d : 5000;
        DWORD start = GetTickCount();
        BOOL answered = SendMessageTimeoutA(window, (UINT)a, (WPARAM)b, (LPARAM)c, SMTO_NORMAL, timeout, &result);
        DWORD error = GetLastError();
        DWORD took = GetTickCount() - start;
        if (!answered) {
            printf("timeout error %lu\ntook %lu\n", error, took);
            return TIMED_OUT;
        }
        printf("result %ld\ntook %lu\n", (long)result, took);
        return OK;
    }
    if (strcmp(command, "postwait") == 0 && argc == 6 && ParseNumber(argv[2], &a) && ParseNumber(argv[3], &b) &&
        ParseNumber(argv[4], &c) && ParseNumber(argv[5], &d)) {
        HWND window = NULL;
        HANDLE process = OpenTargetProcess(argv[1], SYNCHRONIZE | PROCESS_QUERY_INFORMATION, &window);
        if (process == NULL)
            return FAILED;
        BOOL posted = PostMessageA(window, (UINT)a, (WPARAM)b, (LPARAM)c);
        DWORD start = GetTickCount();
        printf("posted %d tick %lu\n", posted ? 1 : 0, start);
        if (!posted) {
            CloseHandle(process);
            return FAILED;
        }
        DWORD waited = WaitForSingleObject(process, (DWORD)d);
        DWORD ended = GetTickCount() - start;
        DWORD code = 0;
        GetExitCodeProcess(process, &code);
        CloseHandle(process);
        if (waited != WAIT_OBJECT_0) {
            printf("timeout\n");
            return TIMED_OUT;
        }
        printf("ended %lu\nexitcode %lu\n", ended, code);
        return OK;
    }
    if (strcmp(command, "post") == 0 && argc == 5 && ParseNumber(argv[2], &a) && ParseNumber(argv[3], &b) &&
        ParseNumber(argv[4], &c)) {
        HWND window = FindTarget(argv[1]);
        if (window == NULL) {
            printf("hwnd none\n");
            return FAILED;
        }
        BOOL posted = PostMessageA(window, (UINT)a, (WPARAM)b, (LPARAM)c);
        printf("posted %d\n", posted ? 1 : 0);
        return posted ? OK : FAILED;
    }
    if (strcmp(command, "keys") == 0 && argc >= 3) {
        HWND window = FindTarget(argv[1]);
        if (window == NULL) {
            printf("hwnd none\n");
            return FAILED;
        }
        int posted = 0;
        for (int i = 2; i < argc; ++i) {
            if (!ParseNumber(argv[i], &a))
                return USAGE;
            UINT scan = MapVirtualKeyA((UINT)a, 0);
            PostMessageA(window, WM_KEYDOWN, (WPARAM)a, 1 | (scan << 16));
            PostMessageA(window, WM_KEYUP, (WPARAM)a, 1 | (scan << 16) | 0xC0000000u);
            posted++;
            Sleep(20);
        }
        printf("posted %d\n", posted);
        return OK;
    }
    if (strcmp(command, "chars") == 0 && argc == 3) {
        HWND window = FindTarget(argv[1]);
        if (window == NULL) {
            printf("hwnd none\n");
            return FAILED;
        }
        int posted = 0;
        for (const unsigned char *p = (const unsigned char *)argv[2]; *p; ++p) {
            PostMessageA(window, WM_CHAR, *p, 1);
            posted++;
        }
        printf("posted %d\n", posted);
        return OK;
    }
    if (strcmp(command, "settext") == 0 && argc == 3) {
        HWND window = FindTarget(argv[1]);
        if (window == NULL) {
            printf("hwnd none\n");
            return FAILED;
        }
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutA(window, WM_SETTEXT, 0, (LPARAM)argv[2], SMTO_NORMAL, 5000, &result)) {
            printf("timeout error %lu\n", GetLastError());
            return TIMED_OUT;
        }
        printf("result %ld\n", (long)result);
        return OK;
    }
    if (strcmp(command, "message") == 0 && argc == 2) {
        printf("message %u\n", RegisterWindowMessageA(argv[1]));
        return OK;
    }
    if (strcmp(command, "broadcast") == 0 && (argc == 2 || argc == 4)) {
        UINT message = 0;
        if (ParseNumber(argv[1], &a))
            message = (UINT)a;
        else
            message = RegisterWindowMessageA(argv[1]);
        if (argc == 4 && !(ParseNumber(argv[2], &b) && ParseNumber(argv[3], &c)))
            return USAGE;
        BOOL posted = PostMessageA(HWND_BROADCAST, message, (WPARAM)b, (LPARAM)c);
        printf("message %u\n", message);
        return posted ? OK : FAILED;
    }
    if ((strcmp(command, "hotkey") == 0 && argc == 4) || (strcmp(command, "tryhotkey") == 0 && argc == 3)) {
        if (!ParseNumber(argv[1], &a) || !ParseNumber(argv[2], &b) || (argc == 4 && !ParseNumber(argv[3], &c)))
            return USAGE;
        const int id = 0x0B0B;
        if (!RegisterHotKey(NULL, id, (UINT)a, (UINT)b)) {
            printf("registered 0 error %lu\n", GetLastError());
            return FAILED;
        }
        printf("registered 1\n");
        if (argc == 4) {
            DWORD start = GetTickCount();
            DWORD span = (DWORD)(c * 1000);
            while (GetTickCount() - start < span) {
                MsgWaitForMultipleObjects(0, NULL, FALSE, span - (GetTickCount() - start), QS_ALLINPUT);
                MSG msg;
                while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
                    if (msg.message == WM_HOTKEY)
                        printf("hotkey %ld\n", (long)msg.wParam);
                }
            }
        }
        UnregisterHotKey(NULL, id);
        printf("released\n");
        return OK;
    }
    if (strcmp(command, "mutex") == 0 && argc == 2) {
        HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, argv[1]);
        printf("mutex %d\n", mutex != NULL ? 1 : 0);
        if (mutex != NULL)
            CloseHandle(mutex);
        return OK;
    }
    if (strcmp(command, "cursorpos") == 0 && argc == 3 && ParseNumber(argv[1], &a) && ParseNumber(argv[2], &b)) {
        SetCursorPos((int)a, (int)b);
        POINT point = {};
        GetCursorPos(&point);
        printf("cursorpos %ld %ld\n", point.x, point.y);
        return OK;
    }
    if (strcmp(command, "point") == 0 && argc == 3 && ParseNumber(argv[1], &a) && ParseNumber(argv[2], &b)) {
        POINT point = {(LONG)a, (LONG)b};
        HWND window = WindowFromPoint(point);
        if (window == NULL) {
            printf("hwnd none\n");
            return FAILED;
        }
        PrintInfo(window);
        return OK;
    }
    if (strcmp(command, "layout") == 0 && (argc == 1 || argc == 2)) {
        DWORD thread = 0;
        if (argc == 2) {
            HWND window = FindTarget(argv[1]);
            if (window == NULL) {
                printf("hwnd none\n");
                return FAILED;
            }
            thread = GetWindowThreadProcessId(window, NULL);
        }
        printf("layout 0x%08lx\n", (unsigned long)(UINT_PTR)GetKeyboardLayout(thread));
        return OK;
    }
    if (strcmp(command, "capslock") == 0 && argc == 1) {
        keybd_event(VK_CAPITAL, 0x3A, 0, 0);
        keybd_event(VK_CAPITAL, 0x3A, KEYEVENTF_KEYUP, 0);
        MSG msg;
        PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE);  // lets this thread's key state follow
        printf("capslock %d\n", GetKeyState(VK_CAPITAL) & 1);
        return OK;
    }
    if (strcmp(command, "version") == 0 && argc == 1) {
        OSVERSIONINFOA info = {};
        info.dwOSVersionInfoSize = sizeof(info);
        GetVersionExA(&info);
        printf("version %lu %lu %lu %lu\n", info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber,
               info.dwPlatformId);
        return OK;
    }
    if (strcmp(command, "metric") == 0 && argc == 2 && ParseNumber(argv[1], &a)) {
        printf("metric %ld %d\n", (long)a, GetSystemMetrics((int)a));
        return OK;
    }
    if (strcmp(command, "syscolor") == 0 && argc == 2 && ParseNumber(argv[1], &a)) {
        DWORD colour = GetSysColor((int)a);
        printf("syscolor %ld %02X%02X%02X\n", (long)a, GetRValue(colour), GetGValue(colour), GetBValue(colour));
        return OK;
    }
    if (strcmp(command, "sleep") == 0 && argc == 2 && ParseNumber(argv[1], &a)) {
        Sleep((DWORD)a);
        printf("slept %ld\n", (long)a);
        return OK;
    }
    if (strcmp(command, "tick") == 0 && argc == 1) {
        printf("tick %lu\n", GetTickCount());
        return OK;
    }
    if (strcmp(command, "watch") == 0 && argc == 3 && ParseNumber(argv[2], &a))
        return WatchScene(argv[1], (DWORD)a);
    if (strcmp(command, "load") == 0 && argc == 2) {
        HMODULE module = LoadLibraryA(argv[1]);
        if (module == NULL) {
            printf("loaded none error %lu\n", GetLastError());
            return FAILED;
        }
        char path[MAX_PATH + 1] = "";
        GetModuleFileNameA(module, path, MAX_PATH);
        printf("loaded ");
        PrintQuoted(path);
        printf("\n");
        return OK;
    }
    if (strcmp(command, "fault") == 0 && argc == 3 && ParseNumber(argv[2], &a)) {
        HANDLE process = OpenTargetProcess(argv[1], PROCESS_CREATE_THREAD | PROCESS_QUERY_INFORMATION |
                                                        PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE,
                                           NULL);
        if (process == NULL)
            return FAILED;
        DWORD tid = 0;
        HANDLE thread = CreateRemoteThread(process, NULL, 0, (LPTHREAD_START_ROUTINE)(UINT_PTR)a, NULL, 0, &tid);
        DWORD error = GetLastError();
        CloseHandle(process);
        if (thread == NULL) {
            printf("error %lu\n", error);
            return FAILED;
        }
        CloseHandle(thread);
        printf("thread %lu\n", tid);
        return OK;
    }
    if (strcmp(command, "foreground") == 0 && argc == 2) {
        HWND window = FindTarget(argv[1]);
        if (window == NULL) {
            printf("hwnd none\n");
            return FAILED;
        }
        // Another process's window is activated in its own thread: wait for it there.
        SetForegroundWindow(window);
        HWND foreground = GetForegroundWindow();
        for (DWORD start = GetTickCount(); foreground != window && GetTickCount() - start < 2000;) {
            Sleep(50);
            foreground = GetForegroundWindow();
        }
        printf("foreground 0x%08lx\n", (unsigned long)(UINT_PTR)foreground);
        return foreground == window ? OK : FAILED;
    }
    if (strcmp(command, "focus") == 0 && argc == 2) {
        HWND window = FindTarget(argv[1]);
        if (window == NULL) {
            printf("hwnd none\n");
            return FAILED;
        }
        DWORD own = GetCurrentThreadId();
        DWORD target = GetWindowThreadProcessId(window, NULL);
        AttachThreadInput(own, target, TRUE);
        SetFocus(window);
        HWND focus = GetFocus();
        AttachThreadInput(own, target, FALSE);
        printf("focus 0x%08lx\n", (unsigned long)(UINT_PTR)focus);
        return focus == window ? OK : FAILED;
    }
    if (strcmp(command, "guithread") == 0 && argc == 1) {
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        printf("foreground 0x%08lx\n", (unsigned long)(UINT_PTR)GetForegroundWindow());
        if (!GetGUIThreadInfo(0, &info)) {
            printf("error %lu\n", GetLastError());
            return FAILED;
        }
        printf("flags 0x%08lx\nactive 0x%08lx\nfocus 0x%08lx\ncaretwindow 0x%08lx\n", info.flags,
               (unsigned long)(UINT_PTR)info.hwndActive, (unsigned long)(UINT_PTR)info.hwndFocus,
               (unsigned long)(UINT_PTR)info.hwndCaret);
        if (info.hwndCaret == NULL) {
            printf("caret none\n");
            return OK;
        }
        RECT caret = info.rcCaret;
        MapWindowPoints(info.hwndCaret, NULL, (POINT *)&caret, 2);
        printf("caret %ld %ld %ld %ld\n", caret.left, caret.top, caret.right, caret.bottom);
        return OK;
    }
    if (strcmp(command, "acccaret") == 0 && argc == 2) {
        HWND window = FindTarget(argv[1]);
        if (window == NULL) {
            printf("hwnd none\n");
            return FAILED;
        }
        return PrintAccessibleCaret(window);
    }
    // A library of the tests' own into the window's process.
    if (strcmp(command, "hook") == 0 && argc == 4 && ParseNumber(argv[3], &a)) {
        HWND window = FindTarget(argv[1]);
        if (window == NULL) {
            printf("hwnd none\n");
            return FAILED;
        }
        HMODULE library = LoadLibraryA(argv[2]);
        HOOKPROC procedure = library ? (HOOKPROC)(void *)GetProcAddress(library, "GetMessageHook") : NULL;
        DWORD pid = 0;
        DWORD tid = GetWindowThreadProcessId(window, &pid);
        HHOOK hook = procedure ? SetWindowsHookExA(WH_GETMESSAGE, procedure, library, tid) : NULL;
        if (hook == NULL) {
            printf("hooked none error %lu\n", GetLastError());
            return FAILED;
        }
        char path[MAX_PATH + 1] = "";
        GetModuleFileNameA(library, path, MAX_PATH);
        DWORD start = GetTickCount();
        bool loaded = false;
        while (!(loaded = ProcessHasModule(pid, path)) && (long long)(GetTickCount() - start) < a) {
            PostMessageA(window, WM_NULL, 0, 0);
            Sleep(100);
        }
        UnhookWindowsHookEx(hook);
        if (!loaded) {
            printf("timeout\n");
            return TIMED_OUT;
        }
        printf("hooked ");
        PrintQuoted(path);
        printf("\n");
        return OK;
    }
    fprintf(stderr, "oru_probe: unknown command or wrong arguments: %s (%d words)\n", command, argc);
    return USAGE;
}

int main(int argc, char **argv)
{
    setvbuf(stdout, NULL, _IONBF, 0);
    if (argc < 2) {
        fprintf(stderr, "usage: oru_probe COMMAND ARGS... [\";\" COMMAND ARGS...]\n");
        return USAGE;
    }
    int first = 1;
    while (first < argc) {
        int last = first;
        while (last < argc && strcmp(argv[last], ";") != 0)
            ++last;
        if (last > first) {
            int result = RunCommand(last - first, argv + first);
            if (result != OK)
                return result;
        }
        first = last + 1;
    }
    return OK;
}
