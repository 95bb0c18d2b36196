// The radio-information and model-properties windows: their pages per
// model, every control bound to its field and following it, what the user
// changes reaching the database, the reset button, the help topics, and the
// radio information's window representation.
#include "identity/identity_doc.h"

#include "identity/mdf_windows.h"
#include "identity/radinfo_windows.h"
#include "platform/ud/ud.h"
#include "platform/win/input.h"
#include "platform/win/resources.h"
#include "platform/win/services.h"
#include "platform/win/winuser.h"
#include "tests/ui/sheet_probes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using identity_test::IdentityDoc;

namespace { namespace TAVIK_TEST_FILE {

using uitest::TabTitles;
using uitest::BindingOf;

// Drives the two property sheets through real window calls and compares their controls with the
// fields of one document. The base fixture makes a new document current and opens a host window,
// and each test then builds a sheet on that host. MdfWindowTest adds a model-properties sheet with
// its pages already visited. Message boxes and help requests are recorded, so tests can check both
// what was shown and that nothing was. Windows are taken down before the document whose fields
// they are bound to.
class IdentityWindowsTest : public ::testing::Test {
protected:
    // Resources are registered and the document is made current before a test creates a sheet,
    // because the sheet finds its templates and its fields through them. If the host window cannot
    // be created, the ASSERT keeps the test body from running, but TearDown still runs.
    void SetUp() override
    {
        RegisterRadInfoWindowResources();
        RegisterMdfWindowResources();
        doc = std::make_unique<IdentityDoc>();
        doc->New();
        AfxMakeDocumentCurrent(doc.get());
        host = new CWnd;
        ASSERT_TRUE(host->CreateEx(0, WC_GENERIC, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700, nullptr, nullptr));
    }
    // The document goes last: the windows are destroyed and the waiting messages handled while its
    // fields still exist.
    void TearDown() override
    {
        host->DestroyWindow();
        delete host;
        win::PumpMessages();
        doc.reset();
    }

    // Shows every page of a sheet once, so that each is made and bound.
    static void VisitPages(CPropertySheet* sheet)
    {
        // Going backwards leaves page 0 active, which later steps count on when they use controls
        // of the first page. With four pages the order is 3, 2, 1, 0.
        for (int i = sheet->GetPageCount() - 1; i >= 0; --i) sheet->SetActivePage(i);
    }

    std::unique_ptr<IdentityDoc> doc;
    CWnd* host = nullptr;
    // Declared in the fixture, so boxes shown during SetUp are recorded too; a test that expects
    // none must start from a cleared list.
    win::ScopedRecordingMessageBoxes boxes;
    win::ScopedRecordingHelp help;
};

// ---- Radio information -------------------------------------------------------------------------------

TEST_F(IdentityWindowsTest, APortableShowsThreePagesAMobileFour)
{
    // The new document describes a portable, so no capability has to be set for the first half.
    auto* sheet = new CRadInfoPSheet(ID_FUNC_RADINFO, IDS_RADINFO_BLOCK, host, 0);
    EXPECT_EQ(sheet->GetPageCount(), 3);
    EXPECT_EQ(TabTitles(sheet), (std::vector<std::string>{"Общ.", "Учетная информация", "Диапазон частот"}));
    // Masking and comparing with the same value demands that all three bits of the mask are set;
    // other style bits may have either value.
    EXPECT_EQ(::GetWindowLong(sheet->m_hWnd, GWL_STYLE) & 0x50040000, 0x50040000);
    sheet->DestroyWindow();

    // The sheet chooses its pages while it is being made, so the change needs a second sheet to
    // show.
    doc->caps.portable = 0;
    sheet = new CRadInfoPSheet(ID_FUNC_RADINFO, IDS_RADINFO_BLOCK, host, 0);
    ASSERT_EQ(sheet->GetPageCount(), 4);
    EXPECT_EQ(TabTitles(sheet).back(), "Мощность передачи");
    sheet->DestroyWindow();
}

// Walks the control table of each page and checks every entry against its window, its binding, its
// field and its dialog template. The document is made a mobile first, because only then does the
// sheet have the transmit-power page.
TEST_F(IdentityWindowsTest, EveryRadioInformationEditShowsItsField)
{
    doc->caps.portable = 0;
    auto* sheet = new CRadInfoPSheet(ID_FUNC_RADINFO, IDS_RADINFO_BLOCK, host, 0);
    // A page's controls exist and are bound only after the page was shown, so the loop below needs
    // this call.
    VisitPages(sheet);
    int bound = 0;
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
        CPropertyPage* page = sheet->GetPage(i);
        const win::DialogTemplate* t = win::FindDialog(page->m_nIDTemplate);
        ASSERT_NE(t, nullptr);
        for (const RadInfoControl& c : GetRadInfoPageControls(page->m_nIDTemplate)) {
            HWND edit = ::GetDlgItem(page->m_hWnd, static_cast<int>(c.ctrlId));
            ASSERT_NE(edit, nullptr) << c.ctrlId;
            EXPECT_EQ(win::WindowFromHandle(edit)->kind, win::Kind::Edit) << c.ctrlId;
            CudCtrlBinding* binding = BindingOf(edit);
            ASSERT_NE(binding, nullptr) << c.ctrlId;
            ASSERT_TRUE(binding->IsConnected()) << c.ctrlId;
            EXPECT_EQ(binding->GetConnectInfo()->GetFieldKey(), c.fieldKey) << c.ctrlId;
            // Without a format the edit shows the plain field text, which is why the text
            // comparison below can use udFieldText directly.
            EXPECT_EQ(binding->GetConnectInfo()->GetFormat(), nullptr) << c.ctrlId;
            const Am_Object field = doc->Field(RADINFO_PART, c.fieldKey);
            EXPECT_EQ(win::GetText(edit), udFieldText(field)) << c.ctrlId;
            // The template: read-only edits except the transmit-power page.
            const bool readOnlyTemplate = page->m_nIDTemplate != IDD_RADINFO_TXPOWER;
            // Read-only state is taken from the template, not from the live window, so it checks
            // the resource itself. Items with other ids are passed over.
            for (const win::DialogItem& item : t->items) {
                if (item.id == static_cast<int>(c.ctrlId)) {
                    EXPECT_EQ((item.style & ES_READONLY) != 0, readOnlyTemplate) << c.ctrlId;
                }
            }
            ++bound;
        }
    }
    // Guards against empty control tables, with which the loops above would pass without checking
    // anything. The pages hold 3 + 8 + 2 + 2 = 15 edits.
    EXPECT_EQ(bound, 15);
    // A new codeplug shows its first values.
    HWND firmware = ::GetDlgItem(sheet->GetPage(0)->m_hWnd, 2412);
    EXPECT_EQ(win::GetText(firmware), "Неизвестно");
    EXPECT_EQ(win::GetText(::GetDlgItem(sheet->GetPage(0)->m_hWnd, 2287)), "A00AAA1AA1AA0000");
    // The edits follow their fields.
    doc->Field(RADINFO_PART, RADINFO_SERIAL).Set(SLOT_VALUE, "123ABC4567");
    // The value was set in the database only; the edit shows it with no page switch or reload in
    // between.
    EXPECT_EQ(win::GetText(::GetDlgItem(sheet->GetPage(0)->m_hWnd, 2291)), "123ABC4567");
    sheet->DestroyWindow();
    // Checked after the sheet is gone, so a message raised while closing it would count as well.
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(IdentityWindowsTest, ThePagesAnswerHelpWithTheirDialogTopics)
{
    auto* sheet = new CRadInfoPSheet(ID_FUNC_RADINFO, IDS_RADINFO_BLOCK, host, 0);
    // The second page is made active first, to show that the sheet passes the request to the
    // active page and not to the first one.
    sheet->SetActivePage(1);
    EXPECT_EQ(::SendMessage(sheet->m_hWnd, WM_TAVIK_HELPREQUEST, 0, 0), 1);
    ASSERT_EQ(help.requests.size(), 1u);
    EXPECT_EQ(help.requests[0].command, static_cast<UINT>(HELP_CONTEXT));
    // The topic is the dialog number added to 0x20000.
    EXPECT_EQ(help.requests[0].context, 0x20000u + IDD_RADINFO_TRACK);
    sheet->DestroyWindow();
}

TEST_F(IdentityWindowsTest, TheRadioInformationRepresentationNamesEveryControl)
{
    struct Expected {
        UINT dialog;
        UINT title;
        std::vector<std::pair<UINT, UINT>> controls; // control, field-name string
    };
    const std::vector<Expected> portable = {
        {2260, 9125, {{2412, 2766}, {2291, 9114}, {2287, 9115}}},
        {2284, 9126, {{2288, 9116}, {2294, 9118}, {9813, 9117}, {9812, 9119}, {2289, 9120}, {9810, 9131}, {2292, 9121}, {9811, 9132}}},
        {2262, 9248, {{9814, 9123}, {9815, 9124}}},
    };
    for (bool mobile : {false, true}) {
        doc->caps.portable = mobile ? 0 : 1;
        // The map is emptied before each registration, so that the mobile pass cannot find the
        // representation left by the portable pass.
        doc->GetWinIDMap().RemoveAll();
        RegisterRadInfoWinReps(*doc);
        // The lookup goes through the global accessor and not through doc, so it also shows that
        // the current document's map was the one filled.
        CUiWinRep* sheet = QelGetWinIDMap().GetWinRep(ID_FUNC_RADINFO);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->GetRepKind(), UI_REP_SHEET);
        EXPECT_EQ(sheet->GetNameId(), 9113u);
        std::vector<Expected> expected = portable;
        // A mobile has the same three pages in the same order, followed by the transmit-power
        // page.
        if (mobile) expected.push_back({9018, 2711, {{4046, 2709}, {4047, 2710}}});
        ASSERT_EQ(sheet->GetPageReps().size(), expected.size()) << mobile;
        for (size_t i = 0; i < expected.size(); ++i) {
            const CUiWinRep& page = *sheet->GetPageReps()[i];
            EXPECT_EQ(page.GetTemplateId(), expected[i].dialog);
            EXPECT_EQ(page.GetNameId(), expected[i].title);
            std::vector<std::pair<UINT, UINT>> seen;
            for (const auto& c : page.GetCtrlReps()) {
                auto* single = dynamic_cast<const CUiSCtrlRep*>(c.get());
                ASSERT_NE(single, nullptr);
                EXPECT_EQ(single->GetCtrlType(), CUiCtrlRep::CT_EDIT);
                seen.emplace_back(single->GetCtrlId(), single->GetNameId());
            }
            // Vectors are compared, so the order of the controls matters as well as their ids and
            // names.
            EXPECT_EQ(seen, expected[i].controls) << expected[i].dialog;
        }
    }
}

// ---- Model properties ------------------------------------------------------------------------------

class MdfWindowTest : public IdentityWindowsTest {
protected:
    // Visiting both pages binds all controls, so that tests can reach either page without showing
    // it first.
    void SetUp() override
    {
        IdentityWindowsTest::SetUp();
        sheet = new CMdfPSheet(ID_FUNC_MDF, IDS_MDF_BLOCK, host, 0);
        VisitPages(sheet);
        // Leaving a page writes its controls; the binding layer still tells
        // the user of the display type's (read-only) combo box at that
        // moment, which the test below shows. The other tests start after it.
        boxes.shown.clear();
    }
    void TearDown() override
    {
        // The sheet goes before its host and the document. A test that has destroyed the sheet
        // itself sets the pointer to null, and then nothing is done here.
        if (sheet && ::IsWindow(sheet->m_hWnd)) sheet->DestroyWindow();
        IdentityWindowsTest::TearDown();
    }
    // Finds the page by its template number, so callers do not depend on the page order. The page
    // must have been shown, or it has no window to search; null means that the sheet has no such
    // page or the page no such control.
    HWND Control(UINT dialog, UINT id) const
    {
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            if (sheet->GetPage(i)->m_nIDTemplate == dialog) return ::GetDlgItem(sheet->GetPage(i)->m_hWnd, static_cast<int>(id));
        return nullptr;
    }
    // Takes a snapshot of every model property as text, by slot key. It goes through the field
    // table and not the controls, so fields that have no control are covered too.
    std::map<Am_Slot_Key, std::string> AllValues()
    {
        std::map<Am_Slot_Key, std::string> values;
        std::size_t count = 0;
        const MdfFieldInfo* fields = GetMdfFields(count);
        for (std::size_t i = 0; i < count; ++i) values[fields[i].slot] = udFieldText(doc->Field(MDF_PART, fields[i].slot));
        return values;
    }

    CMdfPSheet* sheet = nullptr;
};

TEST_F(MdfWindowTest, EveryControlShowsItsModelProperty)
{
    EXPECT_EQ(TabTitles(sheet), (std::vector<std::string>{"Базов.", "Режимы работы HSS"}));
    int bound = 0;
    for (UINT dialog : {IDD_MDF_BASIC, IDD_MDF_HSS}) {
        for (const MdfControl& c : GetMdfPageControls(dialog)) {
            HWND control = Control(dialog, c.ctrlId);
            ASSERT_NE(control, nullptr) << c.ctrlId;
            CudCtrlBinding* binding = BindingOf(control);
            ASSERT_NE(binding, nullptr) << c.ctrlId;
            ASSERT_TRUE(binding->IsConnected()) << c.ctrlId;
            EXPECT_EQ(binding->GetConnectInfo()->GetFieldKey(), c.fieldKey) << c.ctrlId;
            const Am_Object field = doc->Field(MDF_PART, c.fieldKey);
            const win::Window* w = win::WindowFromHandle(control);
            switch (w->kind) {
            case win::Kind::CheckBox:
                EXPECT_EQ(w->button.check == BST_CHECKED, field.Get(SLOT_VALUE).AsBool()) << c.ctrlId;
                break;
            case win::Kind::ComboBox:
                // The combo box counts from 0 and the field's list index from 1, so selection 2
                // stands for index 3.
                EXPECT_EQ(w->combo.curSel + 1, field.Get(SLOT_LIST_INDEX).AsInt()) << c.ctrlId;
                EXPECT_EQ(static_cast<int>(w->combo.items.size()), static_cast<int>(udFieldChoices(field).size())) << c.ctrlId;
                break;
            default:
                EXPECT_EQ(win::GetText(control), udFieldText(field)) << c.ctrlId;
                break;
            }
            ++bound;
        }
    }
    // These 31 controls and the four fields without one listed below make up the 35 model
    // properties.
    EXPECT_EQ(bound, 31);
    // The fields kept in the codeplug only have no control.
    for (Am_Slot_Key key : {4327u, 4333u, 4334u, 4336u})
        for (UINT dialog : {IDD_MDF_BASIC, IDD_MDF_HSS})
            for (const MdfControl& c : GetMdfPageControls(dialog)) EXPECT_NE(c.fieldKey, key);
}

TEST_F(MdfWindowTest, WhatTheUserChangesReachesTheModelProperties)
{
    // The old state is read first, because the click is judged by the value being reversed and not
    // by a fixed result.
    const bool conventional = doc->Value(MDF_PART, MDF_CNV_CAPABLE).AsBool();
    const int ergoType = doc->caps.ergoType;
    win::input::Click(Control(IDD_MDF_BASIC, 4159));
    EXPECT_EQ(doc->Value(MDF_PART, MDF_CNV_CAPABLE).AsBool(), !conventional);
    win::input::ChooseItem(Control(IDD_MDF_BASIC, 4162), 2);
    // Item 2 counted from 0 is list index 3. The database is read with the page still active, so
    // the choice must arrive without leaving the page.
    EXPECT_EQ(doc->Index(MDF_PART, MDF_ERGOTYPE), 3);
    sheet->SetActivePage(1);
    win::input::ChooseItem(Control(IDD_MDF_HSS, 4174), 1);
    EXPECT_EQ(doc->Index(MDF_PART, MDF_RINDO), 2);
    // A change elsewhere shows at once.
    doc->Field(MDF_PART, MDF_DTMF).Set(SLOT_VALUE, true);
    // The check box is on the first page while the second is active, so hidden pages follow their
    // fields too.
    EXPECT_EQ(::IsDlgButtonChecked(sheet->GetPage(0)->m_hWnd, 4155), static_cast<UINT>(BST_CHECKED));
    // The window changes the database only: the capabilities stay.
    EXPECT_EQ(doc->caps.ergoType, ergoType);
}

TEST_F(MdfWindowTest, TheResetButtonOnlyApologises)
{
    const auto before = AllValues();
    win::input::Click(Control(IDD_MDF_BASIC, IDC_MDF_RESET));
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Извините, эта кнопка действует только в режиме отладки. <улыбка>"}));
    // The whole snapshot is compared, so a reset of even one property would fail the test.
    EXPECT_EQ(AllValues(), before);
}

// Fails while the binding layer refuses to write back an unchanged choice of
// a combo box whose field is read-only (the display type): switching pages
// then shows "Это поле сейчас нельзя изменить.".
TEST_F(MdfWindowTest, SwitchingPagesShowsNoMessage)
{
    // VisitPages left page 0 active, so these two switches leave each page once.
    sheet->SetActivePage(1);
    sheet->SetActivePage(0);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
}

TEST_F(MdfWindowTest, TheSheetForwardsHelpToTheActivePage)
{
    EXPECT_EQ(::SendMessage(sheet->m_hWnd, WM_TAVIK_HELPREQUEST, 0, 0), 1);
    sheet->SetActivePage(1);
    EXPECT_EQ(::SendMessage(sheet->m_hWnd, WM_TAVIK_HELPREQUEST, 0, 0), 1);
    ASSERT_EQ(help.requests.size(), 2u);
    // 0x211A7 is 0x20000 plus 4519; the second page has the next number.
    EXPECT_EQ(help.requests[0].context, 0x211A7u);
    EXPECT_EQ(help.requests[1].context, 0x211A8u);
}

TEST_F(MdfWindowTest, AControlWhoseFieldIsMissingStaysUnbound)
{
    // The sheet made by SetUp is bound to the field, so it is destroyed before the field is
    // removed. The pointer is cleared in case the ASSERT below ends the test early.
    sheet->DestroyWindow();
    sheet = nullptr;
    doc->MakeContextCurrent();
    // The object is fetched before its removal, since it can no longer be found by key afterwards;
    // Remove_Part only detaches it, so the test destroys it at the end.
    Am_Object removed = doc->Field(MDF_PART, MDF_MAX_ZONES);
    ASSERT_TRUE(doc->GetDatabase().Get_Part(MDF_PART).Remove_Part(MDF_MAX_ZONES));
    // No page visit is needed here: the sheet opens on its first page, where both controls looked
    // up below are.
    sheet = new CMdfPSheet(ID_FUNC_MDF, IDS_MDF_BLOCK, host, 0);
    HWND edit = Control(IDD_MDF_BASIC, 4164);
    ASSERT_NE(edit, nullptr);
    CudCtrlBinding* binding = BindingOf(edit);
    // Having no binding and having an unconnected one are both accepted; what counts is that the
    // edit is not tied to a field.
    EXPECT_TRUE(!binding || !binding->IsConnected());
    EXPECT_FALSE(::IsWindowEnabled(edit));
    // The others are bound as ever.
    EXPECT_TRUE(BindingOf(Control(IDD_MDF_BASIC, 2379))->IsConnected());
    removed.Destroy();
}

}} // namespace
