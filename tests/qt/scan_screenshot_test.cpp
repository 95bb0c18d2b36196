// The scan-list window as the screen shows it: a codeplug with two scan
// lists, the sheet on its members page and the table of both lists. The
// pictures go under the build folder's "screenshots" (or
// TAVIK_SCREENSHOT_DIR).
#include "app_window_fixture.h"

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
namespace { namespace TAVIK_TEST_FILE {

// Picks a list entry by its text: the text is turned into an index and the index is set.
// CDbListInfo works on the record's own slot, so the choice stays after the local object is gone.
// The text must be one of the entries the list offers at that moment.
void Choose(const Am_Object& record, Am_Slot_Key key, const char* text)
{
    const CDbListInfo list(record.Get_Object(key));
    list.SetIndex(list.GetIndexForValue(Am_Value(text)));
}

class ScanListScreenshot : public AppWindowTest {
protected:
    void SetUp() override
    {
        StartApp();
        if (HasFatalFailure()) return;
        NewCodeplug();

        // A JX radio with a display and two scan lists.
        CTavikDoc* doc = ActiveDocument();
        ASSERT_NE(doc, nullptr);
        const Am_Object mdf = DbPart(MDF_PART);
        mdf.Get_Object(MDF_LTR_CAPABLE).Set(SLOT_VALUE, true);
        CDbListInfo(mdf.Get_Object(MDF_DISPLAY)).SetIndex(2);
        CDbListInfo(mdf.Get_Object(MDF_SCAN_PRIORITY)).SetIndex(3);
        // The JX capability is held both in the database and in the document's model caps, so both
        // are set to agree.
        doc->GetModelCaps().ltrCapable = 1;
        doc->GetModelCaps().displayType = 1;
        const CDbRecSet lists(DbPart(SCAN_RECSET));
        // A new codeplug already has one scan list; adding one makes the two that the table shows
        // as rows. Records are counted from 1.
        lists.AddRecordsAtEnd(1);
        const CDbRecSet members(lists.GetRecord(1).Get_Part(SCAN_MEM_RECSET));
        Choose(members.GetRecord(1), SCAN_MEM_PER, "Транкинг JX-1");
        Choose(members.GetRecord(2), SCAN_MEM_PER, "Конвенциональн-1");
        Choose(members.GetRecord(3), SCAN_MEM_PER, "Выбранная");
        // Each list gets a different transmit choice, so the two rows of the table differ.
        Choose(lists.GetRecord(1), SCAN_TX_PER, "Конвенциональн-1");
        Choose(lists.GetRecord(2), SCAN_TX_PER, "Последняя активная");

        // The window is opened last, so that it is built over the finished records.
        Command(ID_FUNC_SCAN);
    }
    using AppWindowTest::Child;
    // A Child declared here hides the base's functions of that name, hence the using line above.
    // The window is looked up afresh at each call.
    CUiMChWnd* Child() const { return Child(ID_FUNC_SCAN); }
};

TEST_F(ScanListScreenshot, TheMembersPageAndTheTable)
{
    CUiMChWnd* child = Child();
    ASSERT_NE(child, nullptr);
    auto* view = DYNAMIC_DOWNCAST(CScanRecVw, child->GetActiveView());
    ASSERT_NE(view, nullptr);
    // Pages are counted from 0, so 3 is the last of the four tabs.
    view->GetSheet()->SetActivePage(3);
    display_->Flush();
    QTabBar* tabs = TabRow(view->GetSheet());
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 4);
    // The ampersand marks the tab's shortcut letter and is no part of the name.
    EXPECT_EQ(tabs->tabText(3).remove(QLatin1Char('&')), QString::fromUtf8(u8"Список"));
    // The search starts from the page's own widget, so a grid on another page cannot be found by
    // mistake.
    auto* grid = display_->WidgetFor(view->GetSheet()->GetPage(3)->m_hWnd)->findChild<QTableWidget*>();
    ASSERT_NE(grid, nullptr);
    // The members grid has all 16 rows, although only three members were chosen.
    EXPECT_EQ(grid->rowCount(), 16);
    const QImage sheetImage = display_->Grab(child->m_hWnd);
    ASSERT_FALSE(sheetImage.isNull());
    EXPECT_GT(ColourCount(sheetImage), 8);
    Save(sheetImage, QStringLiteral("scan_list_sheet.png"));

    // The other pages, for the record: every label whole.
    for (int i = 0; i < 3; ++i) {
        // A page has to be the active one for its labels to count as visible; otherwise the loop
        // below would skip them all.
        view->GetSheet()->SetActivePage(i);
        display_->Flush();
        for (QLabel* label : display_->WidgetFor(view->GetSheet()->GetPage(i)->m_hWnd)->findChildren<QLabel*>()) {
            // A label that wraps may be narrower than its text, so the one-line width below does
            // not apply to it.
            if (!label->isVisible() || label->text().isEmpty() || label->wordWrap()) continue;
            // One pixel of slack: in a label 80 wide, a text of 81 passes and one of 82 is cut.
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width() + 1)
                << label->text().toStdString();
        }
        Save(display_->Grab(child->m_hWnd), QStringLiteral("scan_list_page_%1.png").arg(i + 1));
    }

    ::SendMessage(view->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_UI_VIEW_TABLE, 0), 0);
    win::PumpMessages();
    display_->Flush();
    // The command replaced the active view, so it is fetched again; the record view above is not
    // used from here on.
    auto* table = DYNAMIC_DOWNCAST(CScanTblVw, Child()->GetActiveView());
    ASSERT_NE(table, nullptr);
    // The user widens the window for a good part of the table.
    ::MoveWindow(frame_->m_hWnd, 0, 0, 1280, 800, TRUE);
    win::PumpMessages();
    display_->Flush();
    // The frame was widened to 1280 first, so that a window 1180 wide has room inside it.
    Resize(ID_FUNC_SCAN, 1180, 300);

    auto* tableGrid = display_->WidgetFor(table->GetTable()->m_hWnd)->findChild<QTableWidget*>();
    ASSERT_NE(tableGrid, nullptr);
    // One row for each scan list.
    EXPECT_EQ(tableGrid->rowCount(), 2);
    EXPECT_EQ(tableGrid->columnCount(), 14);
    const QImage tableImage = display_->Grab(Child()->m_hWnd);
    ASSERT_FALSE(tableImage.isNull());
    EXPECT_GT(ColourCount(tableImage), 8);
    Save(tableImage, QStringLiteral("scan_list_table.png"));
}

}} // namespace
} // namespace qtd::test
