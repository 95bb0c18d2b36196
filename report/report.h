// Summary report: the printable and savable text summary of the whole
// codeplug.
//
// What the codeplug document uses of this feature: the summary dialog, which
// the document also makes without showing it, only to build the text it
// writes into the summary files of the external applications.
#pragma once

#include "platform/mfc/mfc_dialog.h"

#include <string>

// The modal dialog 2900 "Печать сводки".
class CPrintSummaryDlg : public CDialog {
public:
    explicit CPrintSummaryDlg(CWnd* parent = nullptr);
    // The whole summary text of the active codeplug, lines ended by CR LF.
    std::string BuildSummaryText();
};
