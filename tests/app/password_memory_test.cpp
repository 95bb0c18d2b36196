// The codeplug password typed into the prompt does not stay in memory: once
// the prompt has ended, with the right password, after a wrong one or by
// Cancel, no block of the heap, held or let go, holds what was typed.
#include "tests/app/heap_secret_watch.h"

#include "app/app_ids.h"
#include "app/app_resources.h"
#include "app/password_dlg.h"
#include "platform/win/input.h"
#include "platform/win/msgbox.h"
#include "platform/win/window.h"
#include "platform/win/winuser.h"

#include <gtest/gtest.h>

namespace {

using heapwatch::HeapSecretWatch;

// Eight characters, as a radio's password; written nowhere else.
constexpr char kTyped[] = "Qz7#Kp2!";
constexpr char kOther[] = "Wm4$Rt8&";

enum class Ending { Right, Wrong, Cancel };

class PasswordMemory : public ::testing::TestWithParam<Ending> {
protected:
    void SetUp() override { RegisterAppResources(); }
    win::ScopedRecordingMessageBoxes boxes;
};

TEST_P(PasswordMemory, NoCopyOfTheTypedPasswordIsLeftWhenThePromptEnds)
{
    const Ending ending = GetParam();
    INT_PTR result = 0;
    HeapSecretWatch watch(kTyped);
    {
        CPasswordDlg dialog;
        dialog.SetExpectedPassword(ending == Ending::Right ? kTyped : kOther);
        dialog.SetUseExpectedPassword(TRUE);
        win::ScopedModalScript script;
        script.Add([&](HWND d) {
            HWND edit = ::GetDlgItem(d, static_cast<int>(IDC_PASSWORD_EDIT));
            win::input::ReplaceText(edit, kTyped);
            if (ending == Ending::Cancel) {
                win::input::Click(::GetDlgItem(d, IDCANCEL));
                return;
            }
            win::input::Click(::GetDlgItem(d, IDOK));
            if (ending == Ending::Wrong)
                win::input::Click(::GetDlgItem(d, IDCANCEL));
        });
        result = dialog.DoModal();
    }
    EXPECT_EQ(watch.Stop(), 0) << "copies of the typed password left in the heap";
    EXPECT_EQ(result, ending == Ending::Right ? IDOK : IDCANCEL);
    EXPECT_EQ(boxes.Texts().size(), ending == Ending::Wrong ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Endings, PasswordMemory, ::testing::Values(Ending::Right, Ending::Wrong, Ending::Cancel),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                             switch (info.param) {
                             case Ending::Right: return std::string("RightPassword");
                             case Ending::Wrong: return std::string("WrongPassword");
                             case Ending::Cancel: return std::string("Cancel");
                             }
                             return std::string();
                         });

} // namespace
