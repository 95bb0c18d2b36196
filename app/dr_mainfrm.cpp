/*
 * Runs the main frame's part of working with a radio: its bars, the choice of serial port and the
 * reading of a codeplug into a new document window. The port lives in the dev setting for the
 * running program and in the application profile between runs; GetPortName and SetPortName keep
 * the two together. The menu command and the start-up message both end in ReadDevice, which needs
 * a port to be set. The option page lists the ports found and stores the choice through
 * SetPortName.
 */
#include "app/dr_mainfrm.h"

#include "app/app_ids.h"
#include "document/tavik_view.h"
#include "platform/dev/radio_link.h"
#include "platform/dev/radio_writer.h"
#include "platform/dev/udc_dr_cmdline.h"
#include "platform/dev/udc_dr_qel_doc.h"
#include "platform/win/codepage.h"
#include "platform/win/resources.h"
#include "platform/win/services.h"

IMPLEMENT_DYNAMIC(CudcDrMainFrm, CUiMFrmWnd)
IMPLEMENT_DYNAMIC(CDevicePortPage, CUiOptionPage)

const char* const kDevicePseudoPath = "Радиостанция.tmpQelDevice";
// Reading and writing the saved port both use this section and entry, so a changed name would lose
// the user's earlier choice.
const char* const kDeviceSection = "Device";
const char* const kPortEntry = "Port";

namespace {

// The single ID_SEPARATOR pane is the one that shows messages; there are no key-state indicators.
const UINT kIndicators[] = {ID_SEPARATOR};
const char* const kNoPort = "Последовательный порт не задан. Укажите порт, к которому подключена радиостанция "
                            "(Вид > Опции..., страница \"Порт\").";
const char* const kDeviceTitle = "Устройство";

// The template a codeplug opens with: the application's first one.
CDocTemplate* FirstTemplate()
{
    CWinApp* app = AfxGetApp();
    if (!app) return nullptr;
    POSITION pos = app->GetFirstDocTemplatePosition();
    return pos ? app->GetNextDocTemplate(pos) : nullptr;
}

} // namespace

BEGIN_MESSAGE_MAP(CudcDrMainFrm, CUiMFrmWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_READ_DEVICE, OnReadDevice)
    ON_MESSAGE(WM_READ_RADIO_AT_START, OnReadRadioAtStart)
END_MESSAGE_MAP()

CudcDrMainFrm::CudcDrMainFrm() = default;
CudcDrMainFrm::~CudcDrMainFrm() = default;

CString CudcDrMainFrm::GetPortName()
{
    // The running setting wins, and the profile is consulted only while that is empty. A port
    // found there is copied into the setting, and an empty result means that none is chosen.
    std::string port = dev::GetPortSetting();
    if (port.empty())
        if (CWinApp* app = AfxGetApp()) {
            port = app->GetProfileString(kDeviceSection, kPortEntry, "").str();
            if (!port.empty()) dev::SetPortSetting(port);
        }
    return CString(port);
}

void CudcDrMainFrm::SetPortName(const char* port)
{
    // Null counts as an empty name, which clears the port in both places.
    const std::string text = port ? port : "";
    dev::SetPortSetting(text);
    if (CWinApp* app = AfxGetApp()) app->WriteProfileString(kDeviceSection, kPortEntry, text.c_str());
}

int CudcDrMainFrm::OnCreate(LPCREATESTRUCT cs)
{
    // Returning -1 from here or from any failed bar below makes the creation of the window fail.
    if (CUiMFrmWnd::OnCreate(cs) == -1) return -1;
    const DWORD barStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
    if (!m_firstToolBar.Create(this, barStyle, AFX_IDW_TOOLBAR) || !m_firstToolBar.LoadToolBar(IDR_MAINFRAME)) return -1;
    if (!m_secondToolBar.Create(this, barStyle, AFX_IDW_TOOLBAR + 10) || !m_secondToolBar.LoadToolBar(IDR_DEVICEBAR))
        return -1;
    if (!m_statusBar.Create(this) || !m_statusBar.SetIndicators(kIndicators, 1)) return -1;
    EnableDocking(CBRS_ALIGN_ANY);
    m_firstToolBar.EnableDocking(CBRS_ALIGN_ANY);
    m_secondToolBar.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_firstToolBar, AFX_IDW_DOCKBAR_TOP);
    DockControlBar(&m_secondToolBar, AFX_IDW_DOCKBAR_TOP);
    GetPortName(); // the saved port becomes the setting
    return 0;
}

void CudcDrMainFrm::ArrangeBars()
{
    // The layout is recalculated first so that the docked bars have current positions before one
    // is placed beside the other.
    RecalcLayout();
    if (m_firstToolBar.m_pDockBar && m_secondToolBar.m_pDockBar) DockBarBeside(this, &m_firstToolBar, &m_secondToolBar);
}

BOOL CudcDrMainFrm::ReadDevice()
{
    if (GetPortName().IsEmpty()) {
        AfxMessageBox(kNoPort, MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    CDocTemplate* docTemplate = FirstTemplate();
    if (!docTemplate) return FALSE;
    CDocument* doc = docTemplate->CreateNewDocument();
    if (!doc) return FALSE;
    AfxMakeDocumentCurrent(doc);
    const BOOL autoDelete = doc->m_bAutoDelete;
    // Deletion is switched off while the frame is made. Otherwise a failed creation could destroy
    // the view and the document with it, and the `delete doc` below would free it a second time.
    doc->m_bAutoDelete = FALSE;
    CFrameWnd* frame = docTemplate->CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        delete doc;
        return FALSE;
    }
    [[maybe_unused]] CWaitCursor wait;
    if (!doc->OnOpenDocument(kDevicePseudoPath)) {
        frame->DestroyWindow(); // the document goes with its view
        return FALSE;
    }
    // A codeplug read from a radio has no file until it is saved.
    CString title;
    // A document of another class leaves the title empty, and the general kDeviceTitle is used.
    if (auto* device = dynamic_cast<CudcQelDoc*>(doc)) title = device->GetDeviceTitle();
    doc->SetTitle(title.IsEmpty() ? kDeviceTitle : title.GetString());
    // Comes after the reading, so the views get their first update with the data already loaded.
    docTemplate->InitialUpdateFrame(frame, doc, TRUE);
    return TRUE;
}

void CudcDrMainFrm::OnReadDevice() { ReadDevice(); }

LRESULT CudcDrMainFrm::OnReadRadioAtStart(WPARAM, LPARAM lParam)
{
    // lParam carries a pointer to the parsed command line, which must still exist when the message
    // is handled.
    auto* commandLine = reinterpret_cast<CudcDrCmdLine*>(lParam);
    if (!commandLine || !commandLine->HasPortOption()) return 0;
    // An empty name is a port that is not there: said as for any such port,
    // and neither the saved port read instead nor the empty name saved.
    if (commandLine->GetPortName().IsEmpty()) {
        AfxMessageBox(dev::LinkErrorText(dev::LinkError::PortNotFound, "", false).c_str(), MB_OK | MB_ICONERROR);
        return FALSE;
    }
    // The port from the command line is saved too, and so serves later starts without the option.
    SetPortName(commandLine->GetPortName());
    return ReadDevice();
}

void CudcDrMainFrm::AddOptionPages(CUiPSheet* sheet)
{
    if (sheet) sheet->AddPage(new CDevicePortPage);
}

// ---- The port page ----------------------------------------------------------------------------

CDevicePortPage::CDevicePortPage() : CUiOptionPage(IDD_DEVICE_PORT) {}

// Gives "/dev/ttyUSB0 (Adapter)" for a port described as Adapter, and the bare path without a
// description. OnOK compares against this same text.
std::string CDevicePortPage::ChoiceText(const dev::SerialPortChoice& port)
{
    std::string text = win::PathToText(port.path);
    if (!port.description.empty()) text += " (" + win::Utf8ToCp1251(port.description) + ")";
    return text;
}

BOOL CDevicePortPage::OnInitDialog()
{
    CUiOptionPage::OnInitDialog();
    // The list is kept, because OnOK needs it to turn a chosen text back into a path.
    m_ports = dev::ListSerialPorts();
    const HWND combo = ::GetDlgItem(m_hWnd, static_cast<int>(IDC_DEVICE_PORT));
    for (const dev::SerialPortChoice& port : m_ports)
        ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ChoiceText(port).c_str()));
    // Set as text, not as a selection, so a saved port that is not connected now is still shown.
    SetDlgItemText(static_cast<int>(IDC_DEVICE_PORT), CudcDrMainFrm::GetPortName());
    return TRUE;
}

void CDevicePortPage::OnOK()
{
    CString port;
    GetDlgItemText(static_cast<int>(IDC_DEVICE_PORT), port);
    port.Trim();
    // A port chosen from the list is its path, without the description.
    std::string chosen = port.GetString();
    for (const dev::SerialPortChoice& listed : m_ports)
        if (chosen == ChoiceText(listed)) chosen = win::PathToText(listed.path);
    CudcDrMainFrm::SetPortName(chosen.c_str());
    CUiOptionPage::OnOK();
}

void RegisterDeviceFrameResources()
{
    using namespace win::dlg;
    win::DialogTemplate page;
    page.id = IDD_DEVICE_PORT;
    page.caption = "Порт";
    page.cx = 220;
    page.cy = 60;
    page.style = WS_CHILD | WS_CAPTION | DS_SETFONT;
    // CBS_DROPDOWN lets the user type a port that is not listed. The combo's height of 80 includes
    // its opened list.
    page.items = {
        Label("Последовательный порт радиостанции:", win::IDC_STATIC, 10, 12, 200, 8),
        Combo(IDC_DEVICE_PORT, 10, 24, 200, 80, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP),
        Label("Например /dev/ttyUSB0 или /dev/ttyACM0.", win::IDC_STATIC, 10, 42, 200, 8),
    };
    win::RegisterDialog(page);
    win::RegisterStrings({
        {ID_READ_DEVICE, "Считать кодплаг из радиостанции\nСчитать из радиостанции"},
    });
}
