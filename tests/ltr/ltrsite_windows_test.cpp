// The JX site window and the universal-ID list window on the headless
// window model: tab and binding order, the repeater and ID grids and their
// rebinding on navigation, the read-only site table, the help topics and
// the registration of the representations.
#include "tests/ltr/ltr_doc.h"

#include "ltr/ltrsite_windows.h"
#include "platform/ud/ud.h"
#include "platform/ui/ui_mask.h"
#include "platform/ui/ui_winrep.h"
#include "platform/win/input.h"
#include "platform/win/resources.h"
#include "platform/win/services.h"
#include "platform/win/winuser.h"
#include "tests/ui/sheet_probes.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using uitest::TabTitles;

using namespace ltrtest;

class LtrWindowTest : public ::testing::Test {
protected:
    void Open(int sites = 2, int lists = 2)
    {
        doc.radInfoEdit = Band(3, 375.0, 403.0, 470.0);
        doc.New();
        ASSERT_TRUE(doc.Set(LTRSITE_RECSET).AddRecordsAtEnd(sites - 1));
        ASSERT_TRUE(doc.Set(LTRUNIVID_RECSET).AddRecordsAtEnd(lists - 1));
        doc.MakeContextCurrent();
        QelGetWinIDMap().RemoveAll();
        RegisterLTRSiteWinReps(doc);
        RegisterLTRSiteTblWinReps(doc);
        RegisterLTRUnivIDWinReps(doc);
        host = new CWnd;
        ASSERT_TRUE(host->CreateEx(0, WC_GENERIC, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700, nullptr,
                                   nullptr));
        boxes.shown.clear();
    }
    void TearDown() override
    {
        if (host) {
            host->DestroyWindow();
            delete host;
        }
        win::PumpMessages();
    }
    template <class Sheet>
    Sheet* MakeSheet(UINT windowId, UINT caption, Am_Slot_Key part)
    {
        auto* sheet = new Sheet(windowId, caption, part, host, 1, 0);
        for (int i = sheet->GetPageCount() - 1; i >= 0; --i)
            sheet->SetActivePage(i);
        return sheet;
    }
    static CLtrChildGridDlg* Grid(CPropertySheet* sheet, int page)
    {
        auto* p = dynamic_cast<CLtrChildGridPage*>(sheet->GetPage(page));
        return p ? p->GetGrid() : nullptr;
    }
    static std::vector<UINT> HelpOf(win::ScopedRecordingHelp& help)
    {
        std::vector<UINT> topics;
        for (const win::HelpRequest& r : help.requests)
            topics.push_back(static_cast<UINT>(r.context));
        return topics;
    }

    win::ScopedRecordingMessageBoxes boxes;
    LtrDoc doc;
    CWnd* host = nullptr;
    win::ScopedRecordingHelp help;
};

using LtrSiteWindows = LtrWindowTest;
using UnivIdWindows = LtrWindowTest;

TEST_F(LtrSiteWindows, TabsComeInTheirOrderAndTheSitePageBindsInItsOrder)
{
    Open();
    SetIndex(doc.Site(1), LTRSITE_AREA, 2);
    auto* sheet = MakeSheet<CLTRSitePSheet>(ID_FUNC_LTRSITE, IDS_LTRSITE_CAPTION, LTRSITE_RECSET);
    EXPECT_EQ(TabTitles(sheet), (std::vector<std::string>{"Система", "Ретрансляторы", "Дополнит."}));
    // The representation tree is built repeaters, advanced, system.
    const CUiWinRep* rep = QelGetWinIDMap().GetWinRep(ID_FUNC_LTRSITE);
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(rep->GetName(), "Сайт транкинга JX");
    ASSERT_EQ(rep->GetPageReps().size(), 3u);
    EXPECT_EQ(rep->GetPageReps()[0]->GetName(), "Ретрансляторы сайта транкинга JX");
    EXPECT_EQ(rep->GetPageReps()[1]->GetName(), "Сайт транкинга JX - дополнит.");
    EXPECT_EQ(rep->GetPageReps()[2]->GetName(), "Система сайта транкинга JX");
    EXPECT_EQ(rep->GetPageReps()[2]->GetCtrlReps().size(), 8u);      // the edit and its spin are one group
    EXPECT_EQ(rep->GetPageReps()[2]->GetAllCtrlReps().size(), 10u);

    CPropertyPage* page = sheet->GetPage(0);
    ASSERT_EQ(page->m_nIDTemplate, IDD_LTRSITE_SYSTEM);
    std::vector<UINT> order;
    for (const UdFieldControl& c : GetLtrSiteSystemControls()) {
        order.push_back(c.ctrlId);
        HWND control = ::GetDlgItem(page->m_hWnd, static_cast<int>(c.ctrlId));
        ASSERT_NE(control, nullptr) << c.ctrlId;
        CudBoundCtrl* bound = CudBoundCtrl::FromHandle(control);
        ASSERT_NE(bound, nullptr) << c.ctrlId;
        ASSERT_TRUE(bound->Binding().IsConnected()) << c.ctrlId;
        EXPECT_EQ(bound->Binding().GetField(), doc.Site(1).Get_Object(c.fieldKey)) << c.ctrlId;
        CUiEdit* edit = CUiEdit::FromDlgItem(page, static_cast<int>(c.ctrlId));
        EXPECT_EQ(edit && dynamic_cast<CUiMaskNum*>(edit->GetMask()) != nullptr, c.rangeEdit) << c.ctrlId;
    }
    EXPECT_EQ(order, (std::vector<UINT>{2406, 4493, 4491, 4489, 4487, 2404, 2408, 2405}));
    EXPECT_EQ(win::GetText(::GetDlgItem(page->m_hWnd, 2406)), "1");
    EXPECT_EQ(win::GetText(::GetDlgItem(page->m_hWnd, 4487)), "12");

    // The intermediate channel is on the template but never shown nor bound.
    HWND intermediate = ::GetDlgItem(page->m_hWnd, IDC_LTRSITE_INTERMEDIATE);
    ASSERT_NE(intermediate, nullptr);
    EXPECT_FALSE(::IsWindowVisible(intermediate));
    CudBoundCtrl* unbound = CudBoundCtrl::FromHandle(intermediate);
    EXPECT_TRUE(!unbound || !unbound->Binding().IsConnected());

    // The data delay takes digits only.
    HWND delay = ::GetDlgItem(page->m_hWnd, 4487);
    win::input::ReplaceText(delay, "2x0");
    EXPECT_EQ(win::GetText(delay), "20");
    win::input::Focus(::GetDlgItem(page->m_hWnd, 2406));
    EXPECT_EQ(Value(doc.Site(1), LTRSITE_DATA_DELAY).AsInt(), 20);

    // The next site.
    sheet->NavigateToRecord(2);
    EXPECT_EQ(win::GetText(::GetDlgItem(page->m_hWnd, 2406)), "0");
    EXPECT_EQ(CudBoundCtrl::FromHandle(delay)->Binding().GetField(), doc.Site(2).Get_Object(LTRSITE_DATA_DELAY));
    sheet->DestroyWindow();
}

TEST_F(LtrSiteWindows, BothRepeaterGridsShowTheTwentyRepeatersOfTheSiteShown)
{
    Open();
    SetValue(doc.Repeater(2, 4), LTRSITE_RPTR_ASSIGNED, Am_Value(true));
    SetValue(doc.Repeater(2, 4), LTRSITE_RPTR_RX_FREQ, Am_Value(450.0125));
    SetIndex(doc.Repeater(2, 4), LTRSITE_RPTR_CORRECTION, 2);
    auto* sheet = MakeSheet<CLTRSitePSheet>(ID_FUNC_LTRSITE, IDS_LTRSITE_CAPTION, LTRSITE_RECSET);
    const struct {
        int page;
        const std::vector<UiFieldColumn>& columns;
    } grids[] = {{1, GetLtrSiteRptrColumns()}, {2, GetLtrSiteAdvColumns()}};
    for (int site : {1, 2}) {
        sheet->NavigateToRecord(site);
        for (const auto& g : grids) {
            SCOPED_TRACE(testing::Message() << "site " << site << " page " << g.page);
            CLtrChildGridDlg* grid = Grid(sheet, g.page);
            ASSERT_NE(grid, nullptr);
            EXPECT_EQ(grid->GetNoOfRows(), kLtrRepeatersPerSite);
            EXPECT_EQ(grid->GetNoOfColumns(), 5);
            for (int r = 1; r <= kLtrRepeatersPerSite; ++r)
                for (const UiFieldColumn& c : g.columns)
                    ASSERT_EQ(grid->GetCellField(r, c.column), doc.Repeater(site, r).Get_Object(c.fieldKey))
                        << r << "/" << c.column;
        }
    }
    EXPECT_DOUBLE_EQ(std::stod(Grid(sheet, 1)->GetCellText(4, 2)), 450.0125);
    EXPECT_EQ(Grid(sheet, 1)->GetCellText(4, 1), "1");
    EXPECT_EQ(Grid(sheet, 2)->GetCellText(4, 5), Value(doc.Repeater(2, 4), LTRSITE_RPTR_CORRECTION).AsString());
    // The columns and their kinds.
    EXPECT_EQ(Grid(sheet, 1)->GetColumnType(1), UI_COL_CHECKBOX);
    EXPECT_EQ(Grid(sheet, 1)->GetColumnType(4), UI_COL_CHECKBOX);
    EXPECT_EQ(Grid(sheet, 2)->GetColumnType(3), UI_COL_GENERAL);
    const CUiWinRep* rep = QelGetWinIDMap().GetWinRep(ID_FUNC_LTRSITE);
    const auto columns = rep->GetPageReps()[1]->GetColumnReps();
    ASSERT_EQ(columns.size(), 5u);
    EXPECT_EQ(columns[0]->GetName(), "Опор. част. приема");
    EXPECT_EQ(columns[4]->GetName(), "Выбор коррекции");
    sheet->DestroyWindow();
}

TEST_F(LtrSiteWindows, TheSiteTableIsReadOnlyWithItsEightColumns)
{
    Open(3);
    SetIndex(doc.Site(2), LTRSITE_DATA_DEV_NARROW, 1);
    auto* table = new CLTRSiteTblDlg(ID_FUNC_LTRSITE, IDS_LTRSITE_TABLE, LTRSITE_RECSET, host, 1);
    table->FillTable();
    EXPECT_EQ(table->GetNoOfColumns(), 8);
    EXPECT_EQ(table->GetNoOfRows(), 3);
    const CUiWinRep* rep = QelGetWinIDMap().GetTableRep(ID_FUNC_LTRSITE);
    ASSERT_NE(rep, nullptr);
    const auto columns = rep->GetColumnReps();
    ASSERT_EQ(columns.size(), 8u);
    EXPECT_EQ(columns[3]->GetName(), "Отклонение данных для 12,5 кГц");
    EXPECT_EQ(columns[4]->GetName(), "Отклонение данных для 20/25 кГц");
    for (int row = 1; row <= 3; ++row)
        for (const UiFieldColumn& c : GetLtrSiteTableColumns()) {
            EXPECT_EQ(table->GetCellField(row, c.column), doc.Site(row).Get_Object(c.fieldKey)) << c.column;
            EXPECT_TRUE(table->IsReadOnly(row, c.column)) << row << "/" << c.column;
        }
    EXPECT_EQ(GetLtrSiteTableColumns()[3].fieldKey, LTRSITE_DATA_DEV_NARROW);
    EXPECT_EQ(GetLtrSiteTableColumns()[4].fieldKey, LTRSITE_DATA_DEV_WIDE);
    // An edit is not taken, even after a field changed under the table.
    SetValue(doc.Site(1), LTRSITE_DATA_DELAY, Am_Value(40));
    EXPECT_EQ(table->GetCellText(1, 2), "40");
    EXPECT_FALSE(table->OnCellBeginEdit(1, 2));
    EXPECT_FALSE(table->OnCellEndEdit(1, 2, "16"));
    EXPECT_EQ(Value(doc.Site(1), LTRSITE_DATA_DELAY).AsInt(), 40);
    EXPECT_FALSE(table->CanAppend());
    EXPECT_FALSE(table->CanDelete());
    table->DestroyWindow();
}

TEST_F(LtrSiteWindows, HelpTopicsOfThePagesAndTheirGrids)
{
    Open();
    auto* sheet = MakeSheet<CLTRSitePSheet>(ID_FUNC_LTRSITE, IDS_LTRSITE_CAPTION, LTRSITE_RECSET);
    for (int i = 0; i < 3; ++i) {
        sheet->SetActivePage(i);
        help.requests.clear();
        EXPECT_EQ(::SendMessage(sheet->m_hWnd, WM_TAVIK_HELPREQUEST, 0, 0), 1);
        EXPECT_EQ(HelpOf(help), std::vector<UINT>{0x20000u + sheet->GetPage(i)->m_nIDTemplate}) << i;
    }
    for (int i : {1, 2}) {
        help.requests.clear();
        EXPECT_EQ(::SendMessage(Grid(sheet, i)->m_hWnd, WM_HELPHITTEST, 0, 0), -2);
        EXPECT_EQ(HelpOf(help), std::vector<UINT>{0x20000u + (i == 1 ? 4534u : 4535u)});
    }
    sheet->DestroyWindow();
}

TEST_F(LtrSiteWindows, TheTableNeedsTheSheetRegisteredFirst)
{
    Open();
    QelGetWinIDMap().RemoveAll();
    RegisterLTRSiteTblWinReps(doc);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Главное окно должно быть зарегистрировано до регистрации другого представления"});
    EXPECT_EQ(QelGetWinIDMap().GetTableRep(ID_FUNC_LTRSITE), nullptr);
}

TEST_F(UnivIdWindows, TwoGridsOfTheListsFourIdsFollowTheWindow)
{
    Open();
    SetValue(doc.UnivId(2, 3), LTRUNIVID_TX_INHIBIT, Am_Value(true));
    SetValue(doc.UnivId(2, 1), LTRUNIVID_SIG_SQUELCH, Am_Value(true));
    auto* sheet = MakeSheet<CLTRUnivIDPSheet>(ID_FUNC_LTRUNIVID, IDS_LTRUNIVID_CAPTION, LTRUNIVID_RECSET);
    EXPECT_EQ(TabTitles(sheet), (std::vector<std::string>{"Универсальные ID", "Опции"}));
    const struct {
        int page;
        const std::vector<UiFieldColumn>& columns;
    } grids[] = {{0, GetLtrUnivIdColumns()}, {1, GetLtrUnivIdOptionColumns()}};
    for (int list : {1, 2, 1}) {
        sheet->NavigateToRecord(list);
        for (const auto& g : grids) {
            SCOPED_TRACE(testing::Message() << "list " << list << " page " << g.page);
            CLtrChildGridDlg* grid = Grid(sheet, g.page);
            ASSERT_NE(grid, nullptr);
            EXPECT_EQ(grid->GetNoOfRows(), kLtrIdsPerList);
            EXPECT_FALSE(grid->CanAppend());
            EXPECT_FALSE(grid->CanDelete());
            for (int r = 1; r <= kLtrIdsPerList; ++r)
                for (const UiFieldColumn& c : g.columns)
                    ASSERT_EQ(grid->GetCellField(r, c.column), doc.UnivId(list, r).Get_Object(c.fieldKey));
        }
    }
    sheet->NavigateToRecord(2);
    EXPECT_EQ(Grid(sheet, 0)->GetCellText(3, 3), "1");
    EXPECT_EQ(Grid(sheet, 1)->GetCellText(1, 6), "1");
    EXPECT_EQ(Grid(sheet, 0)->GetNoOfColumns(), 3);
    EXPECT_EQ(Grid(sheet, 1)->GetNoOfColumns(), 6);
    // Window 35008 has no table.
    EXPECT_EQ(QelGetWinIDMap().GetTableRep(ID_FUNC_LTRUNIVID), nullptr);
    sheet->DestroyWindow();
}

TEST_F(UnivIdWindows, HelpTopicsOfThePagesAndTheirGrids)
{
    Open();
    auto* sheet = MakeSheet<CLTRUnivIDPSheet>(ID_FUNC_LTRUNIVID, IDS_LTRUNIVID_CAPTION, LTRUNIVID_RECSET);
    const UINT topics[] = {136586, 136587};
    for (int i = 0; i < 2; ++i) {
        sheet->SetActivePage(i);
        help.requests.clear();
        EXPECT_EQ(::SendMessage(sheet->m_hWnd, WM_TAVIK_HELPREQUEST, 0, 0), 1);
        EXPECT_EQ(HelpOf(help), std::vector<UINT>{topics[i]});
        help.requests.clear();
        EXPECT_EQ(::SendMessage(Grid(sheet, i)->m_hWnd, WM_HELPHITTEST, 0, 0), -2);
        EXPECT_EQ(HelpOf(help), std::vector<UINT>{topics[i]});
    }
    const CUiWinRep* rep = QelGetWinIDMap().GetWinRep(ID_FUNC_LTRUNIVID);
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(rep->GetName(), "Список унив. ID транкинга JX");
    ASSERT_EQ(rep->GetPageReps().size(), 2u);
    EXPECT_EQ(rep->GetPageReps()[0]->GetName(), "Универсальные ID");
    EXPECT_EQ(rep->GetPageReps()[1]->GetName(), "Опции универсальных ID");
    EXPECT_EQ(rep->GetPageReps()[1]->GetColumnReps()[1]->GetName(), "Интеркон");
    sheet->DestroyWindow();
}

}} // namespace
