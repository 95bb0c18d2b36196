// The tree of windows: record-set nodes list and follow their records,
// launching opens windows, and records move by drag and drop.
#include "tests/ud/ud_fixture.h"

#include "platform/ui/ui_mainfrm.h"

using namespace udtest;

namespace { namespace TAVIK_TEST_FILE {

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
        m_pChildWnd = new LeafSheet(this);
        CudSingleRecVw::OnInitialUpdate();
    }
};
IMPLEMENT_DYNCREATE(LeafView, CudSingleRecVw)

CDocTemplate* g_leafTemplate = nullptr;

class TestTree : public CudcTreeVw {
    DECLARE_DYNCREATE(TestTree)
public:
    void OnInitialUpdate() override
    {
        CudcTreeVw::OnInitialUpdate();
        window = AddTailNode("Записи (окно)", GetTreeRootItem(), TRUE, new CUiTreeNonRecNodeInfo(g_leafTemplate, WND_RECS));
        heading = AddTailNode("Заголовок", GetTreeRootItem(), FALSE, nullptr);
        byField = AddTailNode("Записи", heading, FALSE,
                              new CudTreeRecSetNodeInfo(WND_RECS, g_leafTemplate, PART_SET, R_NAME, 0, 1, nullptr));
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
        doc->m_bAutoDelete = FALSE;
        app = std::make_unique<CWinApp>("Tavik");
        treeTemplate = std::make_unique<CUiNonRecMultiDocTemplate>(9844, RUNTIME_CLASS(CudXchgDoc),
                                                                   RUNTIME_CLASS(CUiNonEditableMChWnd), RUNTIME_CLASS(TestTree));
        leafTemplate = std::make_unique<CUiRecMultiDocTemplate>(9844, RUNTIME_CLASS(CudXchgDoc), RUNTIME_CLASS(CUiSRecMChWnd),
                                                                RUNTIME_CLASS(LeafView));
        g_leafTemplate = leafTemplate.get();
        frame = new CUiMFrmWnd;
        ASSERT_TRUE(frame->LoadFrame(164, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
        app->m_pMainWnd = frame;
        CFrameWnd* f = QelShowMDIChildWnd(treeTemplate.get(), WND_TREE, doc.get());
        ASSERT_NE(f, nullptr);
        tree = DYNAMIC_DOWNCAST(TestTree, f->GetActiveView());
        ASSERT_NE(tree, nullptr);
        ctrl = &tree->GetTreeCtrl();
    }
    void TearDown() override
    {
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
    EXPECT_EQ(view->GetCurRecord(), 3);
    // A heading opens nothing; the window node brings the same frame forward.
    EXPECT_FALSE(tree->LaunchNode(tree->heading));
    EXPECT_TRUE(tree->LaunchNode(tree->window));
    EXPECT_EQ(frame->GetMDIChildren().size(), 2u);
}

TEST_F(TreeTest, RecordsMoveByDragAndDrop)
{
    HTREEITEM third = Child(tree->byField, 3);
    HTREEITEM first = Child(tree->byField, 1);
    EXPECT_FALSE(tree->BeginDrag(tree->heading));
    ASSERT_TRUE(win::input::BeginTreeDrag(ctrl->m_hWnd, third));
    ASSERT_NE(tree->GetDragData(), nullptr);
    EXPECT_EQ(tree->DragOverItem(first, 0), static_cast<DROPEFFECT>(DROPEFFECT_MOVE));
    EXPECT_EQ(tree->DragOverItem(first, MK_CONTROL), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    EXPECT_EQ(tree->DragOverItem(tree->heading, 0), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    EXPECT_EQ(tree->DragOverItem(third, 0), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    EXPECT_TRUE(tree->DropOnItem(first, DROPEFFECT_MOVE));
    EXPECT_EQ(RecordNames(), (Texts{"Запись 3", "Запись 1", "Запись 2"}));
    EXPECT_TRUE(doc->IsModified());

    // Onto the set's node: to the end.
    ASSERT_TRUE(tree->BeginDrag(Child(tree->byField, 1)));
    EXPECT_TRUE(tree->DropOnItem(tree->byField, DROPEFFECT_MOVE));
    EXPECT_EQ(RecordNames(), (Texts{"Запись 1", "Запись 2", "Запись 3"}));

    // A copy drop changes nothing.
    ASSERT_TRUE(tree->BeginDrag(Child(tree->byField, 3)));
    EXPECT_FALSE(tree->DropOnItem(Child(tree->byField, 1), DROPEFFECT_COPY));
    EXPECT_EQ(RecordNames(), (Texts{"Запись 1", "Запись 2", "Запись 3"}));
}

TEST_F(TreeTest, SeveralSelectedRecordsMoveTogether)
{
    tree->SelectItems({Child(tree->byField, 2), Child(tree->byField, 3)});
    EXPECT_EQ(tree->CollectSelectedRecNums(), (std::vector<int>{2, 3}));
    ASSERT_TRUE(tree->BeginDrag(Child(tree->byField, 2)));
    EXPECT_EQ(tree->GetDragData()->m_items.size(), 2u);
    EXPECT_TRUE(tree->DropOnItem(Child(tree->byField, 1), DROPEFFECT_MOVE));
    EXPECT_EQ(RecordNames(), (Texts{"Запись 2", "Запись 3", "Запись 1"}));
}

}} // namespace
