// The feature tree: which nodes a model gets, in which order and under
// which headings; windows not built are left out; personalities dragged
// onto zones follow the drop rules.
#include "tests/app/app_fixture.h"

#include "common/doc_state.h"
#include "identity/mdf_db.h"
#include "identity/model_caps.h"

#include <map>

using namespace apptest;

namespace { namespace TAVIK_TEST_FILE {

// A view standing in for the windows of features not built here.
class StandInView : public CView {
    DECLARE_DYNCREATE(StandInView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(StandInView, CView)

const UINT kAllWindows[] = {33885, 34001, 34002, 34003, 34004, 33900, 34000, 35007, 35010, 35008, 33887, 33888,
                            34005, 36007, 33871, 33882, 33889, 33884, 33901, 33902, 36003, 36002, 36006, 35009};

// One node as the tree shows it: its label and, for a heading, its children.
struct Node {
    std::string label;
    std::vector<std::string> children;
    bool operator==(const Node& o) const { return label == o.label && children == o.children; }
};
std::ostream& operator<<(std::ostream& os, const Node& n)
{
    os << win::Cp1251ToUtf8(n.label) << "{";
    for (const std::string& c : n.children) os << win::Cp1251ToUtf8(c) << ";";
    return os << "}";
}

std::string L(UINT id) { return win::LoadString(id); }
Node Leaf(UINT id) { return Node{L(id), {}}; }
Node Heading(UINT id, std::initializer_list<UINT> children)
{
    Node n{L(id), {}};
    for (UINT c : children) n.children.push_back(L(c));
    return n;
}

// Which capabilities and flags a test radio has.
struct Model {
    bool conventional = false;
    bool jx = false;
    bool display = false;
    bool zuv = false;
    bool pilvan = false;
    bool dtmf = false;
    bool radioCheckEncode = false; // gives the call list with a display
    bool oneTouch = false;
    bool zuvMsgStatus = false;
    bool noControlHead = false;
};

class TreeTest : public CodeplugShellTest {
protected:
    void SetUp() override
    {
        CodeplugShellTest::SetUp();
        if (HasFatalFailure())
            return;
        view = DYNAMIC_DOWNCAST(CTavikView, Window(32840)->GetActiveView());
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override
    {
        SetTavikZoneServices(nullptr);
        ShellTest::TearDown();
        standIns.clear();
    }

    // Every feature window offered, with a stand-in view.
    void BuildEveryWindow()
    {
        for (UINT id : kAllWindows) {
            if (TavikIsWindowAvailable(id)) continue;
            standIns.push_back(std::make_unique<CUiRecMultiDocTemplate>(IDR_TAVIKTYPE, RUNTIME_CLASS(CTavikDoc),
                                                                        RUNTIME_CLASS(CUiSRecMChWnd),
                                                                        RUNTIME_CLASS(StandInView)));
            TavikRegisterWindowTemplate(id, standIns.back().get());
        }
    }

    void Apply(const Model& m)
    {
        doc->MakeContextCurrent();
        Am_Object mdf = DbPart(MDF_PART);
        auto setBool = [&](Am_Slot_Key key, bool on) { mdf.Get_Object(key).Set(SLOT_VALUE, on); };
        setBool(MDF_CNV_CAPABLE, m.conventional);
        setBool(MDF_LTR_CAPABLE, m.jx);
        setBool(MDF_ZUV_CNV, m.zuv);
        setBool(MDF_ZUV_LTR, false);
        setBool(MDF_PILVAN, m.pilvan);
        setBool(MDF_DTMF, m.dtmf);
        CDbListInfo(mdf.Get_Object(MDF_DISPLAY)).SetIndex(m.display ? 2 : 1);
        CDbListInfo(mdf.Get_Object(MDF_RADIO_CHECK)).SetIndex(m.radioCheckEncode ? 3 : 1);
        CDbListInfo(mdf.Get_Object(MDF_RINDO)).SetIndex(1);
        CDbListInfo(mdf.Get_Object(MDF_CALL_ALERT)).SetIndex(1);
        CDbListInfo(mdf.Get_Object(MDF_CALL_ALERT_VOICE)).SetIndex(1);
        CDbListInfo(mdf.Get_Object(MDF_PTT_ID)).SetIndex(1);
        doc->SetupDocAfterOpen(UDC_NEW);
        ModelCaps& caps = doc->GetModelCaps();
        caps.oneTouchCapable = m.oneTouch;
        caps.zuvMsgStatusCapable = m.zuvMsgStatus;
        caps.ergoType = m.noControlHead ? 4 : 1;
        caps.displayType = m.display ? 1 : 0;
        view->OnInitialUpdate();
    }

    std::vector<Node> Shown() const
    {
        std::vector<Node> out;
        const CTreeCtrl& tree = view->GetTreeCtrl();
        for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item)) {
            Node n{tree.GetItemText(item).str(), {}};
            // Headings list their nodes; record-set nodes list records (none here).
            if (!view->IsRecSetNode(item))
                for (HTREEITEM c = tree.GetChildItem(item); c; c = tree.GetNextSiblingItem(c))
                    n.children.push_back(tree.GetItemText(c).str());
            out.push_back(n);
        }
        return out;
    }

    CTavikView* view = nullptr;
    std::vector<std::unique_ptr<CDocTemplate>> standIns;
};

TEST_F(TreeTest, OnlyTheBuiltWindowsAreShown)
{
    Model m;
    m.conventional = m.jx = m.display = m.zuv = m.oneTouch = true;
    Apply(m);
    // The call heading holds for a Zuv radio: the Zuv calls under it, not
    // the Pilvan ones, which this radio does not have.
    EXPECT_EQ(Shown(), (std::vector<Node>{Leaf(9113), Leaf(9420), Heading(9442, {9238, 9239, 9688, 2700}), Leaf(9413),
                                          Heading(9580, {9581, 9583, 9582}), Heading(9181, {9155, 9029}),
                                          Heading(9078, {9079}), Heading(9507, {9572, 9519}), Leaf(9538),
                                          Leaf(9496)}));
    // Launching the nodes opens the radio information and the signalling
    // configuration.
    HTREEITEM info = view->FindNodeByLabel(9113);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(view->LaunchNode(info));
    EXPECT_NE(Window(33885), nullptr);
    HTREEITEM sigcfg = view->FindNodeByLabel(9155);
    ASSERT_NE(sigcfg, nullptr);
    EXPECT_TRUE(view->LaunchNode(sigcfg));
    EXPECT_NE(Window(33887), nullptr);
    // The Zuv systems: a record-set node of part 6501 whose window is 33888.
    HTREEITEM zuv = view->FindNodeByLabel(9029);
    ASSERT_NE(zuv, nullptr);
    EXPECT_TRUE(view->IsNodeOfPart(zuv, 6501));
    auto* systems = view->GetNodeRecSetInfo(zuv);
    ASSERT_NE(systems, nullptr);
    EXPECT_EQ(systems->GetWindowId(), 33888u);
    // The Zuv calls: a record-set node of part 6101 (children named by 6102)
    // whose window is 33882.
    HTREEITEM calls = view->FindNodeByLabel(9079);
    ASSERT_NE(calls, nullptr);
    EXPECT_TRUE(view->IsNodeOfPart(calls, 6101));
    auto* callSet = view->GetNodeRecSetInfo(calls);
    ASSERT_NE(callSet, nullptr);
    EXPECT_EQ(callSet->GetWindowId(), 33882u);
}

// The Zuv messages and statuses: record-set nodes of parts 7315 and 7330
// under their heading, on a radio that has them.
TEST_F(TreeTest, TheZuvMessagesAndStatusesAreRecordSetNodes)
{
    Model m;
    m.conventional = m.jx = m.display = m.zuv = m.zuvMsgStatus = true;
    Apply(m);
    EXPECT_EQ(Shown(), (std::vector<Node>{Leaf(9113), Leaf(9420), Heading(9442, {9238, 9239, 9688}), Leaf(9413),
                                          Heading(9580, {9581, 9583, 9582}), Heading(9181, {9155, 9029}),
                                          Heading(9078, {9079}), Heading(2261, {2259, 2260}),
                                          Heading(9507, {9572, 9519}), Leaf(9538), Leaf(9496)}));
    const struct {
        UINT label;
        Am_Slot_Key part;
        UINT window;
    } nodes[] = {{2259, 7315, 33901}, {2260, 7330, 33902}};
    for (const auto& n : nodes) {
        HTREEITEM node = view->FindNodeByLabel(n.label);
        ASSERT_NE(node, nullptr) << n.label;
        EXPECT_TRUE(view->IsNodeOfPart(node, n.part)) << n.label;
        auto* info = view->GetNodeRecSetInfo(node);
        ASSERT_NE(info, nullptr) << n.label;
        EXPECT_EQ(info->GetWindowId(), n.window);
        EXPECT_EQ(info->GetNameFieldKey(), n.part + 1u);
    }
}

TEST_F(TreeTest, ARadioWithEverythingShowsEveryNodeInOrder)
{
    BuildEveryWindow();
    Model m;
    m.conventional = m.jx = m.display = m.zuv = m.pilvan = m.dtmf = m.radioCheckEncode = true;
    m.oneTouch = m.zuvMsgStatus = true;
    Apply(m);
    EXPECT_EQ(Shown(), (std::vector<Node>{Leaf(9113), Leaf(9420), Heading(9442, {9238, 9239, 9688, 2700}), Leaf(9413),
                                          Heading(9580, {9581, 9583, 9582}), Heading(9181, {9155, 9029, 9425, 9551}),
                                          Heading(9078, {9104, 9079, 9080, 9081}), Heading(2261, {2259, 2260}),
                                          Heading(9507, {9572, 9519}), Leaf(9538), Leaf(9496)}));
    // Window nodes open their window, record-set nodes name their part.
    EXPECT_TRUE(view->IsLaunchable(view->FindNodeByLabel(9420)));
    EXPECT_FALSE(view->IsLaunchable(view->FindNodeByLabel(9413)));
    EXPECT_FALSE(view->IsLaunchable(view->FindNodeByLabel(9442)));
    EXPECT_TRUE(view->IsNodeOfPart(view->FindNodeByLabel(9413), 4200));
    EXPECT_TRUE(view->IsNodeOfPart(view->FindNodeByLabel(9583), 5100));
    EXPECT_TRUE(view->IsNodeOfPart(view->FindNodeByLabel(9496), 5400));
    auto* zones = view->GetNodeRecSetInfo(view->FindNodeByLabel(9496));
    ASSERT_NE(zones, nullptr);
    EXPECT_EQ(zones->GetNameFieldKey(), 5403u);
    EXPECT_EQ(zones->GetWindowId(), 35009u);
    auto* sites = view->GetNodeRecSetInfo(view->FindNodeByLabel(9581));
    ASSERT_NE(sites, nullptr);
    EXPECT_EQ(sites->GetNameFieldKey(), 0u);
    EXPECT_EQ(sites->GetNameStringId(), 9585u);
}

TEST_F(TreeTest, TheSmallestRadioShowsThreeNodes)
{
    BuildEveryWindow();
    Model m;
    m.noControlHead = true;
    Apply(m);
    EXPECT_EQ(Shown(), (std::vector<Node>{Leaf(9113), Leaf(9420), Leaf(9496)}));
}

TEST_F(TreeTest, WithoutAControlHeadTheControlsPhoneAndScanNodesGo)
{
    BuildEveryWindow();
    Model m;
    m.conventional = m.jx = m.display = true;
    m.noControlHead = true;
    Apply(m);
    for (UINT label : {9442u, 9507u, 9538u}) EXPECT_EQ(view->FindNodeByLabel(label), nullptr) << label;
    EXPECT_NE(view->FindNodeByLabel(9413), nullptr);
}

TEST_F(TreeTest, AHeadingWhoseConditionHoldsStaysEvenEmpty)
{
    BuildEveryWindow();
    Model m; // a control head, but nothing under "Органы управления и меню"
    Apply(m);
    const std::vector<Node> shown = Shown();
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[2], Heading(9442, {}));
    EXPECT_EQ(view->FindNodeByLabel(9580), nullptr); // JX heading needs JX
    EXPECT_EQ(view->FindNodeByLabel(9181), nullptr);
    EXPECT_EQ(view->FindNodeByLabel(9078), nullptr);
    EXPECT_EQ(view->FindNodeByLabel(2261), nullptr);
}

TEST_F(TreeTest, TheTreeDisablesCutCopyAndPasteAndAnswersHelp)
{
    for (UINT id : {ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_CUT}) {
        CTestCmdUI ui;
        ui.m_nID = id;
        EXPECT_TRUE(ui.DoUpdate(view, FALSE)) << id;
        EXPECT_FALSE(ui.m_bEnabled) << id;
    }
    EXPECT_EQ(::SendMessage(view->m_hWnd, WM_TAVIK_HELPREQUEST, 0, 0), 1);
    ASSERT_FALSE(help->requests.empty());
    EXPECT_EQ(help->requests.back().context, 0x209D4u);
}

// ---- Drag and drop ---------------------------------------------------------------------------------

// Zone services that answer from fixed rules and record what they were asked.
class FakeZones : public CTavikZoneServices {
public:
    int groupsPerPersonality = 2;
    int zoneRoom = 10;      // zones that can still be added
    int channelRoom = 16;   // channels each zone can still take
    std::map<int, bool> conventionalZones{{1, true}, {2, false}};
    std::vector<std::string> calls;

    int CountLTRPerGroups(const std::vector<int>& p) override { return groupsPerPersonality * static_cast<int>(p.size()); }
    bool CanAddZones(int count) override { return count <= zoneRoom; }
    bool CanAddZonesForChannels(int channels) override { return (channels - 1) / 16 + 1 <= zoneRoom; }
    bool CanAddChannelsToZone(int count, int) override { return count <= channelRoom; }
    bool IsCnvZone(int zone) override { return conventionalZones[zone]; }
    bool AddCnvPerChannelsToZone(const std::vector<int>& p, int zone, bool reuse) override
    {
        calls.push_back("cnv channels " + Join(p) + " zone " + std::to_string(zone) + (reuse ? " reuse" : ""));
        return true;
    }
    bool AddCnvPerZones(const std::vector<int>& p) override
    {
        calls.push_back("cnv zones " + Join(p));
        return true;
    }
    bool AddLTRPerChannelsToZone(const std::vector<int>& p, int zone, bool reuse) override
    {
        calls.push_back("jx channels " + Join(p) + " zone " + std::to_string(zone) + (reuse ? " reuse" : ""));
        return true;
    }
    bool AddLTRPerZones(const std::vector<int>& p) override
    {
        calls.push_back("jx zones " + Join(p));
        return true;
    }
    static std::string Join(const std::vector<int>& v)
    {
        std::string s;
        for (int n : v) s += (s.empty() ? "" : ",") + std::to_string(n);
        return s;
    }
};

class DropTest : public TreeTest {
protected:
    void SetUp() override
    {
        TreeTest::SetUp();
        BuildEveryWindow();
        // Four conventional personalities, three JX personalities and two zones.
        doc->MakeContextCurrent();
        Am_Object root = doc->GetDatabase();
        AddSet(root, 4200, 4207, 4);
        AddSet(root, 5100, 5101, 3);
        AddSet(root, 5400, 5403, 2);
        SetTavikZoneServices(&zones);
    }

    static void AddSet(Am_Object& root, Am_Slot_Key part, Am_Slot_Key name, int records)
    {
        if (root.Get_Part(part).Valid()) root.Remove_Part(part);
        Am_Object proto = qelValueHolder.Create("rec");
        proto.Add_Part(name, qelStringObj.Create().Set(SLOT_VALUE, ""));
        CDbRecSet set = CDbRecSet::Make(records, 64, proto, "set");
        root.Add_Part(part, set);
        for (int n = 1; n <= records; ++n)
            set.GetRecord(n).Get_Part(name).Set(SLOT_VALUE, "Запись " + std::to_string(n));
    }

    void ShowModel(bool display)
    {
        Model m;
        m.conventional = m.jx = true;
        m.display = display;
        Apply(m);
        for (Am_Slot_Key part : {4200u, 5100u, 5400u})
            if (!dbGetPathMap().Find(part)) doc->AddPathInfo(part, 1, 0);
        view->OnInitialUpdate();
        // Everything unfolded, so that each node has its place to drop on.
        CTreeCtrl& tree = view->GetTreeCtrl();
        std::function<void(HTREEITEM)> unfold = [&](HTREEITEM parent) {
            for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item)) {
                tree.Expand(item, TVE_EXPAND);
                unfold(item);
            }
        };
        unfold(TVI_ROOT);
    }

    HTREEITEM SetNode(Am_Slot_Key part) const { return view->FindRecSetNode(part); }
    HTREEITEM Record(Am_Slot_Key part, int n) const
    {
        HTREEITEM item = view->GetTreeCtrl().GetChildItem(SetNode(part));
        for (int i = 1; item && i < n; ++i) item = view->GetTreeCtrl().GetNextSiblingItem(item);
        return item;
    }

    // Drags `items` (the first is the source) onto `target`.
    DROPEFFECT DragOver(std::vector<HTREEITEM> items, HTREEITEM target, DWORD keys = MK_LBUTTON)
    {
        view->SelectItems(items);
        EXPECT_TRUE(view->BeginDrag(items.front()));
        DROPEFFECT effect = view->DragOverItem(target, keys);
        view->CancelDrag();
        return effect;
    }
    BOOL Drop(std::vector<HTREEITEM> items, HTREEITEM target, DROPEFFECT effect = DROPEFFECT_MOVE)
    {
        view->SelectItems(items);
        EXPECT_TRUE(view->BeginDrag(items.front()));
        return view->DropOnItem(target, effect);
    }

    FakeZones zones;
};

TEST_F(DropTest, DraggingTheWholeSetCarriesEveryRecordAndASelectionOnlyItself)
{
    ShowModel(true);
    ASSERT_NE(SetNode(4200), nullptr);
    EXPECT_EQ(view->CollectDraggedRecNums(SetNode(4200)), (std::vector<int>{1, 2, 3, 4}));
    view->SelectItems({Record(4200, 3), Record(4200, 1)});
    EXPECT_EQ(view->CollectDraggedRecNums(Record(4200, 3)), (std::vector<int>{3, 1}));
}

TEST_F(DropTest, WithADisplayTheDropRulesFollowTheTarget)
{
    ShowModel(true);
    struct Case {
        const char* name;
        std::vector<HTREEITEM> items;
        HTREEITEM target;
        bool accepted;
    };
    const Case cases[] = {
        {"conventional set onto the zone list", {SetNode(4200)}, SetNode(5400), true},
        {"conventional record onto a conventional zone", {Record(4200, 2)}, Record(5400, 1), true},
        {"conventional record onto a JX zone", {Record(4200, 2)}, Record(5400, 2), false},
        {"JX set onto the zone list", {SetNode(5100)}, SetNode(5400), true},
        {"JX record onto a single zone", {Record(5100, 1)}, Record(5400, 1), false},
        {"conventional record onto a JX personality", {Record(4200, 1)}, Record(5100, 1), false},
    };
    for (const Case& c : cases) EXPECT_EQ(DragOver(c.items, c.target) == DROPEFFECT_MOVE, c.accepted) << c.name;
    // Room counts: four personalities need four channels of the zone.
    zones.channelRoom = 3;
    EXPECT_EQ(DragOver({SetNode(4200)}, Record(5400, 1)), DROPEFFECT_NONE);
    zones.zoneRoom = 2;
    EXPECT_EQ(DragOver({SetNode(5100)}, SetNode(5400)), DROPEFFECT_NONE);
}

TEST_F(DropTest, TheControlKeyAHeadingAndACopyAreRefused)
{
    ShowModel(true);
    EXPECT_EQ(DragOver({SetNode(4200)}, SetNode(5400), MK_LBUTTON | MK_CONTROL), DROPEFFECT_NONE);
    // A heading with children is no personality: nothing can be dropped.
    view->SelectItems({view->FindNodeByLabel(9580)});
    EXPECT_EQ(view->OnDragOver(nullptr, 0, view->GetItemPoint(SetNode(5400))), DROPEFFECT_NONE);
    EXPECT_FALSE(Drop({SetNode(4200)}, SetNode(5400), DROPEFFECT_COPY));
    EXPECT_TRUE(zones.calls.empty());
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(DropTest, DropsAddZonesOrChannelsAndMarkTheCodeplugModified)
{
    ShowModel(true);
    doc->SetModifiedFlag(FALSE);
    EXPECT_TRUE(Drop({SetNode(4200)}, SetNode(5400)));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(Drop({Record(4200, 2), Record(4200, 4)}, Record(5400, 1)));
    EXPECT_TRUE(Drop({SetNode(5100)}, SetNode(5400)));
    EXPECT_FALSE(Drop({Record(5100, 1)}, Record(5400, 1)));
    EXPECT_EQ(zones.calls, (std::vector<std::string>{"cnv zones 1,2,3,4", "cnv channels 2,4 zone 1", "jx zones 1,2,3"}));
}

TEST_F(DropTest, WithoutADisplayEverythingGoesIntoZoneOne)
{
    ShowModel(false);
    // JX personalities count their groups: three personalities, six channels.
    zones.channelRoom = 5;
    EXPECT_EQ(DragOver({SetNode(5100)}, SetNode(5400)), DROPEFFECT_NONE);
    zones.channelRoom = 6;
    EXPECT_EQ(DragOver({SetNode(5100)}, Record(5400, 2)), DROPEFFECT_MOVE);
    EXPECT_TRUE(Drop({SetNode(5100)}, Record(5400, 2)));
    EXPECT_TRUE(Drop({Record(4200, 3)}, SetNode(5400)));
    EXPECT_EQ(zones.calls, (std::vector<std::string>{"jx channels 1,2,3 zone 1", "cnv channels 3 zone 1"}));
}

TEST_F(DropTest, WithoutZoneServicesNothingIsDroppedOnZones)
{
    ShowModel(true);
    SetTavikZoneServices(nullptr);
    EXPECT_EQ(DragOver({SetNode(4200)}, SetNode(5400)), DROPEFFECT_NONE);
    EXPECT_FALSE(Drop({SetNode(4200)}, SetNode(5400)));
}

}} // namespace
