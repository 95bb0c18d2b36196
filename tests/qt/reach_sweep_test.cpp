// Every window with a table, in each of its views, as a technician reaches
// it with the mouse: on the main window of a 1024x768 screen, and in a
// window made small. The grid lies inside its window with its scroll bars in
// sight, and they bring the last row and the last column into sight; every
// control of every page is in sight, or brought into sight by the scroll
// bars of the form around it. The richest codeplug of the tests (a hundred
// conventional personalities, every signalling system) fills the tables.
#include "app_window_fixture.h"

#include "document/cmd_enable.h"
#include "platform/mfc/mfc_dialog.h"
#include "platform/qt/qt_widgets.h"
#include "platform/qt/qt_window_dump.h"
#include "platform/ui/ui_frames.h"
#include "platform/win/codepage.h"
#include "platform/win/window.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace qtd::test {
namespace { namespace TAVIK_TEST_FILE {

struct Window {
    UINT id;
    const char* name;
    bool records; // a record view and a table view; otherwise a grid only
};

std::ostream& operator<<(std::ostream& out, const Window& w) { return out << w.name; }

const Window kWindows[] = {
    {ID_FEAT_CNV_PERS, "ConventionalPersonality", true},
    {ID_FEAT_LTR_PERS, "JxPersonality", true},
    {ID_FEAT_LTR_SITE, "JxSite", true},
    {ID_FEAT_ZUV_SYS, "ZuvSystem", true},
    {ID_FEAT_ZUV_CALL, "ZuvCall", true},
    {ID_FEAT_ZUV_MESSAGE, "ZuvMessage", true},
    {ID_FEAT_ZUV_STATUS, "ZuvStatus", true},
    {ID_FEAT_PILVAN_CALL, "PilvanCall", true},
    {ID_FEAT_DTMF_CALL, "DtmfCall", true},
    {ID_FEAT_PHONE_SYS, "PhoneSystem", true},
    {ID_FEAT_SCAN, "ScanList", true},
    {ID_FEAT_ONE_TOUCH, "OneTouchCalls", false},
    {ID_FEAT_CALL_LIST, "CallList", false},
    {ID_FEAT_PHONE_LIST, "PhoneList", false},
};

// The form a control scrolls in (the scrolled area around a sheet, form or
// table inside a view), or null.
QScrollArea* FormAround(QWidget* control, QWidget* client)
{
    for (QWidget* w = control->parentWidget(); w && w != client; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) return area;
    return nullptr;
}

// Whether the part of a widget in sight is as large as `size`, give or take
// the pixel that rounding dialog units to pixels may take off an edge.
bool SightCovers(const QWidget* widget, const QSize& size)
{
    const QRect sight = PartInSight(widget);
    return widget->isVisible() && sight.width() + 1 >= size.width() && sight.height() + 1 >= size.height();
}

bool WhollyInSight(const QWidget* widget)
{
    return SightCovers(widget, widget->size());
}

// The form's scroll bars moved as far as it takes to bring a part of a
// widget into sight (as much of it as the form shows).
void BringIntoSight(QScrollArea* form, const QWidget* widget, const QRect& part)
{
    if (!form) return;
    const QPoint middle = widget->mapTo(form->widget(), part.center());
    form->ensureVisible(middle.x(), middle.y(), part.width() / 2, part.height() / 2);
}

class WindowReach : public RichestCodeplugTest, public ::testing::WithParamInterface<Window> {
protected:

    QMdiSubWindow* SubOf(CUiMChWnd* child) const
    {
        for (QWidget* w = display_->WidgetFor(child->m_hWnd); w; w = w->parentWidget())
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) return sub;
        return nullptr;
    }

    // The windows of the model under the frame that the screen shows.
    std::vector<HWND> ShownControls(HWND frame) const
    {
        std::vector<HWND> shown;
        std::function<void(HWND)> walk = [&](HWND h) {
            const win::Window* w = win::WindowFromHandle(h);
            if (!w || !w->Visible()) return;
            QWidget* widget = display_->WidgetFor(h);
            if (h != frame && widget && widget->isVisible() && w->kind != win::Kind::Dialog &&
                w->kind != win::Kind::Generic && w->kind != win::Kind::Frame)
                shown.push_back(h);
            for (HWND c : w->children) walk(c);
        };
        walk(frame);
        return shown;
    }

    // A control is in sight, or its form's scroll bars (in sight
    // themselves) bring it whole into sight.
    void ExpectReachable(HWND control, QWidget* client, const std::string& where)
    {
        QWidget* widget = display_->WidgetFor(control);
        const win::Window* w = win::WindowFromHandle(control);
        SCOPED_TRACE(where + ": control " + std::to_string(w->id) + " " + win::KindName(w->kind) + " \"" +
                     win::Cp1251ToUtf8(w->text) + "\"");
        if (QScrollArea* form = FormAround(widget, client)) {
            // The form lies in the window, its scroll bars where the window shows them.
            EXPECT_TRUE(WhollyInSight(form));
            const QSize panel = form->widget()->size(), view = form->viewport()->size();
            EXPECT_EQ(panel.width() > view.width(), form->horizontalScrollBar()->isVisible());
            EXPECT_EQ(panel.height() > view.height(), form->verticalScrollBar()->isVisible());
            for (const QScrollBar* bar : {form->horizontalScrollBar(), form->verticalScrollBar()})
                if (bar->isVisible()) {
                    EXPECT_TRUE(WhollyInSight(bar));
                }
            BringIntoSight(form, widget, widget->rect());
            EXPECT_TRUE(SightCovers(widget, widget->size().boundedTo(view)))
                << "in sight " << PartInSight(widget).width() << "x" << PartInSight(widget).height();
            form->horizontalScrollBar()->setValue(0);
            form->verticalScrollBar()->setValue(0);
        } else {
            EXPECT_TRUE(WhollyInSight(widget));
        }
    }

    // A grid that fills its form lies whole in sight; a grid on a page
    // larger than the window is brought into sight by the form's scroll
    // bars. Its own scroll bars show when it needs them, and bring its last
    // row and column into sight.
    void ExpectGridReachable(QTableWidget* grid, QWidget* client, const std::string& where)
    {
        SCOPED_TRACE(where + ": a grid of " + std::to_string(grid->rowCount()) + " rows, " +
                     std::to_string(grid->columnCount()) + " columns");
        QScrollArea* form = FormAround(grid, client);
        if (!form || form->widget()->size() == form->viewport()->size()) {
            EXPECT_TRUE(WhollyInSight(grid)) << "the grid is cut by its window";
        }
        QScrollBar* across = grid->horizontalScrollBar();
        QScrollBar* down = grid->verticalScrollBar();
        EXPECT_EQ(across->maximum() > 0, across->isVisible());
        EXPECT_EQ(down->maximum() > 0, down->isVisible());
        // (A grid taller or wider than its form: its bar as far as the form shows.)
        const QSize view = form ? form->viewport()->size() : client->size();
        for (QScrollBar* bar : {across, down})
            if (bar->isVisible()) {
                BringIntoSight(form, bar, bar->rect());
                EXPECT_TRUE(SightCovers(bar, bar->size().boundedTo(view))) << (bar == across ? "across" : "down");
            }
        across->setValue(across->maximum());
        down->setValue(down->maximum());
        int lastRow = grid->rowCount() - 1, lastColumn = grid->columnCount() - 1;
        while (lastRow >= 0 && grid->isRowHidden(lastRow)) --lastRow;
        while (lastColumn >= 0 && grid->isColumnHidden(lastColumn)) --lastColumn;
        if (lastRow >= 0 && lastColumn >= 0) {
            const QRect cell = grid->visualRect(grid->model()->index(lastRow, lastColumn));
            BringIntoSight(form, grid->viewport(), cell);
            const QRect sight = PartInSight(grid->viewport());
            const QSize seen = (cell & sight).size(), whole = cell.size().boundedTo(sight.size());
            EXPECT_TRUE(seen.width() + 1 >= whole.width() && seen.height() + 1 >= whole.height())
                << "the last cell is not in sight";
        }
        across->setValue(0);
        down->setValue(0);
        if (form) {
            form->horizontalScrollBar()->setValue(0);
            form->verticalScrollBar()->setValue(0);
        }
    }

    // Every control and grid of the window as it is now, on every page of
    // its sheets. `fitted`: the window as it opened, when it holds all
    // that the page shows without scrolling.
    void ExpectAllReachable(CUiMChWnd* child, const std::string& where, bool fitted)
    {
        QCoreApplication::processEvents();
        QWidget* client = display_->WidgetFor(child->m_hWnd);
        ASSERT_NE(client, nullptr);
        QMdiSubWindow* sub = SubOf(child);
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(sub->mdiArea()->viewport()->rect().contains(sub->geometry())) << where << ": the window leaves its area";
        std::vector<CPropertySheet*> sheets;
        std::vector<HWND> all;
        std::function<void(HWND)> walk = [&](HWND h) {
            all.push_back(h);
            if (const win::Window* w = win::WindowFromHandle(h))
                for (HWND c : w->children) walk(c);
        };
        walk(child->m_hWnd);
        for (HWND h : all)
            if (auto* sheet = DYNAMIC_DOWNCAST(CPropertySheet, CWnd::FromHandlePermanent(h))) sheets.push_back(sheet);
        const auto checkNow = [&](const std::string& page) {
            const std::string here = where + page;
            for (HWND control : ShownControls(child->m_hWnd)) ExpectReachable(control, client, here);
            int grids = 0;
            for (QTableWidget* grid : client->findChildren<QTableWidget*>())
                if (grid->isVisible()) {
                    ExpectGridReachable(grid, client, here);
                    ++grids;
                }
            if (fitted)
                for (QScrollArea* form : client->findChildren<QScrollArea*>())
                    if (form->isVisible()) {
                        EXPECT_FALSE(form->horizontalScrollBar()->isVisible()) << here << ": cut at the right";
                        EXPECT_FALSE(form->verticalScrollBar()->isVisible()) << here << ": cut at the bottom";
                    }
            return grids;
        };
        if (sheets.empty()) {
            const int grids = checkNow("");
            if (!GetParam().records || where.rfind("table", 0) == 0) {
                EXPECT_GT(grids, 0) << where << ": no grid";
            }
            return;
        }
        for (CPropertySheet* sheet : sheets)
            for (int i = 0; i < sheet->GetPageCount(); ++i) {
                sheet->SetActivePage(i);
                win::PumpMessages();
                display_->Flush();
                QCoreApplication::processEvents();
                checkNow(", page " + std::to_string(i + 1));
            }
        sheets.front()->SetActivePage(0);
        display_->Flush();
    }

    // The window as it opened, then made small.
    void ExpectReachableOpenedAndSmall(UINT id, const std::string& view)
    {
        CUiMChWnd* child = Child(id);
        ASSERT_NE(child, nullptr);
        ExpectAllReachable(child, view + " as it opened", true);
        Save(display_->Grab(child->m_hWnd), QStringLiteral("reach_%1_%2.png").arg(QString::fromLatin1(GetParam().name),
                                                                                   QString::fromStdString(view)));
        Resize(id, 480, 300);
        ExpectAllReachable(child, view + " at 480x300", false);
    }
};

TEST_P(WindowReach, TheGridAndEveryControlAreReachedInEachView)
{
    const Window& window = GetParam();
    Command(window.id);
    ASSERT_NE(Child(window.id), nullptr) << "the richest codeplug offers the window";
    if (!window.records) {
        ExpectReachableOpenedAndSmall(window.id, "grid");
        return;
    }
    ExpectReachableOpenedAndSmall(window.id, "record");
    // The table, in a window of the size it opened at.
    ::SendMessage(Child(window.id)->m_hWnd, WM_CLOSE, 0, 0);
    win::PumpMessages();
    Command(window.id);
    SwitchToTable(window.id);
    ExpectReachableOpenedAndSmall(window.id, "table");
}

// What the window dump lists of a grid: its cells (row and column) and
// how many of its scroll bars, each cell inside what is in sight.
class WindowDumpInSight : public RichestCodeplugTest {
protected:
    struct Listed {
        std::set<std::pair<int, int>> cells;
        int bars = 0;
    };
    Listed Look(QTableWidget* grid)
    {
        QCoreApplication::processEvents();
        const QRect view = PartInSight(grid->viewport());
        const QRect sight(grid->viewport()->mapToGlobal(view.topLeft()), view.size());
        static const QRegularExpression cellLine(QStringLiteral(R"re(^cell id=(\d+) (\d+) ".*" (-?\d+) (-?\d+) (\d+) (\d+)$)re"));
        static const QRegularExpression barLine(QStringLiteral(R"re(^scroll-bar id=1000 (down|across) "(\d+)/(\d+)")re"));
        Listed listed;
        for (const QString& l : DescribeScreen(*display_).split(QLatin1Char('\n'))) {
            if (const QRegularExpressionMatch m = cellLine.match(l); m.hasMatch()) {
                listed.cells.insert({m.captured(1).toInt(), m.captured(2).toInt()});
                const QRect r(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
                EXPECT_TRUE(sight.contains(r)) << l.toStdString() << " is not in sight";
            } else if (barLine.match(l).hasMatch()) {
                ++listed.bars;
            }
        }
        return listed;
    }
};

// A table in a small window: only the cells the window shows, and the
// last cell once the grid's bars are at their end.
TEST_F(WindowDumpInSight, ATablesCellsAreThoseItsWindowShows)
{
    Command(ID_FEAT_CNV_PERS);
    SwitchToTable(ID_FEAT_CNV_PERS);
    Resize(ID_FEAT_CNV_PERS, 480, 300);
    auto* grid = display_->WidgetFor(Child(ID_FEAT_CNV_PERS)->m_hWnd)->findChild<QTableWidget*>();
    ASSERT_NE(grid, nullptr);
    Listed listed = Look(grid);
    EXPECT_EQ(listed.bars, 2);
    EXPECT_TRUE(listed.cells.count({0, 0}));
    EXPECT_LT(listed.cells.size(), 100u) << "more cells than a small window shows";
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    listed = Look(grid);
    EXPECT_TRUE(listed.cells.count({grid->rowCount() - 1, grid->columnCount() - 1}));
    EXPECT_FALSE(listed.cells.count({0, 0}));
}

// A grid on a page larger than its small window: the cells the form's
// scroll bars leave out of sight are not listed.
TEST_F(WindowDumpInSight, AGridOnAPageIsListedAsFarAsTheFormShowsIt)
{
    Command(ID_FEAT_LTR_SITE);
    CPropertySheet* sheet = nullptr;
    std::function<void(HWND)> walk = [&](HWND h) {
        if (auto* s = DYNAMIC_DOWNCAST(CPropertySheet, CWnd::FromHandlePermanent(h)); s && !sheet) sheet = s;
        if (const win::Window* w = win::WindowFromHandle(h))
            for (HWND c : w->children) walk(c);
    };
    walk(Child(ID_FEAT_LTR_SITE)->m_hWnd);
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(1); // the repeaters
    Resize(ID_FEAT_LTR_SITE, 480, 260);
    auto* grid = display_->WidgetFor(sheet->GetActivePage()->m_hWnd)->findChild<QTableWidget*>();
    ASSERT_NE(grid, nullptr);
    ASSERT_LT(PartInSight(grid->viewport()).height(), grid->viewport()->height()) << "the grid should be cut by the form";
    const Listed listed = Look(grid);
    EXPECT_TRUE(listed.cells.count({0, 0}));
    EXPECT_FALSE(listed.cells.count({grid->rowAt(grid->viewport()->height() - 1), 0})) << "a row out of sight is listed";
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowReach, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<Window>& info) { return std::string(info.param.name); });

}} // namespace
} // namespace qtd::test
