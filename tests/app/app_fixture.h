// The application shell on the headless window model: a CTavikApp started
// with a command line over a temporary registry, with message boxes,
// file dialogs, help and started programs recorded.
#pragma once

#include "app/app_ids.h"
#include "app/main_frame.h"
#include "app/tavik_app.h"
#include "document/tavik_doc.h"
#include "document/tavik_view.h"
#include "platform/ui/ui_frames.h"
#include "platform/ui/ui_mainfrm.h"
#include "platform/win/codepage.h"
#include "platform/win/input.h"
#include "platform/win/msgbox.h"
#include "platform/win/registry.h"
#include "platform/win/services.h"
#include "platform/win/winuser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace apptest {

// A folder of its own, removed at the end.
class TempFolder {
public:
    TempFolder()
    {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("tavik-app-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }
    // A file in the folder as the cp1251 text the program uses.
    std::string Text(const std::string& name) const { return win::PathToText(path_ / name); }
    // An executable file (a shell script) in the folder.
    std::filesystem::path Program(const std::string& name) const
    {
        const auto p = path_ / name;
        std::FILE* f = std::fopen(p.c_str(), "w");
        std::fputs("#!/bin/sh\nexit 0\n", f);
        std::fclose(f);
        std::filesystem::permissions(p, std::filesystem::perms::owner_all);
        return p;
    }

private:
    std::filesystem::path path_;
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registry = std::make_unique<win::ScopedTemporaryRegistry>();
        boxes = std::make_unique<win::ScopedRecordingMessageBoxes>();
        help = std::make_unique<win::ScopedRecordingHelp>();
        processes = std::make_unique<win::ScopedRecordingProcesses>();
        CUiMFrmWnd::ResetOptions();
    }

    void TearDown() override { Stop(); }

    // Starts the application with these arguments (after the program's name).
    bool Start(std::vector<std::string> args = {})
    {
        app = std::make_unique<CTavikApp>();
        args.insert(args.begin(), "tavik");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        app->SetCommandLine(static_cast<int>(args.size()), argv.data());
        const BOOL started = app->InitInstance();
        win::PumpMessages();
        return started != FALSE;
    }

    void Stop()
    {
        if (!app) return;
        app->CloseAllDocuments(TRUE);
        win::PumpMessages();
        if (app->m_pMainWnd && ::IsWindow(app->m_pMainWnd->m_hWnd)) app->m_pMainWnd->DestroyWindow();
        win::PumpMessages();
        app->ExitInstance();
        app.reset();
        win::PumpMessages();
    }

    CMainFrame* Frame() const { return app ? app->GetMainFrame() : nullptr; }
    HWND FrameWnd() const { return Frame() ? Frame()->m_hWnd : nullptr; }

    // A new codeplug, as the File menu's New makes it.
    CTavikDoc* NewCodeplug()
    {
        app->OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
        win::PumpMessages();
        return ActiveDoc();
    }

    CTavikDoc* ActiveDoc() const
    {
        CMDIChildWnd* child = Frame() ? Frame()->MDIGetActive() : nullptr;
        return child ? DYNAMIC_DOWNCAST(CTavikDoc, child->GetActiveDocument()) : nullptr;
    }

    // The open documents of every template.
    int DocumentCount() const
    {
        int count = 0;
        for (POSITION pos = app->GetFirstDocTemplatePosition(); pos;) {
            CDocTemplate* t = app->GetNextDocTemplate(pos);
            for (POSITION d = t->GetFirstDocPosition(); d;)
                if (t->GetNextDoc(d)) ++count;
        }
        return count;
    }

    // Sends a command to the main frame as a menu would.
    void Command(UINT id)
    {
        ::SendMessage(FrameWnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
        win::PumpMessages();
    }

    // The MDI child showing window `windowId`, or null.
    CUiMChWnd* Window(UINT windowId) const
    {
        if (!Frame()) return nullptr;
        for (CMDIChildWnd* child : Frame()->GetMDIChildren())
            if (auto* f = DYNAMIC_DOWNCAST(CUiMChWnd, child); f && f->GetWindowId() == windowId) return f;
        return nullptr;
    }

    // The single-record view of feature window `windowId`, opened by its command.
    CUiSRecVw* RecordView(UINT windowId)
    {
        Command(windowId);
        CUiMChWnd* frame = Window(windowId);
        return frame ? DYNAMIC_DOWNCAST(CUiSRecVw, frame->GetActiveView()) : nullptr;
    }

    std::unique_ptr<win::ScopedTemporaryRegistry> registry;
    std::unique_ptr<win::ScopedRecordingMessageBoxes> boxes;
    std::unique_ptr<win::ScopedRecordingHelp> help;
    std::unique_ptr<win::ScopedRecordingProcesses> processes;
    std::unique_ptr<CTavikApp> app;
};

// The application started with a new codeplug open, as the File menu's New
// makes it; `doc` is its document.
class CodeplugShellTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        doc = NewCodeplug();
        ASSERT_NE(doc, nullptr);
    }
    CTavikDoc* doc = nullptr;
};

// The application started with the richest codeplug of the tests open (every
// feature window is offered), copied into a folder of the test's own as
// a.cpg; `rich` is its document.
class RichCodeplugShellTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        std::filesystem::copy_file(std::filesystem::path(TAVIK_SOURCE_DIR_PATH) / "tests" / "udc" / "fuzz" / "corpus" /
                                       "long-file-richest.cpg",
                                   folder.Path() / "a.cpg");
        rich = DYNAMIC_DOWNCAST(CTavikDoc, app->OpenDocumentFile(folder.Text("a.cpg").c_str()));
        ASSERT_NE(rich, nullptr);
        win::PumpMessages();
    }
    TempFolder folder;
    CTavikDoc* rich = nullptr;
};

// The first window of `kind` (with id `id`, when not 0) below `parent`,
// depth first, or null.
inline HWND FindDescendant(HWND parent, win::Kind kind, UINT id = 0)
{
    const win::Window* w = win::WindowFromHandle(parent);
    if (!w) return nullptr;
    for (HWND c : w->children) {
        const win::Window* cw = win::WindowFromHandle(c);
        if (cw && cw->kind == kind && (id == 0 || cw->id == id)) return c;
        if (HWND found = FindDescendant(c, kind, id)) return found;
    }
    return nullptr;
}

// Every command id of a menu tree, in order.
inline void CollectCommands(HMENU menu, std::vector<UINT>& out)
{
    const std::vector<win::MenuItem>* items = win::MenuItems(menu);
    if (!items) return;
    for (const win::MenuItem& item : *items) {
        if (item.popup)
            CollectCommands(item.popup, out);
        else if (item.id != 0)
            out.push_back(item.id);
    }
}

} // namespace apptest
