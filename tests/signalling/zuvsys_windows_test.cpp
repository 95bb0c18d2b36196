// The Zuv system window on the headless window model: the page sets per
// model, the representation against the sheet order, the binding with its
// formats and masks, moving to another system, and the table's columns.
#include "tests/signalling/sigcfg_fixture.h"

#include "common/edit_masks.h"
#include "platform/ud/ud.h"
#include "platform/ui/ui_mask.h"
#include "platform/ui/ui_winrep.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"
#include "signalling/signalling.h"
#include "signalling/zuvsys_db.h"
#include "signalling/zuvsys_windows.h"
#include "tests/ui/sheet_probes.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using uitest::TabTitles;
using uitest::PageOf;
using uitest::BindingOf;

using namespace sigtest;
using ::testing::ElementsAre;

// Runs the system sheet and table against a list of model presets, each with the tabs, page
// representations and column count it must give. Make builds the document, sets its capabilities
// and registers the windows anew, and a sheet or table created afterwards takes its pages and
// columns from that state. Make therefore has to come before MakeSheet, GetZuvSysColumns and the
// table. All of them share the current document, which is replaced with each preset and cleared at
// the end of a test.
struct Preset {
    const char* name;
    Family family;
    bool emergency;   // with the emergency mode a mobile radio has remote monitor
    uint8_t rtt;
    uint8_t msgStatus;
    std::vector<std::string> tabs;
    std::vector<UINT> reps;   // the page representations in registration order
    // 25 columns are common to all presets; request-to-talk adds 3, message/status 5 and remote
    // monitor 4, so the full mobile has 25 + 3 + 5 + 4 = 37.
    size_t columns;
};

// Must stay above kPresets: objects in one source file are initialised in the order of their
// definition, and kPresets copies this list while it is built.
const std::vector<std::string> kFourTabs = {"Базов.", "Оповещ. о вызове / Rindo", "DOS", "Дополнит."};
std::vector<std::string> Tabs(std::initializer_list<const char*> more)
{
    std::vector<std::string> tabs = kFourTabs;
    tabs.insert(tabs.end(), more.begin(), more.end());
    return tabs;
}

class ZuvSysWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        doctest::RegisterStringsOnce();
        RegisterZuvSysWindowResources();
        host = uitest::MakeHost();
    }
    void TearDown() override
    {
        // The windows go first, then the current-document pointer, then the document itself, so
        // that neither is left referring to a deleted document.
        uitest::DropHost(host);
        AfxMakeDocumentCurrent(nullptr);
        doc.reset();
    }
    // A codeplug of the preset with two systems; the capabilities are set
    // before the representations are registered again.
    void Make(const Preset& p)
    {
        // Some tests call this in a loop, so the document of the previous preset may still be
        // current; it is unset before it is deleted.
        AfxMakeDocumentCurrent(nullptr);
        doc.reset();
        Model m;
        m.family = p.family;
        m.msgStatus = p.msgStatus != 0;
        m.emergency = p.emergency;
        doc = MakeDoc(m);
        AfxMakeDocumentCurrent(doc.get());
        doc->GetModelCaps().zuvRttCapable = p.rtt;
        doc->GetModelCaps().zuvMsgStatusCapable = p.msgStatus;
        CDbRecSet(Part(*doc, ZUVSYS_RECSET)).AddRecordsAtEnd(1);
        // Emptying the map drops whatever was registered under the earlier capabilities. The sheet
        // has to be registered before the table, because a table whose main window is not in the
        // map is refused.
        doc->GetWinIDMap().RemoveAll();
        RegisterZuvSysWinReps(*doc);
        RegisterZuvSysTblWinReps(*doc);
    }
    CZuvSysPSheet* MakeSheet()
    {
        auto* sheet = new CZuvSysPSheet(ID_FUNC_ZUVSYS, IDS_ZUVSYS, ZUVSYS_RECSET, host, 1, 0);
        // A property page gets its window when it is first activated. Going through all pages
        // creates them, so tests can look up controls on any page, and going backwards leaves page
        // 0 active at the end.
        for (int i = sheet->GetPageCount() - 1; i >= 0; --i)
            sheet->SetActivePage(i);
        return sheet;
    }
    Am_Object Sys(int n) { return CDbRecSet(Part(*doc, ZUVSYS_RECSET)).GetRecord(n); }

    std::unique_ptr<SigDoc> doc;
    CWnd* host = nullptr;
    win::ScopedRecordingMessageBoxes boxes;
};

// Neighbouring presets isolate one cause: the second and third differ only in message/status, the
// last two only in the family. The portables have the emergency mode on, so the missing remote
// monitor is down to the family.
const Preset kPresets[] = {
    {"no options", Family::Mobile, false, 0, 0, kFourTabs,
     {IDD_ZUVSYS_BASIC, IDD_ZUVSYS_CALL, IDD_ZUVSYS_DOS, IDD_ZUVSYS_ADV}, 25},
    {"request-to-talk only", Family::Portable, true, 1, 0, Tabs({"ЗР"}),
     {IDD_ZUVSYS_BASIC, IDD_ZUVSYS_CALL, IDD_ZUVSYS_DOS, IDD_ZUVSYS_ADV, IDD_ZUVSYS_RTT}, 28},
    {"request-to-talk and message/status on a portable", Family::Portable, true, 1, 1, Tabs({"ЗР", "Сообщение/Статус"}),
     {IDD_ZUVSYS_BASIC, IDD_ZUVSYS_CALL, IDD_ZUVSYS_DOS, IDD_ZUVSYS_ADV, IDD_ZUVSYS_MSG_STATUS, IDD_ZUVSYS_RTT}, 33},
    {"everything on a mobile", Family::Mobile, true, 1, 1,
     Tabs({"ЗР", "Сообщение/Статус", "Дистанционный мониторинг"}),
     {IDD_ZUVSYS_BASIC, IDD_ZUVSYS_CALL, IDD_ZUVSYS_DOS, IDD_ZUVSYS_ADV, IDD_ZUVSYS_MSG_STATUS, IDD_ZUVSYS_RTT,
      IDD_ZUVSYS_REM_MON},
     37},
};

// The sheet shows request-to-talk before message/status; the
// representation lists them the other way; remote monitor never on a
// portable, whatever its modes. Every bound control shows its field with its format and mask.
TEST_F(ZuvSysWindows, PagesRepresentationsAndBindingPerPreset)
{
    for (const Preset& p : kPresets) {
        SCOPED_TRACE(p.name);
        Make(p);
        auto* sheet = MakeSheet();
        EXPECT_EQ(TabTitles(sheet), p.tabs);
        const auto* rep = dynamic_cast<const CUiPsRep*>(QelGetWinIDMap().GetWinRep(ID_FUNC_ZUVSYS));
        ASSERT_NE(rep, nullptr);
        std::vector<UINT> reps;
        for (const auto& page : rep->GetPageReps())
            reps.push_back(page->GetTemplateId());
        EXPECT_EQ(reps, p.reps);
        for (int i = 0; i < sheet->GetPageCount(); ++i) {
            CPropertyPage* page = sheet->GetPage(i);
            for (const ZuvSysControl& c : GetZuvSysPageControls(page->m_nIDTemplate)) {
                SCOPED_TRACE(testing::Message() << "control " << c.ctrlId);
                HWND control = ::GetDlgItem(page->m_hWnd, static_cast<int>(c.ctrlId));
                ASSERT_NE(control, nullptr);
                CudCtrlBinding* binding = BindingOf(control);
                ASSERT_TRUE(binding && binding->IsConnected());
                EXPECT_EQ(binding->GetConnectInfo()->GetField(), Sys(1).Get_Object(c.fieldKey));
                const CudFormat* format = binding->GetConnectInfo()->GetFormat();
                EXPECT_EQ(format ? format->GetFormat() : std::string(), c.format ? c.format : "");
                CUiEdit* edit = CUiEdit::FromDlgItem(page, static_cast<int>(c.ctrlId));
                // For a control that is not an edit the mask stays null. That suits None, while
                // the other cases fail on it, as a dynamic_cast of null gives null.
                CUiEditMask* mask = edit ? edit->GetMask() : nullptr;
                switch (c.mask) {
                case ZuvSysMask::None: EXPECT_EQ(mask, nullptr); break;
                case ZuvSysMask::Num: EXPECT_NE(dynamic_cast<CUiMaskNum*>(mask), nullptr); break;
                case ZuvSysMask::Decimal1: EXPECT_NE(dynamic_cast<CUiMaskDecimal*>(mask), nullptr); break;
                case ZuvSysMask::HexNoF: EXPECT_NE(dynamic_cast<CMaskHexNoF*>(mask), nullptr); break;
                }
            }
        }
        sheet->DestroyWindow();
        EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
    }
}

TEST_F(ZuvSysWindows, TheTableHasTheColumnsOfThePreset)
{
    for (const Preset& p : kPresets) {
        SCOPED_TRACE(p.name);
        Make(p);
        CUiWinRep* rep = QelGetWinIDMap().GetTableRep(ID_FUNC_ZUVSYS);
        ASSERT_NE(rep, nullptr);
        const auto columns = rep->GetColumnReps();
        ASSERT_EQ(columns.size(), p.columns);
        // The column list takes no argument yet differs per preset, so it follows the current
        // document and has to be fetched after Make.
        const std::vector<ZuvSysColumn> expected = GetZuvSysColumns();
        for (size_t i = 0; i < columns.size(); ++i) {
            auto* c = static_cast<const CUiTblColumnCtrlRep*>(columns[i]);
            EXPECT_EQ(c->GetColumn(), static_cast<int>(i + 1));
            EXPECT_EQ(c->GetNameId(), expected[i].nameId);
        }
        // Request-to-talk follows message/status, remote monitor comes last.
        if (p.rtt && !p.msgStatus) {
            EXPECT_EQ(expected[25].fieldKey, ZUVSYS_RTT_ENABLE);
        }
        if (p.columns == 37) {
            // Message/status takes indexes 25 to 29, which moves request-to-talk from 25 to 30 and
            // puts remote monitor at 33 to 36.
            EXPECT_EQ(expected[30].fieldKey, ZUVSYS_RTT_ENABLE);
            EXPECT_EQ(expected[33].fieldKey, ZUVSYS_REM_MON_TYPE);
            EXPECT_EQ(expected[36].fieldKey, ZUVSYS_EMER_REM_MON_TMR);
        }
        auto* table = new CZuvSysTblDlg(ID_FUNC_ZUVSYS, IDS_ZUVSYS, ZUVSYS_RECSET, host);
        HWND grid = table->GetGridHwnd();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(win::GridRowCount(grid), 2);
        for (int row = 1; row <= 2; ++row)
            for (const ZuvSysColumn& c : expected)
                EXPECT_EQ(table->GetCellField(row, c.column), Sys(row).Get_Object(c.fieldKey)) << c.column;
        table->DestroyWindow();
    }
}

TEST_F(ZuvSysWindows, IdsShowInHexAndRefuseF)
{
    Make(kPresets[0]);
    Sys(1).Get_Object(ZUVSYS_PRIMARY_ID).Set(SLOT_VALUE, 0xABL);
    Sys(1).Get_Object(ZUVSYS_GROUP_ID).Set(SLOT_VALUE, 0x1CL);
    Sys(1).Get_Object(ZUVSYS_RETRY_WAIT).Set(SLOT_VALUE, 1.5);
    auto* sheet = MakeSheet();
    CPropertyPage* basic = PageOf(sheet, IDD_ZUVSYS_BASIC);
    CPropertyPage* adv = PageOf(sheet, IDD_ZUVSYS_ADV);
    ASSERT_TRUE(basic && adv);
    sheet->SetActivePage(basic);
    HWND primary = ::GetDlgItem(basic->m_hWnd, 9784);
    HWND group = ::GetDlgItem(basic->m_hWnd, 9786);
    // The primary ID is shown with four hex digits and the group ID with three: 0xAB is 00AB, 0x1C
    // is 01C.
    EXPECT_EQ(win::GetText(primary), "00AB");
    EXPECT_EQ(win::GetText(group), "01C");
    ASSERT_TRUE(win::input::ReplaceText(primary, "1fF2"));
    // The mask drops F in either case and keeps the rest, so 1fF2 leaves 12.
    EXPECT_EQ(win::GetText(primary), "12");
    // Moving the focus to another control of the page ends the edit. The text is then read as hex,
    // so 12 is stored as 0x12, which is 18 in decimal.
    ASSERT_TRUE(win::input::Focus(::GetDlgItem(basic->m_hWnd, 9788))) << ::IsWindowEnabled(group);
    EXPECT_EQ(Sys(1).Get_Object(ZUVSYS_PRIMARY_ID).Get(SLOT_VALUE).AsInt(), 0x12);
    sheet->SetActivePage(adv);
    EXPECT_EQ(win::GetText(::GetDlgItem(adv->m_hWnd, 2366)), " 1.5");
    sheet->DestroyWindow();
}

TEST_F(ZuvSysWindows, MovingToTheNextSystemRebindsThePages)
{
    Make(kPresets[1]);
    Sys(2).Get_Object(ZUVSYS_PRIMARY_ID).Set(SLOT_VALUE, 0x222L);
    auto* sheet = MakeSheet();
    CPropertyPage* basic = PageOf(sheet, IDD_ZUVSYS_BASIC);
    CPropertyPage* rtt = PageOf(sheet, IDD_ZUVSYS_RTT);
    ASSERT_TRUE(basic && rtt);
    // This handle is kept across the move to system 2. The control stays the same window; what
    // changes is the field its binding refers to.
    HWND enable = ::GetDlgItem(rtt->m_hWnd, 2398);
    EXPECT_EQ(BindingOf(enable)->GetField(), Sys(1).Get_Object(ZUVSYS_RTT_ENABLE));
    sheet->NavigateToRecord(2);
    sheet->SetActivePage(basic);
    EXPECT_EQ(win::GetText(::GetDlgItem(basic->m_hWnd, 9784)), "0222");
    sheet->SetActivePage(rtt);
    EXPECT_EQ(BindingOf(enable)->GetField(), Sys(2).Get_Object(ZUVSYS_RTT_ENABLE));
    sheet->DestroyWindow();
}

// A request-to-talk page asked to bind on a model without request-to-talk
// binds nothing.
TEST_F(ZuvSysWindows, WithoutRequestToTalkItsPageBindsNothing)
{
    Make(kPresets[0]);
    auto* sheet = MakeSheet();
    // The sheet of this preset has no such page, so one is added by hand; activating it creates
    // its window and gives it the chance to bind.
    auto* page = new CZuvSysRTTPage;
    sheet->AddPage(page);
    sheet->SetActivePage(page);
    for (int id : {2398, 2395, 2394}) {
        HWND control = ::GetDlgItem(page->m_hWnd, id);
        // A control that is absent, has no binding or has an unconnected one counts as unbound.
        CudCtrlBinding* binding = control ? BindingOf(control) : nullptr;
        EXPECT_TRUE(binding == nullptr || !binding->IsConnected()) << id;
    }
    sheet->DestroyWindow();
}

TEST_F(ZuvSysWindows, ATableRegisteredBeforeItsSheetIsRefused)
{
    Make(kPresets[0]);
    // Make has already registered both the sheet and the table, so the map is emptied to get a
    // table registration with no sheet before it. The refusal shows as one box, and neither lookup
    // finds anything afterwards.
    doc->GetWinIDMap().RemoveAll();
    boxes.shown.clear();
    RegisterZuvSysTblWinReps(*doc);
    EXPECT_THAT(boxes.Texts(), ElementsAre("Главное окно должно быть зарегистрировано до регистрации другого представления"));
    EXPECT_EQ(QelGetWinIDMap().GetWinRep(ID_FUNC_ZUVSYS), nullptr);
    EXPECT_EQ(QelGetWinIDMap().GetTableRep(ID_FUNC_ZUVSYS), nullptr);
}

}} // namespace
