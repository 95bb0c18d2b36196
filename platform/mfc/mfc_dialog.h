// Dialogs, property sheets and pages (also as wizards), and the file dialog.
//
// A dialog is made from its registered template (platform/win/resources.h).
// DoModal() runs a modal loop until EndDialog(); in tests a modal handler
// (win::ScopedModalScript) acts on the dialog and ends it.
#pragma once

#include "platform/mfc/mfc_wnd.h"
#include "platform/win/resources.h"

#include <filesystem>
#include <vector>

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Modal: IDOK, IDCANCEL or what EndDialog was given; -1 when the
    // template is missing or the window could not be made.
    virtual INT_PTR DoModal();
    // Modeless: creates the dialog window as a child or pop-up of `parent`.
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    void EndDialog(int result);
    BOOL IsModal() const { return m_bModal; }

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnSetFont(CFont*) {}

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* control);
    void SetDefID(UINT id);
    DWORD GetDefID() const;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    // The help a dialog gives when its class has no help command (ID_HELP)
    // of its own, for F1 in it or a page's Help button: the topic of the
    // focus (HelpFromFocus), else the dialog's own (0x20000 + m_nIDHelp),
    // else the help's contents.
    void OnHelp();

    UINT m_nIDHelp = 0;
    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT HandleInitDialog(WPARAM, LPARAM);
    // The template the window is made from (a sheet builds its own).
    virtual const win::DialogTemplate* GetTemplate() const;
    // Builds the window: from the template, with style changes.
    BOOL CreateDlgWindow(HWND parent, DWORD addStyle, DWORD removeStyle);
    HWND PreModal();

    BOOL m_bModal = FALSE;
    BOOL m_bContinueModal = FALSE;
    INT_PTR m_nModalResult = -1;
};

class CPropertySheet;

// The page's header as the sheet reads it.
struct PROPSHEETPAGE_INFO {
    DWORD dwFlags = PSP_DEFAULT | PSP_HASHELP;
    CString strTitle;
};

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    CPropertyPage();
    explicit CPropertyPage(UINT templateId, UINT captionId = 0);
    ~CPropertyPage() override;

    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();   // validates (UpdateData(TRUE))
    virtual BOOL OnApply();        // calls OnOK
    virtual void OnReset();        // calls OnCancel
    virtual BOOL OnQueryCancel() { return TRUE; }
    virtual LRESULT OnWizardBack() { return 0; }   // 0 previous, -1 stay, or a page's template id
    virtual LRESULT OnWizardNext() { return 0; }   // 0 next, -1 stay, or a page's template id
    virtual BOOL OnWizardFinish() { return TRUE; }
    void OnOK() override;
    void OnCancel() override;
    void SetModified(BOOL changed = TRUE);
    BOOL IsModified() const { return m_bModified; }
    void CancelToClose();
    CPropertySheet* GetSheet() const { return m_pSheet; }

    PROPSHEETPAGE_INFO m_psp;
    CString m_strCaption;          // the tab's title (template caption unless given)

protected:
    DECLARE_MESSAGE_MAP()
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    friend class CPropertySheet;
    CPropertySheet* m_pSheet = nullptr;
    BOOL m_bModified = FALSE;
    BOOL m_bFirstSetActive = TRUE;
};

struct PROPSHEETHEADER_INFO {
    DWORD dwFlags = PSH_DEFAULT;
    UINT nStartPage = 0;
};

// Ids of the sheet's own controls.
constexpr UINT AFX_IDC_TAB_CONTROL = 0x3020;
constexpr UINT ID_APPLY_NOW = 0x3021;
constexpr UINT ID_WIZBACK = 0x3023;
constexpr UINT ID_WIZNEXT = 0x3024;
constexpr UINT ID_WIZFINISH = 0x3025;

class CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    // The sheet has a Help button (PSH_HASHELP) unless the flag is cleared.
    explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
    explicit CPropertySheet(const char* caption, CWnd* parent = nullptr, UINT selectPage = 0);
    ~CPropertySheet() override;

    // Pages are not owned: the caller (or a derived sheet) deletes them.
    void AddPage(CPropertyPage* page);
    void RemovePage(CPropertyPage* page);
    void RemovePage(int index);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(CPropertyPage* page) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page);
    CTabCtrl* GetTabControl() const;
    void SetTitle(const char* title, UINT style = 0);
    void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
    BOOL IsWizard() const { return (m_psh.dwFlags & PSH_WIZARD) != 0; }
    void SetWizardButtons(DWORD flags);
    void SetFinishText(const char* text);
    BOOL PressButton(int button);
    void EndDialog(int result);

    // Modal: IDOK, IDCANCEL, or ID_WIZFINISH for a finished wizard.
    virtual INT_PTR DoModal();
    // Modeless (as a child of a view: style WS_CHILD | WS_VISIBLE | ...).
    virtual BOOL Create(CWnd* parent = nullptr, DWORD style = static_cast<DWORD>(-1), DWORD exStyle = 0);

    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // The help a sheet gives when its class has no help command (ID_HELP)
    // of its own, for F1 in it: the topic of the focus (HelpFromFocus), else
    // the active page's, as the Help button asks for it.
    void OnHelp();
    virtual BOOL OnInitDialog();
    // The pages a key moves a sheet by: Ctrl+Tab and Ctrl+PgDn one on,
    // Ctrl+Shift+Tab and Ctrl+PgUp one back; 0 for any other key. A sheet
    // in a window of its own and one inside a view both go by it.
    static int PageStepOfKey(UINT virtualKey, BYTE modifiers);
    // Shows the page `step` pages on (round at the ends), once the page
    // shown lets go, and gives it the focus.
    BOOL StepPage(int step);

    PROPSHEETHEADER_INFO m_psh;
    CString m_strCaption;
    CWnd* m_pParentWnd = nullptr;
    // The wizard buttons last set (PSWIZB_*), for the display and tests.
    DWORD m_dwWizButtons = PSWIZB_NEXT;

protected:
    DECLARE_MESSAGE_MAP()
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT OnSetWizButtons(WPARAM wParam, LPARAM lParam);
    LRESULT OnPressButton(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetCurrentPageHwnd(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetCurSel(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetTabControl(WPARAM wParam, LPARAM lParam);
    LRESULT OnIndexToHwnd(WPARAM wParam, LPARAM lParam);
    LRESULT OnChanged(WPARAM wParam, LPARAM lParam);
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

private:
    BOOL BuildSheetWindow(HWND parent, DWORD style, DWORD exStyle, bool modal);
    BOOL ActivatePage(int index, bool validateCurrent);
    BOOL CreatePageWindow(CPropertyPage* page);
    // Puts the focus on the active page's first field (the tabs, or a
    // wizard's default button, when it has none).
    void FocusActivePage();
    LRESULT SendPageNotify(CPropertyPage* page, UINT code);
    void DoOK();
    void DoCancel();
    void DoWizardStep(UINT code);
    void UpdateWizardButtons();

    std::vector<CPropertyPage*> m_pages;
    int m_active = -1;
    bool m_modal = false;
    bool m_continueModal = false;
    INT_PTR m_result = IDCANCEL;
    std::vector<int> m_history; // wizard pages visited, for Back
};

// ---- File dialog --------------------------------------------------------------------
constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_SHOWHELP = 0x00000010;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_EXPLORER = 0x00080000;

struct OPENFILENAME_INFO {
    DWORD Flags = 0;
    CString strTitle;
    CString strInitialDir;
    DWORD nFilterIndex = 1;
    UINT nTemplateId = 0; // a child template shown in the dialog (export/import information)
};

class CFileDialog : public CDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    CFileDialog(BOOL openFileDialog, const char* defaultExt = nullptr, const char* fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                CWnd* parent = nullptr);
    // Asks the file-dialog service; IDOK with a chosen file, IDCANCEL otherwise.
    INT_PTR DoModal() override;
    CString GetPathName() const;  // cp1251
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    const std::filesystem::path& GetPath() const { return m_path; }

    OPENFILENAME_INFO m_ofn;
    BOOL m_bOpenFileDialog;
    CString m_strDefExt;
    CString m_strFilter;
    CString m_strFileName;

private:
    std::filesystem::path m_path;
};
