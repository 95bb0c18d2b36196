// Feature windows in the main frame: opening a window or bringing it
// forward, walking the records of a single-record view, and switching
// between the record view and the table view of the same window.
#include "tests/ud/ud_fixture.h"

#include "platform/ui/ui_mainfrm.h"

using namespace udtest;

namespace { namespace TAVIK_TEST_FILE {

// This number is also a command: the message map of NameTblView takes it as a request for the
// record view.
constexpr UINT WND_RECORDS = 9020;
constexpr UINT WND_OBJECT = 9021;

class NamePage : public CudRecPage {
public:
    NamePage() : CudRecPage(DLG_REC) {}
    BOOL ConnectDB(int recNum, const CDbParentArray& parents) override
    {
        // Both controls share one access object, so they show the same record of the set. Check
        // box 32 of the template stays unconnected.
        CDbObjAccessPtr access = GetRecordAccess(PART_SET, recNum, parents);
        ConnectCtrl(31, R_NAME, access);
        ConnectCtrl(33, R_COUNT, access);
        return TRUE;
    }
};

class NameSheet : public CudRecPSheet {
public:
    explicit NameSheet(CWnd* parent) : CudRecPSheet(WND_RECORDS, 0, PART_SET, parent, 1, 0)
    {
        // The page goes in before Create, so the sheet already has it when its window is made.
        AddPage(new NamePage);
        Create(parent, WS_CHILD | WS_VISIBLE | WS_THICKFRAME, 0);
    }
    // The sheet lives on the heap and frees itself once its window is gone. The delete comes last
    // because no member may be touched after it.
    void PostNcDestroy() override
    {
        CUiPSheet::PostNcDestroy();
        DeletePages();
        delete this;
    }
};

class NameTable : public CudRecTblDlg {
public:
    explicit NameTable(CWnd* parent) : CudRecTblDlg(WND_RECORDS, 0, PART_SET, parent) { Create(UI_TBL_TEMPLATE_ID, parent); }
    BOOL ConnectDB(int row, const CDbParentArray& parents) override
    {
        // Column 1 is the column number that ViewsTest::SetUp registers for this window; the two
        // must agree.
        ConnectColumn(1, row, R_NAME, GetRowAccess(PART_SET, row, parents));
        return TRUE;
    }
    void PostNcDestroy() override
    {
        CudTblDlg::PostNcDestroy();
        delete this;
    }
};

// The views are created by MFC from their runtime class and get no arguments, so they find the
// template to switch to here. The fixture owns both templates, and these pointers are good only
// while a ViewsTest is set up.
CDocTemplate* g_recTemplate = nullptr;
CDocTemplate* g_tblTemplate = nullptr;

class NameRecView : public CudSingleRecVw {
    DECLARE_DYNCREATE(NameRecView)
public:
    void OnInitialUpdate() override
    {
        // The sheet is in m_pChildWnd before the base class runs its initial update, which can
        // then find it there. Sheet() relies on nothing else being stored in that member.
        m_pChildWnd = new NameSheet(this);
        CudSingleRecVw::OnInitialUpdate();
    }
    NameSheet* Sheet() const { return static_cast<NameSheet*>(m_pChildWnd); }

protected:
    DECLARE_MESSAGE_MAP()
    void OnTable();
};

class NameTblView : public CudTblVw {
    DECLARE_DYNCREATE(NameTblView)
public:
    void OnInitialUpdate() override
    {
        m_pChildWnd = new NameTable(this);
        CudTblVw::OnInitialUpdate();
    }

protected:
    DECLARE_MESSAGE_MAP()
    void OnSingle() { SwitchToView(g_recTemplate, RUNTIME_CLASS(NameRecView)); }
};

// OnTable is defined out here because it names NameTblView, which has to be declared first;
// OnSingle can stay inline, as NameRecView comes before it.
IMPLEMENT_DYNCREATE(NameRecView, CudSingleRecVw)
BEGIN_MESSAGE_MAP(NameRecView, CudSingleRecVw)
    ON_COMMAND(ID_UI_VIEW_TABLE, OnTable)
END_MESSAGE_MAP()
void NameRecView::OnTable() { SwitchToView(g_tblTemplate, RUNTIME_CLASS(NameTblView)); }

IMPLEMENT_DYNCREATE(NameTblView, CudTblVw)
BEGIN_MESSAGE_MAP(NameTblView, CudTblVw)
    ON_COMMAND(ID_UI_VIEW_SINGLE_RECORD, OnSingle)
    ON_COMMAND(WND_RECORDS, OnSingle)
END_MESSAGE_MAP()

class ViewsTest : public BindingTest {
protected:
    void SetUp() override
    {
        BindingTest::SetUp();
        // MFC deletes a document when its last frame closes unless this flag is off. The fixture
        // holds this one in a unique_ptr, so it would be deleted twice.
        doc->m_bAutoDelete = FALSE;
        app = std::make_unique<CWinApp>("Tavik");
        auto* tblRep = new CUiTblDlgRep(WND_RECORDS, UI_TBL_TEMPLATE_ID, 0);
        tblRep->AddCtrlRep(new CUiTblColumnCtrlRep(1, 0, UI_COL_GENERAL, tblRep, 0));
        QelAddWinRep(tblRep);
        // The two templates share the resource id and document class and differ in child frame and
        // view, which is what lets one window switch between them.
        recTemplate = std::make_unique<CUiRecMultiDocTemplate>(9844, RUNTIME_CLASS(CudXchgDoc), RUNTIME_CLASS(CUiSRecMChWnd),
                                                               RUNTIME_CLASS(NameRecView));
        tblTemplate = std::make_unique<CUiRecMultiDocTemplate>(9844, RUNTIME_CLASS(CudXchgDoc), RUNTIME_CLASS(CUiMRecMChWnd),
                                                               RUNTIME_CLASS(NameTblView));
        g_recTemplate = recTemplate.get();
        g_tblTemplate = tblTemplate.get();
        frame = new CUiMFrmWnd;
        ASSERT_TRUE(frame->LoadFrame(164, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
        app->m_pMainWnd = frame;
    }
    // Windows go first, then the templates, and the document last in the base class, so the views
    // never outlive what they point at. The frame is not deleted here, since an MFC frame window
    // deletes itself when its window is destroyed.
    void TearDown() override
    {
        if (frame && ::IsWindow(frame->m_hWnd)) frame->DestroyWindow();
        win::PumpMessages();
        app->m_pMainWnd = nullptr;
        frame = nullptr;
        recTemplate.reset();
        tblTemplate.reset();
        app.reset();
        BindingTest::TearDown();
    }
    // Gives null when the active view is of another class, such as the table, so callers check it
    // after a switch.
    NameRecView* RecView(CFrameWnd* f) const { return DYNAMIC_DOWNCAST(NameRecView, f->GetActiveView()); }
    // Reads the text of the control on the page, not the database, so a view that was not
    // refreshed is noticed.
    std::string NameShown(NameRecView* view) const
    {
        return win::GetText(::GetDlgItem(view->Sheet()->GetPage(0)->m_hWnd, 31));
    }

    std::unique_ptr<CWinApp> app;
    std::unique_ptr<CDocTemplate> recTemplate;
    std::unique_ptr<CDocTemplate> tblTemplate;
    CUiMFrmWnd* frame = nullptr;
};

TEST_F(ViewsTest, ShowingAWindowOpensItOnceThenBringsItForward)
{
    CFrameWnd* first = QelShowMDIChildWnd(g_recTemplate, WND_RECORDS, doc.get());
    ASSERT_NE(first, nullptr);
    CFrameWnd* again = QelShowMDIChildWnd(g_recTemplate, WND_RECORDS, doc.get());
    EXPECT_EQ(first, again);
    EXPECT_EQ(frame->GetMDIChildren().size(), 1u);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CUiMChWnd, first)->GetWindowId(), WND_RECORDS);
    // The active document is taken when none is given; a record number shows that record.
    CFrameWnd* third = QelShowMDIChildWnd(g_recTemplate, WND_RECORDS, nullptr, 3);
    EXPECT_EQ(third, first);
    EXPECT_EQ(RecView(first)->GetCurRecord(), 3);
    EXPECT_EQ(NameShown(RecView(first)), "Запись 3");
}

TEST_F(ViewsTest, RecordViewWalksAddsAndDeletesRecords)
{
    CFrameWnd* f = QelShowMDIChildWnd(g_recTemplate, WND_RECORDS, doc.get());
    NameRecView* view = RecView(f);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetCurRecord(), 1);
    EXPECT_EQ(win::GetText(::GetDlgItem(view->m_hWnd, ID_UI_REC_STATUS)), "Запись 1 из 3");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(view->m_hWnd, ID_UI_REC_PREV)));

    win::input::Click(::GetDlgItem(view->m_hWnd, ID_UI_REC_NEXT));
    EXPECT_EQ(view->GetCurRecord(), 2);
    EXPECT_EQ(NameShown(view), "Запись 2");
    win::input::Click(::GetDlgItem(view->m_hWnd, ID_UI_REC_LAST));
    EXPECT_EQ(NameShown(view), "Запись 3");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(view->m_hWnd, ID_UI_REC_NEXT)));

    win::input::Click(::GetDlgItem(view->m_hWnd, ID_UI_REC_APPEND));
    // The set starts with 3 records and may hold 5, so there is room for a fourth. Its name is
    // empty because the record prototype has an empty one.
    EXPECT_EQ(doc->Set().GetNumberOfRecords(), 4);
    EXPECT_EQ(view->GetCurRecord(), 4);
    EXPECT_EQ(NameShown(view), "");

    win::input::Click(::GetDlgItem(view->m_hWnd, ID_UI_REC_DELETE));
    EXPECT_EQ(doc->Set().GetNumberOfRecords(), 3);
    // Record 4 was the last, so nothing moves up into its place and the view steps back to record
    // 3.
    EXPECT_EQ(view->GetCurRecord(), 3);
    EXPECT_EQ(NameShown(view), "Запись 3");
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(ViewsTest, RecordViewStaysOnItsRecordWhenOthersMove)
{
    CFrameWnd* f = QelShowMDIChildWnd(g_recTemplate, WND_RECORDS, doc.get(), 2);
    NameRecView* view = RecView(f);
    // The new record goes in front, so the order is new, 1, 2, 3 and "Запись 2" moves from place 2
    // to 3. Deleting place 3 below leaves new, 1, 3, which puts "Запись 3" where the view stands.
    doc->Set().InsertRecords(1, 1);
    EXPECT_EQ(view->GetCurRecord(), 3);
    EXPECT_EQ(NameShown(view), "Запись 2");
    // The record shown is deleted: the view shows the record now at its place.
    doc->Set().DeleteRecords(3, 1);
    EXPECT_EQ(view->GetCurRecord(), 3);
    EXPECT_EQ(NameShown(view), "Запись 3");
}

TEST_F(ViewsTest, SwitchingBetweenRecordAndTableViewKeepsTheRecord)
{
    CFrameWnd* f = QelShowMDIChildWnd(g_recTemplate, WND_RECORDS, doc.get(), 2);
    f->SendMessage(WM_COMMAND, ID_UI_VIEW_TABLE, 0);
    win::PumpMessages();
    auto* tbl = DYNAMIC_DOWNCAST(CudTblVw, f->GetActiveView());
    ASSERT_NE(tbl, nullptr);
    EXPECT_EQ(tbl->GetCurRecord(), 2);
    EXPECT_EQ(tbl->GetTblDlg()->GetCellText(3, 1), "Запись 3");
    // Record commands of the frame reach the table.
    win::input::ClickGridCell(tbl->GetTblDlg()->GetGridHwnd(), 2, 0);
    f->SendMessage(WM_COMMAND, ID_UI_VIEW_SINGLE_RECORD, 0);
    win::PumpMessages();
    NameRecView* view = RecView(f);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetCurRecord(), 3);
    EXPECT_EQ(NameShown(view), "Запись 3");
    EXPECT_EQ(DYNAMIC_DOWNCAST(CUiMChWnd, f)->GetFrameTemplate(), g_recTemplate);
    // One view in the frame, as before.
    int views = 0;
    // GetNextView moves pos on and makes it null after the last view. A count of 1 shows that the
    // replaced views were detached from the document.
    for (POSITION pos = doc->GetFirstViewPosition(); pos;) {
        doc->GetNextView(pos);
        ++views;
    }
    EXPECT_EQ(views, 1);
}

TEST_F(ViewsTest, TypedTextIsWrittenBeforeAMenuCommandRuns)
{
    CFrameWnd* f = QelShowMDIChildWnd(g_recTemplate, WND_RECORDS, doc.get());
    NameRecView* view = RecView(f);
    HWND edit = ::GetDlgItem(view->Sheet()->GetPage(0)->m_hWnd, 33);
    win::input::ReplaceText(edit, "99");
    // The test needs the edit to hold the focus with its text still pending; otherwise the write
    // could have happened already.
    ASSERT_EQ(::GetFocus(), edit);
    // Sending the command straight to the main frame leaves the focus where it is, unlike a click
    // on the button, so losing the focus cannot be what writes the text.
    frame->SendMessage(WM_COMMAND, ID_UI_REC_NEXT, 0);
    // Record 1 started at 10. Finding 99 there, and not in record 2, shows that the write came
    // before the move.
    EXPECT_EQ(doc->RecField(1, R_COUNT).Get(SLOT_VALUE).AsInt(), 99);
    EXPECT_EQ(view->GetCurRecord(), 2);
}

}} // namespace
