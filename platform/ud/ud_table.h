// Table dialogs that bind their cells to fields: one row per record, one
// column per field (the columns come from the table's representation).
//
// A cell shows its field (a check-box column the bool, a list column the
// selected choice, with the field's choices offered when the cell is current,
// hexadecimal-id columns in upper-case hex padded to the field's length) and
// follows it (value, applicability and editable flag: a cell whose field does
// not apply or cannot be edited is read-only). An edit of a cell writes the
// field (the constraints run); a refused value is not stored, the user is
// told why and the cell keeps the field's value.
//
// Appending, inserting, deleting and moving rows edit the record set; the
// table follows every structural edit of its set (it registers with it) and
// binds its rows again.
#pragma once

#include "platform/ud/ud_pages.h"
#include "platform/ud/ud_xchg.h"
#include "platform/ui/ui_table.h"

#include <map>
#include <memory>
#include <vector>

class CudTblDlg : public CUiTblControlDlg,
                  public virtual CudXchgInfo,
                  public virtual CdbXchgInfo,
                  public CudXchgRecInfo,
                  public CudRecSetListener {
    DECLARE_DYNAMIC(CudTblDlg)
public:
    CudTblDlg(UINT windowId, UINT nameId, Am_Slot_Key setKey, CWnd* parent);
    ~CudTblDlg() override;

    UINT GetNameId() const { return m_nNameId; }
    Am_Slot_Key GetSetKey() const { return m_nSetKey; }
    // The record set the rows are (null before the table is filled).
    const CDbRecSet& GetRecSet() const { return m_recSet; }

    // Binds cell (row, column) to the field the access reaches now; the
    // access stays the caller's. FALSE (the cell read-only and empty) when
    // the field is missing or does not fit the column.
    BOOL ConnectDbField(int column, int row, int opType, CDbFieldAccess* fieldAccess);
    // The field of a cell (null when the cell is not bound).
    Am_Object GetCellField(int row, int column) const;
    // Unbinds every cell.
    void ClearCells();

    // Column field accesses kept from row to row (made once per column).
    CDbFieldAccess* GetColumnFieldAccess(int column) const;
    CDbFieldAccess* SetColumnFieldAccess(int column, CDbFieldAccess* fieldAccess); // owned
    // The field access of a column, made on first use on `rowAccess`.
    CDbFieldAccess* ColumnFieldAccess(int column, Am_Slot_Key fieldKey, const CDbObjAccessPtr& rowAccess);
    // The per-column connection table, sized to the columns and cleared.
    void PrepareColumnTable();
    std::vector<bool> m_arrColConnect;

    // The framework's part only (a dialog made with new deletes itself in
    // its own PostNcDestroy after calling this one).
    void PostNcDestroy() override;

    // ---- Row questions and operations on the record set
    BOOL CanDelete() override;
    BOOL CanInsert() override;
    BOOL CanAppend() override;
    BOOL AppendRows(int count) override;
    BOOL InsertRows(int before, int count) override;
    BOOL DeleteRows(const std::vector<int>& rows) override;
    BOOL MoveRows(int first, int count, int newFirst) override;
    void FillRow(int row) override;

    // Binds every row again (after a structural edit of the set).
    virtual void RefillTable() {}
    void OnRecSetChanged(const CDbRecSet& set) override;

    // ---- Cell exchange
    BOOL OnCellBeginEdit(int row, int column) override;
    BOOL OnCellEndEdit(int row, int column, const std::string& text) override;
    void OnCellChanged(int row, int column, const std::string& text) override;
    void OnCurrentCellChanged(int row, int column) override;
    void ShowCell(int row, int column);

protected:
    struct Cell;
    std::unique_ptr<CudFormat> CellFormat(const Am_Object& field, int column) const;
    void MarkModified();

    UINT m_nNameId;
    Am_Slot_Key m_nSetKey;
    CDbRecSet m_recSet;
    CDbObjAccessPtr m_setAccess;
    std::map<std::pair<int, int>, std::unique_ptr<Cell>> m_cells;
    std::map<int, std::unique_ptr<CDbFieldAccess>> m_mapColFieldAccess;
    bool m_bFilling = false;
    bool m_bRefillPending = false;
    bool m_bConnected = false;
    // The record whose cell the editor was opened on: the editor follows it
    // when the records move.
    Am_Object m_editRecord;
};

// The table of a record set (a table view's child): (window id, name string,
// record-set key, parent), created on template 161. For every row the
// framework calls ConnectDB(row, parents), which connects the row's columns.
class CudRecTblDlg : public CudTblDlg {
    DECLARE_DYNAMIC(CudRecTblDlg)
public:
    CudRecTblDlg(UINT windowId, UINT nameId, Am_Slot_Key setKey, CWnd* parent, int flag = 1);

    // Connects the columns of one row; the base connects nothing.
    virtual BOOL ConnectDB(int row, const CDbParentArray& parents);
    BOOL OnInitDialog() override;
    // Fills the table: the rows of the set, each connected.
    void FillTable();
    void RefillTable() override { FillTable(); }

    void SetParents(const CDbParentArray& parents) { m_parents = parents; }
    const CDbParentArray& GetParents() const { return m_parents; }

    // The dialog's record access for a part, moved to `row` (made and
    // registered on first use); null without a path.
    CDbObjAccessPtr GetRowAccess(Am_Slot_Key partKey, int row, const CDbParentArray& parents);
    // Connects a column of a row to field `fieldKey` of the row access, with
    // the column's kept field access.
    BOOL ConnectColumn(int column, int row, Am_Slot_Key fieldKey, const CDbObjAccessPtr& rowAccess);

protected:
    CDbParentArray m_parents;
};

// Connects the columns of one row of a table to the fields of the row's
// record, each with the mask makeMask(c.mask) makes (null: none); a column
// of field 0 only has its title.
template <class Columns, class MakeMask>
void UdConnectMaskedColumns(CudRecTblDlg& table, int row, const CDbParentArray& parents, const Columns& columns,
                            MakeMask makeMask)
{
    table.PrepareColumnTable();
    const CDbObjAccessPtr access = table.GetRowAccess(table.GetSetKey(), row, parents);
    for (const auto& c : columns) {
        if (c.fieldKey == 0)
            continue;
        table.ConnectColumn(c.column, row, c.fieldKey, access);
        if (CUiEditMask* mask = makeMask(c.mask))
            table.SetMask(c.column, mask);
    }
}

// A table of a record set shown for a non-record window.
class CudNonRecTblDlg : public CudRecTblDlg {
    DECLARE_DYNAMIC(CudNonRecTblDlg)
public:
    CudNonRecTblDlg(UINT windowId, UINT titleId, Am_Slot_Key setKey, CWnd* parent)
        : CudRecTblDlg(windowId, titleId, setKey, parent) {}
};

// The grid of a table page over a child record set: (window id, name
// string, part key of the record, parent page). The feature's
// ConnectDbColumns(record number, parents) fills it; the page calls it when it
// binds and whenever the window moves to another record. The dialog deletes
// itself when its window is destroyed.
class CudTblControlDlg : public CudTblDlg {
    DECLARE_DYNAMIC(CudTblControlDlg)
public:
    CudTblControlDlg(UINT windowId, UINT dialogId, Am_Slot_Key setKey, CWnd* parent);

    virtual BOOL ConnectDbColumns(int recNum, const CDbParentArray& parents);
    // The framework's call: lock-out on, the call remembered (to bind again
    // after structural edits), then ConnectDbColumns.
    BOOL ConnectDbColumnsFromPage(int recNum, const CDbParentArray& parents);
    // Registers (add = 1) or unregisters the dialog with its record set.
    BOOL RegisterWithDbRecSet(int add);
    using CudXchgInfo::RegisterWithDbRecSet;

    BOOL OnInitDialog() override;
    void PostNcDestroy() override;
    void RefillTable() override;

    // Members the feature's ConnectDbColumns sets.
    Am_Slot_Key m_nTblPartKey = 0;
    int m_nNumRecParents = 0;
    CDbObjAccessPtr m_pObjAccess;
    // The record set of m_pObjAccess (kept in step by ResetTable users).
    CDbRecSet& RecSet() { return m_recSet; }

protected:
    int m_nLastRecNum = 0;
    CDbParentArray m_lastParents;
    CDbObjAccessPtr m_registeredAccess;
    friend class CudTblPage;
    CudTblPage* m_pPage = nullptr;
};
