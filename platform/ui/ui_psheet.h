// The framework's property sheet and option page bases.
#pragma once

#include "platform/mfc/mfc_dialog.h"

// A property sheet of the framework. PostNcDestroy does the framework's part
// only: a sheet that owns its pages deletes them (and itself, when it was
// made with new) in its own PostNcDestroy after calling this one, or calls
// DeletePages().
class CUiPSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CUiPSheet)
public:
    CUiPSheet() = default;
    explicit CUiPSheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
    explicit CUiPSheet(const char* caption, CWnd* parent = nullptr, UINT selectPage = 0);
    ~CUiPSheet() override = default;

    void AddPage(CPropertyPage* page);
    void PostNcDestroy() override;
    // Deletes every page of the sheet and forgets them.
    void DeletePages();

    // Forwards the framework's help request (0x8068) to the active page and
    // answers 1.
    LRESULT OnShowHelpTopic(WPARAM wParam, LPARAM lParam);

protected:
    DECLARE_MESSAGE_MAP()
};

// The help handling every framework page shares: WM_HELP on a control
// (HELP_WM_HELP with its id and help id), WM_CONTEXTMENU (HELP_CONTEXTMENU
// for the control under the point), WM_HELPHITTEST in help mode, and the
// framework's help request 0x8068 (help topic 0x20000 + the dialog id,
// answering 1).
namespace uihelp {
BOOL OnHelpInfo(CWnd* page, HELPINFO* info);
void OnContextMenu(CWnd* page, CWnd* wnd, CPoint point);
LRESULT OnHelpHitTest(CWnd* page, LPARAM lParam, UINT helpId);
LRESULT OnShowHelpTopic(UINT dialogId);
} // namespace uihelp

// Base of the pages of the options sheet (command 32835), with the page help.
class CUiOptionPage : public CPropertyPage {
    DECLARE_DYNAMIC(CUiOptionPage)
public:
    CUiOptionPage() = default;
    explicit CUiOptionPage(UINT templateId, UINT captionId = 0) : CPropertyPage(templateId, captionId) {}

    // Once the page is shown, whatever the user changes in it (an edit's
    // text, a combo's text or choice, a check box or radio button) marks
    // the page changed, so the sheet offers "Применить".
    BOOL OnSetActive() override;

protected:
    DECLARE_MESSAGE_MAP()
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL m_bTrackChanges = FALSE;
    BOOL OnHelpInfo(HELPINFO* info);
    void OnContextMenu(CWnd* wnd, CPoint point);
    LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowHelpTopic(WPARAM wParam, LPARAM lParam);
};
