#include "fakes/caret_test.h"

#include "platform/program_handles.h"
#include "caret/caret_asking.h"
#include "caret/caret_exchange.h"
#include "label/label_window.h"
#include "indicator/caret_tick.h"
#include "indicator/layout_thread.h"
#include "settings/settings.h"

void PumpMessages()
{
    MSG message;
    while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
}

bool PumpUntilAnswers(LONG count)
{
    DWORD start = GetTickCount();
    while (PublishedCaretAnswers() < count) {
        PumpMessages();
        if (GetTickCount() - start > 5000)
            return false;
        MsgWaitForMultipleObjects(0, NULL, FALSE, 2, QS_ALLINPUT);
    }
    return true;
}

bool LabelShown(RECT *place)
{
    HWND label = LabelWindow();
    if (label == NULL || !IsWindowVisible(label))
        return false;
    GetWindowRect(label, place);
    return true;
}

GUITHREADINFO SystemCaretInfo(HWND window, int x, int y)
{
    GUITHREADINFO info;
    ZeroMemory(&info, sizeof(info));
    info.cbSize = sizeof(info);
    info.hwndActive = window;
    info.hwndFocus = window;
    info.hwndCaret = window;
    info.rcCaret.left = x;
    info.rcCaret.top = y;
    info.rcCaret.right = x + 1;
    info.rcCaret.bottom = y + 14;
    return info;
}

void CaretTest::SetUp()
{
    ModuleInstance = GetModuleHandleA(NULL);
    savedFlags_ = GetSettings()->Flags;
    savedOtherLanguages_ = GetSettings()->OtherLanguages;
    savedCapsLock_ = GetSettings()->CapsLock;
    SetOptions(false, false);
    SetFlagsShown(false);
    InstallCaretFakes();
    ForgetLayoutThreads();
}

void CaretTest::TearDown()
{
    EndCaretAsking(2000);
    DestroyLabel();
    RestoreSystemCalls();
    GetSettings()->Flags = savedFlags_;
    GetSettings()->OtherLanguages = savedOtherLanguages_;
    GetSettings()->CapsLock = savedCapsLock_;
}

void CaretTest::SetFlagsShown(bool on)
{
    if (on)
        GetSettings()->Flags |= FLAG_SHOW_FLAGS;
    else
        GetSettings()->Flags &= ~FLAG_SHOW_FLAGS;
}

void CaretTest::SetOptions(bool otherLanguages, bool capsLock)
{
    GetSettings()->OtherLanguages = otherLanguages;
    GetSettings()->CapsLock = capsLock;
}
