// The table grid dialog: a modeless child dialog on the shared table template
// 161 whose only control is the grid (id 1000). Rows are records, columns
// come from the table's window representation (header, kind, flag).
//
// Rows and columns are numbered from 1 here, as records and column
// representations are; the grid of the window model counts from 0.
//
// Column kinds: type 148 check-box cells ("1" checked, "0" not); flag 1
// drop-down list, flag 2 editable combo (their choices are those of the
// current cell, set when the cell becomes current); everything else text.
// A column mask filters the characters typed into its cells.
//
// Row operations (append, insert, delete, move) and the cell exchange are the
// binding layer's (CudTblDlg); this class asks them through virtuals and
// offers them on the grid's context menu and as commands (ID_UI_REC_...).
#pragma once

#include "platform/mfc/mfc_dialog.h"
#include "platform/ui/ui_frames.h"
#include "platform/ui/ui_mask.h"
#include "platform/ui/ui_winrep.h"

#include <memory>
#include <string>
#include <vector>

// Registers the framework's own dialog templates (the table template 161)
// unless they are registered; called by the classes that use them.
void uiRegisterFrameworkResources();

class CUiTblGrid;

class CUiTblControlDlg : public CDialog {
    DECLARE_DYNAMIC(CUiTblControlDlg)
public:
    CUiTblControlDlg();
    explicit CUiTblControlDlg(UINT windowId, CWnd* parent = nullptr);
    ~CUiTblControlDlg() override;

    // Creates the dialog (the table template is registered first when missing).
    BOOL Create(UINT templateId, CWnd* parent = nullptr) override;
    // Builds the columns from the representation (SetWinRep, else the table
    // representation of the window id) and restores the saved layout.
    BOOL OnInitDialog() override;

    UINT GetWindowId() const { return m_nWindowId; }
    void SetWindowId(UINT windowId) { m_nWindowId = windowId; }
    void SetWinRep(CUiWinRep* rep) { m_pWinRep = rep; }
    CUiWinRep* GetWinRep() const { return m_pWinRep; }

    // ---- Shape
    int GetNoOfColumns() const { return static_cast<int>(m_columns.size()); }
    int GetNoOfRows() const;
    // Sets the rows to `count` (the record numbers 1..count); the limits are
    // those of the record set (largest and smallest possible count).
    void ResetTable(int maxRecNum, int count, int minRecNum, int reserved = 0);
    int GetMaxRecords() const { return m_nMaxRecs; }
    int GetMinRecords() const { return m_nMinRecs; }
    // Column setup without a representation (column numbers from 1).
    void SetColumns(const std::vector<const CUiCtrlRep*>& columnReps);
    int GetColumnType(int column) const;
    int GetColumnFlag(int column) const;

    // ---- Columns and cells
    void SetMask(int column, CUiEditMask* mask);   // owned; replaces (deletes) the old one
    CUiEditMask* GetMask(int column) const;
    void SetHidden(int column, BOOL hidden);       // the program's hiding
    BOOL IsColumnHidden(int column) const;
    // Columns the application keeps as they are (the user's hide and unhide
    // leave them alone).
    virtual BOOL IsHiddenByApplication(int column) { (void)column; return FALSE; }
    void SetReadOnly(int row, int column, int readOnly);
    BOOL IsReadOnly(int row, int column) const;
    void SetCellText(int row, int column, const std::string& text);
    std::string GetCellText(int row, int column) const;
    void SetColumnChoices(int column, const std::vector<std::string>& choices);
    HWND GetGridHwnd() const;
    // The current row (0: none) and the selected rows (the current one when
    // none is selected), ascending.
    int GetCurRow() const;
    std::vector<int> GetSelectedRows() const;
    void SetCurCell(int row, int column);
    // With no current cell, the first cell shown becomes current as a click
    // on it makes it (the cell's choices are set); nothing without rows.
    // The grid does it when it gets the focus, so that the arrows, F2 and
    // typing act on a cell at once.
    void EnsureCurCell();

    // ---- Row questions and operations (the binding layer answers)
    virtual BOOL CanDelete();
    virtual BOOL CanInsert();
    virtual BOOL CanAppend();
    virtual BOOL CanHide();
    virtual BOOL CanMove();
    virtual BOOL CanUnhide();
    virtual BOOL AppendRows(int count) { (void)count; return FALSE; }
    virtual BOOL InsertRows(int before, int count) { (void)before; (void)count; return FALSE; }
    virtual BOOL DeleteRows(const std::vector<int>& rows) { (void)rows; return FALSE; }
    virtual BOOL MoveRows(int first, int count, int newFirst) { (void)first; (void)count; (void)newFirst; return FALSE; }
    virtual void FillRow(int row) { (void)row; }

    // ---- Cell exchange (the binding layer answers)
    // FALSE refuses the edit of a cell.
    virtual BOOL OnCellBeginEdit(int row, int column);
    // FALSE refuses one typed character (the column's mask is asked first).
    virtual BOOL OnCellChar(int row, int column, UINT ch, const std::string& text);
    // FALSE refuses the text the user entered (the cell keeps its text).
    virtual BOOL OnCellEndEdit(int row, int column, const std::string& text);
    virtual void OnCellChanged(int row, int column, const std::string& text);
    virtual void OnCurrentCellChanged(int row, int column);

    // The grid's mouse-move event (button, shift, x, y): shows the prompt of
    // the column's mask in the main frame's status line.
    virtual void OnMouseMoveDatatblctrl1(short button, short shift, long x, long y);

    // The user's column hiding.
    BOOL HideColumn(int column);
    void UnhideAllColumns();

    // The name the table's layout is kept under ("TBL_VW_DEF").
    virtual CString GetLayoutName() const;
    void SaveLayout();
    void RestoreLayout();

protected:
    DECLARE_MESSAGE_MAP()
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    void OnRecAppend();
    void OnRecInsert();
    void OnRecDelete();
    void OnRecMoveUp();
    void OnRecMoveDown();
    void OnColHide();
    void OnColUnhideAll();
    void OnUpdateRecCmd(CCmdUI* cmdUI);
    void ShowContextMenu(int row, int column);
    void ApplyColumn(int column);
    void OnCancel() override {}  // Escape does not close a table
    void OnOK() override {}

    struct Column {
        UINT nameId = 0;
        std::string header;
        int type = 135;
        int flag = 0;
        bool hiddenByProgram = false;
        bool hiddenByUser = false;
        std::unique_ptr<CUiEditMask> mask;
    };
    const Column* ColumnAt(int column) const;
    Column* ColumnAt(int column);

    UINT m_nWindowId = 0;
    std::unique_ptr<CUiTblGrid> m_pGrid;
    CUiWinRep* m_pWinRep = nullptr;
    std::vector<Column> m_columns;
    int m_nMaxRecs = 0;
    int m_nMinRecs = 0;
    int m_nMouseColumn = 0;
    bool m_bLayoutRestored = false;
};
