// The Zuv system window of a mobile radio with every page and three
// systems, as the screen shows it: the sheet and the table go to the build
// folder's "screenshots" (or TAVIK_SCREENSHOT_DIR) as zuv_system_*.png.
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
#include "signalling/zuvsys_db.h"
#include "signalling/zuvsys_windows.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

namespace qtd::test {
namespace { namespace TAVIK_TEST_FILE {

// Sets up a mobile radio's document, opens its system window through the same menu command a user
// would pick, and saves what the screen shows. The document comes first: capabilities, then its
// set-up, then the window registrations, then three records with distinct IDs. After that the test
// goes through the view classes to the sheet and its Qt widgets, switches to the table, and
// returns to the sheet by a command sent to the table's window. The saved images are for the eye;
// the expectations cover page and row counts and the first record's IDs.
class ZuvSysScreenshotTest : public AppWindowTest {};

TEST_F(ZuvSysScreenshotTest, TheZuvSystemsOfAMobileRadio)
{
    CTavikDoc* doc = TreeDocument();
    ASSERT_NE(doc, nullptr);
    // A mobile radio with request-to-talk, messages and statuses and the
    // emergency mode (so remote monitor): all seven pages.
    ModelCaps& caps = doc->GetModelCaps();
    // The capabilities are written before SetupDocAfterOpen and the two registrations, so that all
    // of them run on the finished model.
    caps.portable = 0;
    caps.emerMode = 3;
    caps.zuvRttCapable = 1;
    caps.zuvMsgStatusCapable = 1;
    DbPart(MDF_PART).Get_Object(MDF_ZUV_CNV).Set(SLOT_VALUE, true);
    doc->SetupDocAfterOpen(UDC_NEW);
    RegisterZuvSysWinReps(*doc);
    RegisterZuvSysTblWinReps(*doc);
    CDbRecSet systems(DbPart(ZUVSYS_RECSET));
    // Tops the set up to three instead of adding three: one existing record means two are added.
    // Records count from 1.
    systems.AddRecordsAtEnd(3 - systems.GetNumberOfRecords());
    for (int r = 1; r <= 3; ++r) {
        const Am_Object sys = systems.GetRecord(r);
        // Gives 0x1231 to 0x1233 here and 0x111 to 0x113 for the groups. The sheet shows
        // hexadecimal without a prefix, hence "1231" and "111" below.
        sys.Get_Object(ZUVSYS_PRIMARY_ID).Set(SLOT_VALUE, static_cast<long>(0x1230 + r));
        sys.Get_Object(ZUVSYS_GROUP_ID).Set(SLOT_VALUE, static_cast<long>(0x110 + r));
    }
    CDbRange(systems.GetRecord(2).Get_Object(ZUVSYS_DOS_AUTO_MUTE)).SetValue(Am_Value(450));

    Command(ID_FUNC_ZUVSYS);
    CUiMChWnd* child = Child(ID_FUNC_ZUVSYS);
    ASSERT_NE(child, nullptr);
    auto* view = DYNAMIC_DOWNCAST(CZuvSysRecView, child->GetActiveView());
    ASSERT_NE(view, nullptr);
    CZuvSysPSheet* sheet = view->GetSheet();
    QWidget* sheetWidget = display_->WidgetFor(sheet->m_hWnd);
    ASSERT_NE(sheetWidget, nullptr);
    auto* tabs = sheetWidget->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 7);
    // Tab positions count from 0, so 4 is the fifth page. The ampersand marks a keyboard mnemonic
    // and is stripped before comparing.
    EXPECT_EQ(tabs->tabText(4).remove(QLatin1Char('&')), Utf8(u8"ЗР"));
    EXPECT_EQ(tabs->tabText(5).remove(QLatin1Char('&')), Utf8(u8"Сообщение/Статус"));
    Maximize(child);
    SavePages(child, sheet, QStringLiteral("zuv_system_sheet_%1.png"));
    QWidget* basic = display_->WidgetFor(sheet->GetPage(0)->m_hWnd);
    const QStringList edits = EditTexts(basic);
    EXPECT_TRUE(edits.contains(QStringLiteral("1231"))) << edits.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(edits.contains(QStringLiteral("111"))) << edits.join(QLatin1Char(' ')).toStdString();
    const QImage image = display_->Grab(child->m_hWnd);
    ASSERT_FALSE(image.isNull());
    // A window that was grabbed but not painted would have very few colours.
    EXPECT_GT(ColourCount(image), 8);
    Save(image, QStringLiteral("zuv_system_sheet.png"));

    // The table: one row per system; 33888 on the table goes back to the sheet.
    child = SwitchToTable(ID_FUNC_ZUVSYS);
    ASSERT_NE(child, nullptr);
    auto* table = DYNAMIC_DOWNCAST(CZuvSysTblView, child->GetActiveView());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetDialog()->GetNoOfColumns(), 37);
    EXPECT_EQ(table->GetDialog()->GetNoOfRows(), 3);
    Maximize(child);
    Save(display_->Grab(child->m_hWnd), QStringLiteral("zuv_system_table.png"));
    ::SendMessage(table->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_FUNC_ZUVSYS, 0), 0);
    win::PumpMessages();
    // Looked up again after the messages have run, as the switch changes which view is active.
    child = Child(ID_FUNC_ZUVSYS);
    ASSERT_NE(child, nullptr);
    EXPECT_NE(DYNAMIC_DOWNCAST(CZuvSysRecView, child->GetActiveView()), nullptr);
}

}} // namespace
} // namespace qtd::test
