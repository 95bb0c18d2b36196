// The pack and unpack functions of the conventional personalities, and the
// ones the LTR sites share with them.
#include "conventional/conventional.h"

#include "common/doc_state.h"
#include "identity/model_caps.h"
#include "identity/radinfo_db.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

enum : unsigned { CG_EXP_TYPE = 9260, CG_COMPANDING = 9261, CG_BW_A = 9310, CG_BW_B = 9307 };
enum : Am_Slot_Key { DB_EXPANSION = 4242, DB_CHAN_BW = 4244 };

Am_Object MakeList(std::initializer_list<const char*> texts, int index)
{
    Am_Value_List items;
    for (const char* t : texts)
        items.Add(Am_Value(Am_String(t)), Am_TAIL);
    return CDbListInfo::Make(items, index);
}

// A record with the expansion and channel-spacing lists.
Am_Object MakeRecord(int expansion, int spacing)
{
    Am_Object rec = qelValueHolder.Create("per");
    rec.Add_Part(DB_EXPANSION, MakeList({"Выкл.", "Полное расширение", "Режим АРУ", "Расширение низк. уровня"},
                                        expansion));
    rec.Add_Part(DB_CHAN_BW, MakeList({"12.5", "20", "25"}, spacing));
    return rec;
}

// One entry of the four codeplug fields, one byte each.
struct Entry {
    std::unique_ptr<CcgEntryLayout> layout{new CcgEntryLayout};
    std::unique_ptr<CcgUpEntry> entry;
    explicit Entry(std::vector<unsigned char> bytes)
    {
        layout->AddField(CG_EXP_TYPE, new CcgNumFieldLayout(0, 8, 7));
        layout->AddField(CG_COMPANDING, new CcgNumFieldLayout(1, 8, 7));
        layout->AddField(CG_BW_A, new CcgNumFieldLayout(2, 8, 7));
        layout->AddField(CG_BW_B, new CcgNumFieldLayout(3, 8, 7));
        entry = std::make_unique<CcgUpEntry>(layout.get(), std::string(bytes.begin(), bytes.end()), 1, 1);
    }
};

std::vector<int> Ints(const Am_Value_List& list)
{
    std::vector<int> out;
    for (std::size_t i = 0; i < list.Length(); ++i)
        out.push_back(list.Get_Nth(i).AsInt());
    return out;
}

// A database root with the radio information's band list, the capability
// record and the document state of the test.
class CnvPerPack : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = qelValueHolder.Create("root");
        Am_Object radInfo = qelValueHolder.Create("radinfo");
        radInfo.Add_Part(RADINFO_BAND, MakeList({"Низк.", "ОВЧ", "УВЧ", "800", "900", "220", "700"}, 3));
        root.Add_Part(RADINFO_PART, radInfo);
        ctx.MakeCurrent();
        SetDbRoot(root);
        SetCurrentModelCaps(&caps);
        SetCurrentDocState(&state);
    }
    void TearDown() override
    {
        SetCurrentDocState(nullptr);
        SetCurrentModelCaps(nullptr);
        dbSetCurrentPathMap(nullptr);
        Am_Set_Current_Slot_Key_Names(nullptr);
        root.Destroy();
    }
    void SetBand(int index) { root.Get_Part(RADINFO_PART).Get_Object(RADINFO_BAND).Set(SLOT_LIST_INDEX, index); }

    CDbDocumentContext ctx;
    ModelCaps caps;
    TavikDocState state;
    Am_Object root;
};

cgDbXchgTransform Xform(std::vector<unsigned> cg, Am_Slot_Key db, CudcXchgParam param = 0)
{
    return cgDbXchgTransform(std::move(cg), {db}, nullptr, nullptr, "unpack", "pack", param);
}

TEST_F(CnvPerPack, ExpansionTypePacksIndexAndCompandingAndUnpacksTheType)
{
    struct Case {
        int index;
        std::vector<int> packed;
    };
    const Case cases[] = {{1, {0, 0}}, {2, {1, 1}}, {3, {2, 0}}, {4, {3, 0}}};
    const cgDbXchgTransform t = Xform({CG_EXP_TYPE, CG_COMPANDING}, DB_EXPANSION);
    for (const Case& c : cases) {
        const Am_Object rec = MakeRecord(c.index, 1);
        EXPECT_EQ(Ints(packExpansionType(&t, rec, Am_Object(), nullptr, 1)), c.packed) << "index " << c.index;
        // The companding byte is not read back.
        Entry e({static_cast<unsigned char>(c.packed[0]), 1, 0, 0});
        EXPECT_EQ(Ints(unpackExpansionType(nullptr, e.entry.get(), &t, 1, nullptr, 1)), std::vector<int>{c.index})
            << "index " << c.index;
    }
}

TEST_F(CnvPerPack, ChildRegistrationReadsTheChildRecord)
{
    const Am_Object site = qelValueHolder.Create("site");
    const Am_Object repeater = MakeRecord(2, 2);
    const cgDbXchgTransform exp = Xform({CG_EXP_TYPE, CG_COMPANDING}, DB_EXPANSION, 1);
    const cgDbXchgTransform bw = Xform({CG_BW_A, CG_BW_B}, DB_CHAN_BW, 1);
    EXPECT_EQ(Ints(packExpansionType(&exp, site, repeater, nullptr, 1)), (std::vector<int>{1, 1}));
    EXPECT_EQ(Ints(packChanBwSel(&bw, site, repeater, nullptr, 1)), (std::vector<int>{2, 2}));
    // The record itself without the field: the registration does not match.
    const cgDbXchgTransform own = Xform({CG_EXP_TYPE, CG_COMPANDING}, DB_EXPANSION, 0);
    EXPECT_EQ(packExpansionType(&own, site, repeater, nullptr, 1).Length(), 0u);
}

TEST_F(CnvPerPack, ChannelSpacingByBandAndNarrowbandFlags)
{
    struct Case {
        const char* name;
        int band;
        int modelNarrow;
        int docNarrow;
        int index;     // selected spacing
        int packed;    // both fields
        int stored;    // the value read back
        int unpacked;  // the index it gives
    };
    const Case cases[] = {
        {"UHF keeps the choice", 3, 0, 0, 3, 3, 2, 2},
        {"VHF 12.5", 2, 0, 0, 1, 1, 1, 1},
        {"800 MHz packs 25 and loads the only entry", 4, 0, 0, 1, 3, 3, 1},
        {"220 MHz loads the only entry", 6, 0, 0, 1, 1, 3, 1},
        {"700 MHz loads the only entry", 7, 0, 0, 1, 1, 2, 1},
        {"12.5-only model on UHF", 3, 1, 0, 3, 1, 3, 1},
        {"12.5-only model on 800 MHz", 4, 1, 0, 1, 1, 3, 1},
        {"document's 12.5-only copy packs 1", 2, 0, 1, 3, 1, 3, 3},
    };
    const cgDbXchgTransform t = Xform({CG_BW_A, CG_BW_B}, DB_CHAN_BW);
    for (const Case& c : cases) {
        SetBand(c.band);
        caps.narrowbandOnly = c.modelNarrow;
        SetDocNarrowbandOnly(static_cast<std::uint8_t>(c.docNarrow));
        const Am_Object rec = MakeRecord(1, c.index);
        EXPECT_EQ(Ints(packChanBwSel(&t, rec, Am_Object(), nullptr, 1)), (std::vector<int>{c.packed, c.packed}))
            << c.name;
        Entry e({0, 0, static_cast<unsigned char>(c.stored), 0});
        EXPECT_EQ(Ints(unpackChanBwSel(nullptr, e.entry.get(), &t, 1, nullptr, 1)), std::vector<int>{c.unpacked})
            << c.name;
    }
}

} // namespace
