/*
 * Checks how dialogs exchange data with their members, refuse bad input and close. A test
 * registers a template first, since the dialog classes name theirs only by id, then sets up any
 * recorder and modal script, then runs the dialog. A scripted lambda plays the user against the
 * live window while DoModal is running, so checks on the window belong inside it. The return
 * value, the members and the recorded boxes are checked after DoModal returns.
 */
#include "platform/mfc/mfc.h"
#include "platform/win/dump.h"
#include "platform/win/input.h"

#include <gtest/gtest.h>

namespace { namespace TAVIK_TEST_FILE {

void RegisterPasswordDialog()
{
    using namespace win::dlg;
    win::DialogTemplate t;
    t.id = 2528;
    t.caption = "Пароль";
    t.cx = 180;
    t.cy = 70;
    t.items = {Label(" Пароль:", 2414, 7, 10, 40, 8), Edit(2415, 50, 8, 120, 12, ES_AUTOHSCROLL | ES_PASSWORD | WS_BORDER | WS_TABSTOP),
               DefPushButton("OK", IDOK, 30, 40, 50, 14), PushButton("Отмена", IDCANCEL, 95, 40, 50, 14)};
    win::RegisterDialog(t);
}

// The codeplug password prompt as the system writes it.
class CPasswordDlg : public CDialog {
public:
    CPasswordDlg() : CDialog(2528) {}
    CString expected = "1234";
    CString typed;

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        CDialog::DoDataExchange(dx);
        DDX_Text(dx, 2415, typed);
    }
    // CDialog::OnOK is not called, so EndDialog on a match is the only way this handler closes the
    // dialog.
    void OnOK() override
    {
        UpdateData(TRUE);
        CString entered = typed.Left(78);
        if (entered == expected) {
            EndDialog(IDOK);
            return;
        }
        // The member is emptied first and then written out, because UpdateData(FALSE) copies typed
        // into the edit.
        typed.Empty();
        UpdateData(FALSE);
        AfxMessageBox("Неправильный пароль", MB_OK);
    }
};

TEST(Dialogs, DoModalRunsUntilTheScriptedUserAnswers)
{
    RegisterPasswordDialog();
    win::ScopedRecordingMessageBoxes boxes;
    win::ScopedModalScript script;
    script.Add([](HWND dialog) {
        EXPECT_EQ(win::DescribeWindow(GetDlgItem(dialog, 2415)), "Edit id=2415 \"\" focus");
        win::input::Type(GetDlgItem(dialog, 2415), "0000");
        win::input::Click(GetDlgItem(dialog, IDOK)); // wrong: the prompt stays, the field is emptied
        EXPECT_TRUE(IsWindow(dialog));
        EXPECT_EQ(win::GetText(GetDlgItem(dialog, 2415)), "");
        // Typing is enough here because OnOK has emptied the field; a leftover 0000 would spoil
        // the match.
        win::input::Type(GetDlgItem(dialog, 2415), "1234");
        win::input::Click(GetDlgItem(dialog, IDOK));
    });
    CPasswordDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Неправильный пароль"});
    EXPECT_EQ(script.seen, std::vector<std::string>{"Пароль"});
    EXPECT_EQ(dlg.m_hWnd, nullptr); // the window is gone, the object stays
}

TEST(Dialogs, EscapeCancelsAndAnUnansweredDialogIsCancelled)
{
    RegisterPasswordDialog();
    {
        win::ScopedModalScript script;
        script.Add([](HWND) { win::input::PressKey(VK_ESCAPE); });
        CPasswordDlg dlg;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    {
        win::ScopedModalScript script; // nothing scripted
        CPasswordDlg dlg;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(script.unexpected, 1);
    }
    // No template here is registered under 9999, so DoModal fails with -1, which is distinct from
    // IDCANCEL.
    CDialog missing(9999);
    EXPECT_EQ(missing.DoModal(), -1);
}

// An offset edit validated to lie between -100 and 100, as the options page does it.
void RegisterOffsetDialog()
{
    using namespace win::dlg;
    win::DialogTemplate t;
    t.id = 2529;
    t.caption = "Пользовательск.";
    t.cx = 200;
    t.cy = 100;
    t.items = {CheckBox("Частота передачи по частоте приема ", 2428, 7, 7, 150, 10), Edit(2414, 7, 25, 50, 12),
               Spin(2438, 57, 25, 10, 12, UDS_WRAP | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS | UDS_AUTOBUDDY),
               DefPushButton("OK", IDOK, 30, 80, 50, 14), PushButton("Отмена", IDCANCEL, 95, 80, 50, 14)};
    win::RegisterDialog(t);
}

class COffsetDlg : public CDialog {
public:
    COffsetDlg() : CDialog(2529) {}
    double offset = 0.0;
    int txByRx = 0;

protected:
    // The range check must directly follow DDX_Text, because on failure the focus goes to the
    // control exchanged last. By then offset already holds the refused number, 100.1 for instance,
    // although the dialog stays open.
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Check(dx, 2428, txByRx);
        DDX_Text(dx, 2414, offset);
        DDV_MinMaxDouble(dx, offset, -100, 100);
    }
};

TEST(Dialogs, RangeValidationKeepsTheDialogOpenOnAValueOutside)
{
    RegisterOffsetDialog();
    win::ScopedRecordingMessageBoxes boxes;
    win::ScopedModalScript script;
    script.Add([](HWND dialog) {
        HWND edit = GetDlgItem(dialog, 2414);
        EXPECT_EQ(win::GetText(edit), "0");
        // 100.1 and -100.1 parse and then fail the range check; abc fails earlier, in DDX_Text,
        // and so gets the plain number message.
        for (const char* refused : {"100.1", "-100.1", "abc"}) {
            win::input::ReplaceText(edit, refused);
            win::input::Click(GetDlgItem(dialog, IDOK));
            EXPECT_TRUE(IsWindow(dialog)) << refused;
            EXPECT_EQ(GetFocus(), edit); // the field that failed gets the focus back
        }
        win::input::Click(GetDlgItem(dialog, 2428));
        // The bound itself is allowed: -100 passes and ends up in offset.
        win::input::ReplaceText(edit, "-100");
        win::input::Click(GetDlgItem(dialog, IDOK));
    });
    COffsetDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_DOUBLE_EQ(dlg.offset, -100.0);
    EXPECT_EQ(dlg.txByRx, 1);
    std::vector<std::string> expected = {"Введите число от -100 до 100.", "Введите число от -100 до 100.", "Введите число."};
    EXPECT_EQ(boxes.Texts(), expected);
    EXPECT_EQ(boxes.shown[0].helpId, 0x30000u + AFX_IDP_PARSE_REAL_RANGE);
}

TEST(Dialogs, AModelessDialogHidesOnEndDialog)
{
    RegisterPasswordDialog();
    CPasswordDlg dlg;
    ASSERT_TRUE(dlg.Create(2528));
    dlg.ShowWindow(SW_SHOW);
    EXPECT_TRUE(dlg.IsWindowVisible());
    // CPasswordDlg overrides OnOK but not OnCancel, so Escape takes the base class's path to
    // EndDialog.
    win::input::PressKey(VK_ESCAPE);
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_TRUE(IsWindow(dlg.m_hWnd));
    // EndDialog only hid the window, so it has to be destroyed explicitly while dlg still exists.
    dlg.DestroyWindow();
}

}} // namespace
