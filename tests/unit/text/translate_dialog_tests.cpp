// TranslateDialog on a dialog made from a template built here and on the
// program's two dialog templates. Every child is subclassed so that the
// test sees each text the translation sends.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "res/resource.h"
#include "text/language_fixture.h"
#include "text/text_lookup.h"
#include "text/translate.h"

namespace {

// Recording state for one subclassed child: the procedure it had before, which RecordingProc still
// needs for every message, and the texts received in order of arrival. Watching begins after the
// dialog exists, so the texts from the template are not among them.
struct Watched {
    HWND window;
    WNDPROC original;
    std::vector<std::string> texts;
};
std::vector<Watched> WatchedChildren;

// Returns a pointer into WatchedChildren itself, valid until that vector is cleared or grows. A
// window that is not in the list gives NULL.
Watched *FindWatched(HWND window)
{
    for (auto &w : WatchedChildren)
        if (w.window == window)
            return &w;
    return NULL;
}

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Watched *w = FindWatched(window);
    // A WM_SETTEXT without a string is passed on but not recorded. The text is copied because the
    // sender's buffer need not outlive the message.
    if (message == WM_SETTEXT && lParam)
        w->texts.push_back((const char *)lParam);
    // Forwarding lets the control really take the text, so a test can compare what was sent with
    // what WindowText reads back afterwards.
    return CallWindowProcA(w->original, window, message, wParam, lParam);
}

// Subclasses the dialog's children in their order.
void WatchChildren(HWND dialog)
{
    WatchedChildren.clear();
    WatchedChildren.reserve(32);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        WatchedChildren.push_back({ child, NULL, {} });
    // This second pass starts only when the list is complete, so RecordingProc finds an entry for
    // any child that already uses it. The loop works by reference because the previous procedure
    // has to be stored in the list, not in a copy.
    for (auto &w : WatchedChildren)
        w.original = (WNDPROC)SetWindowLongPtrA(w.window, GWLP_WNDPROC, (LONG_PTR)RecordingProc);
}

INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM)
{
    // TRUE for WM_INITDIALOG lets the system set the default focus, and FALSE for the rest leaves
    // default handling in place. The procedure sets no text, so changes seen later come from
    // TranslateDialog.
    return message == WM_INITDIALOG;
}

// A dialog template in memory: static controls and buttons, each with its
// identifier and text.
struct Control { WORD id; WORD classAtom; const char *text; };

// Writes the template as consecutive 16-bit words in the order the dialog manager reads them:
// header, menu, class, caption, font, then one block per control. The words belong to the builder,
// so the pointer from Get is valid only while the builder lives.
class TemplateBuilder {
public:
    TemplateBuilder(const char *caption, const std::vector<Control> &controls)
    {
        // DS_SETFONT announces the point size and typeface that follow the caption. Flag and font
        // words must stay together, or the reader would take the following words for something
        // else.
        Dword(WS_POPUP | WS_CAPTION | DS_SETFONT);
        Dword(0);
        Word((WORD)controls.size());
        Word(0); Word(0); Word(200); Word(150);
        Word(0);                // no menu
        Word(0);                // default class
        Text(caption);
        Word(8);
        Text("MS Sans Serif");
        short y = 4;
        for (const Control &c : controls) {
            // Each control block must start on a DWORD boundary. With the caption "Own dialog" the
            // header is 11 + 11 + 1 + 14 = 37 words long, so one zero word is added before the
            // first control.
            Align();
            Dword(WS_CHILD | WS_VISIBLE);
            Dword(0);
            Word(4); Word(y); Word(150); Word(10);
            Word(c.id);
            // 0xFFFF says that a predefined class atom follows instead of a class name.
            Word(0xFFFF); Word(c.classAtom);
            Text(c.text);
            Word(0);            // no creation data
            y += 12;
        }
    }
    LPCDLGTEMPLATEA Get() const { return (LPCDLGTEMPLATEA)words_.data(); }

private:
    void Word(WORD w) { words_.push_back(w); }
    // The low word goes first, matching the little-endian layout of a DWORD in memory.
    void Dword(DWORD d) { Word(LOWORD(d)); Word(HIWORD(d)); }
    void Align() { if (words_.size() % 2) Word(0); }
    // Template strings are 16-bit even for the A functions. The cast to BYTE stops sign extension:
    // 0x85 becomes 0x0085 and not 0xFF85.
    void Text(const char *text) { for (; *text; text++) Word((BYTE)*text); Word(0); }
    std::vector<WORD> words_;
};

std::string WindowText(HWND window)
{
    // Larger than the longest text expected here, 259 characters, so a cut seen in a result was
    // not made by this buffer.
    char text[400];
    memset(text, 0, sizeof(text));
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

// Puts "|" between texts, so a child that was sent "a" and then "b" gives "a|b" and fails against
// a single expected text. No texts at all give an empty string, which is how the tables below
// express that nothing was sent.
std::string Joined(const std::vector<std::string> &texts)
{
    std::string all;
    for (size_t i = 0; i < texts.size(); i++)
        all += (i ? "|" : "") + texts[i];
    return all;
}

const WORD STATIC_ATOM = 0x0082;
const WORD BUTTON_ATOM = 0x0080;

class TranslateDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModuleInstance = GetModuleHandleA(NULL);
        SetActiveLanguagePath("");
        // Registers the common control classes; a template that uses one of them could not be
        // created otherwise.
        InitCommonControls();
    }
    void TearDown() override
    {
        SetActiveLanguagePath("");
        // The dialog goes before the list is cleared: its children still receive messages while
        // being destroyed, and RecordingProc must find their entries.
        if (dialog)
            DestroyWindow(dialog);
        WatchedChildren.clear();
    }

    LanguageFolder folder;
    HWND dialog = NULL;
};

const std::vector<Control> OwnControls = {
    { 100, STATIC_ATOM, "hundred" },
    { 0, STATIC_ATOM, "zero" },
    { 0xFFFF, STATIC_ATOM, "no id" },
    { IDOK, BUTTON_ATOM, "OK" },
    { 200, STATIC_ATOM, "two hundred" },
    { 300, STATIC_ATOM, "three hundred" },
    { 400, BUTTON_ATOM, "four hundred" },
};

TEST_F(TranslateDialogTest, ChildrenAndCaptionFromLanguageFile)
{
    TemplateBuilder dialogTemplate("Own dialog", OwnControls);
    dialog = CreateDialogIndirectParamA(ModuleInstance, dialogTemplate.Get(), NULL, PlainDialogProc, 0);
    ASSERT_TRUE(dialog != NULL) << "dialog not created, error " << GetLastError();
    WatchChildren(dialog);
    // The expected table below is matched to the children by index, so a differing count has to
    // end the test here.
    ASSERT_EQ(OwnControls.size(), WatchedChildren.size());

    // Section and caption key are written in another case than the call and the usual key, so the
    // lookup has to ignore case. Key 300 stands only under another section and must not be found.
    ActiveLanguage active(folder.Write("dialog.lng",
        "[OPTIONS]\r\n"
        "100=Hundert\r\n"
        "0=Null\r\n"
        "65535=Ohne\r\n"
        "1=Gut\r\n"
        "200=" + std::string(300, 'z') + "\r\n"
        "400=\r\n"
        "caption=Titel\r\n"
        "[About]\r\n300=wrong section\r\n"));
    TranslateDialog(dialog, "Options");

    const struct { const char *sent; const char *shown; } expected[] = {
        { "Hundert", "Hundert" },
        { "", "zero" },           // identifier 0: passed over, later ones still translated
        { "Ohne", "Ohne" },       // -1 in the template reads as 65535
        { "Gut", "Gut" },
        { NULL, NULL },           // 259 characters of the long value
        { "", "three hundred" },  // no key
        { "", "four hundred" },   // empty value
    };
    for (size_t i = 0; i < WatchedChildren.size(); i++) {
        const Watched &w = WatchedChildren[i];
        // NULL in the table stands for the long value: 300 characters in the file, of which 259
        // are expected to arrive.
        std::string sent = expected[i].sent ? expected[i].sent : std::string(259, 'z');
        std::string shown = expected[i].shown ? expected[i].shown : std::string(259, 'z');
        EXPECT_EQ(sent, Joined(w.texts)) << "texts sent to child " << i << " (id " << GetDlgCtrlID(w.window) << ")";
        EXPECT_EQ(shown, WindowText(w.window)) << "text of child " << i;
    }
    EXPECT_EQ("Titel", WindowText(dialog));
}

// A child made in code may carry any 32-bit identifier; its key has ten digits.
TEST_F(TranslateDialogTest, ChildWithTenDigitIdentifier)
{
    TemplateBuilder dialogTemplate("Own dialog", { { 100, STATIC_ATOM, "hundred" } });
    dialog = CreateDialogIndirectParamA(ModuleInstance, dialogTemplate.Get(), NULL, PlainDialogProc, 0);
    ASSERT_TRUE(dialog != NULL);
    // Both values exceed the range of int, so GetDlgCtrlID returns them as negative numbers:
    // 4000000000 comes back as -294967296. The key is found only if the identifier is written as
    // unsigned.
    const UINT ids[] = { 4000000000u, 4294967294u };
    for (UINT id : ids)
        ASSERT_TRUE(CreateWindowExA(0, "STATIC", "wide", WS_CHILD, 0, 0, 10, 10, dialog,
                                    (HMENU)(UINT_PTR)id, ModuleInstance, NULL) != NULL);
    // Called after the extra controls are made, so that they are watched too. The expected texts
    // rely on new children coming last in sibling order.
    WatchChildren(dialog);
    ASSERT_EQ(3u, WatchedChildren.size());

    ActiveLanguage active(folder.Write("wide.lng",
        "[Options]\r\n100=Hundert\r\n4000000000=Breit\r\n4294967294=Breiter\r\nCAPTION=Titel\r\n"));
    TranslateDialog(dialog, "Options");

    const char *const expected[] = { "Hundert", "Breit", "Breiter" };
    for (size_t i = 0; i < WatchedChildren.size(); i++)
        EXPECT_EQ(expected[i], Joined(WatchedChildren[i].texts))
            << "texts sent to child " << i << " (id " << (UINT)GetDlgCtrlID(WatchedChildren[i].window) << ")";
    EXPECT_EQ("Titel", WindowText(dialog));
}

TEST_F(TranslateDialogTest, NothingChangesWithoutLanguageFile)
{
    TemplateBuilder dialogTemplate("Own dialog", OwnControls);
    dialog = CreateDialogIndirectParamA(ModuleInstance, dialogTemplate.Get(), NULL, PlainDialogProc, 0);
    ASSERT_TRUE(dialog != NULL);
    WatchChildren(dialog);
    // The keys would match this dialog, but the file is not made active. The test demands that no
    // WM_SETTEXT is sent at all, which is stricter than unchanged texts.
    folder.Write("unused.lng", "[Options]\r\n100=Hundert\r\nCAPTION=Titel\r\n");
    TranslateDialog(dialog, "Options");
    for (size_t i = 0; i < WatchedChildren.size(); i++)
        EXPECT_EQ("", Joined(WatchedChildren[i].texts)) << "child " << i << " was sent a text";
    EXPECT_EQ("Own dialog", WindowText(dialog));
}

// The program's own templates, with a plain dialog procedure: every key
// each offers, in the order of its children.
TEST_F(TranslateDialogTest, ProgramDialogTemplates)
{
    // Keys 65535 and CAPTION occur in both sections with different values, so a lookup in the
    // wrong section shows. The two About children with identifier 65535 share one key and
    // therefore one text.
    const std::string lng = folder.Write("both.lng",
        "[Options]\r\n1001=HK\r\n1002=Taste an\r\n1=Gut\r\n2=Ab&bruch\r\n65535=Beschriftung\r\nCAPTION=Tasten\r\n"
        "[About]\r\n65535=Hinweis\r\n1003=Version\r\n1006=Datum\r\n1007=Klick\r\n1004=site.example\r\n"
        "1005=forum.example\r\nCAPTION=Ueber\r\n");
    ActiveLanguage active(lng);

    const struct {
        int dialogId;
        const char *section;
        std::vector<std::pair<int, const char *>> children;   // identifier, text sent
        const char *caption;
    } cases[] = {
        { IDD_HOTKEYS, "Options",
          { { IDC_HOTKEY, "HK" }, { IDC_HOTKEY_ENABLE, "Taste an" }, { IDOK, "Gut" },
            { IDCANCEL, "Ab&bruch" }, { 0xFFFF, "Beschriftung" } },
          "Tasten" },
        { IDD_ABOUT, "About",
          { { 0xFFFF, "Hinweis" }, { IDC_VERSION, "Version" }, { 0xFFFF, "Hinweis" },
            { IDC_RELEASE_DATE, "Datum" }, { IDC_CLICK_ME, "Klick" }, { IDC_SITE_LINK, "site.example" },
            { IDC_FORUM_LINK, "forum.example" } },
          "Ueber" },
    };
    for (const auto &c : cases) {
        dialog = CreateDialogParamA(ModuleInstance, MAKEINTRESOURCEA(c.dialogId), NULL, PlainDialogProc, 0);
        ASSERT_TRUE(dialog != NULL) << "dialog " << c.dialogId << " not created, error " << GetLastError();
        WatchChildren(dialog);
        ASSERT_EQ(c.children.size(), WatchedChildren.size()) << "children of dialog " << c.dialogId;
        TranslateDialog(dialog, c.section);
        for (size_t i = 0; i < c.children.size(); i++) {
            const Watched &w = WatchedChildren[i];
            EXPECT_EQ(c.children[i].first, GetDlgCtrlID(w.window)) << "dialog " << c.dialogId << " child " << i;
            EXPECT_EQ(c.children[i].second, Joined(w.texts)) << "dialog " << c.dialogId << " child " << i;
        }
        EXPECT_EQ(c.caption, WindowText(dialog)) << "dialog " << c.dialogId;
        DestroyWindow(dialog);
        // Reset so that TearDown does not destroy the same window again. If an assertion leaves
        // the loop early, the handle is still set and TearDown does the cleanup.
        dialog = NULL;
    }
}

} // namespace
