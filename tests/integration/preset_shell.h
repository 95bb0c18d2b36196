// The program started on a preset's codeplug, as the reference and name
// tests drive it: the preset made into a file, opened as the technician
// opens it, and its codeplug window's tree.
#pragma once

#include "tests/app/app_fixture.h"
#include "tests/integration/presets.h"

#include "platform/ud/ud_tree.h"

#include <gtest/gtest.h>

#include <string>

namespace integ {

class PresetShell : public apptest::ShellTest {
protected:
    // Makes the preset's file (presetFile) and starts the program; every
    // message box is answered OK.
    void StartOnPreset(const Preset& preset)
    {
        doctest::RegisterStringsOnce();
        std::string why;
        presetFile = files.File("preset.cpg");
        ASSERT_GT(MakePresetFile(preset, presetFile, files.File("scratch.cpg"), why), 0) << why;
        ASSERT_TRUE(Start());
        boxes->responder = [](const win::MessageBoxRequest&) { return IDOK; };
    }

    // Opens the file in place of the document open now.
    void Open(const std::string& file)
    {
        if (doc) {
            app->CloseAllDocuments(FALSE);
            win::PumpMessages();
        }
        doc = DYNAMIC_DOWNCAST(CTavikDoc, app->OpenDocumentFile(file.c_str()));
        ASSERT_NE(doc, nullptr);
        win::PumpMessages();
        doc->MakeContextCurrent();
    }

    // The document's tree.
    CTavikView* TreeView() const
    {
        for (POSITION pos = doc->GetFirstViewPosition(); pos;)
            if (auto* view = DYNAMIC_DOWNCAST(CTavikView, doc->GetNextView(pos)))
                return view;
        return nullptr;
    }

    doctest::TempFolder files;
    std::string presetFile;
    CTavikDoc* doc = nullptr;
};

} // namespace integ
