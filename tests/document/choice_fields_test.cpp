// The list and reference fields whose stored value is the entry chosen are
// marked as requiring a choice in a new codeplug and in an opened one, on
// every record and on the prototype of the records made later: those the
// block transfers register with the pack of a chosen entry, and no other.
#include "tests/document/doc_fixture.h"

#include "buttons/onetouch.h"
#include "radiocfg/accconn.h"
#include "signalling/sigcfg_db.h"
#include "signalling/zuvcall_db.h"
#include "tones/dtmf.h"

namespace { namespace TAVIK_TEST_FILE {

using namespace doctest;

struct ChoiceCase {
    const char* name;
    Am_Slot_Key part;
    Am_Slot_Key field;
    bool marked;
};

const ChoiceCase kPortableCases[] = {
    {"band", RADINFO_PART, RADINFO_BAND, true},
    {"emergency type", SIGCFG_OBJ, SIGCFG_EMER_TYPE, true},
    {"Zuv call system", ZUVCALL_RECSET, ZUVCALL_SYS, true},
    {"Zuv call ID type", ZUVCALL_RECSET, ZUVCALL_ID_TYPE, true},
    {"Zuv message system", 7315, 7317, true},
    {"DTMF call alert type", DTMFSYS_RECSET, DTMFSYS_CA_TYPE, true},
    {"one-touch type", ONETOUCH_RECSET, ONETOUCH_TYPE, true},
    // Packed otherwise: no choice is asked for.
    {"Zuv call tone", ZUVCALL_RECSET, ZUVCALL_TONE, false},
    {"radio model", RADINFO_PART, RADINFO_MODEL, false},
};

bool Marked(const Am_Object& field) { return field.Get(SLOT_CHOICE_REQUIRED).AsBool(); }

// The field in the part, or in the prototype and every record of a set.
void ExpectMarks(CTavikDoc& doc, const ChoiceCase& c, const std::string& where)
{
    const Am_Object part = Part(doc, c.part);
    ASSERT_TRUE(part.Valid()) << where << ": " << c.name;
    if (!CDbRecSet::Is(part)) {
        EXPECT_EQ(Marked(part.Get_Object(c.field)), c.marked) << where << ": " << c.name;
        return;
    }
    const CDbRecSet set(part);
    EXPECT_EQ(Marked(set.GetPrototype().Get_Object(c.field)), c.marked) << where << ": " << c.name << " prototype";
    for (int r = 1; r <= set.GetNumberOfRecords(); ++r)
        EXPECT_EQ(Marked(set.GetRecord(r).Get_Object(c.field)), c.marked) << where << ": " << c.name << " " << r;
}

class DocChoiceFields : public ::testing::Test {
protected:
    void SetUp() override { RegisterStringsOnce(); }

    win::ScopedRecordingMessageBoxes boxes;
    TempFolder folder;
};

TEST_F(DocChoiceFields, NewAndOpenedCodeplugsMarkWhatTheTransfersPackAsAChoice)
{
    const std::string path = folder.File("cp.cpg");
    {
        auto made = NewDocument(GetRadioModels()[0].guid);
        for (const ChoiceCase& c : kPortableCases)
            ExpectMarks(*made, c, "new");
        ASSERT_TRUE(made->OnSaveDocument(path.c_str()));
    }
    CTavikDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
    for (const ChoiceCase& c : kPortableCases)
        ExpectMarks(opened, c, "opened");
}

// The accessory connector is a mobile radio's: its lists and the active
// level of every pin are marked there.
TEST_F(DocChoiceFields, AMobileCodeplugMarksTheAccessoryConnector)
{
    auto doc = NewMobileDocument(GetRadioModels()[0].guid);
    for (Am_Slot_Key key : {ACCCONN_IGNITION, ACCCONN_RX_AUDIO, ACCCONN_PACKAGE})
        ExpectMarks(*doc, {"accessory connector", ACCCONN_OBJ, key, true}, "mobile");
    std::size_t count = 0;
    const AccConnPin* pins = GetAccConnPins(count);
    ASSERT_GT(count, 0u);
    for (std::size_t i = 0; i < count; ++i) {
        ExpectMarks(*doc, {"pin level", ACCCONN_OBJ, pins[i].level, true}, "mobile");
        ExpectMarks(*doc, {"pin debounce", ACCCONN_OBJ, pins[i].debounce, false}, "mobile");
    }
}

}} // namespace
