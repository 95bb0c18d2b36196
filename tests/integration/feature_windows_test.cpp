// Every feature window of every preset, on the headless window model: a
// codeplug of the preset opened in the application offers a window in the
// tree and opens it from there and from the Function menu exactly where the
// model has the feature, and neither shows nor opens it where it has not.
#include "tests/integration/presets.h"
#include "tests/app/app_fixture.h"

#include "document/cmd_enable.h"
#include "platform/ud/ud_tree.h"
#include "platform/ud/ud_views.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>

namespace { namespace TAVIK_TEST_FILE {

using namespace integ;

// Whether the preset's model has the window: from what the preset says of
// the model where that decides it alone; the rest (calls, call list, phone,
// scan, assignment) follow model properties the preset does not name, and
// there the document's own command state is the expectation, so that the
// tree and the menu are at least held to one answer.
struct WindowRow {
    UINT id;
    const char* name;
    std::function<bool(const Preset&)> has;  // empty: as the document says
    // Where the tree's node follows another rule than the command: the
    // phone heading stands on every model with a control head (every
    // preset has one), while its commands follow the phone flag.
    bool inTreeWithControlHead = false;
};

const std::vector<WindowRow>& Windows()
{
    static const std::vector<WindowRow> rows = {
        {ID_FEAT_RADINFO, "radio information", [](const Preset&) { return true; }},
        {ID_FEAT_RADCFG, "radio configuration", [](const Preset&) { return true; }},
        {ID_FEAT_CNV_PERS, "conventional personalities", [](const Preset& p) { return p.cnv; }},
        {ID_FEAT_CNV_BUTTONS, "conventional buttons", [](const Preset& p) { return p.cnv; }},
        {ID_FEAT_LTR_BUTTONS, "LTR buttons", [](const Preset& p) { return p.ltrPers > 0; }},
        {ID_FEAT_LTR_PERS, "LTR personalities", [](const Preset& p) { return p.ltrPers > 0; }},
        {ID_FEAT_LTR_SITE, "LTR sites", [](const Preset& p) { return p.ltrPers > 0; }},
        {ID_FEAT_UNIV_ID, "universal IDs", [](const Preset& p) { return p.ltrPers > 0; }},
        {ID_FEAT_MENU_ITEMS, "menu items", [](const Preset& p) { return p.display > 0; }},
        {ID_FEAT_ONE_TOUCH, "one-touch calls", [](const Preset& p) { return p.oneTouch; }},
        {ID_FEAT_SIG_CFG, "signalling configuration",
         [](const Preset& p) { return p.zuvCnv || p.zuvLtr || p.pilvan || p.dtmf; }},
        {ID_FEAT_ZUV_SYS, "Zuv systems", [](const Preset& p) { return p.zuvCnv || p.zuvLtr; }},
        {ID_FEAT_PILVAN_SYS, "Pilvan systems", [](const Preset& p) { return p.pilvan; }},
        {ID_FEAT_DTMF_SYS, "DTMF systems", [](const Preset& p) { return p.dtmf; }},
        {ID_FEAT_ZUV_MESSAGE, "Zuv messages", [](const Preset& p) { return p.msgStatus; }},
        {ID_FEAT_ZUV_STATUS, "Zuv statuses", [](const Preset& p) { return p.msgStatus; }},
        {ID_FEAT_CALL_LIST, "call list", {}},
        {ID_FEAT_ZUV_CALL, "Zuv calls", {}},
        {ID_FEAT_PILVAN_CALL, "Pilvan calls", {}},
        {ID_FEAT_DTMF_CALL, "DTMF calls", {}},
        {ID_FEAT_PHONE_SYS, "phone systems", {}, true},
        {ID_FEAT_PHONE_LIST, "phone list", {}, true},
        {ID_FEAT_SCAN, "scan lists", {}},
        {ID_FEAT_PER_ASGNMT, "personality assignment", {}},
    };
    return rows;
}

class FeatureWindows : public apptest::ShellTest, public ::testing::WithParamInterface<Preset> {
protected:
    void SetUp() override
    {
        apptest::ShellTest::SetUp();
        doctest::RegisterStringsOnce();
    }

    // The tree's nodes by window id (a window node, or the first record of a
    // record-set node; null when the set is empty).
    std::map<UINT, HTREEITEM> TreeWindows(CTavikView* view)
    {
        std::map<UINT, HTREEITEM> found;
        CTreeCtrl& tree = view->GetTreeCtrl();
        std::function<void(HTREEITEM)> walk = [&](HTREEITEM first) {
            for (HTREEITEM item = first; item; item = tree.GetNextSiblingItem(item)) {
                CUiTreeNodeInfo* info = view->GetNodeInfo(item);
                if (auto* w = dynamic_cast<CUiTreeNonRecNodeInfo*>(info))
                    found[w->GetWindowId()] = item;
                else if (auto* set = dynamic_cast<CudTreeRecSetNodeInfo*>(info))
                    found[set->GetWindowId()] = tree.GetChildItem(item);
                else
                    walk(tree.GetChildItem(item));
            }
        };
        walk(tree.GetRootItem());
        return found;
    }

    void CloseFeatureWindows()
    {
        for (CMDIChildWnd* child : Frame()->GetMDIChildren())
            if (auto* f = DYNAMIC_DOWNCAST(CUiMChWnd, child); f && f->GetWindowId() != 32840)
                f->SendMessage(WM_CLOSE);
        win::PumpMessages();
    }

    FixedDate date;
    RightPassword password;
    doctest::TempFolder folder;
};

TEST_P(FeatureWindows, OpenFromTheTreeAndTheFunctionMenuExactlyWhereTheModelHasThem)
{
    const Preset& p = GetParam();
    const std::string path = folder.File("preset.cpg");
    std::string why;
    ASSERT_GT(MakePresetFile(p, path, folder.File("model.cpg"), why), 0) << why;

    ASSERT_TRUE(Start());
    ASSERT_NE(app->OpenDocumentFile(path.c_str()), nullptr);
    win::PumpMessages();
    CTavikDoc* doc = ActiveDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(Window(32840), nullptr);
    auto* view = DYNAMIC_DOWNCAST(CTavikView, Window(32840)->GetActiveView());
    ASSERT_NE(view, nullptr);
    boxes->shown.clear();

    const std::map<UINT, HTREEITEM> inTree = TreeWindows(view);
    for (const WindowRow& row : Windows()) {
        SCOPED_TRACE(std::string(row.name) + " " + std::to_string(row.id));
        doc->MakeContextCurrent();
        const bool enabled = doc->IsFeatureCommandEnabled(row.id, 0, 0) != 0;
        bool handled = false;
        const bool menuEnabled = IsFeatureCommandUpdateEnabled(doc->GetDocFlags(), doc->GetModelCaps(), row.id, handled);
        const bool expected = row.has ? row.has(p) : (enabled && (!handled || menuEnabled));
        if (row.has) {
            EXPECT_EQ(enabled && (!handled || menuEnabled), expected) << "the command's state";
        }

        // The tree.
        const auto node = inTree.find(row.id);
        EXPECT_EQ(node != inTree.end(), row.inTreeWithControlHead || expected) << "the tree's node";
        if (node != inTree.end() && node->second) {
            view->LaunchNode(node->second);
            win::PumpMessages();
            EXPECT_NE(Window(row.id), nullptr) << "opened from the tree";
            CloseFeatureWindows();
        }

        // The Function menu.
        Command(row.id);
        EXPECT_EQ(Window(row.id) != nullptr, expected) << "opened from the menu";
        CloseFeatureWindows();
    }
    EXPECT_THAT(doctest::OtherThanButtonCheck(boxes->Texts()), ::testing::IsEmpty());
}

// The table view of every call and system window answers the help request
// with the topic of the window's name, as the other tables do.
TEST_F(FeatureWindows, EveryTableAnswersTheHelpRequestWithItsTopic)
{
    const Preset* rich = &FindPreset(3, 11);
    const std::string path = folder.File("rich.cpg");
    std::string why;
    ASSERT_GT(MakePresetFile(*rich, path, folder.File("model.cpg"), why), 0) << why;
    ASSERT_TRUE(Start());
    ASSERT_NE(app->OpenDocumentFile(path.c_str()), nullptr);
    win::PumpMessages();

    const struct {
        UINT window;
        const char* name;
        DWORD_PTR topic;
    } tables[] = {
        {ID_FEAT_ZUV_CALL, "Zuv calls", 0x22377},
        {ID_FEAT_ZUV_SYS, "Zuv systems", 140101},
        {ID_FEAT_PILVAN_SYS, "Pilvan systems", 140497},
        {ID_FEAT_PILVAN_CALL, "Pilvan calls", 0x20000 + 9080},
        {ID_FEAT_DTMF_CALL, "DTMF calls", 0x20000 + 9081},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.name);
        Command(t.window);
        CUiMChWnd* window = Window(t.window);
        ASSERT_NE(window, nullptr);
        ::SendMessage(window->GetActiveView()->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_UI_VIEW_TABLE, 0), 0);
        win::PumpMessages();
        auto* view = DYNAMIC_DOWNCAST(CudTblVw, Window(t.window)->GetActiveView());
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->GetTblDlg(), nullptr);
        help->requests.clear();
        EXPECT_EQ(::SendMessage(view->GetTblDlg()->m_hWnd, WM_TAVIK_HELPREQUEST, 0, 0), 1);
        ASSERT_EQ(help->requests.size(), 1u);
        EXPECT_EQ(help->requests[0].command, static_cast<UINT>(HELP_CONTEXT));
        EXPECT_EQ(help->requests[0].context, t.topic);
        CloseFeatureWindows();
    }
}

INSTANTIATE_TEST_SUITE_P(Presets, FeatureWindows, ::testing::ValuesIn(Presets()),
                         [](const auto& info) { return PresetName(info.param); });

}} // namespace
