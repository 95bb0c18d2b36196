// The summary's zone data over codeplugs the program builds: a new codeplug
// of several presets, and the same codeplug read back from the simulated
// radio. Every conventional channel is described by the personality it
// names (its alias, its squelch with code and frequency), whatever order
// the channel's personality list has on the model.
#include "tests/integration/presets.h"
#include "tests/document/roads_fixture.h"

#include "conventional/cnvper_db.h"
#include "conventional/perasgnmt_db.h"
#include "identity/model_caps.h"
#include "report/report.h"

#include <gmock/gmock.h>

#include <cstdio>

namespace { namespace TAVIK_TEST_FILE {

using namespace integ;

Am_Object Field(const Am_Object& record, Am_Slot_Key key) { return record.Get_Object(key); }
std::string TextOf(const Am_Object& field) { return field.Get(SLOT_VALUE).AsString(); }

// The models the summary lays out differently: display-less with JX
// trunking of another ergotype than Popular (the channel list puts the JX
// personalities first), display-less without JX, Popular with JX (mixed
// zones), and a full display with JX zones.
std::vector<Preset> SummaryPresets()
{
    std::vector<Preset> chosen;
    const auto pick = [&](auto&& wanted) {
        for (const Preset& p : Presets())
            if (p.cnv && wanted(p)) {
                chosen.push_back(p);
                return;
            }
    };
    pick([](const Preset& p) { return p.display == 0 && p.ltrPers > 0 && p.ergo != 1; });
    pick([](const Preset& p) { return p.display == 0 && p.ltrPers == 0; });
    pick([](const Preset& p) { return p.ergo == 1 && p.ltrPers > 0; });
    pick([](const Preset& p) { return p.display == 2 && p.ltrPers > 0 && !p.Portable(); });
    return chosen;
}

class SummaryOfProgramCodeplugs : public roadstest::SimRadioTest, public ::testing::WithParamInterface<Preset> {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }

    // What a technician does: names the personalities, gives the first a
    // RUVIO receive squelch and a NEMRA transmit squelch, and makes sure the
    // first channel of the first zone names it.
    void Edit(CTavikDoc& doc)
    {
        doc.MakeContextCurrent();
        const CDbRecSet personalities(doc.GetDatabase().Get_Part(CNVPER_RECSET));
        ASSERT_GE(personalities.GetNumberOfRecords(), 1);
        for (int r = 1; r <= personalities.GetNumberOfRecords() && r <= 20; ++r)
            Field(personalities.GetRecord(r), CNVPER_ALIAS).Set(SLOT_VALUE, "ПЕРС " + std::to_string(r));
        const Am_Object first = personalities.GetRecord(1);
        Field(first, CNVPER_RX_SQ_TYPE).Set(SLOT_LIST_INDEX, CNVPER_SQ_RUVIO);
        Field(first, CNVPER_RX_EKTO).Set(SLOT_LIST_INDEX, 5);
        Field(first, CNVPER_TX_SQ_TYPE).Set(SLOT_LIST_INDEX, CNVPER_SQ_NEMRA);
        Field(first, CNVPER_TX_NEMRA).Set(SLOT_LIST_INDEX, 4);
        const CDbRecSet zones = PerAsgnmtZones();
        ASSERT_GE(zones.GetNumberOfRecords(), 1);
        const CDbRecSet channels = PerAsgnmtChannels(zones.GetRecord(1));
        ASSERT_GE(channels.GetNumberOfRecords(), 1);
        Field(channels.GetRecord(1), PERASGNMT_CHAN_PER).Set(SLOT_VALUE, std::string(kPerAsgnmtCnvPrefix) + "1");
        ASSERT_EQ(TextOf(Field(channels.GetRecord(1), PERASGNMT_CHAN_PER)), std::string(kPerAsgnmtCnvPrefix) + "1");
    }

    // Checks the zone data against the database, channel by channel in
    // order; answers how many conventional channels it checked.
    int CheckZoneData(CTavikDoc& doc)
    {
        doc.MakeContextCurrent();
        CPrintSummaryDlg dialog;
        const std::string text = dialog.BuildZoneDataSection();
        const CDbRecSet personalities(doc.GetDatabase().Get_Part(CNVPER_RECSET));
        const bool mixed = ModelIsLtrPopular();
        const CDbRecSet zones = PerAsgnmtZones();
        std::size_t at = 0;
        int checked = 0;
        for (int z = 1; z <= zones.GetNumberOfRecords(); ++z) {
            const Am_Object zone = zones.GetRecord(z);
            const bool cnvZone = Field(zone, PERASGNMT_ZONE_TYPE).Get(SLOT_LIST_INDEX).AsInt() == kZoneTypeCnv;
            if (!mixed && !cnvZone)
                continue;
            const CDbRecSet channels = PerAsgnmtChannels(zone);
            for (int c = 1; c <= channels.GetNumberOfRecords(); ++c) {
                const std::string per = TextOf(Field(channels.GetRecord(c), PERASGNMT_CHAN_PER));
                const int n = PerAsgnmtNumberAfter(per, kPerAsgnmtCnvPrefix);
                const std::string heading = "Канал" + std::to_string(c) + "\r\n";
                if (n == 0) {
                    // A JX channel in a conventional zone names no conventional personality.
                    if (!mixed) {
                        const std::size_t found = text.find(heading + "-\r\n", at);
                        EXPECT_NE(found, std::string::npos) << "zone " << z << " channel " << c << " " << per;
                        at = found == std::string::npos ? at : found + heading.size();
                    }
                    continue;
                }
                const Am_Object record = personalities.GetRecord(n);
                // A radio without a display has no aliases: "-".
                const Am_Object alias = Field(record, CNVPER_ALIAS);
                const std::string block = heading + "Имя (Псевдоним): " +
                                          (alias.Get(SLOT_APPLICABLE).AsBool() ? TextOf(alias) : std::string("-"));
                const std::size_t found = text.find(block, at);
                EXPECT_NE(found, std::string::npos) << "zone " << z << " channel " << c << " " << win::Cp1251ToUtf8(per)
                                                    << "\n" << win::Cp1251ToUtf8(text.substr(at, 600));
                if (found == std::string::npos)
                    continue;
                ++checked;
                at = found + block.size();
                const std::string lines = text.substr(found, text.find("Канал", at) - found);
                const int rx = Field(record, CNVPER_RX_SQ_TYPE).Get(SLOT_LIST_INDEX).AsInt();
                const int tx = Field(record, CNVPER_TX_SQ_TYPE).Get(SLOT_LIST_INDEX).AsInt();
                if (rx == CNVPER_SQ_RUVIO) {
                    char freq[32];
                    std::snprintf(freq, sizeof freq, "%.1f", Field(record, CNVPER_RX_TONE).Get(SLOT_VALUE).AsDouble());
                    EXPECT_THAT(lines, ::testing::HasSubstr("ШП приема: RUVIO," +
                                                            TextOf(Field(record, CNVPER_RX_EKTO)) + "," + freq))
                        << "channel " << c;
                }
                if (tx == CNVPER_SQ_NEMRA) {
                    EXPECT_THAT(lines,
                                ::testing::HasSubstr("ШП передачи: NEMRA, " + TextOf(Field(record, CNVPER_TX_NEMRA))))
                        << "channel " << c;
                }
            }
        }
        return checked;
    }

    FixedDate date;
    RightPassword password;
    win::ScopedRecordingMessageBoxes boxes;
    doctest::TempFolder folder;
};

TEST_P(SummaryOfProgramCodeplugs, ChannelsShowThePersonalityTheyNameInANewCodeplugAndARadioRead)
{
    const Preset& p = GetParam();
    auto doc = NewPresetDocument(p);
    Edit(*doc);
    const std::string rxSquelch = "ШП приема: RUVIO,";
    {
        SCOPED_TRACE("the new codeplug");
        EXPECT_GE(CheckZoneData(*doc), 1);
        doc->MakeContextCurrent();
        CPrintSummaryDlg dialog;
        EXPECT_THAT(dialog.BuildZoneDataSection(), ::testing::HasSubstr(rxSquelch));
    }

    // The preset's codeplug as a technician has it, edited the same way,
    // written to the radio and read back.
    const std::string path = folder.File("preset.cpg");
    std::string why;
    ASSERT_GT(MakePresetFile(p, path, folder.File("model.cpg"), why), 0) << why;
    CTavikDoc file;
    file.SetCurUUID(GetRadioModels()[p.family].guid);
    ASSERT_TRUE(file.OnOpenDocument(path.c_str())) << ::testing::PrintToString(boxes.Texts());
    Edit(file);
    StartSim(doctest::FileImage(path));
    file.MakeContextCurrent();
    ASSERT_TRUE(file.OnQelWriteDevice()) << ::testing::PrintToString(boxes.Texts());
    CTavikDoc read;
    read.SetCurUUID(GetRadioModels()[p.family].guid);
    ASSERT_TRUE(read.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes.Texts());
    {
        SCOPED_TRACE("the radio read");
        EXPECT_GE(CheckZoneData(read), 1);
        read.MakeContextCurrent();
        CPrintSummaryDlg dialog;
        EXPECT_THAT(dialog.BuildZoneDataSection(), ::testing::HasSubstr(rxSquelch));
    }
}

INSTANTIATE_TEST_SUITE_P(Presets, SummaryOfProgramCodeplugs, ::testing::ValuesIn(SummaryPresets()),
                         [](const auto& info) { return PresetName(info.param); });

}} // namespace
