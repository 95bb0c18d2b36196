/*
 * Starts and ends the application, and carries out the commands that belong to it rather than to a
 * document. A static table describes each window's template; start-up turns the rows into document
 * templates and registers them under their window ids, which are also the ids of the commands that
 * open them. Start-up then builds the menus and the main frame, and lends the document code
 * several services: option values, the password prompt, application paths and zone filling.
 * ExitInstance takes these back, because they point into this object or its frame. The order of
 * steps in InitInstance matters, as texts, registry key, templates, menus and frame build on one
 * another.
 */
#include "app/tavik_app.h"

#include "app/about.h"
#include "app/app_ids.h"
#include "app/app_resources.h"
#include "app/main_frame.h"
#include "buttons/cnvbtn_windows.h"
#include "buttons/ltrbtn_windows.h"
#include "buttons/menu_windows.h"
#include "buttons/onetouch_windows.h"
#include "common/freq_range.h"
#include "conventional/cnvper_windows.h"
#include "conventional/perasgnmt_fill.h"
#include "conventional/perasgnmt_windows.h"
#include "conventional/scan_windows.h"
#include "document/cp_check.h"
#include "document/obd_import.h"
#include "document/radio_query.h"
#include "document/tavik_doc.h"
#include "document/tavik_view.h"
#include "identity/mdf_windows.h"
#include "identity/radinfo_windows.h"
#include "ltr/ltrper_windows.h"
#include "ltr/ltrsite_windows.h"
#include "radiocfg/radcfg_windows.h"
#include "platform/dev/udc_dr_cmdline.h"
#include "platform/ui/ui_frames.h"
#include "platform/ui/ui_mainfrm.h"
#include "platform/udc/udc_qel_doc.h"
#include "report/report.h"
#include "signalling/sigcfg_windows.h"
#include "signalling/zuvcall_windows.h"
#include "signalling/zuvmsg_windows.h"
#include "signalling/zuvsys_windows.h"
#include "tones/dtmf_windows.h"
#include "tones/phone_windows.h"
#include "tones/pilvan_windows.h"

#include <string>

IMPLEMENT_DYNAMIC(CTavikApp, CWinApp)

const char* const kAppRegistryKeyPrefix = "Orvanta\\QEL\\PYM\\";
// Pairs of shown text and pattern, each part ended by a bar, with one more bar closing the list.
// The second pair shows its own pattern, "(*.srec)", as its text.
const char* const kCodeplugFileFilter = "Архивные файлы (*.cpg)|*.cpg|(*.srec)|*.srec||";
const char* const kInvalidFieldsSummaryText = "Невозможно отобразить сводку печати с недействительными полями";

namespace {

constexpr DWORD kMainFrameStyle = 0x00FF8000;

// The tree's drops onto zones: the zone filling of the document whose tree
// it is (its context is current while the tree handles the drop).
class CPerAsgnmtZoneServices : public CTavikZoneServices {
public:
    // The leading :: in these methods picks the free function. Without it the name would find the
    // method itself, which would then call itself without end.
    int CountLTRPerGroups(const std::vector<int>& p) override { return ::CountLTRPerGroups(p); }
    bool CanAddZones(int count) override { return ::CanAddZones(count); }
    bool CanAddZonesForChannels(int channels) override { return ::CanAddZonesForChannels(channels); }
    bool CanAddChannelsToZone(int count, int zone) override { return ::CanAddChannelsToZone(count, zone); }
    bool IsCnvZone(int zone) override { return ::IsCnvZone(zone); }
    bool AddCnvPerChannelsToZone(const std::vector<int>& p, int zone, bool reuse) override
    {
        return ::AddCnvPerChannelsToZone(p, zone, reuse);
    }
    bool AddCnvPerZones(const std::vector<int>& p) override
    {
        // The call gets a vector of its own, so the caller's list stays as it was whatever the
        // call does with it.
        std::vector<int> numbers = p;
        return ::AddCnvPerZones(numbers);
    }
    bool AddLTRPerChannelsToZone(const std::vector<int>& p, int zone, bool reuse) override
    {
        return ::AddLTRPerChannelsToZone(p, zone, reuse);
    }
    bool AddLTRPerZones(const std::vector<int>& p) override { return ::AddLTRPerZones(p); }
};
// Static, because InitInstance hands out its address and the document code keeps using it until
// ExitInstance withdraws it.
CPerAsgnmtZoneServices g_zoneServices;
// The help context for which WinHelp does nothing.
constexpr DWORD_PTR kIgnoredHelpData = 0xFFFFFFFE;

// Builds one row and takes the view's name from the class itself, so name and class cannot differ.
// The row with CCnvPerTblVw, 34000 and true becomes TemplateKind::Record, FrameKind::MultiRecord,
// "CCnvPerTblVw", its runtime class, 34000, true. The position of a row counts as well:
// TemplateMember pairs rows and members by index.
#define TAVIK_TEMPLATE(kind, frame, view, windowId, table) \
    {TemplateKind::kind, FrameKind::frame, #view, RUNTIME_CLASS(view), windowId, table}

// The document template of each window: its kind, frame, view class (which
// comes with its feature), window id and whether it is a table.
const TemplateRow kTemplateRows[kTemplateCount] = {
    TAVIK_TEMPLATE(NonRecord, NonEditable, CTavikView, 32840, false),
    TAVIK_TEMPLATE(NonRecord, Editable, CMenuNRecView, 34004, false),
    TAVIK_TEMPLATE(NonRecord, Editable, COneTouchTblView, 33900, false),
    TAVIK_TEMPLATE(NonRecord, Editable, CCnvBtnNRecView, 34002, false),
    TAVIK_TEMPLATE(NonRecord, Editable, CLtrBtnNRecView, 34003, false),
    TAVIK_TEMPLATE(NonRecord, Editable, CMdfNRecView, 34006, false),
    TAVIK_TEMPLATE(NonRecord, Editable, CRadCfgNRecView, 34001, false),
    TAVIK_TEMPLATE(Record, SingleRecord, CCnvPerSRecVw, 34000, false),
    TAVIK_TEMPLATE(Record, MultiRecord, CCnvPerTblVw, 34000, true),
    TAVIK_TEMPLATE(Record, SingleRecord, CPILVANSysSRecVw, 34005, false),
    TAVIK_TEMPLATE(Record, MultiRecord, CPILVANSysTblView, 34005, true),
    TAVIK_TEMPLATE(NonRecord, NonEditable, CCallListTblView, 33871, false),
    TAVIK_TEMPLATE(NonRecord, Editable, CPhoneListTblView, 36003, false),
    TAVIK_TEMPLATE(Record, SingleRecord, CZuvCallRecView, 33882, false),
    TAVIK_TEMPLATE(Record, MultiRecord, CZuvCallTblView, 33882, true),
    TAVIK_TEMPLATE(Record, SingleRecord, CPilvanCallRecView, 33889, false),
    TAVIK_TEMPLATE(Record, MultiRecord, CPilvanCallTblView, 33889, true),
    TAVIK_TEMPLATE(NonRecord, NonEditable, CRadInfoNRecView, 33885, false),
    TAVIK_TEMPLATE(NonRecord, Editable, CSigCfgNRecView, 33887, false),
    TAVIK_TEMPLATE(Record, SingleRecord, CZuvSysRecView, 33888, false),
    TAVIK_TEMPLATE(Record, MultiRecord, CZuvSysTblView, 33888, true),
    TAVIK_TEMPLATE(Record, SingleRecord, CLTRPerSRecVw, 35010, false),
    TAVIK_TEMPLATE(Record, MultiRecord, CLTRPerTblVw, 35010, true),
    TAVIK_TEMPLATE(Record, SingleRecord, CLTRUnivIDSRecVw, 35008, false),
    TAVIK_TEMPLATE(Record, SingleRecord, CLTRSiteSRecVw, 35007, false),
    TAVIK_TEMPLATE(Record, MultiRecord, CLTRSiteTblVw, 35007, true),
    TAVIK_TEMPLATE(Record, SingleRecord, CDtmfSysSRecVw, 36007, false),
    TAVIK_TEMPLATE(Record, MultiRecord, CDtmfSysTblVw, 36007, true),
    TAVIK_TEMPLATE(Record, SingleRecord, CDtmfCallRecVw, 33884, false),
    TAVIK_TEMPLATE(Record, MultiRecord, CDtmfCallTblVw, 33884, true),
    TAVIK_TEMPLATE(Record, SingleRecord, CPerAsgnmtSRecVw, 35009, false),
    TAVIK_TEMPLATE(Record, SingleRecord, CPhnSysRecVw, 36002, false),
    TAVIK_TEMPLATE(Record, MultiRecord, CPhnSysTblVw, 36002, true),
    TAVIK_TEMPLATE(Record, SingleRecord, CScanRecVw, 36006, false),
    TAVIK_TEMPLATE(Record, MultiRecord, CScanTblVw, 36006, true),
    TAVIK_TEMPLATE(Record, SingleRecord, CZuvMsgRecView, 33901, false),
    TAVIK_TEMPLATE(Record, MultiRecord, CZuvMsgTblView, 33901, true),
    TAVIK_TEMPLATE(Record, SingleRecord, CZuvStatusRecView, 33902, false),
    TAVIK_TEMPLATE(Record, MultiRecord, CZuvStatusTblView, 33902, true),
};

#undef TAVIK_TEMPLATE

// Turns a row's frame kind into the frame class its template creates. The switch covers the four
// kinds; another value would reach the null at the end.
CRuntimeClass* FrameClass(FrameKind kind)
{
    switch (kind) {
    case FrameKind::NonEditable: return RUNTIME_CLASS(CUiNonEditableMChWnd);
    case FrameKind::Editable: return RUNTIME_CLASS(CUiEditableMChWnd);
    case FrameKind::SingleRecord: return RUNTIME_CLASS(CUiSRecMChWnd);
    case FrameKind::MultiRecord: return RUNTIME_CLASS(CUiMRecMChWnd);
    }
    return nullptr;
}

// The Function-menu commands, each opening its window.
const UINT kFunctionCommands[] = {33885, 34001, 34002, 34003, 34004, 33900, 34000, 35007, 35010, 35008, 33887, 33888,
                                  34005, 36007, 33871, 33882, 33889, 33884, 33901, 33902, 36003, 36002, 36006, 35009};

} // namespace

// The text of this GUID ends the path given to SetRegistryKey, so another GUID would make the
// program look for its settings under another key.
GUID GetAppGuid()
{
    GUID guid;
    guid.Data1 = 0x3B7D2A90;
    guid.Data2 = 0x41C6;
    guid.Data3 = 0x4E85;
    // The first three fields are numbers, while these bytes stand in the order of the text: A1 F2
    // is the group "A1F2" and the other six are "6C09D5E84B17".
    const std::uint8_t tail[8] = {0xA1, 0xF2, 0x6C, 0x09, 0xD5, 0xE8, 0x4B, 0x17};
    for (int i = 0; i < 8; ++i) guid.Data4[i] = tail[i];
    return guid;
}

// Hands out the static table itself, not a copy, so the pointer stays good for the whole run.
const TemplateRow* GetTemplateRows(std::size_t& count)
{
    count = kTemplateCount;
    return kTemplateRows;
}

// ---- CTavikApp -------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTavikApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
    ON_COMMAND(ID_APP_ABOUT_GIM, OnAppAbout)
    ON_COMMAND(ID_PRINT_SUMMARY_CMD, OnPrintSummary)
    ON_COMMAND_EX(33885, OnShowFeatureWindow)
    ON_COMMAND_EX(34001, OnShowFeatureWindow)
    ON_COMMAND_EX(34002, OnShowFeatureWindow)
    ON_COMMAND_EX(34003, OnShowFeatureWindow)
    ON_COMMAND_EX(34004, OnShowFeatureWindow)
    ON_COMMAND_EX(33900, OnShowFeatureWindow)
    ON_COMMAND_EX(34000, OnShowFeatureWindow)
    ON_COMMAND_EX(35007, OnShowFeatureWindow)
    ON_COMMAND_EX(35010, OnShowFeatureWindow)
    ON_COMMAND_EX(35008, OnShowFeatureWindow)
    ON_COMMAND_EX(33887, OnShowFeatureWindow)
    ON_COMMAND_EX(33888, OnShowFeatureWindow)
    ON_COMMAND_EX(34005, OnShowFeatureWindow)
    ON_COMMAND_EX(36007, OnShowFeatureWindow)
    ON_COMMAND_EX(33871, OnShowFeatureWindow)
    ON_COMMAND_EX(33882, OnShowFeatureWindow)
    ON_COMMAND_EX(33889, OnShowFeatureWindow)
    ON_COMMAND_EX(33884, OnShowFeatureWindow)
    ON_COMMAND_EX(33901, OnShowFeatureWindow)
    ON_COMMAND_EX(33902, OnShowFeatureWindow)
    ON_COMMAND_EX(36003, OnShowFeatureWindow)
    ON_COMMAND_EX(36002, OnShowFeatureWindow)
    ON_COMMAND_EX(36006, OnShowFeatureWindow)
    ON_COMMAND_EX(35009, OnShowFeatureWindow)
    ON_COMMAND_EX(ID_FUNC_MDF, OnShowFeatureWindow)
END_MESSAGE_MAP()

void CTavikCmdLine::ParseParam(const char* param, BOOL flag, BOOL last)
{
    // "--debug" comes as the flag "-debug".
    if (flag && param && std::string(param) == "-debug") {
        // m_bMore is left alone here. With "--debug" as the only parameter NamesMore stays false,
        // and InitInstance does not run ProcessShellCommand.
        m_bDebug = true;
        // The last parameter still settles what the rest asked for.
        if (last && m_nShellCommand == FileNew && !m_strFileName.IsEmpty()) m_nShellCommand = FileOpen;
        // The base class does not see this option, which is why its work for the last parameter is
        // done above. For "radio.cpg --debug" the base has stored the file name, and the step
        // above turns FileNew into FileOpen.
        return;
    }
    // Set for any other parameter, file name or flag, before the base class looks at it.
    m_bMore = true;
    CudcDrCmdLine::ParseParam(param, flag, last);
}

// The base gets no name, as InitInstance sets it once the texts are registered. The command line
// is created here so that it is there before start-up parses it.
CTavikApp::CTavikApp() : CWinApp(nullptr), m_pCmdLine(new CTavikCmdLine) {}

CTavikApp::~CTavikApp()
{
    // Kept until the application object goes, because start-up may post this pointer to the frame
    // in WM_READ_RADIO_AT_START, and the message is handled only after InitInstance has gone on.
    delete m_pCmdLine;
    m_pCmdLine = nullptr;
}

// Answers which member holds the template of a row, as a pointer to member, so that loops can
// reach the separate members by index. Index 7, for example, is m_pCnvPerRecTemplate, and row 7 is
// CCnvPerSRecVw on 34000. The index is not checked here; callers keep it below kTemplateCount.
CDocTemplate* CTavikApp::*CTavikApp::TemplateMember(std::size_t index) const
{
    // The order has to follow kTemplateRows exactly. The compiler refuses an entry too many but
    // not one too few, which would leave a null member pointer at the end, so a new window needs
    // its row, its member, its entry here and a higher kTemplateCount.
    static CDocTemplate* CTavikApp::*const kMembers[kTemplateCount] = {
        &CTavikApp::m_pTreeTemplate,          &CTavikApp::m_pMenuTemplate,          &CTavikApp::m_pOneTouchTemplate,
        &CTavikApp::m_pCnvBtnTemplate,        &CTavikApp::m_pLtrBtnTemplate,        &CTavikApp::m_pMdfTemplate,
        &CTavikApp::m_pRadCfgTemplate,        &CTavikApp::m_pCnvPerRecTemplate,     &CTavikApp::m_pCnvPerTblTemplate,
        &CTavikApp::m_pPilvanSysRecTemplate,  &CTavikApp::m_pPilvanSysTblTemplate,  &CTavikApp::m_pCallListTemplate,
        &CTavikApp::m_pPhoneListTemplate,     &CTavikApp::m_pZuvCallRecTemplate,    &CTavikApp::m_pZuvCallTblTemplate,
        &CTavikApp::m_pPilvanCallRecTemplate, &CTavikApp::m_pPilvanCallTblTemplate, &CTavikApp::m_pRadInfoTemplate,
        &CTavikApp::m_pSigCfgTemplate,        &CTavikApp::m_pZuvSysRecTemplate,     &CTavikApp::m_pZuvSysTblTemplate,
        &CTavikApp::m_pLtrPerRecTemplate,     &CTavikApp::m_pLtrPerTblTemplate,     &CTavikApp::m_pLtrUnivIdTemplate,
        &CTavikApp::m_pLtrSiteRecTemplate,    &CTavikApp::m_pLtrSiteTblTemplate,    &CTavikApp::m_pDtmfSysRecTemplate,
        &CTavikApp::m_pDtmfSysTblTemplate,    &CTavikApp::m_pDtmfCallRecTemplate,   &CTavikApp::m_pDtmfCallTblTemplate,
        &CTavikApp::m_pPerAsgnmtTemplate,     &CTavikApp::m_pPhnSysRecTemplate,     &CTavikApp::m_pPhnSysTblTemplate,
        &CTavikApp::m_pScanRecTemplate,       &CTavikApp::m_pScanTblTemplate,       &CTavikApp::m_pZuvMsgRecTemplate,
        &CTavikApp::m_pZuvMsgTblTemplate,     &CTavikApp::m_pZuvStatusRecTemplate,  &CTavikApp::m_pZuvStatusTblTemplate,
    };
    return kMembers[index];
}

CDocTemplate* CTavikApp::GetTemplate(std::size_t index) const
{
    // The bound is tested before TemplateMember is asked; an index of 39 or more gives null.
    return index < kTemplateCount ? this->*TemplateMember(index) : nullptr;
}

// Null while m_pMainWnd is not set or is not a CMainFrame, so callers test the result.
CMainFrame* CTavikApp::GetMainFrame() const { return DYNAMIC_DOWNCAST(CMainFrame, m_pMainWnd); }

// Makes one template for each row, in table order, and enters it in three places: its member, the
// framework's list and the window registry. The framework's list owns the templates; the members
// only point to them.
void CTavikApp::CreateDocTemplates()
{
    for (std::size_t i = 0; i < kTemplateCount; ++i) {
        const TemplateRow& row = kTemplateRows[i];
        CDocTemplate* docTemplate = nullptr;
        // The row's kind picks the template class. Both classes get the same resource and document
        // class, and differ by row only in frame and view.
        if (row.kind == TemplateKind::NonRecord)
            docTemplate = new CUiNonRecMultiDocTemplate(IDR_TAVIKTYPE, RUNTIME_CLASS(CTavikDoc), FrameClass(row.frame),
                                                        row.viewClass);
        else
            docTemplate = new CUiRecMultiDocTemplate(IDR_TAVIKTYPE, RUNTIME_CLASS(CTavikDoc), FrameClass(row.frame),
                                                     row.viewClass);
        this->*TemplateMember(i) = docTemplate;
        AddDocTemplate(docTemplate);
        // The table flag tells apart two templates with one id: 34000 is registered for
        // CCnvPerSRecVw with false and for CCnvPerTblVw with true.
        TavikRegisterWindowTemplate(row.windowId, docTemplate, row.tableView);
    }
}

// Brings the program up step by step. A FALSE from here ends the start, and ExitInstance then has
// to cope with whatever had been set up by that point, which is why it tests before it undoes.
BOOL CTavikApp::InitInstance()
{
    // The texts first: the application's name comes from them.
    RegisterDocStrings();
    RegisterDocCommandStrings();
    RegisterWriteCheckStrings();
    RegisterCpCheckStrings();
    RegisterObdStrings();
    RegisterAppResources();
    m_strAppTitle = win::LoadString(AFX_IDS_APP_TITLE);
    // Points into the buffer of m_strAppTitle, so that string must not change while the framework
    // uses the name.
    m_pszAppName = m_strAppTitle.c_str();

    // COM has to be ready before control containment is switched on; without it the program does
    // not start.
    if (!AfxOleInit()) return FALSE;
    AfxEnableControlContainer();
    Enable3dControls();

    std::string guidText;
    // The key has to be set before the profile settings are loaded, as those are read from under
    // it. If the GUID cannot be turned into text, no key is set and the start goes on.
    if (udcGetUUIDAsStr(GetAppGuid(), guidText)) SetRegistryKey((kAppRegistryKeyPrefix + guidText).c_str());
    // Room for four entries in the list of recent files.
    LoadStdProfileSettings(4);
    CUiMFrmWnd::SetTableConfiguration();

    // Clears what an earlier start in the same process registered, so that the registry holds only
    // the templates made next.
    TavikForgetWindowTemplates();
    CreateDocTemplates();

    // The command line first: the debug option decides the menus.
    const bool commandLine = m_lpCmdLine && *m_lpCmdLine;
    // Without a command line nothing is parsed and the members keep their defaults: no debug menu,
    // no file and no port.
    if (commandLine) ParseCommandLine(*m_pCmdLine);

    // The menus hold what the templates made available; the templates take
    // them once they are there.
    RegisterAppMenus(m_pCmdLine->IsDebug());
    // Runs only after RegisterAppMenus, since the menu resource loaded below is what that call
    // registers.
    for (std::size_t i = 0; i < kTemplateCount; ++i) {
        CDocTemplate* t = GetTemplate(i);
        if (!t) continue;
        // (A template made before the menus took what an earlier start left.)
        if (t->m_hMenuShared) ::DestroyMenu(t->m_hMenuShared);
        // Each template loads a menu of its own, because each one destroys its menu when it goes.
        t->m_hMenuShared = win::LoadMenuResource(IDR_TAVIKTYPE);
        // Accelerators do not depend on the menus, so a table that is already loaded is kept.
        if (!t->m_hAccelTable) t->m_hAccelTable = LoadAccelerators(nullptr, MAKEINTRESOURCE(IDR_TAVIKTYPE));
    }

    auto* frame = new CMainFrame;
    // A frame that cannot be made has deleted itself.
    if (!frame->LoadFrame(IDR_MAINFRAME, kMainFrameStyle, nullptr, nullptr)) return FALSE;
    // From here on GetMainFrame finds the frame, which the path source below needs.
    m_pMainWnd = frame;

    // What the document's services ask of the application: the options the
    // frequency ranges follow ("ENTER_CHN_NUMBER"), the password prompt, and
    // the folders of the external applications (the bar's list).
    SetFrequencyOptionReader([](const std::string& key) { return CUiMFrmWnd::GetOptionValue(key.c_str()).str(); });
    // The document code gets the address of a member, so ExitInstance has to withdraw it before
    // this object goes.
    SetRadioPasswordPrompt(&m_passwordPrompt);
    // The call returns the source that was set before, kept so that ExitInstance can put it back.
    // The new source captures this object and reads the frame's list anew each time it is asked;
    // without a main frame it gives an empty list.
    m_previousPathSource = SetExtAppPathSource([this] {
        std::vector<std::string> paths;
        if (CMainFrame* main = GetMainFrame()) {
            const CStringList& list = main->GetExtAppPathList();
            for (POSITION pos = list.GetHeadPosition(); pos;) paths.push_back(list.GetNext(pos).str());
        }
        return paths;
    });
    // The earlier source may itself be empty, so this flag, not the saved source, tells
    // ExitInstance that there is something to put back.
    m_bPathSourceSet = true;

    // Runs for a file name such as "radio.cpg". It is passed over with no command line, with
    // "--debug" alone, and with a port option, which leads to the read posted below instead. A
    // command that fails ends the start.
    if (commandLine && m_pCmdLine->NamesMore() && !m_pCmdLine->HasPortOption() && !ProcessShellCommand(*m_pCmdLine))
        return FALSE;

    frame->ShowWindow(m_nCmdShow);
    // The bars docked while the frame was hidden take their places now.
    frame->ArrangeBars();
    // Paints the frame at once instead of waiting for the message loop.
    frame->UpdateWindow();

    // A port option asks for a read, also with an empty name, which the read
    // refuses as it would any port that is not there.
    if (m_pCmdLine->HasPortOption())
        frame->PostMessage(WM_READ_RADIO_AT_START, 0, reinterpret_cast<LPARAM>(m_pCmdLine));

    // ExitInstance pairs this call with ReleaseRadioQuery.
    GetRadioQuery();
    SetTavikZoneServices(&g_zoneServices);
    return TRUE;
}

// Undoes InitInstance, also after a start that stopped halfway. Documents and windows go first,
// while the services they may call are still in place; the services follow, and the base class
// comes last.
int CTavikApp::ExitInstance()
{
    // Whatever is still open goes now (a run whose loop ended without the
    // main window being closed), documents first.
    CloseAllDocuments(TRUE);
    // After a normal close the window is already gone, so both the pointer and the handle are
    // tested.
    if (m_pMainWnd && ::IsWindow(m_pMainWnd->m_hWnd)) m_pMainWnd->DestroyWindow();
    ReleaseRadioQuery();
    // Withdrawn only if it is still the one set at start-up; services that other code has put in
    // since stay. The password prompt below is treated the same way.
    if (GetTavikZoneServices() == &g_zoneServices) SetTavikZoneServices(nullptr);
    SetFrequencyOptionReader(nullptr);
    // The registry holds plain pointers to the templates, so it is emptied before the framework
    // deletes them.
    TavikForgetWindowTemplates();
    if (GetRadioPasswordPrompt() == &m_passwordPrompt) SetRadioPasswordPrompt(nullptr);
    // False when the start failed before the source was replaced; the source in use then stays as
    // it is.
    if (m_bPathSourceSet) {
        SetExtAppPathSource(m_previousPathSource);
        // Makes a second call leave the source alone.
        m_bPathSourceSet = false;
    }
    // The framework saves its standard settings here, and its result becomes the exit code.
    return CWinApp::ExitInstance();
}

// Passes help requests on to the framework, except those with the context that stands for no help.
void CTavikApp::WinHelp(DWORD_PTR data, UINT command)
{
    if (data == kIgnoredHelpData) return;
    CWinApp::WinHelp(data, command);
}

// Handles all the window commands with one method, which ON_COMMAND_EX makes possible by passing
// the id. TRUE ends the routing of the command; FALSE lets the framework offer it to further
// handlers.
BOOL CTavikApp::OnShowFeatureWindow(UINT commandId)
{
    // Tested here as well as in the menus, because a command can also be sent straight to the main
    // frame, as 34006 is.
    if (!TavikIsCommandAvailable(commandId)) return FALSE;
    CDocTemplate* docTemplate = TavikFindWindowTemplate(commandId);
    return QelShowMDIChildWnd(docTemplate, commandId) ? TRUE : FALSE;
}

void CTavikApp::OnFileOpen()
{
    // A name typed without an extension gets "cpg", and the dialog accepts only a file that
    // exists.
    CFileDialog dialog(TRUE, "cpg", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kCodeplugFileFilter, m_pMainWnd);
    if (dialog.DoModal() != IDOK) return;
    // The framework picks the template and reports a file it cannot open, so the result is not
    // needed here.
    OpenDocumentFile(dialog.GetPathName());
}

void CTavikApp::OnAppAbout() { ShowAboutBox(m_pMainWnd); }

void CTavikApp::OnPrintSummary()
{
    if (!TavikIsCommandAvailable(ID_PRINT_SUMMARY_CMD)) return;
    CPrintSummaryDlg dialog;
    // The document is that of the active child window. With no MDI main frame, no open child or a
    // document of another class the chain ends in null, and the command does nothing.
    auto* main = DYNAMIC_DOWNCAST(CMDIFrameWnd, m_pMainWnd);
    CMDIChildWnd* child = main ? main->MDIGetActive() : nullptr;
    auto* doc = child ? DYNAMIC_DOWNCAST(CTavikDoc, child->GetActiveDocument()) : nullptr;
    if (!doc) return;
    // The dialog is not told which document to use, so the active one is made current before the
    // checks and the dialog run.
    AfxMakeDocumentCurrent(doc);
    // Either condition alone stops the summary: the message is shown and the dialog does not open.
    if (doc->HasInvalidField() || doc->HasEmergencyRevertConflict()) {
        AfxMessageBox(kInvalidFieldsSummaryText, MB_OK);
        return;
    }
    dialog.DoModal();
}
