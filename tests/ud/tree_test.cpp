// The tree of windows: record-set nodes list and follow their records,
// launching opens windows, and records move by drag and drop.
#include "tests/ud/ud_fixture.h"

#include "platform/ui/ui_mainfrm.h"

#include <functional>
#include <map>

using namespace udtest;

namespace { namespace TAVIK_TEST_FILE {

// Runs a tree view in a real frame window against the fixture's document. TestTree lists one
// record set under two nodes, one naming records by a field and one by a text and number, and the
// tests change the document and compare the nodes. Launching a record's node opens a LeafView in
// its own child frame, and dropping nodes moves records in the set. ManyRecordsTreeTest grows the
// set to 40 records to count how many nodes each edit touches. SetUp has to publish the leaf
// template before the tree is opened, because the tree's nodes keep it.
constexpr UINT WND_TREE = 32840;
constexpr UINT WND_RECS = 9030;
constexpr UINT STR_KIND = 9031;

class LeafPage : public CudRecPage {
public:
    LeafPage() : CudRecPage(DLG_REC) {}
    BOOL ConnectDB(int recNum, const CDbParentArray& parents) override
    {
        ConnectCtrl(31, R_NAME, GetRecordAccess(PART_SET, recNum, parents));
        return TRUE;
    }
};

class LeafSheet : public CudRecPSheet {
public:
    explicit LeafSheet(CWnd* parent) : CudRecPSheet(WND_RECS, 0, PART_SET, parent, 1, 0)
    {
        AddPage(new LeafPage);
        Create(parent, WS_CHILD | WS_VISIBLE | WS_THICKFRAME, 0);
    }
    void PostNcDestroy() override
    {
        // The pages go after the base class has finished, and the sheet deletes itself last;
        // nothing may use it after that.
        CUiPSheet::PostNcDestroy();
        DeletePages();
        delete this;
    }
};

class LeafView : public CudSingleRecVw {
    DECLARE_DYNCREATE(LeafView)
public:
    void OnInitialUpdate() override
    {
        // The sheet is made first, so m_pChildWnd is set when the base class runs its initial
        // update.
        m_pChildWnd = new LeafSheet(this);
        CudSingleRecVw::OnInitialUpdate();
    }
};
IMPLEMENT_DYNCREATE(LeafView, CudSingleRecVw)

CDocTemplate* g_leafTemplate = nullptr;

// The document template makes this view from its runtime class, with no arguments to pass, so the
// leaf template reaches it through g_leafTemplate.
class TestTree : public CudcTreeVw {
    DECLARE_DYNCREATE(TestTree)
public:
    void OnInitialUpdate() override
    {
        // The base class goes first; the nodes below are added to the tree it has set up.
        CudcTreeVw::OnInitialUpdate();
        // This node opens a window without naming a record. The heading after it has no node info,
        // and so nothing to launch or drag.
        window = AddTailNode("Записи (окно)", GetTreeRootItem(), TRUE, new CUiTreeNonRecNodeInfo(g_leafTemplate, WND_RECS));
        heading = AddTailNode("Заголовок", GetTreeRootItem(), FALSE, nullptr);
        // Records here are named by their R_NAME field, so a changed name changes a node's text.
        byField = AddTailNode("Записи", heading, FALSE,
                              new CudTreeRecSetNodeInfo(WND_RECS, g_leafTemplate, PART_SET, R_NAME, 0, 1, nullptr));
        // No name field is given here, but a string id: nodes read "Запись набора 1", "Запись
        // набора 2" and so on, and a changed name leaves them alone.
        byText = AddTailNode("Ссылки", GetTreeRootItem(), FALSE,
                             new CudTreeRecSetNodeInfo(WND_RECS, g_leafTemplate, PART_SET, 0, STR_KIND, 1, nullptr));
    }
    HTREEITEM window = nullptr, heading = nullptr, byField = nullptr, byText = nullptr;
};
IMPLEMENT_DYNCREATE(TestTree, CudcTreeVw)

class TreeTest : public BindingTest {
protected:
    void SetUp() override
    {
        BindingTest::SetUp();
        win::RegisterString(STR_KIND, "Запись набора");
        // The fixture owns the document. Left on, this flag would make the framework delete it
        // when its last frame closes, and the fixture would then delete it again.
        doc->m_bAutoDelete = FALSE;
        app = std::make_unique<CWinApp>("Tavik");
        treeTemplate = std::make_unique<CUiNonRecMultiDocTemplate>(9844, RUNTIME_CLASS(CudXchgDoc),
                                                                   RUNTIME_CLASS(CUiNonEditableMChWnd), RUNTIME_CLASS(TestTree));
        leafTemplate = std::make_unique<CUiRecMultiDocTemplate>(9844, RUNTIME_CLASS(CudXchgDoc), RUNTIME_CLASS(CUiSRecMChWnd),
                                                                RUNTIME_CLASS(LeafView));
        // Set before the tree window is shown below, since TestTree::OnInitialUpdate reads it
        // while that window is being opened.
        g_leafTemplate = leafTemplate.get();
        frame = new CUiMFrmWnd;
        ASSERT_TRUE(frame->LoadFrame(164, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
        // The frame becomes the application's main window before a child frame is opened in it.
        app->m_pMainWnd = frame;
        CFrameWnd* f = QelShowMDIChildWnd(treeTemplate.get(), WND_TREE, doc.get());
        ASSERT_NE(f, nullptr);
        tree = DYNAMIC_DOWNCAST(TestTree, f->GetActiveView());
        ASSERT_NE(tree, nullptr);
        ctrl = &tree->GetTreeCtrl();
    }
    void TearDown() override
    {
        // Teardown runs from the windows inwards: the frame with its views, then messages still
        // queued, then the templates and the application, and the base fixture with the document
        // last. The window test skips a frame whose window was never made or is already gone.
        if (frame && ::IsWindow(frame->m_hWnd)) frame->DestroyWindow();
        win::PumpMessages();
        app->m_pMainWnd = nullptr;
        treeTemplate.reset();
        leafTemplate.reset();
        app.reset();
        BindingTest::TearDown();
    }
    std::vector<std::string> Children(HTREEITEM item) const
    {
        std::vector<std::string> out;
        for (HTREEITEM c = ctrl->GetChildItem(item); c; c = ctrl->GetNextSiblingItem(c))
            out.push_back(ctrl->GetItemText(c).str());
        return out;
    }
    // Answers the n-th child counted from 1, or null when there are fewer. For n = 3 the loop
    // steps to the next sibling twice.
    HTREEITEM Child(HTREEITEM item, int n) const
    {
        HTREEITEM c = ctrl->GetChildItem(item);
        while (c && --n > 0) c = ctrl->GetNextSiblingItem(c);
        return c;
    }
    std::vector<std::string> RecordNames() const
    {
        std::vector<std::string> out;
        for (int n = 1; n <= doc->Set().GetNumberOfRecords(); ++n)
            out.push_back(doc->RecField(n, R_NAME).Get(SLOT_VALUE).AsString());
        return out;
    }

    std::unique_ptr<CWinApp> app;
    std::unique_ptr<CDocTemplate> treeTemplate;
    std::unique_ptr<CDocTemplate> leafTemplate;
    CUiMFrmWnd* frame = nullptr;
    TestTree* tree = nullptr;
    CTreeCtrl* ctrl = nullptr;
};

using Texts = std::vector<std::string>;

TEST_F(TreeTest, RecordSetNodesListAndFollowTheirRecords)
{
    EXPECT_EQ(Children(tree->byField), (Texts{"Запись 1", "Запись 2", "Запись 3"}));
    EXPECT_EQ(Children(tree->byText), (Texts{"Запись набора 1", "Запись набора 2", "Запись набора 3"}));
    // The set's node only groups the records; the records' own nodes can be launched.
    EXPECT_FALSE(tree->IsLaunchable(tree->byField));
    EXPECT_TRUE(tree->IsLaunchable(Child(tree->byField, 2)));
    EXPECT_EQ(tree->GetNodeRecNum(Child(tree->byField, 2)), 2);
    EXPECT_TRUE(tree->IsNodeOfPart(Child(tree->byField, 2), PART_SET));
    EXPECT_TRUE(tree->IsRecSetNode(tree->byField));

    doc->RecField(2, R_NAME).Set(SLOT_VALUE, "Вторая");
    EXPECT_EQ(Children(tree->byField), (Texts{"Запись 1", "Вторая", "Запись 3"}));
    doc->Set().AddRecordsAtEnd(1);
    EXPECT_EQ(Children(tree->byText).size(), 4u);
    doc->Set().DeleteRecords(1, 1);
    // The appended record was number 4 and became 3 with the delete. Its node shows that number in
    // place of a name.
    EXPECT_EQ(Children(tree->byField), (Texts{"Вторая", "Запись 3", "3"}));
}

TEST_F(TreeTest, LaunchingOpensTheWindowAtTheRecord)
{
    ctrl->SelectItem(Child(tree->byField, 3));
    EXPECT_TRUE(win::input::DoubleClickTreeItem(ctrl->m_hWnd, Child(tree->byField, 3)));
    CUiMChWnd* opened = QelFindMDIChildWnd(WND_RECS, doc.get());
    ASSERT_NE(opened, nullptr);
    auto* view = DYNAMIC_DOWNCAST(LeafView, opened->GetActiveView());
    ASSERT_NE(view, nullptr);
    // The sheet is constructed at record 1, so a 3 here shows that the launch passed on the node's
    // record.
    EXPECT_EQ(view->GetCurRecord(), 3);
    // A heading opens nothing; the window node brings the same frame forward.
    EXPECT_FALSE(tree->LaunchNode(tree->heading));
    EXPECT_TRUE(tree->LaunchNode(tree->window));
    // The two frames are the tree's and one for the records: launching the window node reused the
    // frame already open.
    EXPECT_EQ(frame->GetMDIChildren().size(), 2u);
}

TEST_F(TreeTest, RecordsMoveByDragAndDrop)
{
    HTREEITEM third = Child(tree->byField, 3);
    HTREEITEM first = Child(tree->byField, 1);
    EXPECT_FALSE(tree->BeginDrag(tree->heading));
    ASSERT_TRUE(win::input::BeginTreeDrag(ctrl->m_hWnd, third));
    ASSERT_NE(tree->GetDragData(), nullptr);
    // Without a key, dropping on another record of the set is a move. With Ctrl, over the heading
    // or over the dragged record itself there is nothing to do.
    EXPECT_EQ(tree->DragOverItem(first, 0), static_cast<DROPEFFECT>(DROPEFFECT_MOVE));
    EXPECT_EQ(tree->DragOverItem(first, MK_CONTROL), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    EXPECT_EQ(tree->DragOverItem(tree->heading, 0), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    EXPECT_EQ(tree->DragOverItem(third, 0), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    // The dragged record takes the place of the one it is dropped on: 3 dropped on 1 gives 3, 1,
    // 2.
    EXPECT_TRUE(tree->DropOnItem(first, DROPEFFECT_MOVE));
    EXPECT_EQ(RecordNames(), (Texts{"Запись 3", "Запись 1", "Запись 2"}));
    EXPECT_TRUE(doc->IsModified());

    // Onto the set's node: to the end.
    ASSERT_TRUE(tree->BeginDrag(Child(tree->byField, 1)));
    // Child 1 is "Запись 3" after the first drop, so sending it to the end restores the starting
    // order.
    EXPECT_TRUE(tree->DropOnItem(tree->byField, DROPEFFECT_MOVE));
    EXPECT_EQ(RecordNames(), (Texts{"Запись 1", "Запись 2", "Запись 3"}));

    // A copy drop changes nothing.
    ASSERT_TRUE(tree->BeginDrag(Child(tree->byField, 3)));
    // DropOnItem checks the effect itself, whatever the drag-over step answered.
    EXPECT_FALSE(tree->DropOnItem(Child(tree->byField, 1), DROPEFFECT_COPY));
    EXPECT_EQ(RecordNames(), (Texts{"Запись 1", "Запись 2", "Запись 3"}));
}

TEST_F(TreeTest, SeveralSelectedRecordsMoveTogether)
{
    tree->SelectItems({Child(tree->byField, 2), Child(tree->byField, 3)});
    EXPECT_EQ(tree->CollectSelectedRecNums(), (std::vector<int>{2, 3}));
    ASSERT_TRUE(tree->BeginDrag(Child(tree->byField, 2)));
    // The drag starts on one selected node but carries the whole selection. Dropped on record 1,
    // the two go in front of it in their own order: 2, 3, 1.
    EXPECT_EQ(tree->GetDragData()->m_items.size(), 2u);
    EXPECT_TRUE(tree->DropOnItem(Child(tree->byField, 1), DROPEFFECT_MOVE));
    EXPECT_EQ(RecordNames(), (Texts{"Запись 2", "Запись 3", "Запись 1"}));
}

// Records named as the program names them, by their number: an edit at k
// renames every record after it. The set grown to `count` records first.
class ManyRecordsTreeTest : public TreeTest {
protected:
    void SetUp() override
    {
        TreeTest::SetUp();
        // The limit is raised before the set grows to 40, and 60 leaves room for the records that
        // the cases add.
        doc->Set().SetMaxRecords(60);
        doc->Set().AddRecordsAtEnd(kCount - doc->Set().GetNumberOfRecords());
        NameByNumber();
    }
    // Every record's name after its number, as one edit.
    void NameByNumber()
    {
        // The scope joins all the names into one edit. Called inside a caller's scope, as the test
        // below does, it becomes part of that larger edit.
        Am_Edit_Scope scope;
        for (int n = 1; n <= doc->Set().GetNumberOfRecords(); ++n)
            doc->RecField(n, R_NAME).Set(SLOT_VALUE, "Запись " + std::to_string(n));
    }
    // The node of each record under a set's node, by the record.
    std::map<const void*, HTREEITEM> NodesByRecord(HTREEITEM setNode) const
    {
        std::map<const void*, HTREEITEM> nodes;
        // The key is the record's data address, which stays the same when the record's number
        // changes, so maps taken before and after an edit can be compared.
        for (HTREEITEM c = ctrl->GetChildItem(setNode); c; c = ctrl->GetNextSiblingItem(c))
            nodes[doc->Set().GetRecord(tree->GetNodeRecNum(c)).Am_Data()] = c;
        return nodes;
    }
    static constexpr int kCount = 40;
};

// One edit of the records (an insert, a delete, a move, an append, a
// rename), with the names that follow the numbers: each record-set node is
// brought up to date once, its records' nodes stay (their numbers and names
// follow their records), a node is added or removed only where a record
// came or went, and the selected record and the unfolded node stay so.
TEST_F(ManyRecordsTreeTest, OneEditBringsEachNodeUpToDateOnceInPlace)
{
    // The counts cover both set nodes, so one inserted record means two refreshes and two added
    // nodes. A rename gives one refresh, as the node named by text does not depend on the field.
    const struct Case {
        const char* what;
        std::function<bool(const CDbRecSet&)> edit;
        unsigned long refreshes, added, removed; // both set nodes together
    } cases[] = {
        {"an insert at record 1", [](const CDbRecSet& set) { return set.InsertRecords(1, 1); }, 2, 2, 0},
        {"an insert at record 20", [](const CDbRecSet& set) { return set.InsertRecords(20, 1); }, 2, 2, 0},
        {"a delete at record 1", [](const CDbRecSet& set) { return set.DeleteRecords(1, 1); }, 2, 0, 2},
        {"an append", [](const CDbRecSet& set) { return set.AddRecordsAtEnd(1); }, 2, 2, 0},
        // The record moved is listed anew at its place; the others stay.
        {"record 1 moved to the end",
         [](const CDbRecSet& set) { return set.MoveRecords(1, 1, set.GetNumberOfRecords()); }, 2, 2, 2},
        {"the last record moved to the front",
         [](const CDbRecSet& set) { return set.MoveRecords(set.GetNumberOfRecords(), 1, 1); }, 2, 2, 2},
        // A name alone: the node named by the field, nothing else.
        {"a rename", [](const CDbRecSet& set) { return set.GetRecord(7).Get_Part(R_NAME).Set(SLOT_VALUE, "Седьмая").Valid(); },
         1, 0, 0},
    };
    ctrl->Expand(tree->byField, TVE_EXPAND);
    // The cases run one after another on the same set, which goes from 40 records to 41, 42, 41
    // and 42 and then stays at 42.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The selected record is one the edit moves (or renames) or keeps.
        const Am_Object selectedRecord = doc->Set().GetRecord(7);
        // Record 7 is looked up anew in each case. An insert at record 1 makes it number 8, a
        // delete there makes it 6, and its node must stay selected.
        ASSERT_TRUE(ctrl->SelectItem(NodesByRecord(tree->byField).at(selectedRecord.Am_Data())));
        const std::map<const void*, HTREEITEM> before = NodesByRecord(tree->byField);
        // The counters are running totals, so each case is judged by the difference between two
        // readings.
        const CudTreeVw::RecNodeCounts from = tree->GetRecNodeCounts();
        {
            // The edit and the renumbered names share this scope, and the block ends before the
            // counts are read. Without it, each name set would be an edit of its own and the
            // refresh counts would not hold.
            Am_Edit_Scope scope;
            ASSERT_TRUE(c.edit(doc->Set()));
            // Renumbering would overwrite the new name, and the case would no longer be a change
            // of one name.
            if (std::string(c.what) != "a rename") NameByNumber();
        }
        const CudTreeVw::RecNodeCounts to = tree->GetRecNodeCounts();
        EXPECT_EQ(to.refreshes - from.refreshes, c.refreshes);
        EXPECT_EQ(to.added - from.added, c.added);
        EXPECT_EQ(to.removed - from.removed, c.removed);

        const int count = doc->Set().GetNumberOfRecords();
        Texts names, byText;
        for (int n = 1; n <= count; ++n) {
            names.push_back(doc->RecField(n, R_NAME).Get(SLOT_VALUE).AsString());
            byText.push_back("Запись набора " + std::to_string(n));
        }
        EXPECT_EQ(Children(tree->byField), names);
        EXPECT_EQ(Children(tree->byText), byText);
        // Each node carries its record's number now; a record that was
        // there and did not move keeps its node.
        const std::map<const void*, HTREEITEM> after = NodesByRecord(tree->byField);
        // Nodes of the same record would share a key, so a full-sized map shows that each record
        // has its own node.
        ASSERT_EQ(after.size(), static_cast<size_t>(count));
        int n = 0;
        size_t kept = 0;
        for (HTREEITEM node = ctrl->GetChildItem(tree->byField); node; node = ctrl->GetNextSiblingItem(node)) {
            EXPECT_EQ(tree->GetNodeRecNum(node), ++n);
            const Am_Object record = doc->Set().GetRecord(n);
            // A node counts as kept when the same record had the same item before the edit; a node
            // made anew for a moved record does not.
            if (auto was = before.find(record.Am_Data()); was != before.end() && was->second == node) ++kept;
        }
        // The removed count covers both set nodes, so half of it belongs to this one. Deleting one
        // of 42 records gives 42 - 2 / 2 = 41 kept nodes; an insert keeps them all.
        EXPECT_EQ(kept, before.size() - c.removed / 2);
        EXPECT_EQ(ctrl->GetSelectedItem(), after.at(selectedRecord.Am_Data()));
        EXPECT_TRUE(ctrl->GetItemState(tree->byField, TVIS_EXPANDED) & TVIS_EXPANDED);
    }
}

// The selected record deleted: the record now at its number is selected,
// or the new last one where it was the last.
TEST_F(ManyRecordsTreeTest, TheRecordAtItsNumberIsSelectedWhenTheSelectedOneGoes)
{
    // The first pass deletes record 5 of 40. The second takes the last of the remaining 39, so
    // number 38 must be selected then.
    for (bool last : {false, true}) {
        SCOPED_TRACE(last ? "the last record" : "record 5");
        const int number = last ? doc->Set().GetNumberOfRecords() : 5;
        ASSERT_TRUE(ctrl->SelectItem(Child(tree->byField, number)));
        // The expected record is taken before the delete, while the numbers are still the old
        // ones: record 6 is the one that becomes number 5.
        const Am_Object then = doc->Set().GetRecord(last ? number - 1 : number + 1);
        ASSERT_TRUE(doc->Set().DeleteRecords(number, 1));
        const HTREEITEM selected = ctrl->GetSelectedItem();
        EXPECT_EQ(tree->GetNodeRecNum(selected), last ? number - 1 : number);
        // Both set nodes list this record, so the number alone would not show that the selection
        // stayed under the same node.
        EXPECT_EQ(ctrl->GetParentItem(selected), tree->byField);
        EXPECT_TRUE(doc->Set().GetRecord(tree->GetNodeRecNum(selected)) == then);
    }
}

}} // namespace
