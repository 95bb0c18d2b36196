// The scan-list window in the application: opened from the Function menu and
// from the tree, and switched between its record view and its table view.
#include "tests/app/app_fixture.h"

#include "conventional/scan_db.h"
#include "conventional/scan_windows.h"

namespace { namespace TAVIK_TEST_FILE {

using namespace apptest;

using ScanListShell = CodeplugShellTest;

TEST_F(ScanListShell, TheFunctionMenuOpensTheSheet)
{
    const win::MenuItem* item = win::FindMenuCommand(app->GetTemplate(0)->m_hMenuShared, ID_FUNC_SCAN);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, "Список &сканирования\tCtrl+Alt+S");
    Command(ID_FUNC_SCAN);
    CUiMChWnd* window = Window(ID_FUNC_SCAN);
    ASSERT_NE(window, nullptr);
    auto* view = DYNAMIC_DOWNCAST(CScanRecVw, window->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetSheet()->GetPageCount(), 4);
    // A second command brings the same window forward.
    Command(ID_FUNC_SCAN);
    EXPECT_EQ(Window(ID_FUNC_SCAN), window);
}

TEST_F(ScanListShell, TheTreeOpensTheSheet)
{
    auto* tree = DYNAMIC_DOWNCAST(CTavikView, Window(32840)->GetActiveView());
    ASSERT_NE(tree, nullptr);
    doc->GetModelCaps().ergoType = 1;   // a control head
    tree->OnInitialUpdate();
    HTREEITEM node = tree->FindNodeByLabel(IDS_SCAN_CAPTION);
    ASSERT_NE(node, nullptr);
    // The node lists the scan lists; a list opens the window on it.
    tree->GetTreeCtrl().Expand(node, TVE_EXPAND);
    HTREEITEM first = tree->GetTreeCtrl().GetChildItem(node);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(tree->LaunchNode(first));
    EXPECT_NE(Window(ID_FUNC_SCAN), nullptr);
}

TEST_F(ScanListShell, TheTableSwitchesBackToTheSheet)
{
    Command(ID_FUNC_SCAN);
    CUiMChWnd* window = Window(ID_FUNC_SCAN);
    ASSERT_NE(window, nullptr);
    for (UINT back : {ID_UI_VIEW_SINGLE_RECORD, ID_FUNC_SCAN}) {
        SCOPED_TRACE(back);
        ::SendMessage(window->GetActiveView()->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_UI_VIEW_TABLE, 0), 0);
        win::PumpMessages();
        auto* table = DYNAMIC_DOWNCAST(CScanTblVw, Window(ID_FUNC_SCAN)->GetActiveView());
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->GetTable()->GetNoOfColumns(), 14);
        EXPECT_EQ(table->GetTable()->GetNoOfRows(), 1);
        ::SendMessage(table->m_hWnd, WM_COMMAND, MAKEWPARAM(back, 0), 0);
        win::PumpMessages();
        EXPECT_NE(DYNAMIC_DOWNCAST(CScanRecVw, Window(ID_FUNC_SCAN)->GetActiveView()), nullptr);
    }
}

}} // namespace
