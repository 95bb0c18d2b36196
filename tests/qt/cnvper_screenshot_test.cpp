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
#include "platform/qt/qt_window_dump.h"
#include "platform/ui/ui_mainfrm.h"
#include "platform/win/registry.h"
#include "platform/qt/qt_widgets.h"
#include "platform/win/window.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableWidget>

#include <cstdlib>
#include <memory>
#include <set>

namespace qtd::test {
namespace { namespace TAVIK_TEST_FILE {

// A JX radio with a display, its personalities and zones as a technician
// would have them.
class PersonalityScreenshot : public AppWindowTest {
protected:
    void SetUp() override
    {
        StartApp();
        if (HasFatalFailure()) return;
        NewCodeplug();

        doc_ = ActiveDocument();
        ASSERT_NE(doc_, nullptr);
        const Am_Object mdf = DbPart(MDF_PART);
        mdf.Get_Object(MDF_LTR_CAPABLE).Set(SLOT_VALUE, true);
        CDbListInfo(mdf.Get_Object(MDF_DISPLAY)).SetIndex(2);
        doc_->GetModelCaps().ltrCapable = 1;
        doc_->GetModelCaps().displayType = 1;
        // A Russian radio: capital Cyrillic aliases are valid.
        doc_->GetModelCaps().russianSupport = 1;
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
    QTabBar* tabs = TabRow(view->GetSheet());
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

// How much of a picture is the red of the invalid mark.
int MarkedPixels(const QImage& image)
{
    const QColor tint = InvalidTintColour(), mark = InvalidMarkColour();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c == tint || c == mark) ++count;
        }
    return count;
}

// An emptied alias is invalid in the model; the screen shows it on its edit,
// on the tab of its page while another page is up, and in its table cell,
// and shows nothing once the alias is given again.
TEST_F(CnvPerWindowsScreenshot, AnInvalidAliasIsMarkedOnItsEditItsTabAndItsCell)
{
    ::SendMessage(frame_->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_FUNC_CNVPER, 0), 0);
    win::PumpMessages();
    auto* view = DYNAMIC_DOWNCAST(CCnvPerSRecVw, Child(ID_FUNC_CNVPER)->GetActiveView());
    ASSERT_NE(view, nullptr);
    Resize(ID_FUNC_CNVPER, 720, 440);
    CPropertySheet* sheet = view->GetSheet();
    sheet->SetActivePage(0);
    display_->Flush();
    const HWND alias = ::GetDlgItem(sheet->GetPage(0)->m_hWnd, 4001);
    ASSERT_NE(alias, nullptr);
    QWidget* edit = display_->WidgetFor(alias);
    ASSERT_NE(edit, nullptr);
    auto* tabs = TabRow(sheet);
    ASSERT_NE(tabs, nullptr);
    const Am_Object field = CDbRecSet(DbPart(CNVPER_RECSET)).GetRecord(1).Get_Object(CNVPER_ALIAS);
    ASSERT_TRUE(field.Valid());

    for (const char* value : {"", "ДЕЖУРНЫЙ", ""}) {
        SCOPED_TRACE(value);
        field.Set(SLOT_VALUE, Am_Value(value));
        win::PumpMessages();
        sheet->SetActivePage(0);
        display_->Flush();
        const bool invalid = !field.Get(SLOT_VALID).AsBool();
        EXPECT_EQ(invalid, std::string(value).empty());
        EXPECT_EQ(win::IsMarkedInvalid(alias), invalid);
        // The picture of the edit agrees with the model's mark.
        const QImage picture = display_->Grab(alias);
        EXPECT_EQ(MarkedPixels(picture) > picture.width() * picture.height() / 4, invalid);
        // Its page's tab is marked, and stays so while another page is up.
        sheet->SetActivePage(1);
        app_->OnIdle(0); // the marks of the pages follow at idle
        display_->Flush();
        EXPECT_EQ(tabs->tabTextColor(0) == InvalidMarkColour(), invalid);
        EXPECT_NE(tabs->tabTextColor(1), InvalidMarkColour());
    }
    sheet->SetActivePage(0);
    display_->Flush();
    Save(display_->Grab(Child(ID_FUNC_CNVPER)->m_hWnd), QStringLiteral("cnvper_invalid_alias.png"));

    // In the table the alias cell of the personality is tinted, no other.
    ::SendMessage(view->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_UI_VIEW_TABLE, 0), 0);
    win::PumpMessages();
    display_->Flush();
    auto* table = DYNAMIC_DOWNCAST(CCnvPerTblVw, Child(ID_FUNC_CNVPER)->GetActiveView());
    ASSERT_NE(table, nullptr);
    auto* grid = display_->WidgetFor(table->GetTable()->m_hWnd)->findChild<QTableWidget*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->item(0, 0)->background().color(), InvalidTintColour());
    EXPECT_NE(grid->item(1, 0)->background().color(), InvalidTintColour());
    EXPECT_NE(grid->item(0, 1)->background().color(), InvalidTintColour());
    field.Set(SLOT_VALUE, Am_Value("ДЕЖУРНЫЙ"));
    win::PumpMessages();
    display_->Flush();
    EXPECT_NE(grid->item(0, 0)->background().color(), InvalidTintColour());
    Save(display_->Grab(Child(ID_FUNC_CNVPER)->m_hWnd), QStringLiteral("cnvper_table_valid_again.png"));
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

// Every control of a wizard page, where the window dump says the screen
// shows it, lies inside the page; a picture of the wizard on that page.
void ExpectControlsInsidePage(Display& display, CPropertyPage& page, int expected)
{
    QWidget* pageWidget = display.WidgetFor(page.m_hWnd);
    ASSERT_NE(pageWidget, nullptr);
    const QRect area(pageWidget->mapToGlobal(QPoint(0, 0)), pageWidget->size());
    std::set<int> ids;
    for (HWND child : win::WindowFromHandle(page.m_hWnd)->children)
        if (::IsWindowVisible(child)) ids.insert(::GetDlgCtrlID(child));
    EXPECT_EQ(static_cast<int>(ids.size()), expected);
    static const QRegularExpression line(QStringLiteral(R"(^control id=(-?\d+) \S+ ".*" (-?\d+) (-?\d+) (\d+) (\d+)$)"));
    int seen = 0;
    for (const QString& l : DescribeScreen(display).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(l);
        if (!m.hasMatch() || !ids.count(m.captured(1).toInt())) continue;
        ++seen;
        const QRect r(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(), m.captured(5).toInt());
        EXPECT_TRUE(area.contains(r)) << l.toStdString() << " is not inside the page at " << area.x() << "," << area.y()
                                      << " " << area.width() << "x" << area.height();
        EXPECT_GT(r.width(), 4) << l.toStdString();
    }
    EXPECT_EQ(seen, expected);
}

TEST_F(PerAsgnmtWindowsScreenshot, EveryControlOfTheWizardsPagesLiesInsideThePage)
{
    // A JX radio with a display: page 1 asks for both kinds of zone; 16
    // conventional zones fill both columns of page 2.
    win::ScopedModalScript script;
    script.Add([&](HWND h) {
        auto* wizard = dynamic_cast<CPerAsgnmtWizardPropertySheet*>(CWnd::FromHandlePermanent(h));
        ASSERT_NE(wizard, nullptr);
        wizard->m_page1.Spin(0).SetPos(16);
        wizard->m_page1.Spin(1).SetPos(0);
        display_->Flush();
        ExpectControlsInsidePage(*display_, wizard->m_page1, 6);
        Save(display_->Grab(h, true), QStringLiteral("perasgnmt_wizard_page1.png"));
        wizard->PressButton(PSBTN_NEXT);
        ASSERT_EQ(wizard->GetActiveIndex(), 1);
        for (int k = 1; k <= 16; ++k) wizard->m_page2.Spin(k)->SetPos(k);
        display_->Flush();
        ExpectControlsInsidePage(*display_, wizard->m_page2, 1 + 3 * 16);
        Save(display_->Grab(h, true), QStringLiteral("perasgnmt_wizard_page2.png"));
        wizard->PressButton(PSBTN_CANCEL);
    });
    Command(33911);
    EXPECT_EQ(script.unexpected, 0);
    EXPECT_TRUE(script.Done());
}

}} // namespace
} // namespace qtd::test
