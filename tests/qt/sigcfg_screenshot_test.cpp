// The signalling-configuration window of a mobile radio with every page, as
// the screen shows it; the pictures go to the build folder's "screenshots"
// (or TAVIK_SCREENSHOT_DIR) as signalling_configuration*.png.
#include "app_window_fixture.h"

#include "app/app_ids.h"
#include "app/main_frame.h"
#include "app/tavik_app.h"
#include "common/doc_state.h"
#include "conventional/cnvper_db.h"
#include "document/tavik_doc.h"
#include "identity/mdf_db.h"
#include "identity/model_caps.h"
#include "platform/ui/ui_frames.h"
#include "platform/ui/ui_mainfrm.h"
#include "platform/win/registry.h"
#include "signalling/sigcfg_db.h"
#include "signalling/sigcfg_windows.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

namespace qtd::test {
namespace { namespace TAVIK_TEST_FILE {

class SigCfgScreenshotTest : public AppWindowTest {};

TEST_F(SigCfgScreenshotTest, TheSignallingConfigurationOfAMobileRadio)
{
    CTavikDoc* doc = TreeDocument();
    ASSERT_NE(doc, nullptr);
    // A mobile radio with the emergency mode, Zuv on JX and Zuv messages.
    ModelCaps& caps = doc->GetModelCaps();
    caps.portable = 0;
    caps.emerMode = 3;
    caps.zuvLtrCapable = 1;
    caps.zuvMsgStatusCapable = 1;
    caps.displayType = 1;
    const Am_Object mdf = DbPart(MDF_PART);
    mdf.Get_Object(MDF_ZUV_CNV).Set(SLOT_VALUE, true);
    mdf.Get_Object(MDF_CALL_ALERT).Set(SLOT_LIST_INDEX, 4);
    mdf.Get_Object(MDF_RINDO).Set(SLOT_LIST_INDEX, 4);
    mdf.Get_Object(MDF_RADIO_CHECK).Set(SLOT_LIST_INDEX, 4);
    doc->SetupDocAfterOpen(UDC_NEW);
    const Am_Object sigcfg = DbPart(SIGCFG_OBJ);
    const Am_Object emer = DbPart(EMER_OBJ);
    // The emergency type applies on a model with the emergency mode (the
    // new codeplug was made for a portable without it).
    sigcfg.Get_Object(SIGCFG_EMER_TYPE).Set_Single_Constraint_Mode(SLOT_APPLICABLE, true);
    sigcfg.Get_Object(SIGCFG_EMER_TYPE).Set(SLOT_APPLICABLE, true);
    sigcfg.Get_Object(SIGCFG_EMER_TYPE).Set_Single_Constraint_Mode(SLOT_APPLICABLE, false);
    CDbListInfo(sigcfg.Get_Object(SIGCFG_EMER_TYPE)).SetIndex(2);
    sigcfg.Get_Object(SIGCFG_EMER_OPEN_MIC_DUR).Set(SLOT_VALUE, 60);
    CDbListInfo(emer.Get_Object(EMER_MODE)).SetIndex(2);
    emer.Get_Object(EMER_PTT_ID_EN).Set(SLOT_VALUE, true);
    emer.Get_Object(EMER_PTT_ID).Set(SLOT_VALUE, 0x1234L);
    emer.Get_Object(EMER_TX_CYCLES).Set(SLOT_VALUE, 3);

    Command(ID_FUNC_SIGCFG);
    CUiMChWnd* child = Child(ID_FUNC_SIGCFG);
    ASSERT_NE(child, nullptr);
    auto* view = DYNAMIC_DOWNCAST(CSigCfgNRecView, child->GetActiveView());
    ASSERT_NE(view, nullptr);
    CSigCfgPSheet* sheet = view->GetSheet();
    QWidget* sheetWidget = display_->WidgetFor(sheet->m_hWnd);
    ASSERT_NE(sheetWidget, nullptr);
    auto* tabs = sheetWidget->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(2).remove(QLatin1Char('&')), Utf8(u8"Экстренный режим"));
    EXPECT_EQ(tabs->tabText(3).remove(QLatin1Char('&')), Utf8(u8"Сообщение/Статус"));
    // Maximised, so that the emergency page is whole.
    Maximize(child);
    SavePages(child, sheet, QStringLiteral("signalling_configuration_%1.png"), false);
    sheet->SetActivePage(2);
    display_->Flush();
    QWidget* page = display_->WidgetFor(sheet->GetPage(2)->m_hWnd);
    const QStringList edits = EditTexts(page);
    EXPECT_TRUE(edits.contains(QStringLiteral("1234"))) << edits.join(QLatin1Char(' ')).toStdString();
    const QImage image = display_->Grab(child->m_hWnd);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(ColourCount(image), 8);
    Save(image, QStringLiteral("signalling_configuration.png"));
}

}} // namespace
} // namespace qtd::test
