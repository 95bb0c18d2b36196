// The JX personality window on the headless window model: the page sets of
// portable and mobile radios, the binding order and the rebinding on
// navigation, the hidden access rate and the focus of the site page, the
// group grids, the read-only table and the help topics.
#include "tests/ltr/ltr_doc.h"

#include "common/edit_masks.h"
#include "ltr/ltrper_windows.h"
#include "platform/ud/ud.h"
#include "platform/ui/ui_winrep.h"
#include "platform/win/resources.h"
#include "platform/win/services.h"
#include "platform/win/window.h"
#include "platform/win/winuser.h"
#include "tests/ui/sheet_probes.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using uitest::TabTitles;
using uitest::BindingOf;

using namespace ltrtest;

// Open() is called by the tests and not from SetUp, because it needs the kind of radio and some
// tests run it twice. The tests end a sheet or table with DestroyWindow alone, while the host
// needs both DestroyWindow and delete. The message box and help recorders last for the whole test,
// across repeated opens.
class LtrPerWindows : public ::testing::Test {
protected:
    // Builds the document, registers its windows and creates the host. It overwrites both doc and
    // host, so a test that calls it again must first destroy its sheet and host.
    void Open(bool mobile = false)
    {
        doc = std::make_unique<LtrPerDoc>();
        // The capabilities have to be in place before New() builds the database from them.
        doc->caps.portable = mobile ? 0 : 1;
        doc->radInfoEdit = Band(3, 375.0, 403.0, 470.0);
        doc->New();
        doc->MakeContextCurrent();
        // Two personalities: three groups and one.
        ASSERT_TRUE(doc->Set(LTRPER_RECSET).AddRecordsAtEnd(1));
        ASSERT_TRUE(CDbRecSet(doc->Personality(1).Get_Part(LTRPER_GROUP_RECSET)).AddRecordsAtEnd(2));
        SetValue(doc->Group(1, 2), LTRGRP_ALIAS, std::string("ОХРАНА"));
        // The window map is reached through a global function and not through the document, so
        // registrations from an earlier Open() would still be in it.
        QelGetWinIDMap().RemoveAll();
        // The sheet has to be registered before the table; the last test shows the table being
        // refused without it.
        RegisterLTRPerWinReps(*doc);
        RegisterLTRPerTblWinReps(*doc);
        host = new CWnd;
        ASSERT_TRUE(host->CreateEx(0, WC_GENERIC, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700, nullptr,
                                   nullptr));
        // From here on the recorder holds only what the test itself causes.
        boxes.shown.clear();
    }
    // The host is null when the test has already destroyed it. The document goes last, after the
    // pending messages are pumped, because bound controls refer to its fields.
    void TearDown() override
    {
        if (host) {
            host->DestroyWindow();
            delete host;
        }
        win::PumpMessages();
        doc.reset();
    }
    CLTRPerPSheet* Sheet()
    {
        // A property page gets its window when it is first activated, so every page is activated
        // once to let the tests look up controls on any of them. Going from the last to the first
        // leaves page 0 active.
        auto* sheet = new CLTRPerPSheet(ID_FUNC_LTRPER, IDS_LTRPER_CAPTION, LTRPER_RECSET, host, 1, 0);
        for (int i = sheet->GetPageCount() - 1; i >= 0; --i)
            sheet->SetActivePage(i);
        return sheet;
    }

    std::unique_ptr<LtrPerDoc> doc;
    CWnd* host = nullptr;
    win::ScopedRecordingMessageBoxes boxes;
    win::ScopedRecordingHelp help;
};

TEST_F(LtrPerWindows, PortablesHaveSevenPagesAndMobilesEightWithTheDataChannelLast)
{
    const std::vector<std::string> seven = {"Доступ к сайту", "ID групп",     "Опции группы", "Список универсальных ID",
                                            "Сигналинг",      "Сканирование", "Телефон"};
    // The portable radio comes first and the mobile one second; the only difference expected is
    // the extra page at the end.
    for (bool mobile : {false, true}) {
        SCOPED_TRACE(mobile);
        Open(mobile);
        CLTRPerPSheet* sheet = Sheet();
        std::vector<std::string> expected = seven;
        if (mobile)
            expected.push_back("Баз. канал данных");
        EXPECT_EQ(TabTitles(sheet), expected);
        const CUiWinRep* rep = QelGetWinIDMap().GetWinRep(ID_FUNC_LTRPER);
        ASSERT_NE(rep, nullptr);
        EXPECT_EQ(rep->GetPageReps().size(), mobile ? 8u : 7u);
        EXPECT_EQ(rep->FindPageRep(IDD_LTRPER_DATA) != nullptr, mobile);
        sheet->DestroyWindow();
        host->DestroyWindow();
        delete host;
        // Set to null so that TearDown does not destroy the host a second time after the last
        // pass.
        host = nullptr;
    }
    // The data channel page of a portable radio binds nothing.
    CLTRPerRecPage data(IDD_LTRPER_DATA);
    EXPECT_TRUE(data.ConnectDB(1, {}));
}

TEST_F(LtrPerWindows, TheSitePageBindsInOrderAndFollowsThePersonalityShown)
{
    Open();
    CLTRPerPSheet* sheet = Sheet();
    sheet->SetActivePage(0);
    CPropertyPage* page = sheet->GetPage(0);
    std::vector<UINT> order;
    for (const UdFieldControl& c : GetLTRPerPageControls(IDD_LTRPER_SITE))
        order.push_back(c.ctrlId);
    // The whole list is compared, order included, so moving a control fails as surely as dropping
    // one.
    EXPECT_EQ(order, (std::vector<UINT>{4463, 4500, 4493, 4470, 4467, 9853, 2400, 4465, 4471, 4039, 4040, 9898}));
    // The first pass checks the sheet as opened, the second the same windows after navigation,
    // when their bindings must have moved to personality 2.
    for (int per : {1, 2}) {
        if (per == 2)
            sheet->NavigateToRecord(2);
        // The two group pages are left out because they hold grids, which have their own test, and
        // the data channel page because this radio is portable.
        for (UINT dialog : {IDD_LTRPER_SITE, IDD_LTRPER_UNIVID, IDD_LTRPER_SIGNAL, IDD_LTRPER_SCAN, IDD_LTRPER_PHONE}) {
            CPropertyPage* p = nullptr;
            // Pages are found by their dialog template, so the test does not depend on their
            // position.
            for (int i = 0; i < sheet->GetPageCount(); ++i)
                if (sheet->GetPage(i)->m_nIDTemplate == dialog)
                    p = sheet->GetPage(i);
            ASSERT_NE(p, nullptr);
            for (const UdFieldControl& c : GetLTRPerPageControls(dialog)) {
                CudCtrlBinding* binding = BindingOf(::GetDlgItem(p->m_hWnd, static_cast<int>(c.ctrlId)));
                ASSERT_NE(binding, nullptr) << c.ctrlId;
                ASSERT_TRUE(binding->IsConnected()) << c.ctrlId;
                // The field object is compared and not the text: both personalities hold largely
                // the same defaults, so a control still bound to the old one could look right.
                EXPECT_EQ(binding->GetField(), doc->Personality(per).Get_Object(c.fieldKey)) << per << " " << c.ctrlId;
            }
        }
    }
    // What the site page shows.
    EXPECT_EQ(win::GetText(::GetDlgItem(page->m_hWnd, 4493)), "Выс.");
    EXPECT_EQ(win::GetText(::GetDlgItem(page->m_hWnd, 4470)), "60");
    sheet->DestroyWindow();
}

TEST_F(LtrPerWindows, TheAccessRateShowsOnlyAfterItsKeysAndStays)
{
    Open();
    CLTRPerPSheet* sheet = Sheet();
    sheet->SetActivePage(0);
    CPropertyPage* page = sheet->GetPage(0);
    HWND rate = ::GetDlgItem(page->m_hWnd, IDC_LTRPER_ACCESS_RATE);
    HWND label = ::GetDlgItem(page->m_hWnd, IDC_LTRPER_ACCESS_RATE_LABEL);
    EXPECT_FALSE(::IsWindowVisible(rate));
    EXPECT_FALSE(::IsWindowVisible(label));
    // The page's accelerator: one entry giving the command that shows them.
    const win::AcceleratorTable* accel = win::FindAccelerators(IDR_LTRPER_ACCEL);
    ASSERT_NE(accel, nullptr);
    ASSERT_EQ(accel->entries.size(), 1u);
    EXPECT_EQ(accel->entries[0].cmd, ID_LTRPER_SHOW_ACCESS_RATE);
    // The message is built by hand and given straight to PreTranslateMessage, without going
    // through a message loop.
    MSG msg{};
    msg.hwnd = page->m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = accel->entries[0].key;
    // Without its modifiers the key is no accelerator.
    EXPECT_FALSE(page->PreTranslateMessage(&msg) && ::IsWindowVisible(rate));
    ::SendMessage(page->m_hWnd, WM_COMMAND, ID_LTRPER_SHOW_ACCESS_RATE, 0);
    EXPECT_TRUE(::IsWindowVisible(rate));
    EXPECT_TRUE(::IsWindowVisible(label));
    // Leaving the site page and coming back activates it again, which must not hide the access
    // rate once more.
    sheet->SetActivePage(3);
    sheet->SetActivePage(0);
    EXPECT_TRUE(::IsWindowVisible(rate));
    // The default rate in the control shows that it is bound as well as visible.
    EXPECT_EQ(win::GetText(rate), "600");
    sheet->DestroyWindow();
}

TEST_F(LtrPerWindows, TheSiteComboTakesTheFocusWhenTheSitePageActivates)
{
    Open();
    CLTRPerPSheet* sheet = Sheet();
    // Sheet() leaves the site page active, so another page has to come up first for it to be
    // activated again.
    sheet->SetActivePage(2);
    sheet->SetActivePage(0);
    // Any focus change that was posted and not made at once is carried out before the check.
    win::PumpMessages();
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(sheet->GetPage(0)->m_hWnd, IDC_LTRPER_SITE));
    sheet->DestroyWindow();
}

TEST_F(LtrPerWindows, GroupGridsShowTheGroupsOfThePersonalityShown)
{
    Open();
    CLTRPerPSheet* sheet = Sheet();
    sheet->SetActivePage(1);
    // Both group pages share one class. A page of another class gives null here and stops the test
    // at the assertion that follows.
    auto* ids = dynamic_cast<CLTRPerGrpTblPage*>(sheet->GetPage(1));
    auto* options = dynamic_cast<CLTRPerGrpTblPage*>(sheet->GetPage(2));
    ASSERT_TRUE(ids && options && ids->GetGrid() && options->GetGrid());
    CLTRPerGrpTblPgDlg* grid = ids->GetGrid();
    EXPECT_EQ(grid->GetNoOfColumns(), 6);
    EXPECT_EQ(grid->GetNoOfRows(), 3);
    // Rows and columns count from 1; row 2 is the group that Open() named.
    EXPECT_EQ(grid->GetCellText(2, 1), "ОХРАНА");
    EXPECT_EQ(grid->GetCellText(1, 4), "Выкл.");
    EXPECT_NE(dynamic_cast<CMaskAscii16*>(grid->GetMask(1)), nullptr);
    for (int column : {2, 3, 6})
        EXPECT_NE(dynamic_cast<CMaskDigits*>(grid->GetMask(column)), nullptr) << column;
    // The two inhibit ID columns must also accept "Выкл.", so their mask differs from the
    // digits-only one of the other IDs.
    for (int column : {4, 5})
        EXPECT_NE(dynamic_cast<CMaskDigitOrDisabled*>(grid->GetMask(column)), nullptr) << column;
    EXPECT_EQ(options->GetGrid()->GetNoOfColumns(), 8);
    for (int column = 1; column <= 8; ++column) {
        EXPECT_EQ(options->GetGrid()->GetColumnType(column), UI_COL_CHECKBOX) << column;
        // A checkbox column takes no typed text and so has no mask.
        EXPECT_EQ(options->GetGrid()->GetMask(column), nullptr) << column;
    }
    // No window keeps the mouse capture after a move over the grid.
    ::SetCapture(grid->GetGridHwnd());
    // The capture was taken by the test itself just before, so the handler has to release it even
    // though it did not set it.
    grid->OnMouseMoveDatatblctrl1(0, 0, 5, 5);
    EXPECT_EQ(::GetCapture(), nullptr);

    // The grid pointer stays in use: navigation refills the same grid, from three rows to one, and
    // does not create a new one.
    sheet->NavigateToRecord(2);
    EXPECT_EQ(grid->GetNoOfRows(), 1);
    EXPECT_EQ(grid->GetCellField(1, 2), doc->Group(2, 1).Get_Object(LTRGRP_RX_ID_LOW));
    // The options page is not the active one, yet its grid follows the navigation too.
    EXPECT_EQ(options->GetGrid()->GetNoOfRows(), 1);
    sheet->DestroyWindow();
}

TEST_F(LtrPerWindows, HelpOpensTheTopicOfTheActivePage)
{
    // A mobile radio is used because its sheet has all eight pages, the data channel included.
    Open(true);
    CLTRPerPSheet* sheet = Sheet();
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
        sheet->SetActivePage(i);
        // Cleared for each page, so the count of one below belongs to this page's request alone.
        help.requests.clear();
        EXPECT_EQ(::SendMessage(sheet->m_hWnd, WM_TAVIK_HELPREQUEST, 0, 0), 1);
        ASSERT_EQ(help.requests.size(), 1u) << i;
        // The context is the dialog template ID plus the base 0x20000 that MFC uses for dialog
        // help; template 100 would give 0x20064.
        EXPECT_EQ(help.requests[0].context, 0x20000u + sheet->GetPage(i)->m_nIDTemplate) << i;
    }
    sheet->DestroyWindow();
}

TEST_F(LtrPerWindows, TheTableIsReadOnlyAndLeavesMissingFieldsEmpty)
{
    for (bool mobile : {false, true}) {
        SCOPED_TRACE(mobile);
        Open(mobile);
        auto* table = new CLTRPerTblDlg(ID_FUNC_LTRPER, IDS_LTRPER_CAPTION, LTRPER_RECSET, host);
        table->FillTable();
        // Unlike the pages of the sheet, the columns are the same for portable and mobile radios.
        EXPECT_EQ(table->GetNoOfColumns(), 19);
        EXPECT_EQ(table->GetNoOfRows(), 2);
        for (int row = 1; row <= 2; ++row)
            for (const UiFieldColumn& c : GetLTRPerTableColumns())
                EXPECT_TRUE(table->IsReadOnly(row, c.column)) << row << " " << c.column;
        EXPECT_EQ(table->GetColumnType(10), UI_COL_CHECKBOX);
        EXPECT_EQ(table->GetCellField(1, 10), doc->Personality(1).Get_Object(LTRPER_BORVIK_DATA));
        EXPECT_EQ(table->GetCellField(2, 11), doc->Personality(2).Get_Object(LTRPER_UNIVID_LIST));
        // The test database has no zones: the zone and channel references
        // exist on no radio here, and their cells stay empty.
        for (int column : {17, 19}) {
            // A column whose field does not exist gives an invalid object, and asking for its text
            // gives an empty string.
            EXPECT_FALSE(table->GetCellField(1, column).Valid()) << column;
            EXPECT_EQ(table->GetCellText(1, column), "") << column;
        }
        EXPECT_EQ(table->GetCellText(1, 3), "Выс.");
        // The table goes before its host, and the host before the next Open() replaces the
        // pointer.
        table->DestroyWindow();
        host->DestroyWindow();
        delete host;
        host = nullptr;
    }
}

TEST_F(LtrPerWindows, TheTableNeedsTheSheetRegisteredFirst)
{
    Open();
    // Open() registered both windows, so the map is emptied to get back to the state where no
    // sheet is known.
    QelGetWinIDMap().RemoveAll();
    RegisterLTRPerTblWinReps(*doc);
    // The full list is compared, so exactly one message may appear.
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"Главное окно должно быть зарегистрировано до регистрации другого представления"});
    EXPECT_EQ(QelGetWinIDMap().GetTableRep(ID_FUNC_LTRPER), nullptr);
}

}} // namespace
