// The feature windows by keyboard and mouse, as on a desktop: the record
// windows' bar and menu items that switch between a window's record and
// table views, Tab through a page, Ctrl+PgDn / Ctrl+PgUp and Ctrl+Tab
// through the pages, Enter that keeps an edit, Escape that closes nothing,
// Ctrl+F4 that closes the window, and the help keys (F1 with the page's
// topic, Shift+F1 for help mode).
#include "tests/app/app_fixture.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "conventional/cnvper_db.h"
#include "conventional/cnvper_windows.h"
#include "conventional/perasgnmt_windows.h"
#include "conventional/scan_windows.h"
#include "document/cmd_enable.h"
#include "document/tavik_doc.h"
#include "identity/mdf_db.h"
#include "platform/db/db.h"
#include "platform/ud/ud_pages.h"
#include "platform/ui/ui_winrep.h"
#include "platform/win/resources.h"
#include "platform/win/window.h"

#include "buttons/cnvbtn_windows.h"
#include "buttons/ltrbtn_windows.h"
#include "buttons/menu_windows.h"
#include "document/radio_recovery.h"
#include "identity/mdf_windows.h"
#include "identity/radinfo_windows.h"
#include "ltr/ltrper_windows.h"
#include "ltr/ltrsite_windows.h"
#include "radiocfg/radcfg_windows.h"
#include "report/report.h"
#include "signalling/sigcfg_windows.h"
#include "signalling/zuvcall_windows.h"
#include "signalling/zuvmsg_windows.h"
#include "signalling/zuvsys_windows.h"
#include "tones/dtmf_windows.h"
#include "tones/phone_windows.h"
#include "tones/pilvan_windows.h"

using namespace apptest;

namespace { namespace TAVIK_TEST_FILE {

class WindowKeysTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_NE(NewCodeplug(), nullptr);
        // A radio with a display: the personalities' aliases apply.
        DbPart(MDF_PART).Get_Object(MDF_DISPLAY).Set(SLOT_LIST_INDEX, 2);
        win::PumpMessages();
    }
    // Lets the idle time update the bars, as the message loop does.
    void Idle() { app->OnIdle(0); }
    static bool ButtonEnabled(CToolBar* bar, UINT id)
    {
        const win::ToolButton* b = win::ToolBarButton(bar->m_hWnd, id);
        return b && b->enabled;
    }
    // Whether the radio offers the window of a command.
    bool Offered(UINT window) const
    {
        CTavikDoc* doc = ActiveDoc();
        bool handled = false;
        return doc && (IsFeatureCommandUpdateEnabled(doc->GetDocFlags(), doc->GetModelCaps(), window, handled) || !handled);
    }
    // Opens in turn each window of `windows` the radio offers, hands its
    // frame to `visit`, and closes it again; answers the windows offered.
    std::vector<UINT> VisitOfferedWindows(const std::vector<UINT>& windows, const std::function<void(UINT, CUiMChWnd&)>& visit)
    {
        std::vector<UINT> offered;
        for (UINT window : windows) {
            SCOPED_TRACE(window);
            EXPECT_NE(ActiveDoc(), nullptr);
            if (!ActiveDoc() || !Offered(window)) continue; // not offered on this radio
            offered.push_back(window);
            Command(window);
            CUiMChWnd* frame = Window(window);
            EXPECT_NE(frame, nullptr);
            if (!frame) continue;
            visit(window, *frame);
            if (HasFatalFailure()) break;
            if ((frame = Window(window))) ::SendMessage(frame->m_hWnd, WM_CLOSE, 0, 0);
            win::PumpMessages();
        }
        return offered;
    }
    CPropertySheet* CnvPerSheet()
    {
        Command(ID_FUNC_CNVPER);
        CUiMChWnd* frame = Window(ID_FUNC_CNVPER);
        auto* view = frame ? DYNAMIC_DOWNCAST(CCnvPerSRecVw, frame->GetActiveView()) : nullptr;
        return view ? view->GetSheet() : nullptr;
    }
};

// ---- The two views of a record window

// Every record window that has a table.
const UINT kTableWindows[] = {ID_FUNC_CNVPER, ID_FUNC_SCAN, 34005, 33882, 33889, 33888, 35010,
                              35007,          36007,        33884, 36002, 36003, 33901, 33902};

TEST_F(WindowKeysTest, TheBarAndTheViewMenuSwitchBetweenTheRecordAndTheTable)
{
    const HMENU menu = app->GetTemplate(0)->m_hMenuShared;
    for (UINT id : {ID_UI_VIEW_SINGLE_RECORD, ID_UI_VIEW_TABLE})
        ASSERT_NE(win::FindMenuCommand(menu, id), nullptr) << id;
    EXPECT_NE(win::FindMenuCommand(menu, ID_UI_VIEW_TABLE)->text.find("Таблица множественных записей"), std::string::npos);
    EXPECT_NE(win::FindMenuCommand(menu, ID_UI_VIEW_SINGLE_RECORD)->text.find("одиночной"), std::string::npos);

    int switched = 0;
    const std::vector<UINT> offered = VisitOfferedWindows({std::begin(kTableWindows), std::end(kTableWindows)}, [&](UINT, CUiMChWnd& frame) {
        CToolBar* bar = frame.GetViewBar();
        ASSERT_NE(bar, nullptr);
        Idle();
        EXPECT_TRUE(ButtonEnabled(bar, ID_UI_VIEW_TABLE));
        EXPECT_FALSE(ButtonEnabled(bar, ID_UI_VIEW_SINGLE_RECORD));
        // The record view goes when the table comes: only its class is kept.
        const CRuntimeClass* record = frame.GetActiveView()->GetRuntimeClass();
        // The bar's button shows the table ...
        ASSERT_TRUE(win::input::ClickToolButton(bar->m_hWnd, ID_UI_VIEW_TABLE));
        ASSERT_NE(frame.GetActiveView(), nullptr);
        EXPECT_TRUE(frame.GetActiveView()->IsKindOf(RUNTIME_CLASS(CUiTblVw)));
        Idle();
        EXPECT_FALSE(ButtonEnabled(bar, ID_UI_VIEW_TABLE));
        EXPECT_TRUE(ButtonEnabled(bar, ID_UI_VIEW_SINGLE_RECORD));
        // ... and the View menu's item goes back to the record.
        ASSERT_TRUE(win::input::ChooseMenuCommand(FrameWnd(), ID_UI_VIEW_SINGLE_RECORD));
        EXPECT_EQ(frame.GetActiveView()->GetRuntimeClass(), record);
        ++switched;
    });
    EXPECT_EQ(switched, static_cast<int>(offered.size()));
    EXPECT_GE(switched, 5);
}

TEST_F(WindowKeysTest, AWindowWithoutATableOffersNone)
{
    Command(ID_FUNC_PER_ASGNMT);
    CUiMChWnd* frame = Window(ID_FUNC_PER_ASGNMT);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetViewBar(), nullptr);
    Idle();
    EXPECT_FALSE(ButtonEnabled(frame->GetViewBar(), ID_UI_VIEW_TABLE));
    EXPECT_FALSE(ButtonEnabled(frame->GetViewBar(), ID_UI_VIEW_SINGLE_RECORD));
    EXPECT_FALSE(AfxIsCommandEnabled(Frame(), ID_UI_VIEW_TABLE, TRUE));
    // A window on one object has no such bar.
    Command(33885);
    ASSERT_NE(Window(33885), nullptr);
    EXPECT_EQ(Window(33885)->GetViewBar(), nullptr);
}

// ---- Keys in a feature window

TEST_F(WindowKeysTest, TabMovesThroughThePageAndCtrlPgDnThroughThePages)
{
    CPropertySheet* sheet = CnvPerSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_GE(sheet->GetPageCount(), 3);
    const HWND page = sheet->GetActivePage()->m_hWnd;
    const HWND first = ::GetNextDlgTabItem(page, nullptr, FALSE);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(win::input::Focus(first));
    EXPECT_TRUE(win::input::PressKey(VK_TAB));
    const HWND second = ::GetFocus();
    EXPECT_NE(second, first);
    EXPECT_TRUE(::IsChild(page, second));
    EXPECT_TRUE(win::input::PressKey(VK_TAB, FSHIFT));
    EXPECT_EQ(::GetFocus(), first);

    const int count = sheet->GetPageCount();
    const struct {
        UINT key;
        BYTE modifiers;
        int step;
    } steps[] = {{VK_NEXT, FCONTROL, 1}, {VK_NEXT, FCONTROL, 1}, {VK_PRIOR, FCONTROL, -1},
                 {VK_TAB, FCONTROL, 1},  {VK_TAB, FCONTROL | FSHIFT, -1}, {VK_PRIOR, FCONTROL, -1},
                 {VK_PRIOR, FCONTROL, -1}};
    int expected = sheet->GetActiveIndex();
    for (const auto& s : steps) {
        expected = (expected + s.step + count) % count;
        EXPECT_TRUE(win::input::PressKey(s.key, s.modifiers));
        EXPECT_EQ(sheet->GetActiveIndex(), expected);
        // The focus is on the page shown, and the window is still the same.
        EXPECT_TRUE(::IsChild(sheet->GetActivePage()->m_hWnd, ::GetFocus()));
        EXPECT_NE(Window(ID_FUNC_CNVPER), nullptr);
    }
}

// Every window that shows one record at a time, by the name its frame
// shows; the richest codeplug of the tests offers each of them.
const std::map<UINT, std::string> kSingleRecordWindows = {
    {ID_FUNC_CNVPER, "Конвенциональная персональность"},
    {ID_FUNC_SCAN, "Список сканирования"},
    {34005, "Система Pilvan"},
    {33882, "Вызов Zuv"},
    {33889, "Вызов Pilvan"},
    {33888, "Система Zuv"},
    {35010, "Персональность транкинга JX"},
    {35007, "Сайт транкинга JX"},
    {36007, "Система DTMF"},
    {33884, "Вызов DTMF"},
    {36002, "Телефонная система"},
    {33901, "Сообщение Zuv"},
    {33902, "Статус Zuv"},
    {ID_FUNC_PER_ASGNMT, "Распределение персональностей по зонам"},
    {35008, "Список унив. ID транкинга JX"},
};

// The selection of a control that edits text, and its text's length.
std::pair<int, int> SelectionOf(HWND control)
{
    DWORD start = 0, end = 0;
    const win::Window* w = win::WindowFromHandle(control);
    if (w && w->kind == win::Kind::ComboBox)
        ::SendMessage(control, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    else
        ::SendMessage(control, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {static_cast<int>(start), static_cast<int>(end)};
}

// In every record window the navigator's buttons come after the page's
// controls in the tab order; Space and Enter press them, and Alt+PgDn /
// Alt+PgUp (Alt+Home / Alt+End) move to the next and previous (first and
// last) record from any control of the page, as the View menu shows; a
// field that keeps the focus shows the new record's text selected, as Tab
// leaves it. A window with fewer than three records gets them by its
// «Добавить» first.
TEST_F(WindowKeysTest, TheRecordNavigatorWorksByKeysInEveryRecordWindow)
{
    const HMENU menu = app->GetTemplate(0)->m_hMenuShared;
    const struct {
        UINT command;
        const char* key;
    } items[] = {{ID_UI_REC_FIRST, "\tAlt+Home"}, {ID_UI_REC_PREV, "\tAlt+PgUp"}, {ID_UI_REC_NEXT, "\tAlt+PgDn"},
                 {ID_UI_REC_LAST, "\tAlt+End"}};
    for (const auto& item : items) {
        const win::MenuItem* found = win::FindMenuCommand(menu, item.command);
        ASSERT_NE(found, nullptr) << item.key;
        EXPECT_NE(found->text.find(item.key), std::string::npos) << found->text;
    }

    // The richest codeplug, whose radio offers every window.
    TempFolder folder;
    std::filesystem::copy_file(std::filesystem::path(TAVIK_SOURCE_DIR_PATH) / "tests" / "udc" / "fuzz" / "corpus" /
                                   "long-file-richest.cpg",
                               folder.Path() / "rich.cpg");
    ASSERT_NE(app->OpenDocumentFile(folder.Text("rich.cpg").c_str()), nullptr);
    win::PumpMessages();

    std::vector<UINT> windows;
    for (const auto& [window, name] : kSingleRecordWindows) windows.push_back(window);
    std::map<UINT, std::string> walked;
    const std::vector<UINT> offered = VisitOfferedWindows(windows, [&](UINT window, CUiMChWnd& frame) {
        const std::string title = frame.GetWindowText().GetString();
        const std::string& name = kSingleRecordWindows.at(window);
        ASSERT_GE(title.size(), name.size());
        EXPECT_EQ(title.substr(title.size() - name.size()), name);
        auto* view = DYNAMIC_DOWNCAST(CUiSRecVw, frame.GetActiveView());
        ASSERT_NE(view, nullptr) << name;
        const HWND next = ::GetDlgItem(view->m_hWnd, ID_UI_REC_NEXT);
        const HWND prev = ::GetDlgItem(view->m_hWnd, ID_UI_REC_PREV);
        for (UINT id : {ID_UI_REC_FIRST, ID_UI_REC_PREV, ID_UI_REC_NEXT, ID_UI_REC_LAST, ID_UI_REC_APPEND,
                        ID_UI_REC_INSERT, ID_UI_REC_DELETE})
            EXPECT_TRUE(::GetWindowLong(::GetDlgItem(view->m_hWnd, static_cast<int>(id)), GWL_STYLE) & WS_TABSTOP) << id;
        // Three records at least (">" has work on the second), the first one shown.
        const HWND append = ::GetDlgItem(view->m_hWnd, ID_UI_REC_APPEND);
        while (view->GetRecordCount() < 3) {
            ASSERT_TRUE(view->CanAppendRecord()) << name;
            const int before = view->GetRecordCount();
            ASSERT_TRUE(win::input::Click(append));
            ASSERT_EQ(view->GetRecordCount(), before + 1) << name;
        }
        const HWND control = view->GetFirstControl();
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(win::input::Focus(control));
        EXPECT_TRUE(win::input::PressKey(VK_HOME, FALT));
        ASSERT_EQ(view->GetCurRecord(), 1);
        const bool editsText = static_cast<UINT>(::SendMessage(control, WM_GETDLGCODE, 0, 0)) & DLGC_HASSETSEL;

        // The keys, from a control of the page: the focus stays there.
        const int count = view->GetRecordCount();
        const struct {
            UINT key;
            int record;
        } moves[] = {{VK_NEXT, 2}, {VK_PRIOR, 1}, {VK_PRIOR, 1}, {VK_END, count}, {VK_HOME, 1}};
        for (const auto& move : moves) {
            EXPECT_TRUE(win::input::PressKey(move.key, FALT));
            EXPECT_EQ(view->GetCurRecord(), move.record) << move.key;
            EXPECT_EQ(::GetFocus(), control) << move.key;
            if (editsText) {
                EXPECT_EQ(SelectionOf(control), std::make_pair(0, static_cast<int>(win::GetText(control).size())))
                    << move.key;
            }
        }

        // Tab goes through the child's controls, then to the first button
        // that can be pressed: ">" on the first record.
        std::vector<HWND> passed;
        while (::GetParent(::GetFocus()) != view->m_hWnd && passed.size() < 500) {
            passed.push_back(::GetFocus());
            EXPECT_TRUE(win::input::PressKey(VK_TAB));
        }
        for (HWND h : passed) EXPECT_TRUE(::IsChild(view->GetChildWnd()->m_hWnd, h));
        ASSERT_EQ(::GetFocus(), next);
        // Space on it: the second record, and the status says so.
        EXPECT_TRUE(win::input::PressKey(VK_SPACE));
        EXPECT_EQ(view->GetCurRecord(), 2);
        char status[64] = {};
        ::GetDlgItemText(view->m_hWnd, ID_UI_REC_STATUS, status, sizeof status);
        EXPECT_EQ(std::string(status), "Запись 2 из " + std::to_string(count));
        // Shift+Tab to "<", and Enter presses it.
        ASSERT_EQ(::GetFocus(), next);
        EXPECT_TRUE(win::input::PressKey(VK_TAB, FSHIFT));
        ASSERT_EQ(::GetFocus(), prev);
        EXPECT_TRUE(win::input::PressKey(VK_RETURN));
        EXPECT_EQ(view->GetCurRecord(), 1);
        // "<" has nothing more to do on the first record: disabled, it keeps
        // the focus, and Enter again does nothing.
        EXPECT_EQ(::GetFocus(), prev);
        EXPECT_FALSE(::IsWindowEnabled(prev));
        EXPECT_TRUE(win::input::PressKey(VK_RETURN));
        EXPECT_EQ(view->GetCurRecord(), 1);
        walked[window] = name;
    });
    // Each window offered, and walked.
    EXPECT_EQ(offered, windows);
    EXPECT_EQ(walked, kSingleRecordWindows);
}

TEST_F(WindowKeysTest, EnterKeepsAnEditEscapeClosesNothingCtrlF4ClosesTheWindow)
{
    CPropertySheet* sheet = CnvPerSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(0);
    const HWND alias = ::GetDlgItem(sheet->GetPage(0)->m_hWnd, 4001);
    ASSERT_NE(alias, nullptr);
    ASSERT_TRUE(win::input::ReplaceText(alias, "ПОСТ"));
    EXPECT_TRUE(win::input::PressKey(VK_RETURN));
    // The field has the text while the edit still has the focus.
    EXPECT_EQ(::GetFocus(), alias);
    const Am_Object field = CDbRecSet(DbPart(CNVPER_RECSET)).GetRecord(1).Get_Object(CNVPER_ALIAS);
    EXPECT_EQ(field.Get(SLOT_VALUE).AsString(), "ПОСТ");
    EXPECT_TRUE(win::input::PressKey(VK_ESCAPE));
    ASSERT_NE(Window(ID_FUNC_CNVPER), nullptr);
    EXPECT_TRUE(::IsWindow(sheet->m_hWnd));

    EXPECT_TRUE(win::input::PressKey(VK_F4, FCONTROL));
    EXPECT_EQ(Window(ID_FUNC_CNVPER), nullptr);
    EXPECT_NE(ActiveDoc(), nullptr); // the tree, and the document, stay
}

// ---- Document windows by keys

namespace {
HWND FirstOfKind(HWND parent, win::Kind kind)
{
    const win::Window* w = win::WindowFromHandle(parent);
    if (!w) return nullptr;
    for (HWND c : w->children) {
        const win::Window* cw = win::WindowFromHandle(c);
        if (cw && cw->kind == kind) return c;
        if (HWND found = FirstOfKind(c, kind)) return found;
    }
    return nullptr;
}
} // namespace

// Outside a sheet Ctrl+Tab goes to the next document window as Ctrl+F6
// does, and with Shift to the previous one as Ctrl+Shift+F6 does; pressed
// again and again either visits every window once before it comes back.
TEST_F(WindowKeysTest, CtrlTabGoesFromWindowToWindowOutsideASheet)
{
    // Two codeplugs' trees and the second one's personalities as a table.
    ASSERT_NE(NewCodeplug(), nullptr);
    Command(ID_FUNC_CNVPER);
    CUiMChWnd* table = Window(ID_FUNC_CNVPER);
    ASSERT_NE(table, nullptr);
    Idle();
    ASSERT_TRUE(win::input::ClickToolButton(table->GetViewBar()->m_hWnd, ID_UI_VIEW_TABLE));
    const HWND grid = FirstOfKind(table->m_hWnd, win::Kind::Grid);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(win::input::Focus(grid));
    std::vector<HWND> start;
    for (CMDIChildWnd* child : Frame()->GetMDIChildren()) start.push_back(child->m_hWnd);
    ASSERT_EQ(start.size(), 3u);
    ASSERT_EQ(Frame()->MDIGetActive()->m_hWnd, table->m_hWnd);

    const struct {
        UINT key;
        BYTE modifiers;
        std::vector<size_t> visits; // the windows of `start` in the order they become active
    } keys[] = {
        {VK_TAB, FCONTROL, {1, 2, 0}},
        {VK_F6, FCONTROL, {1, 2, 0}},
        {VK_TAB, FCONTROL | FSHIFT, {2, 1, 0}},
        {VK_F6, FCONTROL | FSHIFT, {2, 1, 0}},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(std::to_string(k.key) + " " + std::to_string(k.modifiers));
        for (size_t window : k.visits) {
            EXPECT_TRUE(win::input::PressKey(k.key, k.modifiers));
            ASSERT_NE(Frame()->MDIGetActive(), nullptr);
            EXPECT_EQ(Frame()->MDIGetActive()->m_hWnd, start[window]);
        }
    }
    EXPECT_EQ(Frame()->GetMDIChildren().size(), 3u);
}

// In a sheet Ctrl+Tab is the sheet's: its next page, in the same window.
TEST_F(WindowKeysTest, CtrlTabInASheetChangesItsPageNotTheWindow)
{
    ASSERT_NE(NewCodeplug(), nullptr);
    CPropertySheet* sheet = CnvPerSheet();
    ASSERT_NE(sheet, nullptr);
    const HWND window = Frame()->MDIGetActive()->m_hWnd;
    ASSERT_TRUE(win::input::Focus(::GetNextDlgTabItem(sheet->GetActivePage()->m_hWnd, nullptr, FALSE)));
    for (BYTE modifiers : {BYTE(FCONTROL), BYTE(FCONTROL | FSHIFT), BYTE(FCONTROL | FSHIFT)}) {
        const int before = sheet->GetActiveIndex();
        EXPECT_TRUE(win::input::PressKey(VK_TAB, modifiers));
        EXPECT_NE(sheet->GetActiveIndex(), before);
        EXPECT_EQ(Frame()->MDIGetActive()->m_hWnd, window);
        EXPECT_TRUE(::IsChild(sheet->GetActivePage()->m_hWnd, ::GetFocus()));
    }
}

// ---- Mnemonics

namespace {
bool Cyrillic1251(unsigned char c) { return c >= 0xC0 || c == 0xA8 || c == 0xB8; }
bool Latin(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The words of a text that carry a mnemonic ('&' before a letter, "&&"
// being a plain '&') and mix Latin and Cyrillic letters: the letter marked
// could not be typed in the layout of the word's other letters.
std::vector<std::string> MixedMnemonicWords(const std::string& text)
{
    std::vector<std::string> found;
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!Latin(c) && !Cyrillic1251(c) && c != '&') {
            ++i;
            continue;
        }
        std::string word;
        bool mnemonic = false, latin = false, cyrillic = false;
        for (; i < text.size(); ++i) {
            const auto w = static_cast<unsigned char>(text[i]);
            if (w == '&') {
                if (i + 1 < text.size() && text[i + 1] == '&') break; // a plain '&'
                mnemonic = true;
            } else if (Latin(w)) {
                latin = true;
            } else if (Cyrillic1251(w)) {
                cyrillic = true;
            } else {
                break;
            }
            word += static_cast<char>(w);
        }
        if (i < text.size() && text[i] == '&') i += 2; // past "&&"
        if (mnemonic && latin && cyrillic) found.push_back(word);
    }
    return found;
}

void CollectMenuTexts(const std::vector<win::MenuTemplateItem>& items, std::vector<std::string>& out)
{
    for (const win::MenuTemplateItem& item : items) {
        out.push_back(item.text);
        CollectMenuTexts(item.popup, out);
    }
}
} // namespace

TEST(Mnemonics, AWordWithAMnemonicIsWrittenInOneAlphabet)
{
    const struct {
        const char* text;
        std::vector<std::string> found;
    } cases[] = {
        {"&Открыть\tCtrl+O", {}},
        {"&Oткрыть", {"&Oткрыть"}}, // a Latin O before Cyrillic letters
        {"Система &Zuv", {}},
        {"Save && &Exit", {}},
        {"&Bыход", {"&Bыход"}},
        {"Bыход", {}}, // no mnemonic: nothing to type
    };
    for (const auto& c : cases) EXPECT_EQ(MixedMnemonicWords(c.text), c.found) << c.text;
}

// Every menu, dialog and string of the program: no word that carries a
// mnemonic mixes Latin and Cyrillic letters, so its letter can be typed in
// the word's own layout. The File menu's «&Открыть» begins with a Cyrillic О.
TEST_F(WindowKeysTest, NoMnemonicMarksALetterOfAnotherAlphabet)
{
    for (void (*registerResources)() :
         {RegisterCnvBtnWindowResources, RegisterLtrBtnWindowResources, RegisterMenuWindowResources,
          RegisterRadioRecoveryResources, RegisterMdfWindowResources, RegisterRadInfoWindowResources,
          RegisterLTRPerWindowResources, RegisterLtrSiteWindowResources, RegisterLtrUnivIdWindowResources,
          RegisterRadCfgPageResources, RegisterSummaryResources, RegisterSigCfgWindowResources,
          RegisterZuvCallWindowResources, RegisterZuvMsgWindowResources, RegisterZuvSysWindowResources,
          RegisterDtmfWindowResources, RegisterPhoneWindowResources, RegisterPilvanWindowResources,
          RegisterCnvPerWindowResources, RegisterPerAsgnmtWindowResources, RegisterScanWindowResources})
        registerResources();
    std::vector<std::string> texts;
    size_t dialogs = 0, menus = 0;
    for (UINT id = 1; id < 0x10000; ++id) {
        if (const win::DialogTemplate* t = win::FindDialog(id)) {
            ++dialogs;
            texts.push_back(t->caption);
            for (const win::DialogItem& item : t->items) texts.push_back(item.text);
        }
        if (const win::MenuTemplate* m = win::FindMenu(id)) {
            ++menus;
            CollectMenuTexts(m->items, texts);
        }
        if (win::HasString(id)) texts.push_back(win::LoadString(id));
    }
    EXPECT_GT(dialogs, 50u);
    EXPECT_GE(menus, 2u);
    for (const std::string& text : texts)
        EXPECT_EQ(MixedMnemonicWords(text), std::vector<std::string>{}) << win::Cp1251ToUtf8(text);

    const win::MenuTemplate* documents = win::FindMenu(IDR_TAVIKTYPE);
    ASSERT_NE(documents, nullptr);
    ASSERT_FALSE(documents->items.empty());
    const std::vector<win::MenuTemplateItem>& file = documents->items.front().popup;
    const auto open = std::find_if(file.begin(), file.end(), [](const auto& item) { return item.id == ID_FILE_OPEN; });
    ASSERT_NE(open, file.end());
    EXPECT_EQ(open->text, "&Открыть\tCtrl+O");
    EXPECT_EQ(static_cast<unsigned char>(open->text[1]), 0xCE); // the Cyrillic capital О
}

// ---- Invalid fields on pages not shown

// A field of the record shown, invalid on a page that has not been made yet,
// marks that page's tab at idle; another record, whose field is valid,
// leaves it clear; the field valid again clears it.
TEST_F(WindowKeysTest, ThePageOfAnInvalidFieldOfTheRecordShownIsMarkedBeforeItIsShown)
{
    const CDbRecSet personalities(DbPart(CNVPER_RECSET));
    if (personalities.GetNumberOfRecords() < 2) personalities.AddRecordsAtEnd(2 - personalities.GetNumberOfRecords());
    CPropertySheet* sheet = CnvPerSheet();
    ASSERT_NE(sheet, nullptr);
    auto* recSheet = dynamic_cast<CudRecPSheet*>(sheet);
    ASSERT_NE(recSheet, nullptr);
    sheet->SetActivePage(0);
    // The field of the options page (4502) that control 4020 shows.
    constexpr Am_Slot_Key kKey = 4220;
    const Am_Object field = personalities.GetRecord(1).Get_Object(kKey);
    ASSERT_TRUE(field.Valid());
    CUiCtrlRepSlot tie;
    ASSERT_TRUE(QelGetWinIDMap().FindCtrlRepSlot(field, tie) ||
                QelGetWinIDMap().FindCtrlRepSlot(personalities.GetRecord(1).Get_Owner(), kKey, tie));
    int page = -1;
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        if (sheet->GetPage(i)->m_nIDTemplate == tie.dialogId) page = i;
    ASSERT_GT(page, 0);
    ASSERT_EQ(sheet->GetPage(page)->m_hWnd, nullptr);
    const HWND tab = reinterpret_cast<HWND>(sheet->SendMessage(PSM_GETTABCONTROL, 0, 0));
    const auto marks = [&] {
        std::vector<int> marked;
        for (size_t i = 0; i < win::WindowFromHandle(tab)->tab.items.size(); ++i)
            if (win::WindowFromHandle(tab)->tab.items[i].marked) marked.push_back(static_cast<int>(i));
        return marked;
    };

    field.Set(SLOT_APPLICABLE, true);
    field.Set(SLOT_VALID, false);
    Idle();
    EXPECT_EQ(marks(), std::vector<int>{page});
    recSheet->NavigateToRecord(2);
    Idle();
    EXPECT_TRUE(marks().empty());
    recSheet->NavigateToRecord(1);
    Idle();
    EXPECT_EQ(marks(), std::vector<int>{page});
    field.Set(SLOT_VALID, true);
    Idle();
    EXPECT_TRUE(marks().empty());
}

// ---- Help keys

// F1 on any control of a page shows the page's topic; the control's own
// topic is what the title bar's "?" (what's this) asks for on it.
TEST_F(WindowKeysTest, F1AsksForThePageTopicAndWhatsThisForTheControlsOwn)
{
    CPropertySheet* sheet = CnvPerSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(0);
    const UINT dialog = sheet->GetPage(0)->m_nIDTemplate;
    const HWND alias = ::GetDlgItem(sheet->GetPage(0)->m_hWnd, 4001);
    const HWND next = ::GetNextDlgTabItem(sheet->GetPage(0)->m_hWnd, alias, FALSE);
    ASSERT_NE(alias, nullptr);
    ASSERT_NE(next, nullptr);
    std::vector<DWORD_PTR> topics;
    for (HWND control : {alias, next}) {
        ASSERT_TRUE(win::input::Focus(control));
        help->requests.clear();
        EXPECT_TRUE(win::input::PressKey(VK_F1));
        ASSERT_EQ(help->requests.size(), 1u);
        EXPECT_EQ(help->requests[0].command, static_cast<UINT>(HELP_CONTEXT));
        EXPECT_EQ(help->requests[0].context, 0x20000u + dialog);
        help->requests.clear();
        EXPECT_TRUE(win::input::HelpKey(control));
        ASSERT_EQ(help->requests.size(), 1u);
        EXPECT_EQ(help->requests[0].command, static_cast<UINT>(HELP_WM_HELP));
        EXPECT_EQ(help->requests[0].context, win::ControlHelpId(dialog, static_cast<UINT>(::GetDlgCtrlID(control))));
        EXPECT_NE(help->requests[0].context, 0u);
        topics.push_back(help->requests[0].context);
    }
    EXPECT_NE(topics[0], topics[1]);
}

TEST_F(WindowKeysTest, ShiftF1EntersHelpModeFromTheKeyboard)
{
    CPropertySheet* sheet = CnvPerSheet();
    ASSERT_NE(sheet, nullptr);
    const HWND alias = ::GetDlgItem(sheet->GetPage(0)->m_hWnd, 4001);
    ASSERT_TRUE(win::input::Focus(alias));
    help->requests.clear();
    EXPECT_TRUE(win::input::PressKey(VK_F1, FSHIFT));
    EXPECT_TRUE(win::InHelpMode());
    EXPECT_TRUE(help->requests.empty());
    EXPECT_TRUE(win::input::Click(alias));
    EXPECT_FALSE(win::InHelpMode());
    ASSERT_EQ(help->requests.size(), 1u);
    EXPECT_EQ(help->requests[0].controlId, 4001);
}

}} // namespace
