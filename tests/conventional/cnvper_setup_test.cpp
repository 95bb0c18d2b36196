// The constraint set-up of the conventional personalities: the fields each
// capability brings, the lists that follow the scan lists and phone systems,
// the band's expansion default, and the data-revert zone and channel of
// mobile radios.
#include "cnvper_doc.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace cnvper_test;
using Bytes = std::vector<uint8_t>;

std::vector<std::string> ChoicesOf(const Am_Object& field)
{
    std::vector<std::string> out;
    const Am_Value_List list = field.Get(SLOT_CHOICE_LIST).AsList();
    for (std::size_t i = 0; i < list.Length(); ++i)
        out.push_back(list.Get_Nth(i).AsString());
    return out;
}

// A record set of n records of an empty prototype.
CDbRecSet Records(int n, int max = 16)
{
    // Make is asked for one record here, so n - 1 more are added.
    const CDbRecSet set = CDbRecSet::Make(1, max, qelValueHolder.Create("stand-in"));
    set.AddRecordsAtEnd(n - 1);
    return set;
}

class CnvPerSetup : public ::testing::Test {
protected:
    // The capabilities and the extra parts are in place before the document is created, since the
    // set-up decides from them which fields a personality gets.
    void New(bool portable, std::function<void(Am_Object&)> extra)
    {
        doc.caps.portable = portable ? 1 : 0;
        doc.caps.maxCnvPers = 16;
        doc.extra = std::move(extra);
        doc.New();
    }
    win::ScopedRecordingMessageBoxes boxes;
    CnvPerDoc doc;
};

TEST_F(CnvPerSetup, SignallingFieldsExistOnlyWithTheirCapability)
{
    struct Case {
        bool dtmf, zuv, pilvan;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, true}}) {
        // One document serves all the rows, so the database of the row before is dropped first.
        doc.DeleteContents();
        // The function receives the root early enough for the flags it writes to decide which
        // fields the set-up creates.
        New(true, [&](Am_Object& root) {
            const Am_Object mdf = root.Get_Part(MDF_PART);
            mdf.Get_Object(MDF_DTMF).Set(SLOT_VALUE, Am_Value(c.dtmf));
            mdf.Get_Object(MDF_ZUV_CNV).Set(SLOT_VALUE, Am_Value(c.zuv));
            mdf.Get_Object(MDF_PILVAN).Set(SLOT_VALUE, Am_Value(c.pilvan));
            root.Add_Part(6501, Records(2));
        });
        const std::string tag = std::to_string(c.dtmf) + std::to_string(c.zuv) + std::to_string(c.pilvan);
        // Checks that the field exists at all, not that it is applicable: without the capability
        // the record has no such part.
        for (Am_Slot_Key key : {CNVPER_RX_DTMF_REF, CNVPER_TX_DTMF_REF})
            EXPECT_EQ(doc.Per(1, key).Valid(), c.dtmf) << tag << " " << key;
        for (Am_Slot_Key key : {CNVPER_RX_ZUV_REF, CNVPER_TX_ZUV_REF})
            EXPECT_EQ(doc.Per(1, key).Valid(), c.zuv) << tag << " " << key;
        for (Am_Slot_Key key : {CNVPER_RX_PILVAN_REF, CNVPER_TX_PILVAN_REF})
            EXPECT_EQ(doc.Per(1, key).Valid(), c.pilvan) << tag << " " << key;
        // The list of the ZUV row has three entries, with two records in 6501; the other rows keep
        // a single one.
        EXPECT_EQ(ChoicesOf(doc.Per(1, CNVPER_TX_HSS)).size(), c.zuv ? 3u : 1u) << tag;
        EXPECT_FALSE(doc.Per(1, CNVPER_DR_ZONE).Valid()) << "portable";
    }
}

TEST_F(CnvPerSetup, ScanAndPhoneListsFollowTheirRecordSets)
{
    New(true, [](Am_Object& root) {
        root.Add_Part(5800, Records(3));
        root.Add_Part(5700, Records(2));
    });
    // This record is made after the set-up, so its lists can only come from what the prototype
    // carries.
    ASSERT_TRUE(doc.Set().AddRecordsAtEnd(1));
    EXPECT_EQ(ChoicesOf(doc.Per(2, CNVPER_SCAN_LIST)),
              (std::vector<std::string>{"Выкл.", "Сканирование-1", "Сканирование-2", "Сканирование-3"}));
    // Entry 1 is "Выкл.", so index 4 is "Сканирование-3", and index 3 of the phone list below is
    // the second system.
    CDbListInfo(doc.Per(1, CNVPER_SCAN_LIST)).SetIndex(4);
    CDbListInfo(doc.Per(1, CNVPER_PHONE_SYS)).SetIndex(3);
    ASSERT_TRUE(CDbRecSet(doc.GetDatabase().Get_Part(5800)).DeleteRecords(1));
    ASSERT_TRUE(CDbRecSet(doc.GetDatabase().Get_Part(5700)).DeleteRecords(1));
    for (int r = 1; r <= 2; ++r) {
        EXPECT_EQ(ChoicesOf(doc.Per(r, CNVPER_SCAN_LIST)),
                  (std::vector<std::string>{"Выкл.", "Сканирование-1", "Сканирование-2"}));
        EXPECT_EQ(ChoicesOf(doc.Per(r, CNVPER_PHONE_SYS)), (std::vector<std::string>{"Выкл.", "Тел-1"}));
    }
    // The texts are numbered anew after the deletion, and the selection goes along: what was the
    // last entry of the longer list is the last entry of the shorter one, not an index past its
    // end.
    EXPECT_EQ(doc.Per(1, CNVPER_SCAN_LIST).Get(SLOT_VALUE).AsString(), "Сканирование-2");
    EXPECT_EQ(doc.Per(1, CNVPER_PHONE_SYS).Get(SLOT_VALUE).AsString(), "Тел-1");
}

TEST_F(CnvPerSetup, FullExpansionOnThe220And700MhzBands)
{
    // Band 3 is the counter-check: with the same capabilities its expansion has to stay at
    // "Выкл.".
    for (int band : {3, 6, 7}) {
        doc.DeleteContents();
        doc.caps.radioFeFlag = 1;
        New(true, [band](Am_Object& root) {
            root.Get_Part(RADINFO_PART).Get_Object(RADINFO_BAND).Set(SLOT_LIST_INDEX, Am_Value(band));
        });
        // The default must reach the prototype as well as the first record, or a record added
        // later would start without it.
        ASSERT_TRUE(doc.Set().AddRecordsAtEnd(1));
        const char* expected = band == 3 ? "Выкл." : "Полное расширение";
        EXPECT_EQ(doc.Per(1, CNVPER_EXPANSION).Get(SLOT_VALUE).AsString(), expected) << band << ": record 1";
        EXPECT_EQ(doc.Per(2, CNVPER_EXPANSION).Get(SLOT_VALUE).AsString(), expected) << band << ": a new record";
    }
}

// Zones of two channels each, with aliases.
void AddZones(Am_Object& root)
{
    Am_Object channel = qelValueHolder.Create("channel");
    channel.Add_Part(5406, qelStringObj.Create().Set(SLOT_VALUE, Am_Value(Am_String(""))));
    Am_Object zone = qelValueHolder.Create("zone");
    zone.Add_Part(5403, qelStringObj.Create().Set(SLOT_VALUE, Am_Value(Am_String(""))));
    // The channel set is part of the zone prototype, so each zone record has channels of its own.
    zone.Add_Part(5401, CDbRecSet::Make(2, 16, channel));
    const CDbRecSet zones = CDbRecSet::Make(2, 16, zone);
    root.Add_Part(5400, zones);
    for (int z = 1; z <= 2; ++z) {
        zones.GetRecord(z).Get_Object(5403).Set(SLOT_VALUE, Am_Value(Am_String("Зона " + std::to_string(z))));
        const CDbRecSet channels(zones.GetRecord(z).Get_Object(5401));
        for (int c = 1; c <= 2; ++c)
            channels.GetRecord(c).Get_Object(5406).Set(SLOT_VALUE,
                                                       Am_Value(Am_String("К" + std::to_string(z * 10 + c))));
    }
}

TEST_F(CnvPerSetup, DataRevertChannelOneSurvivesOpenAndSave)
{
    // The data-revert fields exist on mobile radios only, hence false for portable.
    New(false, AddZones);
    ASSERT_TRUE(doc.Per(1, CNVPER_DR_ZONE).Valid());
    // The zone is chosen before the channel, because the channel reference counts within the
    // selected zone. The alias "К21" below proves that it looks in zone 2.
    CDbRecRefIndex(doc.Per(1, CNVPER_DR_ZONE)).SetIndex(2);
    EXPECT_EQ(doc.Per(1, CNVPER_DR_ZONE_ALIAS).Get(SLOT_VALUE).AsString(), "Зона 2");
    CDbRecRefIndex(doc.Per(1, CNVPER_DR_CHAN)).SetIndex(1);
    EXPECT_EQ(doc.Per(1, CNVPER_DR_CHAN_ALIAS).Get(SLOT_VALUE).AsString(), "К21");
    doc.Field(MDF_PART, MDF_RADIO_FORM).Set(SLOT_LIST_INDEX, Am_Value(1));
    const Bytes image = doc.Pack();
    ASSERT_FALSE(image.empty()) << ::testing::PrintToString(boxes.Texts());

    CnvPerDoc opened;
    // The second document needs the same zones before it is opened, or the stored references would
    // have nothing to point to.
    opened.extra = AddZones;
    ASSERT_TRUE(opened.Open(image));
    EXPECT_EQ(CDbRecRefIndex(opened.Per(1, CNVPER_DR_ZONE)).GetIndex(), 2);
    EXPECT_EQ(CDbRecRefIndex(opened.Per(1, CNVPER_DR_CHAN)).GetIndex(), 1) << "channel 1, not none";
    // Packing what was just opened must give the same bytes, so nothing may be lost or changed on
    // the way through the database.
    EXPECT_EQ(opened.Pack(), image);

    // A personality whose channel reference is empty is not written.
    opened.Per(1, CNVPER_DR_CHAN).Set(SLOT_LIST_INDEX, Am_Value(0));
    boxes.shown.clear();
    std::vector<uint8_t> refused;
    EXPECT_FALSE(opened.PackCodeplug(refused));
    // One message, naming the field and the personality.
    EXPECT_THAT(boxes.Texts(), ::testing::ElementsAre(::testing::HasSubstr("Не выбрано значение поля «")));
    EXPECT_THAT(boxes.Texts(), ::testing::ElementsAre(::testing::HasSubstr("(запись 1)")));
}

}} // namespace
