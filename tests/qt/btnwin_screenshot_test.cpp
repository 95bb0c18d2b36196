// The menu, one-touch and JX button windows as the screen shows them, each
// opened from the Function menu on a new codeplug of a mobile radio with the
// Main head, JX and one-touch calls (saved once so that it opens as that
// radio): the menu's six tabs, the eight one-touch rows and the three JX
// tabs. The pictures go under the build folder's "screenshots" (or
// TAVIK_SCREENSHOT_DIR).
#include "app_window_fixture.h"

#include "app/main_frame.h"
#include "app/tavik_app.h"
#include "buttons/ltrbtn_windows.h"
#include "buttons/menu_windows.h"
#include "buttons/onetouch_windows.h"
#include "document/doc_versions.h"
#include "document/tavik_doc.h"
#include "identity/mdf_db.h"
#include "identity/radinfo_db.h"
#include "platform/ui/ui_frames.h"
#include "platform/ui/ui_mainfrm.h"
#include "platform/win/codepage.h"
#include "platform/win/registry.h"
#include "radiocfg/radiocfg.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QTabBar>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <unistd.h>

namespace qtd::test {
namespace { namespace TAVIK_TEST_FILE {

// A new mobile codeplug with the Main head, JX and one-touch calls; a few
// menu switches and one-touch types away from their defaults.
bool MakeFile(const std::string& path)
{
    CTavikDoc doc;
    if (!NewMobileMainCodeplug(doc, 1, [](ModelCaps& caps) { caps.oneTouchCapable = 1; }))
        return false;
    DbPart(MDF_PART).Get_Object(MDF_ONE_TOUCH).Set(SLOT_VALUE, true);
    SaveAsVersionThree(doc);
    const CDbListInfo keypad(DbPart(RADCFG_OBJ).Get_Object(RADCFG_MIC_KEYPAD_CFG));
    if (keypad.GetIndex() == 0)
        keypad.SetIndex(1);
    const Am_Object menu = DbPart(MENU_OBJ);
    menu.Get_Object(4608).Set(SLOT_VALUE, false);
    menu.Get_Object(4617).Set(SLOT_VALUE, true);
    menu.Get_Object(4622).Set(SLOT_VALUE, true);
    menu.Get_Object(4663).Set(SLOT_VALUE, true);
    const CDbRecSet calls(DbPart(ONETOUCH_RECSET));
    calls.GetRecord(1).Get_Object(ONETOUCH_TYPE).Set(SLOT_LIST_INDEX, 2);
    calls.GetRecord(2).Get_Object(ONETOUCH_TYPE).Set(SLOT_LIST_INDEX, 3);
    return doc.OnSaveDocument(path.c_str());
}

class ButtonWindowsScreenshot : public AppWindowTest {
protected:
    void SetUp() override
    {
        StartApp();
        if (HasFatalFailure()) return;
        file_ = std::filesystem::temp_directory_path() / ("tavik-btnwin-" + std::to_string(::getpid()) + ".cpg");
        const std::string path = win::Utf8ToCp1251(file_.u8string());
        ASSERT_TRUE(MakeFile(path));
        ASSERT_NE(app_->OpenDocumentFile(path.c_str()), nullptr);
        win::PumpMessages();
    }
    void TearDown() override
    {
        AppWindowTest::TearDown();
        std::error_code ec;
        std::filesystem::remove(file_, ec);
    }
    // Opens a window from the Function menu, maximised.
    CUiMChWnd* Open(UINT windowId)
    {
        ::SendMessage(frame_->m_hWnd, WM_COMMAND, MAKEWPARAM(windowId, 0), 0);
        win::PumpMessages();
        CUiMChWnd* child = Child(windowId);
        EXPECT_NE(child, nullptr) << windowId;
        if (child) {
            ::ShowWindow(child->m_hWnd, SW_MAXIMIZE);
            win::PumpMessages();
        }
        display_->Flush();
        return child;
    }
    void ExpectTabs(CPropertySheet* sheet, const std::vector<const char*>& tabs)
    {
        QWidget* widget = display_->WidgetFor(sheet->m_hWnd);
        auto* bar = widget ? widget->findChild<QTabBar*>() : nullptr;
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->count(), static_cast<int>(tabs.size()));
        for (int i = 0; i < bar->count(); ++i)
            EXPECT_EQ(bar->tabText(i).remove(QLatin1Char('&')), QString::fromUtf8(tabs[i]));
    }
    // Labels and check boxes show their whole text.
    static void ExpectTextsWhole(QWidget* root)
    {
        ExpectLabelsWhole(root);
        for (QCheckBox* box : root->findChildren<QCheckBox*>()) {
            if (!box->isVisible()) continue;
            EXPECT_LE(box->sizeHint().width(), box->width() + 2) << box->text().toStdString();
        }
    }
    // Every page of a sheet once, the last one shown (the first) saved under
    // `name`, the others under `others` with their page number.
    void SavePages(CUiMChWnd* child, CPropertySheet* sheet, const QString& name, const QString& others)
    {
        for (int i = sheet->GetPageCount() - 1; i >= 0; --i) {
            sheet->SetActivePage(i);
            display_->Flush();
            QWidget* page = display_->WidgetFor(sheet->GetPage(i)->m_hWnd);
            ASSERT_NE(page, nullptr);
            ExpectTextsWhole(page);
            const QImage image = display_->Grab(child->m_hWnd);
            ASSERT_FALSE(image.isNull());
            EXPECT_GT(ColourCount(image), 8);
            Save(image, i == 0 ? name : others.arg(i + 1));
        }
    }

    std::filesystem::path file_;
};

TEST_F(ButtonWindowsScreenshot, TheMenuWindow)
{
    CUiMChWnd* child = Open(ID_FUNC_MENU);
    ASSERT_NE(child, nullptr);
    auto* view = DYNAMIC_DOWNCAST(CMenuNRecView, child->GetActiveView());
    ASSERT_NE(view, nullptr);
    ExpectTabs(view->GetSheet(), {u8"Меню верхнего уровня ", u8"Подменю Аудио/Звук", u8"Подменю Программируемые списки",
                                  u8"Подменю Радиовызов", u8"Подменю Доп. функции", u8"Голосовая память"});
    SavePages(child, view->GetSheet(), QStringLiteral("buttons_menu.png"), QStringLiteral("buttons_menu_page_%1.png"));
}

TEST_F(ButtonWindowsScreenshot, TheOneTouchTable)
{
    CUiMChWnd* child = Open(ID_FUNC_ONETOUCH);
    ASSERT_NE(child, nullptr);
    auto* view = DYNAMIC_DOWNCAST(COneTouchTblView, child->GetActiveView());
    ASSERT_NE(view, nullptr);
    HWND grid = view->GetTblDlg()->GetGridHwnd();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(win::GridRowCount(grid), 8);
    EXPECT_EQ(win::GridGetCellText(grid, 0, 0), "Сообщение");
    EXPECT_EQ(win::GridGetCellText(grid, 1, 0), "Статус");
    EXPECT_EQ(win::GridGetCellText(grid, 2, 0), "Не назначено");
    const QImage image = display_->Grab(child->m_hWnd);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(ColourCount(image), 8);
    Save(image, QStringLiteral("buttons_one_touch.png"));
}

TEST_F(ButtonWindowsScreenshot, TheJxButtonWindow)
{
    CUiMChWnd* child = Open(ID_FUNC_LTRBTN);
    ASSERT_NE(child, nullptr);
    auto* view = DYNAMIC_DOWNCAST(CLtrBtnNRecView, child->GetActiveView());
    ASSERT_NE(view, nullptr);
    ExpectTabs(view->GetSheet(), {u8"Программируемые кнопки", u8"Кнопки микрофона", u8"Функциональные кнопки"});
    SavePages(child, view->GetSheet(), QStringLiteral("buttons_ltr.png"), QStringLiteral("buttons_ltr_page_%1.png"));
}

}} // namespace
} // namespace qtd::test
