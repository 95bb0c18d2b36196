// The conventional-personality and zone windows as the screen shows them:
// the personality sheet on its basic page and the 47-column table, the zone
// sheet on the channels of a JX zone, and page 2 of the personality-
// assignment wizard with three conventional zones. The pictures go under
// the build folder's "screenshots" (or TAVIK_SCREENSHOT_DIR).
#include "app_window_fixture.h"

#include "app/main_frame.h"
#include "app/tavik_app.h"
#include "conventional/cnvper_db.h"
#include "conventional/cnvper_windows.h"
#include "conventional/conventional.h"
#include "conventional/perasgnmt_db.h"
#include "conventional/perasgnmt_windows.h"
#include "document/tavik_doc.h"
#include "identity/mdf_db.h"
#include "platform/ui/ui_frames.h"
#include "platform/ui/ui_mainfrm.h"
#include "platform/win/registry.h"
#include "platform/win/window.h"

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

// A JX radio with a display, its personalities and zones as a technician
// would have them.
class PersonalityScreenshot : public AppWindowTest {
protected:
    void SetUp() override
    {
        StartApp();
        if (HasFatalFailure()) return;
        NewCodeplug();

        CMDIChildWnd* active = frame_->MDIGetActive();
        ASSERT_NE(active, nullptr);
        doc_ = DYNAMIC_DOWNCAST(CTavikDoc, active->GetActiveDocument());
        ASSERT_NE(doc_, nullptr);
        doc_->MakeContextCurrent();
        const Am_Object mdf = DbPart(MDF_PART);
        mdf.Get_Object(MDF_LTR_CAPABLE).Set(SLOT_VALUE, true);
        CDbListInfo(mdf.Get_Object(MDF_DISPLAY)).SetIndex(2);
        doc_->GetModelCaps().ltrCapable = 1;
        doc_->GetModelCaps().displayType = 1;
        const CDbRecSet personalities(DbPart(CNVPER_RECSET));
        personalities.AddRecordsAtEnd(3);
        const char* const aliases[] = {"ДЕЖУРНЫЙ", "ОХРАНА", "СКЛАД", "ПОЖАРНЫЕ"};
        for (int n = 1; n <= 4; ++n)
            personalities.GetRecord(n).Get_Object(CNVPER_ALIAS).Set(SLOT_VALUE, Am_Value(aliases[n - 1]));
    }
    // A picture with something on it, saved.
    void Save(const QImage& image, const QString& name) const
    {
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        EXPECT_GT(ColourCount(image), 8) << name.toStdString();
        AppWindowTest::Save(image, name);
    }
    // Every visible label shows its whole text.
    void ExpectWholeLabels(HWND page) const { ExpectLabelsWhole(display_->WidgetFor(page)); }

    CTavikDoc* doc_ = nullptr;
};

using CnvPerWindowsScreenshot = PersonalityScreenshot;
using PerAsgnmtWindowsScreenshot = PersonalityScreenshot;

TEST_F(CnvPerWindowsScreenshot, TheBasicPageAndTheTable)
{
    ::SendMessage(frame_->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_FUNC_CNVPER, 0), 0);
    win::PumpMessages();
    display_->Flush();
    ASSERT_NE(Child(ID_FUNC_CNVPER), nullptr);
    auto* view = DYNAMIC_DOWNCAST(CCnvPerSRecVw, Child(ID_FUNC_CNVPER)->GetActiveView());
    ASSERT_NE(view, nullptr);
    Resize(ID_FUNC_CNVPER, 720, 440);
    QWidget* sheet = display_->WidgetFor(view->GetSheet()->m_hWnd);
    ASSERT_NE(sheet, nullptr);
    auto* tabs = sheet->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->count(), 6);
    for (int i = view->GetSheet()->GetPageCount() - 1; i >= 0; --i) {
        view->GetSheet()->SetActivePage(i);
        display_->Flush();
        ExpectWholeLabels(view->GetSheet()->GetPage(i)->m_hWnd);
    }
    Save(display_->Grab(Child(ID_FUNC_CNVPER)->m_hWnd), QStringLiteral("cnvper_sheet.png"));

    ::SendMessage(view->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_UI_VIEW_TABLE, 0), 0);
    win::PumpMessages();
    display_->Flush();
    auto* table = DYNAMIC_DOWNCAST(CCnvPerTblVw, Child(ID_FUNC_CNVPER)->GetActiveView());
    ASSERT_NE(table, nullptr);
    ::MoveWindow(frame_->m_hWnd, 0, 0, 1280, 800, TRUE);
    win::PumpMessages();
    Resize(ID_FUNC_CNVPER, 1180, 300);
    auto* grid = display_->WidgetFor(table->GetTable()->m_hWnd)->findChild<QTableWidget*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->columnCount(), 47);
    Save(display_->Grab(Child(ID_FUNC_CNVPER)->m_hWnd), QStringLiteral("cnvper_table.png"));
}

TEST_F(PerAsgnmtWindowsScreenshot, TheChannelsOfAJxZoneAndTheWizard)
{
    // Zone 1 conventional with three channels, zone 2 on JX personality 1.
    const CDbRecSet zones = PerAsgnmtZones();
    zones.AddRecordsAtEnd(1);
    PerAsgnmtChannels(zones.GetRecord(1)).AddRecordsAtEnd(2);
    zones.GetRecord(2).Get_Object(PERASGNMT_ZONE_TYPE).Set(SLOT_LIST_INDEX, Am_Value(kZoneTypeLtr));

    ::SendMessage(frame_->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_FUNC_PER_ASGNMT, 0), 0);
    win::PumpMessages();
    display_->Flush();
    ASSERT_NE(Child(ID_FUNC_PER_ASGNMT), nullptr);
    auto* view = DYNAMIC_DOWNCAST(CPerAsgnmtSRecVw, Child(ID_FUNC_PER_ASGNMT)->GetActiveView());
    ASSERT_NE(view, nullptr);
    Resize(ID_FUNC_PER_ASGNMT, 560, 360);
    view->GetSheet()->SetActivePage(0);
    display_->Flush();
    ExpectWholeLabels(view->GetSheet()->GetPage(0)->m_hWnd);
    ASSERT_TRUE(view->GetSheet()->NavigateToRecord(2));
    view->GetSheet()->SetActivePage(1);
    display_->Flush();
    auto* page = dynamic_cast<CPerAsgnmtChanTblPage*>(view->GetSheet()->GetPage(1));
    ASSERT_NE(page, nullptr);
    auto* grid = display_->WidgetFor(page->GetGrid()->m_hWnd)->findChild<QTableWidget*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), PerAsgnmtChannels(zones.GetRecord(2)).GetNumberOfRecords());
    EXPECT_EQ(grid->columnCount(), 3);
    Save(display_->Grab(Child(ID_FUNC_PER_ASGNMT)->m_hWnd), QStringLiteral("zone_sheet.png"));

    // The wizard, page 2, three conventional zones; then cancelled.
    win::ScopedModalScript script;
    script.Add([&](HWND h) {
        auto* wizard = dynamic_cast<CPerAsgnmtWizardPropertySheet*>(CWnd::FromHandlePermanent(h));
        ASSERT_NE(wizard, nullptr);
        wizard->m_page1.Spin(0).SetPos(3);
        wizard->m_page1.Spin(1).SetPos(1);
        wizard->PressButton(PSBTN_NEXT);
        ASSERT_EQ(wizard->GetActiveIndex(), 1);
        for (int k = 1; k <= 3; ++k) wizard->m_page2.Spin(k)->SetPos(4 * k);
        display_->Flush();
        Save(display_->Grab(h), QStringLiteral("zone_wizard.png"));
        wizard->PressButton(PSBTN_CANCEL);
    });
    ::SendMessage(frame_->m_hWnd, WM_COMMAND, MAKEWPARAM(33911, 0), 0);
    win::PumpMessages();
    EXPECT_EQ(script.unexpected, 0);
    EXPECT_TRUE(script.Done());
}

} // namespace
} // namespace qtd::test
