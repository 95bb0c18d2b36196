// The program with the mobile preset at version 6 open from its file, as a
// technician opens it: the richest conventional preset, whose zones name
// conventional and JX personalities. Every message is answered OK.
#pragma once

#include "tests/app/app_fixture.h"
#include "tests/integration/presets.h"

#include "conventional/cnvper_windows.h"

#include <string>

namespace integ {

class MobileSixShell : public apptest::ShellTest {
protected:
    void SetUp() override
    {
        doctest::RegisterStringsOnce();
        ShellTest::SetUp();
        std::string why;
        path = files.File("mobile6.cpg");
        ASSERT_GT(MakePresetFile(FindPreset(1, 6), path, files.File("scratch.cpg"), why), 0) << why;
        ASSERT_TRUE(Start());
        boxes->responder = [](const win::MessageBoxRequest&) { return IDOK; };
        doc = DYNAMIC_DOWNCAST(CTavikDoc, app->OpenDocumentFile(path.c_str()));
        ASSERT_NE(doc, nullptr);
        win::PumpMessages();
        doc->MakeContextCurrent();
    }

    // The personality table of the conventional window.
    CCnvPerTblDlg* PersonalityTable()
    {
        Command(ID_FUNC_CNVPER);
        CUiMChWnd* window = Window(ID_FUNC_CNVPER);
        if (!window) return nullptr;
        ::SendMessage(window->GetActiveView()->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_UI_VIEW_TABLE, 0), 0);
        win::PumpMessages();
        auto* table = DYNAMIC_DOWNCAST(CCnvPerTblVw, Window(ID_FUNC_CNVPER)->GetActiveView());
        return table ? table->GetTable() : nullptr;
    }

    FixedDate date;
    RightPassword password;
    doctest::TempFolder files;
    std::string path;
    CTavikDoc* doc = nullptr;
};

} // namespace integ
