// The JX site and universal-ID windows in the application: their Function
// menu items, opened from the menu and from the tree, and the site window
// switched between its record view and its table view.
#include "tests/app/app_fixture.h"

#include "identity/mdf_db.h"
#include "ltr/ltrsite.h"
#include "ltr/ltrsite_windows.h"
#include "ltr/ltrunivid.h"

namespace { namespace TAVIK_TEST_FILE {

using namespace apptest;

// Runs the JX site and universal-ID windows inside the application shell on a codeplug that the
// fixture has made LTR-capable. Each test opens a window by a menu command or a tree node, then
// finds it by its command ID and checks the class of its active view. The capability is set up
// before any test body runs, and every test relies on it.
class LtrSiteShell : public CodeplugShellTest {
protected:
    void SetUp() override
    {
        CodeplugShellTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the lines below would still run and use doc.
        if (HasFatalFailure())
            return;
        doc->MakeContextCurrent();
        doc->GetDatabase().Get_Part(MDF_PART).Get_Object(MDF_LTR_CAPABLE).Set(SLOT_VALUE, true);
        doc->SetupDocAfterOpen(UDC_NEW);
        // Set after SetupDocAfterOpen, so the flag is 1 whatever that call left in it.
        doc->GetModelCaps().ltrCapable = 1;
    }
};

TEST_F(LtrSiteShell, TheFunctionMenuOpensBothWindows)
{
    const struct {
        UINT id;
        const char* text;
    } items[] = {{ID_FUNC_LTRSITE, "Сай&т\tCtrl+Alt+T"}, {ID_FUNC_LTRUNIVID, "Список &универсальных ID\tCtrl+Alt+U"}};
    for (const auto& item : items) {
        SCOPED_TRACE(item.id);
        const win::MenuItem* menu = win::FindMenuCommand(app->GetTemplate(0)->m_hMenuShared, item.id);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->text, item.text);
        EXPECT_TRUE(TavikIsCommandAvailable(item.id));
        EXPECT_NE(TavikFindWindowTemplate(item.id), nullptr);
        Command(item.id);
        // Fatal, because the checks after the loop dereference both windows.
        ASSERT_NE(Window(item.id), nullptr);
    }
    auto* site = DYNAMIC_DOWNCAST(CLTRSiteSRecVw, Window(ID_FUNC_LTRSITE)->GetActiveView());
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->GetSheet()->GetPageCount(), 3);
    auto* lists = DYNAMIC_DOWNCAST(CLTRUnivIDSRecVw, Window(ID_FUNC_LTRUNIVID)->GetActiveView());
    ASSERT_NE(lists, nullptr);
    EXPECT_EQ(lists->GetSheet()->GetPageCount(), 2);
}

TEST_F(LtrSiteShell, TheTreeOpensTheSiteWindow)
{
    auto* tree = DYNAMIC_DOWNCAST(CTavikView, Window(32840)->GetActiveView());
    ASSERT_NE(tree, nullptr);
    tree->OnInitialUpdate();
    HTREEITEM node = tree->FindNodeByLabel(9581);
    ASSERT_NE(node, nullptr);
    // The node lists the sites; a site opens the window on it.
    tree->GetTreeCtrl().Expand(node, TVE_EXPAND);
    // Null when the node has no children, so the test needs a codeplug with at least one site.
    HTREEITEM first = tree->GetTreeCtrl().GetChildItem(node);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(tree->LaunchNode(first));
    EXPECT_NE(Window(ID_FUNC_LTRSITE), nullptr);
}

TEST_F(LtrSiteShell, TheTableSwitchesBackToTheSheet)
{
    Command(ID_FUNC_LTRSITE);
    CUiMChWnd* window = Window(ID_FUNC_LTRSITE);
    ASSERT_NE(window, nullptr);
    // The first pass returns by the single-record command, the second by the command that opened
    // the window. Each pass must end in the record view, where the next one starts. The frame
    // pointer is kept across both passes, while the active view is fetched anew after each switch.
    for (UINT back : {ID_UI_VIEW_SINGLE_RECORD, ID_FUNC_LTRSITE}) {
        SCOPED_TRACE(back);
        ::SendMessage(window->GetActiveView()->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_UI_VIEW_TABLE, 0), 0);
        win::PumpMessages();
        auto* table = DYNAMIC_DOWNCAST(CLTRSiteTblVw, Window(ID_FUNC_LTRSITE)->GetActiveView());
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->GetTable()->GetNoOfColumns(), 8);
        EXPECT_EQ(table->GetTable()->GetNoOfRows(), 1);
        ::SendMessage(table->m_hWnd, WM_COMMAND, MAKEWPARAM(back, 0), 0);
        win::PumpMessages();
        EXPECT_NE(DYNAMIC_DOWNCAST(CLTRSiteSRecVw, Window(ID_FUNC_LTRSITE)->GetActiveView()), nullptr);
    }
}

}} // namespace
