// The main frame: the options' defaults and what the preferences page takes
// and stores, the menu-flag message, the tree command, the frame's bars and
// the document toolbar docked beside the second toolbar.
#include "tests/app/app_fixture.h"

#include "identity/radinfo_db.h"
#include "common/doc_state.h"

using namespace apptest;

namespace { namespace TAVIK_TEST_FILE {

class MainFrameTest : public ShellTest {
protected:
    std::string OptionsKey() const { return app->GetAppRegistryPath().str() + "\\Options"; }
    static std::string OptionsKeyBeforeStart()
    {
        return "HKEY_CURRENT_USER\\Software\\Orvanta\\QEL\\PYM\\{3B7D2A90-41C6-4E85-A1F2-6C09D5E84B17}\\Gim\\Options";
    }

    // Opens the options sheet; `act` gets the preferences page, which is
    // the first one.
    void WithPreferences(const std::function<void(CPropertySheet&, HWND page)>& act)
    {
        win::ScopedModalScript script;
        script.Add([&](HWND sheetWnd) {
            auto* sheet = DYNAMIC_DOWNCAST(CPropertySheet, CWnd::FromHandlePermanent(sheetWnd));
            ASSERT_NE(sheet, nullptr);
            ASSERT_GE(sheet->GetPageCount(), 1);
            ASSERT_NE(DYNAMIC_DOWNCAST(CPreferencesDlg, sheet->GetPage(0)), nullptr);
            act(*sheet, sheet->GetPage(0)->m_hWnd);
            if (::IsWindow(sheetWnd)) sheet->PressButton(PSBTN_CANCEL);
        });
        Command(ID_UI_OPTIONS);
        EXPECT_TRUE(script.Done());
    }
    static HWND Item(HWND page, UINT id) { return ::GetDlgItem(page, static_cast<int>(id)); }
    static bool Checked(HWND page, UINT id) { return ::IsDlgButtonChecked(page, static_cast<int>(id)) == BST_CHECKED; }
};

TEST_F(MainFrameTest, TheFirstStartStoresTheDefaults)
{
    ASSERT_TRUE(Start());
    const std::pair<const char*, const char*> expected[] = {{"TX_BO_RX", "FALSE"},
                                                            {"TX_FREQ_OFF", "0.0"},
                                                            {"TX_BO_RX_NEMRA_RUVIO", "FALSE"},
                                                            {"TX_BO_RX_SIG_SYS", "FALSE"},
                                                            {"ENTER_CHN_NUMBER", "FALSE"}};
    for (auto [key, value] : expected) {
        EXPECT_EQ(CUiMFrmWnd::GetOptionValue(key), value) << key;
        EXPECT_EQ(win::registry::GetString(OptionsKey(), key).value_or("(none)"), value) << key;
    }
}

TEST_F(MainFrameTest, StoredOptionsAreKeptAndOnlyTheExactTrueCounts)
{
    ASSERT_TRUE(win::registry::SetString(OptionsKeyBeforeStart(), "TX_BO_RX", "true"));
    ASSERT_TRUE(win::registry::SetString(OptionsKeyBeforeStart(), "TX_BO_RX_SIG_SYS", "TRUE"));
    ASSERT_TRUE(win::registry::SetString(OptionsKeyBeforeStart(), "TX_FREQ_OFF", "-5.0"));
    ASSERT_TRUE(Start());
    EXPECT_EQ(CUiMFrmWnd::GetOptionValue("TX_BO_RX"), "true");
    EXPECT_EQ(CUiMFrmWnd::GetOptionValue("TX_FREQ_OFF"), "-5.0");
    WithPreferences([&](CPropertySheet&, HWND page) {
        EXPECT_FALSE(Checked(page, IDC_PREF_TX_BO_RX));
        EXPECT_FALSE(::IsWindowEnabled(Item(page, IDC_PREF_OFFSET)));
        EXPECT_TRUE(Checked(page, IDC_PREF_SIG_SYS));
        EXPECT_EQ(win::GetText(Item(page, IDC_PREF_OFFSET)), "-5");
        EXPECT_EQ(::SendMessage(Item(page, IDC_PREF_OFFSET_SPIN), UDM_GETPOS32, 0, 0), -50);
        // The check box enables the offset.
        win::input::Click(Item(page, IDC_PREF_TX_BO_RX));
        EXPECT_TRUE(::IsWindowEnabled(Item(page, IDC_PREF_OFFSET)));
        win::input::Click(Item(page, IDC_PREF_TX_BO_RX));
        EXPECT_FALSE(::IsWindowEnabled(Item(page, IDC_PREF_OFFSET)));
    });
    // Cancelled: nothing was stored.
    EXPECT_EQ(CUiMFrmWnd::GetOptionValue("TX_BO_RX"), "true");
}

TEST_F(MainFrameTest, TheOffsetIsTakenWithinPlusMinusOneHundred)
{
    ASSERT_TRUE(Start());
    struct Case {
        const char* typed;
        const char* stored; // nullptr: refused
    };
    const Case cases[] = {{"100", "100.0"}, {"-100", "-100.0"}, {"100.1", nullptr}, {"-100.1", nullptr},
                          {"12.34", "12.3"}, {"0.05", "0.1"},    {"12,5", nullptr},   {"abc", nullptr}};
    for (const Case& c : cases) {
        CUiMFrmWnd::SaveOptionValue("TX_FREQ_OFF", "0.0");
        CUiMFrmWnd::SaveOptionValue("TX_BO_RX", "FALSE");
        boxes->shown.clear();
        bool closedByOk = false;
        WithPreferences([&](CPropertySheet& sheet, HWND page) {
            win::input::Click(Item(page, IDC_PREF_TX_BO_RX));
            win::input::ReplaceText(Item(page, IDC_PREF_OFFSET), c.typed);
            HWND sheetWnd = sheet.m_hWnd;
            sheet.PressButton(PSBTN_OK);
            const win::Window* w = win::WindowFromHandle(sheetWnd);
            closedByOk = !w || w->dialog.ended;
        });
        if (c.stored) {
            EXPECT_TRUE(closedByOk) << c.typed;
            EXPECT_TRUE(boxes->shown.empty()) << c.typed;
            EXPECT_EQ(CUiMFrmWnd::GetOptionValue("TX_FREQ_OFF"), c.stored) << c.typed;
            EXPECT_EQ(CUiMFrmWnd::GetOptionValue("TX_BO_RX"), "TRUE") << c.typed;
            EXPECT_EQ(win::registry::GetString(OptionsKey(), "TX_FREQ_OFF").value_or(""), c.stored) << c.typed;
        } else {
            EXPECT_FALSE(closedByOk) << c.typed;
            EXPECT_EQ(boxes->shown.size(), 1u) << c.typed;
            EXPECT_EQ(CUiMFrmWnd::GetOptionValue("TX_FREQ_OFF"), "0.0") << c.typed;
            EXPECT_EQ(CUiMFrmWnd::GetOptionValue("TX_BO_RX"), "FALSE") << c.typed;
        }
    }
}

TEST_F(MainFrameTest, TheSpinStepsTheOffsetByATenth)
{
    ASSERT_TRUE(Start());
    WithPreferences([&](CPropertySheet&, HWND page) {
        win::input::Click(Item(page, IDC_PREF_TX_BO_RX));
        win::input::Spin(Item(page, IDC_PREF_OFFSET_SPIN), 3);
        EXPECT_EQ(win::GetText(Item(page, IDC_PREF_OFFSET)), "0.3");
        win::input::Spin(Item(page, IDC_PREF_OFFSET_SPIN), -5);
        EXPECT_EQ(win::GetText(Item(page, IDC_PREF_OFFSET)), "-0.2");
    });
}

// The options by keys alone: the sheet opens with the focus on its tabs;
// Up and Down step the offset by a tenth in its field; Ctrl+PgDn goes page
// by page to "Порт" with the focus on the port, which is typed in; Tab goes
// on to OK, and Enter there keeps both.
TEST_F(MainFrameTest, TheOptionsAreWorkedByKeysAlone)
{
    ASSERT_TRUE(Start());
    win::ScopedModalScript script;
    script.Add([&](HWND sheetWnd) {
        auto* sheet = DYNAMIC_DOWNCAST(CPropertySheet, CWnd::FromHandlePermanent(sheetWnd));
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(::GetFocus(), reinterpret_cast<HWND>(::SendMessage(sheetWnd, PSM_GETTABCONTROL, 0, 0)));
        const HWND prefs = sheet->GetPage(0)->m_hWnd;
        win::input::Click(Item(prefs, IDC_PREF_TX_BO_RX));
        ASSERT_TRUE(win::input::Focus(Item(prefs, IDC_PREF_OFFSET)));
        const std::pair<UINT, const char*> steps[] = {{VK_UP, "0.1"}, {VK_UP, "0.2"}, {VK_DOWN, "0.1"}, {VK_DOWN, "0.0"},
                                                      {VK_DOWN, "-0.1"}};
        for (auto [key, text] : steps) {
            EXPECT_TRUE(win::input::PressKey(key));
            EXPECT_EQ(win::GetText(Item(prefs, IDC_PREF_OFFSET)), text);
        }
        int port = -1;
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            if (sheet->GetPage(i)->m_nIDTemplate == IDD_DEVICE_PORT) port = i;
        ASSERT_GT(port, 0);
        for (int i = 1; i <= port; ++i) {
            EXPECT_TRUE(win::input::PressKey(VK_NEXT, FCONTROL));
            EXPECT_EQ(sheet->GetActiveIndex(), i);
        }
        const HWND field = ::GetDlgItem(sheet->GetPage(port)->m_hWnd, IDC_DEVICE_PORT);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(::GetFocus(), field);
        EXPECT_TRUE(win::input::ReplaceText(field, "/dev/ttyS7"));
        EXPECT_TRUE(win::input::PressKey(VK_TAB));
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(sheetWnd, IDOK));
        EXPECT_TRUE(win::input::PressKey(VK_RETURN));
    });
    Command(ID_UI_OPTIONS);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.unexpected, 0);
    EXPECT_EQ(CudcDrMainFrm::GetPortName(), CString("/dev/ttyS7"));
    EXPECT_EQ(CUiMFrmWnd::GetOptionValue("TX_FREQ_OFF"), "-0.1");
    EXPECT_EQ(CUiMFrmWnd::GetOptionValue("TX_BO_RX"), "TRUE");
}

TEST_F(MainFrameTest, ChannelNumbersAreOfferedIn800MHzOnlyAndKeepTheirState)
{
    ASSERT_TRUE(win::registry::SetString(OptionsKeyBeforeStart(), "ENTER_CHN_NUMBER", "TRUE"));
    ASSERT_TRUE(Start());
    CTavikDoc* doc = NewCodeplug();
    ASSERT_NE(doc, nullptr);
    // A new codeplug is of the UHF band.
    WithPreferences([&](CPropertySheet& sheet, HWND page) {
        EXPECT_FALSE(::IsWindowEnabled(Item(page, IDC_PREF_CHN_NUMBER)));
        EXPECT_TRUE(Checked(page, IDC_PREF_CHN_NUMBER));
        sheet.PressButton(PSBTN_OK);
    });
    EXPECT_EQ(CUiMFrmWnd::GetOptionValue("ENTER_CHN_NUMBER"), "TRUE");
    // The 800 MHz band: the box can be changed.
    doc->MakeContextCurrent();
    CDbListInfo(DbPart(RADINFO_PART).Get_Object(RADINFO_BAND)).SetIndex(4);
    WithPreferences([&](CPropertySheet& sheet, HWND page) {
        EXPECT_TRUE(::IsWindowEnabled(Item(page, IDC_PREF_CHN_NUMBER)));
        win::input::Click(Item(page, IDC_PREF_CHN_NUMBER));
        sheet.PressButton(PSBTN_OK);
    });
    EXPECT_EQ(CUiMFrmWnd::GetOptionValue("ENTER_CHN_NUMBER"), "FALSE");
}

TEST_F(MainFrameTest, ThePageAnswersTheHelpRequestWithItsTopic)
{
    ASSERT_TRUE(Start());
    WithPreferences([&](CPropertySheet&, HWND page) {
        EXPECT_EQ(::SendMessage(page, WM_TAVIK_HELPREQUEST, 0, 0), 1);
    });
    ASSERT_FALSE(help->requests.empty());
    EXPECT_EQ(help->requests.back().command, static_cast<UINT>(HELP_CONTEXT));
    EXPECT_EQ(help->requests.back().context, 0x209E1u);
}

TEST_F(MainFrameTest, TheMenuFlagMessageNeedsAnActiveCodeplug)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(::SendMessage(FrameWnd(), WM_SET_MENU_FLAG, 36002, 0), 0);
    ASSERT_NE(NewCodeplug(), nullptr);
    EXPECT_EQ(::SendMessage(FrameWnd(), WM_SET_MENU_FLAG, 36002, 0), 1);
}

// What the status bar says while the pointer is on a command.
TEST_F(MainFrameTest, TheStatusBarPromptsOfTheCodeplugsCommands)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(NewCodeplug(), nullptr);
    CControlBar* status = Frame()->GetControlBar(AFX_IDW_STATUS_BAR);
    ASSERT_NE(status, nullptr);
    const struct {
        UINT command;
        const char* prompt;
    } cases[] = {
        {33911, "Запустить Мастер назначения персональностей"},
        {33912, "Напечатать сводку кодплага"},
        {34001, "Открыть конфигурацию радиостанции"},
        {35009, "Открыть назначение персональности"},
    };
    for (const auto& c : cases) {
        ::SendMessage(FrameWnd(), WM_SETMESSAGESTRING, c.command, 0);
        const win::Window* bar = win::WindowFromHandle(status->m_hWnd);
        ASSERT_NE(bar, nullptr);
        ASSERT_FALSE(bar->status.panes.empty());
        EXPECT_EQ(bar->status.panes[0], c.prompt) << c.command;
    }
}

// A second codeplug made while the first one's window is the active one:
// what it sets up while it has no window of its own yet (its phone flag,
// sent by a formula of its radio configuration to the main frame, its paths
// and its window representations) is its own, and the first one's stays as
// it was.
TEST_F(MainFrameTest, ASecondCodeplugSetsUpItsOwnWindowsAndFlags)
{
    ASSERT_TRUE(Start());
    CTavikDoc* first = NewCodeplug();
    ASSERT_NE(first, nullptr);
    first->MakeContextCurrent();
    CUiWinIDMap* firstMap = &QelGetWinIDMap();
    ASSERT_NE(firstMap->GetTableRep(34000), nullptr);
    const std::uint8_t firstPhone = first->GetDocFlags().phone;
    CTavikDoc* second = NewCodeplug();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    second->MakeContextCurrent();
    EXPECT_NE(&QelGetWinIDMap(), firstMap);
    EXPECT_NE(QelGetWinIDMap().GetTableRep(34000), nullptr);

    // The flag message while the first codeplug is current goes to it,
    // though the second one's window is the active one.
    ASSERT_EQ(ActiveDoc(), second);
    first->MakeContextCurrent();
    EXPECT_EQ(::SendMessage(FrameWnd(), WM_SET_MENU_FLAG, 36002, firstPhone ? 0 : 1), 1);
    EXPECT_NE(first->GetDocFlags().phone, firstPhone);
    EXPECT_EQ(second->GetDocFlags().phone, firstPhone);
}

TEST_F(MainFrameTest, TheTreeCommandBringsTheTreeForward)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(NewCodeplug(), nullptr);
    CUiMChWnd* tree = Window(32840);
    ASSERT_NE(tree, nullptr);
    Command(33885);
    EXPECT_NE(Frame()->MDIGetActive(), tree);
    Command(ID_SHOW_TREE);
    EXPECT_EQ(Frame()->MDIGetActive(), tree);
    EXPECT_EQ(Frame()->GetMDIChildren().size(), 2u);
}

TEST_F(MainFrameTest, TheFrameHasTwoToolbarsAndTheDocumentToolbarDocksBesideTheSecond)
{
    ASSERT_TRUE(Start());
    CToolBar* first = Frame()->GetFirstToolBar();
    CToolBar* second = Frame()->GetSecondToolBar();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetFrameToolBar(Frame(), 0), first);
    EXPECT_EQ(GetFrameToolBar(Frame(), 1), second);
    // One row, the first toolbar on the left.
    CRect firstRect, secondRect;
    first->GetWindowRect(&firstRect);
    second->GetWindowRect(&secondRect);
    EXPECT_EQ(firstRect.top, secondRect.top);
    EXPECT_LT(firstRect.left, secondRect.left);
    EXPECT_GE(first->CommandToIndex(ID_FILE_OPEN), 0);
    EXPECT_GE(second->CommandToIndex(ID_READ_DEVICE), 0);

    // With its commands offered, the document toolbar has both buttons.
    TavikSetCommandUnavailable(ID_PRINT_SUMMARY_CMD, false);
    TavikSetCommandUnavailable(ID_PER_ASGNMT_WIZARD_CMD, false);
    CToolBar docBar;
    ASSERT_TRUE(CreateDocToolBar(docBar, Frame()));
    EXPECT_EQ(docBar.GetCount(), 2);
    EXPECT_EQ(docBar.GetItemID(0), ID_PRINT_SUMMARY_CMD);
    EXPECT_EQ(docBar.GetItemID(1), ID_PER_ASGNMT_WIZARD_CMD);
    ASSERT_NE(docBar.m_pDockBar, nullptr);
    EXPECT_EQ(docBar.m_pDockBar, second->m_pDockBar);
    auto rowOf = [](CControlBar* bar) {
        for (const CDockBar::Slot& s : bar->m_pDockBar->m_bars)
            if (s.bar == bar) return s.row;
        return -1;
    };
    EXPECT_EQ(rowOf(&docBar), rowOf(second));
    docBar.DestroyWindow();

    // With the second toolbar floating, it goes to the frame's default place.
    Frame()->FloatControlBar(second, CPoint(100, 100));
    CToolBar floatingCase;
    ASSERT_TRUE(CreateDocToolBar(floatingCase, Frame()));
    ASSERT_NE(floatingCase.m_pDockBar, nullptr);
    EXPECT_EQ(floatingCase.m_pDockBar->GetDlgCtrlID(), static_cast<int>(AFX_IDW_DOCKBAR_TOP));
    floatingCase.DestroyWindow();
}

// Three codeplugs open: one document toolbar, beside the second toolbar,
// which stays while any of them is open and goes with the last.
TEST_F(MainFrameTest, OpenDocumentsShareOneDocumentToolbar)
{
    ASSERT_TRUE(Start());
    const auto documentBars = [&] {
        std::vector<CToolBar*> out;
        for (CControlBar* bar : Frame()->m_listControlBars)
            if (auto* t = DYNAMIC_DOWNCAST(CToolBar, bar); t && t->m_hWnd && t->CommandToIndex(ID_PRINT_SUMMARY_CMD) >= 0)
                out.push_back(t);
        return out;
    };
    EXPECT_TRUE(documentBars().empty());
    std::vector<CTavikDoc*> docs;
    for (int i = 0; i < 3; ++i) docs.push_back(NewCodeplug());
    ASSERT_EQ(DocumentCount(), 3);
    std::vector<CToolBar*> bars = documentBars();
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0]->GetCount(), 2);
    EXPECT_TRUE(bars[0]->IsWindowVisible());
    EXPECT_EQ(bars[0]->m_pDockBar, Frame()->GetSecondToolBar()->m_pDockBar);
    // Its buttons are the active document's commands: they are offered.
    Frame()->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
    EXPECT_FALSE(bars[0]->GetButtonStyle(0) & TBBS_DISABLED);

    // The first two closed: the bar stays for the third.
    for (int i = 0; i < 2; ++i) {
        docs[static_cast<std::size_t>(i)]->OnCloseDocument();
        win::PumpMessages();
        ASSERT_EQ(documentBars().size(), 1u) << i;
    }
    // The last closed: no bar, and its room is given back.
    docs[2]->OnCloseDocument();
    win::PumpMessages();
    EXPECT_TRUE(documentBars().empty());
    // A codeplug made again has it again, once.
    NewCodeplug();
    EXPECT_EQ(documentBars().size(), 1u);
}

TEST_F(MainFrameTest, ADocumentToolbarWithNothingOfferedIsHidden)
{
    ASSERT_TRUE(Start());
    // The summary and the wizard are offered: their buttons show.
    CToolBar docBar;
    ASSERT_TRUE(CreateDocToolBar(docBar, Frame()));
    ASSERT_EQ(docBar.GetCount(), 2);
    EXPECT_EQ(docBar.GetItemID(0), ID_PRINT_SUMMARY_CMD);
    EXPECT_EQ(docBar.GetItemID(1), ID_PER_ASGNMT_WIZARD_CMD);
    EXPECT_TRUE(docBar.IsWindowVisible());
    docBar.DestroyWindow();
    // Without them nothing is offered, and the bar is hidden.
    TavikSetCommandUnavailable(ID_PRINT_SUMMARY_CMD);
    TavikSetCommandUnavailable(ID_PER_ASGNMT_WIZARD_CMD);
    CToolBar empty;
    ASSERT_TRUE(CreateDocToolBar(empty, Frame()));
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_FALSE(empty.IsWindowVisible());
    empty.DestroyWindow();
    TavikSetCommandUnavailable(ID_PRINT_SUMMARY_CMD, false);
    TavikSetCommandUnavailable(ID_PER_ASGNMT_WIZARD_CMD, false);
}

}} // namespace
