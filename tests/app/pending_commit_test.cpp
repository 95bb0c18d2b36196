// A value typed and not yet given (a table cell's open editor, an edit or
// an editable combo that still has the focus) reaches the codeplug before
// any command that works on it: the save, the exit, a record move, the
// window's own buttons; and
// whenever the focus leaves it, by whatever road: Ctrl+F6, Ctrl+Tab, a click
// in the tree or in another codeplug's window, the program losing the
// activation, a dialog opening. A value the field refuses stops the command
// instead, and keeps the focus where it was: the user is back at the value
// (in the table with the typed text to correct) after one message. An open
// editor stays with its record when the records move. The navigator held
// down on ">" never goes on to add a record.
#include "tests/app/app_fixture.h"

#include "conventional/cnvper_db.h"
#include "conventional/cnvper_windows.h"
#include "document/tavik_view.h"
#include "platform/ui/ui_mainfrm.h"
#include "platform/db/db.h"
#include "platform/db/db_user_set.h"
#include "platform/win/input.h"
#include "platform/win/window.h"

#include <functional>

namespace { namespace TAVIK_TEST_FILE {

using namespace apptest;

constexpr int kRxColumn = 1;   // 0-based: "Частота приема"
constexpr int kRecord = 5;     // the personality edited
constexpr UINT kFrequencyEdit = 4003;
constexpr UINT kSquelchTypeCombo = 4005; // "Тип ШП:" of the receive side
constexpr UINT kNemraCombo = 4008;       // "Код Nemra:" of the receive side, a list one may type into

std::string AsText(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", v);
    return text;
}

class PendingCommitTest : public RichCodeplugShellTest {
protected:
    CUiSRecVw* Personalities()
    {
        Command(ID_FUNC_CNVPER);
        CUiMChWnd* frame = Window(ID_FUNC_CNVPER);
        return frame ? DYNAMIC_DOWNCAST(CUiSRecVw, frame->GetActiveView()) : nullptr;
    }
    // The personalities as the table, and its grid.
    HWND Table()
    {
        if (!Personalities()) return nullptr;
        CUiMChWnd* frame = Window(ID_FUNC_CNVPER);
        app->OnIdle(0);
        if (!win::input::ClickToolButton(frame->GetViewBar()->m_hWnd, ID_UI_VIEW_TABLE)) return nullptr;
        return Grid(frame->m_hWnd);
    }
    static HWND Grid(HWND parent)
    {
        const win::Window* w = win::WindowFromHandle(parent);
        if (!w) return nullptr;
        for (HWND c : w->children) {
            const win::Window* cw = win::WindowFromHandle(c);
            if (cw && cw->kind == win::Kind::Grid) return c;
            if (HWND found = Grid(c)) return found;
        }
        return nullptr;
    }
    // Record `n`'s receive frequency in the codeplug as it is open now.
    double Rx(CTavikDoc* doc, int n)
    {
        doc->MakeContextCurrent();
        return CDbRecSet(DbPart(CNVPER_RECSET)).GetRecord(n).Get_Object(CNVPER_RX_FREQ).Get(SLOT_VALUE).AsDouble();
    }
    // Record `n`'s receive frequency as the saved file holds it, read by a
    // program started anew.
    double SavedRx(int n)
    {
        Stop();
        if (!Start()) return -1;
        auto* doc = DYNAMIC_DOWNCAST(CTavikDoc, app->OpenDocumentFile(folder.Text("a.cpg").c_str()));
        win::PumpMessages();
        return doc ? Rx(doc, n) : -1;
    }
    // A codeplug's own window (its tree).
    static CTavikView* TreeViewOf(CTavikDoc* doc)
    {
        for (POSITION pos = doc->GetFirstViewPosition(); pos;)
            if (auto* view = DYNAMIC_DOWNCAST(CTavikView, doc->GetNextView(pos))) return view;
        return nullptr;
    }
    static HWND TreeOf(CTavikDoc* doc) { return TreeViewOf(doc)->GetTreeCtrl().m_hWnd; }
    static HTREEITEM LastTreeItem(HWND tree)
    {
        const auto next = [tree](UINT how, HTREEITEM from) {
            return reinterpret_cast<HTREEITEM>(::SendMessage(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(from)));
        };
        HTREEITEM last = next(TVGN_ROOT, nullptr);
        for (HTREEITEM i = last; i; i = next(TVGN_NEXT, i)) last = i;
        return last;
    }
    // The program started anew on a.cpg, with b.cpg (a copy) opened before
    // it: two codeplugs, the rich one active.
    CTavikDoc* TwoCodeplugs()
    {
        Stop();
        if (!Start()) return nullptr;
        std::filesystem::copy_file(folder.Path() / "a.cpg", folder.Path() / "b.cpg",
                                   std::filesystem::copy_options::overwrite_existing);
        other = DYNAMIC_DOWNCAST(CTavikDoc, app->OpenDocumentFile(folder.Text("b.cpg").c_str()));
        win::PumpMessages();
        rich = DYNAMIC_DOWNCAST(CTavikDoc, app->OpenDocumentFile(folder.Text("a.cpg").c_str()));
        win::PumpMessages();
        return other ? rich : nullptr;
    }
    // The roads by which the focus leaves the control it is in, each as the
    // user takes it. `taken`: whether the value is expected to be taken (a
    // refused one keeps the window and the focus: what the road would have
    // done is not done).
    struct Road {
        const char* name;
        std::function<void(bool taken)> leave;
        bool away = false; // the user goes to another program
    };
    std::vector<Road> Roads()
    {
        return {
            {"Ctrl+F6", [](bool) { EXPECT_TRUE(win::input::PressKey(VK_F6, FCONTROL)); }},
            {"Ctrl+Tab", [](bool) { EXPECT_TRUE(win::input::PressKey(VK_TAB, FCONTROL)); }},
            {"a click in the tree",
             [this](bool taken) {
                 const HWND tree = TreeOf(rich);
                 EXPECT_EQ(win::input::SelectTreeItem(tree, LastTreeItem(tree)), taken);
             }},
            {"a click into another codeplug's window",
             [this](bool taken) {
                 // The screen activates the window the mouse went down in,
                 // then the click goes on to what it is on, if it could.
                 const HWND tree = TreeOf(other);
                 CWnd* window = TreeViewOf(other)->GetParentFrame();
                 Frame()->MDIActivate(window);
                 EXPECT_EQ(Frame()->MDIGetActive() == window, taken);
                 if (taken) {
                     EXPECT_TRUE(win::input::SelectTreeItem(tree, LastTreeItem(tree)));
                 }
             }},
            {"the program losing the activation", [](bool taken) { EXPECT_EQ(win::input::Deactivate(), taken); }, true},
            {"a dialog opening",
             [this](bool taken) {
                 win::ScopedModalScript script;
                 script.Add([](HWND d) { win::input::Click(::GetDlgItem(d, IDCANCEL)); });
                 Command(ID_UI_OPTIONS);
                 EXPECT_EQ(script.Done(), taken);
             }},
        };
    }
    // A frequency as the codeplug holds it, for what was typed.
    static std::string Frequency(const std::string& typed) { return AsText(std::atof(typed.c_str())); }
    // With two codeplugs open, leaves the control by each road, a value
    // typed into it first (by `open`, which shows the control and answers
    // it): one of `values` in turn (`stored` says how the codeplug holds
    // it) or, refused, «999». Taken, the codeplug holds it (and asks to be
    // saved); refused, one message, the focus back on the control and the
    // personalities' window still the active one, nothing written, and
    // `kept` checks what the control shows.
    void EachRoad(bool taken, const std::function<HWND(const std::string&)>& open,
                  const std::function<std::string()> held, const std::function<void(HWND)>& kept = {},
                  const std::vector<std::string>& values = {"455", "456", "457", "458", "459", "460"},
                  const std::function<std::string(const std::string&)>& stored = Frequency)
    {
        ASSERT_NE(TwoCodeplugs(), nullptr);
        size_t next = 0;
        for (const Road& road : Roads()) {
            SCOPED_TRACE(road.name);
            // Back in the personalities' window, if the last road left it.
            if (CUiMChWnd* personalities = Window(ID_FUNC_CNVPER)) Frame()->MDIActivate(personalities);
            ASSERT_LT(next, values.size());
            const std::string typed = taken ? values[next++] : "999";
            const HWND focus = open(typed);
            ASSERT_NE(focus, nullptr);
            ASSERT_EQ(::GetFocus(), focus);
            const std::string before = held();
            ASSERT_NE(before, stored(typed));
            rich->SetModifiedFlag(FALSE);
            const int messages = RangeMessages();
            const size_t shown = boxes->shown.size();
            CMDIChildWnd* window = Frame()->MDIGetActive();
            road.leave(taken);
            if (!taken && road.away) {
                // Nothing said while the user is away; the value waits, as
                // typed, until the user is back and acts (Ctrl+S here).
                EXPECT_EQ(boxes->shown.size(), shown);
                EXPECT_EQ(::GetFocus(), focus);
                EXPECT_EQ(held(), before);
                EXPECT_FALSE(rich->IsModified());
                EXPECT_TRUE(win::input::PressKey('S', FCONTROL));
            }
            if (taken) {
                EXPECT_EQ(held(), stored(typed));
                EXPECT_TRUE(rich->IsModified());
                EXPECT_EQ(boxes->shown.size(), shown);
            } else {
                EXPECT_EQ(boxes->shown.size(), shown + 1);
                EXPECT_EQ(RangeMessages(), messages + 1);
                EXPECT_EQ(::GetFocus(), focus);
                EXPECT_EQ(Frame()->MDIGetActive(), window);
                EXPECT_EQ(held(), before);
                EXPECT_FALSE(rich->IsModified());
                if (kept) kept(focus);
            }
        }
    }
    // The messages of refused values (the range message: a warning with
    // only OK) shown so far; not the question whether to save.
    int RangeMessages() const
    {
        int count = 0;
        for (const win::MessageBoxRequest& r : boxes->shown)
            if ((r.type & MB_ICONEXCLAMATION) != 0 && (r.type & 0xF) == MB_OK) ++count;
        return count;
    }
    CTavikDoc* other = nullptr;
};

// «455» (taken) or «999» (out of range) typed into record 5's receive
// frequency in the table, then the focus taken away by each road.
TEST_F(PendingCommitTest, ATableCellIsCommittedWhereverTheFocusGoes)
{
    for (const bool taken : {true, false}) {
        SCOPED_TRACE(taken ? "taken" : "refused");
        EachRoad(taken,
                 [&](const std::string& typed) -> HWND {
                     const HWND grid = Table();
                     if (!grid || !win::input::BeginGridEdit(grid, kRecord - 1, kRxColumn) ||
                         !win::input::TypeInGridEditor(grid, typed))
                         return nullptr;
                     return grid;
                 },
                 [&] { return AsText(Rx(rich, kRecord)); },
                 [&](HWND g) {
                     // The editor open on what was typed, in its cell.
                     const win::GridState& state = win::WindowFromHandle(g)->grid;
                     EXPECT_TRUE(state.editing);
                     EXPECT_EQ(state.editRow, kRecord - 1);
                     EXPECT_EQ(state.editText, "999");
                     win::input::EscapeGridEdit(g);
                 });
    }
}

// The same for the single record's frequency (an edit): a refused value
// stays as typed, selected, the focus on it.
TEST_F(PendingCommitTest, AFormsEditIsCommittedWhereverTheFocusGoes)
{
    for (const bool taken : {true, false}) {
        SCOPED_TRACE(taken ? "taken" : "refused");
        HWND edit = nullptr;
        std::string shown; // the field's value as the edit showed it
        EachRoad(taken,
                 [&](const std::string& typed) -> HWND {
                     CUiSRecVw* view = Personalities();
                     auto* sheet = view ? DYNAMIC_DOWNCAST(CPropertySheet, view->GetChildWnd()) : nullptr;
                     if (!sheet) return nullptr;
                     sheet->SetActivePage(0);
                     edit = ::GetDlgItem(sheet->GetPage(0)->m_hWnd, kFrequencyEdit);
                     if (edit) shown = win::GetText(edit);
                     return edit && win::input::ReplaceText(edit, typed) ? edit : nullptr;
                 },
                 [&] {
                     rich->MakeContextCurrent();
                     return AsText(CDbRecSet(DbPart(CNVPER_RECSET)).GetRecord(1).Get_Object(CNVPER_RX_FREQ).Get(SLOT_VALUE).AsDouble());
                 },
                 [&](HWND e) {
                     EXPECT_EQ(win::GetText(e), "999");
                     DWORD start = 0, end = 0;
                     ::SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
                     EXPECT_EQ(start, 0u);
                     EXPECT_EQ(end, static_cast<DWORD>(win::GetText(e).size()));
                     // The user puts the field's value back: nothing left to give.
                     EXPECT_TRUE(win::input::ReplaceText(e, shown));
                 });
    }
}

// The same for an editable combo, the receive side's Nemra code (its
// squelch type made Nemra first): a code of its list typed in is taken, a
// code not in it is refused, the combo keeping it as typed, selected, the
// focus on it.
TEST_F(PendingCommitTest, AFormsEditableComboIsCommittedWhereverTheFocusGoes)
{
    for (const bool taken : {true, false}) {
        SCOPED_TRACE(taken ? "taken" : "refused");
        const auto nemra = [&] {
            rich->MakeContextCurrent();
            return CDbRecSet(DbPart(CNVPER_RECSET)).GetRecord(1).Get_Object(CNVPER_RX_NEMRA).Get(SLOT_VALUE).AsString();
        };
        EachRoad(
            taken,
            [&](const std::string& typed) -> HWND {
                CUiSRecVw* view = Personalities();
                auto* sheet = view ? DYNAMIC_DOWNCAST(CPropertySheet, view->GetChildWnd()) : nullptr;
                if (!sheet) return nullptr;
                sheet->SetActivePage(0);
                const HWND page = sheet->GetPage(0)->m_hWnd;
                if (!win::input::ChooseItemText(::GetDlgItem(page, kSquelchTypeCombo), "NEMRA")) return nullptr;
                const HWND combo = ::GetDlgItem(page, kNemraCombo);
                return combo && ::IsWindowEnabled(combo) && win::input::ReplaceText(combo, typed) ? combo : nullptr;
            },
            nemra,
            [&](HWND c) {
                EXPECT_EQ(win::GetText(c), "999");
                const LRESULT sel = ::SendMessage(c, CB_GETEDITSEL, 0, 0);
                EXPECT_EQ(LOWORD(sel), 0u);
                EXPECT_EQ(HIWORD(sel), win::GetText(c).size());
                // The user puts the field's code back: nothing left to give.
                EXPECT_TRUE(win::input::ReplaceText(c, nemra()));
            },
            {"455", "462", "464", "465", "466", "503"}, [](const std::string& typed) { return typed; });
    }
}

// A command run while a value is typed and not given commits it first, by
// the one road every commit takes: the record navigator's Append here.
TEST_F(PendingCommitTest, ACommandCommitsTheValueBeingTypedFirst)
{
    CUiSRecVw* view = Personalities();
    ASSERT_NE(view, nullptr);
    auto* sheet = DYNAMIC_DOWNCAST(CPropertySheet, view->GetChildWnd());
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(0);
    const HWND frequency = ::GetDlgItem(sheet->GetPage(0)->m_hWnd, kFrequencyEdit);
    ASSERT_TRUE(win::input::ReplaceText(frequency, "455"));
    const int count = view->GetRecordCount();
    // Run as a caller runs it, with the focus still in the edit.
    ASSERT_EQ(::GetFocus(), frequency);
    EXPECT_TRUE(view->AppendRecord());
    EXPECT_EQ(view->GetRecordCount(), count + 1);
    rich->MakeContextCurrent();
    EXPECT_NEAR(CDbRecSet(DbPart(CNVPER_RECSET)).GetRecord(1).Get_Object(CNVPER_RX_FREQ).Get(SLOT_VALUE).AsDouble(), 455.0,
                1e-6);
    // Refused: the command does not run.
    view->GoToRecord(1);
    ASSERT_TRUE(win::input::ReplaceText(frequency, "999"));
    const int messages = RangeMessages();
    EXPECT_FALSE(view->AppendRecord());
    EXPECT_EQ(RangeMessages(), messages + 1);
    EXPECT_EQ(view->GetRecordCount(), count + 1);
}

// «467» typed into record 5's cell, the records moved under the open editor
// (the last one put first, by a road that leaves the focus in the table),
// then Enter: the value goes to record 5 as it was, now on row 6.
TEST_F(PendingCommitTest, AnOpenEditorStaysWithItsRecord)
{
    const HWND grid = Table();
    ASSERT_NE(grid, nullptr);
    rich->MakeContextCurrent();
    CDbRecSet set(DbPart(CNVPER_RECSET));
    const int count = set.GetNumberOfRecords();
    ASSERT_GT(count, kRecord + 1);
    const Am_Object edited = set.GetRecord(kRecord);
    const double lastBefore = Rx(rich, count);
    ASSERT_TRUE(win::input::BeginGridEdit(grid, kRecord - 1, kRxColumn));
    ASSERT_TRUE(win::input::TypeInGridEditor(grid, "467"));
    {
        CDbUserAction action;
        ASSERT_TRUE(set.MoveRecords(count, 1, 1));
    }
    win::PumpMessages();
    ASSERT_EQ(set.GetRecord(kRecord + 1), edited);
    const win::GridState& g = win::WindowFromHandle(grid)->grid;
    EXPECT_TRUE(g.editing);
    EXPECT_EQ(g.editRow, kRecord);
    EXPECT_EQ(g.curRow, kRecord);
    EXPECT_EQ(g.editText, "467");
    EXPECT_TRUE(win::input::EnterGridEdit(grid));
    EXPECT_NEAR(Rx(rich, kRecord + 1), 467.0, 1e-6);
    EXPECT_NEAR(Rx(rich, 1), lastBefore, 1e-6);
    EXPECT_NE(Rx(rich, kRecord), 467.0);
    // The record deleted under the editor takes the editor with it.
    ASSERT_TRUE(win::input::BeginGridEdit(grid, kRecord - 1, kRxColumn));
    ASSERT_TRUE(win::input::TypeInGridEditor(grid, "468"));
    {
        CDbUserAction action;
        ASSERT_TRUE(set.DeleteRecords(kRecord, 1));
    }
    win::PumpMessages();
    EXPECT_FALSE(win::GridIsEditing(grid));
    for (int n = 1; n <= set.GetNumberOfRecords(); ++n) EXPECT_NE(Rx(rich, n), 468.0) << n;
}

// «460» typed into record 5's receive frequency and no Enter: the save (by
// its key), the exit answered to save and the close boxes each write it to
// the file.
TEST_F(PendingCommitTest, ACellBeingEditedReachesTheFile)
{
    const struct {
        const char* name;
        double value; // typed, different from the file's each time
        std::function<void()> command;
    } cases[] = {
        {"Ctrl+S", 460.0, [] { ASSERT_TRUE(win::input::PressKey('S', FCONTROL)); }},
        {"File, Exit, Yes", 461.0,
         [this] {
             // Save the changes? Yes.
             boxes->responder = [](const win::MessageBoxRequest& r) {
                 const unsigned buttons = r.type & 0xF;
                 return buttons == MB_YESNOCANCEL || buttons == MB_YESNO ? IDYES : 0;
             };
             Command(ID_APP_EXIT);
         }},
        {"the program's close box, Yes", 462.0,
         [this] {
             boxes->responder = [](const win::MessageBoxRequest& r) {
                 const unsigned buttons = r.type & 0xF;
                 return buttons == MB_YESNOCANCEL || buttons == MB_YESNO ? IDYES : 0;
             };
             ::SendMessage(app->m_pMainWnd->m_hWnd, WM_CLOSE, 0, 0);
         }},
        {"the window's close box, then Ctrl+S", 463.0,
         [this] {
             boxes->responder = [](const win::MessageBoxRequest& r) {
                 const unsigned buttons = r.type & 0xF;
                 return buttons == MB_YESNOCANCEL || buttons == MB_YESNO ? IDYES : 0;
             };
             ::SendMessage(Window(ID_FUNC_CNVPER)->m_hWnd, WM_CLOSE, 0, 0);
             win::PumpMessages();
             ASSERT_EQ(Window(ID_FUNC_CNVPER), nullptr);
             EXPECT_DOUBLE_EQ(Rx(rich, kRecord), 463.0);
             ASSERT_TRUE(win::input::PressKey('S', FCONTROL));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stop();
        ASSERT_TRUE(Start());
        rich = DYNAMIC_DOWNCAST(CTavikDoc, app->OpenDocumentFile(folder.Text("a.cpg").c_str()));
        ASSERT_NE(rich, nullptr);
        win::PumpMessages();
        const double before = Rx(rich, kRecord);
        ASSERT_NE(before, c.value);
        const HWND grid = Table();
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(win::input::BeginGridEdit(grid, kRecord - 1, kRxColumn));
        ASSERT_TRUE(win::input::TypeInGridEditor(grid, std::to_string(static_cast<int>(c.value))));
        // Typed, not given: the field still has its old value.
        EXPECT_DOUBLE_EQ(Rx(rich, kRecord), before);
        c.command();
        EXPECT_EQ(RangeMessages(), 0);
        EXPECT_NEAR(SavedRx(kRecord), c.value, 1e-6);
    }
}

// 999 typed into the cell: Enter, a move to another cell (as Tab and the
// arrows move), the save and a switch to the single record each show the
// range message once and do nothing else: the cursor stays in the cell,
// the editor open on «999» to correct; the file keeps its value.
TEST_F(PendingCommitTest, ARefusedCellKeepsItsTextAndStopsTheCommand)
{
    const HWND grid = Table();
    ASSERT_NE(grid, nullptr);
    const double before = Rx(rich, kRecord);
    const auto fileBefore = std::filesystem::last_write_time(folder.Path() / "a.cpg");
    const struct {
        const char* name;
        std::function<void(HWND)> act;
    } cases[] = {
        {"Enter", [](HWND g) { EXPECT_FALSE(win::input::EnterGridEdit(g)); }},
        {"next cell", [](HWND g) { EXPECT_FALSE(win::input::ClickGridCell(g, kRecord - 1, kRxColumn + 1)); }},
        {"row below", [](HWND g) { EXPECT_FALSE(win::input::ClickGridCell(g, kRecord, kRxColumn)); }},
        {"Ctrl+S", [](HWND) { EXPECT_TRUE(win::input::PressKey('S', FCONTROL)); }},
        {"single record",
         [this](HWND) {
             EXPECT_TRUE(win::input::ClickToolButton(Window(ID_FUNC_CNVPER)->GetViewBar()->m_hWnd,
                                                     ID_UI_VIEW_SINGLE_RECORD));
         }},
    };
    ASSERT_TRUE(win::input::BeginGridEdit(grid, kRecord - 1, kRxColumn));
    ASSERT_TRUE(win::input::TypeInGridEditor(grid, "999"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int messages = RangeMessages();
        c.act(grid);
        EXPECT_EQ(RangeMessages(), messages + 1);
        ASSERT_TRUE(::IsWindow(grid));
        const win::GridState& g = win::WindowFromHandle(grid)->grid;
        EXPECT_TRUE(g.editing);
        EXPECT_EQ(g.curRow, kRecord - 1);
        EXPECT_EQ(g.curCol, kRxColumn);
        EXPECT_EQ(g.editText, "999");
        EXPECT_EQ(::GetFocus(), grid);
        EXPECT_DOUBLE_EQ(Rx(rich, kRecord), before);
    }
    EXPECT_EQ(std::filesystem::last_write_time(folder.Path() / "a.cpg"), fileBefore);
    // Corrected and Enter: the value is taken, the editor closes.
    ASSERT_TRUE(win::input::TypeInGridEditor(grid, "460"));
    EXPECT_TRUE(win::input::EnterGridEdit(grid));
    EXPECT_FALSE(win::GridIsEditing(grid));
    EXPECT_NEAR(Rx(rich, kRecord), 460.0, 1e-6);
    // Escape drops what was typed.
    ASSERT_TRUE(win::input::BeginGridEdit(grid, kRecord - 1, kRxColumn));
    ASSERT_TRUE(win::input::TypeInGridEditor(grid, "999"));
    EXPECT_TRUE(win::input::EscapeGridEdit(grid));
    EXPECT_TRUE(win::input::ClickGridCell(grid, kRecord, kRxColumn));
    EXPECT_NEAR(Rx(rich, kRecord), 460.0, 1e-6);
}

// 20 letters into a personality's 16-character name, in its cell: typed one
// by one, the editor stops at 16, as the name's edit in the form does, and
// the cell takes the 16; pasted at once, they are refused with the edit's
// message, and the editor keeps what it held.
TEST_F(PendingCommitTest, ANameCellKeepsItsFieldsLimit)
{
    const HWND grid = Table();
    ASSERT_NE(grid, nullptr);
    const std::string letters = "ABCDEFGHIJKLMNOPQRST";
    const auto editor = [grid] { return win::WindowFromHandle(grid)->grid.editText; };
    ASSERT_TRUE(win::input::BeginGridEdit(grid, kRecord - 1, 0));
    ASSERT_TRUE(win::input::TypeInGridEditor(grid, ""));
    const size_t shown = boxes->shown.size();
    for (const char c : letters) win::input::TypeInGridEditor(grid, editor() + c);
    EXPECT_EQ(editor(), letters.substr(0, 16));
    EXPECT_EQ(boxes->shown.size(), shown);
    EXPECT_TRUE(win::input::EnterGridEdit(grid));
    EXPECT_EQ(win::GridGetCellText(grid, kRecord - 1, 0), letters.substr(0, 16));

    ASSERT_TRUE(win::input::BeginGridEdit(grid, kRecord - 1, 0));
    EXPECT_FALSE(win::input::TypeInGridEditor(grid, letters));
    ASSERT_EQ(boxes->shown.size(), shown + 1);
    EXPECT_NE(boxes->shown.back().text.find("не более 16 символов"), std::string::npos) << boxes->shown.back().text;
    EXPECT_EQ(editor(), letters.substr(0, 16));
    EXPECT_TRUE(win::input::EscapeGridEdit(grid));
}

// 999 in the single record's frequency: every command that commits first
// shows the range message once and does not run: still record 1, as many
// records as before, the focus on the frequency with the text typed kept
// and selected.
TEST_F(PendingCommitTest, ARefusedEditStopsTheCommand)
{
    CUiSRecVw* view = Personalities();
    ASSERT_NE(view, nullptr);
    auto* sheet = DYNAMIC_DOWNCAST(CPropertySheet, view->GetChildWnd());
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(0);
    const HWND frequency = ::GetDlgItem(sheet->GetPage(0)->m_hWnd, kFrequencyEdit);
    ASSERT_NE(frequency, nullptr);
    ASSERT_EQ(view->GetCurRecord(), 1);
    const int count = view->GetRecordCount();
    const auto button = [view](UINT id) { return ::GetDlgItem(view->m_hWnd, static_cast<int>(id)); };
    const struct {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        {"Alt+PgDn", [] { EXPECT_TRUE(win::input::PressKey(VK_NEXT, FALT)); }},
        {"Alt+End", [] { EXPECT_TRUE(win::input::PressKey(VK_END, FALT)); }},
        {"click >", [&] { win::input::Click(button(ID_UI_REC_NEXT)); }},
        {"click Добавить", [&] { win::input::Click(button(ID_UI_REC_APPEND)); }},
        {"click Вставить", [&] { win::input::Click(button(ID_UI_REC_INSERT)); }},
        {"click Удалить", [&] { win::input::Click(button(ID_UI_REC_DELETE)); }},
        {"Ctrl+S", [] { EXPECT_TRUE(win::input::PressKey('S', FCONTROL)); }},
        {"Ctrl+W", [] { EXPECT_TRUE(win::input::PressKey('W', FCONTROL)); }},
    };
    const auto fileBefore = std::filesystem::last_write_time(folder.Path() / "a.cpg");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(win::input::ReplaceText(frequency, "999"));
        const int messages = RangeMessages();
        const size_t shown = boxes->shown.size();
        c.act();
        EXPECT_EQ(RangeMessages(), messages + 1);
        EXPECT_EQ(boxes->shown.size(), shown + 1); // nothing else asked or told
        EXPECT_EQ(view->GetCurRecord(), 1);
        EXPECT_EQ(view->GetRecordCount(), count);
        EXPECT_EQ(::GetFocus(), frequency);
        DWORD start = 0, end = 0;
        ::SendMessage(frequency, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, static_cast<DWORD>(win::GetText(frequency).size()));
        EXPECT_EQ(win::GetText(frequency), "999");
    }
    EXPECT_EQ(std::filesystem::last_write_time(folder.Path() / "a.cpg"), fileBefore);
}

// From the last record but one, Tab to ">" and Space twice: the last record,
// then nothing (">" disabled keeps the focus); no record added.
TEST_F(PendingCommitTest, SpaceHeldOnNextNeverAddsARecord)
{
    CUiSRecVw* view = Personalities();
    ASSERT_NE(view, nullptr);
    const int count = view->GetRecordCount();
    ASSERT_GE(count, 2);
    ASSERT_TRUE(view->CanAppendRecord());
    view->GoToRecord(count - 1);
    const HWND first = view->GetFirstControl();
    const HWND next = ::GetDlgItem(view->m_hWnd, static_cast<int>(ID_UI_REC_NEXT));
    ASSERT_TRUE(win::input::Focus(first));
    // Tab through the page to the navigator's first button that has work.
    for (HWND before = nullptr; ::GetFocus() != next && ::GetFocus() != before;) {
        before = ::GetFocus();
        ASSERT_TRUE(win::input::PressKey(VK_TAB));
    }
    ASSERT_EQ(::GetFocus(), next);
    ASSERT_TRUE(win::input::PressKey(VK_SPACE));
    EXPECT_EQ(view->GetCurRecord(), count);
    EXPECT_EQ(::GetFocus(), next);
    ASSERT_TRUE(win::input::PressKey(VK_SPACE));
    EXPECT_EQ(view->GetRecordCount(), count);
    EXPECT_EQ(view->GetCurRecord(), count);
}

} } // namespace
