// Pages, sheets and record dialogs that bind their controls to the
// database.
//
// A page's controls are subclassed when its window is made; then the page
// binds: the framework calls its ConnectDB, where the page looks its part up
// in the path map, takes or makes its object access, and connects each
// control (ConnectCtrl, or udConnectCtrl). While a page binds it is the
// thread's notification lock-out window.
//
// Non-record pages bind once (operation type 4). Record pages bind to the
// sheet's current record when they are made, and again each time the
// window moves to another record (IsNavigating() is then true and
// GetRecordAccess swaps the page's record access).
//
// Every page (and record dialog) answers WM_HELP, WM_CONTEXTMENU,
// WM_HELPHITTEST and the framework's help request 0x8068 (help topic
// 0x20000 + its dialog id) unless it handles them itself.
//
// Sheets are children of their view (Create(view, 0x50040000, 0)); they
// forward 0x8068 to the active page and answer 1. A sheet made with new
// deletes its pages and itself in its own PostNcDestroy:
//     CUiPSheet::PostNcDestroy(); DeletePages(); delete this;
#pragma once

#include "platform/ud/ud_ctrl.h"
#include "platform/ud/ud_xchg.h"
#include "platform/ui/ui_psheet.h"

class CudTblControlDlg;

// A control of a record page and the field it shows, in binding order; a
// range edit takes digits only.
struct UdFieldControl {
    UINT ctrlId;
    Am_Slot_Key fieldKey;
    bool rangeEdit;
};

// A window that shows one record of a record set at a time (a record sheet
// or a record dialog), as its view drives it.
class CudRecWindow {
public:
    virtual ~CudRecWindow() = default;
    virtual Am_Slot_Key GetRecPartKey() const = 0;
    virtual int GetCurRecNum() const = 0;
    virtual const CDbParentArray& GetRecParents() const = 0;
    virtual void SetRecParents(const CDbParentArray& parents) = 0;
    // Binds the window to record `recNum`, once what is typed in it is
    // given; FALSE (the window stays) when that was refused.
    virtual BOOL NavigateToRecord(int recNum, int opType = UD_OP_NAVIGATE) = 0;
    // Gives what the user typed in the window's focused control and has not
    // yet been written (udCommitControls); FALSE when it was refused.
    virtual BOOL CommitControls() = 0;
};

// ---- Non-record page --------------------------------------------------------------------------
class CudNonRecPage : public CPropertyPage, public virtual CudXchgInfo, public virtual CdbXchgInfo {
    DECLARE_DYNAMIC(CudNonRecPage)
public:
    CudNonRecPage(UINT dialogId, Am_Slot_Key partKey);
    ~CudNonRecPage() override;

    Am_Slot_Key GetPartKey() const { return m_nPartKey; }
    // Binds the page's controls; the base binds nothing. Answer TRUE.
    virtual BOOL ConnectDB(const CDbParentArray& parents);
    // Binds now (lock-out on), with no parent records.
    BOOL BindNow();

    // The page's access for a part: the stored one, else a new CDbObjAccess
    // over the part's path (stored under the key); null without a path.
    CDbObjAccessPtr GetOrMakeObjAccess(Am_Slot_Key partKey, const CDbParentArray& parents);
    // Connects a control of the page (operation type 4).
    BOOL ConnectCtrl(int ctrlId, Am_Slot_Key fieldKey, const CDbObjAccessPtr& access, const char* format = nullptr,
                     UINT message = WM_XCHG_CONNECT);

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    void DoDataExchange(CDataExchange* dx) override;

protected:
    DECLARE_MESSAGE_MAP()
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnHelpInfo(HELPINFO* info);
    void OnContextMenu(CWnd* wnd, CPoint point);
    LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowHelpTopic(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    Am_Slot_Key m_nPartKey;
};

// ---- Record page ------------------------------------------------------------------------------
class CudRecPage : public CPropertyPage,
                   public virtual CudXchgInfo,
                   public virtual CdbXchgInfo,
                   public CudXchgRecInfo,
                   public CudRecSetListener {
    DECLARE_DYNAMIC(CudRecPage)
public:
    explicit CudRecPage(UINT dialogId);
    ~CudRecPage() override;

    // Binds the page's controls to record recNum; the base binds nothing.
    virtual BOOL ConnectDB(int recNum, const CDbParentArray& parents);
    // The framework's binding: lock-out on, operation type and navigation
    // flag set, ConnectDB called.
    BOOL BindRecord(int recNum, const CDbParentArray& parents, int opType, BOOL navigating);
    int GetBoundRecNum() const { return m_nBoundRec; }

    // The page's record access for a part (null without a path): while
    // navigating the old one is taken out, unregistered from its record set
    // unless the operation type is 3, and replaced; otherwise the stored one
    // is reused or a new one made. A new access is stored and registered.
    CDbObjAccessPtr GetRecordAccess(Am_Slot_Key partKey, int recNum, const CDbParentArray& parents);
    // Connects a control of the page with the page's operation type.
    BOOL ConnectCtrl(int ctrlId, Am_Slot_Key fieldKey, const CDbObjAccessPtr& access, const char* format = nullptr,
                     UINT message = WM_XCHG_CONNECT);

    // The record the sheet shows (1 outside a record sheet).
    int GetSheetRecNum() const;
    CDbParentArray GetSheetParents() const;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnRecSetChanged(const CDbRecSet& set) override { (void)set; }

protected:
    DECLARE_MESSAGE_MAP()
    // Whether the page binds as its window is made (a table page binds when
    // its grid is there).
    virtual bool BindsOnInitDialog() const { return true; }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnHelpInfo(HELPINFO* info);
    void OnContextMenu(CWnd* wnd, CPoint point);
    LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowHelpTopic(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    int m_nBoundRec = 0;
    bool m_bBound = false;
};

// A record page whose body is a grid dialog (CudTblControlDlg) over a child
// record set; its ConnectDB passes the record to the grid's ConnectDbColumns.
class CudTblPage : public CudRecPage {
    DECLARE_DYNAMIC(CudTblPage)
public:
    explicit CudTblPage(UINT dialogId);
    ~CudTblPage() override;
    BOOL OnInitDialog() override;
    BOOL ConnectDB(int recNum, const CDbParentArray& parents) override;
    // The grid dialog of the page (it registers itself when it is made).
    CudTblControlDlg* GetTblControlDlg() const { return m_pTblControlDlg; }
    // Called by the grid dialog when its window exists: the page sizes it and
    // binds it to the sheet's record.
    void AttachTblControlDlg(CudTblControlDlg* dialog);
    void DetachTblControlDlg(CudTblControlDlg* dialog);

protected:
    bool BindsOnInitDialog() const override { return false; }
    CudTblControlDlg* m_pTblControlDlg = nullptr;
};

// ---- Sheets ---------------------------------------------------------------------------------------
class CudNonRecPSheet : public CUiPSheet {
    DECLARE_DYNAMIC(CudNonRecPSheet)
public:
    CudNonRecPSheet(UINT windowId, UINT titleId, CWnd* parent, int flag = 0);
    UINT GetWindowId() const { return m_nWindowId; }
    // Gives what the user typed on the page with the focus; FALSE when refused.
    BOOL CommitControls();

protected:
    DECLARE_MESSAGE_MAP()
    // At idle: the tabs of the pages holding an invalid field are marked.
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    UINT m_nWindowId;
};

class CudRecPSheet : public CUiPSheet, public CudRecWindow {
    DECLARE_DYNAMIC(CudRecPSheet)
public:
    CudRecPSheet(UINT windowId, UINT captionId, Am_Slot_Key partKey, CWnd* parent, int flag1 = 1, int flag2 = 0);
    UINT GetWindowId() const { return m_nWindowId; }

    Am_Slot_Key GetRecPartKey() const override { return m_nPartKey; }
    Am_Slot_Key GetPartKey() const { return m_nPartKey; }
    int GetCurRecNum() const override { return m_nCurRec; }
    const CDbParentArray& GetRecParents() const override { return m_parents; }
    void SetRecParents(const CDbParentArray& parents) override { m_parents = parents; }
    // Every page made so far binds to the record; the others bind to it when made.
    BOOL NavigateToRecord(int recNum, int opType = UD_OP_NAVIGATE) override;
    BOOL CommitControls() override;

protected:
    DECLARE_MESSAGE_MAP()
    // At idle: the tabs of the pages holding an invalid field of the record
    // shown are marked.
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    UINT m_nWindowId;
    Am_Slot_Key m_nPartKey;
    int m_nCurRec = 1;
    CDbParentArray m_parents;
};

// Marks the tabs of a sheet of window `windowId` whose pages hold an
// invalid field, made or not yet: a page made by the marks of its controls,
// any page by the fields tied to it (udSetCtrlRepSlot) - those of `record`
// (the record the sheet shows, or null) and those of objects.
void udMarkInvalidPages(CPropertySheet& sheet, UINT windowId, const Am_Object& record);

// ---- Record dialogs ------------------------------------------------------------------------------
// A modeless dialog that binds controls (the base of record dialogs).
class CXchgDlg : public CDialog, public virtual CudXchgInfo, public virtual CdbXchgInfo {
    DECLARE_DYNAMIC(CXchgDlg)
public:
    CXchgDlg(UINT templateId, CWnd* parent = nullptr);
    ~CXchgDlg() override;
    BOOL OnInitDialog() override;
    // The framework's part only: a dialog made with new deletes itself in its
    // own PostNcDestroy after calling this one.
    void PostNcDestroy() override {}
    void DoDataExchange(CDataExchange* dx) override;

protected:
    DECLARE_MESSAGE_MAP()
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnOK() override;      // Enter writes the edit, the dialog stays
    void OnCancel() override;  // Escape does not close a dialog inside a view
    BOOL OnHelpInfo(HELPINFO* info);
    void OnContextMenu(CWnd* wnd, CPoint point);
    LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowHelpTopic(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
};

// A record dialog: (window id, template, caption string, part key, flag,
// parent). Create it with CDialog::Create(template, parent); it binds the
// view's current record when its window is made.
class CXchgRecDlg : public CXchgDlg, public CudXchgRecInfo, public CudRecWindow, public CudRecSetListener {
    DECLARE_DYNAMIC(CXchgRecDlg)
public:
    CXchgRecDlg(UINT windowId, UINT templateId, UINT captionId, Am_Slot_Key partKey, int flag = 1,
                CWnd* parent = nullptr);
    UINT GetWindowId() const { return m_nWindowId; }
    UINT GetCaptionId() const { return m_nCaptionId; }

    // Binds the controls to record recNum; the base binds nothing.
    virtual BOOL ConnectDB(int recNum, const CDbParentArray& parents);
    // As CudRecPage::GetRecordAccess and ConnectCtrl.
    CDbObjAccessPtr GetRecordAccess(Am_Slot_Key partKey, int recNum, const CDbParentArray& parents);
    BOOL ConnectCtrl(int ctrlId, Am_Slot_Key fieldKey, const CDbObjAccessPtr& access, const char* format = nullptr,
                     UINT message = WM_XCHG_CONNECT);

    Am_Slot_Key GetRecPartKey() const override { return m_nPartKey; }
    int GetCurRecNum() const override { return m_nCurRec; }
    const CDbParentArray& GetRecParents() const override { return m_parents; }
    void SetRecParents(const CDbParentArray& parents) override { m_parents = parents; }
    BOOL NavigateToRecord(int recNum, int opType = UD_OP_NAVIGATE) override;
    BOOL CommitControls() override { return udCommitControls(this) ? TRUE : FALSE; }
    void OnRecSetChanged(const CDbRecSet& set) override { (void)set; }

    BOOL OnInitDialog() override;

protected:
    BOOL BindRecord(int recNum, int opType, BOOL navigating);
    UINT m_nWindowId;
    UINT m_nCaptionId;
    Am_Slot_Key m_nPartKey;
    int m_nCurRec = 1;
    CDbParentArray m_parents;
};
