#include "fakes/indicator_test.h"

#include "platform/program_handles.h"
#include "pointer/change_detector.h"
#include "indicator/layout_thread.h"
#include "pointer/input_scope.h"
#include "settings/settings.h"

void IndicatorTest::SetUp()
{
    ModuleInstance = GetModuleHandleA(NULL);
    savedFlags_ = GetSettings()->Flags;
    savedOtherLanguages_ = GetSettings()->OtherLanguages;
    savedCapsLock_ = GetSettings()->CapsLock;

    InstallPointerFakes();
    ForgetLayoutThreads();
    ChangeDetector.Thread = 0;
    ChangeDetector.Class = 0;
    ChangeDetector.CapsLock = false;
    // Each window its own language, as under Wine; the query is not logged.
    ReadInputScope();
    ClearCalls();
    World.scopeQueries = 0;
}

void IndicatorTest::TearDown()
{
    World.scopeQueryResult = FALSE;
    ReadInputScope();
    RestoreSystemCalls();
    GetSettings()->Flags = savedFlags_;
    GetSettings()->OtherLanguages = savedOtherLanguages_;
    GetSettings()->CapsLock = savedCapsLock_;
}

void IndicatorTest::SetOptions(bool otherLanguages, bool capsLock)
{
    GetSettings()->OtherLanguages = otherLanguages;
    GetSettings()->CapsLock = capsLock;
}

void IndicatorTest::ShowFlags(bool on)
{
    if (on)
        GetSettings()->Flags |= FLAG_SHOW_FLAGS;
    else
        GetSettings()->Flags &= ~FLAG_SHOW_FLAGS;
}
