#include "app/main_window.h"

#include <string.h>

#include "app/crash_filter.h"
#include "caret/caret_asking.h"
#include "indicator/caret_tick.h"
#include "pointer/input_scope.h"
#include "indicator/poll_tick.h"
#include "pointer/system_cursor.h"
#include "res/resource.h"
#include "settings/program_directory.h"
#include "settings/settings.h"
#include "text/text_lookup.h"
#include "autostart/autostart.h"
#include "app/commands.h"
#include "hotkey/hotkey.h"
#include "tray/tray_icon.h"
#include "tray/tray_menu.h"


bool RegisterMainWindowClass()
{
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = MainWindowProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = ModuleInstance;
    wc.hIcon = NULL;
    wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszMenuName = NULL;
    wc.lpszClassName = MAIN_WINDOW_CLASS;
    return RegisterClassA(&wc) != 0;
}

HWND CreateMainWindow()
{
    return CreateWindowExA(0, MAIN_WINDOW_CLASS, NULL, WS_THICKFRAME,
                           0, 0, 10, 10, NULL, NULL, ModuleInstance, NULL);
}

// The startup balloon: string 13, a blank and the site's host name, titled
// with the host name. A text that does not fit the 260 characters is cut.
// A program with no settings directory says instead that its settings
// cannot be kept, titled with the product name, or in a message box where
// the shell has no balloons.
static void ShowStartupBalloon(HWND window)
{
    char text[MAX_PATH + 1];
    char title[MAX_PATH + 1];
    memset(text, 0, sizeof(text));
    memset(title, 0, sizeof(title));
    char directory[MAX_PATH + 1];
    ProgramDirectory(directory);
    if (directory[0] == '\0') {
        TextLookup(IDS_NO_FOLDER, text, MAX_PATH);
        AppendCut(title, sizeof(title), ORU_PRODUCT_NAME);
        if (!ShowBalloon(text, window, title))
            MessageBoxA(window, text, ORU_PRODUCT_NAME, MB_OK | MB_ICONWARNING);
        return;
    }
    TextLookup(IDS_BALLOON, text, MAX_PATH);
    TextLookup(IDS_SITE, title, MAX_PATH);
    // The blank goes in only when some of the host name fits after it.
    if (lstrlenA(text) < MAX_PATH - 1) {
        AppendCut(text, sizeof(text), " ");
        AppendCut(text, sizeof(text), title);
    }
    ShowBalloon(text, window, title);
}

static LRESULT OnCreate(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MainWindow = window;
    Settings *settings = GetSettings();
    SetTrayIcon(window, true);
    UpdateTrayTip(window, IsEnabled(settings));
    ShowStartupBalloon(window);
    SetTimer(window, TIMER_BALLOON, TIMER_BALLOON_PERIOD, NULL);
    // An earlier run that did not end normally may have left its cursor as
    // the system's I-beam; the user's own come back once before the first tick.
    RestoreSystemCursors();
    ReadInputScope();
    if (IsEnabled(settings))
        SetTimer(window, TIMER_POLL, TIMER_POLL_PERIOD, NULL);
    if (IsHotKeyOn(settings))
        SetHotKeyRegistration(window, true, false);
    if (IsFirstRun())
        SetAutostart(true, AUTOSTART_VALUE_NAME);
    return DefWindowProcA(window, message, wParam, lParam);
}

static LRESULT OnDestroy(HWND window)
{
    KillTimer(window, TIMER_POLL);
    DestroyLabel();
    SetHotKeyRegistration(window, false, false);
    SetTrayIcon(window, false);
    PostQuitMessage(0);
    return 0;
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A registration that failed gives 0, which must not turn WM_NULL into
    // "TaskbarCreated".
    UINT taskbarCreated = TaskbarCreatedMessage();
    if (taskbarCreated != 0 && message == taskbarCreated && IconPresent) {
        SetTrayIcon(window, true);
        UpdateTrayTip(window, IsEnabled(GetSettings()));
    }

    switch (message) {
    case WM_CREATE:
        return OnCreate(window, message, wParam, lParam);

    case WM_DESTROY:
        return OnDestroy(window);

    case WM_ENDSESSION:
        if (wParam != 0 && (lParam & ENDSESSION_LOGOFF) == 0)
            SendMessageA(window, WM_COMMAND, IDM_EXIT, 0);
        return 1;

    case WM_COMMAND:
        return HandleCommand(window, wParam, lParam);

    case WM_TIMER:
        if (wParam == TIMER_BALLOON) {
            KillTimer(window, TIMER_BALLOON);
            RemoveBalloon(window);
            return 1;
        }
        PollTick();
        return 0;

    // Only the input language scope is the indicator's business.
    case WM_SETTINGCHANGE:
        if (wParam == SPI_SETTHREADLOCALINPUTSETTINGS)
            ReadInputScope();
        return DefWindowProcA(window, message, wParam, lParam);

    case WM_SYSCOLORCHANGE:
        LabelColoursChanged();
        return 0;

    case WM_INITMENUPOPUP:
        return HandleInitMenuPopup(window, wParam, lParam);

    case WM_HOTKEY:
        if (wParam == HOTKEY_ID)
            return SendMessageA(window, WM_COMMAND, IDM_ENABLE, 0);
        return DefWindowProcA(window, message, wParam, lParam);

    case WM_TRAY_CALLBACK:
        return HandleTrayCallback(window, wParam, lParam);

    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// A mutex that could not be created has no handle to close.
static void ReleaseInstanceMutex(HANDLE mutex)
{
    if (mutex != NULL)
        CloseHandle(mutex);
}

int RunProgram(HINSTANCE instance)
{
    HANDLE other = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, INSTANCE_MUTEX_NAME);
    if (other != NULL) {
        CloseHandle(other);
        return 1;
    }
    // The instance check is the open attempt alone: a mutex that cannot be
    // created leaves this run unguarded.
    HANDLE mutex = CreateMutexA(NULL, TRUE, INSTANCE_MUTEX_NAME);

    ModuleInstance = instance;
    InstallCrashFilter();

    Settings *settings = GetSettings();
    if (settings->LangFile[0] != '\0')
        SetActiveLanguagePath(settings->LangFile);

    // A class that cannot be registered shows in the window's creation. The
    // program cannot run without its window: the loop would wait for ever for
    // a quit that nothing can post, holding the mutex so that no later start
    // could run either. So the run ends here, gives the mutex back and, as a
    // run that did nothing, touches neither cursors nor settings; its exit
    // code is that of a run that did not start.
    RegisterMainWindowClass();
    if (CreateMainWindow() == NULL) {
        ReleaseInstanceMutex(mutex);
        return 1;
    }

    // A retrieval error (-1) ends the loop as the quit message does.
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }

    // The user's cursors come back before anything can hold up the end; the
    // caret thread may be inside another program's slow answer, and is not
    // waited for long.
    RestoreSystemCursors();
    EndCaretAsking(CARET_THREAD_END_WAIT_MS);
    SaveSettings(settings);
    ReleaseInstanceMutex(mutex);
    return 0;
}
