// The Zuv call window of a mobile radio with remote-monitor encoding and
// three calls, as the screen shows it: the sheet and the table go to the
// build folder's "screenshots" (or TAVIK_SCREENSHOT_DIR) as zuv_call_*.png.
#include "app_window_fixture.h"

#include "app/app_ids.h"
#include "app/main_frame.h"
#include "app/tavik_app.h"
#include "common/doc_state.h"
#include "document/tavik_doc.h"
#include "identity/mdf_db.h"
#include "identity/model_caps.h"
#include "platform/ui/ui_frames.h"
#include "platform/ui/ui_mainfrm.h"
#include "platform/win/registry.h"
#include "signalling/signalling.h"
#include "signalling/sigcfg_db.h"
#include "signalling/zuvcall_db.h"
#include "signalling/zuvcall_windows.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

namespace qtd::test {
namespace { namespace TAVIK_TEST_FILE {

// Prepares a document with three Zuv calls, opens the call window by command and follows it from
// the sheet to the table and back. The capabilities, the model fields and the call records are all
// written before the command is sent, so the window opens on finished data. Each switch looks up
// the child window and its view again, and the pictures are saved along the way.
class ZuvCallScreenshotTest : public AppWindowTest {};

TEST_F(ZuvCallScreenshotTest, TheZuvCallsOfAMobileRadio)
{
    CTavikDoc* doc = TreeDocument();
    ASSERT_NE(doc, nullptr);
    // A mobile radio that encodes radio checks and remote monitor: three pages.
    ModelCaps& caps = doc->GetModelCaps();
    // GetModelCaps gives a reference, so these writes change the document's own capabilities.
    caps.portable = 0;
    caps.remoteMonitorMode = 3;
    const Am_Object mdf = DbPart(MDF_PART);
    mdf.Get_Object(MDF_ZUV_CNV).Set(SLOT_VALUE, true);
    // List fields are set by position through SLOT_LIST_INDEX, while plain flags take SLOT_VALUE.
    mdf.Get_Object(MDF_DISPLAY).Set(SLOT_LIST_INDEX, 2);
    mdf.Get_Object(MDF_RADIO_CHECK).Set(SLOT_LIST_INDEX, 4);
    mdf.Get_Object(MDF_CALL_ALERT).Set(SLOT_LIST_INDEX, 4);
    DbPart(EMER_OBJ).Get_Object(EMER_REM_MON_ENC).Set(SLOT_VALUE, true);
    doc->SetupDocAfterOpen(UDC_NEW);
    RegisterZuvCallWinReps(*doc);
    RegisterZuvCallTblWinReps(*doc);
    CDbRecSet calls(DbPart(ZUVCALL_RECSET));
    // Tops the set up to three: with one record already there, two are added.
    calls.AddRecordsAtEnd(3 - calls.GetNumberOfRecords());
    calls.GetRecord(1).Get_Object(ZUVCALL_NAME).Set(SLOT_VALUE, Am_Value("ДИСПЕТЧЕР"));
    // The three calls differ in kind: the first keeps the type it came with, the second is a group
    // call with ID 0x23, the third goes to all.
    CDbListInfo(calls.GetRecord(2).Get_Object(ZUVCALL_ID_TYPE)).SetIndex(ZUVCALL_GROUP);
    calls.GetRecord(2).Get_Object(ZUVCALL_GROUP_ID).Set(SLOT_VALUE, 0x23L);
    CDbListInfo(calls.GetRecord(3).Get_Object(ZUVCALL_ID_TYPE)).SetIndex(ZUVCALL_ALL);

    Command(ID_FUNC_ZUVCALL);
    CUiMChWnd* child = Child(ID_FUNC_ZUVCALL);
    ASSERT_NE(child, nullptr);
    auto* view = DYNAMIC_DOWNCAST(CZuvCallRecView, child->GetActiveView());
    ASSERT_NE(view, nullptr);
    CZuvCallPSheet* sheet = view->GetSheet();
    QWidget* sheetWidget = display_->WidgetFor(sheet->m_hWnd);
    ASSERT_NE(sheetWidget, nullptr);
    auto* tabs = sheetWidget->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 3);
    // Tabs count from zero, so this is the second of three; the ampersand that marks a keyboard
    // shortcut is removed before comparing.
    EXPECT_EQ(tabs->tabText(1).remove(QLatin1Char('&')), Utf8(u8"ID"));
    Maximize(child);
    SavePages(child, sheet, QStringLiteral("zuv_call_sheet_%1.png"));
    QWidget* ids = display_->WidgetFor(sheet->GetPage(1)->m_hWnd);
    const QStringList edits = EditTexts(ids);
    // The list is matched by whole text, so an edit showing 1111 does not satisfy the check for
    // 11.
    EXPECT_TRUE(edits.contains(QStringLiteral("1111"))) << edits.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(edits.contains(QStringLiteral("11"))) << edits.join(QLatin1Char(' ')).toStdString();
    const QImage image = display_->Grab(child->m_hWnd);
    ASSERT_FALSE(image.isNull());
    // A blank window also gives an image that is not null, so the colours are counted too.
    EXPECT_GT(ColourCount(image), 8);
    Save(image, QStringLiteral("zuv_call_sheet.png"));

    // The table: one row per call; 33882 on the table goes back to the sheet.
    child = SwitchToTable(ID_FUNC_ZUVCALL);
    ASSERT_NE(child, nullptr);
    auto* table = DYNAMIC_DOWNCAST(CZuvCallTblView, child->GetActiveView());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetDialog()->GetNoOfColumns(), 16);
    // One row for each of the three calls made above.
    EXPECT_EQ(table->GetDialog()->GetNoOfRows(), 3);
    Maximize(child);
    Save(display_->Grab(child->m_hWnd), QStringLiteral("zuv_call_table.png"));
    ::SendMessage(table->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_FUNC_ZUVCALL, 0), 0);
    win::PumpMessages();
    // Looked up anew, since going back may have put another window in place of the table's.
    child = Child(ID_FUNC_ZUVCALL);
    ASSERT_NE(child, nullptr);
    EXPECT_NE(DYNAMIC_DOWNCAST(CZuvCallRecView, child->GetActiveView()), nullptr);
}

}} // namespace
} // namespace qtd::test
