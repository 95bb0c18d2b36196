// Faults across features: a list that applies with nothing selected is
// invalid at once, and never packed as "-1" into a codeplug: the save and the
// write refuse with the system's message, leaving the file, the radio and the
// document as they were.
#include "tests/integration/presets.h"
#include "tests/document/roads_fixture.h"

#include "signalling/sigcfg_db.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace integ;

class IntegrationFaults : public roadstest::SimRadioTest, protected PresetSession {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }
};

TEST_F(IntegrationFaults, AnApplicableListWithNothingSelectedIsInvalidAndNeverWritten)
{
    const Preset& p = Presets()[1];
    const std::string path = folder.File("cp.cpg");
    std::string why;
    ASSERT_GT(MakePresetFile(p, path, folder.File("model.cpg"), why), 0) << why;
    StartSim(doctest::FileImage(path));
    const Bytes radio = sim->Image();

    CTavikDoc doc;
    doc.SetCurUUID(GetRadioModels()[p.family].guid);
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    const Am_Object field = doctest::Part(doc, SIGCFG_OBJ).Get_Object(SIGCFG_EMER_TYPE);
    ASSERT_TRUE(field.Valid());
    ASSERT_TRUE(field.Get(SLOT_APPLICABLE).AsBool());
    EXPECT_THAT(doc.GetInvalidFields(), ::testing::Not(::testing::Contains(field)));
    field.Set(SLOT_LIST_INDEX, 0);
    // Shown and counted invalid before anything is saved or written.
    EXPECT_TRUE(doc.HasInvalidField());
    EXPECT_THAT(doc.GetInvalidFields(), ::testing::Contains(field));
    boxes.shown.clear();

    const std::string other = folder.File("other.cpg");
    EXPECT_FALSE(doc.OnSaveDocument(other.c_str()));
    // The refusal names the field as the window does, never a function.
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_THAT(boxes.shown.back().text, ::testing::HasSubstr("Не выбрано значение поля «"));
    for (const auto& shown : boxes.shown)
        EXPECT_THAT(shown.text, ::testing::Not(::testing::HasSubstr("PackListToIndex")));
    EXPECT_FALSE(std::filesystem::exists(other));
    boxes.shown.clear();
    const std::vector<std::string> before = Describe(doc);
    EXPECT_FALSE(doc.OnQelWriteDevice());
    EXPECT_FALSE(boxes.shown.empty());
    EXPECT_EQ(FirstDifference(sim->Image(), radio), "same");
    EXPECT_THAT(Differences(Describe(doc), before), ::testing::IsEmpty());
}

}} // namespace

namespace { namespace TAVIK_TEST_FILE {

// The option-board block of a radio that holds one is read on a normal read
// of the radio, and a save of the read codeplug keeps it byte for byte.
TEST_F(IntegrationFaults, TheOptionBoardBlockOfARadioIsReadOnANormalRead)
{
    const Preset& p = Presets()[1];
    const std::string path = folder.File("cp.cpg");
    std::string why;
    ASSERT_GT(MakePresetFile(p, path, folder.File("model.cpg"), why), 0) << why;
    {
        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        const CDbListInfo board(doctest::Part(doc, 4100).Get_Object(4138));
        ASSERT_TRUE(board.Valid());
        ASSERT_TRUE(board.SetIndex(2));
        ASSERT_TRUE(doc.IncludeOptnBoardBlock());
        ASSERT_TRUE(doc.OnSaveDocument(path.c_str())) << ::testing::PrintToString(boxes.Texts());
    }
    auto optionBoard = [](const Bytes& image) {
        CcgQelUp up;
        std::string error;
        Bytes block;
        EXPECT_TRUE(up.LoadImage(image, error)) << error;
        up.GetBlockBytes(CcgBlockID(2, 5), block);
        return block;
    };
    const Bytes radio = doctest::FileImage(path);
    const Bytes held = optionBoard(radio);
    ASSERT_FALSE(held.empty());
    StartSim(radio);

    CTavikDoc read;
    read.SetCurUUID(GetRadioModels()[p.family].guid);
    ASSERT_TRUE(read.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes.Texts());
    CcgImageBlockInfo info;
    EXPECT_TRUE(read.GetBlockInfo(CcgBlockID(2, 5), info));
    const std::string saved = folder.File("read.cpg");
    ASSERT_TRUE(read.OnSaveDocument(saved.c_str())) << ::testing::PrintToString(boxes.Texts());
    EXPECT_EQ(optionBoard(doctest::FileImage(saved)), held);
}

}} // namespace

namespace { namespace TAVIK_TEST_FILE {

// A field of the database, as "value #list index".
struct StoredField {
    const char* what;
    std::vector<Am_Slot_Key> path;  // part, then record set keys and fields; records are numbered in `records`
    std::vector<int> records;       // the record of each record set on the path
};

std::string ValueAt(CTavikDoc& doc, const StoredField& f)
{
    doc.MakeContextCurrent();
    Am_Object o = doc.GetDatabase();
    std::size_t r = 0;
    for (Am_Slot_Key key : f.path) {
        if (!o.Valid())
            return "(missing)";
        o = o.Get_Object(key);
        if (CDbRecSet::Is(o)) {
            const CDbRecSet set(o);
            const int n = r < f.records.size() ? f.records[r++] : 1;
            if (n > set.GetNumberOfRecords())
                return "(no record)";
            o = set.GetRecord(n);
        }
    }
    if (!o.Valid())
        return "(missing)";
    std::string text = o.Get(SLOT_VALUE).AsString();
    if (CDbListInfo::Is(o))
        text += " #" + std::to_string(CDbListInfo(o).GetIndex());
    return text;
}

// The values a codeplug stores fixed, or derives from other fields, start in
// a new codeplug as the codeplug stores them, and a save keeps the database's
// own codeplug forms in step: saved and opened again, each comes back as it
// was. (Each held another value once: the blink rate 10, which the codeplug
// keeps in steps of 25; the option-board enable off and the last zone and
// channel 1, stored as on and 0; the direct-channel menu on, stored off; the
// emergency revert personality naming the first personality, which never
// qualifies, so nothing was selected; the scan-list and phone-system pointers
// of a personality with nothing selected, stored as "Выкл."; the signalling
// systems' codeplug texts and the talkaround state left as built until a
// reopen; the codeplug rows of the phone numbers empty where the codeplug
// stores "?" codes; the scan members' stored group 0 where a stored 0 reads
// back 1.)
TEST_F(IntegrationFaults, ANewCodeplugsStoredValuesComeBackAsTheyWere)
{
    const std::vector<StoredField> fields = {
        {"blink rate", {4100, 4183}, {}},
        {"option-board enable", {4700, 4705}, {}},
        {"last zone", {4700, 4710}, {}},
        {"last channel", {4700, 4711}, {}},
        {"direct-channel menu", {4600, 4614}, {}},
        {"emergency revert personality", {SIGCFG_OBJ, SIGCFG_EMER_RVT_PER}, {}},
        {"emergency revert, every personality", {SIGCFG_OBJ, SIGCFG_EMER_RVT_PER_ALL}, {}},
        {"scan list of personality 1", {4200, 4239}, {1}},
        {"scan list of an added personality", {4200, 4239}, {2}},
        {"phone system of an added personality", {4200, 4240}, {2}},
        {"scan list of a JX personality", {5100, 5112}, {1}},
        {"universal-ID list of a JX personality", {5100, 5111}, {1}},
        {"receive signalling system, codeplug text", {4200, 4227}, {2}},
        {"transmit signalling system, codeplug text", {4200, 4229}, {2}},
        {"talkaround state", {4200, 4271}, {2}},
        {"phone list, codeplug version row", {5723, 5722}, {1}},
        {"scan member, stored group", {5800, 5820, 5828}, {1, 3}},
    };
    for (const Preset& p : {Presets()[1], Presets()[3]}) {
        auto doc = NewPresetDocument(p);
        // The emergency mode on shows the revert personality; a second
        // personality is added as the technician adds one.
        doctest::Part(*doc, SIGCFG_OBJ).Get_Object(SIGCFG_EMER_TYPE).Set(SLOT_LIST_INDEX, 2);
        CDbRecSet(doctest::Part(*doc, 4200)).AddRecordsAtEnd(1);
        std::vector<std::string> fresh;
        for (const StoredField& f : fields)
            fresh.push_back(ValueAt(*doc, f));
        const std::string path = folder.File("new.cpg");
        ASSERT_TRUE(doc->OnSaveDocument(path.c_str())) << PresetName(p) << ::testing::PrintToString(boxes.Texts());
        CTavikDoc reopened;
        ASSERT_TRUE(reopened.OnOpenDocument(path.c_str())) << PresetName(p);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const std::string back = ValueAt(reopened, fields[i]);
            EXPECT_EQ(back, ValueAt(*doc, fields[i])) << PresetName(p) << ": " << fields[i].what << " (saved)";
            // The codeplug forms a save brings in step are compared as saved.
            if (fields[i].path[0] != 4200 || fields[i].path.back() == 4239 || fields[i].path.back() == 4240) {
                EXPECT_EQ(back, fresh[i]) << PresetName(p) << ": " << fields[i].what << " (new)";
            }
        }
    }
}

}} // namespace
