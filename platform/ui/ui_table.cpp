/*
 * Runs a table of records on top of the win:: grid. The grid numbers rows and columns from 0, the
 * methods here from 1, with 0 standing for none. OnInitDialog subclasses the grid, takes the
 * columns from the window's table rep and restores the saved layout; SaveLayout writes nothing
 * before that. Grid notifications enter through OnNotify and go on to the cell handlers, whose
 * defaults check the read-only mark and the column's mask. Row commands ask the Can... methods
 * both for the menu's state and when they run, then call AppendRows, InsertRows, DeleteRows or
 * MoveRows.
 */
#include "platform/ui/ui_table.h"

#include "platform/mfc/mfc_app.h"
#include "platform/ui/ui_frames.h"
#include "platform/ui/ui_mainfrm.h"
#include "platform/win/dialog_units.h"
#include "platform/win/resources.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

IMPLEMENT_DYNAMIC(CUiTblControlDlg, CDialog)

// The table's grid: the keyboard that comes to it (its window brought
// forward, Tab in a page) finds a current cell.
class CUiTblGrid : public CWnd {
public:
    explicit CUiTblGrid(CUiTblControlDlg& table) : m_table(table) {}

protected:
    DECLARE_MESSAGE_MAP()
    void OnSetFocus(CWnd* oldWnd)
    {
        CWnd::OnSetFocus(oldWnd);
        m_table.EnsureCurCell();
    }

private:
    // The table holds this object in m_pGrid, so the reference must not be used once the table is
    // gone.
    CUiTblControlDlg& m_table;
};

BEGIN_MESSAGE_MAP(CUiTblGrid, CWnd)
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

void uiRegisterFrameworkResources()
{
    // Later calls find the template already registered and do nothing, so this may be called
    // before each Create.
    if (!win::FindDialog(UI_TBL_TEMPLATE_ID)) {
        win::DialogTemplate t;
        t.id = UI_TBL_TEMPLATE_ID;
        t.cx = 290;
        t.cy = 126;
        t.style = WS_CHILD | WS_VISIBLE | DS_CONTROL | DS_SETFONT;
        t.items.push_back(win::dlg::Grid(static_cast<int>(UI_TBL_GRID_ID), 0, 0, 290, 126));
        win::RegisterDialog(t);
    }
}

BEGIN_MESSAGE_MAP(CUiTblControlDlg, CDialog)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_COMMAND(ID_UI_REC_APPEND, OnRecAppend)
    ON_COMMAND(ID_UI_REC_INSERT, OnRecInsert)
    ON_COMMAND(ID_UI_REC_DELETE, OnRecDelete)
    ON_COMMAND(ID_UI_REC_MOVE_UP, OnRecMoveUp)
    ON_COMMAND(ID_UI_REC_MOVE_DOWN, OnRecMoveDown)
    ON_COMMAND(ID_UI_COL_HIDE, OnColHide)
    ON_COMMAND(ID_UI_COL_UNHIDE_ALL, OnColUnhideAll)
    ON_UPDATE_COMMAND_UI_RANGE(ID_UI_REC_APPEND, ID_UI_COL_UNHIDE_ALL, OnUpdateRecCmd)
END_MESSAGE_MAP()

CUiTblControlDlg::CUiTblControlDlg() : CDialog(UI_TBL_TEMPLATE_ID, nullptr) {}

CUiTblControlDlg::CUiTblControlDlg(UINT windowId, CWnd* parent)
    : CDialog(UI_TBL_TEMPLATE_ID, parent), m_nWindowId(windowId)
{
}

CUiTblControlDlg::~CUiTblControlDlg() = default;

BOOL CUiTblControlDlg::Create(UINT templateId, CWnd* parent)
{
    // The dialog is made from a template found by its id, so the template must be registered
    // first.
    uiRegisterFrameworkResources();
    return CDialog::Create(templateId, parent);
}

BOOL CUiTblControlDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_pGrid) {
        m_pGrid = std::make_unique<CUiTblGrid>(*this);
        // If the grid control is missing, m_pGrid goes back to empty and does not stay as an
        // object without a window.
        if (!m_pGrid->SubclassDlgItem(UI_TBL_GRID_ID, this)) m_pGrid.reset();
    }
    // A rep that is already set is kept; otherwise the window id finds one, and with id 0 the
    // table gets no columns from here.
    if (!m_pWinRep && m_nWindowId) m_pWinRep = QelGetWinIDMap().GetTableRep(m_nWindowId);
    if (m_pWinRep) SetColumns(m_pWinRep->GetColumnReps());
    // Must follow SetColumns, because saved entries are matched to m_columns by position; with an
    // empty list none would be applied.
    RestoreLayout();
    return TRUE;
}

HWND CUiTblControlDlg::GetGridHwnd() const
{
    return m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(UI_TBL_GRID_ID)) : nullptr;
}

// Replaces all columns, and with them their masks and hidden flags, so masks have to be set again
// after this call. m_columns is filled even when there is no grid window yet; only the second half
// needs one.
void CUiTblControlDlg::SetColumns(const std::vector<const CUiCtrlRep*>& columnReps)
{
    m_columns.clear();
    for (const CUiCtrlRep* rep : columnReps) {
        Column c;
        c.nameId = rep->GetNameId();
        c.header = rep->GetName();
        // A rep of another class keeps the default type and flag of Column.
        if (const auto* col = dynamic_cast<const CUiTblColumnCtrlRep*>(rep)) {
            c.type = col->GetColumnType();
            c.flag = col->GetFlag();
        }
        m_columns.push_back(std::move(c));
    }
    HWND grid = GetGridHwnd();
    if (!grid) return;
    std::vector<win::GridColumn> cols;
    for (const Column& c : m_columns) {
        win::GridColumn g;
        g.header = c.header;
        // The check box type goes before the flag, so a check box column never becomes a list
        // whatever its flag says.
        if (c.type == UI_COL_CHECKBOX)
            g.kind = win::GridColumnKind::CheckBox;
        else if (c.flag == UI_COLFLAG_LIST)
            g.kind = win::GridColumnKind::DropDownList;
        else if (c.flag == UI_COLFLAG_COMBO)
            g.kind = win::GridColumnKind::EditableCombo;
        cols.push_back(g);
    }
    win::GridSetColumns(grid, cols);
}

const CUiTblControlDlg::Column* CUiTblControlDlg::ColumnAt(int column) const
{
    // With three columns, 1 to 3 find an entry, while 0 and 4 give null. Callers rely on that null
    // to reject a bad column number.
    if (column < 1 || column > static_cast<int>(m_columns.size())) return nullptr;
    return &m_columns[static_cast<size_t>(column - 1)];
}

CUiTblControlDlg::Column* CUiTblControlDlg::ColumnAt(int column)
{
    if (column < 1 || column > static_cast<int>(m_columns.size())) return nullptr;
    return &m_columns[static_cast<size_t>(column - 1)];
}

int CUiTblControlDlg::GetColumnType(int column) const
{
    const Column* c = ColumnAt(column);
    return c ? c->type : 0;
}

int CUiTblControlDlg::GetColumnFlag(int column) const
{
    const Column* c = ColumnAt(column);
    return c ? c->flag : 0;
}

int CUiTblControlDlg::GetNoOfRows() const
{
    HWND grid = GetGridHwnd();
    return grid ? win::GridRowCount(grid) : 0;
}

void CUiTblControlDlg::ResetTable(int maxRecNum, int count, int minRecNum, int)
{
    // The limits are stored before the grid is looked for, so they hold even if no window exists;
    // CanAppend and CanDelete read them.
    m_nMaxRecs = maxRecNum;
    m_nMinRecs = minRecNum;
    HWND grid = GetGridHwnd();
    if (!grid) return;
    if (count < 0) count = 0;
    win::GridSetRowCount(grid, count);
    for (int r = 0; r < count; ++r) {
        // Row 0 of the grid gets the header "1". Read-only marks left on rows from earlier
        // contents are cleared, so a caller has to set its own marks after this.
        win::GridSetRowHeader(grid, r, std::to_string(r + 1));
        for (int c = 0; c < GetNoOfColumns(); ++c) win::GridSetCellReadOnly(grid, r, c, false);
    }
}

void CUiTblControlDlg::ApplyColumn(int column)
{
    const Column* c = ColumnAt(column);
    HWND grid = GetGridHwnd();
    if (!c || !grid) return;
    // The program's hiding and the user's are kept apart, and the column shows only when both
    // flags are clear.
    win::GridSetColumnHidden(grid, column - 1, c->hiddenByProgram || c->hiddenByUser);
}

void CUiTblControlDlg::SetMask(int column, CUiEditMask* mask)
{
    Column* c = ColumnAt(column);
    if (!c) {
        // The table owns the mask from the moment of the call, so one meant for a column that does
        // not exist is deleted here. The caller must not use or delete it afterwards.
        delete mask;
        return;
    }
    c->mask.reset(mask);
}

CUiEditMask* CUiTblControlDlg::GetMask(int column) const
{
    const Column* c = ColumnAt(column);
    return c ? c->mask.get() : nullptr;
}

void CUiTblControlDlg::SetHidden(int column, BOOL hidden)
{
    Column* c = ColumnAt(column);
    if (!c) return;
    c->hiddenByProgram = hidden != FALSE;
    // Showing a column also drops the user's hiding, as otherwise it would stay out of sight.
    // Hiding it leaves the user's flag alone.
    if (!hidden) c->hiddenByUser = false;
    ApplyColumn(column);
}

BOOL CUiTblControlDlg::IsColumnHidden(int column) const
{
    const Column* c = ColumnAt(column);
    return (c && (c->hiddenByProgram || c->hiddenByUser)) ? TRUE : FALSE;
}

void CUiTblControlDlg::SetReadOnly(int row, int column, int readOnly)
{
    HWND grid = GetGridHwnd();
    if (grid && row >= 1 && column >= 1) win::GridSetCellReadOnly(grid, row - 1, column - 1, readOnly != 0);
}

BOOL CUiTblControlDlg::IsReadOnly(int row, int column) const
{
    win::Window* w = win::WindowFromHandle(GetGridHwnd());
    // A cell the grid does not have counts as not read-only.
    if (!w || row < 1 || column < 1 || row > static_cast<int>(w->grid.rows.size())) return FALSE;
    const auto& cells = w->grid.rows[static_cast<size_t>(row - 1)].cells;
    if (column > static_cast<int>(cells.size())) return FALSE;
    return cells[static_cast<size_t>(column - 1)].readOnly ? TRUE : FALSE;
}

void CUiTblControlDlg::SetCellText(int row, int column, const std::string& text)
{
    HWND grid = GetGridHwnd();
    if (grid && row >= 1 && column >= 1 && win::GridGetCellText(grid, row - 1, column - 1) != text)
        win::GridSetCellText(grid, row - 1, column - 1, text);
}

std::string CUiTblControlDlg::GetCellText(int row, int column) const
{
    HWND grid = GetGridHwnd();
    return (grid && row >= 1 && column >= 1) ? win::GridGetCellText(grid, row - 1, column - 1) : std::string();
}

void CUiTblControlDlg::SetColumnChoices(int column, const std::vector<std::string>& choices)
{
    win::Window* w = win::WindowFromHandle(GetGridHwnd());
    if (!w || column < 1 || column > static_cast<int>(w->grid.columns.size())) return;
    // GridSetColumn takes a whole column, so the current one is copied and only its choices
    // change; width and kind stay as they are.
    win::GridColumn col = w->grid.columns[static_cast<size_t>(column - 1)];
    if (col.choices == choices) return;
    col.choices = choices;
    win::GridSetColumn(w->handle, column - 1, col);
}

int CUiTblControlDlg::GetCurRow() const
{
    win::Window* w = win::WindowFromHandle(GetGridHwnd());
    // A negative curRow means there is no current row. It is answered as 0, which CanInsert and
    // CanMove take as none.
    return (w && w->grid.curRow >= 0) ? w->grid.curRow + 1 : 0;
}

std::vector<int> CUiTblControlDlg::GetSelectedRows() const
{
    std::vector<int> rows;
    win::Window* w = win::WindowFromHandle(GetGridHwnd());
    if (!w) return rows;
    for (size_t i = 0; i < w->grid.rows.size(); ++i)
        if (w->grid.rows[i].selected) rows.push_back(static_cast<int>(i) + 1);
    // With no row marked, the current one stands in, so a record can be deleted by just standing
    // on it. The list is empty only when there is no current row either.
    if (rows.empty() && w->grid.curRow >= 0) rows.push_back(w->grid.curRow + 1);
    return rows;
}

void CUiTblControlDlg::SetCurCell(int row, int column)
{
    HWND grid = GetGridHwnd();
    if (grid) win::GridSetCurrentCell(grid, row - 1, column - 1);
}

void CUiTblControlDlg::EnsureCurCell()
{
    win::Window* w = win::WindowFromHandle(GetGridHwnd());
    // A current cell that is already there is left alone, so coming back to the table does not
    // move the user.
    if (!w || w->grid.curRow >= 0) return;
    const auto& rows = w->grid.rows;
    const auto& columns = w->grid.columns;
    // Hidden rows and columns are passed over. If the first row is hidden and the second is not,
    // the cell lands in row 2; with nothing visible no cell is set.
    const auto row = std::find_if(rows.begin(), rows.end(), [](const win::GridRow& r) { return !r.hidden; });
    const auto column = std::find_if(columns.begin(), columns.end(), [](const win::GridColumn& c) { return !c.hidden; });
    if (row == rows.end() || column == columns.end()) return;
    const int r = static_cast<int>(row - rows.begin()) + 1, c = static_cast<int>(column - columns.begin()) + 1;
    SetCurCell(r, c);
    // Called directly, so that a derived table learns of the new cell without depending on
    // GRN_SELCHANGED.
    OnCurrentCellChanged(r, c);
}

// ---- Row questions ------------------------------------------------------------------------------

BOOL CUiTblControlDlg::CanAppend() { return GetNoOfRows() < m_nMaxRecs ? TRUE : FALSE; }
// Needs room for one more row and a current row to insert at, so an empty table can only be
// appended to.
BOOL CUiTblControlDlg::CanInsert() { return (CanAppend() && GetCurRow() > 0) ? TRUE : FALSE; }

BOOL CUiTblControlDlg::CanDelete()
{
    std::vector<int> rows = GetSelectedRows();
    if (rows.empty()) return FALSE;
    // With 5 rows and a minimum of 2, three selected rows may go (5 - 3 = 2) but four may not.
    return GetNoOfRows() - static_cast<int>(rows.size()) >= m_nMinRecs ? TRUE : FALSE;
}

BOOL CUiTblControlDlg::CanMove() { return (GetNoOfRows() > 1 && GetCurRow() > 0) ? TRUE : FALSE; }

BOOL CUiTblControlDlg::CanHide()
{
    win::Window* w = win::WindowFromHandle(GetGridHwnd());
    if (!w || w->grid.curCol < 0) return FALSE;
    int column = w->grid.curCol + 1;
    if (IsColumnHidden(column) || IsHiddenByApplication(column)) return FALSE;
    // The current column is counted too, so more than one must be visible for another to remain
    // after the hiding.
    int visible = 0;
    for (int c = 1; c <= GetNoOfColumns(); ++c)
        if (!IsColumnHidden(c)) ++visible;
    return visible > 1 ? TRUE : FALSE;
}

BOOL CUiTblControlDlg::CanUnhide()
{
    // Looks only at the user's flag: columns hidden by the program alone give the command nothing
    // to do.
    for (const Column& c : m_columns)
        if (c.hiddenByUser) return TRUE;
    return FALSE;
}

BOOL CUiTblControlDlg::HideColumn(int column)
{
    Column* c = ColumnAt(column);
    // Whether another column stays visible is not checked here; OnColHide asks CanHide for that
    // before it calls this.
    if (!c || c->hiddenByProgram || IsHiddenByApplication(column)) return FALSE;
    c->hiddenByUser = true;
    ApplyColumn(column);
    SaveLayout();
    return TRUE;
}

void CUiTblControlDlg::UnhideAllColumns()
{
    for (int column = 1; column <= GetNoOfColumns(); ++column) {
        Column* c = ColumnAt(column);
        // ColumnAt cannot give null here, as the loop keeps to valid numbers. A column the
        // application hides keeps its user flag and stays hidden.
        if (c->hiddenByUser && !IsHiddenByApplication(column)) {
            c->hiddenByUser = false;
            ApplyColumn(column);
        }
    }
    SaveLayout();
}

// ---- Cell exchange defaults ----------------------------------------------------------------------

BOOL CUiTblControlDlg::OnCellBeginEdit(int row, int column)
{
    return IsReadOnly(row, column) ? FALSE : TRUE;
}

BOOL CUiTblControlDlg::OnCellChar(int, int column, UINT ch, const std::string& text)
{
    CUiEditMask* mask = GetMask(column);
    // A column without a mask takes every character.
    if (!mask) return TRUE;
    return mask->AddChar(ch, CString(text), this) != 0 ? TRUE : FALSE;
}

BOOL CUiTblControlDlg::OnCellEndEdit(int, int, const std::string&) { return TRUE; }
void CUiTblControlDlg::OnCellChanged(int, int, const std::string&) {}
void CUiTblControlDlg::OnCurrentCellChanged(int, int) {}

void CUiTblControlDlg::OnMouseMoveDatatblctrl1(short, short, long, long)
{
    // The column comes from m_nMouseColumn, which OnNotify sets just before the call; the
    // arguments are not used. A mask without a prompt leaves the status text as it was.
    CUiEditMask* mask = GetMask(m_nMouseColumn);
    if (!mask) return;
    CString prompt = mask->GetMessage();
    if (prompt.IsEmpty()) return;
    if (CFrameWnd* frame = DYNAMIC_DOWNCAST(CFrameWnd, AfxGetMainWnd())) frame->SetMessageText(prompt);
}

// ---- Notifications -----------------------------------------------------------------------------

BOOL CUiTblControlDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    NMHDR* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (!hdr || hdr->idFrom != UI_TBL_GRID_ID) return CDialog::OnNotify(wParam, lParam, result);
    // MFC names the window here while UpdateData is moving data. Grid notifications that arrive
    // then are swallowed, so the handlers do not take the program's own filling for the user's
    // input.
    if (AfxGetThreadState()->m_hLockoutNotifyWindow == m_hWnd) {
        *result = 0;
        return TRUE;
    }
    NMGRID* nm = reinterpret_cast<NMGRID*>(hdr);
    // Cell 0, 0 of the grid becomes row 1, column 1. An index of -1 becomes 0, which ColumnAt
    // rejects.
    int row = nm->row + 1, column = nm->column + 1;
    LRESULT answer = 0;
    switch (hdr->code) {
    case GRN_SELCHANGED:
        OnCurrentCellChanged(row, column);
        break;
    case GRN_BEGINEDIT:
        // The answer to the grid is the reverse of the handler's: TRUE becomes 0 and a refusal
        // becomes 1. GRN_CHAR and GRN_ENDEDIT are answered the same way.
        answer = OnCellBeginEdit(row, column) ? 0 : 1;
        break;
    case GRN_CHAR:
        // If the grid sends no text, the stored text of the cell is used, whereas GRN_ENDEDIT
        // takes a missing text as an empty one.
        answer = OnCellChar(row, column, nm->ch, nm->pszText ? nm->pszText : GetCellText(row, column)) ? 0 : 1;
        break;
    case GRN_ENDEDIT:
        answer = OnCellEndEdit(row, column, nm->pszText ? nm->pszText : "") ? 0 : 1;
        break;
    case GRN_CELLCHANGED:
        OnCellChanged(row, column, nm->pszText ? nm->pszText : GetCellText(row, column));
        break;
    case GRN_RCLICK:
        ShowContextMenu(row, column);
        break;
    case GRN_MOUSEMOVE:
        // Kept for the prompt shown by the next call, and for OnRecMoveUp and OnRecMoveDown, which
        // put the current cell in this column.
        m_nMouseColumn = column;
        OnMouseMoveDatatblctrl1(static_cast<short>(nm->button), static_cast<short>(nm->shift),
                                static_cast<long>(nm->pt.x), static_cast<long>(nm->pt.y));
        break;
    case GRN_COLUMNRESIZED:
        SaveLayout();
        break;
    default:
        return CDialog::OnNotify(wParam, lParam, result);
    }
    *result = answer;
    return TRUE;
}

// The cell passed in is not used: the commands go by the grid's current cell and selected rows.
void CUiTblControlDlg::ShowContextMenu(int, int)
{
    // The menu's commands work on the rows as stored: a cell being edited
    // gives its value first, and a refused one keeps the menu away.
    if (!win::CommitFocusedValue()) return;
    HMENU menu = ::CreatePopupMenu();
    auto add = [menu](UINT id, const char* text, BOOL enabled) {
        ::AppendMenu(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), id, text);
    };
    add(ID_UI_REC_APPEND, "Добавить запись", CanAppend());
    add(ID_UI_REC_INSERT, "Вставить запись", CanInsert());
    add(ID_UI_REC_DELETE, "Удалить запись", CanDelete());
    ::AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    // Moving also depends on the end of the table, which CanMove does not check. OnUpdateRecCmd
    // repeats these conditions, so the two must be changed together.
    add(ID_UI_REC_MOVE_UP, "Переместить вверх", CanMove() && GetCurRow() > 1);
    add(ID_UI_REC_MOVE_DOWN, "Переместить вниз", CanMove() && GetCurRow() < GetNoOfRows());
    ::AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    add(ID_UI_COL_HIDE, "Скрыть столбец", CanHide());
    add(ID_UI_COL_UNHIDE_ALL, "Показать все столбцы", CanUnhide());
    // TPM_RETURNCMD gives the choice back as the result, so the menu can be destroyed before the
    // command runs. The result is 0 when the user picks nothing.
    UINT cmd = static_cast<UINT>(::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, 0, 0, 0, m_hWnd, nullptr));
    ::DestroyMenu(menu);
    // Goes through the message map like any other command, so the handler asks its Can... method
    // again.
    if (cmd) SendMessage(WM_COMMAND, cmd, 0);
}

// The grid fills the dialog. A table in a view is laid out in pixels, while
// its grid stands in the dialog units of the template it came from.
void CUiTblControlDlg::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    HWND grid = GetGridHwnd();
    // A minimised window reports a size of 0, which would collapse the grid, so the old size is
    // kept.
    if (!grid || cx <= 0 || cy <= 0) return;
    SIZE fill{cx, cy};
    // A size that is already in dialog units must not be converted a second time.
    if (!win::ClientInDialogUnits(m_hWnd)) fill = win::PixelsToDialogUnits(m_hWnd, fill);
    ::MoveWindow(grid, 0, 0, fill.cx, fill.cy, TRUE);
}

void CUiTblControlDlg::OnDestroy()
{
    // Comes before the base call, while the grid still exists and its column widths can be read.
    SaveLayout();
    CDialog::OnDestroy();
}

// ---- Commands -------------------------------------------------------------------------------------

void CUiTblControlDlg::OnRecAppend()
{
    if (CanAppend()) AppendRows(1);
}

void CUiTblControlDlg::OnRecInsert()
{
    if (CanInsert()) InsertRows(GetCurRow(), 1);
}

void CUiTblControlDlg::OnRecDelete()
{
    // Several selected rows go in one call, in rising order and numbered from 1.
    if (CanDelete()) DeleteRows(GetSelectedRows());
}

void CUiTblControlDlg::OnRecMoveUp()
{
    int row = GetCurRow();
    // The current cell follows the record only if the move succeeded: row 4 goes through
    // MoveRows(4, 1, 3), then row 3 becomes current. When the mouse has no column, std::max picks
    // column 1.
    if (CanMove() && row > 1 && MoveRows(row, 1, row - 1)) SetCurCell(row - 1, std::max(1, m_nMouseColumn));
}

void CUiTblControlDlg::OnRecMoveDown()
{
    int row = GetCurRow();
    // The mirror case: in a table of 5 rows, row 4 may go to 5, while row 5 stays where it is.
    if (CanMove() && row > 0 && row < GetNoOfRows() && MoveRows(row, 1, row + 1))
        SetCurCell(row + 1, std::max(1, m_nMouseColumn));
}

void CUiTblControlDlg::OnColHide()
{
    win::Window* w = win::WindowFromHandle(GetGridHwnd());
    if (w && w->grid.curCol >= 0 && CanHide()) HideColumn(w->grid.curCol + 1);
}

void CUiTblControlDlg::OnColUnhideAll() { UnhideAllColumns(); }

void CUiTblControlDlg::OnUpdateRecCmd(CCmdUI* cmdUI)
{
    BOOL on = FALSE;
    switch (cmdUI->m_nID) {
    case ID_UI_REC_APPEND: on = CanAppend(); break;
    case ID_UI_REC_INSERT: on = CanInsert(); break;
    case ID_UI_REC_DELETE: on = CanDelete(); break;
    case ID_UI_REC_MOVE_UP: on = CanMove() && GetCurRow() > 1; break;
    case ID_UI_REC_MOVE_DOWN: on = CanMove() && GetCurRow() < GetNoOfRows(); break;
    case ID_UI_COL_HIDE: on = CanHide(); break;
    case ID_UI_COL_UNHIDE_ALL: on = CanUnhide(); break;
    default: break;
    }
    cmdUI->Enable(on);
}

// ---- Layout ------------------------------------------------------------------------------------------

CString CUiTblControlDlg::GetLayoutName() const
{
    CString name;
    // Pages with a table add their template id, so that pages sharing a window id keep separate
    // layouts. Window 300 with template 45 is stored as "300.45", another kind of window as "300".
    if (m_pWinRep && m_pWinRep->GetRepKind() == UI_REP_PAGE_WITH_TBL)
        name.Format("%u.%u", m_nWindowId, m_pWinRep->GetTemplateId());
    else
        name.Format("%u", m_nWindowId);
    return name;
}

// Layout text: one "width:hidden" pair per column, separated by commas.
void CUiTblControlDlg::SaveLayout()
{
    // Until RestoreLayout has run, the grid still has its default widths, and saving them would
    // overwrite the stored ones. Without a window id there is no name to save under.
    if (!m_bLayoutRestored || m_nWindowId == 0) return;
    win::Window* w = win::WindowFromHandle(GetGridHwnd());
    if (!w) return;
    std::string text;
    for (size_t i = 0; i < m_columns.size() && i < w->grid.columns.size(); ++i) {
        if (i) text += ',';
        // Widths 80 and 120 with the second column hidden by the user give "80:0,120:1". Hiding by
        // the program is left out, so it does not come back later as the user's choice.
        text += std::to_string(w->grid.columns[i].width) + ':' + (m_columns[i].hiddenByUser ? '1' : '0');
    }
    CUiMFrmWnd::SaveTableLayout(GetLayoutName(), CString(text));
}

void CUiTblControlDlg::RestoreLayout()
{
    // Set even if nothing is stored or there is no window id, since from here on the user's
    // changes may be saved.
    m_bLayoutRestored = true;
    CString layout;
    if (m_nWindowId == 0 || !CUiMFrmWnd::LoadTableLayout(GetLayoutName(), layout)) return;
    win::Window* w = win::WindowFromHandle(GetGridHwnd());
    if (!w) return;
    std::stringstream in(layout.str());
    std::string item;
    size_t i = 0;
    // Entries are matched by position. Surplus entries are ignored, and columns without an entry
    // keep what they have.
    while (std::getline(in, item, ',') && i < m_columns.size() && i < w->grid.columns.size()) {
        std::size_t colon = item.find(':');
        // Without a colon the whole item is read as the width and the column is not hidden. Text
        // that is no number gives 0, which the range check below turns away.
        int width = std::atoi(item.substr(0, colon).c_str());
        bool hidden = colon != std::string::npos && item.substr(colon + 1) == "1";
        win::GridColumn col = w->grid.columns[i];
        // Only widths from 1 to 3999 are taken; with any other value the column keeps its present
        // width.
        if (width > 0 && width < 4000) col.width = width;
        win::GridSetColumn(w->handle, static_cast<int>(i), col);
        int column = static_cast<int>(i) + 1;
        // A column the program or the application hides is not marked as the user's, even if the
        // stored text says so.
        if (hidden && !IsHiddenByApplication(column) && !m_columns[i].hiddenByProgram) {
            m_columns[i].hiddenByUser = true;
            ApplyColumn(column);
        }
        // Looked up afresh after the calls into the grid, so that the next round does not work on
        // a stale pointer; if the window is gone, the rest is dropped.
        w = win::WindowFromHandle(GetGridHwnd());
        if (!w) return;
        ++i;
    }
}
