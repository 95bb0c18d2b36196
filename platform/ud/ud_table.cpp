/*
 * Ties grid cells to database fields and turns grid edits and row commands into field and record
 * set changes. A fill, started by FillTable or ConnectDbColumnsFromPage, drops the old cells and
 * calls the feature's connect method, which reaches ConnectDbField for a cell; that stores a
 * watcher, and ShowCell draws the field from then on. An edit goes the other way, through
 * OnCellEndEdit into the field. Structural changes arrive in OnRecSetChanged, which binds the rows
 * again and restores the current cell. Both kinds of fill share m_bFilling and m_bRefillPending,
 * so a change reported in the middle of a fill waits until it ends.
 */
#include "platform/ud/ud_table.h"
#include "platform/db/db_user_set.h"

#include "platform/mfc/mfc_app.h"
#include "platform/ud/ud_ctrl.h"
#include "platform/win/clocale.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CudTblDlg, CUiTblControlDlg)
IMPLEMENT_DYNAMIC(CudRecTblDlg, CudTblDlg)
IMPLEMENT_DYNAMIC(CudNonRecTblDlg, CudRecTblDlg)
IMPLEMENT_DYNAMIC(CudTblControlDlg, CudTblDlg)

// One bound cell: it shows its field again whenever the field changes.
struct CudTblDlg::Cell : public Am_Slot_Watcher {
    CudTblDlg* dialog = nullptr;
    // Row and column count from 1 and repeat the cell's key in m_cells; the grid window itself
    // counts from 0.
    int row = 0;
    int column = 0;
    Am_Object field;
    void Slot_Changed(const Am_Object&, Am_Slot_Key) override { dialog->ShowCell(row, column); }
};

namespace {
// The slots a bound cell watches. What ShowCell draws depends on these, so a new input to ShowCell
// needs its slot here, or the cell goes stale when that slot changes.
const Am_Slot_Key kCellSlots[] = {SLOT_VALUE, SLOT_LIST_INDEX, SLOT_CHOICE_LIST, SLOT_APPLICABLE,
                                  SLOT_VALID, SLOT_EDITABLE,  SLOT_RANGE_CUR_INDEX};
}

CudTblDlg::CudTblDlg(UINT windowId, UINT nameId, Am_Slot_Key setKey, CWnd* parent)
    : CUiTblControlDlg(windowId, parent), m_nNameId(nameId), m_nSetKey(setKey)
{
}

CudTblDlg::~CudTblDlg() { ClearCells(); }

void CudTblDlg::PostNcDestroy() { ClearCells(); }

void CudTblDlg::ClearCells() { m_cells.clear(); }

// Gives null for a column that is not a hexadecimal id. Otherwise the field's length sets the zero
// padding, capped at 16: length 6 gives "%06X", length 40 gives "%016X", and a length of 0 or less
// gives plain "%X".
std::unique_ptr<CudFormat> CudTblDlg::CellFormat(const Am_Object& field, int column) const
{
    int type = GetColumnType(column);
    if (type != UI_COL_HEXID && type != UI_COL_HEXID2) return nullptr;
    int width = udFieldMaxLength(field);
    std::string f = width > 0 ? win::FormatC("%%0%dX", std::min(width, 16)) : std::string("%X");
    return std::make_unique<CudFormat>(f.c_str());
}

BOOL CudTblDlg::ConnectDbField(int column, int row, int opType, CDbFieldAccess* fieldAccess)
{
    SetConnectedToDB(opType);
    // The old binding goes before the new one is checked, so a cell that fails below has no field
    // left and OnCellBeginEdit refuses to open it.
    m_cells.erase({row, column});
    Am_Object field = fieldAccess ? fieldAccess->GetField() : Am_Object();
    UdFieldKind kind = udGetFieldKind(field);
    bool fits = kind != UdFieldKind::Missing;
    // ShowCell reads a check-box field as a bool, so just the kinds listed here fit such a column;
    // text, for example, does not.
    if (fits && GetColumnType(column) == UI_COL_CHECKBOX)
        fits = kind == UdFieldKind::Bool || kind == UdFieldKind::Int || kind == UdFieldKind::Long;
    if (!fits || column < 1 || column > GetNoOfColumns() || row < 1 || row > GetNoOfRows()) {
        win::Log(win::FormatC("Falied to connect ctrl %u with slotID %u\n", static_cast<unsigned>(column),
                              static_cast<unsigned>(fieldAccess ? fieldAccess->GetFieldKey() : 0)));
        SetCellText(row, column, std::string());
        SetReadOnly(row, column, 1);
        return FALSE;
    }
    auto cell = std::make_unique<Cell>();
    cell->dialog = this;
    cell->row = row;
    cell->column = column;
    cell->field = field;
    // The watcher's address is handed out before the cell moves into the map; moving the
    // unique_ptr leaves the Cell where it is, so the address stays good.
    for (Am_Slot_Key key : kCellSlots) field.Watch(key, cell.get());
    m_cells[{row, column}] = std::move(cell);
    // The flags count from 0, so column 3 sets entry 2. The size check covers a table whose
    // PrepareColumnTable has not run, where the vector is empty.
    if (column - 1 < static_cast<int>(m_arrColConnect.size())) m_arrColConnect[static_cast<size_t>(column - 1)] = true;
    ShowCell(row, column);
    return TRUE;
}

Am_Object CudTblDlg::GetCellField(int row, int column) const
{
    auto it = m_cells.find({row, column});
    return it == m_cells.end() ? Am_Object() : it->second->field;
}

// Draws a cell from its field alone, so it can be called at any time; an unbound cell is left as
// it is.
void CudTblDlg::ShowCell(int row, int column)
{
    Am_Object field = GetCellField(row, column);
    if (!field.Valid()) return;
    std::string text;
    if (GetColumnType(column) == UI_COL_CHECKBOX) {
        text = field.Get(SLOT_VALUE).AsBool() ? "1" : "0";
    } else {
        std::unique_ptr<CudFormat> format = CellFormat(field, column);
        text = udFieldText(field, format.get());
    }
    SetCellText(row, column, text);
    SetReadOnly(row, column, (udIsApplicable(field) && udIsEditable(field)) ? 0 : 1);
    if (HWND grid = GetGridHwnd()) win::GridSetCellInvalid(grid, row - 1, column - 1, !udIsValid(field));
    win::Window* w = win::WindowFromHandle(GetGridHwnd());
    // The choices offered belong to the field and may have changed with it, so they are loaded
    // again when the cell drawn is the current one.
    if (w && w->grid.curRow == row - 1 && w->grid.curCol == column - 1) OnCurrentCellChanged(row, column);
}

CDbFieldAccess* CudTblDlg::GetColumnFieldAccess(int column) const
{
    auto it = m_mapColFieldAccess.find(column);
    return it == m_mapColFieldAccess.end() ? nullptr : it->second.get();
}

// Takes ownership and deletes the column's previous access, so a pointer got earlier from
// GetColumnFieldAccess is dead after this.
CDbFieldAccess* CudTblDlg::SetColumnFieldAccess(int column, CDbFieldAccess* fieldAccess)
{
    m_mapColFieldAccess[column].reset(fieldAccess);
    return fieldAccess;
}

// The kept access serves again while both the field key and the row access object are the same.
// GetRowAccess moves one object from row to row, so rows 1, 2 and 3 share one field access per
// column; the cells keep the field itself, not the access.
CDbFieldAccess* CudTblDlg::ColumnFieldAccess(int column, Am_Slot_Key fieldKey, const CDbObjAccessPtr& rowAccess)
{
    CDbFieldAccess* access = GetColumnFieldAccess(column);
    if (access && access->GetFieldKey() == fieldKey && access->GetObjAccess() == rowAccess) return access;
    return SetColumnFieldAccess(column, new CDbFieldAccess(fieldKey, rowAccess));
}

// UdConnectMaskedColumns calls this for each row, so after a fill through it the flags tell of the
// row connected last.
void CudTblDlg::PrepareColumnTable() { m_arrColConnect.assign(static_cast<size_t>(GetNoOfColumns()), false); }

void CudTblDlg::MarkModified()
{
    if (CDocument* doc = udDocumentOf(this)) doc->SetModifiedFlag(TRUE);
}

// ---- Rows --------------------------------------------------------------------------------------------

BOOL CudTblDlg::CanAppend() { return (m_recSet.Valid() && m_recSet.CanAdd(1)) ? TRUE : FALSE; }

BOOL CudTblDlg::CanInsert() { return (CanAppend() && GetCurRow() > 0) ? TRUE : FALSE; }

// Asks about the whole selection at once, since a set may be able to lose one record but not all
// those selected.
BOOL CudTblDlg::CanDelete()
{
    std::vector<int> rows = GetSelectedRows();
    return (m_recSet.Valid() && !rows.empty() && m_recSet.CanDelete(static_cast<int>(rows.size()))) ? TRUE : FALSE;
}

BOOL CudTblDlg::AppendRows(int count)
{
    CDbUserAction action;  // what the new records move is the user's
    if (!m_recSet.Valid() || !m_recSet.AddRecordsAtEnd(count)) return FALSE;
    MarkModified();
    // The count is read after the add: 5 records and 2 appended put the cursor on row 7.
    SetCurCell(m_recSet.GetNumberOfRecords(), 1);
    return TRUE;
}

BOOL CudTblDlg::InsertRows(int before, int count)
{
    CDbUserAction action;  // references the insert renumbers are the user's
    if (!m_recSet.Valid() || !m_recSet.InsertRecords(before, count)) return FALSE;
    MarkModified();
    return TRUE;
}

BOOL CudTblDlg::DeleteRows(const std::vector<int>& rows)
{
    if (!m_recSet.Valid() || rows.empty() || !m_recSet.CanDelete(static_cast<int>(rows.size()))) return FALSE;
    CString question;
    if (rows.size() == 1)
        question.Format("Удалить запись %d?", rows.front());
    else
        question.Format("Удалить выбранные записи (%d)?", static_cast<int>(rows.size()));
    if (AfxMessageBox(question, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return FALSE;
    std::vector<int> sorted = rows;
    // Highest number first, so that a delete does not shift the rows still to go. For rows 2 and
    // 5, deleting 2 first would turn record 5 into record 4, and the next delete would hit the
    // wrong one.
    std::sort(sorted.rbegin(), sorted.rend());
    CDbUserAction action;  // references the delete renumbers or clears are the user's
    Am_Edit_Scope scope; // one edit: all or nothing
    bool ok = true;
    for (int row : sorted) ok = m_recSet.DeleteRecords(row, 1) && ok;
    if (ok) MarkModified();
    return ok ? TRUE : FALSE;
}

BOOL CudTblDlg::MoveRows(int first, int count, int newFirst)
{
    CDbUserAction action;  // references the move renumbers are the user's
    if (!m_recSet.Valid() || !m_recSet.MoveRecords(first, count, newFirst)) return FALSE;
    MarkModified();
    return TRUE;
}

void CudTblDlg::FillRow(int row)
{
    for (int column = 1; column <= GetNoOfColumns(); ++column) ShowCell(row, column);
}

void CudTblDlg::OnRecSetChanged(const CDbRecSet&)
{
    // A change reported while the rows are being bound is just noted; the fill runs once more at
    // its end, however many changes came in.
    if (m_bFilling) {
        m_bRefillPending = true;
        return;
    }
    // The position is read before RefillTable, which rebuilds the rows it refers to.
    int row = GetCurRow();
    const HWND grid = GetGridHwnd();
    win::Window* w = win::WindowFromHandle(grid);
    int column = (w && w->grid.curCol >= 0) ? w->grid.curCol + 1 : 1;
    // A cell editor open while the records move (moved, inserted, deleted
    // by another road than this table's commands, which commit it first)
    // stays with its record, its text kept for it, or goes with it.
    const bool editing = m_editRecord.Valid() && win::GridIsEditing(grid);
    if (editing) column = w->grid.editCol + 1;
    RefillTable();
    int rows = GetNoOfRows();
    if (editing) {
        // The edited record is looked up by identity, as its number may have changed. With the
        // editor on record 2 and a row inserted above, it is found at 3 and the grid gets row
        // index 2; a deleted record leaves 0, and the grid gets -1.
        int at = 0;
        for (int n = 1; n <= m_recSet.GetNumberOfRecords() && at == 0; ++n)
            if (m_recSet.GetRecord(n) == m_editRecord) at = n;
        win::GridMoveEdit(grid, at - 1);
        if (at > 0) row = at;
    }
    // Clamped to the rows left: if the cursor was on row 5 and 4 rows remain, it goes to row 4. An
    // empty table gets no current cell.
    if (row > 0 && rows > 0) SetCurCell(std::min(row, rows), column);
}

// ---- Cell exchange ------------------------------------------------------------------------------------

BOOL CudTblDlg::OnCellBeginEdit(int row, int column)
{
    Am_Object field = GetCellField(row, column);
    if (!field.Valid() || !udIsApplicable(field) || !udIsEditable(field)) return FALSE;
    // The cell's editor holds no more of a text than the field, as the
    // field's edit in a form does.
    if (udGetFieldKind(field) == UdFieldKind::Text) win::GridSetEditRules(GetGridHwnd(), udFieldMaxLength(field), 0);
    OnCurrentCellChanged(row, column);
    // Keeps the record rather than its number, since OnRecSetChanged must find it after a
    // renumbering. A row past the end of the set stores null, which OnRecSetChanged takes as no
    // edit to follow.
    m_editRecord = m_recSet.Valid() && row <= m_recSet.GetNumberOfRecords() ? m_recSet.GetRecord(row) : Am_Object();
    return TRUE;
}

// Choices are set for a whole column, but each row's field may offer its own, so they are loaded
// again as the current cell changes.
void CudTblDlg::OnCurrentCellChanged(int row, int column)
{
    int flag = GetColumnFlag(column);
    if (flag != UI_COLFLAG_LIST && flag != UI_COLFLAG_COMBO) return;
    Am_Object field = GetCellField(row, column);
    if (field.Valid()) SetColumnChoices(column, udFieldChoices(field));
}

// TRUE accepts the edit and FALSE refuses it. A result that is neither stored nor refused also
// gives TRUE, but leaves the document's modified flag alone.
BOOL CudTblDlg::OnCellEndEdit(int row, int column, const std::string& text)
{
    Am_Object field = GetCellField(row, column);
    if (!field.Valid()) return FALSE;
    UdWriteResult result;
    if (GetColumnType(column) == UI_COL_CHECKBOX) {
        result = udWriteFieldBool(field, text == "1");
    } else {
        std::unique_ptr<CudFormat> format = CellFormat(field, column);
        result = udWriteFieldText(field, text, format.get());
    }
    if (result.IsStored()) MarkModified();
    if (result.IsRefused()) {
        udShowRefusal(result);
        return FALSE;
    }
    return TRUE;
}

void CudTblDlg::OnCellChanged(int row, int column, const std::string&)
{
    // The grid shows what was typed; the cell shows what the field holds.
    ShowCell(row, column);
}

// ---- CudRecTblDlg ------------------------------------------------------------------------------------------

CudRecTblDlg::CudRecTblDlg(UINT windowId, UINT nameId, Am_Slot_Key setKey, CWnd* parent, int)
    : CudTblDlg(windowId, nameId, setKey, parent)
{
}

BOOL CudRecTblDlg::ConnectDB(int, const CDbParentArray&) { return TRUE; }

BOOL CudRecTblDlg::OnInitDialog()
{
    CudTblDlg::OnInitDialog();
    FillTable();
    return TRUE;
}

void CudRecTblDlg::FillTable()
{
    // Without a window there is no grid to fill, and a fill already running must not be entered
    // again.
    if (!m_hWnd || m_bFilling) return;
    m_bFilling = true;
    ClearCells();
    const CDbPath* path = dbGetPathMap().Find(m_nSetKey);
    // The dialog leaves the old access's set before that access is replaced; afterwards the
    // pointer needed to unregister would be gone.
    if (m_setAccess) CudXchgInfo::RegisterWithDbRecSet(m_setAccess, 0, this);
    m_setAccess = path ? std::make_shared<CDbObjAccess>(path, m_parents) : nullptr;
    m_recSet = m_setAccess ? m_setAccess->GetRecSet() : CDbRecSet();
    int count = m_recSet.Valid() ? m_recSet.GetNumberOfRecords() : 0;
    ResetTable(m_recSet.Valid() ? m_recSet.GetMaxRecords() : 0, count, m_recSet.Valid() ? m_recSet.GetMinRecords() : 0, 0);
    if (m_setAccess) CudXchgInfo::RegisterWithDbRecSet(m_setAccess, 1, this);
    {
        CudLockoutScope lockout(this);
        int opType = m_bConnected ? UD_OP_KEEP_OLD : UD_OP_CONNECT;
        for (int row = 1; row <= count; ++row) {
            // Set again for each row, because ConnectDbField stores whatever operation type it is
            // given and ConnectColumn takes its own from OprtnType().
            SetConnectedToDB(opType);
            ConnectDB(row, m_parents);
        }
    }
    m_bConnected = true;
    // Cleared before the pending check, as the nested FillTable would otherwise return at its
    // first line. The pending flag is cleared first too, so a change during the second fill can
    // ask for a third.
    m_bFilling = false;
    if (m_bRefillPending) {
        m_bRefillPending = false;
        FillTable();
    }
}

// There is one access per part, and a stored one is moved to the row asked for. A caller that
// keeps the result sees it move with the next call, so fields must be connected before another row
// is requested.
CDbObjAccessPtr CudRecTblDlg::GetRowAccess(Am_Slot_Key partKey, int row, const CDbParentArray& parents)
{
    const CDbPath* path = dbGetPathMap().Find(partKey);
    if (!path) return nullptr;
    if (CDbObjAccessPtr stored = GetObjAccess(partKey)) {
        stored->SetParentArray(parents);
        if (auto* record = dynamic_cast<CDbRecordAccess*>(stored.get())) record->SetRecNum(row);
        return stored;
    }
    auto access = std::make_shared<CDbRecordAccess>(path, row, parents);
    AddObjAccess(partKey, access);
    return access;
}

BOOL CudRecTblDlg::ConnectColumn(int column, int row, Am_Slot_Key fieldKey, const CDbObjAccessPtr& rowAccess)
{
    return ConnectDbField(column, row, OprtnType(), ColumnFieldAccess(column, fieldKey, rowAccess));
}

// ---- CudTblControlDlg ----------------------------------------------------------------------------------------

CudTblControlDlg::CudTblControlDlg(UINT windowId, UINT dialogId, Am_Slot_Key setKey, CWnd* parent)
    : CudTblDlg(windowId, dialogId, setKey, parent)
{
}

BOOL CudTblControlDlg::ConnectDbColumns(int, const CDbParentArray&) { return TRUE; }

BOOL CudTblControlDlg::ConnectDbColumnsFromPage(int recNum, const CDbParentArray& parents)
{
    if (!m_hWnd) return FALSE;
    m_bFilling = true;
    m_nLastRecNum = recNum;
    m_lastParents = parents;
    // Drops the watchers on the previous record's fields before the cells are bound to the new
    // one.
    ClearCells();
    BOOL result;
    {
        CudLockoutScope lockout(this);
        SetConnectedToDB(m_bConnected ? UD_OP_NAVIGATE : UD_OP_CONNECT);
        result = ConnectDbColumns(recNum, parents);
    }
    // ConnectDbColumns may have set or replaced m_pObjAccess, so the record set is taken after it.
    // With no access the earlier set stays.
    if (m_pObjAccess) m_recSet = m_pObjAccess->GetRecSet();
    m_bConnected = true;
    m_bFilling = false;
    if (m_bRefillPending) {
        m_bRefillPending = false;
        RefillTable();
    }
    return result;
}

void CudTblControlDlg::RefillTable()
{
    // Replays the last binding with the remembered record and parents; before the first one there
    // is nothing to replay.
    if (m_bConnected) ConnectDbColumnsFromPage(m_nLastRecNum, m_lastParents);
}

// m_registeredAccess remembers which access holds the registration. ConnectDbColumns may put a new
// one in m_pObjAccess, and unregistering must still go to the old one, or its set would keep
// notifying this dialog.
BOOL CudTblControlDlg::RegisterWithDbRecSet(int add)
{
    if (!add) {
        if (m_registeredAccess) CudXchgInfo::RegisterWithDbRecSet(m_registeredAccess, 0, this);
        m_registeredAccess = nullptr;
        return TRUE;
    }
    if (!m_pObjAccess) return FALSE;
    if (m_registeredAccess && m_registeredAccess != m_pObjAccess)
        CudXchgInfo::RegisterWithDbRecSet(m_registeredAccess, 0, this);
    m_registeredAccess = m_pObjAccess;
    m_recSet = m_pObjAccess->GetRecSet();
    return CudXchgInfo::RegisterWithDbRecSet(m_pObjAccess, 1, this);
}

BOOL CudTblControlDlg::OnInitDialog()
{
    CudTblDlg::OnInitDialog();
    // Under a table page, attaching lets the page size and bind the grid now that its window
    // exists. Under another parent m_pPage stays null and no binding starts here.
    if (auto* page = DYNAMIC_DOWNCAST(CudTblPage, GetParent())) {
        m_pPage = page;
        page->AttachTblControlDlg(this);
    }
    return TRUE;
}

void CudTblControlDlg::PostNcDestroy()
{
    // The page drops its pointer while the dialog still exists. The delete comes last, so nothing
    // may touch a member after it, and the dialog must have been made with new.
    if (m_pPage) m_pPage->DetachTblControlDlg(this);
    CudTblDlg::PostNcDestroy();
    delete this;
}
