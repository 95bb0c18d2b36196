// Signalling systems of a personality: the (type, index) <-> text table of
// the transfer, the receive and transmit lists, the repeater access ID, and
// the after-load step with a system the document does not have.
#include "cnvper_fixture.h"

#include <gmock/gmock.h>

#include <memory>

namespace { namespace TAVIK_TEST_FILE {

using namespace cnvper_test;

// A packed entry of two bytes as the transfer would deliver it: the type in the upper four bits of
// byte 0 and the index in byte 1. Type 3 with index 4 gives the bytes 0x30 and 0x04. The entry is
// built on a raw pointer to the layout, so the layout is declared first and thus destroyed last.
struct Entry {
    std::unique_ptr<CcgEntryLayout> layout{new CcgEntryLayout};
    std::unique_ptr<CcgUpEntry> entry;
    Entry(int type, int index)
    {
        layout->AddField(9324, new CcgNumFieldLayout(0, 4, 7));
        layout->AddField(9325, new CcgNumFieldLayout(1, 8, 7));
        const std::string raw{static_cast<char>(type << 4), static_cast<char>(index)};
        entry = std::make_unique<CcgUpEntry>(layout.get(), raw, 1, 1);
    }
};

// Ties the two packed numbers, type 9324 and index 9325, to the single text field, with the names
// of the functions for both directions.
cgDbXchgTransform Xform()
{
    return cgDbXchgTransform({9324, 9325}, {CNVPER_TX_HSS_TEXT}, nullptr, nullptr, "unpackRecHssSys",
                             "packRecHssSys", CNVPER_RECSET);
}

// SetUp builds the personalities alone. The systems are added by AddSystems only in the tests that
// need them, so the conversion between numbers and text is tested without any system in the
// document.
class HssSys : public CnvPerDbFixture {
protected:
    void SetUp() override
    {
        caps.portable = 1;
        caps.maxCnvPers = 16;
        Build();
    }
    // Two DTMF systems and one Zuv system, the hidden references of the
    // personalities synchronised with them, and the list formulas installed.
    void AddSystems()
    {
        auto systems = [&](Am_Slot_Key key, int count) {
            const CDbRecSet made = CDbRecSet::Make(count, 16, qelValueHolder.Create("system"));
            root.Add_Part(key, made);
            return made;
        };
        Am_Value_List none;
        // "Нет" comes first in every reference list, so index 1 means no system and the systems
        // follow from index 2.
        none.Add(Am_Value("Нет"));
        const CDbRecSet dtmf = systems(5600, 2);
        const CDbRecSet zuv = systems(6501, 1);
        dbQelSetUpListRecRefSyncInRecords(set, dtmf, CNVPER_RX_DTMF_REF, "DTMF-%d", none, 1, 1, true);
        dbQelSetUpListRecRefSyncInRecords(set, dtmf, CNVPER_TX_DTMF_REF, "DTMF-%d", none, 1, 1, true);
        dbQelSetUpListRecRefSyncInRecords(set, zuv, CNVPER_TX_ZUV_REF, "ZUV-%d", none, 1, 1, true);
        Install(CNVPER_RX_HSS, SLOT_CHOICE_LIST, makeCnvPerRxHssList);
        Install(CNVPER_TX_HSS, SLOT_CHOICE_LIST, makeCnvPerTxHssList);
        Install(CNVPER_RX_DTMF_REF, SLOT_REC_REF_SOURCE, getCnvPerDtmfSysRecRefIndexFromRxHssObj);
        Install(CNVPER_TX_DTMF_REF, SLOT_REC_REF_SOURCE, getCnvPerDtmfSysRecRefIndexFromTxHssObj);
        Install(CNVPER_TX_ZUV_REF, SLOT_REC_REF_SOURCE, getCnvPerZuvSysRecRefIndexFromTxHssObj);
        Install(CNVPER_RPTR_ACCESS_ID, SLOT_APPLICABLE, rptrAccIdApplicable);
    }
};

TEST_F(HssSys, TypeAndIndexToTextAndBack)
{
    struct Case {
        int type;
        int index;
        const char* text;
        int packedType;
        int packedIndex;
    };
    // The number in the text is the index plus one, so index 11 reads "Pilvan-12". Type 0 means
    // none whatever the index, and it is packed with index 255, so the pair 0 and 7 comes back as
    // 0 and 255.
    const Case cases[] = {
        {0, 7, "Нет", 0, 255},
        {0, 255, "Нет", 0, 255},
        {1, 0, "ZUV-1", 1, 0},
        {2, 11, "Pilvan-12", 2, 11},
        {3, 4, "DTMF-5", 3, 4},
    };
    const cgDbXchgTransform t = Xform();
    for (const Case& c : cases) {
        Entry e(c.type, c.index);
        const Am_Value_List text = unpackRecHssSys(nullptr, e.entry.get(), &t, 1, nullptr, 1);
        ASSERT_EQ(text.Length(), 1u) << c.text;
        EXPECT_EQ(text.Get_First().AsString(), c.text);
        SetValue(CNVPER_TX_HSS_TEXT, text.Get_First());
        SetIndex(CNVPER_TX_HSS, 0);   // the display list names nothing: the loaded text goes back
        const Am_Value_List packed = packRecHssSys(&t, Rec(), Am_Object(), nullptr, 1);
        ASSERT_EQ(packed.Length(), 2u) << c.text;
        EXPECT_EQ(packed.Get_Nth(0).AsInt(), c.packedType) << c.text;
        EXPECT_EQ(packed.Get_Nth(1).AsInt(), c.packedIndex) << c.text;
    }
    // Not applicable: none, whatever the text.
    F(CNVPER_TX_HSS).Set(SLOT_APPLICABLE, Am_Value(false));
    EXPECT_EQ(packRecHssSys(&t, Rec(), Am_Object(), nullptr, 1).Get_Nth(1).AsInt(), 255);
    F(CNVPER_TX_HSS).Set(SLOT_APPLICABLE, Am_Value(true));
    // An unknown type and an unreadable text are refused with their message.
    Entry bad(5, 0);
    EXPECT_EQ(unpackRecHssSys(nullptr, bad.entry.get(), &t, 1, nullptr, 1).Length(), 0u);
    SetValue(CNVPER_TX_HSS_TEXT, Am_Value(Am_String("ZUV-")));
    EXPECT_EQ(packRecHssSys(&t, Rec(), Am_Object(), nullptr, 1).Length(), 0u);
    EXPECT_THAT(boxes.Texts(), ::testing::ElementsAre("Неправильная система HSS. Распаковка отменена.",
                                                      "Неправильная система HSS. Упаковка отменена"));
}

TEST_F(HssSys, ReceiveListOffersDtmfOnlyWithTheSimpleDecoder)
{
    AddSystems();
    // The transmit list offers all systems from the start. The receive list stays at "Нет" until
    // both the decoder is chosen and the option board function of the personality is on, and the
    // steps below switch these one at a time.
    EXPECT_EQ(Choices(F(CNVPER_RX_HSS)), (std::vector<std::string>{"Нет"}));
    EXPECT_EQ(Choices(F(CNVPER_TX_HSS)), (std::vector<std::string>{"Нет", "DTMF-1", "DTMF-2", "ZUV-1"}));
    root.Get_Part(4100).Get_Object(4138).Set(SLOT_LIST_INDEX, Am_Value(6));   // "Простой декодер"
    EXPECT_EQ(Choices(F(CNVPER_RX_HSS)), (std::vector<std::string>{"Нет"})) << "function off";
    SetValue(CNVPER_OPTNBOARD_FN, Am_Value(true));
    EXPECT_EQ(Choices(F(CNVPER_RX_HSS)), (std::vector<std::string>{"Нет", "DTMF-1", "DTMF-2"}));
    // Picking a system moves the hidden reference of its kind.
    SetIndex(CNVPER_TX_HSS, 3);
    EXPECT_EQ(Text(CNVPER_TX_DTMF_REF), "DTMF-2");
    EXPECT_EQ(Text(CNVPER_TX_ZUV_REF), "Нет");
}

// Both conditions are needed: automatic access alone does not make the ID applicable, and with the
// Zuv system still selected manual access takes it away again.
TEST_F(HssSys, ZuvTransmitSystemWithAutomaticAccessNeedsTheAccessId)
{
    AddSystems();
    Mdf(MDF_RPTR_ACCESS).Set(SLOT_LIST_INDEX, Am_Value(2));   // "Авто"
    EXPECT_FALSE(Applicable(CNVPER_RPTR_ACCESS_ID));
    SetIndex(CNVPER_TX_HSS, 4);   // "ZUV-1"
    EXPECT_TRUE(Applicable(CNVPER_RPTR_ACCESS_ID));
    Mdf(MDF_RPTR_ACCESS).Set(SLOT_LIST_INDEX, Am_Value(3));   // "Ручн."
    EXPECT_FALSE(Applicable(CNVPER_RPTR_ACCESS_ID));
}

TEST_F(HssSys, AfterLoadASystemTheDocumentLacksStaysAsLoaded)
{
    AddSystems();
    Mdf(MDF_CNV_CAPABLE).Set(SLOT_VALUE, Am_Value(true));
    // The document has one Zuv system, so the loaded text names a fifth that does not exist.
    SetValue(CNVPER_TX_HSS_TEXT, Am_Value(Am_String("ZUV-5")));
    SetValue(CNVPER_RX_HSS_TEXT, Am_Value(Am_String("Нет")));
    FixupHssSysListsAfterLoad(CNVPER_RECSET, 4227, 4228, 4229, 4230, 4302);
    // Index 0 is not the same as index 1: 0 means the text matched no entry, while 1 is the entry
    // "Нет", a real choice. Packing relies on this to tell an unresolved system from none.
    EXPECT_EQ(Index(CNVPER_TX_HSS), 0) << "no system of that number: nothing selected";
    EXPECT_EQ(Index(CNVPER_RX_HSS), 1);
    const cgDbXchgTransform t = Xform();
    const Am_Value_List packed = packRecHssSys(&t, Rec(), Am_Object(), nullptr, 1);
    ASSERT_EQ(packed.Length(), 2u);
    EXPECT_EQ(packed.Get_Nth(0).AsInt(), 1);
    // "ZUV-5" gives type 1 and index 5 - 1 = 4, taken from the text because the list has nothing
    // selected.
    EXPECT_EQ(packed.Get_Nth(1).AsInt(), 4) << "packed back as the radio had it";
    // The before-pack step keeps it as well.
    PrepareHssSysFieldsForPack(CNVPER_RECSET, 4228, 4227, 4230, 4229);
    EXPECT_EQ(Text(CNVPER_TX_HSS_TEXT), "ZUV-5");
    // Once a real entry is selected it wins over the loaded text, so "ZUV-5" is replaced by
    // "ZUV-1".
    SetIndex(CNVPER_TX_HSS, 4);
    PrepareHssSysFieldsForPack(CNVPER_RECSET, 4228, 4227, 4230, 4229);
    EXPECT_EQ(Text(CNVPER_TX_HSS_TEXT), "ZUV-1");
}

}} // namespace
