// The application's main frame CMainFrame (resource 164), its options page
// CPreferencesDlg and the file dialog of the export and import commands.
//
// The frame keeps the program's options in the framework's option store,
// with these defaults:
//   "TX_BO_RX"              "FALSE"  transmit frequency follows the receive frequency
//   "TX_FREQ_OFF"           "0.0"    the transmit offset in MHz, "%0.1f", -100 .. 100
//   "TX_BO_RX_NEMRA_RUVIO"  "FALSE"  transmit Ruvio/Nemra code follows the receive code
//   "TX_BO_RX_SIG_SYS"      "FALSE"  transmit signalling system follows the receive one
//   "ENTER_CHN_NUMBER"      "FALSE"  channels entered by FCC channel number (800 MHz)
// A boolean option is true only as the exact text "TRUE".
#pragma once

#include "app/dr_mainfrm.h"
#include "app/ext_app_bar.h"
#include "platform/ui/ui_doc.h"
#include "platform/ui/ui_psheet.h"

extern const char* const kOptTxBoRx;         // "TX_BO_RX"
extern const char* const kOptTxFreqOff;      // "TX_FREQ_OFF"
extern const char* const kOptNemraRuvio;     // "TX_BO_RX_NEMRA_RUVIO"
extern const char* const kOptSigSys;         // "TX_BO_RX_SIG_SYS"
extern const char* const kOptChnNumber;      // "ENTER_CHN_NUMBER"

// The option keys in the order the frame fills them, with their defaults.
struct OptionDefault {
    const char* key;
    const char* value;
};
extern const OptionDefault kOptionDefaults[5];

// Limits of the transmit offset (MHz).
constexpr double kMinTxOffset = -100.0;
constexpr double kMaxTxOffset = 100.0;

class CMainFrame : public CudcDrMainFrm {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    void InitOptionDefaults() override;
    void AddOptionPages(CUiPSheet* sheet) override;
    void ArrangeBars() override;

    // The executable paths of the registered external applications.
    const CStringList& GetExtAppPathList() const { return m_extAppBar.GetPathList(); }
    CExtAppBar& GetExtAppBar() { return m_extAppBar; }
    // Docks `bar` beside the docked bar `reference`.
    void DockBarBeside(CControlBar* reference, CControlBar* bar);

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCT cs);
    LRESULT OnSetMenuFlag(WPARAM commandId, LPARAM flag);
    void OnShowTree();
    void OnUpdateShowTree(CCmdUI* cmdUI);
    void OnLaunchExtApp(UINT commandId);
    void OnHelpContents();
    void OnContextHelpMode();

    CExtAppBar m_extAppBar;
};

class CPreferencesDlg : public CUiOptionPage {
    DECLARE_DYNAMIC(CPreferencesDlg)
public:
    CPreferencesDlg();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;

    double m_dTxFreqOffset = 0.0;
    bool m_bTxBoRx = false;
    bool m_bNemraRuvio = false;
    bool m_bSigSys = false;
    bool m_bChnNumber = false;

protected:
    DECLARE_MESSAGE_MAP()
    void OnTxBoRxClicked();
    void OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar);

    CEdit m_offsetEdit;
    CSpinButtonCtrl m_offsetSpin;
};

// The file dialog of the export and import commands: open flag 0 to save an
// export, 1 to choose a file to import; the document gives the child
// template with the file information.
class CTavikExpImpFileDlg : public CUiExpImpFileDlg {
    DECLARE_DYNAMIC(CTavikExpImpFileDlg)
public:
    CTavikExpImpFileDlg(BOOL openFileDialog, const char* defaultExt, const char* fileName, const char* filter,
                        UINT templateId, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
};
