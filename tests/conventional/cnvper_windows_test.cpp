// The conventional-personality window on the headless window model: the
// sheet's tabs per model, the binding rows of every page, moving to another
// personality, help, the 47-column table and the registration of the
// window's representations.
#include "cnvper_doc.h"

#include "conventional/cnvper_windows.h"
#include "conventional/perasgnmt_db.h"
#include "identity/mdf_db.h"
#include "common/edit_masks.h"
#include "platform/ud/ud.h"
#include "platform/ui/ui_mask.h"
#include "platform/ui/ui_winrep.h"
#include "platform/win/input.h"
#include "platform/win/msgbox.h"
#include "platform/win/resources.h"
#include "platform/win/services.h"
#include "platform/win/winuser.h"
#include "tests/ui/sheet_probes.h"

namespace { namespace TAVIK_TEST_FILE {

using uitest::TabTitles;
using uitest::BindingOf;

using namespace cnvper_test;
using M = CnvPerControl::Mask;

// Fixture for the sheet and table tests. A test normally calls Open to build the document, its
// representations and a visible host window, then creates the sheet or the table on that host and
// destroys it itself. What stays in the fixture between tests' steps is the document, the host
// pointer and the two recorders.
class CnvPerWindows : public ::testing::Test {
protected:
    // Prepares a radio model with the given number of personalities. The capabilities and the
    // extra part are set before New builds the document, and the document is made current before
    // its fields are touched. It can run again in one test, provided the old contents,
    // representations and host have been cleared first.
    void Open(bool portable = true, int personalities = 3)
    {
        doc.caps.portable = portable ? 1 : 0;
        doc.caps.maxCnvPers = 16;
        // The data-revert lists of a mobile point at its zones.
        doc.extra = [](Am_Object& root) {
            RegisterPerAsgnmtSlotKeys(0, 0);
            root.Add_Part(PERASGNMT_ZONE_RECSET, DefinePerAsgnmtDb());
        };
        doc.caps.displayType = 1;
        doc.New();
        doc.MakeContextCurrent();
        // A radio with a display: the aliases apply.
        doc.Field(MDF_PART, MDF_DISPLAY).Set(SLOT_LIST_INDEX, Am_Value(2));
        // The new document already holds one personality, so only the difference is added: with
        // the default of 3, two records go in at the end and the alias loop can reach record 3.
        if (personalities > 1) {
            ASSERT_TRUE(doc.Set().AddRecordsAtEnd(personalities - 1));
        }
        // Each record gets an alias of its own, so the text of the alias control tells which
        // personality is shown: "PER 2" after a move to record 2.
        for (int n = 1; n <= personalities; ++n)
            doc.Per(n, CNVPER_ALIAS).Set(SLOT_VALUE, Am_Value("PER " + std::to_string(n)));
        // The sheet has to be registered before the table, because the table's registration is
        // refused with a message when the sheet's representation is missing.
        RegisterCnvPerWinReps(doc);
        RegisterCnvPerTblWinReps(doc);
        host = new CWnd;
        ASSERT_TRUE(host->CreateEx(0, WC_GENERIC, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700, nullptr,
                                   nullptr));
    }
    // The host is null here when a test never called Open or has already removed it in its own
    // loop. The messages are pumped last, after the window has gone.
    void TearDown() override
    {
        if (host) {
            host->DestroyWindow();
            delete host;
        }
        win::PumpMessages();
    }
    // Builds the sheet on personality 1 and activates each page from the last to the first. Pages
    // of a property sheet get their windows only when first shown, so without this walk GetDlgItem
    // would find no controls on pages not yet visited. Going backwards leaves page 0 in front. The
    // caller closes the sheet with DestroyWindow.
    CCnvPerPSheet* Sheet()
    {
        auto* sheet = new CCnvPerPSheet(ID_FUNC_CNVPER, IDS_CNVPER_CAPTION, CNVPER_RECSET, host, 1, 0);
        for (int i = sheet->GetPageCount() - 1; i >= 0; --i)
            sheet->SetActivePage(i);
        return sheet;
    }
    // The bound field of every control of a page, in binding order.
    static void ExpectBoundTo(CPropertyPage* page, CnvPerDoc& doc, int record)
    {
        // The field object behind the control is compared, not the text on screen, so a control
        // bound to the wrong field is found even when both fields show the same value. A missing
        // or unconnected binding ends the helper at once, because the next line would use it.
        for (const CnvPerControl& c : GetCnvPerPageControls(page->m_nIDTemplate)) {
            CudCtrlBinding* binding = BindingOf(::GetDlgItem(page->m_hWnd, static_cast<int>(c.ctrlId)));
            ASSERT_NE(binding, nullptr) << page->m_nIDTemplate << "/" << c.ctrlId;
            ASSERT_TRUE(binding->IsConnected()) << page->m_nIDTemplate << "/" << c.ctrlId;
            EXPECT_EQ(binding->GetField(), doc.Per(record, c.fieldKey)) << page->m_nIDTemplate << "/" << c.ctrlId;
        }
    }

    CnvPerDoc doc;
    CWnd* host = nullptr;
    // Collects the help requests with their context and command. Tests clear the list before a
    // request whose count they check.
    win::ScopedRecordingHelp help;
    // Collects the message texts, so a test can check both that a refusal was reported and that
    // nothing else was.
    win::ScopedRecordingMessageBoxes boxes;
};

TEST_F(CnvPerWindows, PortablesShowSixTabsAndMobilesSeven)
{
    // The tabs show the pages' captions.
    const std::vector<std::string> six = {"Базов.", "Опции", "Сигналинг", "Сканирование", "Телефон", "Дополнит."};
    for (bool portable : {true, false}) {
        SCOPED_TRACE(portable);
        // Open runs twice on the same fixture, once per model, so the former document and the
        // registered representations are removed before each pass.
        doc.DeleteContents();
        QelGetWinIDMap().RemoveAll();
        Open(portable);
        CCnvPerPSheet* sheet = Sheet();
        std::vector<std::string> expected = six;
        // Only a mobile shows the data-revert page, and its tab comes last.
        if (!portable)
            expected.push_back("Баз. канал данных");
        EXPECT_EQ(TabTitles(sheet), expected);
        // The representation of the data-revert page is there on both.
        const CUiWinRep* rep = QelGetWinIDMap().GetWinRep(ID_FUNC_CNVPER);
        ASSERT_NE(rep, nullptr);
        // The representation does not follow the number of tabs: it lists seven pages even for a
        // portable, whose sheet shows six, with the data-revert page at index 6.
        ASSERT_EQ(rep->GetPageReps().size(), 7u);
        EXPECT_EQ(rep->FindPageRep(IDD_CNVPER_DATARVT), rep->GetPageReps()[6].get());
        // The sheet goes before the window that hosts it. Setting the host to null keeps TearDown
        // from destroying and deleting it a second time.
        sheet->DestroyWindow();
        host->DestroyWindow();
        delete host;
        host = nullptr;
    }
}

TEST_F(CnvPerWindows, EveryPageBindsItsRowsInOrderWithTheirFormatsAndMasks)
{
    // A mobile is needed here, since its sheet is the one with all seven pages.
    Open(false);
    CCnvPerPSheet* sheet = Sheet();
    struct Row {
        UINT page;
        std::vector<UINT> controls;
    };
    // The expected control IDs in binding order. An ID may occur on more than one page, such as
    // 4019 on the basic and the options page or 9864 on the last two, which is why the failure
    // tags combine page and control.
    const Row rows[] = {
        {IDD_CNVPER_BASIC,
         {4001, 4002, 4009, 4015, 4017, 4018, 4005, 4007, 4010, 4014, 4029, 4008, 4016, 4003, 4011, 4019, 4021}},
        {IDD_CNVPER_OPTIONS, {4019, 4452, 4025, 4020, 4023, 4024, 4021, 4022}},
        {IDD_CNVPER_SIGNAL, {4033, 4034, 4025, 4026, 4035}},
        {IDD_CNVPER_SCAN, {4027, 4414}},
        {IDD_CNVPER_PHONE, {4028}},
        {IDD_CNVPER_ADV, {2397, 2403, 4036, 2412, 9864, 4456, 4458, 4030, 4031, 4032}},
        {IDD_CNVPER_DATARVT, {9864, 9867, 9868, 9869}},
    };
    ASSERT_EQ(sheet->GetPageCount(), 7);
    for (int i = 0; i < 7; ++i) {
        CPropertyPage* page = sheet->GetPage(i);
        ASSERT_EQ(page->m_nIDTemplate, rows[i].page);
        std::vector<UINT> order;
        for (const CnvPerControl& c : GetCnvPerPageControls(page->m_nIDTemplate)) {
            order.push_back(c.ctrlId);
            const std::string tag = std::to_string(rows[i].page) + "/" + std::to_string(c.ctrlId);
            CudCtrlBinding* binding = BindingOf(::GetDlgItem(page->m_hWnd, static_cast<int>(c.ctrlId)));
            ASSERT_NE(binding, nullptr) << tag;
            ASSERT_TRUE(binding->IsConnected()) << tag;
            EXPECT_EQ(binding->GetConnectInfo()->GetFieldKey(), c.fieldKey) << tag;
            const CudFormat* format = binding->GetConnectInfo()->GetFormat();
            // No format object and no format string both count as an empty text, so a row without
            // a format passes only when its binding has none or an empty one.
            EXPECT_EQ(format ? format->GetFormat() : std::string(), c.format ? c.format : "") << tag;
            // A control that is not an edit may give no CUiEdit. The mask is then null, which only
            // a row declared with M::None accepts.
            CUiEdit* edit = CUiEdit::FromDlgItem(page, static_cast<int>(c.ctrlId));
            CUiEditMask* mask = edit ? edit->GetMask() : nullptr;
            switch (c.mask) {
            case M::Alias: EXPECT_NE(dynamic_cast<CMaskAscii16*>(mask), nullptr) << tag; break;
            case M::Frequency:
            case M::Tone: {
                auto* decimal = dynamic_cast<CUiMaskDecimal*>(mask);
                ASSERT_NE(decimal, nullptr) << tag;
                EXPECT_EQ(decimal->GetDecimals(), c.mask == M::Frequency ? 6 : 1) << tag;
                break;
            }
            case M::Hex:
                ASSERT_NE(mask, nullptr) << tag;
                // The runtime class is compared exactly, so a mask merely derived from the
                // hexadecimal one would fail, unlike the dynamic_cast checks above.
                EXPECT_EQ(mask->GetRuntimeClass(), RUNTIME_CLASS(CUiMaskHex)) << tag;
                break;
            case M::None: EXPECT_EQ(mask, nullptr) << tag; break;
            }
        }
        EXPECT_EQ(order, rows[i].controls) << rows[i].page;
        ExpectBoundTo(page, doc, 1);
    }
    // The frequencies show six decimals, the repeater access ID four
    // upper-case hexadecimal digits.
    CPropertyPage* basic = sheet->GetPage(0);
    // The field is given its own value back as a real number. The check does not depend on which
    // frequency the document starts with, only on the digits after the point.
    doc.Per(1, CNVPER_RX_FREQ).Set(SLOT_VALUE, Am_Value(doc.Per(1, CNVPER_RX_FREQ).Get(SLOT_VALUE).AsDouble()));
    const std::string rx = win::GetText(::GetDlgItem(basic->m_hWnd, 4003));
    ASSERT_NE(rx.find('.'), std::string::npos);
    // The digits after the point are the length less the point's position less one: in a text of
    // 10 characters with the point at position 3, 10 - 3 - 1 = 6.
    EXPECT_EQ(rx.size() - rx.find('.') - 1, 6u) << rx;
    // 0xAB needs only two digits, so the expected "00AB" proves the padding to four as well as the
    // upper case.
    doc.Per(1, CNVPER_RPTR_ACCESS_ID).Set(SLOT_VALUE, Am_Value(0xAB));
    EXPECT_EQ(win::GetText(::GetDlgItem(sheet->GetPage(2)->m_hWnd, 4035)), "00AB");
    sheet->DestroyWindow();
}

TEST_F(CnvPerWindows, MovingToAnotherPersonalityRebindsEveryControlAndReplacesTheAccess)
{
    Open(true);
    CCnvPerPSheet* sheet = Sheet();
    // The accesses before the move, in page order, so that the same index can be used to compare
    // them afterwards.
    std::vector<CDbObjAccessPtr> before;
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
        auto* page = dynamic_cast<CCnvPerRecPage*>(sheet->GetPage(i));
        ASSERT_NE(page, nullptr);
        before.push_back(page->GetObjAccess(CNVPER_RECSET));
        ASSERT_NE(before.back(), nullptr);
        EXPECT_EQ(page->GetRegistrationCount(), 1) << i;
    }
    // An ordinary move must leave one registration per page. A count of 2 here would mean that the
    // access to personality 1 was still registered beside the new one.
    ASSERT_TRUE(sheet->NavigateToRecord(2));
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
        auto* page = dynamic_cast<CCnvPerRecPage*>(sheet->GetPage(i));
        ExpectBoundTo(page, doc, 2);
        // A new access, registered in place of the old one.
        EXPECT_NE(page->GetObjAccess(CNVPER_RECSET), before[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(page->GetRegistrationCount(), 1) << i;
    }
    EXPECT_EQ(win::GetText(::GetDlgItem(sheet->GetPage(0)->m_hWnd, 4001)), "PER 2");
    // A move of operation type 3 leaves the old access registered.
    ASSERT_TRUE(sheet->NavigateToRecord(3, UD_OP_KEEP_OLD));
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
        auto* page = dynamic_cast<CCnvPerRecPage*>(sheet->GetPage(i));
        ExpectBoundTo(page, doc, 3);
        // The access to personality 2 stays and the one to personality 3 joins it, so the count
        // goes from 1 to 2, while the controls already follow the new record.
        EXPECT_EQ(page->GetRegistrationCount(), 2) << i;
    }
    sheet->DestroyWindow();
}

TEST_F(CnvPerWindows, HelpReachesThePageInFrontOnly)
{
    Open(true);
    CCnvPerPSheet* sheet = Sheet();
    // The topics follow the page index: 0x21195 is 0x20000 + 4501 for page 0, 0x20000 + 4504
    // belongs to page 3, and 0x2119A is 0x20000 + 4506 for page 5. The pages are taken out of
    // order, so an answer from the page shown before would be noticed.
    for (const auto& [index, topic] : {std::pair<int, UINT>{0, 0x21195}, {5, 0x2119A}, {3, 0x20000 + 4504}}) {
        sheet->SetActivePage(index);
        help.requests.clear();
        // The request goes to the sheet, not to a page. Exactly one recorded request shows that
        // the pages behind the active one did not answer too.
        EXPECT_EQ(::SendMessage(sheet->m_hWnd, WM_TAVIK_HELPREQUEST, 0, 0), 1);
        ASSERT_EQ(help.requests.size(), 1u) << index;
        EXPECT_EQ(help.requests[0].context, topic) << index;
        EXPECT_EQ(help.requests[0].command, static_cast<UINT>(HELP_CONTEXT));
    }
    sheet->DestroyWindow();
}

TEST_F(CnvPerWindows, LettersAndFrequenciesOutsideTheBandAreRefusedAtTheControl)
{
    Open(true);
    CCnvPerPSheet* sheet = Sheet();
    sheet->SetActivePage(0);
    CPropertyPage* basic = sheet->GetPage(0);
    HWND rx = ::GetDlgItem(basic->m_hWnd, 4003);
    const double old = doc.Per(1, CNVPER_RX_FREQ).Get(SLOT_VALUE).AsDouble();
    // Letters never reach the text.
    const std::string shown = win::GetText(rx);
    win::input::ReplaceText(rx, "abc");
    EXPECT_EQ(win::GetText(rx), shown);
    // A number outside the band: the range's message, the field keeps its
    // value, and the focus stays on the frequency, the text typed kept to
    // be corrected. (The user clears the text first: the mask counts the
    // decimals shown.)
    win::input::ReplaceText(rx, "\b1.5");
    EXPECT_EQ(win::GetText(rx), "1.5");
    // Leaving the edit is what makes it give its value to the field, and so what brings the
    // refusal. The focus is asked for on 4005 but has to be back on the frequency afterwards.
    win::input::Focus(::GetDlgItem(basic->m_hWnd, 4005));
    EXPECT_EQ(::GetFocus(), rx);
    EXPECT_FALSE(boxes.shown.empty());
    EXPECT_DOUBLE_EQ(doc.Per(1, CNVPER_RX_FREQ).Get(SLOT_VALUE).AsDouble(), old);
    EXPECT_EQ(win::GetText(rx), "1.5");
    // The field's own value typed back: nothing left to give.
    win::input::ReplaceText(rx, "\b" + shown);
    EXPECT_EQ(win::GetText(rx), shown);
    // The alias takes what the alias mask lets through.
    HWND alias = ::GetDlgItem(basic->m_hWnd, 4001);
    // The backspace clears the old alias first. The literal is split before the C because a
    // hexadecimal escape takes every hexadecimal digit that follows, and C is one. The backquote
    // and the byte 0x80 are dropped by the mask, which leaves "ABC".
    win::input::ReplaceText(alias, "\bA`B\x80" "C");
    // Moving the focus away commits the alias; until then the field need not hold the typed text.
    win::input::Focus(rx);
    EXPECT_EQ(doc.Per(1, CNVPER_ALIAS).Get(SLOT_VALUE).AsString(), "ABC");
    sheet->DestroyWindow();
}

TEST_F(CnvPerWindows, WithoutAPathThePagesAndTheTableBindNothing)
{
    Open(true);
    CDbPathMap empty;
    // The map knows the root but no paths. The personalities still exist in the document, so what
    // the windows lack is the way to them, not the data.
    empty.SetRoot(dbGetPathMap().GetRoot());
    CDbPathMap* previous = &dbGetPathMap();
    dbSetCurrentPathMap(&empty);
    CCnvPerPSheet* sheet = Sheet();
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
        CPropertyPage* page = sheet->GetPage(i);
        for (const CnvPerControl& c : GetCnvPerPageControls(page->m_nIDTemplate)) {
            HWND control = ::GetDlgItem(page->m_hWnd, static_cast<int>(c.ctrlId));
            CudCtrlBinding* binding = BindingOf(control);
            // Both outcomes count as unbound: a control with no binding at all and one whose
            // binding never connected. Either way the control must be disabled, so the user cannot
            // type into a field that is not there.
            EXPECT_TRUE(!binding || !binding->IsConnected()) << c.ctrlId;
            EXPECT_FALSE(::IsWindowEnabled(control)) << c.ctrlId;
        }
    }
    sheet->DestroyWindow();
    auto* table = new CCnvPerTblDlg(ID_FUNC_CNVPER, IDS_CNVPER_TBL_NAME, CNVPER_RECSET, host);
    table->FillTable();
    for (int column = 1; column <= kCnvPerTableColumns; ++column)
        EXPECT_FALSE(table->GetCellField(1, column).Valid()) << column;
    table->DestroyWindow();
    // The former map is put back only after both windows are destroyed. It must be back before the
    // test returns, because the current map is a pointer to a local object.
    dbSetCurrentPathMap(previous);
}

// A portable's personalities have no data-revert fields: their hidden
// columns stay unbound, and no row logs a refused connection.
TEST_F(CnvPerWindows, APortablesTableConnectsOnlyTheFieldsItsRecordsHave)
{
    for (bool portable : {true, false}) {
        SCOPED_TRACE(portable);
        doc.DeleteContents();
        QelGetWinIDMap().RemoveAll();
        Open(portable, 3);
        std::vector<std::string> log;
        // The sink writes into a local vector, so the former sink is restored right after the
        // table is filled, before the vector goes out of scope and before the checks.
        const win::LogSink previous = win::SetLogSink([&](const std::string& line) { log.push_back(line); });
        auto* table = new CCnvPerTblDlg(ID_FUNC_CNVPER, IDS_CNVPER_TBL_NAME, CNVPER_RECSET, host);
        table->FillTable();
        win::SetLogSink(previous);
        EXPECT_TRUE(log.empty()) << (log.empty() ? std::string() : log.front());
        // The record itself is the measure: a cell must have a field exactly when its personality
        // has a part under the column's key. The same loop therefore fits both models and all
        // three rows.
        for (const CnvPerColumn& c : GetCnvPerTableColumns())
            for (int row = 1; row <= 3; ++row)
                EXPECT_EQ(table->GetCellField(row, c.column).Valid(), doc.Set().GetRecord(row).Get_Part(c.fieldKey).Valid())
                    << c.column;
        table->DestroyWindow();
        host->DestroyWindow();
        delete host;
        host = nullptr;
    }
}

TEST_F(CnvPerWindows, TheTableHasFortySevenColumnsAndHidesTheDataRevertOnesOnPortables)
{
    for (bool portable : {true, false}) {
        SCOPED_TRACE(portable);
        doc.DeleteContents();
        QelGetWinIDMap().RemoveAll();
        Open(portable, 2);
        auto* table = new CCnvPerTblDlg(ID_FUNC_CNVPER, IDS_CNVPER_TBL_NAME, CNVPER_RECSET, host);
        table->FillTable();
        EXPECT_EQ(table->GetNoOfColumns(), 47);
        EXPECT_EQ(table->GetNoOfRows(), 2);
        const CUiWinRep* rep = QelGetWinIDMap().GetTableRep(ID_FUNC_CNVPER);
        ASSERT_NE(rep, nullptr);
        EXPECT_EQ(rep->GetName(), "Таблица конв. персональностей");
        const std::vector<const CUiCtrlRep*> columns = rep->GetColumnReps();
        ASSERT_EQ(columns.size(), 47u);
        int checks = 0;
        for (const CnvPerColumn& c : GetCnvPerTableColumns()) {
            EXPECT_EQ(table->GetColumnType(c.column), c.style) << c.column;
            // Row 2 is checked rather than row 1, so a table that bound every row to the first
            // personality would fail.
            EXPECT_EQ(table->GetCellField(2, c.column), doc.Per(2, c.fieldKey)) << c.column;
            // Columns 44 to 47 are the data-revert ones. They are hidden outright on a portable;
            // on a mobile they are not, but are marked as hidden by the application, so exactly
            // one of the two flags is set for them on either model.
            EXPECT_EQ(table->IsColumnHidden(c.column) != FALSE, portable && c.column >= 44) << c.column;
            EXPECT_EQ(table->IsHiddenByApplication(c.column) != FALSE, !portable && c.column >= 44) << c.column;
            checks += c.style == UI_COL_CHECKBOX;
        }
        EXPECT_EQ(checks, 14);
        EXPECT_EQ(table->GetColumnType(21), UI_COL_HEXID2);
        // The vector of representations counts from 0, while the table's column numbers start at
        // 1.
        EXPECT_EQ(columns[26]->GetName(), "Редакт.");
        EXPECT_EQ(columns[30]->GetName(), "Вкл. функц. платы");
        EXPECT_EQ(table->GetCellText(2, 1), "PER 2");
        EXPECT_NE(dynamic_cast<CMaskAscii16*>(table->GetMask(1)), nullptr);

        // Another connection of a row moves the same record access and the
        // same field accesses.
        const CDbObjAccessPtr access = table->GetObjAccess(CNVPER_RECSET);
        CDbFieldAccess* first = table->GetColumnFieldAccess(1);
        ASSERT_TRUE(table->ConnectDB(1, {}));
        EXPECT_EQ(table->GetObjAccess(CNVPER_RECSET), access);
        EXPECT_EQ(table->GetColumnFieldAccess(1), first);

        help.requests.clear();
        EXPECT_EQ(::SendMessage(table->m_hWnd, WM_TAVIK_HELPREQUEST, 0, 0), 1);
        // The hit test also opens the topic, so two requests are recorded, both for 0x209DB, which
        // is 0x20000 + 2523. Only the results of the two messages differ.
        EXPECT_EQ(::SendMessage(table->m_hWnd, WM_HELPHITTEST, 0, 0), -2);
        ASSERT_EQ(help.requests.size(), 2u);
        EXPECT_EQ(help.requests[0].context, 0x209DBu);
        EXPECT_EQ(help.requests[1].context, 0x209DBu);
        table->DestroyWindow();
        host->DestroyWindow();
        delete host;
        host = nullptr;
    }
}

// Open is not used, since it registers the sheet first. The table is registered alone, must be
// refused with one message and leave nothing in the map, and must then succeed once the sheet is
// there.
TEST_F(CnvPerWindows, TheTableNeedsTheSheetRegisteredFirst)
{
    doc.New();
    doc.MakeContextCurrent();
    // Starts from an empty map, so that no earlier registration of the sheet can satisfy the
    // table.
    QelGetWinIDMap().RemoveAll();
    RegisterCnvPerTblWinReps(doc);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Главное окно должно быть зарегистрировано до регистрации другого представления"});
    EXPECT_EQ(QelGetWinIDMap().GetTableRep(ID_FUNC_CNVPER), nullptr);

    RegisterCnvPerWinReps(doc);
    RegisterCnvPerTblWinReps(doc);
    const CUiWinRep* sheet = QelGetWinIDMap().GetWinRep(ID_FUNC_CNVPER);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetName(), "Конвенциональная персональность");
    // The basic page: 17 controls, four of them an edit and its spin in a
    // group that carries the name.
    const CUiWinRep* basic = sheet->GetPageReps()[0].get();
    EXPECT_EQ(basic->GetCtrlReps().size(), 17u);
    // A group counts as one control in the short list, while the full list adds its edit and its
    // spin: 17 + 4 * 2 = 25.
    EXPECT_EQ(basic->GetAllCtrlReps().size(), 25u);
    EXPECT_EQ(basic->GetCtrlReps()[3]->GetName(), "Частота приема");
    ASSERT_NE(QelGetWinIDMap().GetTableRep(ID_FUNC_CNVPER), nullptr);
    // Still the one message from the first attempt: the second registration raised none.
    EXPECT_EQ(boxes.Texts().size(), 1u);
}

}} // namespace
