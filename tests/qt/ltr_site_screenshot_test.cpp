// The JX site and universal-ID windows as the screen shows them: a JX
// codeplug with two sites, the site sheet on its repeaters page, the table of
// both sites and the universal-ID sheet. The pictures go under the build
// folder's "screenshots" (or TAVIK_SCREENSHOT_DIR).
#include "app_window_fixture.h"

#include "app/main_frame.h"
#include "app/tavik_app.h"
#include "ltr/ltrsite.h"
#include "ltr/ltrsite_windows.h"
#include "ltr/ltrunivid.h"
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
namespace { namespace TAVIK_TEST_FILE {

// SetUp fills the document's database before any of the windows opens, and the test body then only
// opens, resizes and switches views, so the row counts it expects rest on the records made here.
// Each picture is taken through the display after the sheet or view has been brought up.
class LtrSiteWindowsScreenshot : public AppWindowTest {
protected:
    void SetUp() override
    {
        StartApp();
        // A fatal assertion inside StartApp returns only from StartApp, so the failure has to be
        // checked here before the codeplug is made.
        if (HasFatalFailure()) return;
        NewCodeplug();

        // A JX radio with two sites, a few repeaters assigned, and two
        // universal-ID lists.
        CTavikDoc* doc = ActiveDocument();
        ASSERT_NE(doc, nullptr);
        // The capability is set in the database before the document is set up, and in the model's
        // capabilities after it, so that nothing the setup does to them can leave the flag at 0.
        DbPart(MDF_PART).Get_Object(MDF_LTR_CAPABLE).Set(SLOT_VALUE, true);
        doc->SetupDocAfterOpen(UDC_NEW);
        doc->GetModelCaps().ltrCapable = 1;
        const CDbRecSet sites(DbPart(LTRSITE_RECSET));
        // A new codeplug already holds one site, so adding one gives the two rows expected of the
        // table below.
        sites.AddRecordsAtEnd(1);
        const CDbRecSet repeaters(sites.GetRecord(1).Get_Part(LTRSITE_RPTR_RECSET));
        // Records count from 1. Repeaters 2, 3 and 4 are assigned, and of these only 3 gets
        // interconnect; the others keep their defaults.
        for (int r = 2; r <= 4; ++r) {
            const Am_Object repeater = repeaters.GetRecord(r);
            repeater.Get_Object(LTRSITE_RPTR_ASSIGNED).Set(SLOT_VALUE, true);
            repeater.Get_Object(LTRSITE_RPTR_INTERCONNECT).Set(SLOT_VALUE, r == 3);
        }
        const CDbRecSet lists(DbPart(LTRUNIVID_RECSET));
        lists.AddRecordsAtEnd(1);
        const CDbRecSet ids(lists.GetRecord(1).Get_Part(LTRUNIVID_ITEM_RECSET));
        ids.GetRecord(1).Get_Object(LTRUNIVID_ALIAS).Set(SLOT_VALUE, std::string("ДИСПЕТЧЕР"));
        ids.GetRecord(2).Get_Object(LTRUNIVID_TX_INHIBIT).Set(SLOT_VALUE, true);
    }
    void Open(UINT windowId) { Command(windowId); }
};

TEST_F(LtrSiteWindowsScreenshot, TheSiteSheetTheSiteTableAndTheUniversalIdSheet)
{
    ::MoveWindow(frame_->m_hWnd, 0, 0, 1280, 800, TRUE);
    win::PumpMessages();
    Open(ID_FUNC_LTRSITE);
    ASSERT_NE(Child(ID_FUNC_LTRSITE), nullptr);
    auto* view = DYNAMIC_DOWNCAST(CLTRSiteSRecVw, Child(ID_FUNC_LTRSITE)->GetActiveView());
    ASSERT_NE(view, nullptr);
    // The main window was widened first, so that this size and the 1180 used for the table fit
    // inside it.
    Resize(ID_FUNC_LTRSITE, 900, 560);

    // The system page: every label whole.
    QTabBar* tabs = TabRow(view->GetSheet());
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 3);
    // The tab text carries the ampersand of its access key, which is dropped from a copy before
    // comparing.
    EXPECT_EQ(tabs->tabText(0).remove(QLatin1Char('&')), QString::fromUtf8(u8"Система"));
    for (QLabel* label : display_->WidgetFor(view->GetSheet()->GetPage(0)->m_hWnd)->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty() || label->wordWrap()) continue;
        // One pixel of slack is allowed: a text 80 wide passes in a label of 79 and fails in one
        // of 78. Hidden, empty and wrapping labels are passed over.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width() + 1)
            << label->text().toStdString();
    }
    Save(display_->Grab(Child(ID_FUNC_LTRSITE)->m_hWnd), QStringLiteral("ltr_site_system.png"));

    // A page may have no window until it is first shown, so it is activated before its widget is
    // looked up.
    view->GetSheet()->SetActivePage(1);
    display_->Flush();
    auto* grid = display_->WidgetFor(view->GetSheet()->GetPage(1)->m_hWnd)->findChild<QTableWidget*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), 20);
    EXPECT_EQ(grid->columnCount(), 5);
    const QImage sheetImage = display_->Grab(Child(ID_FUNC_LTRSITE)->m_hWnd);
    ASSERT_FALSE(sheetImage.isNull());
    // Not fatal, so a picture with too few colours is still saved for a look.
    EXPECT_GT(ColourCount(sheetImage), 8);
    Save(sheetImage, QStringLiteral("ltr_site_sheet.png"));
    view->GetSheet()->SetActivePage(2);
    display_->Flush();
    Save(display_->Grab(Child(ID_FUNC_LTRSITE)->m_hWnd), QStringLiteral("ltr_site_advanced.png"));

    ::SendMessage(view->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_UI_VIEW_TABLE, 0), 0);
    win::PumpMessages();
    display_->Flush();
    // The command changes the window's active view, so it is fetched again; the cast gives null if
    // the sheet is still there.
    auto* table = DYNAMIC_DOWNCAST(CLTRSiteTblVw, Child(ID_FUNC_LTRSITE)->GetActiveView());
    ASSERT_NE(table, nullptr);
    Resize(ID_FUNC_LTRSITE, 1180, 300);
    auto* tableGrid = display_->WidgetFor(table->GetTable()->m_hWnd)->findChild<QTableWidget*>();
    ASSERT_NE(tableGrid, nullptr);
    EXPECT_EQ(tableGrid->rowCount(), 2);
    EXPECT_EQ(tableGrid->columnCount(), 8);
    const QImage tableImage = display_->Grab(Child(ID_FUNC_LTRSITE)->m_hWnd);
    ASSERT_FALSE(tableImage.isNull());
    EXPECT_GT(ColourCount(tableImage), 8);
    Save(tableImage, QStringLiteral("ltr_site_table.png"));

    Open(ID_FUNC_LTRUNIVID);
    ASSERT_NE(Child(ID_FUNC_LTRUNIVID), nullptr);
    auto* lists = DYNAMIC_DOWNCAST(CLTRUnivIDSRecVw, Child(ID_FUNC_LTRUNIVID)->GetActiveView());
    ASSERT_NE(lists, nullptr);
    Resize(ID_FUNC_LTRUNIVID, 700, 320);
    // The first page is already up when the window opens, so it needs no activating.
    auto* ids = display_->WidgetFor(lists->GetSheet()->GetPage(0)->m_hWnd)->findChild<QTableWidget*>();
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(ids->rowCount(), 4);
    const QImage listImage = display_->Grab(Child(ID_FUNC_LTRUNIVID)->m_hWnd);
    ASSERT_FALSE(listImage.isNull());
    EXPECT_GT(ColourCount(listImage), 8);
    Save(listImage, QStringLiteral("univid_sheet.png"));
    lists->GetSheet()->SetActivePage(1);
    display_->Flush();
    Save(display_->Grab(Child(ID_FUNC_LTRUNIVID)->m_hWnd), QStringLiteral("univid_options.png"));
}

}} // namespace
} // namespace qtd::test
