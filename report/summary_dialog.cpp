// The summary dialog: the text shown read-only in a fixed-pitch edit, and
// the summary files beside the external applications written as it opens.
#include "report/report.h"

#include "document/doc_commands.h"
#include "platform/win/window.h"

// The system's fixed-pitch font, as the edit is given it.
const char kSummaryFixedFont[] = "Fixedsys";

BOOL CPrintSummaryDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const std::string text = BuildSummaryText();
    if (CWnd* edit = GetDlgItem(IDC_SUMMARY_TEXT)) {
        edit->SendMessage(EM_SETREADONLY, TRUE);
        if (win::Window* w = win::WindowFromHandle(edit->GetSafeHwnd()))
            w->fontName = kSummaryFixedFont;
        edit->SendMessage(WM_SETFONT, 0, TRUE);
        edit->SetWindowText(text.c_str());
    }
    m_text = text;
    WriteSummaryNextToExtApps();
    return TRUE;
}

void CPrintSummaryDlg::OnCancel() { CDialog::OnCancel(); }

void CPrintSummaryDlg::WriteSummaryNextToExtApps() { WriteSummaryTextFiles(); }
