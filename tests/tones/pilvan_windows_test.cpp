// The Pilvan windows on the headless window model: their pages, bindings,
// formats, masks and table columns, the tone pair as the user edits it, and
// the representations.
#include "tests/tones/pilvan_fixture.h"

#include "platform/ud/ud.h"
#include "platform/ui/ui_mask.h"
#include "platform/ui/ui_winrep.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"
#include "tones/pilvan_windows.h"
#include "tones/tones.h"

#include <gmock/gmock.h>

namespace {

using namespace pilvantest;

// Drives the Pilvan sheets and tables as a user would and checks that the controls, their bindings
// and the document's fields stay in step. SetUp opens one saved codeplug, makes it current and
// creates a host window to parent the sheets and table dialogs. A test then opens a sheet, visits
// its pages so that their windows exist, acts on the controls or on the fields, and compares the
// other side. The registration test works on the window map instead and needs no open sheet.
class PilvanWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterStringsOnce();
        doc = OpenPilvanDoc(folder.File("windows.cpg"));
        // Sheets and table dialogs are constructed below without a document argument, so the
        // current one has to be set before the first of them is made.
        AfxMakeDocumentCurrent(doc.get());
        host = new CWnd;
        ASSERT_TRUE(host->CreateEx(0, WC_GENERIC, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700, nullptr,
                                   nullptr));
        // Drops what opening the document may have recorded, so that a later check for an empty
        // list speaks of the test's own steps.
        boxes.shown.clear();
    }
    void TearDown() override
    {
        // The window is destroyed while its CWnd still exists. The document goes last, after the
        // pump, so a handler run by a queued message still finds it.
        host->DestroyWindow();
        delete host;
        win::PumpMessages();
        doc.reset();
    }
    static void VisitPages(CPropertySheet* sheet)
    {
        // A property page gets its window when it is first activated, and Control would find
        // nothing on a page never shown. Counting down (2, 1, 0 for three pages) leaves the sheet
        // on its first page.
        for (int i = sheet->GetPageCount() - 1; i >= 0; --i)
            sheet->SetActivePage(i);
    }
    static std::vector<std::string> TabTitles(CPropertySheet* sheet)
    {
        // Titles are read from the window model's tab control, not from the pages. Without a tab
        // control the list is empty and the caller's comparison fails instead of crashing.
        std::vector<std::string> titles;
        CTabCtrl* tab = sheet->GetTabControl();
        win::Window* w = tab ? win::WindowFromHandle(tab->m_hWnd) : nullptr;
        if (w)
            for (const win::TabItem& item : w->tab.items)
                titles.push_back(item.text);
        return titles;
    }
    static HWND Control(CPropertySheet* sheet, UINT dialog, UINT id)
    {
        // The page is found by its dialog template, so callers don't depend on page order. The
        // result is null when no page has the template or the page lacks the control.
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            if (sheet->GetPage(i)->m_nIDTemplate == dialog)
                return ::GetDlgItem(sheet->GetPage(i)->m_hWnd, static_cast<int>(id));
        return nullptr;
    }
    static CudCtrlBinding* BindingOf(HWND control)
    {
        // Null means the control has no bound wrapper. A binding that is returned may still be
        // unconnected, so callers test IsConnected too.
        CudBoundCtrl* bound = CudBoundCtrl::FromHandle(control);
        return bound ? &bound->Binding() : nullptr;
    }
    // Every control of every page is bound to its field, with its format
    // and mask.
    void ExpectBound(CPropertySheet* sheet)
    {
        // Call VisitPages first. What is expected comes from GetPilvanPageControls, so a control
        // missing from that table goes unchecked here. A failed ASSERT leaves this helper but not
        // the test that called it.
        for (int i = 0; i < sheet->GetPageCount(); ++i) {
            const UINT dialog = sheet->GetPage(i)->m_nIDTemplate;
            for (const PilvanControl& c : GetPilvanPageControls(dialog)) {
                HWND control = Control(sheet, dialog, c.ctrlId);
                ASSERT_NE(control, nullptr) << c.ctrlId;
                CudCtrlBinding* binding = BindingOf(control);
                ASSERT_NE(binding, nullptr) << c.ctrlId;
                ASSERT_TRUE(binding->IsConnected()) << c.ctrlId;
                EXPECT_EQ(binding->GetConnectInfo()->GetFieldKey(), c.fieldKey) << c.ctrlId;
                const CudFormat* format = binding->GetConnectInfo()->GetFormat();
                // A missing format object and a null format in the table both become an empty
                // string and compare equal.
                EXPECT_EQ(format ? format->GetFormat() : std::string(), c.format ? c.format : "") << c.ctrlId;
                CUiEdit* edit = CUiEdit::FromDlgItem(sheet->GetPage(i), static_cast<int>(c.ctrlId));
                // A control that is not an edit gives a null mask. That satisfies None, while Num
                // and Decimal1 fail, since dynamic_cast of null is null.
                CUiEditMask* mask = edit ? edit->GetMask() : nullptr;
                switch (c.mask) {
                case PilvanMask::None: EXPECT_EQ(mask, nullptr) << c.ctrlId; break;
                case PilvanMask::Num: EXPECT_NE(dynamic_cast<CUiMaskNum*>(mask), nullptr) << c.ctrlId; break;
                case PilvanMask::Decimal1: EXPECT_NE(dynamic_cast<CUiMaskDecimal*>(mask), nullptr) << c.ctrlId; break;
                }
            }
        }
    }

    win::ScopedRecordingMessageBoxes boxes;
    TempFolder folder;
    std::unique_ptr<CTavikDoc> doc;
    CWnd* host = nullptr;
};

TEST_F(PilvanWindows, TheSystemSheetHasThreeBoundPages)
{
    auto* sheet = new CPILVANSysPSheet(ID_FUNC_PILVANSYS, IDS_PILVANSYS, PILVANSYS_RECSET, host, 1, 0);
    ASSERT_EQ(sheet->GetPageCount(), 3);
    EXPECT_EQ(TabTitles(sheet),
              (std::vector<std::string>{"Базов.", "Оповещ. о вызове / Rindo", "Звук индивидуальных ID"}));
    VisitPages(sheet);
    ExpectBound(sheet);
    // Frequencies show one decimal in six places.
    EXPECT_EQ(win::GetText(Control(sheet, IDD_PILVANSYS_TONES, 4144)), " 358.6");
    // The field is set behind the open sheet's back, and both the edit and the code control must
    // follow: 2468.2 selects "209". It fills the six places, where 358.6 needed a leading space.
    Sys(*doc, 1, PILVANSYS_TONE_B_FREQ).Set(SLOT_VALUE, 2468.2);
    EXPECT_EQ(win::GetText(Control(sheet, IDD_PILVANSYS_TONES, 4147)), "2468.2");
    EXPECT_EQ(win::GetText(Control(sheet, IDD_PILVANSYS_TONES, 4148)), "209");
    // The acknowledge controls stay hidden and unbound.
    for (UINT id : {4206u, 4126u, 4132u}) {
        HWND control = Control(sheet, IDD_PILVANSYS_BASIC, id);
        ASSERT_NE(control, nullptr) << id;
        EXPECT_FALSE(::IsWindowVisible(control)) << id;
        // Either no wrapper or an unconnected binding counts as unbound.
        EXPECT_TRUE(BindingOf(control) == nullptr || !BindingOf(control)->IsConnected()) << id;
    }
    sheet->DestroyWindow();
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

TEST_F(PilvanWindows, TypingAFrequencySelectsItsCodeAndPickingACodeSetsIt)
{
    auto* sheet = new CPilvanCallPSheet(ID_FUNC_PILVANCALL, IDS_PILVANCALL, PILVANCALL_RECSET, host, 1, 0);
    ASSERT_EQ(sheet->GetPageCount(), 2);
    EXPECT_EQ(TabTitles(sheet), (std::vector<std::string>{"Базов.", "Формат"}));
    VisitPages(sheet);
    ExpectBound(sheet);
    // VisitPages ended on page 0, so the format page is brought back before anything is typed into
    // it.
    sheet->SetActivePage(1);
    HWND freq = Control(sheet, IDD_PILVANCALL_FORMAT, 9830);
    HWND code = Control(sheet, IDD_PILVANCALL_FORMAT, 9838);
    // The default 1357.5 misses the table's 1357.6 (code "197") by one step, so the code shows "
    // ".
    EXPECT_EQ(win::GetText(freq), "1357.5");
    EXPECT_EQ(win::GetText(code), " ");
    // (The decimal mask judges a typed character against the whole text,
    // selection or not: the edit is emptied first.)
    ASSERT_TRUE(win::input::ReplaceText(freq, ""));
    ASSERT_TRUE(win::input::Type(freq, "903.2"));
    // Moving the focus away ends the edit; the field is read after that, not while typing.
    win::input::Focus(code);
    EXPECT_DOUBLE_EQ(Hz(Call(*doc, 1, PILVANCALL_TONE_A_FREQ)), 903.2);
    EXPECT_EQ(win::GetText(code), "159");
    ASSERT_TRUE(win::input::ChooseItemText(code, "197"));
    EXPECT_DOUBLE_EQ(Hz(Call(*doc, 1, PILVANCALL_TONE_A_FREQ)), 1357.6);
    EXPECT_EQ(win::GetText(freq), "1357.6");
    // The frequency edit takes one decimal only.
    ASSERT_TRUE(win::input::ReplaceText(freq, ""));
    ASSERT_TRUE(win::input::Type(freq, "1000.25"));
    // The second decimal is dropped, not rounded: 1000.25 leaves 1000.2, and Type still reports
    // success.
    EXPECT_EQ(win::GetText(freq), "1000.2");
    sheet->DestroyWindow();
}

TEST_F(PilvanWindows, TheTablesShowTheirColumns)
{
    const struct {
        UINT window;
        const std::vector<PilvanColumn>& columns;
        // The expected count is held apart from the column table, so a column lost from both the
        // table and its registration still fails.
        std::size_t count;
    } tables[] = {{ID_FUNC_PILVANSYS, GetPilvanSysColumns(), 17}, {ID_FUNC_PILVANCALL, GetPilvanCallColumns(), 10}};
    for (const auto& t : tables) {
        CUiWinRep* rep = QelGetWinIDMap().GetTableRep(t.window);
        ASSERT_NE(rep, nullptr) << t.window;
        const auto columns = rep->GetColumnReps();
        ASSERT_EQ(columns.size(), t.count) << t.window;
        for (std::size_t i = 0; i < columns.size(); ++i) {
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
    // Grid rows and columns count from 0, so row 0 is record 1.
    EXPECT_EQ(win::GridRowCount(grid), 1);
    EXPECT_EQ(win::GridGetCellText(grid, 0, 0), "A-B");
    EXPECT_EQ(win::GridGetCellText(grid, 0, 5), "Нет");    // the acknowledge type: only here
    EXPECT_EQ(win::GridGetCellText(grid, 0, 6), "500");
    // An edit in a cell must run the same tone rule as the sheet: 903.2 in the frequency cell
    // turns the field's code to "159".
    EXPECT_TRUE(win::input::EditGridCell(grid, 0, 13, "903.2"));
    EXPECT_EQ(Text(Sys(*doc, 1, PILVANSYS_TONE_A_CODE)), "159");
    sys->DestroyWindow();

    // Index 1 is "Без базового", so index 2 is the first personality. It is chosen before the
    // dialog is made, which then has to show it.
    CDbListInfo(Call(*doc, 1, PILVANCALL_BASE_PER)).SetIndex(2);
    auto* calls = new CPilvanCallTblDlg(host);
    grid = calls->GetGridHwnd();
    EXPECT_EQ(win::GridGetCellText(grid, 0, 0), "Pilvan Call 1");
    EXPECT_EQ(win::GridGetCellText(grid, 0, 3), "Конвенциональн-1");
    EXPECT_EQ(calls->GetCellField(1, 9).Valid(), false);   // the tone codes: titles only
    calls->DestroyWindow();
}

TEST_F(PilvanWindows, ATableRegisteredBeforeItsSheetIsRefused)
{
    for (auto [main, table, window] :
         {std::tuple{&RegisterPilvanSysWinReps, &RegisterPilvanSysTblWinReps, ID_FUNC_PILVANSYS},
          std::tuple{&RegisterPilvanCallWinReps, &RegisterPilvanCallTblWinReps, ID_FUNC_PILVANCALL}}) {
        // Both the map and the recorded boxes are emptied on each pass, so the table registration
        // meets no sheet and its one message stands alone.
        doc->GetWinIDMap().RemoveAll();
        boxes.shown.clear();
        table(*doc);
        EXPECT_THAT(boxes.Texts(),
                    ::testing::ElementsAre("Main Dialog should be registered before Alternate View Registration"));
        EXPECT_EQ(QelGetWinIDMap().GetWinRep(window), nullptr);
        // The same table call succeeds once the sheet is registered, so the refusal above depends
        // on order and leaves nothing that blocks a second try.
        main(*doc);
        table(*doc);
        EXPECT_NE(QelGetWinIDMap().GetTableRep(window), nullptr);
        CUiWinRep* sheet = QelGetWinIDMap().GetWinRep(window);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->GetPageReps().size(), window == ID_FUNC_PILVANSYS ? 3u : 2u);
        if (window == ID_FUNC_PILVANSYS) {
            // The name ends in a space, and the comparison counts it.
            EXPECT_EQ(sheet->GetPageReps()[0]->GetName(), "Pilvan - базов. ");
            // Four tones: a group with its edit and spin, and a combo.
            EXPECT_EQ(sheet->GetPageReps()[2]->GetAllCtrlReps().size(), 16u);
        }
    }
}

} // namespace
