// The Zuv message and status windows in the application: their Function
// menu items and keys, opened from the menu, and the table switched back to
// the record view.
#include "tests/app/app_fixture.h"

#include "document/doc_winreps.h"
#include "identity/mdf_db.h"
#include "signalling/zuvmsg_windows.h"

namespace { namespace TAVIK_TEST_FILE {

using namespace apptest;

// Turns the codeplug of the base fixture into one with the message and status capability. The
// flags must be set before the registrations run again, since the conditions are checked at that
// moment.
class ZuvMsgShell : public CodeplugShellTest {
protected:
    void SetUp() override
    {
        CodeplugShellTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so this check keeps
        // the rest from using a document that may not exist.
        if (HasFatalFailure())
            return;
        // A radio with messages and statuses.
        doc->MakeContextCurrent();
        doc->GetDatabase().Get_Part(MDF_PART).Get_Object(MDF_ZUV_MSG_STATUS).Set(SLOT_VALUE, true);
        doc->GetModelCaps().zuvMsgStatusCapable = 1;
        // Starts the registrations afresh, so rows skipped under the former flags get in and none
        // is entered twice.
        doc->GetWinIDMap().RemoveAll();
        RegisterFeatureWinReps(*doc);
        doc->SetupDocAfterOpen(UDC_NEW);
    }
};

// Checks each menu text and its accelerator separately, because the shortcut written after the tab
// is only text and binds no key. Then it opens both windows by command and looks at their active
// views.
TEST_F(ZuvMsgShell, TheFunctionMenuAndItsKeysOpenTheRecordViews)
{
    const HMENU menu = app->GetTemplate(0)->m_hMenuShared;
    const struct {
        UINT id;
        const char* text;
        BYTE modifiers;
        WORD key;
    } items[] = {{ID_FUNC_ZUVMSG, "С&ообщение Zuv\tCtrl + Alt + E", FCONTROL | FALT, 'E'},
                 {ID_FUNC_ZUVSTATUS, "&Статус Zuv\tCtrl + Shift + S", FCONTROL | FSHIFT, 'S'}};
    const std::vector<ACCEL>* keys = win::AcceleratorEntries(app->GetTemplate(0)->m_hAccelTable);
    ASSERT_NE(keys, nullptr);
    for (const auto& i : items) {
        const win::MenuItem* item = win::FindMenuCommand(menu, i.id);
        ASSERT_NE(item, nullptr) << i.id;
        EXPECT_EQ(item->text, i.text);
        bool keyed = false;
        // Looks for one matching entry among possibly several for the command. The mask drops
        // other bits such as FVIRTKEY, but the modifiers must match exactly: Ctrl + Alt + Shift +
        // E would not pass for Ctrl + Alt + E.
        for (const ACCEL& a : *keys)
            keyed |= a.cmd == i.id && a.key == i.key && (a.fVirt & (FCONTROL | FALT | FSHIFT)) == i.modifiers;
        EXPECT_TRUE(keyed) << i.id;
    }
    Command(ID_FUNC_ZUVMSG);
    CUiMChWnd* messages = Window(ID_FUNC_ZUVMSG);
    ASSERT_NE(messages, nullptr);
    auto* view = DYNAMIC_DOWNCAST(CZuvMsgRecView, messages->GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetDialog(), nullptr);
    // The comparison is exact, so the blank after the number is part of the expected text.
    EXPECT_EQ(win::GetText(::GetDlgItem(view->GetDialog()->m_hWnd, 2392)), "Zuv Msg 1 ");
    EXPECT_EQ(win::GetText(::GetDlgItem(view->GetDialog()->m_hWnd, 2395)), "Без базового");
    Command(ID_FUNC_ZUVSTATUS);
    CUiMChWnd* statuses = Window(ID_FUNC_ZUVSTATUS);
    ASSERT_NE(statuses, nullptr);
    EXPECT_NE(DYNAMIC_DOWNCAST(CZuvStatusRecView, statuses->GetActiveView()), nullptr);
}

TEST_F(ZuvMsgShell, TheTableSwitchesBackToTheRecordView)
{
    const struct {
        UINT window;
        int columns;
    } windows[] = {{ID_FUNC_ZUVMSG, 7}, {ID_FUNC_ZUVSTATUS, 6}};
    for (const auto& w : windows) {
        Command(w.window);
        CUiMChWnd* window = Window(w.window);
        ASSERT_NE(window, nullptr);
        // Tries two ways back from the table: the single record command and the window's own menu
        // command. Each pass ends in the record view, which is where the next one starts.
        for (UINT back : {ID_UI_VIEW_SINGLE_RECORD, w.window}) {
            SCOPED_TRACE(testing::Message() << w.window << " " << back);
            ::SendMessage(window->GetActiveView()->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_UI_VIEW_TABLE, 0), 0);
            win::PumpMessages();
            // The active view is fetched again after every switch, since the command puts another
            // view in the window.
            CView* table = Window(w.window)->GetActiveView();
            // Both table views give their grid through one common type, so the checks below serve
            // either. The pointer stays null when the active view is neither of them.
            CZuvTwinTblDlg* grid = nullptr;
            if (auto* m = DYNAMIC_DOWNCAST(CZuvMsgTblView, table))
                grid = m->GetDialog();
            else if (auto* s = DYNAMIC_DOWNCAST(CZuvStatusTblView, table))
                grid = s->GetDialog();
            ASSERT_NE(grid, nullptr);
            EXPECT_EQ(grid->GetNoOfColumns(), w.columns);
            EXPECT_EQ(grid->GetNoOfRows(), 1);
            ::SendMessage(table->m_hWnd, WM_COMMAND, MAKEWPARAM(back, 0), 0);
            win::PumpMessages();
            CView* record = Window(w.window)->GetActiveView();
            EXPECT_TRUE(DYNAMIC_DOWNCAST(CZuvMsgRecView, record) || DYNAMIC_DOWNCAST(CZuvStatusRecView, record));
        }
    }
}

}} // namespace
