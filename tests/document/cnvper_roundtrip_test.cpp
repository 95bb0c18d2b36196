// Conventional personalities through the document: a new codeplug holds
// record 1 with the model's defaults, and open -> save -> open keeps every
// field of three personalities and gives the same blocks (6,0) and (6,1).
#include "tests/document/doc_fixture.h"
#include "tests/document/roads_fixture.h"

#include "conventional/cnvper_db.h"
#include "identity/model_caps.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace doctest;
using Bytes = std::vector<uint8_t>;

// The first block holds the 24-byte entries of the personalities, the second their aliases.
const CcgBlockID kPerBlock(6, 0), kAliasBlock(6, 1);

CDbRecSet Personalities(CTavikDoc& doc) { return CDbRecSet(Part(doc, CNVPER_RECSET)); }
// Records are numbered from 1, as in Snapshot.
Am_Object Field(CTavikDoc& doc, int record, Am_Slot_Key key)
{
    return Personalities(doc).GetRecord(record).Get_Object(key);
}

// A failed load is reported with the loader's text but does not stop the test. Two empty results
// would compare equal, so callers that compare blocks should first make sure that they hold
// something.
Bytes BlockBytes(const Bytes& image, const CcgBlockID& id)
{
    CcgQelUp up;
    std::string error;
    EXPECT_TRUE(up.LoadImage(image, error)) << error;
    Bytes bytes;
    up.GetBlockBytes(id, bytes);
    return bytes;
}

// The fields a round trip must keep, as text.
const Am_Slot_Key kKeptFields[] = {
    CNVPER_RX_ONLY, CNVPER_ALIAS, CNVPER_RX_SQ_TYPE, CNVPER_RX_TONE, CNVPER_RX_EKTO, CNVPER_RX_NEMRA,
    CNVPER_TX_SQ_TYPE, CNVPER_TX_TONE, CNVPER_TX_EKTO, CNVPER_TX_NEMRA, CNVPER_RX_FREQ, CNVPER_TX_FREQ,
    CNVPER_TOT, CNVPER_UNMUTE_MUTE, CNVPER_BUSY_LOCKOUT, CNVPER_POWER, CNVPER_EXPANSION, CNVPER_COMPRESSION,
    CNVPER_CHAN_BW, CNVPER_EMPHASIS, CNVPER_RX_HSS, CNVPER_TX_HSS, CNVPER_TX_ONLY, CNVPER_VOX, CNVPER_OPTNBOARD_CFG,
};

// Doubles become whole millionths, so 0.0125 reads "12500" and rounding noise far below that step
// cannot make two equal frequencies differ.
std::string Describe(const Am_Value& v)
{
    if (v.IsDouble())
        return std::to_string(std::llround(v.AsDouble() * 1e6));
    return v.AsString();
}

// Gives one string per record and field, "record/key=value", so a failed comparison names the
// field. The number of records is compared too: three personalities with 25 fields give 75
// strings, and a lost record shortens the list.
std::vector<std::string> Snapshot(CTavikDoc& doc)
{
    std::vector<std::string> out;
    const CDbRecSet set = Personalities(doc);
    for (int r = 1; r <= set.GetNumberOfRecords(); ++r)
        for (Am_Slot_Key key : kKeptFields)
            out.push_back(std::to_string(r) + "/" + std::to_string(key) + "=" +
                          Describe(set.GetRecord(r).Get_Object(key).Get(SLOT_VALUE)));
    return out;
}

class CnvPerRoundTrip : public ::testing::Test {
protected:
    void SetUp() override { RegisterStringsOnce(); }

    win::ScopedRecordingMessageBoxes boxes;
    TempFolder folder;
};

TEST_F(CnvPerRoundTrip, ANewCodeplugHoldsRecordOneWithTheModelDefaults)
{
    for (int model : {0, 1}) {
        auto doc = NewDocument(GetRadioModels()[model].guid);
        const ModelCaps& caps = doc->GetModelCaps();
        const CDbRecSet set = Personalities(*doc);
        ASSERT_TRUE(set.Valid()) << model;
        EXPECT_EQ(set.GetNumberOfRecords(), 1) << model;
        EXPECT_EQ(set.GetMaxRecords(), GetModelMaxCnvPers()) << model;
        EXPECT_EQ(Field(*doc, 1, CNVPER_ALIAS).Get(SLOT_VALUE).AsString(), "Conv Pers 1") << model;
        // List index 4 is the default only for a portable whose radioFeFlag is 0; a mobile, or a
        // portable with the flag set, starts at index 1.
        const int expansion = caps.portable == 1 && caps.radioFeFlag == 0 ? 4 : 1;
        EXPECT_EQ(Field(*doc, 1, CNVPER_EXPANSION).Get(SLOT_LIST_INDEX).AsInt(), expansion) << model;
        EXPECT_EQ(Field(*doc, 1, CNVPER_SQ_SETTING).Get(SLOT_APPLICABLE).AsBool(), caps.portable == 1) << model;
        EXPECT_TRUE(Field(*doc, 1, CNVPER_RX_FREQ).Valid()) << model;

        // Saved and opened again: the same personality.
        const std::string path = folder.File("new" + std::to_string(model) + ".cpg");
        // Taken before the save, so that a value changed by saving would show as a difference
        // instead of slipping into the expected list.
        const auto before = Snapshot(*doc);
        ASSERT_TRUE(doc->OnSaveDocument(path.c_str())) << ::testing::PrintToString(boxes.Texts());
        CTavikDoc opened;
        ASSERT_TRUE(opened.OnOpenDocument(path.c_str())) << ::testing::PrintToString(boxes.Texts());
        EXPECT_EQ(Snapshot(opened), before) << model;
        EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty()) << model;
    }
}

// A codeplug file of a portable or mobile radio with a display, with or
// without Russian support, opened: its database is built for that radio.
std::unique_ptr<CTavikDoc> OpenModel(TempFolder& folder, bool mobile, bool russian, const std::string& name)
{
    // The capabilities of the radio form before the database is built, so
    // that the button blocks are laid out for that form.
    auto doc = std::make_unique<CTavikDoc>();
    doc->GetModelCaps().portable = mobile ? 0 : 1;
    doc->SetCurUUID(GetRadioModels()[0].guid);
    EXPECT_TRUE(doc->OnNewDocument());
    const Am_Object mdf = Part(*doc, MDF_PART);
    // The form is set a second time, now as a field that is saved: the capabilities set above
    // belong to this document alone, while the one opened below starts from the file. In this list
    // index 1 is the mobile and 2 the portable.
    mdf.Get_Object(MDF_RADIO_FORM).Set(SLOT_LIST_INDEX, Am_Value(mobile ? 1 : 2));
    mdf.Get_Object(MDF_DISPLAY).Set(SLOT_LIST_INDEX, Am_Value(2));
    mdf.Get_Object(MDF_RUSSIAN).Set(SLOT_VALUE, Am_Value(russian));
    const std::string path = folder.File(name);
    EXPECT_TRUE(doc->OnSaveDocument(path.c_str()));
    // The returned document comes from the file; the one that made it is dropped on return.
    // Failures here are only recorded, so a caller still gets a document and should check its
    // capabilities.
    auto opened = std::make_unique<CTavikDoc>();
    EXPECT_TRUE(opened->OnOpenDocument(path.c_str()));
    return opened;
}

// Three personalities: a Cyrillic alias with a Ruvio tone, a Nemra pair on
// another transmit frequency, and a receive-only one.
void FillThree(CTavikDoc& doc)
{
    // OpenModel had a second document alive beside this one, so the context is set before any
    // record is touched.
    doc.MakeContextCurrent();
    const CDbRecSet set = Personalities(doc);
    // A failure here leaves only this function, not the calling test, which would go on with a
    // single record.
    ASSERT_TRUE(set.AddRecordsAtEnd(2));
    auto field = [&](int r, Am_Slot_Key key) { return set.GetRecord(r).Get_Object(key); };
    // The other frequencies are offsets from the one the codeplug already holds, so no number here
    // depends on the model's band.
    const double rx = field(1, CNVPER_RX_FREQ).Get(SLOT_VALUE).AsDouble();
    field(1, CNVPER_ALIAS).Set(SLOT_VALUE, Am_Value(Am_String("ПРИВЕТ")));
    field(1, CNVPER_RX_SQ_TYPE).Set(SLOT_LIST_INDEX, Am_Value(CNVPER_SQ_RUVIO));
    field(1, CNVPER_RX_EKTO).Set(SLOT_LIST_INDEX, Am_Value(13));   // 100.0
    field(1, CNVPER_TOT).Set(SLOT_LIST_INDEX, Am_Value(3));
    field(2, CNVPER_RX_SQ_TYPE).Set(SLOT_LIST_INDEX, Am_Value(CNVPER_SQ_NEMRA));
    field(2, CNVPER_TX_SQ_TYPE).Set(SLOT_LIST_INDEX, Am_Value(CNVPER_SQ_NEMRA));
    field(2, CNVPER_RX_NEMRA).Set(SLOT_LIST_INDEX, Am_Value(1));    // "023"
    field(2, CNVPER_TX_NEMRA).Set(SLOT_LIST_INDEX, Am_Value(7));
    field(2, CNVPER_RX_FREQ).Set(SLOT_VALUE, Am_Value(rx + 0.0125));
    // Differs from the receive offset, so that a mix-up of the two frequencies would show in the
    // snapshot.
    field(2, CNVPER_TX_FREQ).Set(SLOT_VALUE, Am_Value(rx + 0.025));
    field(2, CNVPER_ALIAS).Set(SLOT_VALUE, Am_Value(Am_String("Склад 2")));
    field(3, CNVPER_RX_ONLY).Set(SLOT_VALUE, Am_Value(true));
    field(3, CNVPER_RX_FREQ).Set(SLOT_VALUE, Am_Value(rx + 0.1));
}

TEST_F(CnvPerRoundTrip, OpenSaveOpenKeepsEveryFieldAndTheBlockBytes)
{
    // The four passes reuse the same file names; each pass writes its files before reading them,
    // so nothing is carried over.
    for (bool mobile : {false, true}) {
        for (bool russian : {false, true}) {
            const std::string tag = std::string(mobile ? "mobile" : "portable") + (russian ? " russian" : "");
            auto doc = OpenModel(folder, mobile, russian, "model.cpg");
            // Makes sure that the radio form survived the file; otherwise the mobile passes would
            // quietly test a portable again.
            ASSERT_EQ(doc->GetModelCaps().portable == 0, mobile) << tag;
            FillThree(*doc);
            const auto before = Snapshot(*doc);
            const std::string first = folder.File("first.cpg");
            ASSERT_TRUE(doc->OnSaveDocument(first.c_str())) << tag << ::testing::PrintToString(boxes.Texts());
            const Bytes image = FileImage(first);
            const Bytes per = BlockBytes(image, kPerBlock);
            const Bytes alias = BlockBytes(image, kAliasBlock);
            // Without these two checks, blocks missing from both saves would count as kept.
            ASSERT_FALSE(per.empty()) << tag;
            ASSERT_FALSE(alias.empty()) << tag;
            // The Cyrillic capitals in the radio's coding, or as typed.
            const std::string privet = russian ? "\x8F\x90\x88\x82\x85\x92" : "ПРИВЕТ";
            // Looks for the alias anywhere in the block, so the test does not depend on where the
            // text starts.
            EXPECT_NE(std::string(alias.begin(), alias.end()).find(privet), std::string::npos) << tag;

            CTavikDoc opened;
            ASSERT_TRUE(opened.OnOpenDocument(first.c_str())) << tag;
            EXPECT_EQ(Snapshot(opened), before) << tag;
            const std::string second = folder.File("second.cpg");
            ASSERT_TRUE(opened.OnSaveDocument(second.c_str())) << tag;
            // Only these two blocks are compared, not the whole files, so other parts of the
            // codeplug may differ between the saves.
            EXPECT_EQ(BlockBytes(FileImage(second), kPerBlock), per) << tag;
            EXPECT_EQ(BlockBytes(FileImage(second), kAliasBlock), alias) << tag;
            EXPECT_EQ(Field(opened, 1, CNVPER_ALIAS).Get(SLOT_VALUE).AsString(), "ПРИВЕТ") << tag;
            EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty()) << tag;
        }
    }
}

// A document whose write road goes straight to packing and writing.
class WritingDoc : public CTavikDoc {
public:
    // 1 accepts the write; the image and the two output bytes are left untouched.
    int CheckBeforeDeviceWrite(int, int, int, int, CcgQelUp*, unsigned char&, unsigned char&,
                               const std::vector<uint8_t>*) override
    {
        return 1;
    }
    // 0 reports the same radio, so the write ends without a warning.
    int VerifyDeviceIdentity(int, int, std::string, int) override { return 0; }
    int UpdateDbAfterDeviceRead(int, int) override { return 1; }
};

class CnvPerRadioRoundTrip : public roadstest::SimRadioTest {
protected:
    void SetUp() override { RegisterStringsOnce(); }
    win::ScopedRecordingMessageBoxes boxes;
    TempFolder folder;
};

TEST_F(CnvPerRadioRoundTrip, AnEditedReceiveFrequencyChangesOnlyItsBytes)
{
    auto doc = OpenModel(folder, false, true, "radio.cpg");
    FillThree(*doc);
    const std::string path = folder.File("radio2.cpg");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    const Bytes image = FileImage(path);
    // The simulated radio starts from the saved image, which therefore also serves as the state
    // before the write.
    StartSim(image);

    WritingDoc radio;
    radio.SetCurUUID(GetRadioModels()[0].guid);
    // This document is filled from the simulated radio, not from the file saved above, so the edit
    // below passes through both the read and the write road.
    ASSERT_TRUE(radio.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes.Texts());
    const Am_Object rx = Field(radio, 2, CNVPER_RX_FREQ);
    rx.Set(SLOT_VALUE, Am_Value(rx.Get(SLOT_VALUE).AsDouble() + 0.1));
    ASSERT_TRUE(radio.OnQelWriteDevice()) << ::testing::PrintToString(boxes.Texts());

    const Bytes before = BlockBytes(image, kPerBlock);
    const Bytes after = BlockBytes(sim->Image(), kPerBlock);
    ASSERT_EQ(before.size(), after.size());
    // The alias block must come back byte for byte, as only a frequency was edited.
    EXPECT_EQ(BlockBytes(sim->Image(), kAliasBlock), BlockBytes(image, kAliasBlock));
    // Three entries of 24 bytes close the block.
    const size_t entry2 = before.size() - 2 * 24;
    std::vector<size_t> changed;
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i])
            changed.push_back(i);
    // The loop below passes on an empty list, so a write that changed nothing has to be caught
    // here.
    ASSERT_FALSE(changed.empty());
    for (size_t i : changed) {
        // These three bytes may change but need not all do so, as that depends on the digits of
        // the new frequency. A change in entry 1, entry 3 or ahead of the entries fails.
        EXPECT_TRUE(i == entry2 || i == entry2 + 3 || i == entry2 + 4) << "byte " << i - entry2 << " of entry 2";
        if (i == entry2) {
            EXPECT_EQ(before[i] & 0xF0, after[i] & 0xF0) << "only bits 3-0 of byte 0";
        }
    }
}

}} // namespace
