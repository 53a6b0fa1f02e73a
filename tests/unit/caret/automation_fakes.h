// UI Automation's client as the caret thread sees it, answered by the test:
// one fake per interface (the client, the element, the text pattern, the
// array of ranges, the range), each counting its calls and its references;
// the client is made by the fake world's CoCreateInstance, and the range's
// rectangles destroyed by its SafeArrayDestroy (fakes/fake_world.h). The
// fakes are plain objects, called directly from either thread.
#ifndef ORU_TEST_AUTOMATION_FAKES_H
#define ORU_TEST_AUTOMATION_FAKES_H

#include <vector>

#include "caret/automation_caret.h"
#include "caret/automation_interfaces.h"

// A reference count that starts at 1, the test's own reference.
struct FakeReferences {
    LONG references = 1;
    ULONG Add() { return (ULONG)InterlockedIncrement(&references); }
    ULONG Drop() { return (ULONG)InterlockedDecrement(&references); }
};

// The range: its rectangles (four doubles each: left, top, width, height)
// as it is, after its end moved one character on, and after its start
// moved one character back; how far each move goes (0: the range is at the
// end or the start of the text). The end moves back only as far as it
// moved on; a range over the characters on both sides of the caret has no
// rectangle that would do.
class FakeTextRange : public IUIAutomationTextRange {
public:
    FakeReferences refs;
    std::vector<double> rectangles;
    std::vector<double> rectanglesAfter;
    std::vector<double> rectanglesBefore;
    int endMoves = 1;
    int startMoves = 1;
    HRESULT rectanglesResult = S_OK;
    HRESULT moveResult = S_OK;
    int endMoved = 0;       // how far the end and the start were moved so far
    int startMoved = 0;
    int rectanglesAsked = 0;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void **found) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return refs.Add(); }
    ULONG STDMETHODCALLTYPE Release() override { return refs.Drop(); }
    HRESULT STDMETHODCALLTYPE GetBoundingRectangles(SAFEARRAY **boundingRects) override;
    HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(enum TextPatternRangeEndpoint endpoint, enum TextUnit unit,
                                                 int count, int *moved) override;
};

class FakeTextRangeArray : public IUIAutomationTextRangeArray {
public:
    FakeReferences refs;
    int length = 1;
    HRESULT elementResult = S_OK;
    IUIAutomationTextRange *first = NULL;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void **found) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return refs.Add(); }
    ULONG STDMETHODCALLTYPE Release() override { return refs.Drop(); }
    HRESULT STDMETHODCALLTYPE get_Length(int *count) override;
    HRESULT STDMETHODCALLTYPE GetElement(int index, IUIAutomationTextRange **element) override;
};

// Both text patterns in one object; as the first only, the element hands
// it out for the first pattern's identifier alone.
class FakeTextPattern : public IUIAutomationTextPattern2 {
public:
    FakeReferences refs;
    HRESULT caretResult = S_OK;
    BOOL active = TRUE;
    IUIAutomationTextRange *caret = NULL;
    HRESULT selectionResult = S_OK;
    IUIAutomationTextRangeArray *selection = NULL;
    int caretAsked = 0;
    int selectionAsked = 0;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void **found) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return refs.Add(); }
    ULONG STDMETHODCALLTYPE Release() override { return refs.Drop(); }
    HRESULT STDMETHODCALLTYPE GetSelection(IUIAutomationTextRangeArray **ranges) override;
    HRESULT STDMETHODCALLTYPE GetCaretRange(BOOL *isActive, IUIAutomationTextRange **range) override;
};

class FakeElement : public IUIAutomationElement {
public:
    FakeReferences refs;
    HWND window = NULL;               // its own window; NULL: a part inside one
    HRESULT windowResult = S_OK;
    int process = 0;
    HRESULT processResult = S_OK;
    BOOL focused = TRUE;
    HRESULT focusedResult = S_OK;
    bool hasPattern2 = true;
    bool hasPattern = true;
    HRESULT patternResult = S_OK;
    IUIAutomationTextPattern2 *pattern = NULL;
    int patternsAsked = 0;
    int focusAsked = 0;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void **found) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return refs.Add(); }
    ULONG STDMETHODCALLTYPE Release() override { return refs.Drop(); }
    HRESULT STDMETHODCALLTYPE GetCurrentPatternAs(PATTERNID patternId, REFIID riid, void **patternObject) override;
    HRESULT STDMETHODCALLTYPE get_CurrentProcessId(int *retVal) override;
    HRESULT STDMETHODCALLTYPE get_CurrentHasKeyboardFocus(BOOL *retVal) override;
    HRESULT STDMETHODCALLTYPE get_CurrentNativeWindowHandle(HWND *retVal) override;
};

class FakeClient : public IUIAutomation2 {
public:
    FakeReferences refs;
    bool timeouts = true;             // it is the Windows 8 client, which has them
    HRESULT focusedResult = S_OK;
    IUIAutomationElement *focused = NULL;
    DWORD connectionTimeout = 0;
    DWORD transactionTimeout = 0;
    int focusedAsked = 0;
    int handleAsked = 0;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void **found) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return refs.Add(); }
    ULONG STDMETHODCALLTYPE Release() override { return refs.Drop(); }
    HRESULT STDMETHODCALLTYPE ElementFromHandle(HWND hwnd, IUIAutomationElement **element) override;
    HRESULT STDMETHODCALLTYPE GetFocusedElement(IUIAutomationElement **element) override;
    HRESULT STDMETHODCALLTYPE put_ConnectionTimeout(DWORD timeout) override;
    HRESULT STDMETHODCALLTYPE put_TransactionTimeout(DWORD timeout) override;
};

// The client's objects, and how many rectangle arrays the range made.
struct AutomationWorld {
    int arraysMade = 0;
    FakeClient client;
    FakeElement element;
    FakeTextPattern pattern;
    FakeTextRangeArray selection;
    FakeTextRange range;
};

extern AutomationWorld Uia;

// A fresh world, wired together: the client's focused element is the
// element, its pattern the pattern, whose caret range and selection's
// first range are the range, of one rectangle 1 x 18 at (400, 300); the
// element's own window is window, its process the caret fakes' one; both
// client classes can be made (OfferClientClasses), and nothing was asked of
// them yet; Sys holds the fake world's CoCreateInstance and SafeArrayDestroy;
// no client is kept and no class known missing. RestoreAutomation lets all
// go and puts back what the program knew missing.
void InstallAutomationFakes(HWND window);
void RestoreAutomation();

// The client classes CoCreateInstance makes: CUIAutomation8 (Windows 8 and
// later) and CUIAutomation (Windows 7, Vista and XP with the update).
void OfferClientClasses(bool class8, bool class7);

// The clients CoCreateInstance was asked for: of either class, and of the
// newer one.
int ClientsAsked();
int Clients8Asked();

// Four doubles of a rectangle.
std::vector<double> Rectangle(double left, double top, double width, double height);

#endif
