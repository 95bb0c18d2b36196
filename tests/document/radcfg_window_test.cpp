// The radio-configuration window on the headless window model: the pages
// the sheet shows for each model shape, every control of every page bound
// as its row says and following its field, the help topics, and the window
// representation tree.
#include "tests/document/doc_fixture.h"
#include "tests/ui/sheet_probes.h"

#include "common/edit_masks.h"
#include "radiocfg/accconn.h"
#include "radiocfg/dynrad.h"
#include "radiocfg/radcfg_windows.h"
#include "platform/ud/ud.h"
#include "platform/ui/ui_mask.h"
#include "platform/ui/ui_winrep.h"
#include "platform/win/input.h"
#include "platform/win/services.h"
#include "platform/win/winuser.h"

#include <gtest/gtest.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace doctest;

// One model form for a test. The members are filled by position in the braces below, so their
// order matters. `ergoType` and `display` count from 0, while the matching lists of the document
// count from 1.
struct Shape {
    const char* name;
    int portable;
    int ergoType;     // 0 Plain .. 3 Main, 4 no control head
    int display;
    int editMode;
};

// A new codeplug of the shape, its model properties to match, of a
// third-family version: its radio configuration entry holds every field.
std::unique_ptr<CTavikDoc> NewShape(const Shape& s)
{
    // The capabilities and the model's UUID go in before OnNewDocument builds the objects; the
    // list choices can only follow it, because they are set on objects of the new document.
    auto doc = std::make_unique<CTavikDoc>();
    ModelCaps& caps = doc->GetModelCaps();
    caps.origCpVer = 3;
    caps.portable = static_cast<std::uint8_t>(s.portable);
    caps.ergoType = s.ergoType;
    caps.displayType = s.display;
    caps.editModeCapable = static_cast<std::uint8_t>(s.editMode);
    caps.russianSupport = 1;
    // The first radio model stands for portables and the second for mobiles, whatever the
    // ergotype.
    doc->SetCurUUID(GetRadioModels()[s.portable ? 0 : 1].guid);
    EXPECT_TRUE(doc->OnNewDocument()) << s.name;
    const Am_Object mdf = Part(*doc, MDF_PART);
    // List indexes are one above the shape's codes: for kMobileMain, ergotype 3 becomes index 4
    // and display 2 becomes index 3.
    mdf.Get_Object(MDF_ERGOTYPE).Set(SLOT_LIST_INDEX, s.ergoType + 1);
    mdf.Get_Object(MDF_DISPLAY).Set(SLOT_LIST_INDEX, s.display + 1);
    return doc;
}

// This shape gives the longest sheet, 18 pages. Tests that call SetActivePage with a number rely
// on its page order, for example 13 for the connector page (3004).
const Shape kMobileMain = {"mobile Main with edit mode", 0, 3, 2, 1};

// SetUp makes only the host window; a test calls Open to get a document and a sheet, or fills
// `doc` itself when it needs no window. The page and control lookups go through `sheet`, so they
// are of use only after Open.
class RadCfgWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterStringsOnce();
        RegisterRadCfgPageResources();
        host = new CWnd;
        ASSERT_TRUE(host->CreateEx(0, WC_GENERIC, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1000, 800,
                                   nullptr, nullptr));
    }
    // Windows go first and the document last, since bound controls refer to its fields. The
    // messages left by the destroyed windows are pumped while the document still exists, and it
    // stops being the current one before it is freed.
    void TearDown() override
    {
        if (sheet)
            sheet->DestroyWindow();
        host->DestroyWindow();
        delete host;
        win::PumpMessages();
        AfxMakeDocumentCurrent(nullptr);
        doc.reset();
    }
    // May be called repeatedly in one test. The old sheet is destroyed first, because assigning
    // `doc` frees the document its controls were bound to.
    void Open(const Shape& s)
    {
        if (sheet)
            sheet->DestroyWindow();
        doc = NewShape(s);
        // The sheet's constructor is not handed the document, so both settings must be made before
        // the sheet is created.
        doc->MakeContextCurrent();
        AfxMakeDocumentCurrent(doc.get());
        sheet = new CRadCfgPSheet(ID_FUNC_RADCFG, IDS_RADCFG_TITLE, host, 0);
        // A property page gets its window when it is first shown. Visiting them all here lets
        // tests look up controls on pages they never activate.
        uitest::VisitEveryPage(sheet);
    }
    std::vector<UINT> PageIds() const { return uitest::PageIds(sheet); }
    CPropertyPage* PageOf(UINT dialogId) const { return uitest::PageOf(sheet, dialogId); }
    HWND Control(UINT dialogId, int id) const
    {
        return uitest::ControlOf(sheet, dialogId, id);
    }

    std::unique_ptr<CTavikDoc> doc;
    // Allocated in SetUp and deleted in TearDown; it is the parent passed to the sheet.
    CWnd* host = nullptr;
    // Stays null in a test that never calls Open, which is why Open and TearDown check it.
    CRadCfgPSheet* sheet = nullptr;
    win::ScopedRecordingMessageBoxes boxes;
    win::ScopedRecordingHelp help;
};

class RadCfgSheet : public RadCfgWindowTest {};

TEST_F(RadCfgSheet, ThePagesFollowTheModel)
{
    const struct Case {
        Shape shape;
        std::vector<UINT> pages;
    } cases[] = {
        {kMobileMain,
         {4507, 4508, 4509, 4510, 4514, 4512, 4513, 4511, 4515, 2517, 3006, 2520, 9016, 3004, 3005, 9003, 9017,
          9021}},
        {{"mobile without a control head", 0, 4, 0, 0},
         {4507, 4508, 4509, 4512, 4513, 4511, 2517, 2520, 3004, 3005, 9003, 9017}},
        {{"portable Popular", 1, 1, 1, 0}, {4507, 4508, 4509, 4510, 4514, 4512, 4513, 4511, 4515, 2517, 2520}},
    };
    // The comparison covers order as well as content. Against the 18 pages of the mobile Main, the
    // mobile without a control head lacks 4510, 4514, 4515, 3006, 9016 and 9021, leaving 12.
    for (const Case& c : cases) {
        Open(c.shape);
        EXPECT_EQ(PageIds(), c.pages) << c.shape.name;
        // Masking before comparing requires all the bits of the constant to be set and ignores the
        // other style bits.
        EXPECT_EQ(::GetWindowLong(sheet->m_hWnd, GWL_STYLE) & 0x50040000, 0x50040000) << c.shape.name;
    }
    // The boxes are not cleared between shapes, so one check after the loop covers all three
    // openings.
    EXPECT_TRUE(boxes.shown.empty()) << ::testing::PrintToString(boxes.Texts());
}

TEST_F(RadCfgSheet, HelpReachesTheActivePage)
{
    Open(kMobileMain);
    // The first page, one in between and the last of the 18.
    for (int i : {0, 13, 17}) {
        // Cleared for each page so that the count of one below refers to this request alone.
        help.requests.clear();
        sheet->SetActivePage(i);
        EXPECT_EQ(::SendMessage(sheet->m_hWnd, WM_TAVIK_HELPREQUEST, 0, 0), 1);
        ASSERT_EQ(help.requests.size(), 1u) << i;
        EXPECT_EQ(help.requests[0].context, 0x20000u + sheet->GetPage(i)->m_nIDTemplate) << i;
    }
    // Ties the sum to a fixed number: the basic page is 4507, which is 0x119B, and adding 0x20000
    // gives 0x2119B.
    EXPECT_EQ(0x20000u + IDD_RADCFG_BASIC, 0x2119Bu);
}

class RadCfgPages : public RadCfgWindowTest {};

// Walks the sheet's real pages and compares the live binding of each control with its row in the
// page table. Missing controls or bindings stop the test, as the later checks would dereference
// them.
TEST_F(RadCfgPages, EveryControlIsBoundAsItsRowSays)
{
    Open(kMobileMain);
    int bound = 0;
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
        CPropertyPage* page = sheet->GetPage(i);
        ASSERT_NE(win::FindDialog(page->m_nIDTemplate), nullptr) << page->m_nIDTemplate;
        for (const RadCfgPageControl& c : GetRadCfgPageControls(page->m_nIDTemplate)) {
            const std::string where = std::to_string(page->m_nIDTemplate) + "/" + std::to_string(c.ctrlId);
            HWND control = ::GetDlgItem(page->m_hWnd, static_cast<int>(c.ctrlId));
            ASSERT_NE(control, nullptr) << where;
            CudBoundCtrl* boundCtrl = CudBoundCtrl::FromHandle(control);
            ASSERT_NE(boundCtrl, nullptr) << where;
            CudCtrlBinding& binding = boundCtrl->Binding();
            ASSERT_TRUE(binding.IsConnected()) << where;
            EXPECT_EQ(binding.GetConnectInfo()->GetFieldKey(), c.fieldKey) << where;
            EXPECT_TRUE(binding.GetField() == Part(*doc, c.part).Get_Object(c.fieldKey)) << where;
            const CudFormat* format = binding.GetConnectInfo()->GetFormat();
            // A binding without a format counts as an empty string, so it matches a row whose
            // format is empty.
            EXPECT_EQ(format ? format->GetFormat() : std::string(), c.format) << where;
            const win::Kind kind = win::WindowFromHandle(control)->kind;
            if (c.message == WM_XCHG_CONNECT_RANGE) {
                EXPECT_EQ(kind, win::Kind::Edit) << where;
            }
            // The text is compared with what the field itself yields under the same format, so no
            // expected values are kept here.
            if (kind == win::Kind::Edit) {
                EXPECT_EQ(win::GetText(control), udFieldText(binding.GetField(), format)) << where;
            }
            CUiEdit* edit = CUiEdit::FromDlgItem(page, static_cast<int>(c.ctrlId));
            // Null both for an edit without a mask and for a control that is not a CUiEdit; either
            // one satisfies a row with Mask::None.
            const CUiEditMask* mask = edit ? edit->GetMask() : nullptr;
            switch (c.mask) {
            case RadCfgPageControl::Mask::None: EXPECT_EQ(mask, nullptr) << where; break;
            case RadCfgPageControl::Mask::Hex: EXPECT_NE(dynamic_cast<const CUiMaskHex*>(mask), nullptr) << where; break;
            case RadCfgPageControl::Mask::Ascii14:
                EXPECT_NE(dynamic_cast<const CMaskAscii14*>(mask), nullptr) << where;
                break;
            case RadCfgPageControl::Mask::Digits:
                EXPECT_NE(dynamic_cast<const CUiMaskNum*>(mask), nullptr) << where;
                break;
            case RadCfgPageControl::Mask::Decimal:
                EXPECT_NE(dynamic_cast<const CUiMaskDecimal*>(mask), nullptr) << where;
                break;
            }
            ++bound;
        }
    }
    // One term for each of the 18 pages, 118 controls in all. Without this total, a page whose
    // table came back empty would pass unnoticed, its loop having nothing to check.
    EXPECT_EQ(bound, 13 + 5 + 8 + 7 + 2 + 2 + 2 + 3 + 4 + 4 + 7 + 4 + 8 + 11 + 22 + 10 + 2 + 4);
    EXPECT_TRUE(boxes.shown.empty()) << ::testing::PrintToString(boxes.Texts());
}

TEST_F(RadCfgPages, FormatsMasksAndWhatTheControlsShow)
{
    Open(kMobileMain);
    // A new codeplug's programming password does not apply: its switch is off.
    EXPECT_FALSE(::IsWindowEnabled(Control(IDD_RADCFG_GIMPWD, 2425)));
    // The power-on password: four digits with leading zeros; the programming
    // password as typed.
    Part(*doc, DYNRAD_OBJ).Get_Object(DYNRAD_PASSWORD).Set(SLOT_VALUE, 42L);
    EXPECT_EQ(win::GetText(Control(IDD_RADCFG_GIMPWD, 4429)), "0042");
    Part(*doc, RADCFG_OBJ).Get_Object(RADCFG_PROG_PASSWORD_ENABLE).Set(SLOT_VALUE, true);
    // Stored as a string, so the leading zeros are part of the value; the power-on password above
    // is a number and gets its zeros from the display.
    Part(*doc, RADCFG_OBJ).Get_Object(RADCFG_PROG_PASSWORD).Set(SLOT_VALUE, Am_Value(std::string("007")));
    EXPECT_EQ(win::GetText(Control(IDD_RADCFG_GIMPWD, 2425)), "007");
    // The password follows its switch at once.
    EXPECT_TRUE(::IsWindowEnabled(Control(IDD_RADCFG_GIMPWD, 2425)));
    Part(*doc, RADCFG_OBJ).Get_Object(RADCFG_PROG_PASSWORD_ENABLE).Set(SLOT_VALUE, false);
    EXPECT_FALSE(::IsWindowEnabled(Control(IDD_RADCFG_GIMPWD, 2425)));
    Part(*doc, RADCFG_OBJ).Get_Object(RADCFG_PROG_PASSWORD_ENABLE).Set(SLOT_VALUE, true);
    EXPECT_TRUE(::IsWindowEnabled(Control(IDD_RADCFG_GIMPWD, 2425)));
    Part(*doc, RADCFG_OBJ).Get_Object(RADCFG_PROG_PASSWORD_ENABLE).Set(SLOT_VALUE, false);
    EXPECT_FALSE(::IsWindowEnabled(Control(IDD_RADCFG_GIMPWD, 2425)));
    // The voice-storage timers with two decimals, the gains with one.
    EXPECT_EQ(win::GetText(Control(IDD_RADCFG_VOICESTOR, 4447)), "5.00");
    EXPECT_EQ(win::GetText(Control(IDD_RADCFG_MIC, 4009)), "25.5");
    // The two audio sources of the connector page edit the radio
    // configuration, and the hidden data-PTT flag follows.
    sheet->SetActivePage(13);
    // CB_SETCURSEL does not make a combo box notify its parent, so the test sends CBN_SELCHANGE to
    // the page itself, as a user's pick would.
    HWND source = Control(IDD_ACCCONN_CFG, 2420);
    ::SendMessage(source, CB_SETCURSEL, 0, 0);
    ::SendMessage(PageOf(IDD_ACCCONN_CFG)->m_hWnd, WM_COMMAND, MAKEWPARAM(2420, CBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(source));
    sheet->CommitControls();
    // Position 0 in the combo box is list index 1 in the field.
    EXPECT_EQ(Part(*doc, RADCFG_OBJ).Get_Object(4165).Get(SLOT_LIST_INDEX).AsInt(), 1);
    EXPECT_EQ(Part(*doc, ACCCONN_OBJ).Get_Object(ACCCONN_DATA_PTT_FLAG).Get(SLOT_VALUE).AsInt(), 1);
    // The external alarm applies with pin 4 on the alarm output only.
    EXPECT_FALSE(::IsWindowEnabled(Control(IDD_ACCCONN_CFG, 2409)));
}

TEST_F(RadCfgPages, WithoutHomeChannelsOrOnAPortableTheirPagesBindNothing)
{
    Open({"portable Plain", 1, 0, 1, 0});
    // Made by hand, as no sheet of this model adds them.
    for (UINT id : {IDD_RADCFG_HOMERVT, IDD_RADCFG_TXPOWER}) {
        auto* page = new CRadCfgHomeRvtPage(id, RADCFG_OBJ);
        sheet->AddPage(page);
        // Activating the page gives it its window, and with it the chance to bind; the check below
        // looks at controls by handle.
        sheet->SetActivePage(page);
        const std::vector<RadCfgPageControl> controls = GetRadCfgPageControls(id);
        // Guards the loop below, which would prove nothing on an empty table.
        ASSERT_FALSE(controls.empty());
        for (const RadCfgPageControl& c : controls) {
            CudBoundCtrl* bound = CudBoundCtrl::FromHandle(::GetDlgItem(page->m_hWnd, static_cast<int>(c.ctrlId)));
            // Both outcomes count as unbound: no bound control on the handle, or one whose binding
            // is not connected.
            EXPECT_TRUE(!bound || !bound->Binding().IsConnected()) << id << "/" << c.ctrlId;
        }
    }
}

class RadCfgWinReps : public RadCfgWindowTest {};

// The expected tree order is not the sheet's order: for the mobile Main, 9016 comes after 9017
// here but directly after 2520 in the sheet.
TEST_F(RadCfgWinReps, TheTreeFollowsItsOrderAndTheModel)
{
    const struct Case {
        Shape shape;
        std::vector<UINT> pages;
    } cases[] = {
        {kMobileMain,
         {4507, 4508, 4509, 4510, 4514, 4512, 4513, 4511, 4515, 2517, 3006, 2520, 3004, 3005, 9003, 9017, 9016,
          9021}},
        {{"portable Plain", 1, 0, 1, 0}, {4507, 4508, 4509, 4510, 4514, 4512, 4513, 4511, 4515, 2517, 2520}},
    };
    for (const Case& c : cases) {
        doc = NewShape(c.shape);
        doc->MakeContextCurrent();
        // Emptied first, so that whatever is found afterwards was put there by
        // RegisterRadCfgWinReps.
        doc->GetWinIDMap().RemoveAll();
        RegisterRadCfgWinReps(*doc);
        const CUiWinRep* rep = doc->GetWinIDMap().GetWinRep(ID_FUNC_RADCFG);
        ASSERT_NE(rep, nullptr) << c.shape.name;
        EXPECT_EQ(rep->GetNameId(), IDS_RADCFG_TITLE);
        std::vector<UINT> pages;
        for (const auto& page : rep->GetPageReps())
            pages.push_back(page->GetTemplateId());
        EXPECT_EQ(pages, c.pages) << c.shape.name;
    }
    // The basic page: nine checks, one group (edit and spin) and three lists.
    const CUiWinRep* basic = doc->GetWinIDMap().GetWinRep(ID_FUNC_RADCFG)->FindPageRep(IDD_RADCFG_BASIC);
    ASSERT_NE(basic, nullptr);
    ASSERT_EQ(basic->GetCtrlReps().size(), 13u);
    // The nine checks take positions 0 to 8, which puts the group at 9 and the three lists at 10
    // to 12, 13 entries in total.
    const auto* group = dynamic_cast<const CUiGrpCtrlRep*>(basic->GetCtrlReps()[9].get());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetCtrlId(), 4043u);
    EXPECT_EQ(group->GetNameId(), 9361u);
    EXPECT_EQ(group->GetLabelId(), 4246u);
    ASSERT_EQ(group->GetCtrlReps().size(), 2u);
    EXPECT_EQ(dynamic_cast<const CUiSCtrlRep*>(group->GetCtrlReps()[1].get())->GetCtrlType(), CUiCtrlRep::CT_SPIN);
    EXPECT_EQ(group->GetCtrlReps()[1]->GetCtrlId(), 4042u);
    EXPECT_EQ(basic->GetName(), "Базов.");
}

}} // namespace
