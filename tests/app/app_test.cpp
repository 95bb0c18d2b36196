// The application object: start-up with its templates, registry key, menus
// and command line; the Function-menu commands; the model-properties window
// reached only by its command; help, file open, the about box and the
// codeplug password prompt.
#include "tests/app/app_fixture.h"

#include "app/about.h"
#include "app/app_resources.h"
#include "app/password_dlg.h"
#include "app/reg_key_helper.h"
#include "common/doc_state.h"
#include "identity/mdf_windows.h"
#include "identity/radinfo_windows.h"
#include "radiocfg/radcfg_windows.h"
#include "platform/dev/radio_writer.h"
#include "platform/dev/udc_dr_cmdline.h"

#include <algorithm>

using namespace apptest;

namespace { namespace TAVIK_TEST_FILE {

// The ids searched come from CollectCommands, which descends into popups and leaves out entries
// whose id is 0, so a submenu's own entry is not among them.
bool Contains(const std::vector<UINT>& ids, UINT id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Adds nothing to ShellTest but a suite name. Tests call Start themselves, which leaves them free
// to choose arguments or prepare files first; ShellTest::TearDown stops whatever application is
// still running.
class AppTest : public ShellTest {};

TEST_F(AppTest, StartUpMakesTheThirtyNineTemplatesInTheirOrder)
{
    ASSERT_TRUE(Start());
    std::size_t count = 0;
    const TemplateRow* rows = GetTemplateRows(count);
    // Both counts must hold before the loop, which uses one index for the rows and for the
    // templates; a shorter table would be read past its end.
    ASSERT_EQ(count, 39u);
    ASSERT_EQ(app->GetDocTemplateCount(), 39);
    POSITION pos = app->GetFirstDocTemplatePosition();
    for (std::size_t i = 0; i < count; ++i) {
        CDocTemplate* t = app->GetNextDocTemplate(pos);
        ASSERT_NE(t, nullptr);
        // Ties the order of the POSITION walk to the index order of GetTemplate, so the numbered
        // checks below the loop speak of the same templates.
        EXPECT_EQ(t, app->GetTemplate(i)) << i;
        EXPECT_EQ(t->m_nIDResource, IDR_TAVIKTYPE) << i;
        EXPECT_EQ(t->m_pDocClass, RUNTIME_CLASS(CTavikDoc)) << i;
        // One flag is checked against both template classes: a Record row must be of the first
        // kind and not of the second, and any other row the reverse. A template that is neither
        // kind, or both, fails.
        const bool record = rows[i].kind == TemplateKind::Record;
        EXPECT_EQ(t->IsKindOf(RUNTIME_CLASS(CUiRecMultiDocTemplate)) != FALSE, record) << i;
        EXPECT_EQ(t->IsKindOf(RUNTIME_CLASS(CUiNonRecMultiDocTemplate)) != FALSE, !record) << i;
        EXPECT_EQ(t->m_pViewClass, rows[i].viewClass) << rows[i].viewName;
        EXPECT_NE(t->m_hMenuShared, nullptr) << i;
    }
    // The windows of the table's first rows, as the issue lists them.
    EXPECT_STREQ(rows[0].viewName, "CTavikView");
    // This is the id by which other tests find the tree window, through Window(32840).
    EXPECT_EQ(rows[0].windowId, 32840u);
    EXPECT_EQ(app->GetTemplate(0)->m_pFrameClass, RUNTIME_CLASS(CUiNonEditableMChWnd));
    EXPECT_EQ(app->GetTemplate(5)->m_pViewClass, RUNTIME_CLASS(CMdfNRecView));
    EXPECT_EQ(app->GetTemplate(5)->m_pFrameClass, RUNTIME_CLASS(CUiEditableMChWnd));
    EXPECT_EQ(app->GetTemplate(17)->m_pViewClass, RUNTIME_CLASS(CRadInfoNRecView));
    EXPECT_EQ(app->GetTemplate(17)->m_pFrameClass, RUNTIME_CLASS(CUiNonEditableMChWnd));
    EXPECT_EQ(app->GetTemplate(7)->m_pFrameClass, RUNTIME_CLASS(CUiSRecMChWnd));
    EXPECT_EQ(app->GetTemplate(8)->m_pFrameClass, RUNTIME_CLASS(CUiMRecMChWnd));
    CString name;
    EXPECT_TRUE(app->GetTemplate(0)->GetDocString(name, CDocTemplate::regFileTypeName));
    EXPECT_EQ(name, "Документ Telvyn");
    // Built windows are offered; windows of features still to come are not.
    EXPECT_EQ(TavikFindWindowTemplate(33885), app->GetTemplate(17));
    // Window 34006 has a template and can be found here, although the menu test below requires
    // that the document menu does not carry it.
    EXPECT_EQ(TavikFindWindowTemplate(34006), app->GetTemplate(5));
    EXPECT_TRUE(TavikIsWindowAvailable(34001));   // the radio configuration
    EXPECT_TRUE(TavikIsWindowAvailable(34000));   // the conventional personalities
    EXPECT_TRUE(TavikIsWindowAvailable(35009));   // the zones
    EXPECT_TRUE(TavikIsCommandAvailable(33911));  // the personality-assignment wizard
    EXPECT_TRUE(TavikIsWindowAvailable(34003));   // the JX buttons
    EXPECT_TRUE(TavikIsWindowAvailable(34004));   // the menu items
    EXPECT_TRUE(TavikIsWindowAvailable(33900));   // the one-touch calls
    EXPECT_TRUE(TavikIsWindowAvailable(33871));   // the call list
}

TEST_F(AppTest, SettingsLiveUnderTheApplicationKey)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(app->GetAppRegistryPath(),
              "HKEY_CURRENT_USER\\Software\\Orvanta\\QEL\\PYM\\{3B7D2A90-41C6-4E85-A1F2-6C09D5E84B17}\\Gim");
    ASSERT_NE(app->m_pRecentFileList, nullptr);
    EXPECT_EQ(app->m_pRecentFileList->GetSize(), 4);
    // Wrapping the name in a CString makes this a comparison of texts; a bare char pointer against
    // a literal would compare addresses.
    EXPECT_EQ(CString(app->m_pszAppName), "Gim");
}

TEST_F(AppTest, TheMenusOfferOnlyWhatIsBuilt)
{
    ASSERT_TRUE(Start());
    std::vector<UINT> frameCommands;
    // No codeplug is opened in this test, so this is the menu the frame carries while it has no
    // document window.
    CollectCommands(::GetMenu(FrameWnd()), frameCommands);
    EXPECT_TRUE(Contains(frameCommands, ID_FILE_OPEN));
    EXPECT_TRUE(Contains(frameCommands, ID_APP_ABOUT_GIM));
    EXPECT_TRUE(Contains(frameCommands, ID_READ_DEVICE));

    std::vector<UINT> docCommands;
    // The document menu is read from the template's shared handle, so no window has to be opened
    // to inspect it.
    CollectCommands(app->GetTemplate(0)->m_hMenuShared, docCommands);
    EXPECT_TRUE(Contains(docCommands, 33885));
    EXPECT_TRUE(Contains(docCommands, ID_SHOW_TREE));
    EXPECT_TRUE(Contains(docCommands, 33905u));   // the option-board import
    EXPECT_TRUE(Contains(docCommands, 34001u));   // the radio configuration
    EXPECT_TRUE(Contains(docCommands, 36006u));   // the scan lists
    EXPECT_TRUE(Contains(docCommands, 35007u));   // the JX sites
    EXPECT_TRUE(Contains(docCommands, 35008u));   // the universal-ID lists
    EXPECT_TRUE(Contains(docCommands, 33903u));   // the JX site export
    EXPECT_TRUE(Contains(docCommands, 33904u));   // and import
    EXPECT_TRUE(Contains(docCommands, 34000u));   // the conventional personalities
    EXPECT_TRUE(Contains(docCommands, 35009u));   // the zones
    EXPECT_TRUE(Contains(docCommands, 33911u));   // the personality-assignment wizard
    EXPECT_TRUE(Contains(docCommands, 33912u));   // the summary report
    EXPECT_TRUE(Contains(docCommands, 34003u));   // the JX buttons
    EXPECT_TRUE(Contains(docCommands, 34004u));   // the menu items
    EXPECT_TRUE(Contains(docCommands, 33900u));   // the one-touch calls
    for (UINT id : {34006u})
        EXPECT_FALSE(Contains(docCommands, id)) << id;
    // No submenu is left empty and no separator stands first, last or twice.
    std::function<void(HMENU)> check = [&](HMENU menu) {
        const auto* items = win::MenuItems(menu);
        // An ASSERT returns from the enclosing function, here one call of the lambda. A failed
        // submenu therefore ends its own check, while the outer menu goes on with its next item.
        ASSERT_NE(items, nullptr);
        ASSERT_FALSE(items->empty());
        EXPECT_FALSE(items->front().flags & MF_SEPARATOR);
        EXPECT_FALSE(items->back().flags & MF_SEPARATOR);
        // Neighbouring pairs are compared, so the loop stops one short of the end: five items give
        // the pairs 0-1 to 3-4. A menu of one item gives no pair.
        for (size_t i = 0; i + 1 < items->size(); ++i)
            EXPECT_FALSE(((*items)[i].flags & MF_SEPARATOR) && ((*items)[i + 1].flags & MF_SEPARATOR));
        // Submenus have to meet the same rules. The lambda calls itself through the std::function
        // it captures by reference, which a plain auto variable would not allow.
        for (const win::MenuItem& item : *items)
            if (item.popup) check(item.popup);
    };
    check(app->GetTemplate(0)->m_hMenuShared);
    // The Function menu is there with its first command.
    const win::MenuItem* info = win::FindMenuCommand(app->GetTemplate(0)->m_hMenuShared, 33885);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->text, "&Информация о радиостанции\tCtrl+Alt+I");
    // The Zuv calls, with their key Ctrl+Shift+M.
    const win::MenuItem* zuvCalls = win::FindMenuCommand(app->GetTemplate(0)->m_hMenuShared, 33882);
    ASSERT_NE(zuvCalls, nullptr);
    EXPECT_EQ(zuvCalls->text, "Вызов &Zuv\tCtrl+Shift+M");
    // No key leads to a command that is not offered, and none to 34006.
    const std::vector<ACCEL>* keys = win::AcceleratorEntries(app->GetTemplate(0)->m_hAccelTable);
    ASSERT_NE(keys, nullptr);
    for (const ACCEL& a : *keys) {
        EXPECT_NE(a.cmd, ID_FUNC_MDF);
        // Commands outside 33800 to 36100 are not asked about; ones inside must be available, or a
        // key would lead to something the menus do not offer.
        if (a.cmd >= 33800 && a.cmd <= 36100) {
            EXPECT_TRUE(TavikIsCommandAvailable(a.cmd)) << a.cmd;
        }
    }
}

TEST_F(AppTest, ANewCodeplugShowsItsTree)
{
    ASSERT_TRUE(Start());
    CTavikDoc* doc = NewCodeplug();
    ASSERT_NE(doc, nullptr);
    CUiMChWnd* tree = Window(32840);
    ASSERT_NE(tree, nullptr);
    // DYNAMIC_DOWNCAST gives null for an object of another class, so a non-null result proves the
    // class of the view.
    EXPECT_NE(DYNAMIC_DOWNCAST(CTavikView, tree->GetActiveView()), nullptr);
    EXPECT_EQ(DocumentCount(), 1);
}

TEST_F(AppTest, TheFunctionCommandOpensTheRadioInformationOnce)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(NewCodeplug(), nullptr);
    Command(33885);
    // Command sends WM_COMMAND and then pumps the messages, so a window opened by way of a posted
    // message exists by now too.
    CUiMChWnd* first = Window(33885);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(DYNAMIC_DOWNCAST(CRadInfoNRecView, first->GetActiveView()), nullptr);
    Command(33885);
    // The same pointer after a second command means that the open window was kept and not closed
    // and made anew; the count below rules out a second one beside it.
    EXPECT_EQ(Window(33885), first);
    EXPECT_EQ(Frame()->GetMDIChildren().size(), 2u); // the tree and the radio information
    // A window the model does not offer (the default portable has no JX) opens nothing.
    Command(34003);
    EXPECT_EQ(Window(34003), nullptr);
    // The radio configuration is built: its command opens it once.
    Command(34001);
    CUiMChWnd* radcfg = Window(34001);
    ASSERT_NE(radcfg, nullptr);
    EXPECT_NE(DYNAMIC_DOWNCAST(CRadCfgNRecView, radcfg->GetActiveView()), nullptr);
    Command(34001);
    EXPECT_EQ(Window(34001), radcfg);
    // The text after << is evaluated only when the expectation fails, that is, when there is a
    // box, so front() is not called on an empty list.
    EXPECT_TRUE(boxes->shown.empty()) << boxes->shown.front().text;
}

TEST_F(AppTest, ModelPropertiesOpenOnlyThroughTheirCommand)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(NewCodeplug(), nullptr);
    // Nothing on the screen carries the command...
    std::vector<UINT> commands;
    CollectCommands(::GetMenu(FrameWnd()), commands);
    // CollectCommands appends, so the ids of the frame menu and of the templates' menus gather in
    // one list and a single search covers them.
    for (std::size_t i = 0; i < kTemplateCount; ++i) CollectCommands(app->GetTemplate(i)->m_hMenuShared, commands);
    EXPECT_FALSE(Contains(commands, ID_FUNC_MDF));
    // The frame's list can hold bars of other kinds; the cast gives null for those and they are
    // skipped.
    for (CControlBar* bar : Frame()->m_listControlBars)
        if (auto* toolbar = DYNAMIC_DOWNCAST(CToolBar, bar)) {
            // CommandToIndex answers -1 when the toolbar has no button for the command.
            EXPECT_EQ(toolbar->CommandToIndex(ID_FUNC_MDF), -1);
        }
    ASSERT_NE(Window(32840), nullptr);
    auto* treeView = DYNAMIC_DOWNCAST(CTavikView, Window(32840)->GetActiveView());
    ASSERT_NE(treeView, nullptr);
    // The walk takes the root item and its siblings. Nodes that are not CUiTreeNonRecNodeInfo give
    // null in the cast and are passed over.
    for (HTREEITEM item = treeView->GetTreeCtrl().GetRootItem(); item;
         item = treeView->GetTreeCtrl().GetNextSiblingItem(item))
        if (auto* node = dynamic_cast<CUiTreeNonRecNodeInfo*>(treeView->GetNodeInfo(item))) {
            EXPECT_NE(node->GetWindowId(), ID_FUNC_MDF);
        }
    // ... but the command opens the window.
    Command(ID_FUNC_MDF);
    CUiMChWnd* mdf = Window(ID_FUNC_MDF);
    ASSERT_NE(mdf, nullptr);
    auto* view = DYNAMIC_DOWNCAST(CMdfNRecView, mdf->GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetSheet(), nullptr);
    EXPECT_EQ(view->GetSheet()->GetPageCount(), 2);
}

TEST_F(AppTest, AnEmptyCommandLineOpensNothing)
{
    ASSERT_TRUE(Start());
    // The standard MFC command-line handling makes a new document when no file is named; this
    // application has to start with none.
    EXPECT_EQ(DocumentCount(), 0);
    EXPECT_TRUE(::IsWindowVisible(FrameWnd()));
    EXPECT_TRUE(boxes->shown.empty());
}

TEST_F(AppTest, AFileOnTheCommandLineIsOpened)
{
    // Declared outside the inner block because its destructor deletes the folder: the file saved
    // by the first run must still be there for the second.
    TempFolder folder;
    const std::string path = folder.Text("radio.cpg");
    {
        ASSERT_TRUE(Start());
        CTavikDoc* doc = NewCodeplug();
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
        // Start puts a new CTavikApp in place of the old one without closing it, so the first run
        // has to be ended here.
        Stop();
    }
    // TempFolder::Text gives the path in cp1251, while the program receives its arguments in
    // UTF-8. The path is converted for the command line, and the document's path is compared in
    // cp1251 again below.
    ASSERT_TRUE(Start({win::Cp1251ToUtf8(path)}));
    EXPECT_EQ(DocumentCount(), 1);
    ASSERT_NE(ActiveDoc(), nullptr);
    EXPECT_EQ(ActiveDoc()->GetPathName().str(), path);
}

TEST_F(AppTest, APortOnTheCommandLineReadsTheRadioOnceTheFrameIsShown)
{
    const std::string port = "/dev/tavik-test-no-such-port";
    // Before the message loop runs, the read is only asked for.
    app = std::make_unique<CTavikApp>();
    // The steps of Start are spelled out here because Start pumps the messages straight after
    // InitInstance, and the state between the two is what this test looks at.
    std::vector<std::string> args = {"tavik", "--port", port};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    app->SetCommandLine(3, argv.data());
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(DocumentCount(), 0);
    EXPECT_TRUE(boxes->shown.empty());
    // The option is already parsed at this point, although the read it asks for is still waiting
    // in the message queue.
    EXPECT_EQ(app->GetCommandLine()->GetPortName(), port.c_str());
    // The posted request reads the radio on that port, which is not there.
    win::PumpMessages();
    // The port named on the command line has become the port setting, even though the read failed.
    EXPECT_EQ(dev::GetPortSetting(), port);
    EXPECT_EQ(DocumentCount(), 0);
    EXPECT_FALSE(boxes->shown.empty());
    dev::SetPortSetting("");
}

// A port option with an empty name, or with none, asks for a read that no
// port can serve: it is refused as a port that is not there, and neither the
// saved port is read in its place nor the empty name saved.
TEST_F(AppTest, AnEmptyPortOnTheCommandLineIsRefusedLikeAPortThatIsNotThere)
{
    // The three spellings are an empty separate argument, nothing after the equals sign, and the
    // option as the last argument with no value at all.
    const std::vector<std::vector<std::string>> cases = {{"--port", ""}, {"--port="}, {"--port"}};
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        // A saved port is set before each case so that both mistakes would show: reading it would
        // put its name in the message, and saving the empty name would change the setting checked
        // at the end.
        dev::SetPortSetting("/dev/tavik-test-saved-port");
        // The recorder belongs to the fixture and outlives each Start and Stop, so without
        // clearing it the count of one box would fail from the second case on.
        boxes->shown.clear();
        ASSERT_TRUE(Start(args));
        EXPECT_TRUE(app->GetCommandLine()->HasPortOption());
        EXPECT_EQ(DocumentCount(), 0);
        ASSERT_EQ(boxes->shown.size(), 1u);
        EXPECT_EQ(boxes->shown[0].text, "Последовательный порт \"\" не найден. Проверьте настройку порта.");
        // The type also carries button and modality bits; the mask keeps the icon alone. With
        // MB_ICONERROR as 0x10 and the mask as 0xF0, a type of 0x2010 gives 0x10.
        EXPECT_EQ(boxes->shown[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
        EXPECT_EQ(dev::GetPortSetting(), "/dev/tavik-test-saved-port");
        Stop();
    }
    dev::SetPortSetting("");
}

TEST_F(AppTest, HelpCallsWithTheReservedDataAreDropped)
{
    ASSERT_TRUE(Start());
    app->WinHelp(0xFFFFFFFE, HELP_CONTEXT);
    EXPECT_TRUE(help->requests.empty());
    // An ordinary context shows that requests do reach the recorder; without it, the empty list
    // above would also pass if no help call were recorded at all.
    app->WinHelp(0x209D4, HELP_CONTEXT);
    ASSERT_EQ(help->requests.size(), 1u);
    EXPECT_EQ(help->requests[0].context, 0x209D4u);
}

TEST_F(AppTest, FileOpenAsksWithTheCodeplugFilter)
{
    ASSERT_TRUE(Start());
    win::ScopedScriptedFileDialogs dialogs;
    // The answer is queued before the command because the dialog is modal: Command does not return
    // until it has been answered.
    dialogs.Cancel();
    Command(ID_FILE_OPEN);
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_TRUE(dialogs.requests[0].open);
    EXPECT_EQ(dialogs.requests[0].filter, "Архивные файлы (*.cpg)|*.cpg|(*.srec)|*.srec||");
    EXPECT_EQ(DocumentCount(), 0);
}

TEST_F(AppTest, TheDocumentsChecksAskThroughThePasswordDialog)
{
    ASSERT_TRUE(Start());
    IRadioPasswordPrompt* prompt = GetRadioPasswordPrompt();
    ASSERT_NE(prompt, nullptr);
    win::ScopedModalScript script;
    // Steps are used up one for each modal dialog, in the order added: this one answers the first
    // Verify, the next one the second.
    script.Add([](HWND d) {
        win::input::ReplaceText(::GetDlgItem(d, static_cast<int>(IDC_PASSWORD_EDIT)), "0815");
        win::input::Click(::GetDlgItem(d, IDOK));
    });
    script.Add([](HWND d) { win::input::Click(::GetDlgItem(d, IDCANCEL)); });
    EXPECT_TRUE(prompt->Verify("0815"));
    // The expected password is the same as in the first call, so the refusal comes from Cancel and
    // not from a mismatch.
    EXPECT_FALSE(prompt->Verify("0815"));
    EXPECT_EQ(script.seen, (std::vector<std::string>{"Пароль", "Пароль"}));
    // Stopped here and not left to TearDown, so that the prompt can be seen to go away with the
    // application. The later Stop finds no application and returns at once.
    Stop();
    EXPECT_EQ(GetRadioPasswordPrompt(), nullptr);
}

// ---- About box ------------------------------------------------------------------------------------

struct AboutSeen {
    // The texts are copied out while the dialog is open, since its controls cannot be read once it
    // has closed.
    std::string caption, user, company, version, product;
    // Starts as true so that a script that did not run cannot pass for a disabled Cancel button.
    bool cancelEnabled = true;
};


class AboutTest : public ShellTest {
protected:
    // Opens the about box by its command, reads it from inside the modal loop and closes it. The
    // application must have been started, since the command goes to the main frame.
    AboutSeen Show()
    {
        AboutSeen seen;
        win::ScopedModalScript script;
        script.Add([&](HWND sheetWnd) {
            // FromHandlePermanent returns the C++ object already attached to the window and makes
            // no temporary wrapper, so the cast can see the real class.
            auto* sheet = DYNAMIC_DOWNCAST(CPropertySheet, CWnd::FromHandlePermanent(sheetWnd));
            ASSERT_NE(sheet, nullptr);
            seen.caption = win::GetText(sheetWnd);
            HWND cancel = ::GetDlgItem(sheetWnd, IDCANCEL);
            // A sheet with no Cancel button counts as having it disabled.
            seen.cancelEnabled = cancel && ::IsWindowEnabled(cancel);
            HWND basic = sheet->GetActivePage()->m_hWnd;
            seen.user = win::GetText(::GetDlgItem(basic, static_cast<int>(IDC_ABOUT_USER)));
            seen.company = win::GetText(::GetDlgItem(basic, static_cast<int>(IDC_ABOUT_COMPANY)));
            seen.product = win::GetText(::GetDlgItem(basic, static_cast<int>(IDC_ABOUT_PRODUCT)));
            // The version stands on the second page. A property page gets its window when it is
            // first activated, so the switch must come before its handle is used.
            sheet->SetActivePage(1);
            seen.version = win::GetText(::GetDlgItem(sheet->GetActivePage()->m_hWnd, static_cast<int>(IDC_ABOUT_VERSION)));
            // Ends the modal loop; until then the Command below does not return.
            sheet->PressButton(PSBTN_OK);
        });
        Command(ID_APP_ABOUT_GIM);
        // Done shows that the box did open and the step ran; the next line that no further dialog
        // came up.
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(script.unexpected, 0);
        return seen;
    }
};

TEST_F(AboutTest, WithoutUserInformationTheTemplateTextsStay)
{
    ASSERT_TRUE(Start());
    const AboutSeen seen = Show();
    EXPECT_EQ(seen.caption, "О программе Gim для Telvyn");
    EXPECT_EQ(seen.user, "Пользователь");
    EXPECT_EQ(seen.company, "Компания");
    EXPECT_EQ(seen.version, "R06.11.07");
    EXPECT_FALSE(seen.cancelEnabled);
}

TEST_F(AboutTest, TheUserAndCompanyComeFromTheRegistry)
{
    const std::string key = std::string("HKLM\\") + kUserInfoKey;
    // Written before Start, into the temporary registry that ShellTest::SetUp installed.
    ASSERT_TRUE(win::registry::SetString(key, "Организация", "О"));
    ASSERT_TRUE(win::registry::SetString(key, "Имя пользователя", "Иван Петров"));
    ASSERT_TRUE(Start());
    AboutSeen seen = Show();
    EXPECT_EQ(seen.company, "О");
    EXPECT_EQ(seen.user, "Иван Петров");
    // An empty value leaves the template's text.
    ASSERT_TRUE(win::registry::SetString(key, "Организация", ""));
    // The application was not restarted, so the changed text shows that the box reads the registry
    // again when it is opened.
    seen = Show();
    EXPECT_EQ(seen.company, "Компания");
}

// ---- Password prompt ---------------------------------------------------------------------------

class PasswordTest : public ::testing::Test {
protected:
    win::ScopedRecordingMessageBoxes boxes;
    void SetUp() override
    {
        // No application is started in this suite, so its resources are registered by hand.
        RegisterAppResources();
    }
    // Types `text` and presses OK; answers what the edit then holds.
    static std::string TypeAndOk(HWND dialog, const std::string& text)
    {
        HWND edit = ::GetDlgItem(dialog, static_cast<int>(IDC_PASSWORD_EDIT));
        win::input::ReplaceText(edit, text);
        win::input::Click(::GetDlgItem(dialog, IDOK));
        // An accepted password may already have destroyed the edit. The marker keeps that case
        // apart from a field that was cleared, which reads as an empty string.
        return ::IsWindow(edit) ? win::GetText(edit) : std::string("(closed)");
    }
};

TEST_F(PasswordTest, AWrongPasswordClearsTheFieldAndKeepsThePrompt)
{
    CPasswordDlg dialog;
    dialog.SetExpectedPassword("Секрет1");
    // Goes together with SetExpectedPassword: a dialog given neither compares with the codeplug's
    // own password, as the last test shows.
    dialog.SetUseExpectedPassword(TRUE);
    std::vector<std::string> afterOk;
    win::ScopedModalScript script;
    script.Add([&](HWND d) {
        EXPECT_EQ(win::GetText(d), "Пароль");
        EXPECT_EQ(win::GetText(::GetDlgItem(d, static_cast<int>(IDC_PASSWORD_EDIT))), "");
        afterOk.push_back(TypeAndOk(d, "секрет1"));   // case counts
        // One character short of the password: a matching beginning is not enough.
        afterOk.push_back(TypeAndOk(d, "Секрет"));
        afterOk.push_back(TypeAndOk(d, "Секрет1"));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(afterOk.size(), 3u);
    EXPECT_EQ(afterOk[0], "");
    EXPECT_EQ(afterOk[1], "");
    // Three tries but two messages, so the third was accepted.
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Неправильный пароль", "Неправильный пароль"}));
}

TEST_F(PasswordTest, CancelAnswersCancel)
{
    CPasswordDlg dialog;
    dialog.SetExpectedPassword("x");
    dialog.SetUseExpectedPassword(TRUE);
    win::ScopedModalScript script;
    script.Add([](HWND d) { win::input::Click(::GetDlgItem(d, IDCANCEL)); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Cancel leaves without comparing: the field was empty and did not match, yet no message came.
    EXPECT_TRUE(boxes.shown.empty());
}

// The expected password does not outlive the dialog: its bytes are
// overwritten however the dialog ends.
TEST_F(PasswordTest, TheExpectedPasswordIsWipedWhenTheDialogEnds)
{
    for (int button : {IDOK, IDCANCEL}) {
        CPasswordDlg dialog;
        dialog.SetExpectedPassword("Секрет-пароль-1");
        dialog.SetUseExpectedPassword(TRUE);
        // A reference, not a copy, since the test has to watch the dialog's own storage. Address
        // and length are noted now because the string is empty after the wipe and no longer tells
        // how many bytes to look at.
        const std::string& held = dialog.GetExpectedPassword().str();
        const char* bytes = held.data();
        const std::size_t length = held.size();
        win::ScopedModalScript script;
        script.Add([&](HWND d) {
            // The password must last as long as the dialog is open, or a right answer could not be
            // recognised.
            EXPECT_EQ(dialog.GetExpectedPassword().str(), "Секрет-пароль-1");
            if (button == IDOK)
                TypeAndOk(d, "Секрет-пароль-1");
            else
                win::input::Click(::GetDlgItem(d, IDCANCEL));
        });
        EXPECT_EQ(dialog.DoModal(), button);
        EXPECT_TRUE(dialog.GetExpectedPassword().IsEmpty()) << button;
        // The same memory, still the string's own, holds zeros only.
        ASSERT_EQ(held.data(), bytes);
        // Building the string from a pointer and a length takes in zero bytes instead of stopping
        // at the first, so the full old length is compared.
        EXPECT_EQ(std::string(bytes, length), std::string(length, '\0')) << button;
    }
}

TEST_F(PasswordTest, WithoutAGivenPasswordTheCodeplugsOwnIsAskedForAndLongOnesNeverMatch)
{
    // A codeplug whose password field 4100/4164 holds a text.
    Am_Object previous = DbRoot();
    Am_Object root = qelValueHolder.Create("root");
    Am_Object radCfg = qelValueHolder.Create("radcfg");
    // Set returns the object it was called on, so the chain yields the new string object with its
    // value in place.
    Am_Object password = qelStringObj.Create().Set(SLOT_VALUE, "4711");
    radCfg.Add_Part(4164, password);
    root.Add_Part(4100, radCfg);
    SetDbRoot(root);
    {
        CPasswordDlg dialog;
        win::ScopedModalScript script;
        script.Add([](HWND d) { TypeAndOk(d, "4711"); });
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }
    // 79 characters cannot be typed in full: what is compared is the first 78.
    const std::string longPassword(79, 'A');
    // This handle names the same object that hangs in the tree, so the codeplug's password changes
    // without adding the part again.
    password.Set(SLOT_VALUE, longPassword);
    {
        CPasswordDlg dialog;
        win::ScopedModalScript script;
        script.Add([&](HWND d) {
            TypeAndOk(d, longPassword);
            // The refused OK leaves the dialog open; without this Cancel the modal loop would not
            // end.
            win::input::Click(::GetDlgItem(d, IDCANCEL));
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    // The single message belongs to the long password; the first dialog accepted 4711 without one.
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Неправильный пароль"}));
    // The previous root is put back before this one is destroyed, so that DbRoot does not answer
    // with an emptied object. Destroying the root empties its parts as well, so they need no calls
    // of their own.
    SetDbRoot(previous);
    root.Destroy();
}

}} // namespace
