// The caret that a window tells about through its accessible caret object,
// as browsers do: a window of the test's own answers WM_GETOBJECT for
// OBJID_CARET with an object of the test's own. The query itself, made on
// the test's thread; and the tick, whose question the caret thread answers
// while the test's thread handles that thread's messages to the window.
#include "fakes/caret_test.h"
#include "accessible_fakes.h"

#include <oleacc.h>

#include "caret/accessible_caret.h"
#include "caret/caret_asking.h"
#include "caret/caret_exchange.h"
#include "indicator/caret_tick.h"
#include "label/label_window.h"
#include "indicator/cursor_choice.h"

namespace {

TestCaretObject CaretObject;
bool Answers;           // the window answers the caret query
int CaretQueries;       // WM_GETOBJECT for OBJID_CARET seen

LRESULT CALLBACK AccessibleWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETOBJECT && (LONG)lParam == OBJID_CARET) {
        ++CaretQueries;
        if (Answers)
            return LresultFromObject(IID_IAccessible, wParam, &CaretObject);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A window with no system caret that draws its own, as a browser does.
HWND MakeAccessibleWindow()
{
    static bool registered;
    if (!registered) {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = AccessibleWindowProc;
        windowClass.hInstance = GetModuleHandleA(NULL);
        windowClass.lpszClassName = "Caret Test Own Caret Window";
        registered = RegisterClassA(&windowClass) != 0;
    }
    return CreateWindowExA(0, "Caret Test Own Caret Window", "", WS_POPUP, 0, 0, 100, 100, NULL, NULL,
                           GetModuleHandleA(NULL), NULL);
}

// The test's thread joins the apartment the caret thread joins, so the
// object is called directly from either; only WM_GETOBJECT goes through the
// window, and so through the test's thread.
class AccessibleCaretTest : public CaretTest {
protected:
    static void SetUpTestSuite() { CoInitializeEx(NULL, COINIT_MULTITHREADED); }

    void SetUp() override
    {
        CaretTest::SetUp();
        CaretObject = TestCaretObject();
        Answers = true;
        CaretQueries = 0;
        window_ = MakeAccessibleWindow();
        ASSERT_TRUE(window_ != NULL);
        // The system counts a window whose thread has read no message for
        // 5 s as hung, and the program asks no hung window; the cases before
        // may have kept this thread from its messages for that long.
        PumpMessages();
    }
    void TearDown() override
    {
        ReleaseAccessibleCaret();
        CaretTest::TearDown();
        DestroyWindow(window_);
    }

    // Handles messages for a while, for checks that nothing more comes.
    static void PumpFor(DWORD ms)
    {
        DWORD start = GetTickCount();
        while (GetTickCount() - start < ms) {
            PumpMessages();
            MsgWaitForMultipleObjects(0, NULL, FALSE, 2, QS_ALLINPUT);
        }
    }

    void Tick(HWND focus)
    {
        GUITHREADINFO info = Info();
        info.hwndActive = focus;
        info.hwndFocus = focus;
        BeginTickKeys();
        CaretTick(&info);
    }

    void Tick() { Tick(window_); }

    void PlaceCaret(LONG left, LONG top)
    {
        CaretObject.left = left;
        CaretObject.top = top;
        CaretObject.width = 2;
        CaretObject.height = 18;
    }

    // A first tick that hands the question and the tick after its answer,
    // which takes it.
    void AnsweredTick()
    {
        LONG before = PublishedCaretAnswers();
        Tick();
        ASSERT_TRUE(PumpUntilAnswers(before + 1)) << "the caret thread did not answer";
        Tick();
    }

    GUITHREADINFO Info()
    {
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        info.hwndActive = window_;
        info.hwndFocus = window_;
        return info;
    }

    HWND window_;
};

TEST_F(AccessibleCaretTest, TheObjectsLocationOnTheScreen)
{
    CaretObject.left = 300;
    CaretObject.top = 200;
    CaretObject.width = 2;
    CaretObject.height = 18;
    RECT caret = {};
    ASSERT_TRUE(LocateAccessibleCaret(window_, &caret));
    EXPECT_EQ(1, CaretQueries);
    EXPECT_EQ(1, CaretObject.located);
    EXPECT_EQ(VT_I4, CaretObject.childSeen.vt);
    EXPECT_EQ(CHILDID_SELF, CaretObject.childSeen.lVal);
    EXPECT_EQ(2, CaretObject.references) << "the object is kept for the next question";
    EXPECT_EQ(300, caret.left);
    EXPECT_EQ(200, caret.top);
    EXPECT_EQ(302, caret.right);
    EXPECT_EQ(218, caret.bottom);
    ReleaseAccessibleCaret();
    EXPECT_EQ(1, CaretObject.references) << "the object is released";
}

// One OBJID_CARET object per window: asked again only for another window
// or after a call on it failed; "no location" keeps it.
TEST_F(AccessibleCaretTest, TheObjectIsKeptWhileTheWindowStays)
{
    HWND other = MakeAccessibleWindow();
    ASSERT_TRUE(other != NULL);
    const struct {
        const char *what;
        HWND window;
        HRESULT result;
        bool found;
        int queries;      // OBJID_CARET queries in all
        LONG references;  // after the question
    } steps[] = {
        {"the first question", window_, S_OK, true, 1, 2},
        {"the same window again", window_, S_OK, true, 1, 2},
        {"and again", window_, S_OK, true, 1, 2},
        {"no location keeps the object", window_, S_FALSE, false, 1, 2},
        {"a failing call lets it go", window_, RPC_E_DISCONNECTED, false, 1, 1},
        {"so the next question asks anew", window_, S_OK, true, 2, 2},
        {"another window: the first object goes", other, S_OK, true, 3, 2},
    };
    PlaceCaret(300, 200);
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        CaretObject.locationResult = step.result;
        RECT caret = {};
        EXPECT_EQ(step.found, LocateAccessibleCaret(step.window, &caret));
        EXPECT_EQ(step.queries, CaretQueries);
        EXPECT_EQ(step.references, CaretObject.references);
    }
    EXPECT_EQ(7, CaretObject.located);
    ReleaseAccessibleCaret();
    EXPECT_EQ(1, CaretObject.references);
    DestroyWindow(other);
}

// The tick over a window without a system caret: the caret thread's answer
// places the label at the next tick; no location, an empty one or no
// answer hide it. The tick that takes the answer asks nothing more.
TEST_F(AccessibleCaretTest, TheTickShowsTheLabelAtTheThreadsAnswer)
{
    const struct {
        const char *what;
        bool answers;
        HRESULT result;
        LONG width, height;
        bool shown;
    } cases[] = {
        {"a caret", true, S_OK, 2, 18, true},
        {"no location", true, E_FAIL, 2, 18, false},
        {"no answer for the location", true, S_FALSE, 2, 18, false},
        {"an empty location", true, S_OK, 0, 0, false},
        {"a caret without width", true, S_OK, 0, 18, true},
        {"no object", false, S_OK, 2, 18, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Answers = c.answers;
        CaretObject.locationResult = c.result;
        CaretObject.left = 400;
        CaretObject.top = 300;
        CaretObject.width = c.width;
        CaretObject.height = c.height;
        CaretQueries = 0;
        RECT place = {};
        Tick();
        EXPECT_FALSE(LabelShown(&place)) << "shown before the thread answered";
        ASSERT_TRUE(PumpUntilAnswers(PublishedCaretAnswers() + 1));
        ClearCalls();
        Tick();
        EXPECT_EQ(1, CaretQueries);
        EXPECT_EQ(c.shown, LabelShown(&place));
        if (c.shown) {
            EXPECT_EQ(400 + c.width + 2, place.left);
            EXPECT_EQ(318, place.bottom);
        }
        // The answer stands: no input since, not yet CARET_ASK_AGAIN_MS.
        if (c.shown)
            EXPECT_EQ(0u, Calls().find("GetWindowThreadProcessId GetLastInputInfo GetTickCount GetKeyboardLayout"))
                << Calls();
        else
            EXPECT_EQ("GetWindowThreadProcessId GetLastInputInfo GetTickCount", Calls());
        EXPECT_EQ(std::string::npos, Calls().find("MapWindowPoints"));
        EndCaretAsking(2000);
        EXPECT_EQ(1, CaretObject.references) << "the object is released when the thread ends";
        HideLabel();
    }
}

// After an answer the thread is asked again only when the system saw input
// since the question was made, when CARET_ASK_AGAIN_MS passed since the
// answer, or where the system cannot tell of input (GetLastInputInfo
// missing or failing).
TEST_F(AccessibleCaretTest, TheThreadIsAskedAgainOnlyWhenTheCaretCanHaveMoved)
{
    const struct {
        const char *what;
        bool lastInputInfo;       // the system has GetLastInputInfo
        BOOL lastInputResult;
        LONG inputAfterQuestion;  // ms from the question's start to the last input
        DWORD clockAdvance;       // ms after the answer
        bool askedAgain;
    } cases[] = {
        {"nothing since", true, TRUE, -5000, 0, false},
        {"input before the question", true, TRUE, -1, 400, false},
        {"input as the question began", true, TRUE, 0, 0, true},
        {"input after the question", true, TRUE, 10, 0, true},
        {"499 ms after the answer", true, TRUE, -5000, 499, false},
        {"500 ms after the answer", true, TRUE, -5000, 500, true},
        {"no GetLastInputInfo", false, TRUE, -5000, 0, true},
        {"GetLastInputInfo failing", true, FALSE, -5000, 0, true},
    };
    BOOL (WINAPI *lastInputFake)(PLASTINPUTINFO) = Sys.GetLastInputInfo;
    PlaceCaret(400, 300);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EndCaretAsking(2000);
        CaretQueries = 0;
        World.now = 100000;
        World.lastInput = 1000;
        World.lastInputResult = TRUE;
        ASSERT_NO_FATAL_FAILURE(AnsweredTick());
        int located = CaretObject.located;

        Sys.GetLastInputInfo = c.lastInputInfo ? lastInputFake : NULL;
        World.lastInputResult = c.lastInputResult;
        World.lastInput = 100000 + c.inputAfterQuestion;
        World.now = 100000 + c.clockAdvance;
        LONG before = PublishedCaretAnswers();
        Tick();
        if (c.askedAgain) {
            ASSERT_TRUE(PumpUntilAnswers(before + 1)) << "not asked again";
            EXPECT_EQ(located + 1, CaretObject.located);
        } else {
            PumpFor(60);
            EXPECT_EQ(located, CaretObject.located) << "asked again";
        }
        EXPECT_EQ(1, CaretQueries) << "one object for the window";
        Sys.GetLastInputInfo = lastInputFake;
        HideLabel();
    }
}

// While the thread works on a question, ticks hand no other about the same
// window, however much is typed.
TEST_F(AccessibleCaretTest, OneQuestionAtATimeForTheSameWindow)
{
    PlaceCaret(400, 300);
    World.lastInput = World.now + 100000;   // input all the time
    Tick();
    Tick();
    Tick();
    ASSERT_TRUE(PumpUntilAnswers(1));
    PumpFor(60);
    EXPECT_EQ(1, PublishedCaretAnswers());
    EXPECT_EQ(1, CaretObject.located);
    Tick();   // takes the answer, and asks again: input since
    ASSERT_TRUE(PumpUntilAnswers(2));
    EXPECT_EQ(2, CaretObject.located);
    EXPECT_EQ(1, CaretQueries) << "one OBJID_CARET object for the window";
}

// An answer is used for its own window only: after a focus move the label
// stays hidden until the new window's answer; for the same window the last
// place stands until the newer answer.
TEST_F(AccessibleCaretTest, AnAnswerServesOnlyItsOwnWindow)
{
    HWND other = MakeAccessibleWindow();
    ASSERT_TRUE(other != NULL);
    RECT place = {};
    PlaceCaret(400, 300);
    ASSERT_NO_FATAL_FAILURE(AnsweredTick());
    ASSERT_TRUE(LabelShown(&place));
    EXPECT_EQ(404, place.left);

    // Input: asked again, and the old place stands meanwhile.
    World.lastInput = World.now + 1;
    PlaceCaret(500, 300);
    Tick();
    ASSERT_TRUE(LabelShown(&place)) << "hidden while the same window's answer is awaited";
    EXPECT_EQ(404, place.left);
    ASSERT_TRUE(PumpUntilAnswers(2));
    World.lastInput = 1000;
    Tick();
    ASSERT_TRUE(LabelShown(&place));
    EXPECT_EQ(504, place.left) << "the new answer moves the label";

    // Another window: the first one's answer is not used for it.
    PlaceCaret(600, 300);
    Tick(other);
    EXPECT_FALSE(LabelShown(&place)) << "the first window's answer used for another";
    ASSERT_TRUE(PumpUntilAnswers(3));
    Tick(other);
    ASSERT_TRUE(LabelShown(&place));
    EXPECT_EQ(604, place.left);
    EXPECT_EQ(2, CaretQueries) << "one object per window";

    // Back to the first window: its answer from before the move is old.
    PlaceCaret(700, 300);
    Tick();
    EXPECT_FALSE(LabelShown(&place)) << "an answer from before the focus came back used";
    ASSERT_TRUE(PumpUntilAnswers(4));
    Tick();
    ASSERT_TRUE(LabelShown(&place));
    EXPECT_EQ(704, place.left);

    DestroyWindow(other);
}

// The focus moves to a system caret: the thread lets the kept object go.
TEST_F(AccessibleCaretTest, ASystemCaretLetsTheKeptObjectGo)
{
    PlaceCaret(400, 300);
    ASSERT_NO_FATAL_FAILURE(AnsweredTick());
    EXPECT_EQ(2, CaretObject.references);
    LONG before = PublishedCaretAnswers();
    GUITHREADINFO info = SystemCaretInfo(window_, 10, 20);
    BeginTickKeys();
    CaretTick(&info);
    ASSERT_TRUE(PumpUntilAnswers(before + 1));
    EXPECT_EQ(1, CaretObject.references) << "kept after the focus moved";
    EXPECT_EQ(1, CaretObject.located);
}

// A window of a program that is not aware of the scale gives its caret in
// the screen coordinates that program sees: the caret thread brings it to
// the program's, so the label stands beside it scaled, and the main
// thread asks no scale.
TEST_F(AccessibleCaretTest, TheCaretThreadScalesTheAnswer)
{
    InstallDpiFakes(DPI_SYSTEM_1607);
    CaretObject.left = 400;
    CaretObject.top = 300;
    CaretObject.width = 2;
    CaretObject.height = 18;
    ClearCalls();
    AnsweredTick();
    RECT place = {};
    ASSERT_TRUE(LabelShown(&place));
    EXPECT_EQ(603 + 2, place.left);   // 400 x 1.5 to 402 x 1.5
    EXPECT_EQ(477, place.bottom);     // 318 x 1.5
    EXPECT_EQ(std::string::npos, Calls().find("GetDpi")) << Calls();
}

}  // namespace
