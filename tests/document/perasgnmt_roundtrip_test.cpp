// Zones and channels through the whole document: the bytes of blocks (1,2)
// and (1,3) against hand-written ones, with and without the radio's
// Cyrillic coding; a codeplug opened and saved keeps every zone and both
// blocks byte for byte; a radio read and written back keeps its image; bad
// stored codes load to a defined state.
#include "tests/document/doc_fixture.h"
#include "tests/document/roads_fixture.h"

#include "conventional/perasgnmt_db.h"
#include "identity/model_caps.h"
#include "ltr/ltrper_db.h"
#include "platform/dev/radio_sim.h"

#include <gmock/gmock.h>


namespace { namespace TAVIK_TEST_FILE {

using namespace doctest;
using Bytes = std::vector<uint8_t>;

const CcgBlockID kChannelBlock(1, 2), kZoneAliasBlock(1, 3);

// The rows of a two-dimensional block of byte entries: the bytes of the
// entries each row uses (header: 8 bytes, then one count per row).
std::vector<Bytes> Rows(const Bytes& image, const CcgBlockID& id)
{
    CcgQelUp up;
    std::string error;
    EXPECT_TRUE(up.LoadImage(image, error)) << error;
    Bytes bytes;
    if (!up.GetBlockBytes(id, bytes) || bytes.size() < 8)
        return {};
    const size_t rows = bytes[3] * 256u + bytes[4];
    const size_t perRow = bytes[5];
    const size_t entrySize = bytes[6] * 256u + bytes[7];
    std::vector<Bytes> out;
    const size_t data = 8 + rows;
    for (size_t r = 0; r < rows; ++r) {
        const size_t start = data + r * perRow * entrySize;
        const size_t used = bytes[8 + r];
        out.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                         bytes.begin() + static_cast<std::ptrdiff_t>(start + used * entrySize));
    }
    return out;
}

Bytes BlockBytes(const Bytes& image, const CcgBlockID& id)
{
    CcgQelUp up;
    std::string error;
    EXPECT_TRUE(up.LoadImage(image, error)) << error;
    Bytes bytes;
    up.GetBlockBytes(id, bytes);
    return bytes;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Am_Object Zone(CTavikDoc& doc, int z) { return CDbRecSet(Part(doc, PERASGNMT_ZONE_RECSET)).GetRecord(z); }
Am_Object Channel(CTavikDoc& doc, int z, int c) { return PerAsgnmtChannels(Zone(doc, z)).GetRecord(c); }

// Every zone and channel as text: alias, type, JX personality, and per
// channel personality, type, pointer, group.
std::vector<std::string> Describe(CTavikDoc& doc)
{
    std::vector<std::string> out;
    const CDbRecSet zones(Part(doc, PERASGNMT_ZONE_RECSET));
    for (int z = 1; z <= zones.GetNumberOfRecords(); ++z) {
        const Am_Object zone = zones.GetRecord(z);
        out.push_back(zone.Get_Object(PERASGNMT_ZONE_ALIAS).Get(SLOT_VALUE).AsString() + " type " +
                      std::to_string(zone.Get_Object(PERASGNMT_ZONE_TYPE).Get(SLOT_LIST_INDEX).AsInt()) + " jx " +
                      std::to_string(zone.Get_Object(PERASGNMT_ZONE_LTR_PER).Get(SLOT_LIST_INDEX).AsInt()));
        const CDbRecSet channels = PerAsgnmtChannels(zone);
        for (int c = 1; c <= channels.GetNumberOfRecords(); ++c) {
            const Am_Object ch = channels.GetRecord(c);
            auto value = [&](Am_Slot_Key key) { return ch.Get_Object(key).Get(SLOT_VALUE).AsString(); };
            out.push_back("  " + value(PERASGNMT_CHAN_PER) + " " + value(PERASGNMT_CHAN_TYPE) + " " +
                          value(PERASGNMT_CHAN_POINTER) + " " + value(PERASGNMT_CHAN_GROUP_CP) + " " +
                          value(PERASGNMT_CHAN_ALIAS));
        }
    }
    return out;
}

// A new codeplug of a JX radio with a display, saved and opened again so
// that its capabilities are those of its model properties.
std::unique_ptr<CTavikDoc> OpenFreshCodeplug(TempFolder& folder, bool russian, bool display = true)
{
    win::ScopedRecordingMessageBoxes boxes;
    auto fresh = NewDocument(GetRadioModels()[0].guid);
    const Am_Object mdf = Part(*fresh, MDF_PART);
    mdf.Get_Object(MDF_LTR_CAPABLE).Set(SLOT_VALUE, true);
    mdf.Get_Object(MDF_CNV_CAPABLE).Set(SLOT_VALUE, true);
    mdf.Get_Object(MDF_RUSSIAN).Set(SLOT_VALUE, russian);
    CDbListInfo(mdf.Get_Object(MDF_DISPLAY)).SetIndex(display ? 2 : 1);
    const std::string path = folder.File(std::string("fresh") + (russian ? "-ru" : "") + (display ? "" : "-nd") + ".cpg");
    EXPECT_TRUE(fresh->OnSaveDocument(path.c_str())) << ::testing::PrintToString(boxes.Texts());
    auto doc = std::make_unique<CTavikDoc>();
    EXPECT_TRUE(doc->OnOpenDocument(path.c_str())) << ::testing::PrintToString(boxes.Texts());
    return doc;
}

// Three zones: a conventional zone of two channels, a JX zone on the first
// JX personality, and a zone left with its default name.
void FillZones(CTavikDoc& doc)
{
    const CDbRecSet zones(Part(doc, PERASGNMT_ZONE_RECSET));
    zones.AddRecordsAtEnd(2);
    Zone(doc, 1).Get_Object(PERASGNMT_ZONE_ALIAS).Set(SLOT_VALUE, Am_Value(std::string("ГОРОД-1")));
    PerAsgnmtChannels(Zone(doc, 1)).AddRecordsAtEnd(1);
    Zone(doc, 2).Get_Object(PERASGNMT_ZONE_ALIAS).Set(SLOT_VALUE, Am_Value(std::string("Пригород")));
    Zone(doc, 2).Get_Object(PERASGNMT_ZONE_TYPE).Set(SLOT_LIST_INDEX, Am_Value(2));
}

// A zone alias longer than the radio holds.
void LongAlias(CTavikDoc& doc)
{
    Zone(doc, 3).Get_Object(PERASGNMT_ZONE_ALIAS).Set(SLOT_VALUE, Am_Value(std::string("ЗОНА НОМЕР ТРИ-ДЛИННАЯ")));
}

class PerAsgnmtBlocks : public roadstest::SimRadioTest {
protected:
    void SetUp() override { RegisterStringsOnce(); }
    win::ScopedRecordingMessageBoxes boxes;
    TempFolder folder;
};

TEST_F(PerAsgnmtBlocks, TheBlocksHoldTheZonesAsTheRadioReadsThem)
{
    const struct {
        bool russian;
        std::vector<Bytes> aliases;
    } cases[] = {
        // "ГОРОД-1": the capitals 0xC3 0xCE 0xD0 0xCE 0xC4 lowered by 0x40.
        // The long alias is cut to the radio's 14 characters.
        {true, {Bytes{0x83, 0x8E, 0x90, 0x8E, 0x84, '-', '1'}, Bytes{0x8F, 0xF0, 0xE8, 0xE3, 0xEE, 0xF0, 0xEE, 0xE4},
                Bytes{0x87, 0x8E, 0x8D, 0x80, ' ', 0x8D, 0x8E, 0x8C, 0x85, 0x90, ' ', 0x92, 0x90, 0x88}}},
        {false, {Text("ГОРОД-1"), Text("Пригород"), Text("ЗОНА НОМЕР ТРИ")}},
    };
    for (const auto& c : cases) {
        auto doc = OpenFreshCodeplug(folder, c.russian);
        FillZones(*doc);
        LongAlias(*doc);
        const std::string path = folder.File(c.russian ? "ru.cpg" : "plain.cpg");
        ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
        // The database holds the texts it held before the save (the stored
        // codes are filled in by it).
        const std::vector<std::string> before = Describe(*doc);
        EXPECT_EQ(before[0], "ГОРОД-1 type 1 jx 1");
        EXPECT_EQ(before[3], "Пригород type 2 jx 1");
        if (c.russian) {
            EXPECT_EQ(before[5], "ЗОНА НОМЕР ТРИ type 1 jx 1");
        }
        const Bytes image = FileImage(path);
        // Group (4 bits), an unused bit, type (3 bits); personality number.
        EXPECT_EQ(Rows(image, kChannelBlock),
                  (std::vector<Bytes>{{0x01, 0x00, 0x01, 0x00}, {0x02, 0x00}, {0x01, 0x00}}))
            << c.russian;
        EXPECT_EQ(Rows(image, kZoneAliasBlock), c.aliases) << c.russian;

        CTavikDoc again;
        ASSERT_TRUE(again.OnOpenDocument(path.c_str()));
        EXPECT_EQ(Describe(again), before) << c.russian;
        const std::string resaved = folder.File("re.cpg");
        ASSERT_TRUE(again.OnSaveDocument(resaved.c_str()));
        for (const CcgBlockID& id : {kChannelBlock, kZoneAliasBlock})
            EXPECT_EQ(BlockBytes(FileImage(resaved), id), BlockBytes(image, id)) << id.ToString();
    }
    EXPECT_THAT(OtherThanButtonCheckAndKeptKnob(boxes.Texts()), ::testing::IsEmpty());
}

TEST_F(PerAsgnmtBlocks, ARadioReadAndWrittenBackKeepsItsImage)
{
    auto doc = OpenFreshCodeplug(folder, true);
    FillZones(*doc);
    const std::string path = folder.File("radio.cpg");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    const Bytes image = FileImage(path);
    StartSim(image);

    CTavikDoc radio;
    radio.SetCurUUID(GetRadioModels()[0].guid);
    ASSERT_TRUE(radio.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes.Texts());
    EXPECT_EQ(Describe(radio), Describe(*doc));
    ASSERT_TRUE(radio.OnQelWriteDeviceDirect()) << ::testing::PrintToString(boxes.Texts());
    const Bytes written = sim->Image();
    for (const CcgBlockID& id : {kChannelBlock, kZoneAliasBlock})
        EXPECT_EQ(BlockBytes(written, id), BlockBytes(image, id)) << id.ToString();
}

TEST_F(PerAsgnmtBlocks, ARadioWithoutADisplayKeepsItsZoneConventional)
{
    // The single zone's first channel is JX: the zone type stays 1, and its
    // JX personality reference stays on the first personality.
    auto doc = OpenFreshCodeplug(folder, false, false);
    const Am_Object per = Channel(*doc, 1, 1).Get_Object(PERASGNMT_CHAN_PER);
    ASSERT_TRUE(CDbListInfo(per).SetIndex(1));
    ASSERT_EQ(per.Get(SLOT_VALUE).AsString(), "Транкинг JX-1");
    const std::string path = folder.File("single.cpg");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    EXPECT_EQ(Rows(FileImage(path), kChannelBlock), (std::vector<Bytes>{{0x02, 0x00}}));
    CTavikDoc again;
    ASSERT_TRUE(again.OnOpenDocument(path.c_str()));
    EXPECT_EQ(Zone(again, 1).Get_Object(PERASGNMT_ZONE_TYPE).Get(SLOT_LIST_INDEX).AsInt(), 1);
    EXPECT_EQ(Channel(again, 1, 1).Get_Object(PERASGNMT_CHAN_PER).Get(SLOT_VALUE).AsString(), "Транкинг JX-1");
    EXPECT_EQ(Channel(again, 1, 1).Get_Object(PERASGNMT_CHAN_GROUP).Get(SLOT_LIST_INDEX).AsInt(), 2);
    EXPECT_THAT(OtherThanButtonCheck(boxes.Texts()), ::testing::IsEmpty());
}

// JX personalities 2 and 3 of `groups` groups each (the first keeps its
// one group).
void AddJxPersonalities(CTavikDoc& doc, std::initializer_list<int> groups)
{
    const CDbRecSet pers(Part(doc, LTRPER_RECSET));
    for (int n : groups) {
        ASSERT_TRUE(pers.AddRecordsAtEnd(1));
        const CDbRecSet set(pers.GetRecord(pers.GetNumberOfRecords()).Get_Part(LTRPER_GROUP_RECSET));
        ASSERT_TRUE(set.AddRecordsAtEnd(n - set.GetNumberOfRecords()));
    }
}

// The zones of JX personalities past the first and of groups past the first
// survive open, save and open: the personalities travel field by field, so
// the opened codeplug has every personality and group the zones point at.
TEST_F(PerAsgnmtBlocks, JxZonesOnLaterPersonalitiesAndGroupsSurviveOpenSaveOpen)
{
    for (bool display : {true, false}) {
        auto doc = OpenFreshCodeplug(folder, false, display);
        AddJxPersonalities(*doc, {5, 3});
        if (display) {
            FillZones(*doc);
            // Zone 2 on personality 2 (a channel per group, five), zone 3 on
            // personality 3.
            for (int z : {2, 3}) {
                Zone(*doc, z).Get_Object(PERASGNMT_ZONE_TYPE).Set(SLOT_LIST_INDEX, Am_Value(2));
                ASSERT_TRUE(CDbRecRefIndex(Zone(*doc, z).Get_Object(PERASGNMT_ZONE_LTR_PER)).SetIndex(z));
            }
            ASSERT_EQ(PerAsgnmtChannels(Zone(*doc, 2)).GetNumberOfRecords(), 5);
            ASSERT_EQ(PerAsgnmtChannels(Zone(*doc, 3)).GetNumberOfRecords(), 3);
        } else {
            // The single zone: JX-3 group 3, JX-2 group 5, JX-1 group 1.
            const CDbRecSet channels = PerAsgnmtChannels(Zone(*doc, 1));
            ASSERT_TRUE(channels.AddRecordsAtEnd(3 - channels.GetNumberOfRecords()));
            const struct {
                const char* per;
                int group;
            } picks[] = {{"Транкинг JX-3", 3}, {"Транкинг JX-2", 5}, {"Транкинг JX-1", 1}};
            for (int c = 1; c <= 3; ++c) {
                const CDbListInfo per(Channel(*doc, 1, c).Get_Object(PERASGNMT_CHAN_PER));
                ASSERT_TRUE(per.SetIndex(per.GetIndexForValue(Am_Value(std::string(picks[c - 1].per)))));
                // "По умолчанию" first, then one entry per group.
                ASSERT_TRUE(CDbListInfo(Channel(*doc, 1, c).Get_Object(PERASGNMT_CHAN_GROUP))
                                .SetIndex(picks[c - 1].group + 1));
            }
        }
        const std::string path = folder.File(display ? "jx.cpg" : "jx-nd.cpg");
        ASSERT_TRUE(doc->OnSaveDocument(path.c_str())) << ::testing::PrintToString(boxes.Texts());
        // After the save the stored codes are filled in: type 2, the
        // personality and the group, both 0-based.
        const std::vector<std::string> before = Describe(*doc);
        if (display) {
            EXPECT_EQ(before[8], "  Транкинг JX-2 2 1 4 --------------");
            EXPECT_EQ(before[12], "  Транкинг JX-3 2 2 2 --------------");
        } else {
            EXPECT_EQ(before[1], "  Транкинг JX-3 2 2 2 --------------");
            EXPECT_EQ(before[2], "  Транкинг JX-2 2 1 4 --------------");
        }

        CTavikDoc again;
        ASSERT_TRUE(again.OnOpenDocument(path.c_str())) << ::testing::PrintToString(boxes.Texts());
        EXPECT_EQ(CDbRecSet(Part(again, LTRPER_RECSET)).GetNumberOfRecords(), 3);
        EXPECT_EQ(Describe(again), before) << display;
        const std::string resaved = folder.File(display ? "jx-again.cpg" : "jx-nd-again.cpg");
        ASSERT_TRUE(again.OnSaveDocument(resaved.c_str()));
        for (const CcgBlockID& id : {kChannelBlock, kZoneAliasBlock, CcgBlockID(5, 0), CcgBlockID(5, 1)})
            EXPECT_EQ(BlockBytes(FileImage(resaved), id), BlockBytes(FileImage(path), id)) << id.ToString();
        CTavikDoc third;
        ASSERT_TRUE(third.OnOpenDocument(resaved.c_str()));
        EXPECT_EQ(Describe(third), before) << display;
    }
    EXPECT_THAT(OtherThanButtonCheckAndKeptKnob(boxes.Texts()), ::testing::IsEmpty());
}

TEST_F(PerAsgnmtBlocks, BadStoredCodesLoadToADefinedStateAndAreReportedOnce)
{
    auto doc = OpenFreshCodeplug(folder, false);
    FillZones(*doc);
    // Channels without a personality keep their stored codes: zone 1 a
    // type 5 in channel 2, zone 2 a personality past the personalities.
    auto store = [&](int z, int c, int type, int pointer) {
        CDbListInfo(Channel(*doc, z, c).Get_Object(PERASGNMT_CHAN_PER)).RemoveSelection();
        Channel(*doc, z, c).Get_Object(PERASGNMT_CHAN_TYPE).Set(SLOT_VALUE, Am_Value(type));
        Channel(*doc, z, c).Get_Object(PERASGNMT_CHAN_POINTER).Set(SLOT_VALUE, Am_Value(pointer));
    };
    Zone(*doc, 2).Get_Object(PERASGNMT_ZONE_TYPE).Set(SLOT_LIST_INDEX, Am_Value(1));
    store(1, 2, 5, 0);
    store(2, 1, 1, 200);
    const std::string path = folder.File("bad.cpg");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    EXPECT_EQ(Rows(FileImage(path), kChannelBlock),
              (std::vector<Bytes>{{0x01, 0x00, 0x05, 0x00}, {0x01, 200}, {0x01, 0x00}}));
    boxes.shown.clear();
    CTavikDoc again;
    ASSERT_TRUE(again.OnOpenDocument(path.c_str()));
    // One report, naming both channels.
    EXPECT_THAT(boxes.Texts(), ::testing::ElementsAre(::testing::AllOf(::testing::HasSubstr("(зона 1, канал 2)"),
                                                                       ::testing::HasSubstr("(зона 2, канал 1)"))));
    EXPECT_EQ(Channel(again, 1, 2).Get_Object(PERASGNMT_CHAN_PER).Get(SLOT_LIST_INDEX).AsInt(), 0);
    EXPECT_EQ(Channel(again, 2, 1).Get_Object(PERASGNMT_CHAN_PER).Get(SLOT_LIST_INDEX).AsInt(), 0);
    // Saved again, the codes a channel without a personality had go back
    // unchanged.
    const std::string resaved = folder.File("bad-again.cpg");
    ASSERT_TRUE(again.OnSaveDocument(resaved.c_str()));
    EXPECT_EQ(Rows(FileImage(resaved), kChannelBlock),
              (std::vector<Bytes>{{0x01, 0x00, 0x05, 0x00}, {0x01, 200}, {0x01, 0x00}}));
}

TEST_F(PerAsgnmtBlocks, MoreZonesThanTheModelHoldsAreRefused)
{
    auto doc = OpenFreshCodeplug(folder, false);
    FillZones(*doc);
    const std::string path = folder.File("three.cpg");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    // The same image for a radio without a display: one zone at most.
    EditFileImage(path, [](Bytes& image) { image[91 + 2] &= 0xF0; });
    boxes.shown.clear();
    CTavikDoc again;
    EXPECT_FALSE(again.OnOpenDocument(path.c_str()));
    EXPECT_THAT(boxes.Texts(), ::testing::Contains(::testing::HasSubstr("Блок назначения персональности")));
}

}} // namespace

namespace { namespace TAVIK_TEST_FILE {

using namespace doctest;

// The home-revert zone of the radio configuration names a real zone: its
// alias follows the zone's alias.
TEST(PerAsgnmtReferences, TheHomeRevertZoneFollowsTheZoneAlias)
{
    RegisterStringsOnce();
    win::ScopedRecordingMessageBoxes boxes;
    TempFolder folder;
    // A mobile radio with a menu head and a display, as a file opens it (its
    // capabilities say mobile before the database is built, so that the
    // button blocks are laid out for a mobile radio).
    auto fresh = std::make_unique<CTavikDoc>();
    fresh->GetModelCaps().portable = 0;
    fresh->SetCurUUID(GetRadioModels()[1].guid);
    ASSERT_TRUE(fresh->OnNewDocument());
    const Am_Object mdf = Part(*fresh, MDF_PART);
    CDbListInfo(mdf.Get_Object(MDF_RADIO_FORM)).SetIndex(1);
    CDbListInfo(mdf.Get_Object(MDF_ERGOTYPE)).SetIndex(2);
    CDbListInfo(mdf.Get_Object(MDF_DISPLAY)).SetIndex(2);
    const std::string path = folder.File("mobile.cpg");
    ASSERT_TRUE(fresh->OnSaveDocument(path.c_str()));
    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    doc.MakeContextCurrent();
    ASSERT_TRUE(ModelHasHomeChan());

    const CDbRecSet zones(Part(doc, PERASGNMT_ZONE_RECSET));
    ASSERT_TRUE(zones.AddRecordsAtEnd(1));
    const Am_Object alias = zones.GetRecord(2).Get_Object(PERASGNMT_ZONE_ALIAS);
    alias.Set(SLOT_VALUE, Am_Value(std::string("ДОМ")));
    const Am_Object radcfg = Part(doc, 4100);
    radcfg.Get_Object(4146).Set(SLOT_LIST_INDEX, Am_Value(3));   // after the empty entry: zone 2
    EXPECT_EQ(radcfg.Get_Object(4145).Get(SLOT_VALUE).AsString(), "ДОМ");
    alias.Set(SLOT_VALUE, Am_Value(std::string("ДАЧА")));
    EXPECT_EQ(radcfg.Get_Object(4145).Get(SLOT_VALUE).AsString(), "ДАЧА");
}

}} // namespace
