// Record pages, record dialogs and table pages follow the record the window
// shows, and swap their record accesses as the window moves.
#include "tests/ud/ud_fixture.h"

using namespace udtest;

namespace { namespace TAVIK_TEST_FILE {

// Binds windows to one record at a time and checks that controls, table cells and document stay in
// step. A sheet or dialog starts at record 1; NavigateToRecord connects its contents again for the
// new number, through ConnectDB for the pages and the dialog and ConnectDbColumns for the grid.
// The tests then change values through the controls and read the document's fields. The sheet, the
// dialog and the table page's grid need their window representations and templates registered by
// the fixture before they are made.
class RecPage : public CudRecPage {
public:
    RecPage() : CudRecPage(DLG_REC) {}
    BOOL ConnectDB(int recNum, const CDbParentArray& parents) override
    {
        CDbObjAccessPtr access = GetRecordAccess(PART_SET, recNum, parents);
        lastAccess = access;
        ++connects;
        ConnectCtrl(31, R_NAME, access);
        ConnectCtrl(32, R_ON, access);
        ConnectCtrl(33, R_COUNT, access);
        return TRUE;
    }
    CDbObjAccessPtr lastAccess;
    int connects = 0;
};

class ChildGrid : public CudTblControlDlg {
public:
    explicit ChildGrid(CWnd* page) : CudTblControlDlg(9003, 0, PART_SET, page) {}
    // Builds the table for the children of record recNum: finds their set through the parent
    // chain, sizes the table to it, then binds column 1 of each row to that child's label.
    BOOL ConnectDbColumns(int recNum, const CDbParentArray& parents) override
    {
        m_nTblPartKey = R_CHILDREN;
        // The shown record is the last parent of its children. For record 2 the chain ends in 2,
        // and the rows read "2.1" and "2.2".
        CDbParentArray chain = copyArray(parents);
        chain.push_back(recNum);
        const CDbPath* path = dbGetPathMap().Find(R_CHILDREN);
        m_nNumRecParents = path ? path->numRecordParents : 0;
        m_pObjAccess = std::make_shared<CDbObjAccess>(path, chain);
        CDbRecSet set = m_pObjAccess->GetRecSet();
        ResetTable(set.GetMaxRecords(), set.GetNumberOfRecords(), set.GetMinRecords(), 0);
        RegisterWithDbRecSet(1);
        PrepareColumnTable();
        for (int i = 1; i <= set.GetNumberOfRecords(); ++i) {
            // An access already kept for R_CHILDREN is aimed at the current chain and row; a new
            // one is made and added when none is found. Either way it stands at row i before the
            // field access is taken from it below.
            CDbObjAccessPtr rec = GetObjAccess(R_CHILDREN);
            if (rec) {
                rec->SetParentArray(chain);
                // The cast relies on the access kept under R_CHILDREN being a CDbRecordAccess,
                // which is the type added in the other branch.
                static_cast<CDbRecordAccess*>(rec.get())->SetRecNum(i);
            } else {
                rec = std::make_shared<CDbRecordAccess>(path, i, chain);
                AddObjAccess(R_CHILDREN, rec);
            }
            ConnectDbField(1, i, OprtnType(), ColumnFieldAccess(1, C_LABEL, rec));
            SetMask(1, new CUiMaskNum);
        }
        return TRUE;
    }
};

class TblPage : public CudTblPage {
public:
    TblPage() : CudTblPage(DLG_TBLPAGE) {}
    BOOL OnInitDialog() override
    {
        CudTblPage::OnInitDialog();
        grid = new ChildGrid(this);
        // The grid gets its representation before its window is created. The lookup needs window
        // 9003 and its table page registered, which RecordTest::SetUp does.
        grid->SetWinRep(QelGetWinIDMap().GetWinRep(9003)->FindPageRep(DLG_TBLPAGE));
        grid->Create(UI_TBL_TEMPLATE_ID, this);
        return TRUE;
    }
    ChildGrid* grid = nullptr;
};

class RecSheet : public CudRecPSheet {
public:
    explicit RecSheet(CWnd* parent) : CudRecPSheet(9003, 0, PART_SET, parent, 1, 0)
    {
        // Both pages are in the sheet before Create makes its window.
        AddPage(page = new RecPage);
        AddPage(tblPage = new TblPage);
        Create(parent, WS_CHILD | WS_VISIBLE | WS_THICKFRAME, 0);
    }
    void PostNcDestroy() override
    {
        // The sheet is made with new and frees itself when its window is gone. The base class
        // finishes first, then the pages go, and "delete this" comes last because no member may be
        // touched after it.
        CUiPSheet::PostNcDestroy();
        DeletePages();
        delete this;
    }
    RecPage* page;
    TblPage* tblPage;
};

class RecDlg : public CXchgRecDlg {
public:
    // Create runs inside RecDlg's own constructor, so virtual calls made from it already reach the
    // ConnectDB below.
    explicit RecDlg(CWnd* parent) : CXchgRecDlg(9004, DLG_RECDLG, 0, PART_SET, 1, parent) { Create(DLG_RECDLG, parent); }
    BOOL ConnectDB(int recNum, const CDbParentArray& parents) override
    {
        CDbObjAccessPtr access = GetRecordAccess(PART_SET, recNum, parents);
        ConnectCtrl(31, R_NAME, access);
        ConnectCtrl(33, R_COUNT, access);
        CUiEdit* edit = CUiEdit::FromDlgItem(this, 33);
        if (edit) edit->SetMask(new CUiMaskNum);
        return TRUE;
    }
    void PostNcDestroy() override
    {
        CXchgDlg::PostNcDestroy();
        delete this;
    }
};

class RecordTest : public BindingTest {
protected:
    void SetUp() override
    {
        BindingTest::SetUp();
        // The page representation hangs on the sheet's and the column on the page's; the tree is
        // registered whole, before a test makes a sheet.
        auto* sheetRep = new CUiPsRep(9003, 9003, 0);
        auto* tblRep = new CUiPageWithTblRep(9003, DLG_TBLPAGE, 0, sheetRep);
        tblRep->AddCtrlRep(new CUiTblColumnCtrlRep(1, 0, UI_COL_GENERAL, tblRep, 0));
        QelAddWinRep(sheetRep);
    }
};

TEST_F(RecordTest, RecordPageFollowsTheCurrentRecord)
{
    auto* sheet = new RecSheet(host);
    RecPage* page = sheet->page;
    EXPECT_EQ(Text(page, 31), "Запись 1");
    EXPECT_EQ(Text(page, 33), "10");
    EXPECT_EQ(page->OprtnType(), UD_OP_CONNECT);

    sheet->NavigateToRecord(2);
    EXPECT_EQ(Text(page, 31), "Запись 2");
    EXPECT_EQ(page->OprtnType(), UD_OP_NAVIGATE);
    win::input::ReplaceText(Item(page, 33), "25");
    // Moving the focus away ends the edit, and the field is read after that.
    win::input::Focus(Item(page, 31));
    EXPECT_EQ(doc->RecField(2, R_COUNT).Get(SLOT_VALUE).AsInt(), 25);
    EXPECT_EQ(doc->RecField(1, R_COUNT).Get(SLOT_VALUE).AsInt(), 10);
    win::input::Click(Item(page, 32));
    EXPECT_TRUE(doc->RecField(2, R_ON).Get(SLOT_VALUE).AsBool());
    EXPECT_FALSE(doc->RecField(1, R_ON).Get(SLOT_VALUE).AsBool());
}

TEST_F(RecordTest, NavigationSwapsTheRecordAccess)
{
    auto* sheet = new RecSheet(host);
    RecPage* page = sheet->page;
    CDbObjAccessPtr first = page->lastAccess;
    // Three controls share one record access, so the page counts one registration, not three.
    EXPECT_EQ(page->GetRegistrationCount(), 1);
    sheet->NavigateToRecord(3);
    // The test still holds the first access, so a new one cannot have the same address by chance.
    EXPECT_NE(page->lastAccess, first);
    EXPECT_EQ(page->GetRegistrationCount(), 1);   // the old access was unregistered
    sheet->NavigateToRecord(1, UD_OP_KEEP_OLD);
    EXPECT_EQ(page->GetRegistrationCount(), 2);   // operation 3 leaves it registered
    EXPECT_EQ(Text(page, 31), "Запись 1");
}

TEST_F(RecordTest, TypedTextIsWrittenBeforeTheWindowMoves)
{
    auto* sheet = new RecSheet(host);
    RecPage* page = sheet->page;
    // The focus stays in the edit here, so the write to record 1 has to come from the navigation
    // itself.
    win::input::ReplaceText(Item(page, 31), "Новая");
    sheet->NavigateToRecord(2);
    EXPECT_EQ(doc->RecField(1, R_NAME).Get(SLOT_VALUE).AsString(), "Новая");
    EXPECT_EQ(Text(page, 31), "Запись 2");
}

TEST_F(RecordTest, TablePageShowsTheChildrenOfTheCurrentRecord)
{
    auto* sheet = new RecSheet(host);
    sheet->NavigateToRecord(2);
    // The table page is activated after the move and must show record 2, not the record the sheet
    // started with.
    sheet->SetActivePage(1);
    ChildGrid* grid = sheet->tblPage->grid;
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetNoOfRows(), 2);
    EXPECT_EQ(grid->GetCellText(1, 1), "2.1");
    EXPECT_EQ(grid->GetCellText(2, 1), "2.2");

    sheet->NavigateToRecord(3);
    EXPECT_EQ(grid->GetCellText(1, 1), "3.1");

    // Appending a row adds a child to record 3 only.
    grid->SendMessage(WM_COMMAND, ID_UI_REC_APPEND, 0);
    EXPECT_EQ(grid->GetNoOfRows(), 3);
    EXPECT_EQ(CDbRecSet(doc->Set().GetRecord(3).Get_Part(R_CHILDREN)).GetNumberOfRecords(), 3);
    EXPECT_EQ(CDbRecSet(doc->Set().GetRecord(2).Get_Part(R_CHILDREN)).GetNumberOfRecords(), 2);

    // The column's mask filters what is typed.
    HWND gridWnd = grid->GetGridHwnd();
    // Grid cells count from 0 while GetCellText counts from 1. The mask drops the letter, so "7a8"
    // is stored as "78".
    win::input::EditGridCell(gridWnd, 0, 0, "7a8");
    CDbRecSet kids(doc->Set().GetRecord(3).Get_Part(R_CHILDREN));
    EXPECT_EQ(kids.GetRecord(1).Get_Part(C_LABEL).Get(SLOT_VALUE).AsString(), "78");
}

TEST_F(RecordTest, RecordDialogBindsTheRecordItShows)
{
    auto* dialog = new RecDlg(host);
    EXPECT_EQ(Text(dialog, 31), "Запись 1");
    dialog->NavigateToRecord(3);
    EXPECT_EQ(Text(dialog, 31), "Запись 3");
    // The numeric mask set in ConnectDB drops the "x", leaving 42 for the int field.
    win::input::ReplaceText(Item(dialog, 33), "4x2");
    win::input::Focus(Item(dialog, 31));
    EXPECT_EQ(doc->RecField(3, R_COUNT).Get(SLOT_VALUE).AsInt(), 42);
    // Destroying the window leads to PostNcDestroy, which deletes the dialog; the pointer is dead
    // after this line.
    dialog->DestroyWindow();
}

}} // namespace
