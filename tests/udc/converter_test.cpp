// The converter: round trips of every block shape through an image, raw
// entry bytes moving with their records, trial packs, refusals and the unpack
// abort, damaged record counts, export of chosen records and import into new
// records with its undo.
#include "tests/udc/udc_fixture.h"

#include "platform/win/msgbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>

namespace { namespace TAVIK_TEST_FILE {

using namespace fixture;

class ConverterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        calls() = Calls();
        root = BuildDatabase(ctx.paths);
        ctx.MakeCurrent();
        layout.reset(BuildLayout());
    }
    void TearDown() override
    {
        dbSetCurrentPathMap(nullptr);
        root.Destroy();
        udcSetFieldNameLoader(nullptr);
    }

    Am_Object Part(Am_Slot_Key key) const { return root.Get_Part(key); }
    static void SetValue(const Am_Object& obj, Am_Slot_Key key, const Am_Value& v)
    {
        obj.Get_Object(key).Set(SLOT_VALUE, v);
    }
    static Am_Value GetValue(const Am_Object& obj, Am_Slot_Key key) { return obj.Get_Object(key).Get(SLOT_VALUE); }

    // Fills the database with a sample codeplug.
    void Fill()
    {
        SetValue(Part(INFO), INFO_SERIAL, "492TKD0001");
        SetValue(Part(INFO), INFO_SIZE, 8128);
        SetValue(Part(MDF), MDF_LANG, 3);
        Am_Object cfg = Part(CFG);
        SetValue(cfg, CFG_FLAG, true);
        SetValue(cfg, CFG_INT, 100);
        SetValue(cfg, CFG_LONG, 0xBEEFL);
        SetValue(cfg, CFG_TEXT, "Склад");
        SetValue(cfg, CFG_YEAR, "1998");
        CDbListInfo(cfg.Get_Object(CFG_LIST)).SetIndex(3);

        CDbRecSet per(Part(PER));
        per.AddRecordsAtEnd(2);
        const char* aliases[] = {"Дом", "", "Abcdefghijklmnop"};
        for (int i = 1; i <= 3; ++i) {
            SetValue(per.GetRecord(i), PER_CODE, 9 + i);
            SetValue(per.GetRecord(i), PER_NIBBLE, i);
            SetValue(per.GetRecord(i), PER_ALIAS, aliases[i - 1]);
        }
        CDbRecSet zones(Part(ZONE));
        zones.AddRecordsAtEnd(1);
        const char* zoneAliases[] = {"Север", "Юг"};
        for (int z = 1; z <= 2; ++z) {
            Am_Object zone = zones.GetRecord(z);
            SetValue(zone, ZONE_ALIAS, zoneAliases[z - 1]);
            CDbRecSet chans(zone.Get_Object(CHAN));
            const int n = z == 1 ? 3 : 16;
            chans.AddRecordsAtEnd(n);
            for (int c = 1; c <= n; ++c) {
                SetValue(chans.GetRecord(c), CHAN_TYPE, z == 1 ? 1 : 2);
                SetValue(chans.GetRecord(c), CHAN_PTR, c - 1 + 10 * z);
            }
        }
    }

    std::vector<uint8_t> Pack(int direction = UDC_PACK, const std::map<CcgBlockID, CcgXchgInfo*>* infos = nullptr,
                              bool* ok = nullptr)
    {
        Packer packer;
        packer.direction = direction;
        const bool done = packer.PackAll(layout.get(), 0, 0, infos);
        if (ok)
            *ok = done;
        else
            EXPECT_TRUE(done);
        return packer.GetPackedImage();
    }

    CDbDocumentContext ctx;
    Am_Object root;
    std::unique_ptr<CcgCpLayout> layout;
};

// A second database the image is unpacked into.
struct Target {
    explicit Target(int maxPer = 16) { root = BuildDatabase(ctx.paths, maxPer); }
    ~Target() { root.Destroy(); }
    bool Unpack(const std::vector<uint8_t>& image, int direction = UDC_UNPACK,
                const std::map<CcgBlockID, CcgXchgInfo*>* infos = nullptr)
    {
        ctx.MakeCurrent();
        base.direction = direction;
        return base.PrepareUnpack(image, "fixture") && base.UnpackBlocks(0, 0, infos);
    }
    Am_Object Part(Am_Slot_Key key) const { return root.Get_Part(key); }
    CDbDocumentContext ctx;
    Am_Object root;
    Image base;
};

TEST_F(ConverterTest, EveryBlockShapeRoundTrips)
{
    Fill();
    const std::vector<uint8_t> image = Pack();
    ASSERT_EQ(image.size(), 8128u);

    Target t;
    ASSERT_TRUE(t.Unpack(image));
    EXPECT_EQ(GetValue(t.Part(INFO), INFO_SERIAL).AsString(), "492TKD0001");
    EXPECT_EQ(GetValue(t.Part(INFO), INFO_SIZE).AsInt(), 8128);
    EXPECT_EQ(GetValue(t.Part(MDF), MDF_LANG).AsInt(), 3);
    Am_Object cfg = t.Part(CFG);
    EXPECT_EQ(GetValue(cfg, CFG_FLAG).type(), Am_BOOL);
    EXPECT_TRUE(GetValue(cfg, CFG_FLAG).AsBool());
    EXPECT_EQ(GetValue(cfg, CFG_INT).AsInt(), 100);
    EXPECT_EQ(GetValue(cfg, CFG_LONG).type(), Am_LONG);
    EXPECT_EQ(GetValue(cfg, CFG_LONG).AsLong(), 0xBEEF);
    EXPECT_EQ(GetValue(cfg, CFG_TEXT).AsString(), "Склад");
    EXPECT_EQ(GetValue(cfg, CFG_YEAR).AsString(), "1998");
    EXPECT_EQ(CDbListInfo(cfg.Get_Object(CFG_LIST)).GetIndex(), 3);
    EXPECT_EQ(GetValue(cfg, CFG_LIST).AsString(), "Два");

    CDbRecSet per(t.Part(PER));
    ASSERT_EQ(per.GetNumberOfRecords(), 3);
    EXPECT_EQ(GetValue(per.GetRecord(3), PER_CODE).AsInt(), 12);
    EXPECT_EQ(GetValue(per.GetRecord(2), PER_NIBBLE).AsInt(), 2);
    EXPECT_EQ(GetValue(per.GetRecord(1), PER_ALIAS).AsString(), "Дом");
    EXPECT_EQ(GetValue(per.GetRecord(2), PER_ALIAS).AsString(), "");
    EXPECT_EQ(GetValue(per.GetRecord(3), PER_ALIAS).AsString(), "Abcdefghijklmn"); // cut to the row

    CDbRecSet zones(t.Part(ZONE));
    ASSERT_EQ(zones.GetNumberOfRecords(), 2);
    EXPECT_EQ(GetValue(zones.GetRecord(2), ZONE_ALIAS).AsString(), "Юг");
    CDbRecSet chans1(zones.GetRecord(1).Get_Object(CHAN)), chans2(zones.GetRecord(2).Get_Object(CHAN));
    ASSERT_EQ(chans1.GetNumberOfRecords(), 3);
    ASSERT_EQ(chans2.GetNumberOfRecords(), 16);
    EXPECT_EQ(GetValue(chans2.GetRecord(16), CHAN_PTR).AsInt(), 35);
    EXPECT_EQ(GetValue(chans2.GetRecord(16), CHAN_TYPE).AsInt(), 2);
    // The unpack function saw row and entry numbers, and set each zone's
    // type from its first channel.
    EXPECT_EQ(GetValue(zones.GetRecord(1), ZONE_TYPE).AsInt(), 1);
    EXPECT_EQ(GetValue(zones.GetRecord(2), ZONE_TYPE).AsInt(), 2);
    ASSERT_EQ(calls().unpackRowEntry.size(), 19u);
    EXPECT_EQ(calls().unpackRowEntry[2], std::make_pair(1, 3));
    EXPECT_EQ(calls().unpackRowEntry[18], std::make_pair(2, 16));
    EXPECT_EQ(calls().packEntry.back(), 16);

    // Packing what was unpacked gives the same image.
    Packer again;
    ASSERT_TRUE(again.PackAll(layout.get()));
    EXPECT_EQ(again.GetPackedImage(), image);
}

TEST_F(ConverterTest, BitsNoRegistrationWritesComeBackAndMoveWithTheirRecord)
{
    Fill();
    // Bytes as a radio would hold them: an unregistered field and gap bits set.
    std::string cfgRaw(20, '\0');
    cfgRaw[14] = 0x5A; // field no registration writes
    cfgRaw[19] = static_cast<char>(0xA5);
    Part(CFG).Set(udcRawSlotKey(kCfg), Am_Value(cfgRaw));
    CDbRecSet per(Part(PER));
    for (int i = 1; i <= 3; ++i) {
        std::string raw(8, '\0');
        raw[1] = 0x0F;                          // the low nibble after the 4-bit field
        raw[7] = static_cast<char>(0xE0 + i);  // a marker of the record
        per.GetRecord(i).Set(udcRawSlotKey(kPer), Am_Value(raw));
    }
    const std::vector<uint8_t> image = Pack();

    Target t;
    ASSERT_TRUE(t.Unpack(image));
    // Move personality 3 to the front and add one made in the program.
    CDbRecSet tper(t.Part(PER));
    ASSERT_TRUE(tper.MoveRecords(3, 1, 1));
    ASSERT_TRUE(tper.AddRecordsAtEnd(1));
    SetValue(tper.GetRecord(4), PER_CODE, 77);
    Packer packer;
    ASSERT_TRUE(packer.PackAll(layout.get()));

    CcgQelUp out;
    std::string error;
    ASSERT_TRUE(out.LoadImage(packer.GetPackedImage(), error)) << error;
    ASSERT_TRUE(out.UnpackImage(*layout, error)) << error;
    const std::string& cfgOut = out.GetUnpackedBlock(kCfg)->GetFirstEntry()->GetRawBytes();
    EXPECT_EQ(static_cast<uint8_t>(cfgOut[14]), 0x5A);
    EXPECT_EQ(static_cast<uint8_t>(cfgOut[19]), 0xA5);
    const CcgUpStdBlock* perOut = out.GetUnpackedBlock(kPer);
    ASSERT_EQ(perOut->GetNumEntries(), 4u);
    const uint8_t expectedMarkers[] = {0xE3, 0xE1, 0xE2, 0x00};
    for (size_t i = 0; i < 4; ++i) {
        const std::string& raw = perOut->GetEntry(i)->GetRawBytes();
        EXPECT_EQ(static_cast<uint8_t>(raw[7]), expectedMarkers[i]) << "entry " << i;
        EXPECT_EQ(static_cast<uint8_t>(raw[1]) & 0x0F, i < 3 ? 0x0F : 0x00) << "entry " << i;
    }
    EXPECT_EQ(perOut->GetEntry(0)->GetField(CG_CODE)->GetData(), 12);
    EXPECT_EQ(perOut->GetEntry(3)->GetField(CG_CODE)->GetData(), 77);
}

TEST_F(ConverterTest, TrialPacksMakeEveryBlockButStoreNone)
{
    Fill();
    for (int direction : {UDC_PACK_TRIAL, UDC_PACK_TRIAL_8}) {
        layout.reset(BuildLayout());
        Packer packer;
        packer.direction = direction;
        ASSERT_TRUE(packer.PackAll(layout.get()));
        EXPECT_EQ(packer.GetPackedBlock(kCfg), nullptr) << direction;
        EXPECT_EQ(packer.GetPackedBlock(kZoneChan), nullptr) << direction;
        EXPECT_GT(layout->GetCpSpaceMap()->GetBlockSize(kZoneChan), 0u) << direction;
    }
    Packer packer;
    ASSERT_TRUE(packer.PackAll(layout.get()));
    EXPECT_NE(packer.GetPackedBlock(kCfg), nullptr);
}

TEST_F(ConverterTest, AnUnpackThatMissesAFieldShowsItsNameAndStops)
{
    win::ScopedRecordingMessageBoxes boxes;
    Fill();
    const std::vector<uint8_t> image = Pack();
    calls().abortUnpack = true; // the list field's unpack misses a field
    Target t;
    EXPECT_FALSE(t.Unpack(image));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Ошибка распаковки поля #9999. Распаковка прервана.");
    EXPECT_EQ(boxes.shown[0].type, win::MB_OK);
    // Nothing after the abandoned block was unpacked.
    EXPECT_EQ(CDbRecSet(t.Part(PER)).GetNumberOfRecords(), 1);
    EXPECT_EQ(GetValue(CDbRecSet(t.Part(PER)).GetRecord(1), PER_CODE).AsInt(), 0);

    // A plain copy of a key the entry lacks, with the field's name from the
    // string table.
    udcSetFieldNameLoader([](unsigned key) { return key == 12345 ? std::string("Имя поля") : std::string(); });
    boxes.shown.clear();
    CcgQelUp up;
    std::string error;
    ASSERT_TRUE(up.LoadImage(image, error) && up.UnpackImage(*layout, error)) << error;
    CudcCgToDb x(up.GetUnpackedBlock(kCfg), &up, 2, UDC_UNPACK);
    x.Add(CG_INT, CFG_INT);
    x.Add(12345, CFG_LONG);
    EXPECT_EQ(x.InitDbObjectForBlock(CFG, 0, BLOCK_DIM_ONE, {}, 0, 0), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Ошибка распаковки поля Имя поля. Распаковка прервана.");
}

TEST_F(ConverterTest, AFunctionThatReturnsNoValueFailsTheTransfer)
{
    win::ScopedRecordingMessageBoxes boxes;
    Fill();
    const std::vector<uint8_t> image = Pack();

    calls().refusePack = true;
    bool ok = true;
    std::vector<uint8_t> none = Pack(UDC_PACK, nullptr, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(none.empty());
    // One message, naming the field, never a function of ours.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text.find("PackListToIndex"), std::string::npos) << boxes.shown[0].text;
    EXPECT_EQ(boxes.shown[0].text.find("функция"), std::string::npos) << boxes.shown[0].text;
    EXPECT_NE(boxes.shown[0].text.find("«#9355»"), std::string::npos) << boxes.shown[0].text;

    // A pack that said its refusal itself: that message alone, after the
    // block (or record) it refused in.
    calls().sayRefusal = true;
    boxes.shown.clear();
    ok = true;
    EXPECT_TRUE(Pack(UDC_PACK, nullptr, &ok).empty());
    EXPECT_FALSE(ok);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Конфигурация радиостанции: Тип канала не выбран.");

    calls() = Calls();
    calls().refuseUnpack = true;
    boxes.shown.clear();
    Target t;
    EXPECT_FALSE(t.Unpack(image));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text.find("UnpackIntInc"), std::string::npos) << boxes.shown[0].text;
    EXPECT_EQ(boxes.shown[0].text.find("функция"), std::string::npos) << boxes.shown[0].text;
    EXPECT_NE(boxes.shown[0].text.find("«#9355»"), std::string::npos) << boxes.shown[0].text;
}

TEST_F(ConverterTest, NumbersThatDoNotFitFailThePack)
{
    // Above the width, and below 0: a value no bits of the field hold is
    // refused with a message naming it, never written as the field's ones.
    Fill();
    for (const int value : {200, -1, -128}) {
        SCOPED_TRACE(value);
        win::ScopedRecordingMessageBoxes boxes;
        SetValue(Part(CFG), CFG_INT, value); // a 7-bit field
        bool ok = true;
        Pack(UDC_PACK, nullptr, &ok);
        EXPECT_FALSE(ok);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_NE(boxes.shown[0].text.find(std::to_string(value) + " не помещается"), std::string::npos)
            << boxes.shown[0].text;
        // A trial pack, which only measures, passes over the "none" a save
        // works out before it packs (-1) in silence, and refuses any other
        // value as the save does.
        boxes.shown.clear();
        Pack(UDC_PACK_TRIAL, nullptr, &ok);
        ASSERT_EQ(boxes.shown.size(), value == -1 ? 0u : 1u);
        if (value != -1) {
            EXPECT_NE(boxes.shown[0].text.find(std::to_string(value) + " не помещается"), std::string::npos)
                << boxes.shown[0].text;
        }
    }
    win::ScopedRecordingMessageBoxes boxes;
    SetValue(Part(CFG), CFG_INT, 127);
    const std::vector<uint8_t> image = Pack();
    CcgQelUp up;
    std::string error;
    ASSERT_TRUE(up.LoadImage(image, error) && up.UnpackImage(*layout, error)) << error;
    EXPECT_EQ(up.GetUnpackedBlock(kCfg)->GetFirstEntry()->GetField(CG_INT)->GetData(), 127);
}

TEST_F(ConverterTest, MoreEntriesThanARecordSetHoldsIsADamagedImage)
{
    win::ScopedRecordingMessageBoxes boxes;
    Fill();
    const std::vector<uint8_t> image = Pack();
    Target t(2); // at most two personalities
    EXPECT_FALSE(t.Unpack(image));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("содержит 3 записей"), std::string::npos) << boxes.shown[0].text;
    EXPECT_EQ(CDbRecSet(t.Part(PER)).GetNumberOfRecords(), 1);
}

TEST_F(ConverterTest, ExportPacksOnlyTheChosenRecords)
{
    Fill();
    CudcExportTopRecInfo top(PER, 2);
    CudcExportChildRecInfo chans(CHAN, 2, kZoneAlias, {1, 3});
    std::map<CcgBlockID, CcgXchgInfo*> infos{{kPer, &top}, {kZoneChan, &chans}};
    const std::vector<uint8_t> image = Pack(UDC_PACK_EXPORT, &infos);
    CcgQelUp up;
    std::string error;
    ASSERT_TRUE(up.LoadImage(image, error) && up.UnpackImage(*layout, error)) << error;
    const CcgUpStdBlock* per = up.GetUnpackedBlock(kPer);
    ASSERT_EQ(per->GetNumEntries(), 1u);
    EXPECT_EQ(per->GetEntry(0)->GetField(CG_CODE)->GetData(), 11);
    const CcgUpStdBlock* zc = up.GetUnpackedBlock(kZoneChan);
    ASSERT_EQ(zc->GetNumRows(), 1u);
    ASSERT_EQ(zc->GetRowEntryCount(0), 2u);
    EXPECT_EQ(zc->GetRowEntry(0, 1)->GetField(CG_PTR)->GetData(), 22);
}

TEST_F(ConverterTest, ImportPlacesEntriesInNewRecordsAndCanBeUndone)
{
    Fill();
    const std::vector<uint8_t> image = Pack();

    Target t;
    SetValue(CDbRecSet(t.Part(PER)).GetRecord(1), PER_ALIAS, "Свой");
    // Rows of the alias blocks belong to the records made from the blocks
    // of their first dimension; every other block makes new records.
    CcgTwoDimImportInfo aliasInfo(kPer), zoneAliasInfo(kZoneChan);
    std::map<CcgBlockID, CcgXchgInfo*> infos{{kPerAlias, &aliasInfo}, {kZoneAlias, &zoneAliasInfo}};
    CudcImportJournal journal;
    udcSetImportJournal(&journal);
    ASSERT_TRUE(t.Unpack(image, UDC_UNPACK_IMPORT, &infos));
    udcSetImportJournal(nullptr);

    CDbRecSet per(t.Part(PER));
    ASSERT_EQ(per.GetNumberOfRecords(), 4);
    EXPECT_EQ(GetValue(per.GetRecord(1), PER_ALIAS).AsString(), "Свой"); // the record that was there
    EXPECT_EQ(GetValue(per.GetRecord(2), PER_ALIAS).AsString(), "Дом");
    EXPECT_EQ(GetValue(per.GetRecord(4), PER_CODE).AsInt(), 12);
    CDbRecSet zones(t.Part(ZONE));
    ASSERT_EQ(zones.GetNumberOfRecords(), 3);
    EXPECT_EQ(CDbRecSet(zones.GetRecord(3).Get_Object(CHAN)).GetNumberOfRecords(), 16);
    EXPECT_EQ(GetValue(zones.GetRecord(3), ZONE_ALIAS).AsString(), "Юг");

    journal.Rollback();
    EXPECT_EQ(per.GetNumberOfRecords(), 1);
    EXPECT_EQ(GetValue(per.GetRecord(1), PER_ALIAS).AsString(), "Свой");
    EXPECT_EQ(zones.GetNumberOfRecords(), 1);
}

TEST_F(ConverterTest, AnImportThatWouldOverfillASetIsRefused)
{
    win::ScopedRecordingMessageBoxes boxes;
    Fill();
    const std::vector<uint8_t> image = Pack();
    Target t(3); // one there, three to come
    EXPECT_FALSE(t.Unpack(image, UDC_UNPACK_IMPORT));
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_NE(boxes.shown.back().text.find("Импорт отменён"), std::string::npos) << boxes.shown.back().text;
    EXPECT_EQ(CDbRecSet(t.Part(PER)).GetNumberOfRecords(), 1);
}

}} // namespace

namespace { namespace TAVIK_TEST_FILE {

// Refusals as data: gathered through a whole pack, told apart by their
// record and field, worded in one place.
class PackRefusals : public ConverterTest {
protected:
    void SetUp() override
    {
        ConverterTest::SetUp();
        CDbRecSet(Part(PER)).AddRecordsAtEnd(2);
        udcSetFieldNameLoader([](unsigned key) { return "Поле " + std::to_string(key); });
    }
    Am_Object Personality(int n) const { return CDbRecSet(Part(PER)).GetRecord(n); }
};

// While a whole pack gathers its refusals nothing is shown; then one
// message says them all: a refusal alone in its own words, several as a
// list that shows the first lines and counts the rest.
TEST_F(PackRefusals, AGatheredPackSaysEveryRefusalInOneMessage)
{
    win::ScopedRecordingMessageBoxes boxes;
    {
        CudcPackRefusals refusals;
        udcRefusePack("Ошибка упаковки частоты. Упаковка отменена.", win::MB_OK | win::MB_ICONERROR);
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_TRUE(refusals.Say());
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "Ошибка упаковки частоты. Упаковка отменена.");
        EXPECT_FALSE(refusals.Say()) << "said once";
    }
    boxes.shown.clear();
    const std::size_t many = CudcPackRefusals::kListedLines + 3;
    {
        CudcPackRefusals refusals;
        {
            CudcPackRefusals inner;   // a pack inside the pack: the outer one says
            for (std::size_t i = 1; i <= many; ++i)
                udcRefusePack("Поле " + std::to_string(i) + " не выбрано. Упаковка отменена.");
            udcRefusePack("Поле 1 не выбрано. Упаковка отменена.");   // said once
            EXPECT_FALSE(inner.Say());
        }
        EXPECT_EQ(refusals.Count(), many);
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_TRUE(refusals.Say());
    }
    ASSERT_EQ(boxes.shown.size(), 1u);
    const std::string& said = boxes.shown[0].text;
    EXPECT_EQ(said.rfind("Упаковка отменена: значения не могут быть записаны (всего: " + std::to_string(many) + ").", 0),
              0u)
        << said;
    EXPECT_NE(said.find("\nПоле 1 не выбрано.\n"), std::string::npos) << said;
    EXPECT_NE(said.find("Поле " + std::to_string(CudcPackRefusals::kListedLines) + " не выбрано."), std::string::npos);
    EXPECT_EQ(said.find("Поле " + std::to_string(CudcPackRefusals::kListedLines + 1) + " "), std::string::npos);
    EXPECT_NE(said.find("…и ещё 3."), std::string::npos) << said;
    EXPECT_EQ(said.find("Упаковка отменена.", 0), std::string::npos) << "the list says it once, at its head";
    // Gathering over, a refusal is shown at once again.
    boxes.shown.clear();
    udcRefusePack("Тип канала не выбран.");
    EXPECT_EQ(boxes.shown.size(), 1u);
}

// One refusal of a record's field is one line, whatever its words and
// however often it is raised; a refusal that names no field is one for its
// record and words.
struct RefusalRaise {
    int record;          // personality number; 0: none
    unsigned cgKey;      // 0: a text of its own
    const char* reason;  // null: nothing chosen
};
struct DedupeCase {
    const char* name;
    std::vector<RefusalRaise> raised;
    std::size_t said;
};

TEST_F(PackRefusals, ARefusalIsSaidOnceForItsRecordAndField)
{
    const DedupeCase cases[] = {
        {"the same field of the same record, in other words", {{1, 9401, "Значение велико"}, {1, 9401, nullptr}}, 1},
        {"the same field raised again", {{2, 9401, nullptr}, {2, 9401, nullptr}, {2, 9401, nullptr}}, 1},
        {"two fields of one record", {{1, 9401, nullptr}, {1, 9402, nullptr}}, 2},
        {"one field of two records", {{1, 9401, "Значение велико"}, {2, 9401, "Значение велико"}}, 2},
        {"a text of its own, twice", {{0, 0, "Ошибка упаковки. Упаковка отменена."}, {0, 0, "Ошибка упаковки."}}, 1},
        {"two texts of their own", {{0, 0, "Ошибка упаковки."}, {0, 0, "Другая ошибка."}}, 2},
        {"a text on a record and a field of it", {{1, 0, "Ошибка упаковки."}, {1, 9401, "Ошибка упаковки"}}, 2},
    };
    win::ScopedRecordingMessageBoxes boxes;
    for (const DedupeCase& c : cases) {
        SCOPED_TRACE(c.name);
        CudcPackRefusals refusals;
        const unsigned long before = udcPackRefusalsSaid();
        for (const RefusalRaise& r : c.raised) {
            const Am_Object record = r.record > 0 ? Personality(r.record) : Am_Object();
            if (r.cgKey == 0) {
                CudcRefusal text;
                text.record = record;
                text.reason = r.reason;
                udcRefuse(text);
            } else {
                udcRefuse(r.reason ? CudcRefusal::Because(record, r.cgKey, r.reason)
                                   : CudcRefusal::NothingChosen(record, r.cgKey));
            }
        }
        EXPECT_EQ(udcPackRefusalsSaid() - before, c.raised.size()) << "every raise counts for the converter";
        EXPECT_EQ(refusals.Count(), c.said);
        EXPECT_TRUE(refusals.Say());
    }
    // The first words raised are the ones said.
    ASSERT_EQ(boxes.shown.size(), std::size(cases));
    EXPECT_EQ(boxes.shown[0].text, "Значение велико: поле «Поле 9401»" + udcRecordWords(Personality(1)) +
                                       ". Упаковка отменена.");
    EXPECT_EQ(boxes.shown[1].text,
              "Не выбрано значение поля «Поле 9401»" + udcRecordWords(Personality(2)) + ". Упаковка отменена.");
    EXPECT_EQ(boxes.shown[4].text, "Ошибка упаковки. Упаковка отменена.");
}

// A list shows its heading, at most its first lines and how many more.
TEST_F(PackRefusals, AListShowsItsFirstFifteenLinesAndCountsTheRest)
{
    const std::size_t counts[] = {2, CudcPackRefusals::kListedLines, CudcPackRefusals::kListedLines + 1, 40};
    win::ScopedRecordingMessageBoxes boxes;
    for (const std::size_t count : counts) {
        SCOPED_TRACE(count);
        boxes.shown.clear();
        {
            CudcPackRefusals refusals;
            for (std::size_t i = 1; i <= count; ++i)
                udcRefuse(CudcRefusal::NothingChosen(Personality(1), static_cast<unsigned>(10000 + i)));
            EXPECT_TRUE(refusals.Say());
        }
        ASSERT_EQ(boxes.shown.size(), 1u);
        std::vector<std::string> lines;
        std::istringstream said(boxes.shown[0].text);
        for (std::string line; std::getline(said, line);)
            lines.push_back(line);
        const std::size_t shown = std::min(count, CudcPackRefusals::kListedLines);
        ASSERT_EQ(lines.size(), 1 + shown + (count > shown ? 1 : 0)) << boxes.shown[0].text;
        EXPECT_EQ(lines.front(),
                  "Упаковка отменена: значения не могут быть записаны (всего: " + std::to_string(count) + ").");
        for (std::size_t i = 1; i <= shown; ++i)
            EXPECT_EQ(lines[i], "Не выбрано значение поля «Поле " + std::to_string(10000 + i) + "»" +
                                    udcRecordWords(Personality(1)) + ".");
        if (count > shown) {
            EXPECT_EQ(lines.back(), "…и ещё " + std::to_string(count - shown) + ".");
        }
    }
}

// The notices a pack shows tell of the image it makes: a pack that is
// refused writes nothing and says its refusal alone; a pack that writes
// shows them once it is through.
TEST_F(PackRefusals, ARefusedPackShowsItsRefusalAloneAndAWrittenOneItsNotices)
{
    struct Case {
        bool refused;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {false, {"Список записан как выбран."}},
        {true, {"Конфигурация радиостанции: Тип канала не выбран."}},
    };
    Fill();
    win::ScopedRecordingMessageBoxes boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        calls() = Calls();
        calls().warnPack = true;
        calls().refusePack = c.refused;
        calls().sayRefusal = c.refused;
        boxes.shown.clear();
        bool ok = false;
        const std::vector<uint8_t> image = Pack(UDC_PACK, nullptr, &ok);
        EXPECT_EQ(ok, !c.refused);
        EXPECT_EQ(image.empty(), c.refused);
        EXPECT_EQ(boxes.Texts(), c.shown);
    }
}

}} // namespace
