#include "platform/mfc/mfc.h"
#include "platform/win/dump.h"
#include "platform/win/input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace { namespace TAVIK_TEST_FILE {

std::vector<std::string> g_log;

void RegisterPages()
{
    using namespace win::dlg;
    const std::pair<UINT, const char*> pages[] = {{4507, "Базов."}, {4508, "СД-индикация/подсветка"}, {4509, "Звук. сигнализация"}};
    for (auto [id, caption] : pages) {
        win::DialogTemplate t;
        t.id = id;
        t.caption = caption;
        t.cx = 300 - static_cast<int>(id - 4507) * 20;
        t.cy = 150;
        t.style = 0x40C02040; // WS_CHILD | WS_CAPTION | DS_SETFONT | DS_CONTEXTHELP
        t.items = {Edit(static_cast<int>(id) + 1000, 10, 10, 60, 12)};
        win::RegisterDialog(t);
    }
}

class CLogPage : public CPropertyPage {
public:
    explicit CLogPage(UINT id) : CPropertyPage(id) {}
    bool valid = true;
    LRESULT next = 0;
    CString text;

    BOOL OnSetActive() override
    {
        g_log.push_back("set " + std::to_string(m_nIDTemplate));
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override
    {
        g_log.push_back("kill " + std::to_string(m_nIDTemplate));
        return valid && CPropertyPage::OnKillActive();
    }
    void OnOK() override { g_log.push_back("ok " + std::to_string(m_nIDTemplate)); }
    void OnCancel() override { g_log.push_back("cancel " + std::to_string(m_nIDTemplate)); }
    LRESULT OnWizardNext() override { return next; }
    BOOL OnWizardFinish() override
    {
        g_log.push_back("finish " + std::to_string(m_nIDTemplate));
        return TRUE;
    }

protected:
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, static_cast<int>(m_nIDTemplate) + 1000, text); }
};

HWND Tab(HWND sheet)
{
    return GetDlgItem(sheet, AFX_IDC_TAB_CONTROL);
}

TEST(PropertySheets, PagesSwitchThroughTheirTabsAndOkAppliesTheVisitedOnes)
{
    RegisterPages();
    g_log.clear();
    CLogPage basic(4507), lights(4508), tones(4509);
    basic.text = "старт";
    CPropertySheet sheet("Конфигурация радиостанции");
    sheet.AddPage(&basic);
    sheet.AddPage(&lights);
    sheet.AddPage(&tones);
    win::ScopedModalScript script;
    script.Add([&](HWND h) {
        EXPECT_EQ(win::DescribeWindow(Tab(h)), "Tab id=12320 tabs=[*Базов.|СД-индикация/подсветка|Звук. сигнализация] focus");
        EXPECT_EQ(win::GetText(GetDlgItem(basic.m_hWnd, 5507)), "старт");
        win::input::ReplaceText(GetDlgItem(basic.m_hWnd, 5507), "новое");
        ASSERT_TRUE(win::input::SelectTab(Tab(h), 1));
        EXPECT_EQ(sheet.GetActivePage(), &lights);
        EXPECT_FALSE(basic.IsWindowVisible());
        lights.valid = false; // a page that does not validate keeps the focus
        EXPECT_FALSE(win::input::SelectTab(Tab(h), 0));
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        lights.valid = true;
        win::input::Click(GetDlgItem(h, IDOK));
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(basic.text, CString("новое"));
    std::vector<std::string> expected = {"set 4507", "kill 4507", "set 4508", "kill 4508", "kill 4508", "ok 4507", "ok 4508"};
    EXPECT_EQ(g_log, expected); // 4509 was never shown and is not applied
    EXPECT_EQ(basic.m_hWnd, nullptr);
}

TEST(PropertySheets, CancelResetsEveryShownPage)
{
    RegisterPages();
    g_log.clear();
    CLogPage basic(4507), lights(4508);
    CPropertySheet sheet("Sheet", nullptr, 1);
    sheet.AddPage(&basic);
    sheet.AddPage(&lights);
    win::ScopedModalScript script;
    script.Add([](HWND h) { win::input::Click(GetDlgItem(h, IDCANCEL)); });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(g_log, (std::vector<std::string>{"set 4508", "cancel 4508"}));
}

// The about box: its sheet disables Cancel and Help when it starts.
class CAboutSheet : public CPropertySheet {
public:
    CAboutSheet() : CPropertySheet("О программе Gim для Telvyn") {}
    BOOL OnInitDialog() override
    {
        BOOL r = CPropertySheet::OnInitDialog();
        GetDlgItem(IDCANCEL)->EnableWindow(FALSE);
        GetDlgItem(IDHELP)->EnableWindow(FALSE);
        return r;
    }
};

TEST(PropertySheets, ASheetCanDisableItsOwnButtons)
{
    RegisterPages();
    CLogPage page(4507);
    page.m_psp.dwFlags &= ~PSP_HASHELP;
    CAboutSheet sheet;
    sheet.AddPage(&page);
    win::ScopedModalScript script;
    script.Add([](HWND h) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, IDCANCEL)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, IDHELP)));
        win::input::PressKey(VK_ESCAPE); // Cancel is disabled: Escape does nothing
        EXPECT_TRUE(IsWindow(h));
        win::input::PressKey(VK_RETURN);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
}

TEST(PropertySheets, AChildSheetLivesInsideItsParentWithoutButtons)
{
    RegisterPages();
    CWnd view;
    ASSERT_TRUE(view.CreateEx(0, WC_GENERIC, "view", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    CLogPage basic(4507), lights(4508);
    CPropertySheet sheet("Модель");
    sheet.AddPage(&basic);
    sheet.AddPage(&lights);
    ASSERT_TRUE(sheet.Create(&view, WS_CHILD | WS_VISIBLE | WS_THICKFRAME));
    EXPECT_EQ(::GetParent(sheet.m_hWnd), view.m_hWnd);
    EXPECT_EQ(GetDlgItem(sheet.m_hWnd, IDOK), nullptr);
    EXPECT_EQ(sheet.GetActivePage(), &basic);
    EXPECT_TRUE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.GetActivePage(), &lights);
    EXPECT_EQ(reinterpret_cast<HWND>(sheet.SendMessage(PSM_GETCURRENTPAGEHWND)), lights.m_hWnd);
    sheet.DestroyWindow();
    view.DestroyWindow();
}

TEST(PropertySheets, AWizardStepsWithItsButtons)
{
    RegisterPages();
    g_log.clear();
    CLogPage first(4507), second(4508), third(4509);
    first.next = 4509; // skips the second page
    CPropertySheet wizard("Мастер назначения персональностей");
    wizard.AddPage(&first);
    wizard.AddPage(&second);
    wizard.AddPage(&third);
    wizard.SetWizardMode();
    win::ScopedModalScript script;
    script.Add([&](HWND h) {
        EXPECT_EQ(Tab(h), nullptr);
        wizard.SetWizardButtons(PSWIZB_NEXT);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, ID_WIZBACK)));
        win::input::Click(GetDlgItem(h, ID_WIZNEXT));
        EXPECT_EQ(wizard.GetActivePage(), &third);
        ::SendMessage(h, PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_FINISH);
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(h, ID_WIZNEXT)));
        win::input::Click(GetDlgItem(h, ID_WIZBACK));
        EXPECT_EQ(wizard.GetActivePage(), &first); // back along the way it came
        wizard.SetWizardButtons(PSWIZB_NEXT);
        win::input::Click(GetDlgItem(h, ID_WIZNEXT));
        wizard.SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        win::input::Click(GetDlgItem(h, ID_WIZFINISH));
    });
    EXPECT_EQ(wizard.DoModal(), static_cast<INT_PTR>(ID_WIZFINISH));
    EXPECT_EQ(g_log.back(), "finish 4509");
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "set 4508"), 0);
}

// Pages of two fields each, for the keys.
void RegisterTwoFieldPages()
{
    using namespace win::dlg;
    for (UINT id : {4601u, 4602u, 4603u}) {
        win::DialogTemplate t;
        t.id = id;
        t.caption = "Страница " + std::to_string(id - 4600);
        t.cx = 200;
        t.cy = 100;
        t.style = 0x40C02040;
        t.items = {Label("&Имя:", -1, 5, 7, 30, 8), Edit(static_cast<int>(id) + 1000, 40, 5, 60, 12),
                   Edit(static_cast<int>(id) + 1010, 40, 25, 60, 12)};
        win::RegisterDialog(t);
    }
}

// In a sheet Tab goes from the tabs into the page shown, then to OK,
// Отмена and Справка ("Применить" while it is disabled is left out), and
// round to the tabs; Shift+Tab goes the other way.
TEST(PropertySheets, TabGoesFromTheTabsIntoThePageThenToTheButtons)
{
    RegisterTwoFieldPages();
    CLogPage first(4601), second(4602);
    CPropertySheet sheet("Опции");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    win::ScopedModalScript script;
    script.Add([&](HWND h) {
        const std::vector<HWND> order = {Tab(h),
                                         GetDlgItem(first.m_hWnd, 5601),
                                         GetDlgItem(first.m_hWnd, 5611),
                                         GetDlgItem(h, IDOK),
                                         GetDlgItem(h, IDCANCEL),
                                         GetDlgItem(h, IDHELP)};
        for (HWND control : order) ASSERT_NE(control, nullptr);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, ID_APPLY_NOW)));
        // The sheet opens with the focus on its tabs.
        EXPECT_EQ(GetFocus(), Tab(h));
        for (size_t i = 1; i <= order.size(); ++i) {
            EXPECT_TRUE(win::input::PressKey(VK_TAB));
            EXPECT_EQ(GetFocus(), order[i % order.size()]) << i;
        }
        for (size_t i = order.size(); i > 0; --i) {
            EXPECT_TRUE(win::input::PressKey(VK_TAB, FSHIFT));
            EXPECT_EQ(GetFocus(), order[i - 1]) << i;
        }
        // On another page, its own fields.
        ASSERT_TRUE(win::input::SelectTab(Tab(h), 1));
        EXPECT_TRUE(win::input::PressKey(VK_TAB));
        EXPECT_EQ(GetFocus(), GetDlgItem(second.m_hWnd, 5602));
        win::input::Click(GetDlgItem(h, IDCANCEL));
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(script.unexpected, 0);
}

// Ctrl+Tab and Ctrl+PgDn show the next page, Ctrl+Shift+Tab and Ctrl+PgUp
// the one before, round at the ends, each with the focus on the new page's
// first field; the arrows on the tabs step without going round and leave
// the focus on the tabs. A page that does not let go keeps the sheet on it.
TEST(PropertySheets, CtrlTabCtrlPgDnAndTheArrowsOnTheTabsChangePages)
{
    RegisterTwoFieldPages();
    g_log.clear();
    CLogPage first(4601), second(4602), third(4603);
    CPropertySheet sheet("Опции");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    sheet.AddPage(&third);
    win::ScopedModalScript script;
    script.Add([&](HWND h) {
        const struct {
            UINT key;
            BYTE modifiers;
            int page;
        } keys[] = {
            {VK_NEXT, FCONTROL, 1}, {VK_TAB, FCONTROL, 2},          {VK_NEXT, FCONTROL, 0}, {VK_PRIOR, FCONTROL, 2},
            {VK_TAB, FCONTROL | FSHIFT, 1}, {VK_TAB, FCONTROL | FSHIFT, 0}, {VK_PRIOR, FCONTROL, 2},
        };
        for (const auto& k : keys) {
            SCOPED_TRACE(std::to_string(k.key) + " " + std::to_string(k.modifiers));
            EXPECT_TRUE(win::input::PressKey(k.key, k.modifiers));
            EXPECT_EQ(sheet.GetActiveIndex(), k.page);
            CPropertyPage* page = sheet.GetActivePage();
            EXPECT_EQ(GetFocus(), GetDlgItem(page->m_hWnd, static_cast<int>(page->m_nIDTemplate) + 1000));
        }
        // From a field of the page as well.
        ASSERT_TRUE(win::input::Focus(GetDlgItem(third.m_hWnd, 5613)));
        EXPECT_TRUE(win::input::PressKey(VK_NEXT, FCONTROL));
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_EQ(GetFocus(), GetDlgItem(first.m_hWnd, 5601));

        // The arrows on the tabs.
        ASSERT_TRUE(win::input::Focus(Tab(h)));
        for (auto [key, page] : std::vector<std::pair<UINT, int>>{{VK_RIGHT, 1}, {VK_RIGHT, 2}, {VK_RIGHT, 2}, {VK_LEFT, 1}}) {
            EXPECT_TRUE(win::input::PressKey(key));
            EXPECT_EQ(sheet.GetActiveIndex(), page);
            EXPECT_EQ(GetFocus(), Tab(h));
        }

        // The page shown does not let go: the sheet stays on it, and so does the focus.
        second.valid = false;
        ASSERT_TRUE(win::input::Focus(GetDlgItem(second.m_hWnd, 5612)));
        g_log.clear();
        EXPECT_TRUE(win::input::PressKey(VK_NEXT, FCONTROL));
        EXPECT_TRUE(win::input::PressKey(VK_TAB, FCONTROL));
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        EXPECT_EQ(GetFocus(), GetDlgItem(second.m_hWnd, 5612));
        EXPECT_EQ(g_log, (std::vector<std::string>{"kill 4602", "kill 4602"}));
        second.valid = true;
        win::input::Click(GetDlgItem(h, IDCANCEL));
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(script.unexpected, 0);
}

// A wizard opens with the focus on its first field; «Далее >» and «< Назад»
// carry the mnemonics of the system's wizard buttons, and after each step
// the focus is on the new page's first field, also when the button pressed
// is hidden on the new page. Ctrl+Tab does not step a wizard.
TEST(PropertySheets, AWizardKeepsTheFocusOnTheFieldsOfThePageShown)
{
    RegisterTwoFieldPages();
    g_log.clear();
    CLogPage first(4601), second(4602);
    CPropertySheet wizard("Мастер");
    wizard.AddPage(&first);
    wizard.AddPage(&second);
    wizard.SetWizardMode();
    win::ScopedModalScript script;
    script.Add([&](HWND h) {
        EXPECT_EQ(win::GetText(GetDlgItem(h, ID_WIZBACK)), "< &Назад");
        EXPECT_EQ(win::GetText(GetDlgItem(h, ID_WIZNEXT)), "&Далее >");
        EXPECT_EQ(GetFocus(), GetDlgItem(first.m_hWnd, 5601));
        EXPECT_TRUE(win::input::PressKey(VK_TAB, FCONTROL));
        EXPECT_EQ(wizard.GetActivePage(), &first);

        // Alt+Д: the next page, whose buttons are Back and Finish.
        EXPECT_TRUE(win::input::PressMnemonic('д'));
        ::SendMessage(h, PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_FINISH);
        EXPECT_EQ(wizard.GetActivePage(), &second);
        EXPECT_EQ(GetFocus(), GetDlgItem(second.m_hWnd, 5602));
        EXPECT_FALSE(win::input::PressMnemonic('Д')); // hidden now
        // Alt+Н: back.
        EXPECT_TRUE(win::input::PressMnemonic('Н'));
        wizard.SetWizardButtons(PSWIZB_NEXT);
        EXPECT_EQ(wizard.GetActivePage(), &first);
        EXPECT_EQ(GetFocus(), GetDlgItem(first.m_hWnd, 5601));
        // The button itself, with Enter on it.
        ASSERT_TRUE(win::input::Focus(GetDlgItem(h, ID_WIZNEXT)));
        EXPECT_TRUE(win::input::PressKey(VK_RETURN));
        EXPECT_EQ(wizard.GetActivePage(), &second);
        EXPECT_EQ(GetFocus(), GetDlgItem(second.m_hWnd, 5602));
        win::input::Click(GetDlgItem(h, IDCANCEL));
    });
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
    EXPECT_EQ(script.unexpected, 0);
}

}} // namespace
