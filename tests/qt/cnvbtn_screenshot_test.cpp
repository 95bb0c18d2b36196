// The conventional button window as the screen shows it: a mobile radio
// with the Main head (P keys, microphone keys and F keys) opened from a
// file, and a new portable codeplug (knob and top button, side and front
// buttons). The pictures go under the build folder's "screenshots" (or
// TAVIK_SCREENSHOT_DIR).
#include "app_window_fixture.h"

#include "app/main_frame.h"
#include "app/tavik_app.h"
#include "buttons/cnvbtn_windows.h"
#include "buttons/mobbtn.h"
#include "document/doc_versions.h"
#include "document/tavik_doc.h"
#include "identity/mdf_db.h"
#include "identity/radinfo_db.h"
#include "platform/ui/ui_frames.h"
#include "platform/ui/ui_mainfrm.h"
#include "platform/win/codepage.h"
#include "platform/win/registry.h"
#include "radiocfg/radiocfg.h"

#include <QComboBox>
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

// Picks a list entry by its text: the text is turned into the list's own index and that index is
// set, so the spelling has to be the one the field's list uses.
void Choose(const Am_Object& field, const char* text)
{
    const CDbListInfo list(field);
    list.SetIndex(list.GetIndexForValue(Am_Value(text)));
}

// A mobile codeplug file with the Main head and a few functions assigned.
bool MakeMobileMainFile(const std::string& path)
{
    // Local on purpose of the round trip: this document is gone when the function returns, and the
    // test then opens the codeplug from the saved file.
    CTavikDoc doc;
    if (!NewMobileMainCodeplug(doc, 1))
        return false;
    SaveAsVersionThree(doc);
    const CDbListInfo keypad(DbPart(RADCFG_OBJ).Get_Object(RADCFG_MIC_KEYPAD_CFG));
    // Only a keypad still on the list's first entry is moved to the second; any other setting
    // stays as it is.
    if (keypad.GetIndex() == 0)
        keypad.SetIndex(1);
    DbPart(RADCFG_OBJ).Get_Object(4183).Set(SLOT_VALUE, 250);
    const Am_Object buttons = DbPart(MOBBTN_CNV_OBJ);
    Choose(buttons.Get_Object(7401), "Выс./низк. мощность");
    Choose(buttons.Get_Object(7403), "Сканирование вкл./выкл.");
    Choose(buttons.Get_Object(7404), "Удаление мешающего канала");
    Choose(buttons.Get_Object(7405), "Звук. сигнал/фары (Внеш. сигнал)");
    Choose(buttons.Get_Object(7431), "Стек вызовов");
    Choose(buttons.Get_Object(7433), "VOX вкл./выкл.");
    return doc.OnSaveDocument(path.c_str());
}

class CnvBtnScreenshot : public AppWindowTest {
protected:
    // Each test opens its own codeplug file.
    void SetUp() override { StartApp(); }
    // The application is taken down before its file is removed. The error_code overload does not
    // throw, so an empty path or a file that was never written is no failure here.
    void TearDown() override
    {
        AppWindowTest::TearDown();
        std::error_code ec;
        std::filesystem::remove(file_, ec);
    }
    using AppWindowTest::Child;
    // Declaring this overload would hide the base class's Child(id), hence the using-declaration
    // above it.
    CUiMChWnd* Child() const { return Child(ID_FUNC_CNVBTN); }
    // Opens the window from the Function menu and checks its tabs and lists.
    CCnvBtnNRecView* OpenWindow(const std::vector<const char*>& tabs)
    {
        ::SendMessage(frame_->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_FUNC_CNVBTN, 0), 0);
        // Messages are pumped first and the display flushed after, so that the widgets looked up
        // below reflect the opened window.
        win::PumpMessages();
        display_->Flush();
        CUiMChWnd* child = Child();
        // ASSERT_ macros need a function returning void, so each check here is an EXPECT_ followed
        // by a null return, which the calling test asserts on.
        EXPECT_NE(child, nullptr);
        if (!child) return nullptr;
        auto* view = DYNAMIC_DOWNCAST(CCnvBtnNRecView, child->GetActiveView());
        EXPECT_NE(view, nullptr);
        if (!view) return nullptr;
        QWidget* sheet = display_->WidgetFor(view->GetSheet()->m_hWnd);
        auto* bar = sheet ? sheet->findChild<QTabBar*>() : nullptr;
        EXPECT_NE(bar, nullptr);
        if (!bar) return nullptr;
        EXPECT_EQ(bar->count(), static_cast<int>(tabs.size()));
        // Bounded by both counts: a wrong number of tabs is reported above, and the titles both
        // sides have are still compared. The ampersands that mark mnemonics are stripped first.
        for (int i = 0; i < bar->count() && i < static_cast<int>(tabs.size()); ++i)
            EXPECT_EQ(bar->tabText(i).remove(QLatin1Char('&')), QString::fromUtf8(tabs[i]));
        return view;
    }
    // Every page once, each picture saved; labels and lists whole.
    void SavePages(CCnvBtnNRecView* view, const QString& first, const QString& others)
    {
        CCnvBtnPSheet* sheet = view->GetSheet();
        // Runs backwards so that the first page is left active at the end. With three pages the
        // pictures saved are number 3, number 2, then the one named by `first`.
        for (int i = sheet->GetPageCount() - 1; i >= 0; --i) {
            sheet->SetActivePage(i);
            display_->Flush();
            QWidget* page = display_->WidgetFor(sheet->GetPage(i)->m_hWnd);
            // A failed ASSERT_ leaves only this function, so the remaining pages are skipped.
            ASSERT_NE(page, nullptr);
            ExpectLabelsWhole(page);
            for (QComboBox* combo : page->findChildren<QComboBox*>())
                EXPECT_GT(combo->count(), 1);
            // The picture is of the whole child window, tabs included, not of the page alone.
            const QImage image = display_->Grab(Child()->m_hWnd);
            ASSERT_FALSE(image.isNull());
            // A blank or nearly uniform picture has few colours and fails here.
            EXPECT_GT(ColourCount(image), 8);
            Save(image, i == 0 ? first : others.arg(i + 1));
        }
    }

    // Set only by the test that writes a file; otherwise empty.
    std::filesystem::path file_;
};

TEST_F(CnvBtnScreenshot, AMobileRadioWithTheMainHead)
{
    // The process id keeps test processes running at the same time from sharing one file.
    file_ = std::filesystem::temp_directory_path() / ("tavik-cnvbtn-" + std::to_string(::getpid()) + ".cpg");
    // The document calls get the path in code page 1251, while file_ keeps the native form for the
    // removal.
    const std::string path = win::Utf8ToCp1251(file_.u8string());
    ASSERT_TRUE(MakeMobileMainFile(path));
    ASSERT_NE(app_->OpenDocumentFile(path.c_str()), nullptr);
    win::PumpMessages();
    CCnvBtnNRecView* view =
        OpenWindow({u8"Программируемые кнопки", u8"Кнопки микрофона", u8"Функциональные кнопки"});
    ASSERT_NE(view, nullptr);
    SavePages(view, QStringLiteral("conventional_buttons_mobile.png"),
              QStringLiteral("conventional_buttons_mobile_page_%1.png"));
}

TEST_F(CnvBtnScreenshot, APortableRadio)
{
    // A new codeplug needs no file, so file_ stays empty in this test.
    app_->OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
    win::PumpMessages();
    CCnvBtnNRecView* view = OpenWindow({u8"Поворотн./верхняя кнопка", u8"Боковые кнопки", u8"Передние кнопки"});
    ASSERT_NE(view, nullptr);
    SavePages(view, QStringLiteral("conventional_buttons_portable.png"),
              QStringLiteral("conventional_buttons_portable_page_%1.png"));
}

}} // namespace
} // namespace qtd::test
