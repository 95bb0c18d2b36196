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

// The sheet of a record view, made by the feature's constructor with its
// pages; it goes, pages and all, with its window.
//   DECLARE_UD_REC_SHEET(CFooPSheet)
#define DECLARE_UD_REC_SHEET(Sheet)                                                                             \
    class Sheet : public CudRecPSheet {                                                                       \
        DECLARE_DYNAMIC(Sheet)                                                                                \
    public:                                                                                                   \
        Sheet(UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent, int flag1, int flag2);        \
        void PostNcDestroy() override                                                                         \
        {                                                                                                     \
            CUiPSheet::PostNcDestroy();                                                                       \
            DeletePages();                                                                                    \
            delete this;                                                                                      \
        }                                                                                                     \
    };

// The table of every record of a record window (the table template in the
// table view): the feature writes its constructor, with the parameters
// given, and the binding of a row, its data exchange and its first
// showing; it goes with its window.
//   DECLARE_UD_REC_TABLE(CFooTblDlg, UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent)
#define DECLARE_UD_REC_TABLE(TblDlg, ...)                                                                      \
    class TblDlg : public CudRecTblDlg {                                                                      \
        DECLARE_DYNAMIC(TblDlg)                                                                               \
    public:                                                                                                   \
        TblDlg(__VA_ARGS__);                                                                                  \
        BOOL ConnectDB(int row, const CDbParentArray& parents) override;                                      \
        void DoDataExchange(CDataExchange* dx) override;                                                      \
        BOOL OnInitDialog() override;                                                                         \
        void PostNcDestroy() override                                                                         \
        {                                                                                                     \
            CudTblDlg::PostNcDestroy();                                                                       \
            delete this;                                                                                      \
        }                                                                                                     \
    };

// The two views of a record window: the single-record view `RecVw` holding
// the sheet `Sheet`, and the table view `TblVw` holding the table dialog
// `TblDlg` (answered by `tableGetter`). The record view takes the table
// command; the table view takes the single-record command and the window's
// own command before its table does. The feature names only what differs:
//   DECLARE_UD_VIEW_PAIR(CFooRecVw, CFooPSheet, CFooTblVw, CFooTblDlg, GetTable)
//   IMPLEMENT_UD_VIEW_PAIR(CFooRecVw, CFooTblVw, ID_FUNC_FOO,
//                          new CFooPSheet(...this...), new CFooTblDlg(...this...))
// A record view that holds a record dialog rather than a sheet names its
// getter: DECLARE_UD_VIEW_PAIR_OF(CFooRecVw, CFooRecDlg, GetDialog, ...).
#define DECLARE_UD_VIEW_PAIR(RecVw, Sheet, TblVw, TblDlg, tableGetter)                                        \
    DECLARE_UD_VIEW_PAIR_OF(RecVw, Sheet, GetSheet, TblVw, TblDlg, tableGetter)
#define DECLARE_UD_VIEW_PAIR_OF(RecVw, Child, childGetter, TblVw, TblDlg, tableGetter)                        \
    class RecVw : public CudSingleRecVw {                                                                    \
        DECLARE_DYNCREATE(RecVw)                                                                             \
    public:                                                                                                  \
        void OnInitialUpdate() override;                                                                     \
        void OnDraw(CDC*) override {}                                                                        \
        Child* childGetter() const { return static_cast<Child*>(m_pChildWnd); }                              \
                                                                                                             \
    protected:                                                                                               \
        DECLARE_MESSAGE_MAP()                                                                                \
        void OnTable();                                                                                      \
    };                                                                                                       \
    class TblVw : public CudTblVw {                                                                          \
        DECLARE_DYNCREATE(TblVw)                                                                             \
    public:                                                                                                  \
        void OnInitialUpdate() override;                                                                     \
        void OnDraw(CDC*) override {}                                                                        \
        TblDlg* tableGetter() const { return static_cast<TblDlg*>(m_pChildWnd); }                            \
        BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;             \
                                                                                                             \
    protected:                                                                                               \
        DECLARE_MESSAGE_MAP()                                                                                \
        void OnSingleRecord();                                                                               \
    };

// The members of DECLARE_UD_VIEW_PAIR; newSheet and newTable make the
// children (they may use `this`, the view).
#define IMPLEMENT_UD_VIEW_PAIR(RecVw, TblVw, windowId, newSheet, newTable)                                    \
    IMPLEMENT_DYNCREATE(RecVw, CudSingleRecVw)                                                                \
    IMPLEMENT_DYNCREATE(TblVw, CudTblVw)                                                                      \
    BEGIN_MESSAGE_MAP(RecVw, CudSingleRecVw)                                                                  \
        ON_COMMAND(ID_UI_VIEW_TABLE, OnTable)                                                                 \
    END_MESSAGE_MAP()                                                                                         \
    void RecVw::OnInitialUpdate()                                                                             \
    {                                                                                                         \
        m_pChildWnd = newSheet;                                                                               \
        CudSingleRecVw::OnInitialUpdate();                                                                    \
    }                                                                                                         \
    void RecVw::OnTable()                                                                                     \
    {                                                                                                         \
        if (CDocTemplate* docTemplate = UiFindViewTemplate(RUNTIME_CLASS(TblVw)))                             \
            SwitchToView(docTemplate, RUNTIME_CLASS(TblVw));                                                  \
    }                                                                                                         \
    BEGIN_MESSAGE_MAP(TblVw, CudTblVw)                                                                        \
        ON_COMMAND(ID_UI_VIEW_SINGLE_RECORD, OnSingleRecord)                                                  \
        ON_COMMAND(windowId, OnSingleRecord)                                                                  \
    END_MESSAGE_MAP()                                                                                         \
    void TblVw::OnInitialUpdate()                                                                             \
    {                                                                                                         \
        m_pChildWnd = newTable;                                                                               \
        CudTblVw::OnInitialUpdate();                                                                          \
    }                                                                                                         \
    BOOL TblVw::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)                     \
    {                                                                                                         \
        if (code == CN_COMMAND && (id == ID_UI_VIEW_SINGLE_RECORD || id == (windowId))) {                     \
            if (!handlerInfo)                                                                                 \
                OnSingleRecord();                                                                             \
            return TRUE;                                                                                      \
        }                                                                                                     \
        return CudTblVw::OnCmdMsg(id, code, extra, handlerInfo);                                              \
    }                                                                                                         \
    void TblVw::OnSingleRecord()                                                                              \
    {                                                                                                         \
        if (CDocTemplate* docTemplate = UiFindViewTemplate(RUNTIME_CLASS(RecVw)))                             \
            SwitchToView(docTemplate, RUNTIME_CLASS(RecVw));                                                  \
    }
