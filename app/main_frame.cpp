/*
 * Runs the program's main window: it adds the external-application bars to the base frame, fills
 * the option store and passes commands and menu flags on to the codeplug concerned. Options travel
 * as text. InitOptionDefaults puts them in the store, the preferences page parses them into
 * members when it opens, DoDataExchange moves the members to and from the controls, and OnOK
 * writes them back as text.
 */
#include "app/main_frame.h"

#include "app/app_ids.h"
#include "common/doc_state.h"
#include "document/tavik_doc.h"
#include "document/tavik_view.h"
#include "identity/radinfo_db.h"
#include "platform/mfc/mfc_app.h"
#include "platform/ui/ui_frames.h"
#include "platform/win/clocale.h"

#include <cmath>
#include <type_traits>
#include <utility>

IMPLEMENT_DYNCREATE(CMainFrame, CudcDrMainFrm)
IMPLEMENT_DYNAMIC(CPreferencesDlg, CUiOptionPage)
IMPLEMENT_DYNAMIC(CTavikExpImpFileDlg, CUiExpImpFileDlg)

const char* const kOptTxBoRx = "TX_BO_RX";
const char* const kOptTxFreqOff = "TX_FREQ_OFF";
const char* const kOptNemraRuvio = "TX_BO_RX_NEMRA_RUVIO";
const char* const kOptSigSys = "TX_BO_RX_SIG_SYS";
const char* const kOptChnNumber = "ENTER_CHN_NUMBER";

const OptionDefault kOptionDefaults[5] = {
    {kOptTxBoRx, "FALSE"}, {kOptTxFreqOff, "0.0"}, {kOptNemraRuvio, "FALSE"}, {kOptSigSys, "FALSE"}, {kOptChnNumber, "FALSE"},
};

namespace {

// The document's store of command-enable flags comes with the command
// enabling of the codeplug document; until it does, a flag changes nothing.
template <class Doc, class = void>
struct HasMenuEnableFlags : std::false_type {};
// Chosen only if SetMenuEnableFlag(UINT, int) compiles for Doc; otherwise substitution fails
// quietly and the false of the primary template stands.
template <class Doc>
struct HasMenuEnableFlags<Doc, std::void_t<decltype(std::declval<Doc&>().SetMenuEnableFlag(UINT(), int()))>>
    : std::true_type {};

// This has to be a template: only then is the branch not taken left uninstantiated, so that a Doc
// without the method still compiles.
template <class Doc>
int ForwardMenuFlag(Doc& doc, UINT commandId, int flag)
{
    if constexpr (HasMenuEnableFlags<Doc>::value)
        return doc.SetMenuEnableFlag(commandId, flag);
    else
        return flag;
}

constexpr int k800MHzBand = 4; // list index of the band field 6314

const char* BoolText(bool on) { return on ? UI_OPTION_TRUE : UI_OPTION_FALSE; }

} // namespace

// ---- CMainFrame ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMainFrame, CudcDrMainFrm)
    ON_WM_CREATE()
    ON_MESSAGE(WM_SET_MENU_FLAG, OnSetMenuFlag)
    ON_COMMAND(ID_SHOW_TREE, OnShowTree)
    ON_UPDATE_COMMAND_UI(ID_SHOW_TREE, OnUpdateShowTree)
    ON_COMMAND_RANGE(ID_EXT_APP_FIRST, ID_EXT_APP_LAST, OnLaunchExtApp)
    ON_COMMAND(ID_HELP_TOPICS, OnHelpContents)
    ON_COMMAND(ID_HELP_CONTENTS, OnHelpContents)
    ON_COMMAND(ID_CONTEXT_HELP, OnContextHelpMode)
    ON_COMMAND(ID_HELP, OnHelp)
    ON_COMMAND(ID_DEFAULT_HELP, OnHelpContents)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

void CMainFrame::InitOptionDefaults()
{
    for (const OptionDefault& option : kOptionDefaults) {
        // A registry value wins over the built-in default, and either one is saved, so each key in
        // the table is given a value. The optional must outlive the call below, which is passed a
        // pointer into its string.
        std::optional<CString> stored = GetOptionValueFromRegistry(option.key);
        SaveOptionValue(option.key, stored ? stored->GetString() : option.value);
    }
}

void CMainFrame::AddOptionPages(CUiPSheet* sheet)
{
    if (!sheet) return;
    // Goes in ahead of the pages the base class adds, the serial port among them.
    sheet->AddPage(new CPreferencesDlg);
    CudcDrMainFrm::AddOptionPages(sheet);
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    // The base frame comes first because the external bars are created in it and dock beside its
    // first toolbar. Returning -1 makes the creation of the window fail.
    if (CudcDrMainFrm::OnCreate(cs) == -1) return -1;
    return m_extAppBar.Create(this) ? 0 : -1;
}

LRESULT CMainFrame::OnSetMenuFlag(WPARAM commandId, LPARAM flag)
{
    // The flag is the codeplug's whose formula sends it: the current one. A
    // codeplug being made or opened has no window yet, and the active window
    // may be another codeplug's, whose flag it is not.
    CTavikDoc* doc = DYNAMIC_DOWNCAST(CTavikDoc, CDocument::GetCurrentContext());
    if (!doc) {
        CMDIChildWnd* child = MDIGetActive();
        doc = child ? DYNAMIC_DOWNCAST(CTavikDoc, child->GetActiveDocument()) : nullptr;
    }
    // 0 reports that no codeplug was found. Once one is found the answer is 1, whatever
    // ForwardMenuFlag returned.
    if (!doc) return 0;
    AfxMakeDocumentCurrent(doc);
    ForwardMenuFlag(*doc, static_cast<UINT>(commandId), static_cast<int>(flag));
    return 1;
}

void CMainFrame::OnShowTree()
{
    CWinApp* app = AfxGetApp();
    // The tree is taken to be the first document template registered, so the application's order
    // of registration matters here. With no application or no template, a null pointer is passed
    // on.
    POSITION pos = app ? app->GetFirstDocTemplatePosition() : nullptr;
    CDocTemplate* tree = pos ? app->GetNextDocTemplate(pos) : nullptr;
    QelShowMDIChildWnd(tree, ID_SHOW_TREE);
}

void CMainFrame::OnUpdateShowTree(CCmdUI* cmdUI)
{
    CMDIChildWnd* child = MDIGetActive();
    // An active child whose document is of another class disables the command just as having no
    // child does.
    cmdUI->Enable(child && DYNAMIC_DOWNCAST(CTavikDoc, child->GetActiveDocument()) ? TRUE : FALSE);
}

void CMainFrame::OnLaunchExtApp(UINT commandId) { m_extAppBar.LaunchExtApp(commandId); }

void CMainFrame::OnHelpContents() { OnHelpFinder(); }

void CMainFrame::OnContextHelpMode() { OnContextHelp(); }

void CMainFrame::ArrangeBars()
{
    // The base class must place its toolbars first, as the external bars are then docked beside
    // the first of them.
    CudcDrMainFrm::ArrangeBars();
    m_extAppBar.ArrangeBars(this);
}

// Without the leading :: the name would find this method, which hides the free function.
void CMainFrame::DockBarBeside(CControlBar* reference, CControlBar* bar) { ::DockBarBeside(this, reference, bar); }

// ---- CPreferencesDlg ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPreferencesDlg, CUiOptionPage)
    ON_BN_CLICKED(IDC_PREF_TX_BO_RX, OnTxBoRxClicked)
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

CPreferencesDlg::CPreferencesDlg() : CUiOptionPage(IDD_PREFERENCES) {}

BOOL CPreferencesDlg::OnInitDialog()
{
    CUiOptionPage::OnInitDialog();
    // Both members must be attached to their controls before the calls below can use them.
    m_offsetEdit.SubclassDlgItem(IDC_PREF_OFFSET, this);
    m_offsetSpin.SubclassDlgItem(IDC_PREF_OFFSET_SPIN, this);

    // The spin counts tenths of a MHz. Its step is 1 (0.1 MHz) at first and 10 (1.0 MHz) once the
    // button has been held for three seconds; the range of -1000 to 1000 matches kMinTxOffset and
    // kMaxTxOffset.
    const UDACCEL accel[2] = {{1, 1}, {3, 10}};
    m_offsetSpin.SetAccel(2, accel);
    m_offsetSpin.SetRange32(-1000, 1000);
    m_offsetSpin.SetPos32(static_cast<int>(m_dTxFreqOffset * 10.0));

    m_bTxBoRx = CUiMFrmWnd::IsOptionTrue(kOptTxBoRx) != FALSE;
    m_offsetEdit.EnableWindow(m_bTxBoRx ? TRUE : FALSE);
    m_dTxFreqOffset = win::AtoF(CUiMFrmWnd::GetOptionValue(kOptTxFreqOff));
    // A stored "12.5" gives position 125.
    m_offsetSpin.SetPos32(static_cast<int>(m_dTxFreqOffset * 10.0));
    m_bNemraRuvio = CUiMFrmWnd::IsOptionTrue(kOptNemraRuvio) != FALSE;
    m_bSigSys = CUiMFrmWnd::IsOptionTrue(kOptSigSys) != FALSE;
    m_bChnNumber = CUiMFrmWnd::IsOptionTrue(kOptChnNumber) != FALSE;

    // FCC channel numbers exist only in the 800 MHz band.
    int band = 0;
    if (Am_Object radInfo = DbPart(RADINFO_PART); radInfo.Valid())
        if (Am_Object field = radInfo.Get_Object(RADINFO_BAND); field.Valid()) band = field.Get(SLOT_LIST_INDEX).AsInt();
    // band is still 0 when the codeplug lacks the part or the field, which disables the box as
    // well. A disabled box keeps its tick, so OnOK saves that option unchanged.
    if (band != k800MHzBand)
        if (CWnd* box = GetDlgItem(static_cast<int>(IDC_PREF_CHN_NUMBER))) box->EnableWindow(FALSE);

    // Must follow the reads above, or the controls would show the members' earlier values.
    UpdateData(FALSE);
    return TRUE;
}

void CPreferencesDlg::DoDataExchange(CDataExchange* dx)
{
    CUiOptionPage::DoDataExchange(dx);
    DDX_Check(dx, static_cast<int>(IDC_PREF_NEMRA_RUVIO), m_bNemraRuvio);
    DDX_Check(dx, static_cast<int>(IDC_PREF_SIG_SYS), m_bSigSys);
    DDX_Check(dx, static_cast<int>(IDC_PREF_TX_BO_RX), m_bTxBoRx);
    DDX_Check(dx, static_cast<int>(IDC_PREF_CHN_NUMBER), m_bChnNumber);
    DDX_Text(dx, static_cast<int>(IDC_PREF_OFFSET), m_dTxFreqOffset);
    // Has to come right after the exchange of the offset, since MFC returns the focus to the
    // control last exchanged when a value such as 150 is refused.
    DDV_MinMaxDouble(dx, m_dTxFreqOffset, kMinTxOffset, kMaxTxOffset);
}

void CPreferencesDlg::OnTxBoRxClicked()
{
    // Reads the whole page, so the offset is checked here too. The box is exchanged before the
    // offset, so m_bTxBoRx is already up to date even if the offset is refused.
    UpdateData(TRUE);
    m_offsetEdit.EnableWindow(m_bTxBoRx ? TRUE : FALSE);
}

void CPreferencesDlg::OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar)
{
    // Only the offset spin writes to the edit: position -5 is shown as "-0.5". The member
    // m_dTxFreqOffset is not touched until the next UpdateData(TRUE).
    if (scrollBar && scrollBar->m_hWnd == m_offsetSpin.m_hWnd)
        if (CWnd* buddy = m_offsetSpin.GetBuddy())
            buddy->SetWindowText(win::FormatC("%3.1f", m_offsetSpin.GetPos32() / 10.0).c_str());
    Default();
    (void)code;
    (void)pos;
}

void CPreferencesDlg::OnOK()
{
    CUiOptionPage::OnOK();
    // One decimal is kept, so 12.34 is stored as "12.3", the text OnInitDialog parses the next
    // time.
    CUiMFrmWnd::SaveOptionValue(kOptTxFreqOff, win::FormatC("%0.1f", m_dTxFreqOffset).c_str());
    CUiMFrmWnd::SaveOptionValue(kOptTxBoRx, BoolText(m_bTxBoRx));
    CUiMFrmWnd::SaveOptionValue(kOptNemraRuvio, BoolText(m_bNemraRuvio));
    CUiMFrmWnd::SaveOptionValue(kOptSigSys, BoolText(m_bSigSys));
    CUiMFrmWnd::SaveOptionValue(kOptChnNumber, BoolText(m_bChnNumber));
}

// Saves no option, so the store keeps the values it had when the page opened.
void CPreferencesDlg::OnCancel() { CUiOptionPage::OnCancel(); }

// ---- CTavikExpImpFileDlg ------------------------------------------------------------------------------

CTavikExpImpFileDlg::CTavikExpImpFileDlg(BOOL openFileDialog, const char* defaultExt, const char* fileName,
                                         const char* filter, UINT templateId, CWnd* parent)
    : CUiExpImpFileDlg(openFileDialog, defaultExt, fileName, filter, templateId, parent)
{
}

BOOL CTavikExpImpFileDlg::OnInitDialog()
{
    CUiExpImpFileDlg::OnInitDialog();
    return TRUE;
}
