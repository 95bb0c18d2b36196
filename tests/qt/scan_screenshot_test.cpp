// The scan-list window as the screen shows it: a codeplug with two scan
// lists, the sheet on its members page and the table of both lists. The
// pictures go under the build folder's "screenshots" (or
// TAVIK_SCREENSHOT_DIR).
#include "qt_fixture.h"

#include "app/main_frame.h"
#include "app/tavik_app.h"
#include "conventional/scan_db.h"
#include "conventional/scan_windows.h"
#include "document/tavik_doc.h"
#include "identity/mdf_db.h"
#include "platform/ui/ui_frames.h"
#include "platform/ui/ui_mainfrm.h"
#include "platform/win/registry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTableWidget>

#include <cstdlib>
#include <memory>

namespace qtd::test {
namespace {

QString Folder()
{
    if (const char* dir = std::getenv("TAVIK_SCREENSHOT_DIR")) return QString::fromLocal8Bit(dir);
#ifdef TAVIK_BINARY_DIR_PATH
    return QString::fromLocal8Bit(TAVIK_BINARY_DIR_PATH) + QStringLiteral("/screenshots");
#else
    return QDir::tempPath();
#endif
}

void Choose(const Am_Object& record, Am_Slot_Key key, const char* text)
{
    const CDbListInfo list(record.Get_Object(key));
    list.SetIndex(list.GetIndexForValue(Am_Value(text)));
}

class ScanListScreenshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 150) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        registry_ = std::make_unique<win::ScopedTemporaryRegistry>();
        CUiMFrmWnd::ResetOptions();
        DisplayOptions options;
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
        app_->OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
        win::PumpMessages();

        // A JX radio with a display and two scan lists.
        CMDIChildWnd* active = frame_->MDIGetActive();
        ASSERT_NE(active, nullptr);
        auto* doc = DYNAMIC_DOWNCAST(CTavikDoc, active->GetActiveDocument());
        ASSERT_NE(doc, nullptr);
        doc->MakeContextCurrent();
        const Am_Object mdf = DbPart(MDF_PART);
        mdf.Get_Object(MDF_LTR_CAPABLE).Set(SLOT_VALUE, true);
        CDbListInfo(mdf.Get_Object(MDF_DISPLAY)).SetIndex(2);
        CDbListInfo(mdf.Get_Object(MDF_SCAN_PRIORITY)).SetIndex(3);
        doc->GetModelCaps().ltrCapable = 1;
        doc->GetModelCaps().displayType = 1;
        const CDbRecSet lists(DbPart(SCAN_RECSET));
        lists.AddRecordsAtEnd(1);
        const CDbRecSet members(lists.GetRecord(1).Get_Part(SCAN_MEM_RECSET));
        Choose(members.GetRecord(1), SCAN_MEM_PER, "Транкинг JX-1");
        Choose(members.GetRecord(2), SCAN_MEM_PER, "Конвенциональн-1");
        Choose(members.GetRecord(3), SCAN_MEM_PER, "Выбранная");
        Choose(lists.GetRecord(1), SCAN_TX_PER, "Конвенциональн-1");
        Choose(lists.GetRecord(2), SCAN_TX_PER, "Последняя активная");

        ::SendMessage(frame_->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_FUNC_SCAN, 0), 0);
        win::PumpMessages();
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
    CUiMChWnd* Child() const
    {
        for (CMDIChildWnd* child : frame_->GetMDIChildren())
            if (auto* f = DYNAMIC_DOWNCAST(CUiMChWnd, child); f && f->GetWindowId() == ID_FUNC_SCAN) return f;
        return nullptr;
    }
    void Save(const QImage& image, const QString& name) const
    {
        QDir().mkpath(Folder());
        EXPECT_TRUE(image.save(Folder() + QLatin1Char('/') + name)) << name.toStdString();
    }

    std::unique_ptr<win::ScopedTemporaryRegistry> registry_;
    std::unique_ptr<Display> display_;
    std::unique_ptr<CTavikApp> app_;
    CMainFrame* frame_ = nullptr;
};

TEST_F(ScanListScreenshot, TheMembersPageAndTheTable)
{
    CUiMChWnd* child = Child();
    ASSERT_NE(child, nullptr);
    auto* view = DYNAMIC_DOWNCAST(CScanRecVw, child->GetActiveView());
    ASSERT_NE(view, nullptr);
    view->GetSheet()->SetActivePage(3);
    display_->Flush();
    QWidget* sheet = display_->WidgetFor(view->GetSheet()->m_hWnd);
    ASSERT_NE(sheet, nullptr);
    auto* tabs = sheet->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(3).remove(QLatin1Char('&')), QString::fromUtf8(u8"Список"));
    auto* grid = display_->WidgetFor(view->GetSheet()->GetPage(3)->m_hWnd)->findChild<QTableWidget*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), 16);
    const QImage sheetImage = display_->Grab(child->m_hWnd);
    ASSERT_FALSE(sheetImage.isNull());
    EXPECT_GT(ColourCount(sheetImage), 8);
    Save(sheetImage, QStringLiteral("scan_list_sheet.png"));

    // The other pages, for the record: every label whole.
    for (int i = 0; i < 3; ++i) {
        view->GetSheet()->SetActivePage(i);
        display_->Flush();
        for (QLabel* label : display_->WidgetFor(view->GetSheet()->GetPage(i)->m_hWnd)->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty() || label->wordWrap()) continue;
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width() + 1)
                << label->text().toStdString();
        }
        Save(display_->Grab(child->m_hWnd), QStringLiteral("scan_list_page_%1.png").arg(i + 1));
    }

    ::SendMessage(view->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_UI_VIEW_TABLE, 0), 0);
    win::PumpMessages();
    display_->Flush();
    auto* table = DYNAMIC_DOWNCAST(CScanTblVw, Child()->GetActiveView());
    ASSERT_NE(table, nullptr);
    // The user widens the window for a good part of the table.
    ::MoveWindow(frame_->m_hWnd, 0, 0, 1280, 800, TRUE);
    win::PumpMessages();
    display_->Flush();
    for (QWidget* w = display_->WidgetFor(Child()->m_hWnd); w; w = w->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
            sub->resize(1180, 300);
            break;
        }
    }
    QCoreApplication::processEvents();
    win::PumpMessages();
    display_->Flush();

    auto* tableGrid = display_->WidgetFor(table->GetTable()->m_hWnd)->findChild<QTableWidget*>();
    ASSERT_NE(tableGrid, nullptr);
    EXPECT_EQ(tableGrid->rowCount(), 2);
    EXPECT_EQ(tableGrid->columnCount(), 14);
    const QImage tableImage = display_->Grab(Child()->m_hWnd);
    ASSERT_FALSE(tableImage.isNull());
    EXPECT_GT(ColourCount(tableImage), 8);
    Save(tableImage, QStringLiteral("scan_list_table.png"));
}

} // namespace
} // namespace qtd::test
