// The JX personality window as the screen shows it: a JX codeplug with two
// personalities, the sheet on its site page and on its group-ID grid (three
// groups), and the table of both personalities. The pictures go under the
// build folder's "screenshots" (or TAVIK_SCREENSHOT_DIR).
#include "app_window_fixture.h"

#include "app/main_frame.h"
#include "app/tavik_app.h"
#include "document/tavik_doc.h"
#include "identity/mdf_db.h"
#include "ltr/ltrper_db.h"
#include "ltr/ltrper_windows.h"
#include "platform/ui/ui_frames.h"
#include "platform/ui/ui_mainfrm.h"
#include "platform/win/codepage.h"
#include "platform/win/registry.h"
#include "platform/win/resources.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace qtd::test {
namespace { namespace TAVIK_TEST_FILE {

// Builds its codeplug in a temporary document, saves it and opens that file through the
// application, so the screenshots come from a document loaded from disk. The personalities and
// groups are then added to the open document, and the window command comes last, when the records
// it shows are in place. The test walks one child window from sheet to table and back, checking
// the widgets and saving a picture at each of the three stops.
class LtrPerScreenshot : public AppWindowTest {
protected:
    void SetUp() override
    {
        StartApp();
        // A fatal failure inside StartApp() returns only from StartApp(), so SetUp has to stop
        // here itself before it uses the application.
        if (HasFatalFailure()) return;
        // A JX radio with a display, as a codeplug file opened.
        ASSERT_TRUE(folder_.isValid());
        const std::string path = win::Utf8ToCp1251(folder_.filePath(QStringLiteral("jx.cpg")).toStdString());
        {
            CTavikDoc made;
            // The document lives on the stack, so it must not delete itself; the closing brace
            // destroys it before the same file is opened below.
            made.m_bAutoDelete = FALSE;
            ASSERT_TRUE(made.OnNewDocument());
            made.MakeContextCurrent();
            const Am_Object mdf = made.GetDatabase().Get_Part(MDF_PART);
            mdf.Get_Object(MDF_LTR_CAPABLE).Set(SLOT_VALUE, true);
            mdf.Get_Object(MDF_DISPLAY).Set(SLOT_LIST_INDEX, 2);
            ASSERT_TRUE(made.OnSaveDocument(path.c_str()));
        }
        ASSERT_NE(app_->OpenDocumentFile(path.c_str()), nullptr);
        win::PumpMessages();

        CTavikDoc* doc = ActiveDocument();
        ASSERT_NE(doc, nullptr);
        // Reads the capability back from the opened document: the LTR flag set before saving has
        // to survive the trip through the file.
        ASSERT_NE(doc->GetModelCaps().ltrCapable, 0);
        // Two personalities: the first with three named groups.
        const CDbRecSet pers(DbPart(LTRPER_RECSET));
        // A new codeplug already holds one personality, so adding one makes the two rows the table
        // is checked for.
        ASSERT_TRUE(pers.AddRecordsAtEnd(1));
        const CDbRecSet groups(pers.GetRecord(1).Get_Part(LTRPER_GROUP_RECSET));
        // The same count for groups: the one already there plus two gives three, one for each
        // alias.
        ASSERT_TRUE(groups.AddRecordsAtEnd(2));
        const char* const aliases[] = {"ДИСПЕТЧЕР", "ОХРАНА", "ЦЕХ 3"};
        for (int g = 1; g <= 3; ++g) {
            // Records count from 1 and the alias array from 0. Group 1 gets list indexes 21, 11
            // and 11; group 3 gets 23, 13 and 13.
            const Am_Object group = groups.GetRecord(g);
            group.Get_Object(LTRGRP_ALIAS).Set(SLOT_VALUE, Am_Value(Am_String(aliases[g - 1])));
            group.Get_Object(LTRGRP_RX_ID_HIGH).Set(SLOT_LIST_INDEX, 20 + g);
            group.Get_Object(LTRGRP_RX_ID_LOW).Set(SLOT_LIST_INDEX, 10 + g);
            group.Get_Object(LTRGRP_TX_ID).Set(SLOT_LIST_INDEX, 10 + g);
        }

        Command(ID_FUNC_LTRPER);
    }
    using AppWindowTest::Child;
    // This overload would hide the base class's Child(id), which it calls; the using line above
    // keeps that one visible.
    CUiMChWnd* Child() const { return Child(ID_FUNC_LTRPER); }

    // A member, not a local of SetUp, because the folder is removed with its object and the open
    // document's file lies in it.
    QTemporaryDir folder_;
};

TEST_F(LtrPerScreenshot, TheSitePageTheGroupGridAndTheTable)
{
    CUiMChWnd* child = Child();
    ASSERT_NE(child, nullptr);
    auto* view = DYNAMIC_DOWNCAST(CLTRPerSRecVw, child->GetActiveView());
    ASSERT_NE(view, nullptr);
    view->GetSheet()->SetActivePage(0);
    display_->Flush();
    QTabBar* tabs = TabRow(view->GetSheet());
    ASSERT_NE(tabs, nullptr);
    EXPECT_GE(tabs->count(), 7);
    // The tab text may carry an ampersand marking its shortcut key, so that is removed before
    // comparing.
    EXPECT_EQ(tabs->tabText(0).remove(QLatin1Char('&')), QString::fromUtf8(u8"Доступ к сайту"));
    const QImage siteImage = display_->Grab(child->m_hWnd);
    ASSERT_FALSE(siteImage.isNull());
    // ColourCount stops soon after 64 colours, so a limit such as this only tells a drawn window
    // from a blank one.
    EXPECT_GT(ColourCount(siteImage), 8);
    Save(siteImage, QStringLiteral("ltr_personality_sheet.png"));

    view->GetSheet()->SetActivePage(1);
    display_->Flush();
    auto* grid = display_->WidgetFor(view->GetSheet()->GetPage(1)->m_hWnd)->findChild<QTableWidget*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), 3);
    const QImage groupImage = display_->Grab(child->m_hWnd);
    ASSERT_FALSE(groupImage.isNull());
    EXPECT_GT(ColourCount(groupImage), 8);
    Save(groupImage, QStringLiteral("ltr_personality_groups.png"));

    ::SendMessage(view->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_UI_VIEW_TABLE, 0), 0);
    win::PumpMessages();
    display_->Flush();
    // The active view is fetched afresh, since the command has replaced the sheet's view with the
    // table's; `view` is not used from here on.
    auto* table = DYNAMIC_DOWNCAST(CLTRPerTblVw, Child()->GetActiveView());
    ASSERT_NE(table, nullptr);
    ::MoveWindow(frame_->m_hWnd, 0, 0, 1280, 800, TRUE);
    win::PumpMessages();
    display_->Flush();
    Resize(ID_FUNC_LTRPER, 1180, 300);
    auto* tableGrid = display_->WidgetFor(table->GetTable()->m_hWnd)->findChild<QTableWidget*>();
    ASSERT_NE(tableGrid, nullptr);
    EXPECT_EQ(tableGrid->rowCount(), 2);
    EXPECT_EQ(tableGrid->columnCount(), 19);
    const QImage tableImage = display_->Grab(Child()->m_hWnd);
    ASSERT_FALSE(tableImage.isNull());
    EXPECT_GT(ColourCount(tableImage), 8);
    Save(tableImage, QStringLiteral("ltr_personality_table.png"));

    // Back to the personality with the window's own command.
    ::SendMessage(table->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_FUNC_LTRPER, 0), 0);
    win::PumpMessages();
    // The cast gives null for any other view class, so this proves the sheet is back in place of
    // the table.
    EXPECT_NE(DYNAMIC_DOWNCAST(CLTRPerSRecVw, Child()->GetActiveView()), nullptr);
}

}} // namespace
} // namespace qtd::test
