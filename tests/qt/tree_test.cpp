// The framework's tree view on the screen: several items selected in the
// order the user chose them, and a drag onto another item that the view
// accepts or refuses.
#include "app_window_fixture.h"

#include "platform/qt/qt_text.h"
#include "platform/qt/qt_widgets.h"
#include "platform/mfc/mfc_frame.h"
#include "platform/db/db_user_set.h"
#include "platform/ud/ud_tree.h"
#include "platform/ui/ui_tree.h"
#include "platform/win/input.h"

#include <QDropEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>
#include <QMimeData>
#include <QTreeWidgetItemIterator>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qtd::test {
namespace { namespace TAVIK_TEST_FILE {

// A view whose items may be dragged onto the one item called the zone list.
class ZoneTree : public CUiTreeViewEx {
public:
    HTREEITEM zones = nullptr;
    std::vector<HTREEITEM> dropped;
    HTREEITEM droppedOn = nullptr;

    BOOL CanDragItem(HTREEITEM) override { return TRUE; }
    bool anywhere = false; // every item takes the drag
    BOOL CanInProcDragItemBeDroppedOn(CUiDragData*, HTREEITEM target, DWORD) override { return anywhere || target == zones; }
    BOOL OnDrop(CUiDragData* data, DROPEFFECT effect, CPoint point) override
    {
        if (effect != DROPEFFECT_MOVE) return FALSE;
        droppedOn = HitTest(point);
        dropped = data->m_items;
        return TRUE;
    }
};

class TreeViewTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        frame_ = new CFrameWnd;
        ASSERT_TRUE(frame_->Create(nullptr, "Дерево", WS_OVERLAPPEDWINDOW | WS_VISIBLE));
        view_ = new ZoneTree;
        ASSERT_TRUE(view_->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), frame_, AFX_IDW_PANE_FIRST));
        first_ = view_->AddTailNode("Персональность 1", TVI_ROOT, FALSE, nullptr);
        second_ = view_->AddTailNode("Персональность 2", TVI_ROOT, FALSE, nullptr);
        view_->zones = view_->AddTailNode("Распределение персональностей по зонам", TVI_ROOT, FALSE, nullptr);
        tree_ = WidgetOf<TreeBox>(view_->GetTreeCtrl().m_hWnd);
        ASSERT_NE(tree_, nullptr);
        dragData_.setData(QStringLiteral("application/x-tavik-tree-drag"), QByteArray("1"));
    }
    QTreeWidgetItem* ItemOf(HTREEITEM h)
    {
        for (int i = 0; i < tree_->topLevelItemCount(); ++i)
            if (TreeBox::ItemHandle(tree_->topLevelItem(i)) == h) return tree_->topLevelItem(i);
        return nullptr;
    }
    // 78 items more, in a window 300 pixels high: a tree that scrolls.
    QScrollBar* ScrollingTree()
    {
        for (int i = 3; i <= 80; ++i) view_->AddTailNode(("Персональность " + std::to_string(i)).c_str(), TVI_ROOT, FALSE, nullptr);
        D().Flush();
        QWidget* window = tree_->window();
        window->resize(300, 300);
        window->show();
        QCoreApplication::processEvents();
        return tree_->verticalScrollBar();
    }
    // The drag coming into the tree, and moved to `y` in it, as Qt's drag
    // delivers it (true: the tree takes it there).
    void DragEnter()
    {
        QDragEnterEvent enter(QPoint(40, 150), Qt::MoveAction | Qt::CopyAction, &dragData_, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree_->viewport(), &enter);
    }
    bool DragMove(int y)
    {
        QDragMoveEvent event(QPoint(40, y), Qt::MoveAction | Qt::CopyAction, &dragData_, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree_->viewport(), &event);
        return event.isAccepted();
    }
    // Drags what the view holds over an item and drops it there, as Qt's
    // drag delivers it to the tree.
    bool DragOver(HTREEITEM target, bool drop)
    {
        QMimeData data;
        data.setData(QStringLiteral("application/x-tavik-tree-drag"), QByteArray("1"));
        const QPointF at = tree_->visualItemRect(ItemOf(target)).center();
        QDragEnterEvent enter(at.toPoint(), Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree_->viewport(), &enter);
        if (!enter.isAccepted()) return false;
        QDragMoveEvent move(at.toPoint(), Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree_->viewport(), &move);
        if (!drop || !move.isAccepted()) return move.isAccepted();
        QDropEvent dropEvent(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree_->viewport(), &dropEvent);
        return dropEvent.isAccepted();
    }

    CFrameWnd* frame_ = nullptr;
    ZoneTree* view_ = nullptr;
    TreeBox* tree_ = nullptr;
    QMimeData dragData_; // what the tree's own drags carry
    HTREEITEM first_ = nullptr;
    HTREEITEM second_ = nullptr;
};

TEST_F(TreeViewTest, SeveralItemsAreSelectedInTheOrderChosen)
{
    ASSERT_EQ(tree_->selectionMode(), QAbstractItemView::ExtendedSelection);
    tree_->setCurrentItem(ItemOf(second_));
    ItemOf(first_)->setSelected(true); // Ctrl+click on the first
    EXPECT_EQ(view_->GetSelectedItems(), (std::vector<HTREEITEM>{second_, first_}));
}

TEST_F(TreeViewTest, DraggedItemsDropOnlyWhereTheViewTakesThem)
{
    tree_->setCurrentItem(ItemOf(first_));
    D().UserTreeBeginDrag(view_->GetTreeCtrl().m_hWnd, first_);
    ASSERT_NE(view_->GetDragData(), nullptr);
    EXPECT_FALSE(DragOver(second_, false));
    EXPECT_TRUE(DragOver(view_->zones, true));
    EXPECT_EQ(view_->droppedOn, view_->zones);
    EXPECT_EQ(view_->dropped, (std::vector<HTREEITEM>{first_}));
    EXPECT_EQ(view_->GetDragData(), nullptr);
}

// While a drag is over an item that would take it, the item is marked as
// the drop's target, in the model and in the selection's colours on the
// screen; over an item that would not, and once dropped, nothing is marked.
TEST_F(TreeViewTest, TheItemADropWouldGoToIsMarked)
{
    const HWND tree = view_->GetTreeCtrl().m_hWnd;
    const auto marked = [&]() { return view_->GetTreeCtrl().GetDropHilightItem(); };
    tree_->setCurrentItem(ItemOf(first_));
    D().UserTreeBeginDrag(tree, first_);
    ASSERT_NE(view_->GetDragData(), nullptr);
    EXPECT_TRUE(DragOver(view_->zones, false));
    EXPECT_EQ(marked(), view_->zones);
    D().Flush();
    const QBrush highlight = tree_->palette().brush(QPalette::Highlight);
    EXPECT_EQ(ItemOf(view_->zones)->background(0), highlight);
    EXPECT_NE(ItemOf(second_)->background(0), highlight);
    EXPECT_FALSE(DragOver(second_, false));
    EXPECT_EQ(marked(), nullptr);
    D().Flush();
    EXPECT_NE(ItemOf(view_->zones)->background(0), highlight);
    // Out of the tree and back: the mark goes and comes again.
    EXPECT_TRUE(DragOver(view_->zones, false));
    QDragLeaveEvent leave;
    QApplication::sendEvent(tree_->viewport(), &leave);
    EXPECT_EQ(marked(), nullptr);
    EXPECT_TRUE(DragOver(view_->zones, true));
    EXPECT_EQ(view_->droppedOn, view_->zones);
    EXPECT_EQ(marked(), nullptr);
    D().Flush();
    EXPECT_NE(ItemOf(view_->zones)->background(0), highlight);
}

// A drag held still near the top edge of a tree scrolled to its end keeps
// scrolling it up, step after step, without the pointer moving; moved to the
// middle, the tree stays where it is.
TEST_F(TreeViewTest, ADragHeldAtTheTopEdgeScrollsTheTree)
{
    QScrollBar* bar = ScrollingTree();
    ASSERT_GT(bar->maximum(), 10);
    bar->setValue(bar->maximum());
    tree_->setCurrentItem(ItemOf(first_));
    D().UserTreeBeginDrag(view_->GetTreeCtrl().m_hWnd, first_);
    ASSERT_NE(view_->GetDragData(), nullptr);
    // Waits, taking the events, until the tree is scrolled up to `value`
    // or further (false when it never is).
    const auto scrolledTo = [&](int value) {
        QElapsedTimer waited;
        waited.start();
        while (bar->value() > value && waited.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return bar->value() <= value;
    };
    DragEnter();
    const int end = bar->value();
    DragMove(1);
    // Step after step, the pointer held still.
    EXPECT_TRUE(scrolledTo(end - 10)) << bar->value();
    // Held in the middle: no more steps.
    DragMove(tree_->viewport()->height() / 2);
    QCoreApplication::processEvents();
    const int held = bar->value();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5 * CUiTreeViewEx::kDragScrollInterval) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(bar->value(), held);
    // Back at the edge, on to the top.
    DragMove(0);
    EXPECT_TRUE(scrolledTo(0)) << bar->value();
    view_->CancelDrag();
}

// A drag given up while it marks its target and scrolls the tree, at the
// top edge: by Escape, by the tree losing the focus, by the program losing
// the activation. Nothing stays marked, the steps end, and what comes after
// (a tick, a move, a drop) marks, scrolls and drops nothing.
TEST_F(TreeViewTest, ADragGivenUpMarksScrollsAndDropsNothingAfter)
{
    QScrollBar* bar = ScrollingTree();
    ASSERT_GT(bar->maximum(), 10);
    view_->anywhere = true;
    const HWND tree = view_->GetTreeCtrl().m_hWnd;
    QWidget* window = tree_->window();
    const auto marked = [&]() { return view_->GetTreeCtrl().GetDropHilightItem(); };
    const auto takeEventsFor = [](int ms) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    const struct Road {
        const char* what;
        std::function<void()> giveUp;
    } roads[] = {
        {"Escape",
         [&] {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(tree_, &escape);
         }},
        {"the focus elsewhere", [&] { ASSERT_TRUE(win::input::Focus(frame_->m_hWnd)); }},
        {"the activation elsewhere", [&] { QApplication::setActiveWindow(nullptr); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(win::input::Focus(tree));
        D().Flush();
        bar->setValue(bar->maximum());
        tree_->setCurrentItem(ItemOf(first_));
        D().UserTreeBeginDrag(tree, first_);
        ASSERT_NE(view_->GetDragData(), nullptr);
        DragEnter();
        // Held at the top edge: the item under it marked, the tree scrolling.
        const int end = bar->value();
        EXPECT_TRUE(DragMove(1));
        QElapsedTimer waited;
        waited.start();
        while (bar->value() > end - 3 && waited.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ASSERT_LE(bar->value(), end - 3);
        ASSERT_NE(marked(), nullptr);

        road.giveUp();
        D().Flush();
        EXPECT_EQ(view_->GetDragData(), nullptr);
        EXPECT_EQ(marked(), nullptr);
        // The ticks that would have come: no step, no mark.
        const int held = bar->value();
        takeEventsFor(5 * CUiTreeViewEx::kDragScrollInterval);
        EXPECT_EQ(bar->value(), held);
        EXPECT_EQ(marked(), nullptr);
        // A move and a drop after it: refused, nothing marked or dropped.
        EXPECT_FALSE(DragMove(1));
        EXPECT_FALSE(DragMove(tree_->viewport()->height() / 2));
        QDropEvent drop(QPointF(40, tree_->viewport()->height() / 2), Qt::MoveAction | Qt::CopyAction, &dragData_,
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree_->viewport(), &drop);
        EXPECT_FALSE(drop.isAccepted());
        takeEventsFor(3 * CUiTreeViewEx::kDragScrollInterval);
        EXPECT_EQ(bar->value(), held);
        EXPECT_EQ(marked(), nullptr);
        EXPECT_EQ(view_->droppedOn, nullptr);
        D().Flush();
        for (int i = 0; i < tree_->topLevelItemCount(); ++i)
            EXPECT_NE(tree_->topLevelItem(i)->background(0), tree_->palette().brush(QPalette::Highlight)) << i;
    }
}

// The changes the model makes to a tree between two passes of the event
// loop (an edit of a record set adds, removes and renames many items, one
// message each) are drawn together at the next pass, and only where they
// are: an item that did not change is not drawn again (a mark left on it
// stays), and every item the model kept keeps its item on the screen.
TEST_F(TreeViewTest, ChangesAreDrawnTogetherAtTheNextPassAndOnlyWhereTheyAre)
{
    for (int i = 3; i <= 80; ++i) view_->AddTailNode(("Персональность " + std::to_string(i)).c_str(), TVI_ROOT, FALSE, nullptr);
    D().Flush();
    CTreeCtrl& ctrl = view_->GetTreeCtrl();
    const auto modelItems = [&] {
        std::vector<HTREEITEM> items;
        for (HTREEITEM h = ctrl.GetRootItem(); h; h = ctrl.GetNextSiblingItem(h)) items.push_back(h);
        return items;
    };
    const auto screenItems = [&] {
        std::vector<HTREEITEM> items;
        for (int i = 0; i < tree_->topLevelItemCount(); ++i) items.push_back(TreeBox::ItemHandle(tree_->topLevelItem(i)));
        return items;
    };
    const std::vector<HTREEITEM> before = modelItems();
    ASSERT_EQ(screenItems(), before);
    std::map<HTREEITEM, QTreeWidgetItem*> drawn;
    for (HTREEITEM h : before) drawn[h] = ItemOf(h);
    // A mark on an item that will not change.
    const HTREEITEM untouched = before[40];
    ItemOf(untouched)->setText(0, Utf8(u8"нарисовано раньше"));

    // One edit's worth of changes: a new first item, a rename, a delete,
    // and every later item renamed.
    const HTREEITEM added = view_->InsertNode("Новая", TVI_ROOT, TVI_FIRST, FALSE, nullptr);
    ASSERT_NE(added, nullptr);
    view_->DeleteNode(before[20]);
    for (size_t i = 50; i < before.size(); ++i) ctrl.SetItemText(before[i], ("Запись " + std::to_string(i)).c_str());
    EXPECT_EQ(screenItems(), before) << "drawn before the pass";

    QCoreApplication::processEvents();
    const std::vector<HTREEITEM> after = modelItems();
    ASSERT_EQ(screenItems(), after);
    for (HTREEITEM h : after) {
        const QString text = ItemOf(h)->text(0);
        if (h == untouched)
            EXPECT_EQ(text, Utf8(u8"нарисовано раньше"));
        else
            EXPECT_EQ(text, FromCp(ctrl.GetItemText(h).str()));
        if (h != added) {
            EXPECT_EQ(ItemOf(h), drawn.at(h)) << "an item kept by the model was built anew";
        }
    }
}

// The program's own tree of the richest codeplug of the tests, on the screen.
class RichestTreeTest : public RichestCodeplugTest {
protected:
    void SetUp() override
    {
        RichestCodeplugTest::SetUp();
        if (HasFatalFailure()) return;
        CUiMChWnd* child = Child(32840);
        ASSERT_NE(child, nullptr);
        tree_ = dynamic_cast<CudTreeVw*>(child->GetActiveView());
        ASSERT_NE(tree_, nullptr);
    }
    void Settle()
    {
        win::PumpMessages();
        display_->Flush();
    }
    // The record-set nodes of the tree, wherever they are.
    std::vector<HTREEITEM> RecSetNodes() const
    {
        std::vector<HTREEITEM> nodes;
        const CTreeCtrl& ctrl = tree_->GetTreeCtrl();
        std::function<void(HTREEITEM)> walk = [&](HTREEITEM item) {
            for (HTREEITEM c = ctrl.GetChildItem(item); c; c = ctrl.GetNextSiblingItem(c)) {
                if (tree_->IsRecSetNode(c)) nodes.push_back(c);
                walk(c);
            }
        };
        walk(TVI_ROOT);
        return nodes;
    }

    CudTreeVw* tree_ = nullptr;
};

// Every record-set node of the program's tree (each record set of the
// richest model) follows an insert and a delete at its first record, made
// as a window makes them: once per edit (no node brought up to date twice),
// in place (the first record's node is the second's after the insert, and
// the first's again after the delete; one node added, one removed), each
// node carrying its record's number and its name as a fresh listing names
// it, the screen showing the same, and the selected record and the
// unfolded node staying so.
TEST_F(RichestTreeTest, EveryRecordSetNodeFollowsAnEditAtItsFirstRecordOnceInPlace)
{
    const std::vector<HTREEITEM> nodes = RecSetNodes();
    ASSERT_GE(nodes.size(), 10u);
    CTreeCtrl& ctrl = tree_->GetTreeCtrl();
    auto* screen = dynamic_cast<TreeBox*>(display_->WidgetFor(ctrl.m_hWnd));
    ASSERT_NE(screen, nullptr);
    // The screen's item of a model item.
    const auto shown = [&](HTREEITEM h) -> QTreeWidgetItem* {
        for (QTreeWidgetItemIterator it(screen); *it; ++it)
            if (TreeBox::ItemHandle(*it) == h) return *it;
        return nullptr;
    };
    int edited = 0;
    for (HTREEITEM node : nodes) {
        CudTreeRecSetNodeInfo* info = tree_->GetNodeRecSetInfo(node);
        const CDbRecSet set = tree_->GetNodeRecSet(node);
        SCOPED_TRACE("record set " + std::to_string(info->GetPartKey()));
        ASSERT_TRUE(set.Valid());
        if (!set.CanAdd(1) || set.GetNumberOfRecords() < 2) continue;
        ++edited;
        ctrl.Expand(node, TVE_EXPAND);
        ASSERT_TRUE(ctrl.SelectItem(ctrl.GetNextSiblingItem(ctrl.GetChildItem(node))));
        const HTREEITEM selected = ctrl.GetSelectedItem();
        const HTREEITEM first = ctrl.GetChildItem(node);
        for (bool insert : {true, false}) {
            SCOPED_TRACE(insert ? "an insert at record 1" : "a delete at record 1");
            const CudTreeVw::RecNodeCounts before = tree_->GetRecNodeCounts();
            {
                CDbUserAction action;
                ASSERT_TRUE(insert ? set.InsertRecords(1, 1) : set.DeleteRecords(1, 1));
            }
            Settle();
            const CudTreeVw::RecNodeCounts after = tree_->GetRecNodeCounts();
            EXPECT_LE(after.refreshes - before.refreshes, nodes.size());
            EXPECT_EQ(after.added - before.added, insert ? 1u : 0u);
            EXPECT_EQ(after.removed - before.removed, insert ? 0u : 1u);
            EXPECT_EQ(ctrl.GetChildItem(node) == first, !insert) << "the first record's node";
            int n = 0;
            for (HTREEITEM c = ctrl.GetChildItem(node); c; c = ctrl.GetNextSiblingItem(c)) {
                ++n;
                EXPECT_EQ(tree_->GetNodeRecNum(c), n);
                const std::string name = info->RecordName(set.GetRecord(n), n);
                EXPECT_EQ(ctrl.GetItemText(c).str(), name) << n;
                QTreeWidgetItem* item = shown(c);
                ASSERT_NE(item, nullptr) << n;
                EXPECT_EQ(item->text(0), FromCp(name)) << n;
                EXPECT_EQ(item->parent(), shown(node)) << n;
            }
            EXPECT_EQ(n, set.GetNumberOfRecords());
            EXPECT_EQ(tree_->GetNodeRecNum(insert ? ctrl.GetNextSiblingItem(ctrl.GetChildItem(node)) : ctrl.GetChildItem(node)),
                      insert ? 2 : 1);
            EXPECT_EQ(ctrl.GetSelectedItem(), selected);
            EXPECT_TRUE(ctrl.GetItemState(node, TVIS_EXPANDED) & TVIS_EXPANDED);
            EXPECT_TRUE(shown(node)->isExpanded());
        }
    }
    EXPECT_GE(edited, 8);
}

}} // namespace
} // namespace qtd::test
