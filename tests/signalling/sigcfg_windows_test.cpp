// The signalling-configuration window on the headless window model: its
// pages per model, the binding of every control (dialog 2271 above all),
// the entry filters, the help topics and the window representation.
#include "tests/signalling/sigcfg_fixture.h"

#include "platform/ud/ud.h"
#include "platform/ui/ui_mask.h"
#include "platform/ui/ui_winrep.h"
#include "platform/win/input.h"
#include "platform/win/resources.h"
#include "platform/win/services.h"
#include "platform/win/winuser.h"
#include "common/edit_masks.h"
#include "signalling/sigcfg_windows.h"
#include "tests/ui/sheet_probes.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using uitest::TabTitles;
using uitest::PageOf;
using uitest::BindingOf;

using namespace sigtest;
using ::testing::ElementsAre;

// Drives a real CSigCfgPSheet, parented to a hidden-from-user host frame, against a document built
// afresh for each test. SetUp makes that document current before any window exists, and the tests
// then change its fields or send input to the controls and compare the two sides. Tests that need
// live controls get their sheet from MakeSheet and destroy it themselves before TearDown takes the
// host away. Message boxes and help requests are recorded instead of shown, which is how the help
// test can read them back.
class SigCfgWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        doctest::RegisterStringsOnce();
        RegisterSigCfgWindowResources();
        Model m;
        m.zuvLtr = true;
        m.msgStatus = true;
        doc = MakeDoc(m);
        AfxMakeDocumentCurrent(doc.get());
        host = new CWnd;
        // A failed ASSERT here skips the test body but TearDown still runs, so host has to be
        // assigned before this point.
        ASSERT_TRUE(host->CreateEx(0, WC_GENERIC, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700, nullptr,
                                   nullptr));
    }
    void TearDown() override
    {
        host->DestroyWindow();
        delete host;
        // Messages still queued after the host is gone are dispatched while the document is alive
        // and current; clearing the document first would let their handlers run without it.
        win::PumpMessages();
        AfxMakeDocumentCurrent(nullptr);
        doc.reset();
    }
    CSigCfgPSheet* MakeSheet()
    {
        auto* sheet = new CSigCfgPSheet(ID_FUNC_SIGCFG, IDS_SIGCFG, host, 0);
        // Visits each page so that its window exists before a test calls GetDlgItem on it.
        // Counting down leaves page 0 active at the end.
        for (int i = sheet->GetPageCount() - 1; i >= 0; --i)
            sheet->SetActivePage(i);
        return sheet;
    }

    std::unique_ptr<SigDoc> doc;
    CWnd* host = nullptr;
    win::ScopedRecordingMessageBoxes boxes;
    win::ScopedRecordingHelp help;
};

TEST_F(SigCfgWindows, PagesFollowTheModel)
{
    const struct {
        const char* name;
        uint8_t emerMode;
        uint8_t msgStatus;
        std::vector<std::string> tabs;
    } cases[] = {
        {"neither", 0, 0, {"Общ.", "Тон идентификации вызова"}},
        {"messages without emergency", 0, 1, {"Общ.", "Тон идентификации вызова", "Сообщение/Статус"}},
        {"both", 3, 1, {"Общ.", "Тон идентификации вызова", "Экстренный режим", "Сообщение/Статус"}},
    };
    for (const auto& c : cases) {
        // The cases share one document, so each sets all three capabilities and inherits nothing
        // from the case before. They must be set before the sheet is constructed, since the tabs
        // are read straight afterwards.
        doc->GetModelCaps().emerMode = c.emerMode;
        doc->GetModelCaps().zuvMsgStatusCapable = c.msgStatus;
        doc->GetModelCaps().regionId = 0;
        auto* sheet = new CSigCfgPSheet(ID_FUNC_SIGCFG, IDS_SIGCFG, host, 0);
        EXPECT_EQ(TabTitles(sheet), c.tabs) << c.name;
        // The mask is WS_CHILD, WS_VISIBLE and WS_THICKFRAME; masking first leaves the other style
        // bits free to differ.
        EXPECT_EQ(::GetWindowLong(sheet->m_hWnd, GWL_STYLE) & 0x50040000, 0x50040000) << c.name;
        sheet->DestroyWindow();
    }
}

// Every control is bound to its field of 6401 or 7700, range edits as
// ranges, the PTT ID in "%04X"; the controls follow their fields.
TEST_F(SigCfgWindows, EveryControlShowsItsField)
{
    auto* sheet = MakeSheet();
    ASSERT_EQ(sheet->GetPageCount(), 4);
    int bound = 0;
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
        CPropertyPage* page = sheet->GetPage(i);
        for (const SigCfgControl& c : GetSigCfgPageControls(page->m_nIDTemplate)) {
            HWND control = ::GetDlgItem(page->m_hWnd, static_cast<int>(c.ctrlId));
            // These are ASSERTs because the following lines dereference the control's binding.
            ASSERT_NE(control, nullptr) << c.ctrlId;
            CudCtrlBinding* binding = BindingOf(control);
            ASSERT_NE(binding, nullptr) << c.ctrlId;
            ASSERT_TRUE(binding->IsConnected()) << c.ctrlId;
            EXPECT_EQ(binding->GetConnectInfo()->GetFieldKey(), c.fieldKey) << c.ctrlId;
            // A matching key is not enough: the binding must hold the very object found in this
            // document's part, or edits would go elsewhere.
            EXPECT_EQ(binding->GetConnectInfo()->GetField(), Part(*doc, c.part).Get_Object(c.fieldKey)) << c.ctrlId;
            ++bound;
        }
    }
    // The terms are the pages in tab order, 37 controls in total. Without this count the loop
    // above would pass on a control table that had lost rows or was empty.
    EXPECT_EQ(bound, 11 + 2 + 20 + 4);
    // The emergency page binds five fields of the advanced Zuv part.
    std::vector<Am_Slot_Key> emer;
    for (const SigCfgControl& c : GetSigCfgPageControls(IDD_SIGCFG_EMER))
        if (c.part == EMER_OBJ)
            emer.push_back(c.fieldKey);
    EXPECT_THAT(emer, ElementsAre(EMER_TX_CYCLES, EMER_TX_CYC_DELAY, EMER_MODE, EMER_PTT_ID_EN, EMER_PTT_ID));

    CPropertyPage* page = PageOf(sheet, IDD_SIGCFG_EMER);
    ASSERT_NE(page, nullptr);
    sheet->SetActivePage(page);
    ASSERT_TRUE(Choose(*doc, SIGCFG_EMER_TYPE, "Станд."));
    ASSERT_TRUE(Choose(*doc, EMER_MODE, "Сигнал/Вызов"));
    Put(*doc, EMER_PTT_ID_EN, true);
    // The value 0xA must appear zero-padded to four digits, hence "000A" below.
    Put(*doc, EMER_PTT_ID, 0xAL);
    HWND ptt = ::GetDlgItem(page->m_hWnd, 9730);
    EXPECT_EQ(win::GetText(ptt), "000A");
    EXPECT_TRUE(::IsWindowEnabled(ptt));
    // Typed into the window, the cycle delay reaches the database.
    Put(*doc, SIGCFG_EMER_OPEN_MIC_DUR, 40);
    Put(*doc, EMER_TX_CYCLES, 3);
    HWND delay = ::GetDlgItem(page->m_hWnd, 9753);
    ASSERT_TRUE(win::input::ReplaceText(delay, "45"));
    // Focus leaves the delay edit before the database is read, so the check also holds for an
    // entry that is stored only when the field is left.
    ASSERT_TRUE(win::input::Focus(ptt));
    EXPECT_EQ(Value(*doc, EMER_TX_CYC_DELAY), Am_Value(45));
    sheet->DestroyWindow();
}

TEST_F(SigCfgWindows, EntryFilters)
{
    auto* sheet = MakeSheet();
    CPropertyPage* gen = PageOf(sheet, IDD_SIGCFG_GEN);
    CPropertyPage* emer = PageOf(sheet, IDD_SIGCFG_EMER);
    ASSERT_TRUE(gen && emer);
    // For the dynamic_cast checks a missing mask fails just like one of the wrong class, since
    // casting a null pointer gives null.
    auto mask = [](CWnd* page, int id) { return CUiEdit::FromDlgItem(page, id)->GetMask(); };
    EXPECT_TRUE(dynamic_cast<CUiMaskNum*>(mask(gen, 9734)));
    EXPECT_TRUE(dynamic_cast<CUiMaskNum*>(mask(gen, 9736)));
    EXPECT_EQ(mask(gen, 9729), nullptr);   // the polite wait takes any character
    EXPECT_TRUE(dynamic_cast<CMaskDigitOrDisabled*>(mask(emer, 9747)));
    EXPECT_TRUE(dynamic_cast<CMaskHexNoF*>(mask(emer, 9730)));

    ASSERT_TRUE(Choose(*doc, SIGCFG_EMER_TYPE, "Станд."));
    ASSERT_TRUE(Choose(*doc, EMER_MODE, "Сигнал/Вызов"));
    Put(*doc, EMER_PTT_ID_EN, true);
    sheet->SetActivePage(emer);
    HWND ptt = ::GetDlgItem(emer->m_hWnd, 9730);
    // Only the refused character is dropped: the F goes and "AB" stays, rather than the whole text
    // being rejected.
    ASSERT_TRUE(win::input::ReplaceText(ptt, "ABF"));
    EXPECT_EQ(win::GetText(ptt), "AB");
    sheet->SetActivePage(gen);
    Part(*doc, MDF_PART).Get_Object(MDF_CALL_ALERT).Set(SLOT_LIST_INDEX, 4);   // call alert encodes
    Put(*doc, SIGCFG_CA_ENC, true);
    HWND menu = ::GetDlgItem(gen->m_hWnd, 9734);
    ASSERT_TRUE(win::input::ReplaceText(menu, "1x2"));
    EXPECT_EQ(win::GetText(menu), "12");
    HWND polite = ::GetDlgItem(gen->m_hWnd, 9729);
    // Cyrillic letters would not pass a numeric filter, so keeping them shows in use what the null
    // mask above states.
    ASSERT_TRUE(win::input::ReplaceText(polite, "Вы"));
    EXPECT_EQ(win::GetText(polite), "Вы");
    sheet->DestroyWindow();
}

TEST_F(SigCfgWindows, HelpOpensTheTopicOfTheActivePage)
{
    auto* sheet = MakeSheet();
    // Rows are matched to pages by position, so they must stay in tab order, and a new page needs
    // a row here or the loop reads past the array. The template ID only labels a failure.
    const std::pair<UINT, DWORD_PTR> topics[] = {
        {IDD_SIGCFG_GEN, 133342}, {IDD_SIGCFG_TONE, 133352}, {IDD_SIGCFG_EMER, 133343},
        {IDD_SIGCFG_MSG_STATUS, 133587}};
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
        sheet->SetActivePage(i);
        // Cleared after the page switch, so the single request expected below can come only from
        // the message sent next.
        help.requests.clear();
        EXPECT_EQ(::SendMessage(sheet->m_hWnd, WM_TAVIK_HELPREQUEST, 0, 0), 1);
        ASSERT_EQ(help.requests.size(), 1u);
        EXPECT_EQ(help.requests[0].command, static_cast<UINT>(HELP_CONTEXT));
        EXPECT_EQ(help.requests[0].context, topics[i].second) << topics[i].first;
    }
    sheet->DestroyWindow();
}

TEST_F(SigCfgWindows, TheWindowRepresentation)
{
    // Looks the representation up by function ID without opening a sheet, so this checks the
    // static description rather than live windows.
    const CUiWinRep* rep = QelGetWinIDMap().GetWinRep(ID_FUNC_SIGCFG);
    ASSERT_NE(rep, nullptr);
    const auto* sheet = dynamic_cast<const CUiPsRep*>(rep);
    ASSERT_NE(sheet, nullptr);
    std::vector<UINT> pages;
    std::vector<UINT> emergency;
    for (const auto& page : sheet->GetPageReps()) {
        pages.push_back(page->GetTemplateId());
        // Page IDs are collected for the whole sheet, control IDs for the emergency page alone.
        if (page->GetTemplateId() != IDD_SIGCFG_EMER)
            continue;
        for (const auto& c : page->GetCtrlReps())
            emergency.push_back(c->GetCtrlId());
    }
    EXPECT_THAT(pages, ElementsAre(IDD_SIGCFG_GEN, IDD_SIGCFG_TONE, IDD_SIGCFG_EMER, IDD_SIGCFG_MSG_STATUS));
    // Order counts as well as content. These are 20 IDs, the same number the binding test expects
    // for this page, so a control added to the page affects both tests.
    EXPECT_THAT(emergency, ElementsAre(9798, 9725, 9727, 9732, 9743, 9744, 9745, 9746, 9821, 9820, 9823, 9741, 9742,
                                       9747, 9892, 9749, 9753, 9822, 9757, 9730));
}

}} // namespace
