// The codeplug password typed into the prompt does not stay in memory: once
// the prompt has ended, with the right password, after a wrong one or by
// Cancel, no block of the heap, held or let go, holds what was typed.
#include "tests/app/heap_secret_watch.h"

#include "app/app_ids.h"
#include "app/app_resources.h"
#include "app/password_dlg.h"
#include "platform/win/codepage.h"
#include "platform/win/input.h"
#include "platform/win/msgbox.h"
#include "platform/win/window.h"
#include "platform/win/winuser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace { namespace TAVIK_TEST_FILE {

using heapwatch::HeapSecretWatch;

// Eight characters, as a radio's password, and a longer one, as a codeplug
// may hold (a text kept in the heap rather than inside its string); written
// nowhere else.
constexpr const char* kTypedPasswords[] = {"Qz7#Kp2!", "Qz7#Kp2!Vb6%Hn3@Lx"};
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
    for (const char* kTyped : kTypedPasswords) {
    // Named by its length: a trace holding the password itself would be a
    // copy in the heap, the test's own.
    SCOPED_TRACE(std::to_string(std::strlen(kTyped)) + " characters");
    boxes.shown.clear();
    INT_PTR result = 0;
    // What the user types, made before the watch and wiped before it ends:
    // the test's own copy is none of the program's.
    std::string typing = kTyped;
    HeapSecretWatch watch(kTyped);
    {
        CPasswordDlg dialog;
        dialog.SetExpectedPassword(ending == Ending::Right ? kTyped : kOther);
        dialog.SetUseExpectedPassword(TRUE);
        win::ScopedModalScript script;
        script.Add([&](HWND d) {
            HWND edit = ::GetDlgItem(d, static_cast<int>(IDC_PASSWORD_EDIT));
            win::input::ReplaceText(edit, typing);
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
    win::WipeText(typing);
    EXPECT_EQ(watch.Stop(), 0) << "copies of the typed password left in the heap";
    EXPECT_EQ(result, ending == Ending::Right ? IDOK : IDCANCEL);
    EXPECT_EQ(boxes.Texts().size(), ending == Ending::Wrong ? 1u : 0u);
    }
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

}} // namespace
