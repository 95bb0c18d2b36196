// The table of a record set: rows are records, cells edit their fields, rows
// are appended, inserted, deleted and moved, and the table follows the set.
#include "tests/ud/ud_fixture.h"

#include "platform/win/dialog_units.h"

using namespace udtest;

namespace { namespace TAVIK_TEST_FILE {

// Shows a record set as a grid and checks that edits travel both ways. The fixture registers four
// column representations, then makes a RecTable, whose ConnectDB binds one row's cells to one
// record. The tests type into cells or send menu commands and read the document, or change the
// document and read the grid. The table and the Cell helper count rows and columns from 1, while
// the grid's input functions count from 0.
constexpr UINT WND_TABLE = 9010;

class RecTable : public CudRecTblDlg {
public:
    explicit RecTable(CWnd* parent) : CudRecTblDlg(WND_TABLE, 0, PART_SET, parent)
    {
        Create(UI_TBL_TEMPLATE_ID, parent);
    }
    BOOL ConnectDB(int row, const CDbParentArray& parents) override
    {
        PrepareColumnTable();
        // One access serves all cells of the row, so they stay on the same record.
        CDbObjAccessPtr access = GetRowAccess(PART_SET, row, parents);
        ConnectColumn(1, row, R_NAME, access);
        ConnectColumn(2, row, R_ON, access);
        ConnectColumn(3, row, R_COUNT, access);
        ConnectColumn(4, row, R_ON, access); // a bool in a text column is shown as 1/0
        return TRUE;
    }
    // Column 4 belongs to the application: HideColumn refuses it, though its cells are still bound
    // and can be read.
    BOOL IsHiddenByApplication(int column) override { return column == 4; }
    void PostNcDestroy() override
    {
        CudTblDlg::PostNcDestroy();
        delete this;
    }
};

class TableTest : public BindingTest {
protected:
    void SetUp() override
    {
        BindingTest::SetUp();
        // The table takes its columns from this representation, so it has to be registered before
        // RecTable is constructed, as the constructor creates the window.
        auto* rep = new CUiTblDlgRep(WND_TABLE, UI_TBL_TEMPLATE_ID, 0);
        rep->AddCtrlRep(new CUiTblColumnCtrlRep(1, 0, UI_COL_GENERAL, rep, UI_COLFLAG_PLAIN));
        rep->AddCtrlRep(new CUiTblColumnCtrlRep(2, 0, UI_COL_CHECKBOX, rep, UI_COLFLAG_PLAIN));
        rep->AddCtrlRep(new CUiTblColumnCtrlRep(3, 0, UI_COL_GENERAL, rep, UI_COLFLAG_PLAIN));
        rep->AddCtrlRep(new CUiTblColumnCtrlRep(4, 0, UI_COL_GENERAL, rep, UI_COLFLAG_PLAIN));
        QelAddWinRep(rep);
        table = new RecTable(host);
        grid = table->GetGridHwnd();
        ASSERT_NE(grid, nullptr);
    }
    std::string Cell(int row, int column) const { return win::GridGetCellText(grid, row - 1, column - 1); }
    // The index held by a reference field outside the set. It starts at 3 and shows whether
    // references follow their record when rows shift.
    int Ref() const { return CDbRecRefIndex(doc->GetDatabase().Get_Part(PART_REF).Get_Part(F_REF)).GetIndex(); }
    RecTable* table = nullptr;
    HWND grid = nullptr;
};

TEST_F(TableTest, RowsAreRecordsAndColumnsComeFromTheRepresentation)
{
    EXPECT_EQ(table->GetNoOfColumns(), 4);
    EXPECT_EQ(win::GridRowCount(grid), 3);
    // Index 1 is the second column, registered above as a check box.
    EXPECT_EQ(win::WindowFromHandle(grid)->grid.columns[1].kind, win::GridColumnKind::CheckBox);
    EXPECT_EQ(Cell(2, 1), "Запись 2");
    EXPECT_EQ(Cell(2, 2), "0");
    EXPECT_EQ(Cell(3, 3), "30");
}

TEST_F(TableTest, CellsWriteTheirFields)
{
    EXPECT_TRUE(win::input::EditGridCell(grid, 1, 0, "Вторая"));
    EXPECT_EQ(doc->RecField(2, R_NAME).Get(SLOT_VALUE).AsString(), "Вторая");
    EXPECT_TRUE(win::input::EditGridCell(grid, 0, 1, "1"));
    EXPECT_TRUE(doc->RecField(1, R_ON).Get(SLOT_VALUE).AsBool());
    EXPECT_EQ(Cell(1, 4), "1"); // the other cell of the same field follows
    EXPECT_TRUE(win::input::EditGridCell(grid, 2, 2, "31"));
    EXPECT_EQ(doc->RecField(3, R_COUNT).Get(SLOT_VALUE).AsInt(), 31);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(TableTest, RefusedCellKeepsTheFieldsValue)
{
    // The text is no whole number, so the write is refused, the cell goes back to "10" and one
    // message is shown.
    EXPECT_FALSE(win::input::EditGridCell(grid, 0, 2, "много"));
    EXPECT_EQ(doc->RecField(1, R_COUNT).Get(SLOT_VALUE).AsInt(), 10);
    EXPECT_EQ(Cell(1, 3), "10");
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], "Введите целое число.");
}

TEST_F(TableTest, CellsFollowTheirFields)
{
    // The field is changed directly, past the table, so the cell can show 77 only by following the
    // field.
    doc->RecField(2, R_COUNT).Set(SLOT_VALUE, 77);
    EXPECT_EQ(Cell(2, 3), "77");
    doc->RecField(2, R_COUNT).Set(SLOT_APPLICABLE, false);
    EXPECT_TRUE(table->IsReadOnly(2, 3));
    EXPECT_FALSE(win::input::EditGridCell(grid, 1, 2, "5"));
    doc->RecField(2, R_COUNT).Set(SLOT_APPLICABLE, true);
    EXPECT_FALSE(table->IsReadOnly(2, 3));
}

TEST_F(TableTest, AppendInsertDeleteAndMoveEditTheSetAndKeepReferencesInStep)
{
    // The reference stays with "Запись 3" throughout. Its index goes 3, 3 after the append, 4
    // after the insert above it, 2 after two rows above it are deleted, and 1 when row 1 moves
    // down past it.
    ASSERT_EQ(Ref(), 3);
    table->SendMessage(WM_COMMAND, ID_UI_REC_APPEND, 0);
    EXPECT_EQ(doc->Set().GetNumberOfRecords(), 4);
    EXPECT_EQ(win::GridRowCount(grid), 4);

    // The click makes row 1 current, and the insert puts the new record in front of it.
    win::input::ClickGridCell(grid, 0, 0);
    table->SendMessage(WM_COMMAND, ID_UI_REC_INSERT, 0);
    EXPECT_EQ(doc->Set().GetNumberOfRecords(), 5);
    EXPECT_EQ(Cell(2, 1), "Запись 1");
    EXPECT_EQ(Ref(), 4); // the referenced record moved down one
    // The set is full: appending does nothing.
    EXPECT_FALSE(table->CanAppend());
    table->SendMessage(WM_COMMAND, ID_UI_REC_APPEND, 0);
    EXPECT_EQ(doc->Set().GetNumberOfRecords(), 5);

    // Deleting rows 1 and 2 (asked first, answered OK).
    win::input::SelectGridRows(grid, 0, 1);
    // Rows 0 to 1 of the grid are the inserted record and "Запись 1", so "Запись 2" comes first
    // afterwards.
    table->SendMessage(WM_COMMAND, ID_UI_REC_DELETE, 0);
    EXPECT_EQ(doc->Set().GetNumberOfRecords(), 3);
    EXPECT_EQ(win::GridRowCount(grid), 3);
    EXPECT_EQ(Cell(1, 1), "Запись 2");
    EXPECT_EQ(Ref(), 2);
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(Shown().back(), "Удалить выбранные записи (2)?");

    // Moving row 1 down.
    win::input::SelectGridRows(grid, 0, 0);
    win::input::ClickGridCell(grid, 0, 0);
    table->SendMessage(WM_COMMAND, ID_UI_REC_MOVE_DOWN, 0);
    EXPECT_EQ(Cell(1, 1), "Запись 3");
    EXPECT_EQ(Cell(2, 1), "Запись 2");
    EXPECT_EQ(Ref(), 1);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(TableTest, DeleteThatIsCancelledOrBelowTheMinimumChangesNothing)
{
    // This answer to the question replaces the OK that the other tests rely on.
    boxes->answers = {IDCANCEL};
    win::input::ClickGridCell(grid, 0, 0);
    table->SendMessage(WM_COMMAND, ID_UI_REC_DELETE, 0);
    EXPECT_EQ(doc->Set().GetNumberOfRecords(), 3);
    // The set keeps at least one record.
    doc->Set().SetMinRecords(3);
    win::input::ClickGridCell(grid, 0, 0);
    // With three records and a minimum of three, not one may go.
    EXPECT_FALSE(table->CanDelete());
}

TEST_F(TableTest, TableFollowsStructuralEditsMadeElsewhere)
{
    doc->Set().InsertRecords(1, 1);
    EXPECT_EQ(win::GridRowCount(grid), 4);
    EXPECT_EQ(Cell(2, 1), "Запись 1");
    // Two records from number 1 go: the one just inserted and "Запись 1". Two of the four rows
    // remain.
    doc->Set().DeleteRecords(1, 2);
    EXPECT_EQ(win::GridRowCount(grid), 2);
    EXPECT_EQ(Cell(1, 1), "Запись 2");
    // Edits still reach the right record after the rows moved.
    EXPECT_TRUE(win::input::EditGridCell(grid, 0, 2, "5"));
    // Row 1 was row 2 at the start; a binding left on its old number would write to the wrong
    // record.
    EXPECT_EQ(doc->Set().GetRecord(1).Get_Part(R_COUNT).Get(SLOT_VALUE).AsInt(), 5);
}

TEST_F(TableTest, UserHidesColumnsButNotThoseTheApplicationKeeps)
{
    win::input::ClickGridCell(grid, 0, 2);
    // The command acts on the clicked cell's column: grid column 2 is table column 3.
    table->SendMessage(WM_COMMAND, ID_UI_COL_HIDE, 0);
    EXPECT_TRUE(table->IsColumnHidden(3));
    EXPECT_FALSE(table->HideColumn(4));
    // SetHidden is the program's own way of hiding, which "unhide all" must leave alone.
    table->SetHidden(1, TRUE);
    table->SendMessage(WM_COMMAND, ID_UI_COL_UNHIDE_ALL, 0);
    EXPECT_FALSE(table->IsColumnHidden(3));
    EXPECT_TRUE(table->IsColumnHidden(1)); // hidden by the program stays hidden
}

// The grid fills its table: in a window that lays the table out in pixels,
// those pixels turned into the dialog units the grid stands in; inside a
// dialog, dialog units throughout.
TEST_F(TableTest, TheGridFillsItsTableInTheGridsOwnUnits)
{
    // The destructor puts the default source back even when an ASSERT leaves the test early, so
    // later tests are not measured in these units.
    struct Units {
        // With base units of 7 by 13, a width in pixels becomes width * 4 / 7 dialog units and a
        // height becomes height * 8 / 13, rounded down. So 700 by 390 gives 400 by 240, and 638 by
        // 367 gives 364 by 225 (from 364.57 and 225.85).
        Units() { win::SetDialogBaseUnitsSource([](int) { return SIZE{7, 13}; }); }
        ~Units() { win::SetDialogBaseUnitsSource({}); }
    } units;
    win::DialogTemplate alone;
    alone.cx = 300;
    alone.cy = 200;
    const HWND outer = win::CreateDialogWindow(alone, nullptr, 0, 0, {});
    ASSERT_NE(outer, nullptr);
    // This table's parent is a dialog, so its size is already in dialog units and 200 by 100 must
    // come through unchanged.
    auto* inDialog = new RecTable(CWnd::FromHandle(outer));
    const struct {
        CWnd* table;
        int cx, cy;
        LONG gridCx, gridCy;
    } cases[] = {
        {table, 700, 390, 400, 240},
        {table, 638, 367, 364, 225},
        {inDialog, 200, 100, 200, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cx) + "x" + std::to_string(c.cy));
        ::MoveWindow(c.table->m_hWnd, 0, 0, c.cx, c.cy, TRUE);
        const RECT r = win::WindowFromHandle(::GetDlgItem(c.table->m_hWnd, static_cast<int>(UI_TBL_GRID_ID)))->rect;
        // With left and top at 0, right and bottom are the grid's width and height.
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.top, 0);
        EXPECT_EQ(r.right, c.gridCx);
        EXPECT_EQ(r.bottom, c.gridCy);
    }
    ::DestroyWindow(outer);
}

}} // namespace
