// The Pilvan, DTMF, phone and call-list windows as the screen shows them: a
// codeplug of a model with them opened in the program, the windows opened
// from the Function menu. The pictures go to the build folder's
// "screenshots".
#include "app_window_fixture.h"

#include "app/main_frame.h"
#include "app/tavik_app.h"
#include "tests/tones/pilvan_fixture.h"
#include "tones/calllist.h"
#include "tones/dtmf_windows.h"
#include "tones/phone.h"
#include "tones/phone_windows.h"
#include "tones/pilvan_windows.h"
#include "platform/ui/ui_frames.h"
#include "platform/ui/ui_mainfrm.h"
#include "platform/win/input.h"
#include "platform/win/registry.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTableWidget>

#include <functional>

namespace qtd::test {
namespace { namespace TAVIK_TEST_FILE {

// Builds a codeplug file, opens it in the running application, then opens its tone, phone and
// call-list windows and compares what they show with what was put into the codeplug. SetUp
// controls the order: start the application, make the file from Model() and Edit(), open it. A
// derived fixture changes the content by overriding those two methods and leaves the order alone.
// Tests open a window by its command id and read its widgets. Those with a record view save its
// pictures before switching the same child window to the table view, because the switch changes
// the active view.
class TonesScreenshotTest : public AppWindowTest {
protected:
    void SetUp() override
    {
        // This override starts the application itself, so that the codeplug can be prepared and
        // opened right after it.
        StartApp();
        // A failed ASSERT inside StartApp returns only from StartApp. Without this check SetUp
        // would go on with an application that did not start.
        if (HasFatalFailure()) return;
        // A Pilvan codeplug with a second call, opened as the File menu opens it.
        path_ = folder_.File("pilvan.cpg");
        // Model() gives the kind of codeplug and the callback fills it before the application
        // opens the file. Both virtual calls happen in SetUp and not in a constructor, so the
        // overrides of a derived fixture take effect.
        pilvantest::OpenPilvanDoc(path_, Model(), [this](CTavikDoc& doc) {
            // The default codeplug already has one call, so one added record makes two. A failure
            // here leaves only the callback, and SetUp continues after it.
            ASSERT_TRUE(pilvantest::Set(doc, PILVANCALL_RECSET).AddRecordsAtEnd(1));
            Edit(doc);
        });
        ASSERT_NE(app_->OpenDocumentFile(path_.c_str()), nullptr);
        win::PumpMessages();
        display_->Flush();
    }
    // What a test's codeplug holds besides the Pilvan and DTMF defaults.
    virtual pilvantest::PilvanModel Model() const { return {}; }
    // Runs after the second Pilvan call has been added, so an override can count on that record.
    virtual void Edit(CTavikDoc&) {}
    // Gives whatever child window has the command's id after the command ran. Callers assert the
    // result before using it.
    CUiMChWnd* Open(UINT windowId)
    {
        Command(windowId);
        return Child(windowId);
    }
    // Flattens the Function menu into paths, with the submenu names joined by slashes. An item
    // "Система DTMF" in the submenu "Сигналинг" becomes "Сигналинг/Система DTMF", followed by a
    // tab and its shortcut. The list is empty when the main window is not found.
    QStringList FunctionMenu() const
    {
        QStringList items;
        auto* main = qobject_cast<QMainWindow*>(display_->WindowWidgetFor(frame_->m_hWnd));
        if (!main) return items;
        // A std::function and not a plain auto lambda, because the body calls itself by name for
        // submenus. It captures by reference and is used only within this method.
        std::function<void(QMenu*, const QString&)> collect = [&](QMenu* menu, const QString& path) {
            for (QAction* item : menu->actions()) {
                const QString text = path + item->text().remove(QLatin1Char('&'));
                // A submenu adds only its name to the path of its items and is not listed itself.
                if (item->menu())
                    collect(item->menu(), text + QLatin1Char('/'));
                else
                    items << text;
            }
        };
        for (QAction* action : main->menuBar()->actions())
            if (action->text().remove(QLatin1Char('&')) == Utf8(u8"Функция") && action->menu())
                collect(action->menu(), QString());
        return items;
    }
    // Shows every page, checks its labels, and saves a picture of each.
    void ShootPages(CUiMChWnd* child, CPropertySheet* sheet, const QString& name)
    {
        // Goes from the last page to the first, so that the sheet is left on page 0. A test that
        // needs another page afterwards has to activate it again.
        for (int i = sheet->GetPageCount() - 1; i >= 0; --i) {
            sheet->SetActivePage(i);
            display_->Flush();
            ExpectLabelsWhole(display_->WidgetFor(sheet->GetPage(i)->m_hWnd));
            const QImage image = display_->Grab(child->m_hWnd);
            // Ends only this helper when it fails. The calling test goes on with its next
            // statement.
            ASSERT_FALSE(image.isNull());
            EXPECT_GT(ColourCount(image), 8);
            // Page 0 gets the plain name and the others their number counted from 1. With three
            // pages the files are name_3.png, name_2.png and name.png, in that order.
            Save(image, i == 0 ? name + QStringLiteral(".png") : name + QStringLiteral("_%1.png").arg(i + 1));
        }
    }

    pilvantest::TempFolder folder_;
    std::string path_;
};

TEST_F(TonesScreenshotTest, TheFunctionMenuOffersBothWindows)
{
    const QStringList items = FunctionMenu();
    EXPECT_TRUE(items.contains(Utf8(u8"Сигналинг/Система Pilvan\tCtrl+Alt+Q")))
        << items.join(QLatin1Char('|')).toStdString();
    // The space before the tab belongs to the menu text and has to stay, because contains compares
    // whole strings.
    EXPECT_TRUE(items.contains(Utf8(u8"Вызов/Вызов Pilvan \tCtrl+Shift+Q")))
        << items.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(items.contains(Utf8(u8"Сигналинг/Система DTMF\tCtrl+Alt+D")))
        << items.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(items.contains(Utf8(u8"Вызов/Вызов DTMF\tCtrl+Shift+D")))
        << items.join(QLatin1Char('|')).toStdString();
}

TEST_F(TonesScreenshotTest, ThePilvanSystemWindow)
{
    CUiMChWnd* child = Open(ID_FUNC_PILVANSYS);
    ASSERT_NE(child, nullptr);
    auto* view = DYNAMIC_DOWNCAST(CPILVANSysSRecVw, child->GetActiveView());
    ASSERT_NE(view, nullptr);
    QTabBar* tabs = TabRow(view->GetSheet());
    ASSERT_NE(tabs, nullptr);
    // Asserted before the tab and the page with index 2 are used.
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(2).remove(QLatin1Char('&')), Utf8(u8"Звук индивидуальных ID"));
    ShootPages(child, view->GetSheet(), QStringLiteral("tones_pilvan_system"));
    // The tones page shows the frequencies with one decimal and their codes.
    view->GetSheet()->SetActivePage(2);
    display_->Flush();
    QStringList texts;
    for (QLineEdit* edit : display_->WidgetFor(view->GetSheet()->GetPage(2)->m_hWnd)->findChildren<QLineEdit*>())
        texts << edit->text().trimmed();
    EXPECT_TRUE(texts.contains(QStringLiteral("358.6"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("903.2"))) << texts.join(QLatin1Char('|')).toStdString();

    // The table view of the same window.
    ::SendMessage(child->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_UI_VIEW_TABLE, 0), 0);
    win::PumpMessages();
    display_->Flush();
    // The view is asked for again because the variable above still refers to the record view. The
    // table view takes its place in the same child window.
    EXPECT_NE(DYNAMIC_DOWNCAST(CPILVANSysTblView, child->GetActiveView()), nullptr);
    Save(display_->Grab(child->m_hWnd), QStringLiteral("tones_pilvan_system_table.png"));
}

TEST_F(TonesScreenshotTest, ThePilvanCallWindow)
{
    CUiMChWnd* child = Open(ID_FUNC_PILVANCALL);
    ASSERT_NE(child, nullptr);
    auto* view = DYNAMIC_DOWNCAST(CPilvanCallRecView, child->GetActiveView());
    ASSERT_NE(view, nullptr);
    QWidget* page = display_->WidgetFor(view->GetSheet()->GetPage(0)->m_hWnd);
    ASSERT_NE(page, nullptr);
    QStringList texts;
    // Read before the pictures are taken, while the window is still on the page it opened with.
    for (QLineEdit* edit : page->findChildren<QLineEdit*>()) texts << edit->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Pilvan Call 1"))) << texts.join(QLatin1Char('|')).toStdString();
    ShootPages(child, view->GetSheet(), QStringLiteral("tones_pilvan_call"));

    ::SendMessage(child->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_UI_VIEW_TABLE, 0), 0);
    win::PumpMessages();
    display_->Flush();
    EXPECT_NE(DYNAMIC_DOWNCAST(CPilvanCallTblView, child->GetActiveView()), nullptr);
    Save(display_->Grab(child->m_hWnd), QStringLiteral("tones_pilvan_call_table.png"));
}

TEST_F(TonesScreenshotTest, TheDtmfSystemWindow)
{
    CUiMChWnd* child = Open(ID_FUNC_DTMFSYS);
    ASSERT_NE(child, nullptr);
    auto* view = DYNAMIC_DOWNCAST(CDtmfSysSRecVw, child->GetActiveView());
    ASSERT_NE(view, nullptr);
    // Page index 2 is used below, so the number of pages has to be settled first.
    ASSERT_EQ(view->GetSheet()->GetPageCount(), 3);
    ShootPages(child, view->GetSheet(), QStringLiteral("tones_dtmf_system"));
    view->GetSheet()->SetActivePage(2);
    display_->Flush();
    QStringList texts;
    for (QLineEdit* edit : display_->WidgetFor(view->GetSheet()->GetPage(2)->m_hWnd)->findChildren<QLineEdit*>())
        texts << edit->text().trimmed();
    // The value is expected with three decimals, so a change in the number format fails here even
    // if the stored value is the same.
    EXPECT_TRUE(texts.contains(QStringLiteral("2.500"))) << texts.join(QLatin1Char('|')).toStdString();

    ::SendMessage(child->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_UI_VIEW_TABLE, 0), 0);
    win::PumpMessages();
    display_->Flush();
    EXPECT_NE(DYNAMIC_DOWNCAST(CDtmfSysTblVw, child->GetActiveView()), nullptr);
    Save(display_->Grab(child->m_hWnd), QStringLiteral("tones_dtmf_system_table.png"));
}

TEST_F(TonesScreenshotTest, TheDtmfCallWindow)
{
    CUiMChWnd* child = Open(ID_FUNC_DTMFCALL);
    ASSERT_NE(child, nullptr);
    auto* view = DYNAMIC_DOWNCAST(CDtmfCallRecVw, child->GetActiveView());
    ASSERT_NE(view, nullptr);
    // This view holds one dialog and no property sheet, so ShootPages does not apply and the label
    // check and the picture are done directly.
    QWidget* dialog = display_->WidgetFor(view->GetDialog()->m_hWnd);
    ASSERT_NE(dialog, nullptr);
    QStringList texts;
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) texts << edit->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("DTMF Call 1"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("12345678"))) << texts.join(QLatin1Char('|')).toStdString();
    ExpectLabelsWhole(dialog);
    const QImage image = display_->Grab(child->m_hWnd);
    ASSERT_FALSE(image.isNull());
    Save(image, QStringLiteral("tones_dtmf_call.png"));

    ::SendMessage(child->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_UI_VIEW_TABLE, 0), 0);
    win::PumpMessages();
    display_->Flush();
    EXPECT_NE(DYNAMIC_DOWNCAST(CDtmfCallTblVw, child->GetActiveView()), nullptr);
    Save(display_->Grab(child->m_hWnd), QStringLiteral("tones_dtmf_call_table.png"));
}

// A Main-head JX codeplug in the Russian alias mode: four phone systems, a
// phone list of three names.
class PhoneScreenshotTest : public TonesScreenshotTest {
protected:
    pilvantest::PilvanModel Model() const override
    {
        pilvantest::PilvanModel model;
        model.russian = true;
        return model;
    }
    void Edit(CTavikDoc& doc) override
    {
        using pilvantest::Set;
        pilvantest::SetVersionThree(doc);
        const Am_Object mdf = pilvantest::Part(doc, MDF_PART);
        mdf.Get_Object(MDF_ERGOTYPE).Set(SLOT_LIST_INDEX, 4);
        mdf.Get_Object(MDF_LTR_CAPABLE).Set(SLOT_VALUE, true);
        // Adds records only until there are two, so it does nothing if the codeplug already has
        // them. The phone system test later chooses an entry of personality 1.
        const CDbRecSet jx(pilvantest::Part(doc, 5100));
        while (jx.GetNumberOfRecords() < 2) ASSERT_TRUE(jx.AddRecordsAtEnd(1));
        const CDbRecSet systems = Set(doc, PHNSYS_RECSET);
        // Three more records beside the first give the four systems.
        ASSERT_TRUE(systems.AddRecordsAtEnd(3));
        // Records count from 1 and grid rows from 0. The code set on record 1 is expected in row 0
        // of the table, and the type set on record 2 in row 1.
        systems.GetRecord(1).Get_Object(PHNSYS_ACCESS_CODE).Set(SLOT_VALUE, std::string("*71#"));
        systems.GetRecord(1).Get_Object(PHNSYS_DEACCESS_CODE).Set(SLOT_VALUE, std::string("#"));
        systems.GetRecord(2).Get_Object(PHNSYS_ACC_DEACC_TYPE).Set(SLOT_LIST_INDEX, 2);
        const CDbRecSet phones = Set(doc, PHONELIST_RECSET);
        ASSERT_TRUE(phones.AddRecordsAtEnd(2));
        // Each pair is a number and its name. The window test compares rows 0 and 2 with the first
        // and last pair, so change them together.
        const char* const entries[][2] = {{"555-1234", "ДИСПЕТЧЕР"}, {"P0#", "ГАРАЖ"}, {"8-800-2000", "OFFICE"}};
        // The loop counts records from 1, hence entries[r - 1]: record 3 gets "8-800-2000" and
        // "OFFICE". Two records were added to the one already there, so record 3 exists.
        for (int r = 1; r <= 3; ++r) {
            phones.GetRecord(r).Get_Object(PHONELIST_NUMBER).Set(SLOT_VALUE, std::string(entries[r - 1][0]));
            phones.GetRecord(r).Get_Object(PHONELIST_ALIAS).Set(SLOT_VALUE, std::string(entries[r - 1][1]));
        }
    }
    // Returns the texts of one row, one string for each column. A cell without an item gives an
    // empty string, so the later columns keep their positions. A null root or a missing table
    // gives an empty list.
    static QStringList GridRow(QWidget* root, int row)
    {
        QStringList texts;
        if (auto* table = root ? root->findChild<QTableWidget*>() : nullptr)
            for (int c = 0; c < table->columnCount(); ++c)
                texts << (table->item(row, c) ? table->item(row, c)->text() : QString());
        return texts;
    }
};

TEST_F(PhoneScreenshotTest, TheFunctionMenuOffersThePhoneWindowsAndTheCallList)
{
    const QStringList items = FunctionMenu();
    for (const char* item : {u8"Вызов/Список вызовов\tCtrl+Alt+C", u8"Телефон/Список\tCtrl+Alt+L",
                             u8"Телефон/Система\tCtrl+Alt+Y"})
        EXPECT_TRUE(items.contains(Utf8(item))) << item << " " << items.join(QLatin1Char('|')).toStdString();
}

TEST_F(PhoneScreenshotTest, ThePhoneSystemWindow)
{
    CUiMChWnd* child = Open(ID_FUNC_PHNSYS);
    ASSERT_NE(child, nullptr);
    auto* view = DYNAMIC_DOWNCAST(CPhnSysRecVw, child->GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetSheet()->GetPageCount(), 3);
    // The first system on the base channel of JX personality 1.
    view->GetSheet()->SetActivePage(2);
    // The control is on page 2, so that page is activated first. The choice is made before
    // ShootPages, so that the picture of the page shows it.
    ASSERT_TRUE(win::input::ChooseItemText(::GetDlgItem(view->GetSheet()->GetPage(2)->m_hWnd, 9640),
                                           "Транкинг JX-1"));
    ShootPages(child, view->GetSheet(), QStringLiteral("tones_phone_system"));
    view->GetSheet()->SetActivePage(0);
    display_->Flush();
    QStringList texts;
    for (QLineEdit* edit : display_->WidgetFor(view->GetSheet()->GetPage(0)->m_hWnd)->findChildren<QLineEdit*>())
        texts << edit->text();
    // This is the access code that Edit gave to the first system.
    EXPECT_TRUE(texts.contains(QStringLiteral("*71#"))) << texts.join(QLatin1Char('|')).toStdString();

    ::SendMessage(child->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_UI_VIEW_TABLE, 0), 0);
    win::PumpMessages();
    display_->Flush();
    EXPECT_NE(DYNAMIC_DOWNCAST(CPhnSysTblVw, child->GetActiveView()), nullptr);
    // The user widens the window for a good part of the table.
    ::MoveWindow(frame_->m_hWnd, 0, 0, 1280, 800, TRUE);
    win::PumpMessages();
    display_->Flush();
    // The main frame was widened to 1280 first, so that a child window 1180 wide fits into it.
    Resize(ID_FUNC_PHNSYS, 1180, 240);
    QWidget* frame = display_->WidgetFor(child->m_hWnd);
    ASSERT_NE(frame->findChild<QTableWidget*>(), nullptr);
    EXPECT_EQ(frame->findChild<QTableWidget*>()->columnCount(), 19);
    // value() gives an empty string when the row is shorter than expected, so a missing table
    // fails the comparison and does not crash the test.
    EXPECT_EQ(GridRow(frame, 0).value(0), QStringLiteral("*71#"));
    // Column 4 shows the access type as words. Edit set list index 2 on the second system, which
    // is row 1.
    EXPECT_EQ(GridRow(frame, 1).value(4), Utf8(u8"Авто с задержкой"));
    Save(display_->Grab(child->m_hWnd), QStringLiteral("tones_phone_system_table.png"));
}

TEST_F(PhoneScreenshotTest, ThePhoneListWindow)
{
    CUiMChWnd* child = Open(ID_FUNC_PHONELIST);
    ASSERT_NE(child, nullptr);
    // The phone list opens directly in its table view, so no view switch is needed here.
    auto* view = DYNAMIC_DOWNCAST(CPhoneListTblView, child->GetActiveView());
    ASSERT_NE(view, nullptr);
    QWidget* frame = display_->WidgetFor(child->m_hWnd);
    // The whole row is compared, so the table must have exactly these two columns, number first.
    EXPECT_EQ(GridRow(frame, 0), (QStringList{QStringLiteral("555-1234"), Utf8(u8"ДИСПЕТЧЕР")}));
    EXPECT_EQ(GridRow(frame, 2), (QStringList{QStringLiteral("8-800-2000"), QStringLiteral("OFFICE")}));
    const QImage image = display_->Grab(child->m_hWnd);
    ASSERT_FALSE(image.isNull());
    Save(image, QStringLiteral("tones_phone_list.png"));
}

TEST_F(PhoneScreenshotTest, TheCallListWindow)
{
    CUiMChWnd* child = Open(ID_FUNC_CALLLIST);
    ASSERT_NE(child, nullptr);
    auto* view = DYNAMIC_DOWNCAST(CCallListTblView, child->GetActiveView());
    ASSERT_NE(view, nullptr);
    // Calls added and renamed while the window is open show at once.
    auto* doc = DYNAMIC_DOWNCAST(CTavikDoc, child->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    // The changes below go to the document directly and not through a window, so its context is
    // made current first.
    doc->MakeContextCurrent();
    ASSERT_TRUE(pilvantest::Set(*doc, PILVANCALL_RECSET).AddRecordsAtEnd(1));
    ASSERT_TRUE(pilvantest::Set(*doc, DTMFCALL_RECSET).AddRecordsAtEnd(1));
    // Counted after the addition, so the number is also the index of the new last record. SetUp
    // left two Pilvan calls, which makes this one the third.
    const int pilvanCalls = pilvantest::Set(*doc, PILVANCALL_RECSET).GetNumberOfRecords();
    pilvantest::Call(*doc, pilvanCalls, PILVANCALL_NAME).Set(SLOT_VALUE, std::string("БРИГАДА"));
    // The renaming is done by now. Waiting messages are handled and the display flushed before the
    // grid is read, without reopening the window.
    win::PumpMessages();
    display_->Flush();
    QWidget* frame = display_->WidgetFor(child->m_hWnd);
    QStringList rows;
    // Each row is joined into one string such as "БРИГАДА|Pilvan", so that name and type are
    // checked as a pair and the position of the row does not matter.
    for (int r = 0; r < view->GetDialog()->GetNoOfRows(); ++r) rows << GridRow(frame, r).join(QLatin1Char('|'));
    EXPECT_TRUE(rows.contains(Utf8(u8"БРИГАДА|Pilvan"))) << rows.join(QLatin1Char(';')).toStdString();
    // The added DTMF call was not renamed, so it is expected under the name it got when it was
    // created.
    EXPECT_TRUE(rows.contains(QStringLiteral("DTMF Call 2|DTMF"))) << rows.join(QLatin1Char(';')).toStdString();
    const QImage image = display_->Grab(child->m_hWnd);
    ASSERT_FALSE(image.isNull());
    Save(image, QStringLiteral("tones_call_list.png"));
}

}} // namespace
} // namespace qtd::test
