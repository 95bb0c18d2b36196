// The control-head page (9009) and the auxiliary-control page (9003) on the
// headless window model: every control bound to its field with its message,
// format and mask, showing the field and writing what the user types, and
// the help topic of each page.
#include "tests/document/doc_fixture.h"

#include "common/edit_masks.h"
#include "radiocfg/auxctrl.h"
#include "radiocfg/ctrlhead.h"
#include "radiocfg/radcfg_windows.h"
#include "platform/ud/ud.h"
#include "platform/ui/ui_mask.h"
#include "platform/win/input.h"
#include "platform/win/services.h"
#include "platform/win/winuser.h"

#include <gtest/gtest.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace doctest;

// A sheet showing the two pages (no sheet of the program adds them yet).
class TestSheet : public CudNonRecPSheet {
public:
    explicit TestSheet(CWnd* parent) : CudNonRecPSheet(34001, 9420, parent, 0)
    {
        // The order of these calls fixes the page indices the tests rely on: 0 is the control
        // head, 1 the auxiliary control.
        AddPage(new CCtrlHeadPage);
        AddPage(new CRadCfgAccConnAuxCntrlPage);
        Create(parent, WS_CHILD | WS_VISIBLE | WS_THICKFRAME, 0);
    }
    // The sheet frees itself once its window is gone, so it must be created with new, and a caller
    // must not touch the pointer after DestroyWindow. The base handler runs first because it still
    // needs the object, and delete this has to stay the last statement.
    void PostNcDestroy() override
    {
        CUiPSheet::PostNcDestroy();
        DeletePages();
        delete this;
    }
};

class PagesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterStringsOnce();
        RegisterRadCfgPageResources();
        doc = std::make_unique<CTavikDoc>();
        doc->GetModelCaps().portable = 0;
        doc->GetModelCaps().displayType = 2;
        doc->GetModelCaps().russianSupport = 1;
        doc->SetCurUUID(GetRadioModels()[1].guid);
        ASSERT_TRUE(doc->OnNewDocument());
        // The document becomes current before the sheet exists, because the pages bind their
        // controls to its fields as they are built.
        doc->MakeContextCurrent();
        AfxMakeDocumentCurrent(doc.get());
        host = new CWnd;
        ASSERT_TRUE(host->CreateEx(0, WC_GENERIC, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700, nullptr,
                                   nullptr));
        sheet = new TestSheet(host);
        // A property page gets its window when it is first activated, and the tests look up
        // controls on both pages. Going from the last index down to 0 builds them both and leaves
        // the first page active.
        for (int i = sheet->GetPageCount() - 1; i >= 0; --i)
            sheet->SetActivePage(i);
    }
    void TearDown() override
    {
        // The sheet goes before its parent and deletes itself, while the host is a plain CWnd that
        // has to be deleted here. The current-document pointer is cleared before the document is
        // released, so it does not dangle between tests.
        sheet->DestroyWindow();
        host->DestroyWindow();
        delete host;
        win::PumpMessages();
        AfxMakeDocumentCurrent(nullptr);
        doc.reset();
    }

    std::unique_ptr<CTavikDoc> doc;
    CWnd* host = nullptr;
    TestSheet* sheet = nullptr;
    // As members, the two recorders are in place before SetUp runs, so a message box raised while
    // the pages are built is recorded too.
    win::ScopedRecordingMessageBoxes boxes;
    win::ScopedRecordingHelp help;
};

class AuxCtrlPages : public PagesFixture {};
class CtrlHeadPages : public PagesFixture {};

// Both pages in one table: the control head's two controls and the ten of
// the auxiliary control.
TEST_F(AuxCtrlPages, EveryControlOfBothPagesIsBoundAsItsTableSays)
{
    int bound = 0;
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
        CPropertyPage* page = sheet->GetPage(i);
        const Am_Slot_Key part = i == 0 ? CTRLHEAD_OBJ : AUXCTRL_OBJ;
        for (const RadCfgPageControl& c : GetRadCfgPageControls(page->m_nIDTemplate)) {
            HWND control = ::GetDlgItem(page->m_hWnd, static_cast<int>(c.ctrlId));
            ASSERT_NE(control, nullptr) << c.ctrlId;
            CudBoundCtrl* boundCtrl = CudBoundCtrl::FromHandle(control);
            ASSERT_NE(boundCtrl, nullptr) << c.ctrlId;
            CudCtrlBinding& binding = boundCtrl->Binding();
            ASSERT_TRUE(binding.IsConnected()) << c.ctrlId;
            EXPECT_EQ(binding.GetConnectInfo()->GetFieldKey(), c.fieldKey) << c.ctrlId;
            const CudFormat* format = binding.GetConnectInfo()->GetFormat();
            // A control without a format has a null pointer here, which counts as the table's
            // empty format string.
            EXPECT_EQ(format ? format->GetFormat() : std::string(), c.format) << c.ctrlId;
            const Am_Object field = Part(*doc, part).Get_Object(c.fieldKey);
            // The shown text is compared for edits alone; for other kinds of control the binding,
            // key and format checks have to do.
            if (win::WindowFromHandle(control)->kind == win::Kind::Edit) {
                EXPECT_EQ(win::GetText(control), udFieldText(field, format)) << c.ctrlId;
            }
            CUiEdit* edit = CUiEdit::FromDlgItem(page, static_cast<int>(c.ctrlId));
            // A control that is not a CUiEdit ends up with a null mask, so it passes as Mask::None
            // and fails if the table promises a mask.
            const CUiEditMask* mask = edit ? edit->GetMask() : nullptr;
            switch (c.mask) {
            case RadCfgPageControl::Mask::None: EXPECT_EQ(mask, nullptr) << c.ctrlId; break;
            case RadCfgPageControl::Mask::Hex:
                EXPECT_NE(dynamic_cast<const CUiMaskHex*>(mask), nullptr) << c.ctrlId;
                break;
            case RadCfgPageControl::Mask::Ascii14:
                EXPECT_NE(dynamic_cast<const CMaskAscii14*>(mask), nullptr) << c.ctrlId;
                break;
            default: ADD_FAILURE() << "no such mask on these pages: " << c.ctrlId; break;
            }
            ++bound;
        }
    }
    // The total, 2 + 10, keeps the loop from passing on an empty or shortened table.
    EXPECT_EQ(bound, 12);
    // The durations are range edits with their spins; the IDs show four hex digits.
    const std::vector<RadCfgPageControl> aux = GetRadCfgPageControls(IDD_RADCFG_AUXCTRL);
    EXPECT_EQ(aux[0].message, WM_XCHG_CONNECT_RANGE);
    EXPECT_EQ(aux[2].message, WM_XCHG_CONNECT);
    EXPECT_EQ(win::GetText(::GetDlgItem(sheet->GetPage(1)->m_hWnd, 2391)), "0000");
    EXPECT_EQ(win::GetText(::GetDlgItem(sheet->GetPage(1)->m_hWnd, 2449)), "1000");
    EXPECT_TRUE(boxes.shown.empty()) << ::testing::PrintToString(boxes.Texts());
}

TEST_F(AuxCtrlPages, AnIdTypedInHexReachesTheDatabase)
{
    sheet->SetActivePage(1);
    HWND onId = ::GetDlgItem(sheet->GetPage(1)->m_hWnd, 2391);
    // The typed text is hexadecimal, so the field must receive the number 0xABCD (43981). It gets
    // there through CommitControls, which is why the database is read after that call.
    ASSERT_TRUE(win::input::ReplaceText(onId, "ABCD"));
    EXPECT_TRUE(sheet->CommitControls());
    EXPECT_EQ(Part(*doc, AUXCTRL_OBJ).Get_Object(AUXCTRL_1_ON_ID).Get(SLOT_VALUE).AsLong(), 0xABCD);
}

TEST_F(CtrlHeadPages, TheKindChosenInItsListReachesTheDatabase)
{
    sheet->SetActivePage(0);
    // CB_SETCURSEL does not send CBN_SELCHANGE to the parent, so the notification is sent by hand
    // after the selection. Index 2 counts from zero and means the third entry.
    HWND kind = ::GetDlgItem(sheet->GetPage(0)->m_hWnd, 2476);
    ::SendMessage(kind, CB_SETCURSEL, 2, 0);
    ::SendMessage(sheet->GetPage(0)->m_hWnd, WM_COMMAND, MAKEWPARAM(2476, CBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(kind));
    sheet->CommitControls();
    EXPECT_EQ(Part(*doc, CTRLHEAD_OBJ).Get_Object(CTRLHEAD_KIND).Get(SLOT_VALUE).AsString(), "Универсальн.");
}

TEST_F(CtrlHeadPages, EachPageOpensItsHelpTopic)
{
    const UINT pages[] = {IDD_CTRLHEAD, IDD_RADCFG_AUXCTRL};
    for (int i = 0; i < 2; ++i) {
        // Clearing the list first makes the size check below count the requests of this page
        // alone.
        help.requests.clear();
        sheet->SetActivePage(i);
        EXPECT_EQ(::SendMessage(sheet->m_hWnd, WM_TAVIK_HELPREQUEST, 0, 0), 1);
        ASSERT_EQ(help.requests.size(), 1u);
        // Help contexts are the dialog's resource number on top of 0x20000, so page 9009 (0x2331)
        // gives 0x22331.
        EXPECT_EQ(help.requests[0].context, 0x20000u + pages[i]);
    }
}

}} // namespace
