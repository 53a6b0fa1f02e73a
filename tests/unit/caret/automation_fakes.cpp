#include "automation_fakes.h"

#include <oleauto.h>

#include "fakes/fake_world.h"

AutomationWorld Uia;

static AutomationClasses SavedClasses;
static bool Saved;

static HRESULT Hand(IUnknown *object, void **found)
{
    if (object == NULL) {
        *found = NULL;
        return E_NOINTERFACE;
    }
    object->AddRef();
    *found = object;
    return S_OK;
}

HRESULT FakeTextRange::QueryInterface(REFIID id, void **found)
{
    return Hand(IsEqualIID(id, IID_IUnknown) ? this : NULL, found);
}

HRESULT FakeTextRange::GetBoundingRectangles(SAFEARRAY **boundingRects)
{
    ++rectanglesAsked;
    *boundingRects = NULL;
    if (FAILED(rectanglesResult))
        return rectanglesResult;
    if (endMoved != 0 && startMoved != 0) {
        ++Uia.arraysMade;
        *boundingRects = SafeArrayCreateVector(VT_R8, 0, 0);
        return S_OK;
    }
    const std::vector<double> &now = endMoved != 0 ? rectanglesAfter : startMoved != 0 ? rectanglesBefore
                                                                                         : rectangles;
    SAFEARRAY *array = SafeArrayCreateVector(VT_R8, 0, (ULONG)now.size());
    ++Uia.arraysMade;
    double *values = NULL;
    SafeArrayAccessData(array, (void **)&values);
    for (size_t i = 0; i < now.size(); ++i)
        values[i] = now[i];
    SafeArrayUnaccessData(array);
    *boundingRects = array;
    return S_OK;
}

HRESULT FakeTextRange::MoveEndpointByUnit(enum TextPatternRangeEndpoint endpoint, enum TextUnit unit, int count,
                                          int *moved)
{
    *moved = 0;
    if (FAILED(moveResult))
        return moveResult;
    if (unit != TextUnit_Character)
        return E_INVALIDARG;
    if (endpoint == TextPatternRangeEndpoint_End && count == 1)
        *moved = endMoves;
    else if (endpoint == TextPatternRangeEndpoint_End && count == -1)
        *moved = endMoved > 0 ? -1 : 0;
    else if (endpoint == TextPatternRangeEndpoint_Start && count == -1)
        *moved = -startMoves;
    else
        return E_INVALIDARG;
    if (endpoint == TextPatternRangeEndpoint_End)
        endMoved += *moved;
    else
        startMoved += *moved;
    return S_OK;
}

HRESULT FakeTextRangeArray::QueryInterface(REFIID id, void **found)
{
    return Hand(IsEqualIID(id, IID_IUnknown) ? this : NULL, found);
}

HRESULT FakeTextRangeArray::get_Length(int *count)
{
    *count = length;
    return S_OK;
}

HRESULT FakeTextRangeArray::GetElement(int index, IUIAutomationTextRange **element)
{
    *element = NULL;
    if (FAILED(elementResult))
        return elementResult;
    if (index < 0 || index >= length)
        return E_INVALIDARG;
    return Hand(first, (void **)element);
}

HRESULT FakeTextPattern::QueryInterface(REFIID id, void **found)
{
    bool known = IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, TextPatternInterface) ||
                 IsEqualIID(id, TextPattern2Interface);
    return Hand(known ? this : NULL, found);
}

HRESULT FakeTextPattern::GetSelection(IUIAutomationTextRangeArray **ranges)
{
    ++selectionAsked;
    *ranges = NULL;
    if (FAILED(selectionResult))
        return selectionResult;
    return Hand(selection, (void **)ranges);
}

HRESULT FakeTextPattern::GetCaretRange(BOOL *isActive, IUIAutomationTextRange **range)
{
    ++caretAsked;
    *isActive = FALSE;
    *range = NULL;
    if (FAILED(caretResult))
        return caretResult;
    *isActive = active;
    return Hand(caret, (void **)range);
}

HRESULT FakeElement::QueryInterface(REFIID id, void **found)
{
    return Hand(IsEqualIID(id, IID_IUnknown) ? this : NULL, found);
}

HRESULT FakeElement::GetCurrentPatternAs(PATTERNID patternId, REFIID riid, void **patternObject)
{
    ++patternsAsked;
    *patternObject = NULL;
    if (FAILED(patternResult))
        return patternResult;
    bool second = patternId == AUTOMATION_TEXT_PATTERN2 && IsEqualIID(riid, TextPattern2Interface);
    bool first = patternId == AUTOMATION_TEXT_PATTERN && IsEqualIID(riid, TextPatternInterface);
    // A pattern the element does not have is S_OK with no object.
    if ((second && hasPattern2) || (first && hasPattern))
        Hand(pattern, patternObject);
    return S_OK;
}

HRESULT FakeElement::get_CurrentProcessId(int *retVal)
{
    *retVal = 0;
    if (FAILED(processResult))
        return processResult;
    *retVal = process;
    return S_OK;
}

HRESULT FakeElement::get_CurrentHasKeyboardFocus(BOOL *retVal)
{
    ++focusAsked;
    *retVal = FALSE;
    if (FAILED(focusedResult))
        return focusedResult;
    *retVal = focused;
    return S_OK;
}

HRESULT FakeElement::get_CurrentNativeWindowHandle(HWND *retVal)
{
    *retVal = NULL;
    if (FAILED(windowResult))
        return windowResult;
    *retVal = window;
    return S_OK;
}

HRESULT FakeClient::QueryInterface(REFIID id, void **found)
{
    bool known = IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, AutomationInterface) ||
                 (timeouts && IsEqualIID(id, Automation2Interface));
    return Hand(known ? this : NULL, found);
}

HRESULT FakeClient::ElementFromHandle(HWND hwnd, IUIAutomationElement **element)
{
    ++handleAsked;
    *element = NULL;
    return E_NOTIMPL;
}

HRESULT FakeClient::GetFocusedElement(IUIAutomationElement **element)
{
    ++focusedAsked;
    *element = NULL;
    if (FAILED(focusedResult))
        return focusedResult;
    if (focused != NULL)
        Hand(focused, (void **)element);
    return S_OK;
}

HRESULT FakeClient::put_ConnectionTimeout(DWORD timeout)
{
    connectionTimeout = timeout;
    return S_OK;
}

HRESULT FakeClient::put_TransactionTimeout(DWORD timeout)
{
    transactionTimeout = timeout;
    return S_OK;
}

std::vector<double> Rectangle(double left, double top, double width, double height)
{
    std::vector<double> r;
    r.push_back(left);
    r.push_back(top);
    r.push_back(width);
    r.push_back(height);
    return r;
}

void OfferClientClasses(bool class8, bool class7)
{
    World.classes.clear();
    if (class8)
        World.classes.push_back(AutomationClass8);
    if (class7)
        World.classes.push_back(AutomationClass);
}

int ClientsAsked()
{
    return (int)World.classesAsked.size();
}

int Clients8Asked()
{
    int asked = 0;
    for (const CLSID &classId : World.classesAsked)
        asked += IsEqualCLSID(classId, AutomationClass8) ? 1 : 0;
    return asked;
}

void InstallAutomationFakes(HWND window)
{
    if (!Saved) {
        SavedClasses = Automation;
        Saved = true;
    }
    ReleaseAutomationCaret();
    Uia = AutomationWorld();
    Uia.range.rectangles = Rectangle(400, 300, 1, 18);
    Uia.selection.first = &Uia.range;
    Uia.pattern.caret = &Uia.range;
    Uia.pattern.selection = &Uia.selection;
    Uia.element.pattern = &Uia.pattern;
    Uia.element.window = window;
    Uia.element.process = (int)World.process;
    Uia.client.focused = &Uia.element;

    OfferClientClasses(true, true);
    World.instance = &Uia.client;
    World.classesAsked.clear();
    World.classContextSeen = 0;
    World.arraysDestroyed = 0;
    Sys.CoCreateInstance = FakeCoCreateInstance;
    Sys.SafeArrayDestroy = FakeSafeArrayDestroy;
    Automation = AutomationClasses();
}

void RestoreAutomation()
{
    ReleaseAutomationCaret();
    if (Saved)
        Automation = SavedClasses;
}
