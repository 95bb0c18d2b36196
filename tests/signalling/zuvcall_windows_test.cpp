// The Zuv call window on the headless window model: the pages and columns
// with and without remote-monitor encoding, the binding with its formats and
// masks, the IDs in hex, the ID type disabling the other IDs, and the table
// registered before its sheet.
#include "tests/signalling/zuvcall_fixture.h"

#include "common/edit_masks.h"
#include "platform/ud/ud.h"
#include "platform/ui/ui_mask.h"
#include "platform/ui/ui_winrep.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"
#include "signalling/signalling.h"
#include "signalling/zuvcall_windows.h"
#include "tests/ui/sheet_probes.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using uitest::TabTitles;
using uitest::PageOf;
using uitest::BindingOf;

using namespace zuvtest;
using ::testing::ElementsAre;

class ZuvCallWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        doctest::RegisterStringsOnce();
        RegisterZuvCallWindowResources();
        host = uitest::MakeHost();
    }
    void TearDown() override
    {
        uitest::DropHost(host);
        AfxMakeDocumentCurrent(nullptr);
        doc.reset();
    }
    // A codeplug with two calls; the representations registered again.
    void Make(bool remoteMonitor, bool ltr = false)
    {
        AfxMakeDocumentCurrent(nullptr);
        doc.reset();
        Model m;
        m.remoteMonitorEnc = remoteMonitor;
        m.zuvLtr = ltr;
        doc = MakeCallDoc(m);
        AfxMakeDocumentCurrent(doc.get());
        Grow(*doc, ZUVCALL_RECSET, 2);
        doc->GetWinIDMap().RemoveAll();
        RegisterZuvCallWinReps(*doc);
        RegisterZuvCallTblWinReps(*doc);
    }
    CZuvCallPSheet* MakeSheet()
    {
        auto* sheet = new CZuvCallPSheet(ID_FUNC_ZUVCALL, IDS_ZUVCALL, ZUVCALL_RECSET, host, 1, 0);
        for (int i = sheet->GetPageCount() - 1; i >= 0; --i)
            sheet->SetActivePage(i);
        return sheet;
    }

    std::unique_ptr<SigDoc> doc;
    CWnd* host = nullptr;
    win::ScopedRecordingMessageBoxes boxes;
};

// Two tabs and twelve columns; with remote-monitor encoding a third tab and
// sixteen columns. Every control shows its field with its format and mask,
// the group combo box on every model.
TEST_F(ZuvCallWindows, PagesColumnsAndBindingWithAndWithoutRemoteMonitor)
{
    const struct {
        bool remoteMonitor;
        bool ltr;
        std::vector<std::string> tabs;
        size_t columns;
    } cases[] = {
        {false, false, {"Базов.", "ID"}, 12},
        {true, false, {"Базов.", "ID", "Дистанционный мониторинг"}, 16},
        {false, true, {"Базов.", "ID"}, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.remoteMonitor ? "remote monitor" : "none") + (c.ltr ? ", Zuv on LTR" : ""));
        Make(c.remoteMonitor, c.ltr);
        auto* sheet = MakeSheet();
        EXPECT_EQ(TabTitles(sheet), c.tabs);
        const auto* rep = dynamic_cast<const CUiPsRep*>(QelGetWinIDMap().GetWinRep(ID_FUNC_ZUVCALL));
        ASSERT_NE(rep, nullptr);
        EXPECT_EQ(rep->GetPageReps().size(), c.tabs.size());
        for (int i = 0; i < sheet->GetPageCount(); ++i) {
            CPropertyPage* page = sheet->GetPage(i);
            for (const ZuvCallControl& control : GetZuvCallPageControls(page->m_nIDTemplate)) {
                SCOPED_TRACE(testing::Message() << "control " << control.ctrlId);
                HWND hwnd = ::GetDlgItem(page->m_hWnd, static_cast<int>(control.ctrlId));
                ASSERT_NE(hwnd, nullptr);
                CudCtrlBinding* binding = BindingOf(hwnd);
                ASSERT_TRUE(binding && binding->IsConnected());
                EXPECT_EQ(binding->GetConnectInfo()->GetField(), CallField(*doc, 1, control.fieldKey));
                const CudFormat* format = binding->GetConnectInfo()->GetFormat();
                EXPECT_EQ(format ? format->GetFormat() : std::string(), control.format ? control.format : "");
                CUiEdit* edit = CUiEdit::FromDlgItem(page, static_cast<int>(control.ctrlId));
                CUiEditMask* mask = edit ? edit->GetMask() : nullptr;
                switch (control.mask) {
                case ZuvCallMask::None: EXPECT_EQ(mask, nullptr); break;
                case ZuvCallMask::Alias: EXPECT_NE(dynamic_cast<CMaskAlias*>(mask), nullptr); break;
                case ZuvCallMask::Hex: EXPECT_NE(dynamic_cast<CUiMaskHex*>(mask), nullptr); break;
                }
            }
        }
        sheet->DestroyWindow();

        CUiWinRep* table = QelGetWinIDMap().GetTableRep(ID_FUNC_ZUVCALL);
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->GetColumnReps().size(), c.columns);
        const std::vector<ZuvCallColumn> expected = GetZuvCallColumns();
        ASSERT_EQ(expected.size(), c.columns);
        EXPECT_EQ(expected[9].fieldKey, ZUVCALL_INDIV_ID);
        EXPECT_EQ(expected[11].fieldKey, ZUVCALL_GROUP_ID);
        auto* dialog = new CZuvCallTblDlg(ID_FUNC_ZUVCALL, IDS_ZUVCALL, ZUVCALL_RECSET, host);
        HWND grid = dialog->GetGridHwnd();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(win::GridRowCount(grid), 2);
        for (int row = 1; row <= 2; ++row)
            for (const ZuvCallColumn& col : expected)
                EXPECT_EQ(dialog->GetCellField(row, col.column), CallField(*doc, row, col.fieldKey)) << col.column;
        // The IDs in hex (grid rows and columns count from 0): 0x1111, fleet 1, group 17.
        EXPECT_EQ(win::GridGetCellText(grid, 0, 9), "1111");
        EXPECT_EQ(win::GridGetCellText(grid, 0, 10), "1");
        EXPECT_EQ(win::GridGetCellText(grid, 0, 11), "11");
        dialog->DestroyWindow();
        EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
    }
}

// The IDs show as hexadecimal digits; "Парк" leaves only the fleet ID enabled.
TEST_F(ZuvCallWindows, IdsInHexAndTheIdTypeDisablesTheOthers)
{
    Make(false);
    CallField(*doc, 1, ZUVCALL_GROUP_ID).Set(SLOT_VALUE, 17L);
    auto* sheet = MakeSheet();
    CPropertyPage* page = PageOf(sheet, IDD_ZUVCALL_ID);
    ASSERT_NE(page, nullptr);
    sheet->SetActivePage(page);
    HWND individual = ::GetDlgItem(page->m_hWnd, 9828);
    HWND fleet = ::GetDlgItem(page->m_hWnd, 9826);
    HWND group = ::GetDlgItem(page->m_hWnd, 9837);
    EXPECT_EQ(win::GetText(individual), "1111");
    EXPECT_EQ(win::GetText(fleet), "1");
    EXPECT_EQ(win::GetText(group), "11");
    ASSERT_TRUE(win::input::ReplaceText(individual, "2a3G"));
    EXPECT_EQ(win::GetText(individual), "2A3");
    ASSERT_TRUE(win::input::Focus(::GetDlgItem(page->m_hWnd, 9825)));
    EXPECT_EQ(CallField(*doc, 1, ZUVCALL_INDIV_ID).Get(SLOT_VALUE).AsLong(), 0x2A3);

    ASSERT_TRUE(ChooseFor(*doc, 1, ZUVCALL_ID_TYPE, "Парк"));
    win::PumpMessages();
    EXPECT_FALSE(::IsWindowEnabled(individual));
    EXPECT_TRUE(::IsWindowEnabled(fleet));
    EXPECT_FALSE(::IsWindowEnabled(group));
    sheet->DestroyWindow();
}

// An individual ID the codeplug cannot hold as one (from E000 it reads back
// as a group or fleet call, FFFF as a call to all) is refused as it is
// typed, on the ID page and in the table, with the range in the message; the
// call keeps its ID. Any ID up to DFFF is taken, 0 too (it reads invalid).
TEST_F(ZuvCallWindows, ATypedIndividualIdTheCodeplugCannotHoldIsRefusedWithTheRange)
{
    const struct {
        const char* typed;
        long stored;   // -1: refused, the ID stays 1111
    } cases[] = {{"E000", -1}, {"EFFF", -1}, {"F123", -1}, {"FFFF", -1}, {"DFFF", 0xDFFF}, {"0", 0}, {"2A3", 0x2A3}};
    const std::string refusal = "Введите целое число от 0000 до DFFF.";
    for (const bool table : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(table ? "table " : "page ") + c.typed);
            Make(false);
            boxes.shown.clear();
            if (table) {
                auto* dialog = new CZuvCallTblDlg(ID_FUNC_ZUVCALL, IDS_ZUVCALL, ZUVCALL_RECSET, host);
                HWND grid = dialog->GetGridHwnd();
                ASSERT_NE(grid, nullptr);
                win::input::EditGridCell(grid, 0, 9, c.typed);
                win::PumpMessages();
                if (c.stored < 0) {
                    EXPECT_EQ(win::GridGetCellText(grid, 0, 9), "1111");
                }
                dialog->DestroyWindow();
            } else {
                auto* sheet = MakeSheet();
                CPropertyPage* page = PageOf(sheet, IDD_ZUVCALL_ID);
                ASSERT_NE(page, nullptr);
                sheet->SetActivePage(page);
                HWND individual = ::GetDlgItem(page->m_hWnd, 9828);
                ASSERT_TRUE(win::input::ReplaceText(individual, c.typed));
                win::input::Focus(::GetDlgItem(page->m_hWnd, 9825));
                win::PumpMessages();
                if (c.stored < 0) {
                    EXPECT_EQ(win::GetText(individual), c.typed); // kept, to be corrected
                }
                sheet->DestroyWindow();
            }
            win::PumpMessages();
            const long expected = c.stored < 0 ? kZuvCallDefaultIndivId : c.stored;
            EXPECT_EQ(CallField(*doc, 1, ZUVCALL_INDIV_ID).Get(SLOT_VALUE).AsLong(), expected);
            if (c.stored < 0) {
                EXPECT_THAT(boxes.Texts(), ElementsAre(refusal));
            } else {
                EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
            }
        }
    }
}

TEST_F(ZuvCallWindows, ATableRegisteredBeforeItsSheetIsRefused)
{
    Make(false);
    doc->GetWinIDMap().RemoveAll();
    boxes.shown.clear();
    RegisterZuvCallTblWinReps(*doc);
    EXPECT_THAT(boxes.Texts(), ElementsAre("Главное окно должно быть зарегистрировано до регистрации другого представления"));
    EXPECT_EQ(QelGetWinIDMap().GetWinRep(ID_FUNC_ZUVCALL), nullptr);
    EXPECT_EQ(QelGetWinIDMap().GetTableRep(ID_FUNC_ZUVCALL), nullptr);
}

}} // namespace
