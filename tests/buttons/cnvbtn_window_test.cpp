// The conventional button window on the headless window model: the tabs of a
// portable and of mobile radios with and without a display and with the
// Main head, every combo box bound to its field, a choice in a combo box
// reaching the database and pairing the other press, the help topic of the
// active tab, a control that refuses its binding, and the representation
// trees of both radio forms.
#include "tests/buttons/mobbtn_fixture.h"

#include "buttons/cnvbtn_windows.h"
#include "platform/ud/ud.h"
#include "platform/ui/ui_winrep.h"
#include "platform/win/input.h"
#include "platform/win/services.h"
#include "platform/win/winuser.h"
#include "tests/ui/sheet_probes.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using uitest::BindingOf;

using namespace mobbtntest;

// Each test gets a fresh host window, and Show puts one document and its sheet on it at a time.
// The sheet's controls are bound to fields of `doc`, so both Show and TearDown destroy the sheet
// while its document is still alive.
class CnvBtnWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        doctest::RegisterStringsOnce();
        RegisterCnvBtnWindowResources();
        host = new CWnd;
        ASSERT_TRUE(host->CreateEx(0, WC_GENERIC, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700, nullptr,
                                   nullptr));
    }
    void TearDown() override
    {
        // The order matters: the sheet goes while its document and its parent window still exist,
        // queued messages are pumped after both windows are destroyed, and the current-document
        // pointer is cleared before the document it refers to is freed.
        if (sheet)
            sheet->DestroyWindow();
        host->DestroyWindow();
        delete host;
        win::PumpMessages();
        AfxMakeDocumentCurrent(nullptr);
        doc.reset();
    }
    // Takes ownership of `made` and may be called several times in one test; each call replaces
    // the sheet and the document of the call before.
    void Show(std::unique_ptr<CTavikDoc> made)
    {
        if (sheet)
            sheet->DestroyWindow();
        sheet = nullptr;
        // This assignment frees the previous document, which is why the old sheet was destroyed
        // first.
        doc = std::move(made);
        doc->MakeContextCurrent();
        AfxMakeDocumentCurrent(doc.get());
        sheet = new CCnvBtnPSheet(ID_FUNC_CNVBTN, IDS_CNVBTN_CAPTION, host, 0);
        // A property sheet creates a page's dialog when the page is first shown, so each page is
        // visited once; otherwise Control would find no window on a tab that was never opened.
        uitest::VisitEveryPage(sheet);
    }
    std::vector<UINT> PageIds() const { return uitest::PageIds(sheet); }
    CPropertyPage* PageOf(UINT dialogId) const { return uitest::PageOf(sheet, dialogId); }
    HWND Control(UINT dialogId, UINT id) const { return uitest::ControlOf(sheet, dialogId, static_cast<int>(id)); }

    std::unique_ptr<CTavikDoc> doc;
    CWnd* host = nullptr;
    CCnvBtnPSheet* sheet = nullptr;
    win::ScopedRecordingMessageBoxes boxes;
    win::ScopedRecordingHelp help;
};

std::unique_ptr<CTavikDoc> Portable() { return doctest::NewDocument(GetRadioModels()[0].guid); }

TEST_F(CnvBtnWindow, TheTabsFollowTheRadio)
{
    // `make` is a function rather than a document, so each radio is built just before it is shown.
    // `pages` lists dialog ids in tab order, since the vectors are compared element by element.
    struct Case {
        const char* what;
        std::function<std::unique_ptr<CTavikDoc>()> make;
        std::vector<UINT> pages;
    };
    const Case cases[] = {
        {"portable", Portable, {4523, 4521, 4522}},
        {"mobile without display", [] { return NewMobileDocument(kPlain); }, {9012, 9013, 9010}},
        {"mobile with display", [] { return NewMobileDocument(kPopular); }, {9013, 9010}},
        {"mobile Main", [] { return NewMobileDocument(kMain); }, {9013, 9010, 9022}},
    };
    for (const Case& c : cases) {
        Show(c.make());
        EXPECT_EQ(PageIds(), c.pages) << c.what;
        // Passes only when all bits of the mask are set; the other style bits are free to differ.
        EXPECT_EQ(::GetWindowLong(sheet->m_hWnd, GWL_STYLE) & 0x50040000, 0x50040000) << c.what;
        // Every combo box of every page shows its field.
        for (UINT page : c.pages) {
            // The page's own table of control ids and field keys drives the check, so a row added
            // there is covered without a change here.
            for (const BtnPageControl& ctrl : GetBtnPageControls(page)) {
                HWND combo = Control(page, ctrl.ctrlId);
                ASSERT_NE(combo, nullptr) << c.what << " " << page << " " << ctrl.ctrlId;
                EXPECT_EQ(win::WindowFromHandle(combo)->kind, win::Kind::ComboBox) << ctrl.ctrlId;
                CudCtrlBinding* binding = BindingOf(combo);
                ASSERT_NE(binding, nullptr) << c.what << " " << ctrl.ctrlId;
                // The connection is asserted before GetConnectInfo is used, so an unbound control
                // ends the test with a message instead of a bad access.
                ASSERT_TRUE(binding->IsConnected()) << c.what << " " << ctrl.ctrlId;
                EXPECT_EQ(binding->GetConnectInfo()->GetFieldKey(), ctrl.fieldKey) << c.what << " " << ctrl.ctrlId;
                const Am_Object field = doctest::Part(*doc, CNVBTN_OBJ).Get_Object(ctrl.fieldKey);
                EXPECT_EQ(win::GetText(combo), field.Get(SLOT_VALUE).AsString()) << c.what << " " << ctrl.ctrlId;
            }
        }
    }
    // The recorder is not cleared between cases, so one box raised by any of the four radios fails
    // here.
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

TEST_F(CnvBtnWindow, AChoiceReachesTheDatabaseAndPairsTheOtherPress)
{
    Show(NewMobileDocument(kMain));
    HWND shortP1 = Control(IDD_MOBCNVBTN_P, 2397);
    HWND longP1 = Control(IDD_MOBCNVBTN_P, 2400);
    ASSERT_TRUE(shortP1 && longP1);
    // One choice is followed three ways: into its own field 7401, into the paired field 7402, and
    // back out to the long-press combo box, which the test never touches itself.
    ASSERT_TRUE(win::input::ChooseItemText(shortP1, "Экстр. режим вкл."));
    EXPECT_EQ(Text(*doc, 7401), "Экстр. режим вкл.");
    EXPECT_EQ(Text(*doc, 7402), "Экстр. режим выкл.");
    EXPECT_EQ(win::GetText(longP1), "Экстр. режим выкл.");
    // Page indexes count from 0, so 2 is the third tab, the last of the three that a Main radio
    // shows.
    sheet->SetActivePage(2);
    ASSERT_TRUE(win::input::ChooseItemText(Control(IDD_MOBCNVBTN_F, 2416), "VOX вкл./выкл."));
    EXPECT_EQ(Text(*doc, 7433), "VOX вкл./выкл.");
}

TEST_F(CnvBtnWindow, TheHelpRequestOpensTheTopicOfTheActiveTab)
{
    Show(Portable());
    sheet->SetActivePage(2);   // "Передние кнопки"
    // Dropped so that the size check below counts only the request sent on the next line.
    help.requests.clear();
    EXPECT_EQ(::SendMessage(sheet->m_hWnd, WM_TAVIK_HELPREQUEST, 0, 0), 1);
    ASSERT_EQ(help.requests.size(), 1u);
    // The topic is 0x20000 plus the dialog id of the active tab: 0x211AA - 0x20000 = 0x11AA =
    // 4522, the portable's third page. The mobile check below spells out the same sum with 9022.
    EXPECT_EQ(help.requests[0].context, 0x211AAu);
    Show(NewMobileDocument(kMain));
    sheet->SetActivePage(2);
    help.requests.clear();
    EXPECT_EQ(::SendMessage(sheet->m_hWnd, WM_TAVIK_HELPREQUEST, 0, 0), 1);
    ASSERT_EQ(help.requests.size(), 1u);
    EXPECT_EQ(help.requests[0].context, 0x20000u + 9022);
}

TEST_F(CnvBtnWindow, AControlThatRefusesItsBindingLeavesItsFieldUnboundSilently)
{
    // A P-key page without its P1 short list: nothing takes that binding.
    auto made = NewMobileDocument(kMain);
    // Works on a copy of the registered template; the cut version takes effect only through
    // RegisterDialog, which must come before Show because the pages are built from it.
    win::DialogTemplate t = *win::FindDialog(IDD_MOBCNVBTN_P);
    t.items.erase(std::remove_if(t.items.begin(), t.items.end(),
                                 [](const win::DialogItem& item) { return item.id == 2397; }),
                  t.items.end());
    win::RegisterDialog(t);
    Show(std::move(made));
    // Registers the full templates again for whatever runs next. The sheet already shown has built
    // its pages and keeps the cut one.
    RegisterCnvBtnWindowResources();
    EXPECT_EQ(Control(IDD_MOBCNVBTN_P, 2397), nullptr);
    for (UINT id : {2400u, 2403u, 4328u}) {
        CudCtrlBinding* other = BindingOf(Control(IDD_MOBCNVBTN_P, id));
        ASSERT_NE(other, nullptr) << id;
        EXPECT_TRUE(other->IsConnected()) << id;
    }
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

struct RepPage {
    UINT dialog;
    UINT name;
    std::vector<UINT> controls;
};

// Copies the tree into plain ids, keeping the order of pages and controls, so that whole lists can
// be compared in one expectation.
std::vector<RepPage> Tree(const CUiWinRep* sheet)
{
    std::vector<RepPage> pages;
    for (const auto& page : sheet->GetPageReps()) {
        RepPage p{page->GetTemplateId(), page->GetNameId(), {}};
        for (const CUiCtrlRep* c : page->GetAllCtrlReps())
            p.controls.push_back(c->GetCtrlId());
        pages.push_back(p);
    }
    return pages;
}

TEST_F(CnvBtnWindow, TheRepresentationTreesOfBothForms)
{
    auto portable = Portable();
    // GetWinRep is given no document, so the context made current decides whether ID_FUNC_CNVBTN
    // yields the portable or the mobile tree. No sheet is opened in this test.
    portable->MakeContextCurrent();
    const CUiWinRep* rep = QelGetWinIDMap().GetWinRep(ID_FUNC_CNVBTN);
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(rep->GetNameId(), 9238u);
    const std::vector<RepPage> p = Tree(rep);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].dialog, 4523u);
    EXPECT_EQ(p[0].name, 9434u);
    EXPECT_EQ(p[0].controls, (std::vector<UINT>{4301, 4303, 4305}));
    EXPECT_EQ(p[2].dialog, 4522u);
    EXPECT_EQ(p[2].controls, (std::vector<UINT>{4307, 4308, 4311, 4313, 4315, 4317}));
    // Page 2 and control 1, counted from 0, are dialog 4522 and control 4308, as the lists above
    // establish.
    const CUiCtrlRep* front1Long = rep->GetPageReps()[2]->GetAllCtrlReps()[1];
    EXPECT_EQ(front1Long->GetNameId(), 9091u);
    EXPECT_EQ(front1Long->GetLabelId(), 4309u);

    for (const Shape& s : {kMain, kPlain}) {
        auto mobile = NewMobileDocument(s);
        mobile->MakeContextCurrent();
        const CUiWinRep* m = QelGetWinIDMap().GetWinRep(ID_FUNC_CNVBTN);
        ASSERT_NE(m, nullptr);
        const std::vector<RepPage> pages = Tree(m);
        std::vector<UINT> dialogs;
        for (const RepPage& page : pages)
            dialogs.push_back(page.dialog);
        // The infrared page and the F page are represented though no tab shows them.
        if (s.display)
            EXPECT_EQ(dialogs, (std::vector<UINT>{9013, 9010, 9011, 9022})) << s.name;
        else
            EXPECT_EQ(dialogs, (std::vector<UINT>{9012, 9013, 9010, 9011, 9022})) << s.name;
        // Counted from the end because the lists differ in length: index 2 of 4 with a display and
        // 3 of 5 without, dialog 9011 both times.
        const RepPage& ir = pages[pages.size() - 2];
        EXPECT_EQ(ir.name, 2684u);
        EXPECT_EQ(ir.controls.size(), 8u);
        // Looked up by dialog id, since 9013 is the first page with a display and the second
        // without.
        const CUiCtrlRep* p1Short = m->FindPageRep(9013)->GetAllCtrlReps()[0];
        EXPECT_EQ(p1Short->GetCtrlId(), 2397u);
        EXPECT_EQ(p1Short->GetNameId(), 2652u);
        EXPECT_EQ(p1Short->GetLabelId(), 2414u);
    }
}

}} // namespace
