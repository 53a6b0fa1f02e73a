// The run of the program around its main window: what happens when the
// window cannot be made.
#include <gtest/gtest.h>
#include <windows.h>

#include "app/main_window.h"
#include "fakes/fake_world.h"
#include "platform/system_calls.h"
#include "settings/settings.h"

namespace {

// Refuses to be created, as a window does when its class or its creation fails.
LRESULT CALLBACK RefusingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        return FALSE;
    return DefWindowProcA(window, message, wParam, lParam);
}

// The main window's class name is taken first, by a class whose windows are
// never created: RunProgram's own registration fails and so does the window.
// A quit message is waiting, so a message loop that ran would end at once
// instead of waiting for ever.
TEST(RunProgram, WithoutItsWindowTheRunEndsAndGivesTheMutexBack)
{
    ModuleInstance = GetModuleHandleA(NULL);
    WNDCLASSA wc;
    memset(&wc, 0, sizeof(wc));
    wc.lpfnWndProc = RefusingWindowProc;
    wc.hInstance = ModuleInstance;
    wc.lpszClassName = MAIN_WINDOW_CLASS;
    ASSERT_NE(0, RegisterClassA(&wc));

    SystemCalls saved = Sys;
    Sys.SystemParametersInfoA = FakeSystemParametersInfoA;
    World.actionsSeen.clear();
    World.restoreResult = TRUE;
    bool hadSettingsFile = SettingsFileExists();
    PostQuitMessage(0);

    int result = RunProgram(ModuleInstance);

    MSG quit;
    bool quitWaiting = PeekMessageA(&quit, NULL, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
    bool wroteSettings = !hadSettingsFile && SettingsFileExists();
    if (wroteSettings) {
        char path[MAX_PATH + 1];
        SettingsFilePath(path);
        DeleteFileA(path);
    }
    Sys = saved;
    HANDLE mutex = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, INSTANCE_MUTEX_NAME);
    if (mutex != NULL)
        CloseHandle(mutex);
    UnregisterClassA(MAIN_WINDOW_CLASS, ModuleInstance);

    EXPECT_TRUE(MainWindow == NULL) << "a main window was made";
    EXPECT_EQ(1, result) << "exit code of a run without its window";
    EXPECT_TRUE(quitWaiting) << "the message loop ran without a window";
    EXPECT_EQ(0u, World.actionsSeen.size()) << "the system cursors were reloaded although none was replaced";
    EXPECT_FALSE(wroteSettings) << "the settings file was written by a run that did nothing";
    EXPECT_TRUE(mutex == NULL) << "the instance mutex is still held, so no later start could run";
}

}  // namespace
