// The main frame's option store, its registry copy, the options sheet, the
// application's submenus and the table layouts.
#include "platform/mfc/mfc.h"
#include "platform/ui/ui.h"
#include "platform/win/registry.h"

#include <gtest/gtest.h>

namespace { namespace TAVIK_TEST_FILE {

// Paired by index with kDefaults. A new key needs its default at the same place and a higher bound
// in the loops that run to 5.
const char* const kKeys[] = {"TX_BO_RX", "TX_FREQ_OFF", "TX_BO_RX_NEMRA_RUVIO", "TX_BO_RX_SIG_SYS", "ENTER_CHN_NUMBER"};
const char* const kDefaults[] = {"FALSE", "0.0", "FALSE", "FALSE", "FALSE"};

// The application's frame as the program writes it: registry value or default.
class AppFrame : public CUiMFrmWnd {
public:
    // A stored value wins over the default, and both go through SaveOptionValue, so after this the
    // store answers for the five keys even on a first start.
    void InitOptionDefaults() override
    {
        for (int i = 0; i < 5; ++i) {
            std::optional<CString> stored = GetOptionValueFromRegistry(kKeys[i]);
            SaveOptionValue(kKeys[i], stored ? stored->GetString() : kDefaults[i]);
        }
    }
    // The page is made from dialog template 2529, which SetUp has to register before the sheet
    // opens.
    void AddOptionPages(CUiPSheet* sheet) override { sheet->AddPage(new CUiOptionPage(2529)); }
};

// Options, the table switch and the submenu id are static in CUiMFrmWnd and outlive a test, so the
// fixture puts them back; otherwise the result of a test would depend on which ran before it.
class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CUiMFrmWnd::ResetOptions();
        app = std::make_unique<CWinApp>("Tavik");
        app->SetRegistryKey("Orvanta\\QEL\\PYM\\{TEST}");
        win::DialogTemplate page;
        page.id = 2529;
        page.caption = "Пользовательск.";
        page.style = WS_CHILD | WS_CAPTION | DS_SETFONT;
        page.cx = 200;
        page.cy = 100;
        win::RegisterDialog(page);
    }
    // The frame goes first, while the application still exists, and its pending messages are let
    // through. The application then drops its pointer to the frame before it is destroyed itself.
    void TearDown() override
    {
        if (frame && ::IsWindow(frame->m_hWnd)) frame->DestroyWindow();
        win::PumpMessages();
        if (app) app->m_pMainWnd = nullptr;
        app.reset();
        CUiMFrmWnd::ResetOptions();
        CUiMFrmWnd::SetTableConfiguration(FALSE);
        CUiMFrmWnd::SetAppPrintChoicesSubMenu(0);
    }
    // Loading the frame fills the options and builds the menu, so saved values, menu templates and
    // the submenu id must be in place before this call.
    AppFrame* MakeFrame()
    {
        frame = new AppFrame;
        EXPECT_TRUE(frame->LoadFrame(164, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
        app->m_pMainWnd = frame;
        return frame;
    }
    win::ScopedTemporaryRegistry registry;
    win::ScopedRecordingMessageBoxes boxes;
    std::unique_ptr<CWinApp> app;
    AppFrame* frame = nullptr;
};

TEST_F(OptionsTest, FirstStartHoldsTheDefaults)
{
    MakeFrame();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(CUiMFrmWnd::GetOptionValue(kKeys[i]), kDefaults[i]) << kKeys[i];
    CString value;
    // For an unknown key this form returns false and leaves the value empty.
    EXPECT_FALSE(CUiMFrmWnd::GetOptionValue("NO_SUCH_KEY", value));
    EXPECT_TRUE(value.IsEmpty());
}

TEST_F(OptionsTest, SavedValuesComeBackFromTheRegistryAndOnlyExactTrueIsTrue)
{
    // Saving works before there is a frame, because the store is static.
    CUiMFrmWnd::SaveOptionValue("TX_BO_RX", "TRUE");
    CUiMFrmWnd::SaveOptionValue("TX_FREQ_OFF", "-100.0");
    CUiMFrmWnd::SaveOptionValue("ENTER_CHN_NUMBER", "true");
    EXPECT_TRUE(CUiMFrmWnd::IsOptionTrue("TX_BO_RX"));
    EXPECT_FALSE(CUiMFrmWnd::IsOptionTrue("ENTER_CHN_NUMBER"));

    // A new start reads what was saved.
    CUiMFrmWnd::ResetOptions();
    // With the store emptied and the registry read afresh, the values below can only come from
    // what was saved.
    win::ReloadRegistry();
    // This has to be asked before MakeFrame, which saves a default for the missing key.
    EXPECT_FALSE(CUiMFrmWnd::GetOptionValueFromRegistry("TX_BO_RX_SIG_SYS").has_value());
    MakeFrame();
    EXPECT_EQ(CUiMFrmWnd::GetOptionValue("TX_BO_RX"), "TRUE");
    EXPECT_EQ(CUiMFrmWnd::GetOptionValue("TX_FREQ_OFF"), "-100.0");
    EXPECT_EQ(CUiMFrmWnd::GetOptionValue("ENTER_CHN_NUMBER"), "true");
    EXPECT_FALSE(CUiMFrmWnd::IsOptionTrue("ENTER_CHN_NUMBER"));
    EXPECT_EQ(CUiMFrmWnd::GetOptionValue("TX_BO_RX_SIG_SYS"), "FALSE");
}

TEST_F(OptionsTest, OptionsCommandShowsTheApplicationsPages)
{
    MakeFrame();
    win::ScopedModalScript script;
    int pages = -1;
    // The step is queued before the command is sent, since the sheet is modal and SendMessage
    // returns only once IDOK has closed it. pages starts at -1, so a sheet that is not found
    // cannot pass for an empty one.
    script.Add([&](HWND sheet) {
        auto* s = DYNAMIC_DOWNCAST(CPropertySheet, CWnd::FromHandlePermanent(sheet));
        pages = s ? s->GetPageCount() : -1;
        ::SendMessage(sheet, WM_COMMAND, IDOK, 0);
    });
    frame->SendMessage(WM_COMMAND, ID_UI_OPTIONS, 0);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(script.unexpected, 0);
}

TEST_F(OptionsTest, ApplicationSubmenusJoinTheFileMenu)
{
    win::MenuTemplate print;
    print.id = 2521;
    print.items = {win::menu::Popup("Параметры печати", {win::menu::Item("&Печать сводки\tCtrl+Shift+P", 33912)})};
    win::RegisterMenu(print);
    win::MenuTemplate main;
    main.id = 164;
    main.items = {win::menu::Popup("&Файл", {win::menu::Item("&Открыть...", ID_FILE_OPEN), win::menu::Item("В&ыход", ID_APP_EXIT)})};
    win::RegisterMenu(main);
    CUiMFrmWnd::SetAppPrintChoicesSubMenu(2521);
    MakeFrame();
    HMENU file = ::GetSubMenu(::GetMenu(frame->m_hWnd), 0);
    // Two items of its own and the inserted popup, which sits at position 1, before the exit item.
    ASSERT_EQ(::GetMenuItemCount(file), 3);
    EXPECT_NE(::GetSubMenu(file, 1), nullptr);
    EXPECT_EQ(::GetMenuItemID(::GetSubMenu(file, 1), 0), 33912u);
    EXPECT_EQ(::GetMenuItemID(file, 2), ID_APP_EXIT);
    // A second insert finds it there and adds nothing.
    CUiMFrmWnd::InsertAppSubMenus(::GetMenu(frame->m_hWnd));
    EXPECT_EQ(::GetMenuItemCount(file), 3);
    win::ClearResources();
}

// The switch is off at the start, so the first layout cannot be loaded back; the same save
// succeeds once SetTableConfiguration has turned it on.
TEST_F(OptionsTest, TableLayoutsAreKeptOnlyWhenSwitchedOn)
{
    CString layout;
    CUiMFrmWnd::SaveTableLayout("34000", "80:0,60:1");
    EXPECT_FALSE(CUiMFrmWnd::LoadTableLayout("34000", layout));
    CUiMFrmWnd::SetTableConfiguration();
    CUiMFrmWnd::SaveTableLayout("34000", "80:0,60:1");
    ASSERT_TRUE(CUiMFrmWnd::LoadTableLayout("34000", layout));
    EXPECT_EQ(layout, "80:0,60:1");
}

}} // namespace
