// The views of the feature windows. OnInitialUpdate of a feature view makes
// its child (a sheet, a record dialog or a table dialog), keeps it in
// m_pChildWnd and then calls the base's OnInitialUpdate, which lays it out
// and, for a single-record view, puts the record navigation above it.
#pragma once

#include "platform/ud/ud_pages.h"
#include "platform/ud/ud_table.h"
#include "platform/ui/ui_frames.h"

// The view of a window on a non-record object; its child is the sheet.
class CudNonRecVw : public CUiHostVw {
    DECLARE_DYNAMIC(CudNonRecVw)
public:
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
};

// The single-record view: its child is a record sheet (CudRecPSheet) or a
// record dialog (CXchgRecDlg). It walks the record set of the child's part
// (first, previous, next, last, go to), adds, inserts and deletes records,
// and follows the structural edits of the set: the record shown stays the
// same record while others are inserted, deleted or moved before it.
class CudSingleRecVw : public CUiSRecVw, public CudRecSetListener {
    DECLARE_DYNAMIC(CudSingleRecVw)
public:
    CudSingleRecVw();
    ~CudSingleRecVw() override;
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}

    CudRecWindow* GetRecWindow() const;
    const CDbRecSet& GetRecSet() const { return m_recSet; }

    int GetCurRecord() const override { return m_nCurRec; }
    BOOL GoToRecord(int recNum) override;
    int GetRecordCount() const override;
    BOOL CanAppendRecord() const override;
    BOOL CanDeleteRecord() const override;
    BOOL AppendRecord() override;
    BOOL InsertRecord() override;
    // Asks first ("Удалить запись n?").
    BOOL DeleteRecord() override;
    void OnRecSetChanged(const CDbRecSet& set) override;

protected:
    // Binds the child to record n even when it is the number shown.
    void ShowRecord(int recNum);
    void MarkModified();
    CudXchgInfo m_xchg;
    CDbObjAccessPtr m_setAccess;
    CDbRecSet m_recSet;
    Am_Object m_curRecord;
    int m_nCurRec = 0;
};

// The table view: its child is a table dialog; the record commands go to it.
class CudTblVw : public CUiTblVw {
    DECLARE_DYNAMIC(CudTblVw)
public:
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    CudTblDlg* GetTblDlg() const { return dynamic_cast<CudTblDlg*>(m_pChildWnd); }
    int GetCurRecord() const override;
    BOOL GoToRecord(int recNum) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

protected:
    DECLARE_MESSAGE_MAP()
    void OnWindowPosChanged(WINDOWPOS* pos);
};
