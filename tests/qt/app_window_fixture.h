// The whole program on the display for one test: a fresh registry, a
// display that answers its own message boxes, the application started as
// from the command line with its main frame, and (by default) a new
// codeplug as the File menu makes it. Helpers find a window by its id,
// save a picture into the screenshots folder and check that labels show
// their whole text.
#pragma once

#include "qt_fixture.h"

#include "app/app_ids.h"
#include "app/main_frame.h"
#include "app/tavik_app.h"
#include "platform/ui/ui_frames.h"
#include "platform/ui/ui_mainfrm.h"
#include "platform/win/registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMdiSubWindow>
#include <QWidget>

#include <memory>

namespace qtd::test {

class AppWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartApp();
        if (HasFatalFailure()) return;
        NewCodeplug();
        display_->Flush();
    }
    void TearDown() override
    {
        if (app_) {
            app_->ExitInstance();
            app_.reset();
        }
        win::PumpMessages();
        for (HWND top : win::TopLevelWindows()) DestroyWindow(top);
        win::PumpMessages();
        display_.reset();
        registry_.reset();
        win::ClearResources();
        CUiMFrmWnd::ResetOptions();
    }

    // Starts the program with its main frame and no codeplug; the display
    // answers every message box itself. A fixture that needs more of the
    // display (a printer's answer, say) passes its options.
    void StartApp(DisplayOptions options = {})
    {
        App();
        // Timers an earlier test of this program left behind (one that
        // closes every main window, say) fire now, not on our windows.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 150) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        registry_ = std::make_unique<win::ScopedTemporaryRegistry>();
        CUiMFrmWnd::ResetOptions();
        BeforeStart();
        if (HasFatalFailure()) return;
        options.autoAnswer = true;
        display_ = std::make_unique<Display>(options);
        app_ = std::make_unique<CTavikApp>();
        static char name[] = "tavik";
        char* argv[] = {name, nullptr};
        app_->SetCommandLine(1, argv);
        ASSERT_TRUE(app_->InitInstance());
        win::PumpMessages();
        frame_ = app_->GetMainFrame();
        ASSERT_NE(frame_, nullptr);
    }
    // What a fixture writes into the fresh registry before the program starts.
    virtual void BeforeStart() {}
    // A new codeplug, as the File menu makes it.
    void NewCodeplug()
    {
        app_->OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
        win::PumpMessages();
    }

    CUiMChWnd* Child(UINT windowId) const
    {
        for (CMDIChildWnd* child : frame_->GetMDIChildren())
            if (auto* f = DYNAMIC_DOWNCAST(CUiMChWnd, child); f && f->GetWindowId() == windowId) return f;
        return nullptr;
    }
    // A menu command sent to the main frame, the windows settled after it.
    void Command(UINT id)
    {
        ::SendMessage(frame_->m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        win::PumpMessages();
        display_->Flush();
    }
    // The MDI child of the window resized, as the user drags its frame.
    void Resize(UINT windowId, int cx, int cy)
    {
        for (QWidget* w = display_->WidgetFor(Child(windowId)->m_hWnd); w; w = w->parentWidget()) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
                sub->resize(cx, cy);
                break;
            }
        }
        QCoreApplication::processEvents();
        win::PumpMessages();
        display_->Flush();
    }
    void Save(const QImage& image, const QString& name) const
    {
        const QString folder = ScreenshotFolder();
        QDir().mkpath(folder);
        EXPECT_TRUE(image.save(folder + QLatin1Char('/') + name)) << (folder + QLatin1Char('/') + name).toStdString();
    }
    // Every visible label under a widget shows its whole text.
    static void ExpectLabelsWhole(QWidget* root)
    {
        for (QLabel* label : root->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty() || label->wordWrap()) continue;
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width() + 1)
                << label->text().toStdString();
        }
    }

    std::unique_ptr<win::ScopedTemporaryRegistry> registry_;
    std::unique_ptr<Display> display_;
    std::unique_ptr<CTavikApp> app_;
    CMainFrame* frame_ = nullptr;
};

} // namespace qtd::test
