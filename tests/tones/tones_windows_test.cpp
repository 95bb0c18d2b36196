// The Pilvan and DTMF windows on the headless window model: their pages, bindings,
// formats, masks and table columns, the tone pair as the user edits it, and
// the representations.
#include "tests/tones/pilvan_fixture.h"

#include "platform/ud/ud.h"
#include "platform/ui/ui_mask.h"
#include "platform/ui/ui_winrep.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"
#include "common/edit_masks.h"
#include "tones/dtmf_windows.h"
#include "tones/pilvan_windows.h"
#include "tones/tones.h"
#include "tests/ui/sheet_probes.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using uitest::BindingOf;

using namespace pilvantest;

// Opens the Pilvan and DTMF sheets, dialogs and tables over a new document for each test, drives
// them through win::input and checks both the control text and the document field behind it. The
// windows are given a record number but no document, so SetUp makes its document current before a
// test opens a window. ExpectBound compares live bindings with the control lists from
// GetTonesPageControls, and on a sheet it relies on VisitPages having run first. Message boxes are
// recorded, so a test can require silence or one exact text.
class TonesWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterStringsOnce();
        doc = OpenPilvanDoc(folder.File("windows.cpg"));
        AfxMakeDocumentCurrent(doc.get());
        host = new CWnd;
        ASSERT_TRUE(host->CreateEx(0, WC_GENERIC, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700, nullptr,
                                   nullptr));
        // Cleared last, so that messages raised while the document was opened don't count against
        // a test that expects none.
        boxes.shown.clear();
    }
    void TearDown() override
    {
        host->DestroyWindow();
        delete host;
        // Messages still queued by the closed windows are handled here, while the document they
        // may refer to still exists. Resetting the document first would turn that order round.
        win::PumpMessages();
        doc.reset();
    }
    static void VisitPages(CPropertySheet* sheet)
    {
        // MFC creates a page's window when the page is first activated, and ExpectBound needs that
        // window to find controls. Going from the last page down, 2, 1, 0 for three pages, leaves
        // the first page active.
        for (int i = sheet->GetPageCount() - 1; i >= 0; --i)
            sheet->SetActivePage(i);
    }
    // Every control of a page or dialog is bound to its field, with its
    // format and mask.
    static void ExpectBound(CWnd* owner, UINT dialog)
    {
        // The ASSERT macros return from this helper only, not from the calling test. The first
        // missing or unconnected control therefore ends the check of this dialog, while the EXPECT
        // lines let the loop go on to the next control.
        for (const TonesControl& c : GetTonesPageControls(dialog)) {
            HWND control = ::GetDlgItem(owner->m_hWnd, static_cast<int>(c.ctrlId));
            ASSERT_NE(control, nullptr) << c.ctrlId;
            CudCtrlBinding* binding = BindingOf(control);
            ASSERT_NE(binding, nullptr) << c.ctrlId;
            ASSERT_TRUE(binding->IsConnected()) << c.ctrlId;
            EXPECT_EQ(binding->GetConnectInfo()->GetFieldKey(), c.fieldKey) << c.ctrlId;
            const CudFormat* format = binding->GetConnectInfo()->GetFormat();
            // A missing format becomes an empty string on both sides, so a control listed without
            // a format matches a binding without one.
            EXPECT_EQ(format ? format->GetFormat() : std::string(), c.format ? c.format : "") << c.ctrlId;
            // A control that yields no CUiEdit is treated as having no mask, so it passes only
            // when its entry says None.
            CUiEdit* edit = CUiEdit::FromDlgItem(owner, static_cast<int>(c.ctrlId));
            CUiEditMask* mask = edit ? edit->GetMask() : nullptr;
            // dynamic_cast of a null mask gives null, so an edit that lost its mask fails every
            // case but None. A class derived from the expected mask would still pass.
            switch (c.mask) {
            case TonesMask::None: EXPECT_EQ(mask, nullptr) << c.ctrlId; break;
            case TonesMask::Num: EXPECT_NE(dynamic_cast<CUiMaskNum*>(mask), nullptr) << c.ctrlId; break;
            case TonesMask::Decimal1: EXPECT_NE(dynamic_cast<CUiMaskDecimal*>(mask), nullptr) << c.ctrlId; break;
            case TonesMask::DtmfDigits: EXPECT_NE(dynamic_cast<CMaskDtmfDigits*>(mask), nullptr) << c.ctrlId; break;
            case TonesMask::Alias: EXPECT_NE(dynamic_cast<CMaskAlias*>(mask), nullptr) << c.ctrlId; break;
            case TonesMask::DialString: EXPECT_NE(dynamic_cast<CMaskDialString*>(mask), nullptr) << c.ctrlId; break;
            case TonesMask::Text: EXPECT_NE(dynamic_cast<CMaskText*>(mask), nullptr) << c.ctrlId; break;
            }
        }
    }
    // Each page's template ID selects the control list it is checked against.
    static void ExpectBound(CPropertySheet* sheet)
    {
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            ExpectBound(sheet->GetPage(i), sheet->GetPage(i)->m_nIDTemplate);
    }

    win::ScopedRecordingMessageBoxes boxes;
    TempFolder folder;
    std::unique_ptr<CTavikDoc> doc;
    CWnd* host = nullptr;
};

TEST_F(TonesWindows, TheSystemSheetHasThreeBoundPages)
{
    auto* sheet = new CPILVANSysPSheet(ID_FUNC_PILVANSYS, IDS_PILVANSYS, PILVANSYS_RECSET, host, 1, 0);
    ASSERT_EQ(sheet->GetPageCount(), 3);
    EXPECT_EQ(TabTitles(sheet),
              (std::vector<std::string>{"Базов.", "Оповещ. о вызове / Rindo", "Звук индивидуальных ID"}));
    VisitPages(sheet);
    ExpectBound(sheet);
    // Frequencies show one decimal in six places.
    EXPECT_EQ(win::GetText(Control(sheet, IDD_PILVANSYS_TONES, 4144)), " 358.6");
    // The value goes into the document, not the control, so this checks that the open page follows
    // its field. 2468.2 fills all six places, while 358.6 above needs one leading space. The code
    // in 4148 changes to 209 with it.
    Sys(*doc, 1, PILVANSYS_TONE_B_FREQ).Set(SLOT_VALUE, 2468.2);
    EXPECT_EQ(win::GetText(Control(sheet, IDD_PILVANSYS_TONES, 4147)), "2468.2");
    EXPECT_EQ(win::GetText(Control(sheet, IDD_PILVANSYS_TONES, 4148)), "209");
    // The acknowledge controls stay hidden and unbound.
    for (UINT id : {4206u, 4126u, 4132u}) {
        HWND control = Control(sheet, IDD_PILVANSYS_BASIC, id);
        // Without this check a control absent from the page would pass the next two, as a null
        // window is not visible and has no connected binding.
        ASSERT_NE(control, nullptr) << id;
        EXPECT_FALSE(::IsWindowVisible(control)) << id;
        // Either no binding at all or an unconnected one is accepted. The null test comes first so
        // that IsConnected is not called on nothing.
        EXPECT_TRUE(BindingOf(control) == nullptr || !BindingOf(control)->IsConnected()) << id;
    }
    sheet->DestroyWindow();
    // Read after the sheet is gone, so a message raised on opening, binding or closing fails the
    // test.
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

TEST_F(TonesWindows, TypingAFrequencySelectsItsCodeAndPickingACodeSetsIt)
{
    auto* sheet = new CPilvanCallPSheet(ID_FUNC_PILVANCALL, IDS_PILVANCALL, PILVANCALL_RECSET, host, 1, 0);
    ASSERT_EQ(sheet->GetPageCount(), 2);
    EXPECT_EQ(TabTitles(sheet), (std::vector<std::string>{"Базов.", "Формат"}));
    VisitPages(sheet);
    ExpectBound(sheet);
    sheet->SetActivePage(1);
    HWND freq = Control(sheet, IDD_PILVANCALL_FORMAT, 9830);
    HWND code = Control(sheet, IDD_PILVANCALL_FORMAT, 9838);
    EXPECT_EQ(win::GetText(freq), "1357.5");
    // No code matches 1357.5, and the blank choice reads as one space, not as an empty string.
    // Code 197, picked below, gives 1357.6, so a tenth of a hertz is enough to lose the match.
    EXPECT_EQ(win::GetText(code), " ");
    // (The decimal mask judges a typed character against the whole text,
    // selection or not: the edit is emptied first.)
    ASSERT_TRUE(win::input::ReplaceText(freq, ""));
    ASSERT_TRUE(win::input::Type(freq, "903.2"));
    // Leaving the edit hands over the typed text, so the field and the code are read only after
    // the focus has moved.
    win::input::Focus(code);
    EXPECT_DOUBLE_EQ(Hz(Call(*doc, 1, PILVANCALL_TONE_A_FREQ)), 903.2);
    EXPECT_EQ(win::GetText(code), "159");
    // Unlike typing, picking an entry takes effect at once: the field and the frequency edit are
    // checked with no change of focus.
    ASSERT_TRUE(win::input::ChooseItemText(code, "197"));
    EXPECT_DOUBLE_EQ(Hz(Call(*doc, 1, PILVANCALL_TONE_A_FREQ)), 1357.6);
    EXPECT_EQ(win::GetText(freq), "1357.6");
    // The frequency edit takes one decimal only.
    ASSERT_TRUE(win::input::ReplaceText(freq, ""));
    ASSERT_TRUE(win::input::Type(freq, "1000.25"));
    // The mask drops the final 5, yet Type still reports success, so the text has to be compared.
    // The focus stays in the edit, and the document value is not checked here.
    EXPECT_EQ(win::GetText(freq), "1000.2");
    sheet->DestroyWindow();
}

TEST_F(TonesWindows, TheTablesShowTheirColumns)
{
    const struct {
        UINT window;
        const std::vector<TonesColumn>& columns;
        // Written out as a literal so that a column dropped from both the definition and the
        // registered table is still noticed.
        std::size_t count;
    } tables[] = {{ID_FUNC_PILVANSYS, GetPilvanSysColumns(), 17}, {ID_FUNC_PILVANCALL, GetPilvanCallColumns(), 10}};
    for (const auto& t : tables) {
        CUiWinRep* rep = QelGetWinIDMap().GetTableRep(t.window);
        ASSERT_NE(rep, nullptr) << t.window;
        const auto columns = rep->GetColumnReps();
        ASSERT_EQ(columns.size(), t.count) << t.window;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // static_cast checks nothing at run time, so this loop suits only tables whose column
            // entries are all of this type.
            auto* c = static_cast<const CUiTblColumnCtrlRep*>(columns[i]);
            EXPECT_EQ(c->GetColumn(), t.columns[i].column);
            EXPECT_EQ(c->GetNameId(), t.columns[i].nameId);
            EXPECT_EQ(c->GetColumnType(), t.columns[i].type) << t.window << " " << i + 1;
            EXPECT_EQ(c->GetFlag(), t.columns[i].flag) << t.window << " " << i + 1;
        }
    }
    auto* sys = new CPILVANSysTblDlg(host);
    HWND grid = sys->GetGridHwnd();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(win::GridRowCount(grid), 1);
    EXPECT_EQ(win::GridGetCellText(grid, 0, 0), "A-B");
    EXPECT_EQ(win::GridGetCellText(grid, 0, 5), "Нет");    // the acknowledge type: only here
    EXPECT_EQ(win::GridGetCellText(grid, 0, 6), "500");
    // Grid rows count from 0 and records from 1, so row 0 edits record 1. The code becomes 159 for
    // 903.2, as on the call sheet, which shows that the pairing also works with no page open.
    EXPECT_TRUE(win::input::EditGridCell(grid, 0, 13, "903.2"));
    EXPECT_EQ(Text(Sys(*doc, 1, PILVANSYS_TONE_A_CODE)), "159");
    sys->DestroyWindow();

    // List indexes count from 1, so 2 is the second entry. It is set before the table is created,
    // and the grid must show it from the start.
    CDbListInfo(Call(*doc, 1, PILVANCALL_BASE_PER)).SetIndex(2);
    auto* calls = new CPilvanCallTblDlg(host);
    grid = calls->GetGridHwnd();
    EXPECT_EQ(win::GridGetCellText(grid, 0, 0), "Pilvan Call 1");
    EXPECT_EQ(win::GridGetCellText(grid, 0, 3), "Конвенциональн-1");
    EXPECT_EQ(calls->GetCellField(1, 9).Valid(), false);   // the tone codes: titles only
    calls->DestroyWindow();
}

TEST_F(TonesWindows, ATableRegisteredBeforeItsSheetIsRefused)
{
    for (auto [main, table, window] :
         {std::tuple{&RegisterPilvanSysWinReps, &RegisterPilvanSysTblWinReps, ID_FUNC_PILVANSYS},
          std::tuple{&RegisterPilvanCallWinReps, &RegisterPilvanCallTblWinReps, ID_FUNC_PILVANCALL},
          std::tuple{&RegisterDtmfSysWinReps, &RegisterDtmfSysTblWinReps, ID_FUNC_DTMFSYS},
          std::tuple{&RegisterDtmfCallWinReps, &RegisterDtmfCallTblWinReps, ID_FUNC_DTMFCALL}}) {
        // The map has to be empty for the refusal to occur, as a main window registered earlier
        // would let the table in.
        doc->GetWinIDMap().RemoveAll();
        boxes.shown.clear();
        table(*doc);
        EXPECT_THAT(boxes.Texts(),
                    ::testing::ElementsAre("Главное окно должно быть зарегистрировано до регистрации другого представления"));
        // A refused table must leave nothing behind under the window's ID. Registering the main
        // window and then the same table succeeds afterwards.
        EXPECT_EQ(QelGetWinIDMap().GetWinRep(window), nullptr);
        main(*doc);
        table(*doc);
        EXPECT_NE(QelGetWinIDMap().GetTableRep(window), nullptr);
        CUiWinRep* sheet = QelGetWinIDMap().GetWinRep(window);
        ASSERT_NE(sheet, nullptr);
        // The DTMF call window is a single dialog, not a sheet, so it is expected to have no
        // pages.
        const std::size_t pages = window == ID_FUNC_PILVANSYS || window == ID_FUNC_DTMFSYS ? 3u
                                  : window == ID_FUNC_PILVANCALL                              ? 2u
                                                                                              : 0u;
        EXPECT_EQ(sheet->GetPageReps().size(), pages);
        if (window == ID_FUNC_PILVANSYS) {
            EXPECT_EQ(sheet->GetPageReps()[0]->GetName(), "Pilvan - базов. ");
            // Four tones: a group with its edit and spin, and a combo.
            EXPECT_EQ(sheet->GetPageReps()[2]->GetAllCtrlReps().size(), 16u);
        }
    }
}

TEST_F(TonesWindows, TheDtmfSystemSheetHasThreeBoundPages)
{
    auto* sheet = new CDtmfSysPSheet(ID_FUNC_DTMFSYS, IDS_DTMFSYS_2, DTMFSYS_RECSET, host, 1, 0);
    ASSERT_EQ(sheet->GetPageCount(), 3);
    EXPECT_EQ(TabTitles(sheet), (std::vector<std::string>{"Базов.", "Оповещ. о вызове / Rindo", "Дополнит."}));
    VisitPages(sheet);
    ExpectBound(sheet);
    // Three decimals in six places: 2.500 takes five, so one space leads.
    EXPECT_EQ(win::GetText(Control(sheet, IDD_DTMFSYS_ADV, 5138)), " 2.500");
    // The ID edits take digits, "*" and "#" only.
    sheet->SetActivePage(0);
    HWND id = Control(sheet, IDD_DTMFSYS_BASIC, 5000);
    ASSERT_TRUE(win::input::ReplaceText(id, ""));
    // The mask drops the A alone and the characters after it still go in, which leaves 1*#2.
    ASSERT_TRUE(win::input::Type(id, "1A*#2"));
    EXPECT_EQ(win::GetText(id), "1*#2");
    win::input::Focus(Control(sheet, IDD_DTMFSYS_BASIC, 5001));
    EXPECT_EQ(Text(DSys(*doc, 1, DTMFSYS_PRIMARY_ID)), "1*#2");
    sheet->DestroyWindow();
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

TEST_F(TonesWindows, TheDtmfCallDialogAndTables)
{
    auto* dialog = new CDtmfCallRecDlg(host);
    dialog->ShowWindow(SW_SHOW);   // as its view shows it
    ExpectBound(dialog, IDD_DTMFCALL_REC);
    EXPECT_EQ(win::GetText(::GetDlgItem(dialog->m_hWnd, 5000)), "DTMF Call 1");
    HWND wait = ::GetDlgItem(dialog->m_hWnd, 5143);
    ASSERT_NE(wait, nullptr);
    // IsWindowVisible is also false for a child of a hidden parent. Only because the dialog was
    // shown above does this prove that the control itself is hidden.
    EXPECT_FALSE(::IsWindowVisible(wait));
    HWND id = ::GetDlgItem(dialog->m_hWnd, 5146);
    ASSERT_TRUE(win::input::ReplaceText(id, ""));
    ASSERT_TRUE(win::input::Type(id, "9b8"));
    EXPECT_EQ(win::GetText(id), "98");
    // The focus never leaves the ID edit, yet the call table below expects 98, so the typed value
    // must have reached the field by the time the dialog is closed.
    dialog->DestroyWindow();

    for (const auto& [window, count] : {std::pair{ID_FUNC_DTMFSYS, 9u}, {ID_FUNC_DTMFCALL, 2u}}) {
        CUiWinRep* rep = QelGetWinIDMap().GetTableRep(window);
        ASSERT_NE(rep, nullptr) << window;
        EXPECT_EQ(rep->GetColumnReps().size(), count) << window;
    }
    // The call ID column has no mask: a letter there makes the field invalid.
    auto* calls = new CDtmfCallTblDlg(host);
    HWND grid = calls->GetGridHwnd();
    EXPECT_EQ(win::GridGetCellText(grid, 0, 1), "98");   // as typed in the dialog
    // The result is not asserted, unlike the frequency cell edit in the Pilvan table, because what
    // counts is the state of the field afterwards.
    win::input::EditGridCell(grid, 0, 1, "12A");
    EXPECT_FALSE(Valid(DCall(*doc, 1, DTMFCALL_CALL_ID)));
    calls->DestroyWindow();
    auto* systems = new CDtmfSysTblDlg(host);
    EXPECT_EQ(win::GridGetCellText(systems->GetGridHwnd(), 0, 0), "12345678");
    systems->DestroyWindow();
}

}} // namespace
