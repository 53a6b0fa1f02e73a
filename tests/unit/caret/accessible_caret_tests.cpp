// The caret that a window tells about through its accessible caret object,
// as browsers do: a window of the test's own answers WM_GETOBJECT for
// OBJID_CARET with an object of the test's own.
#include "caret_fakes.h"

#include <oleacc.h>

#include "caret/accessible_caret.h"
#include "caret/caret_tick.h"
#include "caret/caret_window.h"
#include "pictures/cursor_choice.h"

namespace {

// The caret object: a location, or a failure, and its reference count.
class TestCaretObject : public IAccessible {
public:
    LONG references = 1;
    HRESULT locationResult = S_OK;
    LONG left = 0, top = 0, width = 0, height = 0;
    int located = 0;
    VARIANT childSeen = {};

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void **found) override
    {
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) || IsEqualIID(id, IID_IAccessible)) {
            *found = static_cast<IAccessible *>(this);
            AddRef();
            return S_OK;
        }
        *found = NULL;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return (ULONG)InterlockedIncrement(&references); }
    ULONG STDMETHODCALLTYPE Release() override { return (ULONG)InterlockedDecrement(&references); }

    HRESULT STDMETHODCALLTYPE accLocation(LONG *x, LONG *y, LONG *cx, LONG *cy, VARIANT child) override
    {
        ++located;
        childSeen = child;
        *x = left;
        *y = top;
        *cx = width;
        *cy = height;
        return locationResult;
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo **) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS *, VARIANT *, EXCEPINFO *, UINT *) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch **) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch **) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT, BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT, VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT, VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR *, VARIANT, LONG *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT, BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG, VARIANT, VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG, LONG, VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }
};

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

class AccessibleCaretTest : public CaretTest {
protected:
    void SetUp() override
    {
        CaretTest::SetUp();
        CaretObject = TestCaretObject();
        Answers = true;
        CaretQueries = 0;
        window_ = MakeAccessibleWindow();
        ASSERT_TRUE(window_ != NULL);
    }
    void TearDown() override
    {
        DestroyWindow(window_);
        CaretTest::TearDown();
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
    ASSERT_TRUE(AccessibleCaret(window_, &caret));
    EXPECT_EQ(1, CaretQueries);
    EXPECT_EQ(1, CaretObject.located);
    EXPECT_EQ(VT_I4, CaretObject.childSeen.vt);
    EXPECT_EQ(CHILDID_SELF, CaretObject.childSeen.lVal);
    EXPECT_EQ(1, CaretObject.references) << "the object is released";
    EXPECT_EQ(300, caret.left);
    EXPECT_EQ(200, caret.top);
    EXPECT_EQ(302, caret.right);
    EXPECT_EQ(218, caret.bottom);
}

// The tick over a window without a system caret: its accessible caret places
// the picture; no location, an empty one or no answer hide it.
TEST_F(AccessibleCaretTest, TheTickShowsThePictureAtTheObjectsCaret)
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
        ClearCalls();
        GUITHREADINFO info = Info();
        BeginTickKeys();
        CaretTick(&info);
        EXPECT_EQ(1, CaretQueries);
        EXPECT_EQ(1, CaretObject.references);
        HWND picture = CaretWindow();
        EXPECT_EQ(c.shown, picture != NULL && IsWindowVisible(picture) != FALSE);
        if (c.shown) {
            RECT place = {};
            GetWindowRect(picture, &place);
            EXPECT_EQ(400 + c.width + 2, place.left);
            EXPECT_EQ(318, place.bottom);
            EXPECT_EQ(0u, Calls().find("GetWindowThreadProcessId GetKeyboardLayout")) << Calls();
            EXPECT_EQ(std::string::npos, Calls().find("MapWindowPoints"));
        }
        HideCaretPicture();
    }
}

}  // namespace
