// The summary report is not built yet: the dialog has its template id and
// builds an empty text. This file goes when the feature is built.
#include "report/report.h"

CPrintSummaryDlg::CPrintSummaryDlg(CWnd* parent) : CDialog(2900, parent) {}

std::string CPrintSummaryDlg::BuildSummaryText() { return std::string(); }
