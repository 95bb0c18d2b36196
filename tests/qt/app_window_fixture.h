// The whole program on the display for one test: a fresh registry, a
// display that answers its own message boxes, the application started as
// from the command line with its main frame, and (by default) a new
// codeplug as the File menu makes it. Helpers find a window by its id,
// save a picture into the screenshots folder, check that labels show
// their whole text, and open a window's pages and table as a technician
// looks at them.
#pragma once

#include "qt_fixture.h"

#include "app/app_ids.h"
#include "app/main_frame.h"
#include "app/tavik_app.h"
#include "common/doc_state.h"
#include "document/doc_versions.h"
#include "document/tavik_doc.h"
#include "identity/mdf_db.h"
#include "identity/model_caps.h"
#include "identity/radinfo_db.h"
#include "platform/ui/ui_frames.h"
#include "platform/ui/ui_mainfrm.h"
#include "platform/win/codepage.h"
#include "platform/win/registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTemporaryDir>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>

namespace qtd::test {

// A new codeplug of version 3 of a mobile model (`model`: its index in
// GetRadioModels()) with the Main head, the full display and JX, its
// context current; `more` says further capabilities before the database is
// built. False when the new codeplug could not be made.
inline bool NewMobileMainCodeplug(CTavikDoc& doc, int model, const std::function<void(ModelCaps&)>& more = {})
{
    ModelCaps& caps = doc.GetModelCaps();
    caps.origCpVer = 3;
    caps.portable = 0;
    caps.ergoType = 3;
    caps.displayType = 2;
    caps.ltrCapable = 1;
    if (more) more(caps);
    doc.SetCurUUID(GetRadioModels()[model].guid);
    if (!doc.OnNewDocument()) return false;
    doc.MakeContextCurrent();
    const Am_Object mdf = DbPart(MDF_PART);
    mdf.Get_Object(MDF_RADIO_FORM).Set(SLOT_LIST_INDEX, 1);
    mdf.Get_Object(MDF_ERGOTYPE).Set(SLOT_LIST_INDEX, 4);
    mdf.Get_Object(MDF_DISPLAY).Set(SLOT_LIST_INDEX, 3);
    mdf.Get_Object(MDF_LTR_CAPABLE).Set(SLOT_VALUE, true);
    return true;
}

// The version-3 radio information and the save as version 3 that go with it.
inline void SaveAsVersionThree(CTavikDoc& doc)
{
    DbPart(RADINFO_PART).Get_Object(RADINFO_ORIG_MAIN_VER).Set(SLOT_VALUE, Am_Value("03"));
    doc.SetSaveAsVersionIndex(3);
}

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

    // The tab row of a sheet as the screen shows it, or null.
    QTabBar* TabRow(CWnd* sheet) const
    {
        QWidget* widget = sheet ? display_->WidgetFor(sheet->m_hWnd) : nullptr;
        return widget ? widget->findChild<QTabBar*>() : nullptr;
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
    // The document of the active window, its context current (null when
    // there is none).
    CTavikDoc* ActiveDocument() const
    {
        CMDIChildWnd* active = frame_->MDIGetActive();
        auto* doc = active ? DYNAMIC_DOWNCAST(CTavikDoc, active->GetActiveDocument()) : nullptr;
        if (doc) doc->MakeContextCurrent();
        return doc;
    }
    // The document of the new codeplug the tree window shows, its context
    // current (null when there is none).
    CTavikDoc* TreeDocument() const
    {
        CUiMChWnd* tree = Child(32840);
        auto* doc = tree ? DYNAMIC_DOWNCAST(CTavikDoc, tree->GetActiveDocument()) : nullptr;
        if (doc) doc->MakeContextCurrent();
        return doc;
    }
    // The MDI child maximised, the windows settled and drawn.
    void Maximize(CUiMChWnd* child)
    {
        ::ShowWindow(child->m_hWnd, SW_MAXIMIZE);
        win::PumpMessages();
        display_->Flush();
    }
    // The window's view switched to its table; the window as it is then.
    CUiMChWnd* SwitchToTable(UINT windowId)
    {
        ::SendMessage(Child(windowId)->GetActiveView()->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_UI_VIEW_TABLE, 0), 0);
        win::PumpMessages();
        display_->Flush();
        return Child(windowId);
    }
    // Every page of the sheet shown in turn (the last first, or the first
    // first), its labels whole, and the window saved as `pattern` with the
    // page number (from 1) for %1.
    void SavePages(CUiMChWnd* child, CPropertySheet* sheet, const QString& pattern, bool lastFirst = true)
    {
        const int count = sheet->GetPageCount();
        for (int k = 0; k < count; ++k) {
            const int i = lastFirst ? count - 1 - k : k;
            sheet->SetActivePage(i);
            display_->Flush();
            ExpectLabelsWhole(display_->WidgetFor(sheet->GetPage(i)->m_hWnd));
            Save(display_->Grab(child->m_hWnd), pattern.arg(i + 1));
        }
    }
    // The texts of the line edits under a widget.
    static QStringList EditTexts(QWidget* root)
    {
        QStringList texts;
        for (QLineEdit* edit : root->findChildren<QLineEdit*>()) texts << edit->text();
        return texts;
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

// The program with the richest codeplug of the tests opened.
class RichestCodeplugTest : public AppWindowTest {
protected:
    void SetUp() override
    {
        StartApp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(folder_.isValid());
        const std::filesystem::path richest =
            std::filesystem::path(TAVIK_SOURCE_DIR_PATH) / "tests" / "udc" / "fuzz" / "corpus" / "long-file-richest.cpg";
        const QString copy = folder_.filePath(QStringLiteral("richest.cpg"));
        ASSERT_TRUE(QFile::copy(QString::fromStdString(richest.string()), copy));
        ASSERT_NE(app_->OpenDocumentFile(win::Utf8ToCp1251(copy.toStdString()).c_str()), nullptr);
        win::PumpMessages();
        display_->Flush();
    }

    QTemporaryDir folder_;
};

} // namespace qtd::test
