// A value typed and not yet given (a table cell's open editor, an edit that
// still has the focus) reaches the codeplug before any command that works on
// it: the save, the exit, a record move, the window's own buttons. A value
// the field refuses stops the command instead: the user is back at the value
// (in the table with the typed text to correct). The navigator held down on
// ">" never goes on to add a record.
#include "tests/app/app_fixture.h"

#include "conventional/cnvper_db.h"
#include "conventional/cnvper_windows.h"
#include "platform/db/db.h"
#include "platform/win/input.h"
#include "platform/win/window.h"

#include <functional>

namespace { namespace TAVIK_TEST_FILE {

using namespace apptest;

constexpr int kRxColumn = 1;   // 0-based: "Частота приема"
constexpr int kRecord = 5;     // the personality edited
constexpr UINT kFrequencyEdit = 4003;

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
    // The messages of refused values (the range message: a warning with
    // only OK) shown so far; not the question whether to save.
    int RangeMessages() const
    {
        int count = 0;
        for (const win::MessageBoxRequest& r : boxes->shown)
            if ((r.type & MB_ICONEXCLAMATION) != 0 && (r.type & 0xF) == MB_OK) ++count;
        return count;
    }
};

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

// 999 in the single record's frequency: every command that commits first
// shows the range message once and does not run: still record 1, as many
// records as before, the focus on the frequency with its text selected.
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
        EXPECT_NE(win::GetText(frequency), "999");
    }
    EXPECT_EQ(std::filesystem::last_write_time(folder.Path() / "a.cpg"), fileBefore);
}

// From the last record but one, Tab to ">" and Space twice: the last record,
// then "<", where the focus went, back one; no record added.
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
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(view->m_hWnd, static_cast<int>(ID_UI_REC_PREV)));
    ASSERT_TRUE(win::input::PressKey(VK_SPACE));
    EXPECT_EQ(view->GetRecordCount(), count);
    EXPECT_EQ(view->GetCurRecord(), count - 1);
}

} } // namespace
