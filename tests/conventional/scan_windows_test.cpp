// The scan-list window on the headless window model: the sheet's pages and
// their bindings, the member grid, the table, the help topics and the
// registration of the window's representations.
#include "tests/conventional/scan_doc.h"

#include "conventional/scan_windows.h"
#include "platform/ud/ud.h"
#include "platform/ui/ui_mask.h"
#include "platform/ui/ui_winrep.h"
#include "platform/win/input.h"
#include "platform/win/resources.h"
#include "platform/win/services.h"
#include "platform/win/winuser.h"
#include "tests/ui/sheet_probes.h"

namespace { namespace TAVIK_TEST_FILE {

using uitest::TabTitles;
using uitest::BindingOf;

using namespace scantest;

// Builds a document with two scan lists, registers its window representations and gives the sheets
// and tables a parent window. A test calls Open first and then makes the window it needs; a test
// that never calls Open leaves the host null, which the teardown allows for.
class ScanListWindows : public ScanTest {
protected:
    // The JX capability has to be in place before New. The document is then made current before
    // the registrations, and the sheet is registered before the table, because the table's
    // registration is refused without it.
    void Open(bool jx = true)
    {
        doc->caps.ltrCapable = jx ? 1 : 0;
        New(2);
        doc->MakeContextCurrent();
        RegisterScanWinReps(*doc);
        RegisterScanTblWinReps(*doc);
        host = new CWnd;
        ASSERT_TRUE(host->CreateEx(0, WC_GENERIC, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700, nullptr,
                                   nullptr));
    }
    void TearDown() override
    {
        // The windows go first and the message queue is drained after them, while the document
        // their controls are bound to still exists. Only then does the base class tear down.
        if (host) {
            host->DestroyWindow();
            delete host;
        }
        win::PumpMessages();
        ScanTest::TearDown();
    }
    CScanPSheet* Sheet()
    {
        auto* sheet = new CScanPSheet(ID_FUNC_SCAN, IDS_SCAN_CAPTION, SCAN_RECSET, host, 1, 0);
        // Activating a page brings its window into being, so each page is visited once and its
        // controls can be found by handle. Going backwards leaves page 0 active.
        for (int i = sheet->GetPageCount() - 1; i >= 0; --i)
            sheet->SetActivePage(i);
        return sheet;
    }

    CWnd* host = nullptr;
    // Collects the help requests made during a test, so that the topics can be read back without a
    // help viewer.
    win::ScopedRecordingHelp help;
};

// Checks the chain from control to field: the declared control list of a page, the window with
// that id, its binding, and the field of the shown record. The second half runs data through it in
// both directions.
TEST_F(ScanListWindows, PagesBindTheirControlsInOrder)
{
    Open();
    CScanPSheet* sheet = Sheet();
    EXPECT_EQ(TabTitles(sheet), (std::vector<std::string>{"Общ.", "Конфигурация передачи", "Дополнит.", "Список"}));
    const std::pair<UINT, std::vector<UINT>> order[] = {
        {IDD_SCAN_GEN, {6044, 6065, 6067, 6071, 6048, 6045, 6041}},
        {IDD_SCAN_TXCFG, {2378, 6059, 6057, 6036}},
        {IDD_SCAN_ADV, {6035, 6052, 6054}},
    };
    // Only the first three pages hold single controls; the fourth is the member grid, which has
    // its own test.
    for (int i = 0; i < 3; ++i) {
        CPropertyPage* page = sheet->GetPage(i);
        ASSERT_EQ(page->m_nIDTemplate, order[i].first);
        std::vector<UINT> ids;
        for (const UdFieldControl& c : GetScanPageControls(page->m_nIDTemplate)) {
            ids.push_back(c.ctrlId);
            HWND control = ::GetDlgItem(page->m_hWnd, static_cast<int>(c.ctrlId));
            ASSERT_NE(control, nullptr) << c.ctrlId;
            CudCtrlBinding* binding = BindingOf(control);
            ASSERT_NE(binding, nullptr) << c.ctrlId;
            ASSERT_TRUE(binding->IsConnected()) << c.ctrlId;
            EXPECT_EQ(binding->GetConnectInfo()->GetFieldKey(), c.fieldKey) << c.ctrlId;
            EXPECT_EQ(binding->GetField(), doc->List(1).Get_Object(c.fieldKey)) << c.ctrlId;
            CUiEdit* edit = CUiEdit::FromDlgItem(page, static_cast<int>(c.ctrlId));
            // The numeric mask must be there exactly when the control list marks a range edit. A
            // control that is not an edit gives a null pointer here and counts as having no mask.
            EXPECT_EQ(edit && dynamic_cast<CUiMaskNum*>(edit->GetMask()) != nullptr, c.rangeEdit) << c.ctrlId;
        }
        EXPECT_EQ(ids, order[i].second);
    }
    // What the controls show and what the user changes.
    CPropertyPage* general = sheet->GetPage(0);
    EXPECT_EQ(win::GetText(::GetDlgItem(general->m_hWnd, 6041)), "2000");
    EXPECT_EQ(win::GetText(::GetDlgItem(general->m_hWnd, 6044)), "Приоритетные и неприоритетные каналы");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(general->m_hWnd, 6065)));   // member 1 not assigned
    sheet->SetActivePage(1);
    CPropertyPage* transmit = sheet->GetPage(1);
    // The choice goes through the control, as a user would make it. The binding writes the record,
    // the formulas compute the alias, and control 2378 shows it without a refresh from the test.
    ASSERT_TRUE(win::input::ChooseItemText(::GetDlgItem(transmit->m_hWnd, 6059), "Конвенциональн-2"));
    EXPECT_EQ(Text(doc->List(1), SCAN_TX_PER), "Конвенциональн-2");
    EXPECT_EQ(win::GetText(::GetDlgItem(transmit->m_hWnd, 2378)), "CNV 2");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(transmit->m_hWnd, 6057)));

    // The next list.
    sheet->NavigateToRecord(2);
    EXPECT_EQ(Text(doc->List(2), SCAN_TX_ALIAS), "<Выбранная>");
    EXPECT_EQ(win::GetText(::GetDlgItem(transmit->m_hWnd, 2378)), "<Выбранная>");
    sheet->DestroyWindow();
}

TEST_F(ScanListWindows, RangeEditsTakeDigitsOnly)
{
    Open();
    // The interval applies once priority 1 does.
    ASSERT_TRUE(Choose(doc->Member(1, 1), SCAN_MEM_PER, "Выбранная"));
    // Works only after member 1 has been assigned above; without both steps the interval does not
    // apply.
    SetValue(doc->List(1), SCAN_PRIORITY1, Am_Value(true));
    CScanPSheet* sheet = Sheet();
    // Each row is a page, a control, the typed text and the number left over. From "1a2b50" the
    // letters are dropped and the digits close up to 1250.
    for (const auto& [pageIndex, ctrl, typed, value] :
         {std::tuple<int, int, const char*, int>{0, 6041, "1a2b50", 1250}, {2, 6052, "1x00", 100},
          {2, 6054, "Z75", 75}}) {
        sheet->SetActivePage(pageIndex);
        CPropertyPage* page = sheet->GetPage(pageIndex);
        HWND edit = ::GetDlgItem(page->m_hWnd, ctrl);
        win::input::ReplaceText(edit, typed);
        EXPECT_EQ(win::GetText(edit), std::to_string(value)) << ctrl;
        // Leaving the edit is what is expected to hand the number to the field, so the focus moves
        // to another control of the same page before the field is read.
        win::input::Focus(::GetDlgItem(page->m_hWnd, ctrl == 6041 ? 6044 : 6035));
        // The rows know only control ids, so the field key is looked up in the page's control
        // list.
        for (const UdFieldControl& c : GetScanPageControls(page->m_nIDTemplate)) {
            if (c.ctrlId == static_cast<UINT>(ctrl)) {
                EXPECT_EQ(Value(doc->List(1), c.fieldKey).AsInt(), value) << ctrl;
            }
        }
    }
    sheet->DestroyWindow();
}

// Each pass needs its own document, because the JX capability is fixed when the document is built.
// The pass therefore ends by taking everything down itself.
TEST_F(ScanListWindows, MemberGridHasSixteenRowsAndHidesTheGroupWithoutJx)
{
    for (bool jx : {true, false}) {
        SCOPED_TRACE(jx);
        Open(jx);
        // Only member 2 is assigned, so rows 1 and 2 must differ and a grid that mixes up its rows
        // is noticed.
        ASSERT_TRUE(Choose(doc->Member(1, 2), SCAN_MEM_PER, "Конвенциональн-1"));
        CScanPSheet* sheet = Sheet();
        sheet->SetActivePage(3);
        auto* page = dynamic_cast<CScanMemTblPage*>(sheet->GetPage(3));
        ASSERT_NE(page, nullptr);
        CScanMemTblPgDlg* grid = page->GetGrid();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetNoOfRows(), 16);
        EXPECT_EQ(grid->GetNoOfColumns(), 3);
        // The group column is hidden and not removed: the column count above stays 3 with and
        // without JX.
        EXPECT_EQ(grid->IsColumnHidden(3) != FALSE, !jx);
        EXPECT_EQ(grid->GetCellText(1, 2), "Не назначено");
        EXPECT_EQ(grid->GetCellText(2, 2), "Конвенциональн-1");
        EXPECT_EQ(grid->GetCellText(2, 1), "CNV 1");
        sheet->DestroyWindow();
        // The windows go before the document they are bound to is replaced. Setting the pointer to
        // null lets the next Open make a new host and keeps TearDown from destroying this one
        // twice.
        host->DestroyWindow();
        delete host;
        host = nullptr;
        doc = std::make_unique<ScanDoc>();
    }
}

TEST_F(ScanListWindows, TableShowsFourteenColumnsOfEveryList)
{
    Open();
    auto* table = new CScanTblDlg(ID_FUNC_SCAN, IDS_SCAN_CAPTION, SCAN_RECSET, host, 1);
    table->FillTable();
    EXPECT_EQ(table->GetNoOfColumns(), 14);
    EXPECT_EQ(table->GetNoOfRows(), 2);
    const CUiWinRep* rep = QelGetWinIDMap().GetTableRep(ID_FUNC_SCAN);
    ASSERT_NE(rep, nullptr);
    const std::vector<const CUiCtrlRep*> columns = rep->GetColumnReps();
    // This vector counts from 0 while the table counts its columns from 1, so columns[10] is the
    // same column as GetColumnType(11), and columns[8] is the one read below as cell 9.
    ASSERT_EQ(columns.size(), 14u);
    EXPECT_EQ(columns[10]->GetName(), "Ответ на активном канале");
    EXPECT_EQ(table->GetColumnType(11), UI_COL_CHECKBOX);
    EXPECT_EQ(columns[7]->GetName(), "Назначенный псевдоним передачи");
    EXPECT_EQ(columns[8]->GetName(), "Назначенная персональность передачи");
    EXPECT_EQ(columns[9]->GetName(), "Указатель группы назнач. канала передачи");
    // Compares the field objects themselves, not their texts, since both lists hold the same
    // defaults and equal texts would not show which record a cell belongs to.
    for (const UiFieldColumn& c : GetScanTableColumns())
        EXPECT_EQ(table->GetCellField(1, c.column), doc->List(1).Get_Object(c.fieldKey)) << c.column;
    EXPECT_EQ(table->GetCellText(1, 9), "Выбранная");
    EXPECT_EQ(table->GetCellText(2, 3), "2000");
    table->DestroyWindow();
}

TEST_F(ScanListWindows, HelpTopicsOfThePages)
{
    Open();
    CScanPSheet* sheet = Sheet();
    const UINT topics[] = {kScanGenHelpTopic, kScanTxCfgHelpTopic, kScanAdvHelpTopic, kScanMembersHelpTopic};
    EXPECT_EQ(topics[0], 138076u);
    for (int i = 0; i < 4; ++i) {
        sheet->SetActivePage(i);
        // Cleared on each turn so that exactly one request per page can be demanded.
        help.requests.clear();
        EXPECT_EQ(::SendMessage(sheet->m_hWnd, WM_TAVIK_HELPREQUEST, 0, 0), 1);
        ASSERT_EQ(help.requests.size(), 1u) << i;
        EXPECT_EQ(help.requests[0].context, topics[i]) << i;
        EXPECT_EQ(help.requests[0].command, static_cast<UINT>(HELP_CONTEXT)) << i;
    }
    auto* page = dynamic_cast<CScanMemTblPage*>(sheet->GetPage(3));
    help.requests.clear();
    // The grid is asked directly here, not through the sheet, and has to log one request with its
    // own topic.
    EXPECT_EQ(::SendMessage(page->GetGrid()->m_hWnd, WM_HELPHITTEST, 0, 0), -2);
    ASSERT_EQ(help.requests.size(), 1u);
    EXPECT_EQ(help.requests[0].context, 137109u);
    sheet->DestroyWindow();
}

TEST_F(ScanListWindows, TheTableNeedsTheSheetRegisteredFirst)
{
    New(1);
    doc->MakeContextCurrent();
    // The map is shared by the whole process, so a sheet registered by an earlier test would let
    // the table through. It is emptied to force the refusal, which leaves one message box and no
    // entry at all.
    QelGetWinIDMap().RemoveAll();
    RegisterScanTblWinReps(*doc);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Главное окно должно быть зарегистрировано до регистрации другого представления"});
    EXPECT_EQ(QelGetWinIDMap().GetWinRep(ID_FUNC_SCAN), nullptr);
    EXPECT_EQ(QelGetWinIDMap().GetTableRep(ID_FUNC_SCAN), nullptr);

    RegisterScanWinReps(*doc);
    RegisterScanTblWinReps(*doc);
    const CUiWinRep* sheet = QelGetWinIDMap().GetWinRep(ID_FUNC_SCAN);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetName(), "Список сканирования");
    ASSERT_EQ(sheet->GetPageReps().size(), 4u);
    EXPECT_TRUE(sheet->GetPageReps()[3]->IsTableRep());
    EXPECT_EQ(sheet->GetPageReps()[3]->GetColumnReps().size(), 3u);
    // The edits with their spins are groups of two.
    const CUiWinRep* general = sheet->GetPageReps()[0].get();
    EXPECT_EQ(general->GetCtrlReps().size(), 7u);
    // The full count looks inside the groups, which the count above takes as single entries.
    EXPECT_EQ(general->GetAllCtrlReps().size(), 9u);
    ASSERT_NE(QelGetWinIDMap().GetTableRep(ID_FUNC_SCAN), nullptr);
    // Still the one box from the refused attempt: registering in the right order adds no message.
    EXPECT_EQ(boxes.Texts().size(), 1u);
}

}} // namespace
