// Frames (single, MDI main and MDI child), control bars (toolbar, status
// bar, dialog bar) and docking.
//
// Command routing: an MDI main frame offers a command to its active child
// frame first; a frame to its active view, the view to its document, the
// document to its template; then the frame itself and last the application.
// Commands from menus, accelerators and toolbars whose update handler
// disables them are dropped.
#pragma once

#include "platform/mfc/mfc_doc.h"

#include <vector>

// Frame style bits.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
constexpr DWORD FWS_PREFIXTITLE = 0x00004000;
constexpr DWORD FWS_SNAPTOBARS = 0x00002000;

// Ids of frames' standard children.
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr UINT AFX_IDW_DIALOGBAR = 0xE805;
constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;
constexpr UINT AFX_IDW_DOCKBAR_FLOAT = 0xE81F;
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
constexpr UINT AFX_IDW_PANE_LAST = 0xE9FF;
constexpr UINT AFX_IDW_MDICLIENT = 0xE900 - 1;

// Control bar styles.
constexpr DWORD CBRS_NOALIGN = 0x00000000;
constexpr DWORD CBRS_FLOATING = 0x00000001;
constexpr DWORD CBRS_SIZE_FIXED = 0x00000002;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x00000004;
constexpr DWORD CBRS_HIDE_INPLACE = 0x00000008;
constexpr DWORD CBRS_TOOLTIPS = 0x00000010;
constexpr DWORD CBRS_FLYBY = 0x00000020;
constexpr DWORD CBRS_FLOAT_MULTI = 0x00000040;
constexpr DWORD CBRS_BORDER_3D = 0x00000080;
constexpr DWORD CBRS_BORDER_LEFT = 0x00000100;
constexpr DWORD CBRS_BORDER_TOP = 0x00000200;
constexpr DWORD CBRS_BORDER_RIGHT = 0x00000400;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x00000800;
constexpr DWORD CBRS_BORDER_ANY = 0x00000F00;
constexpr DWORD CBRS_ALIGN_LEFT = 0x00001000;
constexpr DWORD CBRS_ALIGN_TOP = 0x00002000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x00004000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x00008000;
constexpr DWORD CBRS_ALIGN_ANY = 0x0000F000;
constexpr DWORD CBRS_GRIPPER = 0x00400000;
constexpr DWORD CBRS_ORIENT_HORZ = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;
constexpr DWORD CBRS_ORIENT_VERT = CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
constexpr DWORD TBSTYLE_FLAT = 0x0800;
constexpr UINT TBBS_BUTTON = 0x0000;
constexpr UINT TBBS_SEPARATOR = 0x0001;
constexpr UINT TBBS_CHECKBOX = 0x0002;
constexpr UINT TBBS_CHECKED = 0x0100;
constexpr UINT TBBS_DISABLED = 0x0400;

class CFrameWnd;
class CDockBar;

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar() = default;
    ~CControlBar() override;

    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD style);
    void EnableDocking(DWORD style) { m_dwDockStyle = style & CBRS_ALIGN_ANY; }
    BOOL IsFloating() const;
    BOOL IsVisible() const { return IsWindowVisible(); }
    CFrameWnd* GetDockingFrame() const { return m_pDockSite; }
    // Size the frame's layout gives the bar (pixels).
    virtual CSize CalcFixedLayout(BOOL stretch, BOOL horizontal);
    // Runs the update handlers of the bar's commands.
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) = 0;

    DWORD m_dwStyle = 0;
    DWORD m_dwDockStyle = 0;
    CFrameWnd* m_pDockSite = nullptr;
    CDockBar* m_pDockBar = nullptr; // nullptr while floating or not docked

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;   // to the owner frame
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // In help mode: the topic of the command under the point (client
    // coordinates), 0x10000 + its id; 0 where no command is.
    LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
    // The command of the bar's button (or control) at a point, or 0.
    virtual UINT CommandAt(POINT point);
};

// One side of a frame where bars dock, in rows.
class CDockBar : public CWnd {
    DECLARE_DYNAMIC(CDockBar)
public:
    struct Slot {
        CControlBar* bar = nullptr;
        int row = 0;
    };
    BOOL IsHorizontal() const { return GetDlgCtrlID() == static_cast<int>(AFX_IDW_DOCKBAR_TOP) || GetDlgCtrlID() == static_cast<int>(AFX_IDW_DOCKBAR_BOTTOM); }
    // Places a bar; with a rectangle (frame-client units) the bar joins the
    // row that rectangle lies in, after the bars left of (above) it.
    void DockBar(CControlBar* bar, LPCRECT rect);
    void RemoveBar(CControlBar* bar);
    // Lays out the bars: fixed sizes from left to right (top to bottom), row after row.
    void Layout();
    std::vector<Slot> m_bars;   // in row order, then position

protected:
    void PostNcDestroy() override; // frames make their dock bars; they go with their window
};

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                  CRect borders = CRect(0, 0, 0, 0), UINT id = AFX_IDW_TOOLBAR);
    BOOL LoadToolBar(UINT id);         // buttons and bitmap from the toolbar resource
    BOOL LoadBitmap(UINT id);
    BOOL SetButtons(const UINT* ids, int count);
    int GetCount() const;
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const;
    UINT GetButtonStyle(int index) const;
    void SetButtonStyle(int index, UINT style);
    void SetSizes(SIZE, SIZE) {}
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    // Where button `index` sits in the bar (client coordinates).
    BOOL GetItemRect(int index, LPRECT rect) const;

protected:
    UINT CommandAt(POINT point) override;
};

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);
    BOOL SetIndicators(const UINT* ids, int count);
    BOOL SetPaneText(int index, const char* text, BOOL update = TRUE);
    CString GetPaneText(int index) const;
    int CommandToIndex(UINT id) const;
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
};

// A bar made from a dialog template; its controls' commands go to the frame.
class CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)
public:
    BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT id);
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    CSize m_sizeDefault;

protected:
    UINT CommandAt(POINT point) override;
};

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Creates the frame from resource `resourceId`: title (first part of the
    // string), menu and accelerators of the same id; the view of `context`.
    virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr, CCreateContext* context = nullptr);
    BOOL Create(const char* className, const char* windowName, DWORD style = WS_OVERLAPPEDWINDOW,
                const RECT& rect = RECT{}, CWnd* parent = nullptr, const char* menuName = nullptr,
                DWORD exStyle = 0, CCreateContext* context = nullptr);
    BOOL IsFrameWnd() const override { return TRUE; }

    virtual CView* GetActiveView() const { return m_pViewActive; }
    virtual void SetActiveView(CView* view, BOOL notify = TRUE);
    virtual CDocument* GetActiveDocument();
    virtual CFrameWnd* GetActiveFrame() { return this; }
    virtual void ActivateFrame(int cmdShow = -1);
    virtual void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);
    virtual void OnUpdateFrameTitle(BOOL addToTitle);
    virtual void RecalcLayout(BOOL notify = TRUE);
    virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
    CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
    void SetTitle(const char* title) { m_strTitle = title; }
    CString GetTitle() const { return m_strTitle; }
    void SetMessageText(const char* text);
    void SetMessageText(UINT id);
    CWnd* GetMessageBar();

    // Docking.
    void EnableDocking(DWORD style);
    void DockControlBar(CControlBar* bar, UINT dockBarId = 0, LPCRECT rect = nullptr);
    void FloatControlBar(CControlBar* bar, CPoint point, DWORD style = CBRS_ALIGN_TOP);
    void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
    CControlBar* GetControlBar(UINT id);
    CDockBar* GetDockBar(UINT dockBarId) const;
    // Every control bar of the frame, in creation order.
    std::vector<CControlBar*> m_listControlBars;

    // Runs the update handlers for the commands of a menu.
    void UpdateMenuCommands(CMenu* menu);
    // Context-help mode (command ID_CONTEXT_HELP): the next window the user
    // points at is asked WM_HELPHITTEST, up its parents, and its help shown;
    // a menu item or a key's command chosen meanwhile shows the command's
    // topic (0x10000 + its id) instead of running. Escape leaves the mode.
    BOOL m_bHelpMode = FALSE;
    // The topic of the window clicked in help mode, at `at` (screen).
    void ContextHelpAt(HWND hwnd, POINT at);
    void OnContextHelp();
    void OnHelpFinder();
    // The help key's command (ID_HELP, F1): the topic of the window with the
    // focus (HelpFromFocus), else that of the active window's view, else the
    // default help (ID_DEFAULT_HELP, the help's contents).
    void OnHelp();

    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override; // frames delete themselves
    virtual HACCEL GetDefaultAccelerator();
    BOOL LoadAccelTable(const char* resourceName);

    HMENU m_hMenuDefault = nullptr;
    HACCEL m_hAccelTable = nullptr;
    UINT m_nIDHelp = 0;
    BOOL m_bAutoMenuEnable = TRUE;
    CString m_strTitle;
    DWORD m_dwPromptContext = 0;

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCT cs);
    void OnClose();
    void OnDestroy();
    void OnInitMenuPopup(CMenu* menu, UINT index, BOOL sysMenu);
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    void OnUpdateControlBarMenu(CCmdUI* cmdUI);
    BOOL OnBarCheck(UINT id);

    CView* m_pViewActive = nullptr;
    CCreateContext* m_pCreateContext = nullptr;
    friend class CView;
};

class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIFrameWnd();
    BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                   CCreateContext* context = nullptr) override;
    virtual BOOL CreateClient(LPCREATESTRUCT cs, CMenu* windowMenu);
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;

    CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
    void MDIActivate(CWnd* child);
    // The next document window (the one under the active one, which goes
    // to the bottom, so that repeating it visits every window), and the
    // previous one (the bottom one).
    void MDINext();
    void MDIPrev();
    // The Window menu's arrangements of the visible children inside the MDI
    // client: cascade (each a caption lower and to the right), tile (side
    // by side, together filling the client area without overlapping), and
    // the minimized ones in a row along the bottom.
    void MDICascade();
    void MDITile();
    void MDIIconArrange();
    std::vector<CMDIChildWnd*> ArrangedChildren(bool minimized) const;
    // Where a new child of this height goes: the first place of the
    // cascade that no child has its corner on.
    POINT NextCascadePlace(int height) const;
    // The same for a window of `window` size (its frame included) in an
    // area of `area` (the screen's), the window `except` not counted.
    POINT NextCascadePlace(SIZE window, SIZE area, HWND except) const;
    void MDIMaximize(CWnd* child);
    // Called when a child frame goes: when it was the active one, the child
    // used before it (the next in the stacking order) becomes active.
    void OnChildGone(HWND child);
    CFrameWnd* GetActiveFrame() override;
    // The MDI children in their stacking order, the top one (the active
    // one) first.
    std::vector<CMDIChildWnd*> GetMDIChildren() const;
    // Shows the menu of the active child's template, or the default menu.
    void OnUpdateFrameMenu(HMENU alternative);

    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    void RecalcLayout(BOOL notify = TRUE) override;

    HWND m_hWndMDIClient = nullptr;

protected:
    DECLARE_MESSAGE_MAP()
    void OnWindowNew();
    void OnWindowCommand(UINT id);
    void OnUpdateWindowCommand(CCmdUI* cmdUI);
    // The Window menu ends with the open windows, the active one checked;
    // choosing one brings it to the front. With more than nine open, the
    // menu lists the first nine (the active one always among them) and
    // "Другие окна…", which offers them all in a list to pick from.
    void OnInitMenuPopup(CMenu* menu, UINT index, BOOL sysMenu);
    void ListWindows(CMenu& menu) const;
    void OnWindowListed(UINT id);
    void OnUpdateWindowListed(CCmdUI* cmdUI);
    void OnWindowMore();
    void OnUpdateWindowMore(CCmdUI* cmdUI);
    // Brings a child to the front, restored when it was minimized.
    void BringToFront(CMDIChildWnd* child);
    // The children in the order they were made (the list's numbers stay
    // put when another one comes to the front).
    std::vector<CMDIChildWnd*> ListedChildren() const;
    // The ones the menu lists, in its order: the first nine, the active one
    // in the ninth place when it comes later.
    std::vector<CMDIChildWnd*> MenuChildren() const;
    friend class CMDIChildWnd;
    HWND m_hActiveChild = nullptr;
    mutable std::vector<HWND> m_childOrder;
};

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;
    BOOL LoadFrame(UINT resourceId, DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* parent = nullptr, CCreateContext* context = nullptr) override;
    virtual BOOL Create(const char* className, const char* windowName,
                        DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, const RECT& rect = RECT{},
                        CMDIFrameWnd* parent = nullptr, CCreateContext* context = nullptr);
    CMDIFrameWnd* GetMDIFrame() const;
    // Keys are left to the MDI frame: its accelerators act for the active
    // child there, where the commands of the main frame (help mode, say)
    // are reached too.
    BOOL PreTranslateMessage(MSG* msg) override;
    void MDIActivate();
    void MDIDestroy();
    void MDIMaximize();
    void MDIRestore();
    BOOL IsActive() const;
    void ActivateFrame(int cmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    BOOL DestroyWindow() override;
    // Called when the frame becomes (or stops being) the active child.
    virtual void OnMDIActivate(BOOL activate, CWnd* activateWnd, CWnd* deactivateWnd);

    HMENU m_hMenuShared = nullptr;

protected:
    DECLARE_MESSAGE_MAP()
    void OnClose();
    int OnCreate(LPCREATESTRUCT cs);
};
