/*
 * Checks that messages, commands and notifications reach the right handler through MFC message
 * maps. CDerivedPage chains its map to CBasePage, and handlers of both append to one shared log,
 * so a test drives the controls and compares the log to see which handler ran and in what order.
 * The MessageMapTest fixture creates the page and clears the log before each of its tests. The
 * tests after it need no page: they cover runtime class information and a tree view, created by a
 * frame, that receives its own notifications.
 */
#include "platform/mfc/mfc.h"
#include "platform/win/dump.h"
#include "platform/win/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace { namespace TAVIK_TEST_FILE {

constexpr UINT kHelpRequest = 0x8068;

void RegisterPage()
{
    using namespace win::dlg;
    win::DialogTemplate t;
    t.id = 4519;
    t.caption = "Базов.";
    t.cx = 342;
    t.cy = 254;
    t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    t.items = {Edit(4164, 252, 34, 58, 14), CheckBox("Zuv-LTR", 4157, 75, 49, 48, 10), PushButton("ПЕРЕЗАГР.", 4192, 64, 7, 176, 14),
               Tree(4200, 10, 170, 100, 60), CheckBox("КОНВ", 4159, 15, 38, 36, 10), CheckBox("LTR", 4158, 15, 49, 30, 10)};
    win::RegisterDialog(t);
}

class CBasePage : public CDialog {
public:
    CBasePage() : CDialog(4519) {}
    std::vector<std::string> log;
    BOOL enabled = TRUE;

protected:
    void OnButton() { log.push_back("base button"); }
    void OnCheck(UINT id) { log.push_back("check " + std::to_string(id)); }
    LRESULT OnHelpRequest(WPARAM w, LPARAM l)
    {
        log.push_back("help " + std::to_string(w) + " " + std::to_string(l));
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

// The range covers 4157, 4158 and 4159, both ends included, and passes the id on, so a click on
// 4158 logs "check 4158".
BEGIN_MESSAGE_MAP(CBasePage, CDialog)
    ON_BN_CLICKED(4192, OnButton)
    ON_CONTROL_RANGE(BN_CLICKED, 4157, 4159, OnCheck)
    ON_MESSAGE(kHelpRequest, OnHelpRequest)
END_MESSAGE_MAP()

class CDerivedPage : public CBasePage {
public:
    int commandCalls = 0;

protected:
    void OnButton() { log.push_back("derived button"); }
    void OnEditChange() { log.push_back("edit change"); }
    void OnEditKill() { log.push_back("edit kill"); }
    // The code is an unsigned value made from a negative number; the same cast in the expected
    // string keeps the two texts alike.
    void OnTreeSel(NMHDR* header, LRESULT* result)
    {
        log.push_back("tree " + std::to_string(static_cast<int>(header->code)));
        *result = 0;
    }
    void OnCommand34001() { ++commandCalls; }
    void OnUpdate34001(CCmdUI* ui) { ui->Enable(enabled); }
    BOOL OnHelpInfo(HELPINFO* info)
    {
        log.push_back("helpinfo " + std::to_string(info->iCtrlId));
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

// Lookup starts in this map and goes on to CBasePage's only when nothing matches. Button 4192 is
// in both, so only the derived handler runs; the check boxes and kHelpRequest are found in the
// base.
BEGIN_MESSAGE_MAP(CDerivedPage, CBasePage)
    ON_BN_CLICKED(4192, OnButton)
    ON_EN_CHANGE(4164, OnEditChange)
    ON_EN_KILLFOCUS(4164, OnEditKill)
    ON_NOTIFY(TVN_SELCHANGED, 4200, OnTreeSel)
    ON_COMMAND(34001, OnCommand34001)
    ON_UPDATE_COMMAND_UI(34001, OnUpdate34001)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

// An edit that takes digits only: the way edit masks filter characters.
class CDigitEdit : public CEdit {
public:
    int reflected = 0;

protected:
    // Codes below 0x20 pass, so control characters such as Backspace still reach CEdit; of the
    // rest only 0 to 9 do.
    void OnChar(UINT ch, UINT repeat, UINT flags)
    {
        if (ch >= 0x20 && (ch < '0' || ch > '9')) {
            MessageBeep(MB_OK);
            return;
        }
        CEdit::OnChar(ch, repeat, flags);
    }
    BOOL OnReflectedChange()
    {
        ++reflected;
        return FALSE; // the parent hears of it too
    }
    DECLARE_MESSAGE_MAP()
};

// The EX form uses the handler's result: FALSE lets the notification travel on to the parent, TRUE
// would end it here.
BEGIN_MESSAGE_MAP(CDigitEdit, CEdit)
    ON_WM_CHAR()
    ON_CONTROL_REFLECT_EX(EN_CHANGE, OnReflectedChange)
END_MESSAGE_MAP()

class MessageMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterPage();
        ASSERT_TRUE(page.Create(4519, nullptr));
        page.ShowWindow(SW_SHOW);
        // Cleared last, so that nothing logged during creation or showing leaks into a test's
        // expectations.
        page.log.clear();
    }
    void TearDown() override { page.DestroyWindow(); }
    CDerivedPage page;
};

TEST_F(MessageMapTest, DerivedEntriesWinAndBaseEntriesStillServe)
{
    win::input::Click(page.GetDlgItem(4192)->m_hWnd);
    win::input::Click(page.GetDlgItem(4158)->m_hWnd);
    EXPECT_EQ(page.SendMessage(kHelpRequest, 7, 9), 1);
    // The edit had the focus: the click takes it away first.
    std::vector<std::string> expected = {"edit kill", "derived button", "check 4158", "help 7 9"};
    EXPECT_EQ(page.log, expected);
}

TEST_F(MessageMapTest, ControlNotificationsReachTheirHandlers)
{
    HWND edit = page.GetDlgItem(4164)->m_hWnd;
    win::input::Type(edit, "12");
    win::input::Focus(page.GetDlgItem(4157)->m_hWnd);
    CTreeCtrl* tree = static_cast<CTreeCtrl*>(page.GetDlgItem(4200));
    HTREEITEM item = tree->InsertItem("Радиостанция");
    win::input::SelectTreeItem(tree->m_hWnd, item);
    std::vector<std::string> expected = {"edit change", "edit change", "edit kill",
                                         "tree " + std::to_string(static_cast<int>(TVN_SELCHANGED))};
    EXPECT_EQ(page.log, expected);
}

TEST_F(MessageMapTest, NotificationsAreDroppedWhileTheWindowIsLockedOut)
{
    // Notifications to this window are lost rather than queued while it is set: after the reset
    // just the second text change is logged.
    AfxGetThreadState()->m_hLockoutNotifyWindow = page.m_hWnd;
    page.SetDlgItemText(4164, "changed by the program");
    AfxGetThreadState()->m_hLockoutNotifyWindow = nullptr;
    EXPECT_TRUE(page.log.empty());
    page.SetDlgItemText(4164, "again");
    EXPECT_EQ(page.log, std::vector<std::string>{"edit change"});
}

TEST_F(MessageMapTest, UpdateHandlersDecideWhetherACommandRuns)
{
    EXPECT_TRUE(AfxIsCommandEnabled(&page, 34001));
    EXPECT_FALSE(AfxIsCommandEnabled(&page, 34002));       // nobody handles it
    EXPECT_TRUE(AfxIsCommandEnabled(&page, 34002, FALSE)); // ... unless that is allowed
    page.SendMessage(WM_COMMAND, MAKEWPARAM(34001, 0), 0);
    page.enabled = FALSE;
    EXPECT_FALSE(AfxIsCommandEnabled(&page, 34001));
    page.SendMessage(WM_COMMAND, MAKEWPARAM(34001, 0), 0); // a menu command that became disabled is dropped
    EXPECT_EQ(page.commandCalls, 1);
    AFX_CMDHANDLERINFO info;
    // Given a handler info, OnCmdMsg only looks up the target and fills info; the command is not
    // run, so enabled being FALSE does not matter.
    EXPECT_TRUE(page.OnCmdMsg(34001, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &page);
}

TEST_F(MessageMapTest, HelpKeyReachesTheWindowThatHandlesIt)
{
    // The check box has no help handler of its own, so the request climbs to the page, still
    // carrying the control's id.
    win::input::HelpKey(page.GetDlgItem(4159)->m_hWnd);
    EXPECT_EQ(page.log, std::vector<std::string>{"helpinfo 4159"});
}

TEST_F(MessageMapTest, ASubclassedEditFiltersCharactersAndSeesItsOwnChanges)
{
    CDigitEdit edit;
    ASSERT_TRUE(edit.SubclassDlgItem(4164, &page));
    EXPECT_EQ(CWnd::FromHandle(edit.m_hWnd), &edit);
    win::ScopedRecordingBeeps beeps;
    // 4 and 2 pass and raise one change each, while a is stopped with a beep: the text is 42, with
    // one beep and two changes.
    win::input::Type(edit.m_hWnd, "4a2");
    EXPECT_EQ(edit.GetWindowText(), CString("42"));
    EXPECT_EQ(beeps.beeps.size(), 1u);
    EXPECT_EQ(edit.reflected, 2);
    EXPECT_EQ(page.log, (std::vector<std::string>{"edit change", "edit change"}));
    // The control belongs to the page and outlives edit, so the object must let go of it before it
    // is destroyed.
    edit.UnsubclassWindow();
    EXPECT_NE(CWnd::FromHandle(page.GetDlgItem(4164)->m_hWnd), &edit);
}

TEST(RuntimeClasses, DynamicCreationAndKindTests)
{
    CObject* object = RUNTIME_CLASS(CWnd)->CreateObject();
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    EXPECT_FALSE(object->IsKindOf(RUNTIME_CLASS(CDocument)));
    EXPECT_EQ(DYNAMIC_DOWNCAST(CDocument, object), nullptr);
    EXPECT_STREQ(object->GetRuntimeClass()->m_lpszClassName, "CWnd");
    delete object;
    EXPECT_EQ(RUNTIME_CLASS(CDialog)->CreateObject(), nullptr); // no dynamic creation
    EXPECT_TRUE(RUNTIME_CLASS(CMDIChildWnd)->IsDerivedFrom(RUNTIME_CLASS(CFrameWnd)));
}

}} // namespace

namespace { namespace TAVIK_TEST_FILE {

// Needs dynamic creation because the frame makes the view from the runtime class in
// CCreateContext.
class CTestTreeView : public CTreeView {
    DECLARE_DYNCREATE(CTestTreeView)
public:
    std::vector<std::string> selected;

protected:
    void OnSelChanged(NMHDR* header, LRESULT* result)
    {
        // NMHDR is the first member of NMTREEVIEW, so the cast is valid for this notification.
        auto* nm = reinterpret_cast<NMTREEVIEW*>(header);
        selected.push_back(GetTreeCtrl().GetItemText(nm->itemNew.hItem).str());
        *result = 0;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestTreeView, CTreeView)
BEGIN_MESSAGE_MAP(CTestTreeView, CTreeView)
    ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnSelChanged)
END_MESSAGE_MAP()

TEST(TreeViews, ATreeViewHearsItsOwnNotificationsReflected)
{
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CTestTreeView);
    // On the heap because the frame deletes itself when its window is destroyed; a local object
    // would not survive that.
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->LoadFrame(32840, WS_OVERLAPPEDWINDOW, nullptr, &context));
    // Makes the view active, which GetActiveView relies on; there is no document, hence the null.
    frame->InitialUpdateFrame(nullptr, TRUE);
    auto* view = static_cast<CTestTreeView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    CTreeCtrl& tree = view->GetTreeCtrl();
    HTREEITEM root = tree.InsertItem("Радиостанция");
    HTREEITEM child = tree.InsertItem("Конфигурация радиостанции", root);
    EXPECT_TRUE(win::input::SelectTreeItem(view->m_hWnd, child));
    EXPECT_EQ(view->selected, std::vector<std::string>{"Конфигурация радиостанции"});
    EXPECT_EQ(tree.GetParentItem(child), root);
    frame->DestroyWindow(); // the frame and its view delete themselves
}

}} // namespace
