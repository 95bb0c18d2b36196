// Document templates, the MDI child frames of the feature windows, the views
// that host a sheet, dialog or table as their child, and QelShowMDIChildWnd.
//
// Every feature window is a child frame of one of the four kinds below, made
// by one of the application's templates for the document that is active.
// A frame knows its window id (the feature's command id), so asking for a
// window that is open brings that frame forward instead of opening another.
#pragma once

#include "platform/mfc/mfc_app.h"
#include "platform/mfc/mfc_doc.h"
#include "platform/mfc/mfc_frame.h"

// Commands of the framework's record navigation (single-record views) and
// record editing (single-record and table views).
constexpr UINT ID_UI_REC_FIRST = 0xE300;
constexpr UINT ID_UI_REC_PREV = 0xE301;
constexpr UINT ID_UI_REC_NEXT = 0xE302;
constexpr UINT ID_UI_REC_LAST = 0xE303;
constexpr UINT ID_UI_REC_APPEND = 0xE304;
constexpr UINT ID_UI_REC_INSERT = 0xE305;
constexpr UINT ID_UI_REC_DELETE = 0xE306;
constexpr UINT ID_UI_REC_MOVE_UP = 0xE307;
constexpr UINT ID_UI_REC_MOVE_DOWN = 0xE308;
constexpr UINT ID_UI_COL_HIDE = 0xE309;
constexpr UINT ID_UI_COL_UNHIDE_ALL = 0xE30A;
constexpr UINT ID_UI_REC_STATUS = 0xE30F;   // the static text "Запись n из N"
// The system's own commands between the two views of a window.
constexpr UINT ID_UI_VIEW_SINGLE_RECORD = 32800;
constexpr UINT ID_UI_VIEW_TABLE = 32801;

// Private message: a child frame destroys a view it has replaced.
constexpr UINT WM_UI_DESTROY_OLD_VIEW = WM_APP + 0x300;

// ---- Templates ---------------------------------------------------------------------------
// A template of a window on a non-record object (or the tree).
class CUiNonRecMultiDocTemplate : public CMultiDocTemplate {
    DECLARE_DYNAMIC(CUiNonRecMultiDocTemplate)
public:
    CUiNonRecMultiDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass,
                              CRuntimeClass* viewClass);
};

// A template of a window on a record set (single-record or table view).
class CUiRecMultiDocTemplate : public CMultiDocTemplate {
    DECLARE_DYNAMIC(CUiRecMultiDocTemplate)
public:
    CUiRecMultiDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass,
                           CRuntimeClass* viewClass);
};

// ---- Child frames ------------------------------------------------------------------------------
class CUiMChWnd : public CMDIChildWnd {
    DECLARE_DYNCREATE(CUiMChWnd)
public:
    CUiMChWnd();
    UINT GetWindowId() const { return m_nWindowId; }
    void SetWindowId(UINT windowId);
    // The template that made the frame (or that the view switched to).
    CDocTemplate* GetFrameTemplate() const { return m_pFrameTemplate; }
    void SetFrameTemplate(CDocTemplate* docTemplate) { m_pFrameTemplate = docTemplate; }
    // The window's name (from its representation or its string), shown after
    // the document's title in the caption.
    const CString& GetWindowName() const { return m_strWindowName; }
    // Names a window that has no window id of its own.
    void SetWindowName(const char* name);

    BOOL LoadFrame(UINT resourceId, DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* parent = nullptr, CCreateContext* context = nullptr) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    // The window's own commands (its view bar) commit first, as the main
    // frame's do.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

    // The bar of a record window (null in the other frames).
    CToolBar* GetViewBar() { return m_wndViewBar.m_hWnd ? &m_wndViewBar : nullptr; }

protected:
    DECLARE_MESSAGE_MAP()
    void OnClose();
    LRESULT OnDestroyOldView(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    // The record windows' bar: "Одиночная запись" (32800) and "Таблица"
    // (32801), above the view. A button is enabled while the view shown
    // answers its command, that is where the window has the other view.
    BOOL CreateViewBar();
    UINT m_nWindowId = 0;
    CDocTemplate* m_pFrameTemplate = nullptr;
    CString m_strWindowName;
    CToolBar m_wndViewBar;
};

// A window whose fields cannot be edited (the tree).
class CUiNonEditableMChWnd : public CUiMChWnd {
    DECLARE_DYNCREATE(CUiNonEditableMChWnd)
};

// A window on one non-record object.
class CUiEditableMChWnd : public CUiMChWnd {
    DECLARE_DYNCREATE(CUiEditableMChWnd)
};

// A window showing one record at a time, with record navigation.
class CUiSRecMChWnd : public CUiEditableMChWnd {
    DECLARE_DYNCREATE(CUiSRecMChWnd)
protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCT cs);
};

// A window showing all records as a table.
class CUiMRecMChWnd : public CUiEditableMChWnd {
    DECLARE_DYNCREATE(CUiMRecMChWnd)
protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCT cs);
};

// Shows the window `windowId` of a document: brings its frame forward when it
// is open, otherwise opens a new frame with `docTemplate`. The document is the
// given one, else the active document of the main frame, else the one whose
// context is current. With a record number the window then shows that record.
// Answers the frame, or null (nothing open, no template, creation failed).
CFrameWnd* QelShowMDIChildWnd(CDocTemplate* docTemplate, UINT windowId, CDocument* document = nullptr,
                              int recNum = 0);
// The open frame of a window of a document, or null.
CUiMChWnd* QelFindMDIChildWnd(UINT windowId, CDocument* document);

// ---- Views that host a child window ----------------------------------------------------------
// The view keeps its child (a sheet, a record dialog or a table dialog) in
// m_pChildWnd and lays it out below its own bar, if any.
//
// The keyboard goes into the child: the focus the view gets (its window
// opened, brought forward or left active when another one closed) goes on
// to the control that last had it in the view, else to the child's first
// control in tab order (in a sheet, the first one of the page shown; in a
// table, the grid).
class CUiHostVw : public CView {
    DECLARE_DYNAMIC(CUiHostVw)
public:
    CWnd* GetChildWnd() const { return m_pChildWnd; }
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override;
    // The control the focus goes to when none had it in the view yet.
    virtual HWND GetFirstControl();
    // The window id of the frame the view is in (0 outside such a frame).
    UINT GetWindowId() const;
    // Places the child below the bar (fills the view when its size is known).
    virtual void LayoutChild();

    // Replaces this view in its frame by a new view of `viewClass` (the frame
    // then belongs to `docTemplate`); the record shown carries over. This view
    // is destroyed once the present message is done. FALSE when the new view
    // could not be made.
    BOOL SwitchToView(CDocTemplate* docTemplate, CRuntimeClass* viewClass);

    // The record shown (0: none), and moving to a record; the record views
    // and table views answer these.
    virtual int GetCurRecord() const { return 0; }
    virtual BOOL GoToRecord(int recNum) { (void)recNum; return FALSE; }

    // The keys of the page, record dialog or table the view hosts, as a
    // dialog takes them: Tab and Shift+Tab go from control to control (a
    // sheet's tab row and the view's own buttons among them), Enter keeps
    // what was typed in an edit, Escape closes nothing; in a sheet the keys
    // that change pages (CPropertySheet::PageStepOfKey) change them.
    BOOL PreTranslateMessage(MSG* msg) override;
    // The view is a control parent (WS_EX_CONTROLPARENT): Tab goes through
    // it and the forms it holds as one.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    DECLARE_MESSAGE_MAP()
    void OnSize(UINT type, int cx, int cy);
    // The framework's help request (0x8068) passed to the hosted window.
    LRESULT OnShowHelpTopic(WPARAM wParam, LPARAM lParam);
    void OnSetFocus(CWnd* oldWnd);
    CWnd* m_pChildWnd = nullptr;
    int m_nBarHeight = 0;
};

// The single-record view: a navigation bar ("|<", "<", ">", ">|", the record
// status, add, insert, delete) above the child.
class CUiSRecVw : public CUiHostVw {
    DECLARE_DYNAMIC(CUiSRecVw)
public:
    void OnInitialUpdate() override;

    // The record set the view walks through; the record views answer these.
    virtual int GetRecordCount() const { return 0; }
    virtual BOOL CanAppendRecord() const { return FALSE; }
    virtual BOOL CanDeleteRecord() const { return FALSE; }
    virtual BOOL AppendRecord() { return FALSE; }
    virtual BOOL InsertRecord() { return FALSE; }
    virtual BOOL DeleteRecord() { return FALSE; }
    // Shows the record status and enables the bar's buttons.
    void UpdateNavigator();

protected:
    DECLARE_MESSAGE_MAP()
    void OnRecFirst();
    void OnRecPrev();
    void OnRecNext();
    void OnRecLast();
    void OnRecAppend();
    void OnRecInsert();
    void OnRecDelete();
    void OnUpdateRecNav(CCmdUI* cmdUI);
    void OnUpdateRecEdit(CCmdUI* cmdUI);
    void CreateNavigator();
    // Moves to a record by the navigator's keys or buttons: a field of the
    // child that keeps the focus shows the new record's text selected, as
    // when Tab reaches it, so that typing replaces it.
    void MoveToRecord(int recNum);
    bool m_bNavigatorMade = false;
};

// The table view: its child is a table dialog, whose grid takes the focus.
class CUiTblVw : public CUiHostVw {
    DECLARE_DYNAMIC(CUiTblVw)
};

// The application's document template whose view is of `viewClass` (null
// when there is none): the template a record view and its table view switch
// to.
CDocTemplate* UiFindViewTemplate(CRuntimeClass* viewClass);
