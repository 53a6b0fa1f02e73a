// The UI Automation interfaces that the caret thread calls as a client, and
// the text provider interfaces that a window implements to be asked; the one
// place where what older mingw-w64 headers lack is declared.
//
// mingw-w64 10 (Debian 12) declares IRawElementProviderSimple but none of the
// text provider interfaces nor any client interface; mingw-w64 12 (Debian 13)
// declares both. The provider side is declared here only where
// <uiautomationcore.h> has not, with the same signatures, so that one
// implementation builds with either. The client side is always this file's:
// only the methods the program calls are declared with their signatures; the
// others keep their places in the table of methods under their own names with
// "Uncalled" added, and are never called. The system's <uiautomationclient.h>
// is therefore never included beside this file.
#ifndef ORU_AUTOMATION_INTERFACES_H
#define ORU_AUTOMATION_INTERFACES_H

#include <windows.h>
#include <ole2.h>
#include <oleacc.h>
#include <uiautomationcore.h>

#ifdef __IUIAutomation_INTERFACE_DEFINED__
#error "the system's UI Automation client header was included before caret/automation_interfaces.h"
#endif

// ---- the provider side, where the headers lack it -----------------------------
#ifndef __ITextProvider_INTERFACE_DEFINED__
#define __ITextProvider_INTERFACE_DEFINED__
#define __ITextProvider2_INTERFACE_DEFINED__
#define __ITextRangeProvider_INTERFACE_DEFINED__

// These numbers go to the system as plain integers, so they must stay equal to its own. The client
// side uses the type too: CaretOfRange moves range ends by TextUnit_Character, whichever header
// declared it.
enum TextUnit {
    TextUnit_Character = 0x0,
    TextUnit_Format = 0x1,
    TextUnit_Word = 0x2,
    TextUnit_Line = 0x3,
    TextUnit_Paragraph = 0x4,
    TextUnit_Page = 0x5,
    TextUnit_Document = 0x6
};

// CaretOfRange relies on which end moves. With a caret at position 5 the range is 5 to 5; End by
// +1 makes it 5 to 6, the character after. End by -1 brings it back, and Start by -1 makes it 4 to
// 5, the character before. Swapping the two values would widen the range the wrong way.
enum TextPatternRangeEndpoint {
    TextPatternRangeEndpoint_Start = 0x0,
    TextPatternRangeEndpoint_End = 0x1
};

// What a provider reports through get_SupportedTextSelection; the client side keeps just a
// placeholder for that method.
enum SupportedTextSelection {
    SupportedTextSelection_None = 0x0,
    SupportedTextSelection_Single = 0x1,
    SupportedTextSelection_Multiple = 0x2
};

// RangeFromPoint takes this by value, so its size and layout, two doubles in this order, are part
// of the binary call.
struct UiaPoint {
    double x;
    double y;
};

// Declared ahead because ITextProvider hands out pointers to ranges before the range interface
// itself is defined.
struct ITextRangeProvider;

// The order of the methods is the binary contract: the three of IUnknown take places 0 to 2 in the
// table, so GetSelection is 3 and get_SupportedTextSelection is 8. A method added, removed or
// moved would send callers to the wrong function while everything still compiles.
struct ITextProvider : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY **pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVisibleRanges(SAFEARRAY **pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE RangeFromChild(IRawElementProviderSimple *childElement,
                                                     ITextRangeProvider **pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE RangeFromPoint(struct UiaPoint point, ITextRangeProvider **pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DocumentRange(ITextRangeProvider **pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SupportedTextSelection(enum SupportedTextSelection *pRetVal) = 0;
};

// Its two methods follow the six inherited ones, at places 9 and 10, so one pointer serves callers
// of either interface.
struct ITextProvider2 : public ITextProvider {
    virtual HRESULT STDMETHODCALLTYPE RangeFromAnnotation(IRawElementProviderSimple *annotationElement,
                                                          ITextRangeProvider **pRetVal) = 0;
    // The provider's end of the question CaretRange asks through IUIAutomationTextPattern2. With
    // isActive FALSE the client drops the range and the kept element, and looks for the focused
    // element once more if that element was kept from an earlier question.
    virtual HRESULT STDMETHODCALLTYPE GetCaretRange(WINBOOL *isActive, ITextRangeProvider **pRetVal) = 0;
};

// The methods up to MoveEndpointByUnit stand in the same order as in IUIAutomationTextRange below:
// GetBoundingRectangles is at place 10 and MoveEndpointByUnit at 14 in both.
struct ITextRangeProvider : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Clone(ITextRangeProvider **pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE Compare(ITextRangeProvider *range, WINBOOL *pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE CompareEndpoints(enum TextPatternRangeEndpoint endpoint,
                                                       ITextRangeProvider *targetRange,
                                                       enum TextPatternRangeEndpoint targetEndpoint,
                                                       int *pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE ExpandToEnclosingUnit(enum TextUnit unit) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindAttribute(TEXTATTRIBUTEID attributeId, VARIANT val, WINBOOL backward,
                                                    ITextRangeProvider **pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindText(BSTR text, WINBOOL backward, WINBOOL ignoreCase,
                                               ITextRangeProvider **pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAttributeValue(TEXTATTRIBUTEID attributeId, VARIANT *pRetVal) = 0;
    // FirstRectangle reads the array as doubles in fours: left, top, width, height. Eight elements
    // are two rectangles; a NULL array or fewer than four elements count as none, which makes
    // CaretOfRange widen the range. A rectangle of height 0 is different: it is present but
    // unusable, and the search ends without widening.
    virtual HRESULT STDMETHODCALLTYPE GetBoundingRectangles(SAFEARRAY **pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEnclosingElement(IRawElementProviderSimple **pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetText(int maxLength, BSTR *pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE Move(enum TextUnit unit, int count, int *pRetVal) = 0;
    // The result tells how far the end really moved. CaretOfRange takes 0 as the end of the text
    // in that direction.
    virtual HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(enum TextPatternRangeEndpoint endpoint, enum TextUnit unit,
                                                         int count, int *pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE MoveEndpointByRange(enum TextPatternRangeEndpoint endpoint,
                                                          ITextRangeProvider *targetRange,
                                                          enum TextPatternRangeEndpoint targetEndpoint) = 0;
    virtual HRESULT STDMETHODCALLTYPE Select() = 0;
    virtual HRESULT STDMETHODCALLTYPE AddToSelection() = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveFromSelection() = 0;
    virtual HRESULT STDMETHODCALLTYPE ScrollIntoView(WINBOOL alignToTop) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetChildren(SAFEARRAY **pRetVal) = 0;
};

#endif

// {3589C92C-63F3-4367-99BB-ADA653B77CF2}, {0DC5E6ED-3E16-4BF1-8F9A-A979878BC195},
// {5347AD7B-C355-46F8-AFF5-909033582F63}
static const IID TextProviderInterface = {
    0x3589C92C, 0x63F3, 0x4367, { 0x99, 0xBB, 0xAD, 0xA6, 0x53, 0xB7, 0x7C, 0xF2 }
};
// The first three groups of the written form are numbers, the last two are single bytes in reading
// order: 8F9A-A979878BC195 becomes 0x8F, 0x9A, 0xA9 and so on to 0x95.
static const IID TextProvider2Interface = {
    0x0DC5E6ED, 0x3E16, 0x4BF1, { 0x8F, 0x9A, 0xA9, 0x79, 0x87, 0x8B, 0xC1, 0x95 }
};
// Being static, each source file that includes this header gets its own copy, and no library of
// identifiers has to be linked.
static const IID TextRangeProviderInterface = {
    0x5347AD7B, 0xC355, 0x46F8, { 0xAF, 0xF5, 0x90, 0x90, 0x33, 0x58, 0x2F, 0x63 }
};

// ---- the client side ----------------------------------------------------------
#define __IUIAutomation_FWD_DEFINED__
#define __IUIAutomation_INTERFACE_DEFINED__
#define __IUIAutomation2_FWD_DEFINED__
#define __IUIAutomation2_INTERFACE_DEFINED__
#define __IUIAutomationElement_FWD_DEFINED__
#define __IUIAutomationElement_INTERFACE_DEFINED__
#define __IUIAutomationTextPattern_FWD_DEFINED__
#define __IUIAutomationTextPattern_INTERFACE_DEFINED__
#define __IUIAutomationTextPattern2_FWD_DEFINED__
#define __IUIAutomationTextPattern2_INTERFACE_DEFINED__
#define __IUIAutomationTextRange_FWD_DEFINED__
#define __IUIAutomationTextRange_INTERFACE_DEFINED__
#define __IUIAutomationTextRangeArray_FWD_DEFINED__
#define __IUIAutomationTextRangeArray_INTERFACE_DEFINED__

// A method the program never calls, kept for its place in the table.
#define UNCALLED_METHOD(name) \
    virtual HRESULT STDMETHODCALLTYPE name##Uncalled() { return E_NOTIMPL; }

// IUIAutomation and the range array name these two in pointers before their definitions.
struct IUIAutomationElement;
struct IUIAutomationTextRange;

// Calls go by place in the table, not by name: GetFocusedElement must be at 8, after the three
// IUnknown methods and five others. The object comes from CoCreateInstance, so the bodies of the
// placeholders here never stand in for the system's functions.
struct IUIAutomation : public IUnknown {
    // A placeholder holds a place and nothing more. It is declared without parameters, so calling
    // it on a system object would pass none of the arguments the real method expects. To use one,
    // replace it on the same line with the full signature.
    UNCALLED_METHOD(CompareElements)
    UNCALLED_METHOD(CompareRuntimeIds)
    UNCALLED_METHOD(GetRootElement)
    virtual HRESULT STDMETHODCALLTYPE ElementFromHandle(HWND hwnd, IUIAutomationElement **element) = 0;
    // Without this line GetFocusedElement would move up to place 7 and reach ElementFromPoint.
    UNCALLED_METHOD(ElementFromPoint)
    virtual HRESULT STDMETHODCALLTYPE GetFocusedElement(IUIAutomationElement **element) = 0;
    // Nothing from here to the end of the interface is called, yet the lines cannot be dropped:
    // IUIAutomation2 continues the same table, and its first place, 58, follows from the 55
    // methods declared here.
    UNCALLED_METHOD(GetRootElementBuildCache)
    UNCALLED_METHOD(ElementFromHandleBuildCache)
    UNCALLED_METHOD(ElementFromPointBuildCache)
    UNCALLED_METHOD(GetFocusedElementBuildCache)
    UNCALLED_METHOD(CreateTreeWalker)
    UNCALLED_METHOD(get_ControlViewWalker)
    UNCALLED_METHOD(get_ContentViewWalker)
    UNCALLED_METHOD(get_RawViewWalker)
    UNCALLED_METHOD(get_RawViewCondition)
    UNCALLED_METHOD(get_ControlViewCondition)
    UNCALLED_METHOD(get_ContentViewCondition)
    UNCALLED_METHOD(CreateCacheRequest)
    UNCALLED_METHOD(CreateTrueCondition)
    UNCALLED_METHOD(CreateFalseCondition)
    UNCALLED_METHOD(CreatePropertyCondition)
    UNCALLED_METHOD(CreatePropertyConditionEx)
    UNCALLED_METHOD(CreateAndCondition)
    UNCALLED_METHOD(CreateAndConditionFromArray)
    UNCALLED_METHOD(CreateAndConditionFromNativeArray)
    UNCALLED_METHOD(CreateOrCondition)
    UNCALLED_METHOD(CreateOrConditionFromArray)
    UNCALLED_METHOD(CreateOrConditionFromNativeArray)
    UNCALLED_METHOD(CreateNotCondition)
    UNCALLED_METHOD(AddAutomationEventHandler)
    UNCALLED_METHOD(RemoveAutomationEventHandler)
    UNCALLED_METHOD(AddPropertyChangedEventHandlerNativeArray)
    UNCALLED_METHOD(AddPropertyChangedEventHandler)
    UNCALLED_METHOD(RemovePropertyChangedEventHandler)
    UNCALLED_METHOD(AddStructureChangedEventHandler)
    UNCALLED_METHOD(RemoveStructureChangedEventHandler)
    UNCALLED_METHOD(AddFocusChangedEventHandler)
    UNCALLED_METHOD(RemoveFocusChangedEventHandler)
    UNCALLED_METHOD(RemoveAllEventHandlers)
    UNCALLED_METHOD(IntNativeArrayToSafeArray)
    UNCALLED_METHOD(IntSafeArrayToNativeArray)
    UNCALLED_METHOD(RectToVariant)
    UNCALLED_METHOD(VariantToRect)
    UNCALLED_METHOD(SafeArrayToRectNativeArray)
    UNCALLED_METHOD(CreateProxyFactoryEntry)
    UNCALLED_METHOD(get_ProxyFactoryMapping)
    UNCALLED_METHOD(GetPropertyProgrammaticName)
    UNCALLED_METHOD(GetPatternProgrammaticName)
    UNCALLED_METHOD(PollForPotentialSupportedPatterns)
    UNCALLED_METHOD(PollForPotentialSupportedProperties)
    UNCALLED_METHOD(CheckNotSupported)
    UNCALLED_METHOD(get_ReservedNotSupportedValue)
    UNCALLED_METHOD(get_ReservedMixedAttributeValue)
    UNCALLED_METHOD(ElementFromIAccessible)
    UNCALLED_METHOD(ElementFromIAccessibleBuildCache)
};

// Windows 8 and later.
struct IUIAutomation2 : public IUIAutomation {
    // Places 58 to 63. Client asks for this interface with QueryInterface, sets the two timeouts
    // and releases it; where the query is refused, the client is kept with its timeouts as they
    // were.
    UNCALLED_METHOD(get_AutoSetFocus)
    UNCALLED_METHOD(put_AutoSetFocus)
    UNCALLED_METHOD(get_ConnectionTimeout)
    virtual HRESULT STDMETHODCALLTYPE put_ConnectionTimeout(DWORD timeout) = 0;
    // Keeps the two setters at places 61 and 63; they are not neighbours.
    UNCALLED_METHOD(get_TransactionTimeout)
    virtual HRESULT STDMETHODCALLTYPE put_TransactionTimeout(DWORD timeout) = 0;
};

// Obtained from GetFocusedElement with a reference that the caller must release.
// FindFocusedElement stores it in Kept.element or releases it when BelongsTo refuses it.
struct IUIAutomationElement : public IUnknown {
    UNCALLED_METHOD(SetFocus)
    UNCALLED_METHOD(GetRuntimeId)
    UNCALLED_METHOD(FindFirst)
    UNCALLED_METHOD(FindAll)
    UNCALLED_METHOD(FindFirstBuildCache)
    UNCALLED_METHOD(FindAllBuildCache)
    UNCALLED_METHOD(BuildUpdatedCache)
    UNCALLED_METHOD(GetCurrentPropertyValue)
    UNCALLED_METHOD(GetCurrentPropertyValueEx)
    UNCALLED_METHOD(GetCachedPropertyValue)
    UNCALLED_METHOD(GetCachedPropertyValueEx)
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPatternAs(PATTERNID patternId, REFIID riid, void **patternObject) = 0;
    // The result comes back as an untyped pointer, so the identifier passed must match the type it
    // is cast to. FindFocusedElement also checks for NULL, since a successful call may mean that
    // the element lacks the pattern.
    UNCALLED_METHOD(GetCachedPatternAs)
    UNCALLED_METHOD(GetCurrentPattern)
    UNCALLED_METHOD(GetCachedPattern)
    UNCALLED_METHOD(GetCachedParent)
    UNCALLED_METHOD(GetCachedChildren)
    virtual HRESULT STDMETHODCALLTYPE get_CurrentProcessId(int *retVal) = 0;
    // The process id is the second test in BelongsTo, reached when the element gives no window
    // handle of its own.
    UNCALLED_METHOD(get_CurrentControlType)
    UNCALLED_METHOD(get_CurrentLocalizedControlType)
    UNCALLED_METHOD(get_CurrentName)
    UNCALLED_METHOD(get_CurrentAcceleratorKey)
    UNCALLED_METHOD(get_CurrentAccessKey)
    virtual HRESULT STDMETHODCALLTYPE get_CurrentHasKeyboardFocus(BOOL *retVal) = 0;
    // CaretRange asks for the keyboard focus when there is no second text pattern; otherwise the
    // caret range's own active flag decides.
    UNCALLED_METHOD(get_CurrentIsKeyboardFocusable)
    UNCALLED_METHOD(get_CurrentIsEnabled)
    UNCALLED_METHOD(get_CurrentAutomationId)
    UNCALLED_METHOD(get_CurrentClassName)
    UNCALLED_METHOD(get_CurrentHelpText)
    UNCALLED_METHOD(get_CurrentCulture)
    UNCALLED_METHOD(get_CurrentIsControlElement)
    UNCALLED_METHOD(get_CurrentIsContentElement)
    UNCALLED_METHOD(get_CurrentIsPassword)
    virtual HRESULT STDMETHODCALLTYPE get_CurrentNativeWindowHandle(HWND *retVal) = 0;
    // The rest of its methods are never called, and have no place to keep.
};

// CaretRange takes element 0 if the length is above 0 and then releases the array. The range has
// its own reference and outlives it; LocateAutomationCaret releases the range. An empty array
// leaves the range NULL, which means no caret.
struct IUIAutomationTextRangeArray : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_Length(int *length) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetElement(int index, IUIAutomationTextRange **element) = 0;
};

// The fallback where the second pattern is not given: the caret is then looked for in the first
// range of the selection.
struct IUIAutomationTextPattern : public IUnknown {
    UNCALLED_METHOD(RangeFromPoint)
    UNCALLED_METHOD(RangeFromChild)
    virtual HRESULT STDMETHODCALLTYPE GetSelection(IUIAutomationTextRangeArray **ranges) = 0;
    // These three are needed for the derived interface: they put its first method at place 9.
    UNCALLED_METHOD(GetVisibleRanges)
    UNCALLED_METHOD(get_DocumentRange)
    UNCALLED_METHOD(get_SupportedTextSelection)
};

// Windows 8 and later.
struct IUIAutomationTextPattern2 : public IUIAutomationTextPattern {
    // Holds place 9, so that GetCaretRange is at 10, as in ITextProvider2.
    UNCALLED_METHOD(RangeFromAnnotation)
    virtual HRESULT STDMETHODCALLTYPE GetCaretRange(BOOL *isActive, IUIAutomationTextRange **range) = 0;
};

// CaretOfRange changes the range it is given instead of a clone, so a range is good for one search
// and is then released.
struct IUIAutomationTextRange : public IUnknown {
    UNCALLED_METHOD(Clone)
    UNCALLED_METHOD(Compare)
    UNCALLED_METHOD(CompareEndpoints)
    UNCALLED_METHOD(ExpandToEnclosingUnit)
    UNCALLED_METHOD(FindAttribute)
    UNCALLED_METHOD(FindText)
    UNCALLED_METHOD(GetAttributeValue)
    virtual HRESULT STDMETHODCALLTYPE GetBoundingRectangles(SAFEARRAY **boundingRects) = 0;
    // Three places between the two methods in use, 11 to 13.
    UNCALLED_METHOD(GetEnclosingElement)
    UNCALLED_METHOD(GetText)
    UNCALLED_METHOD(Move)
    virtual HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(enum TextPatternRangeEndpoint endpoint, enum TextUnit unit,
                                                         int count, int *moved) = 0;
    // The rest of its methods are never called, and have no place to keep.
};

#undef UNCALLED_METHOD

// The client's classes: {E22AD333-B25F-460C-83D0-0581107395C9} (CUIAutomation8,
// Windows 8 and later) and {FF48DBA4-60EF-4201-AA87-54103EEF594E}
// (CUIAutomation, Windows 7, and Vista and XP with the platform update).
static const CLSID AutomationClass8 = {
    0xE22AD333, 0xB25F, 0x460C, { 0x83, 0xD0, 0x05, 0x81, 0x10, 0x73, 0x95, 0xC9 }
};
// Client turns to this class when the newer one cannot be made. Both are asked for as
// AutomationInterface, so the code after that is the same for either.
static const CLSID AutomationClass = {
    0xFF48DBA4, 0x60EF, 0x4201, { 0xAA, 0x87, 0x54, 0x10, 0x3E, 0xEF, 0x59, 0x4E }
};
// {30CBE57D-D9D0-452A-AB13-7AC5AC4825EE}, {34723AFF-0C9D-49D0-9896-7AB52DF8CD8A}
static const IID AutomationInterface = {
    0x30CBE57D, 0xD9D0, 0x452A, { 0xAB, 0x13, 0x7A, 0xC5, 0xAC, 0x48, 0x25, 0xEE }
};
// Used in a query on a client already made, never to create one.
static const IID Automation2Interface = {
    0x34723AFF, 0x0C9D, 0x49D0, { 0x98, 0x96, 0x7A, 0xB5, 0x2D, 0xF8, 0xCD, 0x8A }
};
// {32EBA289-3583-42C9-9C59-3B6D9A1E9B6A}, {506A921A-FCC9-409F-B23B-37EB74106872}
static const IID TextPatternInterface = {
    0x32EBA289, 0x3583, 0x42C9, { 0x9C, 0x59, 0x3B, 0x6D, 0x9A, 0x1E, 0x9B, 0x6A }
};
// Asked for before TextPatternInterface. When it is given, FindFocusedElement returns at once, so
// at most one of the two patterns is kept.
static const IID TextPattern2Interface = {
    0x506A921A, 0xFCC9, 0x409F, { 0xB2, 0x3B, 0x37, 0xEB, 0x74, 0x10, 0x68, 0x72 }
};

// Goes with TextPatternInterface in GetCurrentPatternAs.
#define AUTOMATION_TEXT_PATTERN 10014     // UIA_TextPatternId
// Goes with TextPattern2Interface; the number and the identifier must be changed together.
#define AUTOMATION_TEXT_PATTERN2 10024    // UIA_TextPattern2Id

#ifndef UIA_E_ELEMENTNOTAVAILABLE
// The cast makes the value negative, so FAILED is true for it. When a call on a kept element
// returns it, LocateAutomationCaret lets the element go and the next question finds the focused
// one afresh.
#define UIA_E_ELEMENTNOTAVAILABLE ((HRESULT)0x80040201)
#endif
#ifndef UIA_E_TIMEOUT
// Negative as well, and handled by the same test: the element and its pattern are let go, while
// the client stays kept.
#define UIA_E_TIMEOUT ((HRESULT)0x80131505)
#endif

#endif
