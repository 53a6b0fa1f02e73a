// The top-level exception filter: the cursors come back, then the filter it
// replaced answers, so the process ends as it would have.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/crash_filter.h"
#include "fakes/fake_world.h"
#include "platform/system_calls.h"

namespace {

EXCEPTION_POINTERS *PointersSeen;
LONG PreviousAnswer;

// The world's log in the order it came: "restore " for each reload of the
// cursors, "other " for any other SystemParametersInfoA, "previous " for the
// filter before.
std::string Seen()
{
    std::string seen;
    size_t action = 0;
    for (const std::string &call : World.calls) {
        if (call == "SystemParametersInfoA" && action < World.actionsSeen.size())
            seen += World.actionsSeen[action++] == SPI_SETCURSORS ? "restore " : "other ";
        else if (call == "previous")
            seen += "previous ";
    }
    return seen;
}

LONG WINAPI LoggingPreviousFilter(EXCEPTION_POINTERS *exception)
{
    Log("previous");
    PointersSeen = exception;
    return PreviousAnswer;
}

class CrashFilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = Sys;
        InstallPointerFakes();   // the cursor reload, SystemParametersInfoA, succeeding
        original = SetUnhandledExceptionFilter(NULL);
        PointersSeen = NULL;
    }
    void TearDown() override
    {
        SetUnhandledExceptionFilter(original);
        Sys = saved;
    }

    // Runs the process's current top-level filter on a made-up access violation.
    LONG Fault()
    {
        LPTOP_LEVEL_EXCEPTION_FILTER current = SetUnhandledExceptionFilter(NULL);
        SetUnhandledExceptionFilter(current);
        EXPECT_TRUE(current == RestoreCursorsOnCrash) << "the installed filter is not the program's";
        EXCEPTION_RECORD record;
        memset(&record, 0, sizeof(record));
        record.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
        CONTEXT context;
        memset(&context, 0, sizeof(context));
        pointers.ExceptionRecord = &record;
        pointers.ContextRecord = &context;
        return current(&pointers);
    }

    SystemCalls saved;
    LPTOP_LEVEL_EXCEPTION_FILTER original = NULL;
    EXCEPTION_POINTERS pointers;
};

TEST_F(CrashFilterTest, RestoresThenAnswersAsTheFilterItReplaced)
{
    static const struct {
        const char *what;
        bool previous;
        LONG answer;
        const char *log;
        LONG result;
    } cases[] = {
        {"no filter before", false, 0, "restore ", EXCEPTION_CONTINUE_SEARCH},
        {"a filter that lets the search go on", true, EXCEPTION_CONTINUE_SEARCH, "restore previous ",
         EXCEPTION_CONTINUE_SEARCH},
        {"a filter that ends the process", true, EXCEPTION_EXECUTE_HANDLER, "restore previous ",
         EXCEPTION_EXECUTE_HANDLER},
    };
    for (const auto &c : cases) {
        SetUnhandledExceptionFilter(c.previous ? LoggingPreviousFilter : NULL);
        PreviousAnswer = c.answer;
        ClearCalls();
        World.actionsSeen.clear();
        PointersSeen = NULL;
        InstallCrashFilter();

        EXPECT_EQ(c.result, Fault()) << c.what;
        EXPECT_EQ(c.log, Seen()) << c.what;
        if (c.previous)
            EXPECT_EQ(&pointers, PointersSeen) << c.what << ": the exception reaches the filter before";
    }
}

TEST_F(CrashFilterTest, ASecondInstallKeepsTheFilterItReplacedFirst)
{
    SetUnhandledExceptionFilter(LoggingPreviousFilter);
    PreviousAnswer = EXCEPTION_CONTINUE_SEARCH;
    InstallCrashFilter();
    InstallCrashFilter();

    EXPECT_EQ(EXCEPTION_CONTINUE_SEARCH, Fault());
    EXPECT_EQ("restore previous ", Seen()) << "the filter must not find itself as the one before";
}

}  // namespace
