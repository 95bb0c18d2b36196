// The device main frame: the main frame of a program that reads codeplugs
// from radios and writes them back. Over the framework's main frame (option
// store, options sheet, application submenus) it adds the frame's two
// toolbars and status bar, the serial port the radio is reached through,
// the read command and the read at start-up on a port named on the command
// line.
#pragma once

#include "platform/dev/port_list.h"
#include "platform/ui/ui_mainfrm.h"
#include "platform/ui/ui_psheet.h"

class CudcDrCmdLine;

// The pseudo path under which a radio is opened (its extension makes the
// document read the radio).
extern const char* const kDevicePseudoPath;
// Where the port setting is kept under the application's key.
extern const char* const kDeviceSection;   // "Device"
extern const char* const kPortEntry;       // "Port"
constexpr UINT IDD_DEVICE_PORT = 3990;     // the options page "Порт"
constexpr UINT IDC_DEVICE_PORT = 3991;

class CudcDrMainFrm : public CUiMFrmWnd {
    DECLARE_DYNAMIC(CudcDrMainFrm)
public:
    CudcDrMainFrm();
    ~CudcDrMainFrm() override;

    // The serial port the radio is reached through.
    static CString GetPortName();
    static void SetPortName(const char* port);

    CToolBar* GetFirstToolBar() { return m_firstToolBar.m_hWnd ? &m_firstToolBar : nullptr; }
    CToolBar* GetSecondToolBar() { return m_secondToolBar.m_hWnd ? &m_secondToolBar : nullptr; }
    CStatusBar& GetStatusBar() { return m_statusBar; }

    // Places the docked bars beside each other once the frame is shown (a
    // hidden frame's bars have no places yet to be docked beside).
    virtual void ArrangeBars();

    // Reads the radio on the port into a new codeplug document. FALSE when
    // the read failed or was refused (the user was told).
    virtual BOOL ReadDevice();

    // The framework's page of the options sheet: the serial port.
    void AddOptionPages(CUiPSheet* sheet) override;

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCT cs);
    void OnReadDevice();
    LRESULT OnReadRadioAtStart(WPARAM wParam, LPARAM lParam);

    CToolBar m_firstToolBar;
    CToolBar m_secondToolBar;
    CStatusBar m_statusBar;
};

// The options page of the serial port: an editable list of the serial
// devices present (each with its description when the system gives one);
// a path typed in is taken as it is.
class CDevicePortPage : public CUiOptionPage {
    DECLARE_DYNAMIC(CDevicePortPage)
public:
    CDevicePortPage();
    BOOL OnInitDialog() override;
    void OnOK() override;

    // What the list shows for a port: its path, and its description in
    // parentheses (cp1251).
    static std::string ChoiceText(const dev::SerialPortChoice& port);

private:
    std::vector<dev::SerialPortChoice> m_ports;
};

// The controls and texts of the device frame (start-up).
void RegisterDeviceFrameResources();
