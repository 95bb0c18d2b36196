// Personalities dropped on the zones in the tree fill the zones of the
// tree's own codeplug through the application's zone services, within the
// model's limits; another open codeplug is left alone.
#include "tests/app/app_fixture.h"

#include "common/doc_state.h"
#include "conventional/perasgnmt_db.h"
#include "identity/mdf_db.h"
#include "identity/model_caps.h"

using namespace apptest;

namespace { namespace TAVIK_TEST_FILE {

// The windows the drop targets live in, as stand-ins until they are built.
class ZoneStandInView : public CView {
    DECLARE_DYNCREATE(ZoneStandInView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(ZoneStandInView, CView)

class PerAsgnmtDrop : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        for (UINT id : {34000u, 35010u, 35009u}) {
            if (TavikIsWindowAvailable(id)) continue;
            standIns.push_back(std::make_unique<CUiRecMultiDocTemplate>(IDR_TAVIKTYPE, RUNTIME_CLASS(CTavikDoc),
                                                                        RUNTIME_CLASS(CUiSRecMChWnd),
                                                                        RUNTIME_CLASS(ZoneStandInView)));
            TavikRegisterWindowTemplate(id, standIns.back().get());
        }
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        standIns.clear();
    }

    // A new codeplug of a radio with a display and 40 conventional
    // personalities, its tree unfolded.
    CTavikView* OpenCodeplug()
    {
        CTavikDoc* doc = NewCodeplug();
        EXPECT_NE(doc, nullptr);
        if (!doc) return nullptr;
        doc->MakeContextCurrent();
        Am_Object mdf = DbPart(MDF_PART);
        mdf.Get_Object(MDF_CNV_CAPABLE).Set(SLOT_VALUE, true);
        CDbListInfo(mdf.Get_Object(MDF_DISPLAY)).SetIndex(2);
        doc->GetModelCaps().displayType = 1;
        PerAsgnmtZones().SetMaxRecords(kPerAsgnmtMaxZones);
        CDbRecSet personalities(DbPart(4200));
        personalities.SetMaxRecords(48);
        personalities.AddRecordsAtEnd(40 - personalities.GetNumberOfRecords());
        POSITION pos = doc->GetFirstViewPosition();
        CTavikView* view = nullptr;
        while (pos && !view) view = DYNAMIC_DOWNCAST(CTavikView, doc->GetNextView(pos));
        EXPECT_NE(view, nullptr);
        if (!view) return nullptr;
        view->OnInitialUpdate();
        CTreeCtrl& tree = view->GetTreeCtrl();
        std::function<void(HTREEITEM)> unfold = [&](HTREEITEM parent) {
            for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item)) {
                tree.Expand(item, TVE_EXPAND);
                unfold(item);
            }
        };
        unfold(TVI_ROOT);
        return view;
    }

    static BOOL Drop(CTavikView* view, Am_Slot_Key from, Am_Slot_Key onto)
    {
        HTREEITEM source = view->FindRecSetNode(from);
        view->SelectItems({source});
        EXPECT_TRUE(view->BeginDrag(source));
        return view->DropOnItem(view->FindRecSetNode(onto), DROPEFFECT_MOVE);
    }

    static std::vector<int> ZoneSizes(CTavikView* view)
    {
        static_cast<CTavikDoc*>(view->GetDocument())->MakeContextCurrent();
        std::vector<int> sizes;
        const CDbRecSet zones = PerAsgnmtZones();
        for (int z = 1; z <= zones.GetNumberOfRecords(); ++z)
            sizes.push_back(PerAsgnmtChannels(zones.GetRecord(z)).GetNumberOfRecords());
        return sizes;
    }

    std::vector<std::unique_ptr<CDocTemplate>> standIns;
};

TEST_F(PerAsgnmtDrop, FortyPersonalitiesOnTheZoneListFillTheTreesOwnCodeplug)
{
    CTavikView* first = OpenCodeplug();
    CTavikView* second = OpenCodeplug();
    ASSERT_TRUE(first && second);
    ASSERT_NE(first->GetDocument(), second->GetDocument());
    ASSERT_NE(first->FindRecSetNode(4200), nullptr);
    ASSERT_NE(first->FindRecSetNode(5400), nullptr);

    // The drop lands in the first codeplug while the second one is current.
    static_cast<CTavikDoc*>(second->GetDocument())->MakeContextCurrent();
    EXPECT_TRUE(Drop(first, 4200, 5400));
    EXPECT_EQ(ZoneSizes(first), (std::vector<int>{1, 16, 16, 8}));
    EXPECT_EQ(ZoneSizes(second), (std::vector<int>{1}));
    EXPECT_TRUE(first->GetDocument()->IsModified());

    static_cast<CTavikDoc*>(first->GetDocument())->MakeContextCurrent();
    const Am_Object zone4 = PerAsgnmtZones().GetRecord(4);
    EXPECT_EQ(PerAsgnmtChannels(zone4).GetRecord(8).Get_Object(PERASGNMT_CHAN_PER).Get(SLOT_VALUE).AsString(),
              "Конвенциональн-40");
}

}} // namespace
