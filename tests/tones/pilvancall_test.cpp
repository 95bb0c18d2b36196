// Pilvan calls: a new call, the formulas through the constraint system, the
// base-personality family, block (4,2), the conversion before a pack and
// what a damaged block loads to.
#include "tests/tones/pilvan_fixture.h"

#include "common/doc_state.h"
#include "conventional/cnvper_db.h"
#include "tones/callfamily.h"
#include "tones/tones.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace pilvantest;

// Checks Pilvan calls from their fields down to the bytes of their block. Open saves a new
// codeplug, reopens it and leaves the file name in path. Most tests then change fields, save to
// path again and read the stored entries, or open the file in a second document to see what comes
// back. A later Open replaces path, so a save to it belongs to the document opened last. The
// set-up test uses no document and builds a small root of its own.
class PilvanCall : public PilvanDocTest {};

TEST_F(PilvanCall, ANewCallHasItsDefaults)
{
    // The document has already been saved and reopened, so the values below are defaults that
    // survived the file.
    auto doc = Open();
    const CDbRecSet calls = Set(*doc, PILVANCALL_RECSET);
    ASSERT_EQ(calls.GetNumberOfRecords(), 1);
    EXPECT_EQ(Text(Call(*doc, 1, PILVANCALL_NAME)), "Pilvan Call 1");
    EXPECT_EQ(Text(Call(*doc, 1, PILVANCALL_BASE_PER)), "Без базового");
    EXPECT_FALSE(Call(*doc, 1, PILVANCALL_STRIP_EKTO_NEMRA).Get(SLOT_VALUE).AsBool());
    EXPECT_EQ(Text(Call(*doc, 1, PILVANCALL_CALL_FORMAT)), "Двухтональн.");
    EXPECT_DOUBLE_EQ(Hz(Call(*doc, 1, PILVANCALL_TONE_A_FREQ)), 1357.5);
    EXPECT_DOUBLE_EQ(Hz(Call(*doc, 1, PILVANCALL_TONE_B_FREQ)), 746.5);
    // Neither default frequency is a table tone (the nearest codes belong to 1357.6 and 746.8), so
    // both codes are " ".
    EXPECT_EQ(Text(Call(*doc, 1, PILVANCALL_TONE_A_CODE)), " ");
    EXPECT_EQ(Text(Call(*doc, 1, PILVANCALL_TONE_B_CODE)), " ");
    EXPECT_EQ(Am_Get_Slot_Key_Name(PILVANCALL_BASE_PER_INDEX), "Вызов Pilvan-Указатель перс. только БП");
    EXPECT_EQ(Am_Get_Slot_Key_Name(PILVANCALL_TONE_B_CODE), "Вызов Pilvan-Код тона В");
    // An appended call gets its own name and no base personality; the
    // thirty-first is refused.
    ASSERT_TRUE(calls.AddRecordsAtEnd(1));
    EXPECT_EQ(Text(Call(*doc, 2, PILVANCALL_NAME)), "Pilvan Call 2");
    EXPECT_EQ(Text(Call(*doc, 2, PILVANCALL_BASE_PER)), "Без базового");
    // Two calls plus 28 make 30, the most the set takes. The refusal shows in the return value
    // alone, without a message box.
    EXPECT_TRUE(calls.AddRecordsAtEnd(28));
    EXPECT_FALSE(calls.AddRecordsAtEnd(1));
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

TEST_F(PilvanCall, TheModelAndTheFormatDecideWhatApplies)
{
    // Mode 4 is decode and encode, mode 2 decode only. Radio check keeps its default of 4 in these
    // cases, so the last row also shows that it does not make the call fields apply by itself.
    const struct {
        const char* name;
        int display, callAlert, rindo;
        bool encode, named;
    } cases[] = {
        {"encodes, display", 2, 4, 4, true, true},
        {"encodes, no display", 1, 4, 4, true, false},
        {"cannot encode", 2, 2, 2, false, false},
    };
    for (const auto& c : cases) {
        PilvanModel model;
        model.display = c.display;
        model.callAlert = c.callAlert;
        model.rindo = c.rindo;
        // The model has to be given to Open, which sets it before the save, so the formulas are
        // checked on a document loaded with that model.
        auto doc = Open(model);
        for (Am_Slot_Key key : {PILVANCALL_STRIP_EKTO_NEMRA, PILVANCALL_CALL_FORMAT, PILVANCALL_TONE_A_FREQ,
                                PILVANCALL_TONE_A_CODE, PILVANCALL_TONE_B_FREQ, PILVANCALL_TONE_B_CODE,
                                PILVANCALL_BASE_PER})
            EXPECT_EQ(Applicable(Call(*doc, 1, key)), c.encode) << c.name << " " << key;
        // The name and the alias need encoding and a display together: the second case fails on
        // the display, the third on encoding.
        EXPECT_EQ(Applicable(Call(*doc, 1, PILVANCALL_NAME)), c.named) << c.name;
        EXPECT_EQ(Applicable(Call(*doc, 1, PILVANCALL_BASE_PER_ALIAS)), c.named) << c.name;
    }
    auto doc = Open();
    // The default format has two tones. With one long tone just tone A is left, so tone B's
    // frequency and code must stop applying.
    Call(*doc, 1, PILVANCALL_CALL_FORMAT).Set(SLOT_LIST_INDEX, 2);   // "Длит. тон"
    EXPECT_FALSE(Applicable(Call(*doc, 1, PILVANCALL_TONE_B_FREQ)));
    EXPECT_FALSE(Applicable(Call(*doc, 1, PILVANCALL_TONE_B_CODE)));
    EXPECT_EQ(Text(Call(*doc, 1, PILVANCALL_TONE_B_CODE)), " ");
    EXPECT_TRUE(Applicable(Call(*doc, 1, PILVANCALL_TONE_A_FREQ)));
}

TEST_F(PilvanCall, TheSystemPointerNeedsASystem)
{
    auto doc = Open();
    const CDbRecSet systems = Set(*doc, PILVANSYS_RECSET);
    // The same object is held through the delete and the append below, so the checks see its
    // formula evaluated again, not a newly fetched field.
    const Am_Object pointer = Call(*doc, 1, PILVANCALL_SYS_PTR);
    EXPECT_TRUE(Applicable(pointer));
    // The record set keeps one system; a stand-in minimum lets it go.
    systems.SetMinRecords(0);
    ASSERT_TRUE(systems.DeleteRecords(1));
    EXPECT_FALSE(Applicable(pointer));
    ASSERT_TRUE(systems.AddRecordsAtEnd(1));
    EXPECT_TRUE(Applicable(pointer));
}

TEST_F(PilvanCall, BasePersonalityFamily)
{
    auto doc = Open();
    // The scenarios add personalities and calls until there are three of each, and end with two
    // personalities and four calls, so the document is not reused afterwards.
    RunBasePersonalityScenarios(*doc, kPilvanCallFamily);
}

TEST_F(PilvanCall, ANewCallPacksToItsGoldenBytes)
{
    auto doc = Open();
    Call(*doc, 1, PILVANCALL_NAME).Set(SLOT_VALUE, std::string("Вызов-1"));
    const CDbRecSet calls = Set(*doc, PILVANCALL_RECSET);
    ASSERT_TRUE(calls.AddRecordsAtEnd(1));
    // The second call differs from the first in format, to show what the missing tone B leaves in
    // the entry.
    Call(*doc, 2, PILVANCALL_CALL_FORMAT).Set(SLOT_LIST_INDEX, 2);   // "Длит. тон"
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    const std::vector<Bytes> entries = Entries(path, kCallBlock);
    ASSERT_EQ(entries.size(), 2u);
    const Bytes& e = entries[0];
    ASSERT_EQ(e.size(), 22u);
    // Record pointers are stored counting from 0, and 255 in the personality byte means none.
    EXPECT_EQ(e[0], 0);      // system 1
    EXPECT_EQ(e[1], 255);    // "Без базового"
    // The low four bits hold the format counting from 0: list index 1 packs as 0, index 2 as 1 in
    // the second entry. The mask here takes in bit 4 as well.
    EXPECT_EQ(e[2] & 0x1F, 0);
    // Frequencies are stored as whole tenths of a hertz: 1357.5 becomes 13575 and 746.5 becomes
    // 7465.
    EXPECT_EQ(Word(e, 4), 13575u);
    EXPECT_EQ(Word(e, 6), 7465u);
    // The name starts at byte 8, which leaves 14 of the 22 bytes. Comparing seven bytes with this
    // literal relies on the source text using one byte for a Cyrillic letter.
    EXPECT_EQ(std::string(e.begin() + 8, e.begin() + 15), "Вызов-1");
    EXPECT_EQ(entries[1][2] & 0x0F, 1);
    // A tone that does not apply packs as 0, not as the default 746.5 of a new call.
    EXPECT_EQ(Word(entries[1], 6), 0u);
    EXPECT_EQ(std::string(entries[1].begin() + 8, entries[1].begin() + 21), "Pilvan Call 2");
}

TEST_F(PilvanCall, BasePersonalityPacksAsItsNumber)
{
    auto doc = Open();
    const CDbRecSet personalities(Part(*doc, CNVPER_RECSET));
    const int last = personalities.GetMaxRecords();
    ASSERT_GE(last, 2);
    // The personalities are filled up to the set's maximum so that the highest number is packed
    // too.
    ASSERT_TRUE(personalities.AddRecordsAtEnd(last - personalities.GetNumberOfRecords()));
    const CDbRecSet calls = Set(*doc, PILVANCALL_RECSET);
    ASSERT_TRUE(calls.AddRecordsAtEnd(2));
    // Each pair is a call number and the byte expected in its entry.
    const std::pair<int, int> cases[] = {{1, 0}, {2, last - 1}, {3, 255}};
    for (const auto& [call, stored] : cases) {
        const CDbListInfo list(Call(*doc, call, PILVANCALL_BASE_PER));
        // The list begins with "Без базового" at index 1, so a stored number n sits at index n +
        // 2: stored 0 is index 2, "Конвенциональн-1". This holds while no personality is
        // receive-only, since those leave the list.
        list.SetIndex(stored == 255 ? 1 : stored + 2);
    }
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    const std::vector<Bytes> entries = Entries(path, kCallBlock);
    ASSERT_EQ(entries.size(), 3u);
    for (const auto& [call, stored] : cases)
        EXPECT_EQ(entries[call - 1][1], stored) << call;
    // A second document reads the file, so the texts come from the stored bytes and not from the
    // fields set above.
    CTavikDoc again;
    ASSERT_TRUE(again.OnOpenDocument(path.c_str()));
    EXPECT_EQ(Text(Call(again, 1, PILVANCALL_BASE_PER)), "Конвенциональн-1");
    EXPECT_EQ(Text(Call(again, 2, PILVANCALL_BASE_PER)), "Конвенциональн-" + std::to_string(last));
    EXPECT_EQ(Text(Call(again, 3, PILVANCALL_BASE_PER)), "Без базового");
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

// An empty or unreadable base-personality text used to pack as personality
// 1 (or as -1 into a byte) while the save went on as a success: it now
// packs as none, and the user is told.
TEST_F(PilvanCall, AnUnreadableBasePersonalityPacksAsNone)
{
    // A text counts as a personality when the expected name is followed by a number, which is
    // stored less one: "Конвенциональн-30" gives 29. A bare number, another name or a missing
    // number is not recognised.
    const struct {
        const char* text;
        CallBasePerText result;
        int index;
    } cases[] = {
        {"", CallBasePerText::Empty, 255},
        {"Без базового", CallBasePerText::Ok, 255},
        {"Конвенциональн-1", CallBasePerText::Ok, 0},
        {"Конвенциональн-30", CallBasePerText::Ok, 29},
        {"Конвенциональн-", CallBasePerText::Unrecognised, 255},
        {"Транкинг JX-3", CallBasePerText::Unrecognised, 255},
        {"7", CallBasePerText::Unrecognised, 255},
    };
    for (const auto& c : cases) {
        // The index starts at 255, so for the refused texts the check shows that no other number
        // was written, not that the function wrote 255 itself.
        int index = 255;
        EXPECT_EQ(CallBasePerIndexFromText(PILVANCALL_BASE_PER, c.text, index), c.result) << c.text;
        EXPECT_EQ(index, c.index) << c.text;
    }

    auto doc = Open();
    ASSERT_TRUE(Set(*doc, PILVANCALL_RECSET).AddRecordsAtEnd(1));
    // Call 1 is left with no selection at all, which differs from choosing "Без базового". Call 2
    // has a normal choice, to show that its neighbour does not disturb it.
    CDbListInfo(Call(*doc, 1, PILVANCALL_BASE_PER)).RemoveSelection();
    CDbListInfo(Call(*doc, 2, PILVANCALL_BASE_PER)).SetIndex(2);
    boxes.shown.clear();
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    // Nothing chosen by the program's own hand goes as none; one the user
    // left is refused by name with the save's other refusals.
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
    const std::vector<Bytes> entries = Entries(path, kCallBlock);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0][1], 255);
    EXPECT_EQ(entries[1][1], 0);
}

TEST_F(PilvanCall, OnlyTheOrdinaryPackConvertsTheBasePersonality)
{
    auto doc = Open();
    CDbListInfo(Call(*doc, 1, PILVANCALL_BASE_PER)).SetIndex(2);   // "Конвенциональн-1"
    // The stored number is made to disagree with the choice, which stands for 0. Whichever value
    // is found later tells whether the conversion ran.
    Call(*doc, 1, PILVANCALL_BASE_PER_INDEX).Set(SLOT_VALUE, 7);
    std::unique_ptr<CcgCpLayout> layout(doc->CreateCodeplugLayout(GUID(), 1, 0, "trial"));
    ASSERT_NE(layout, nullptr);
    // A trial pack writes the stored number as it is.
    EXPECT_EQ(::TransferPilvanCallBlock(*doc, kCallBlock, layout.get(), UDC_PACK_TRIAL, 0, 0, nullptr), 1);
    EXPECT_EQ(Call(*doc, 1, PILVANCALL_BASE_PER_INDEX).Get(SLOT_VALUE).AsInt(), 7);
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    // The ordinary save works the number out again from the chosen text, so the planted 7 gives
    // way to 0 in the field itself.
    EXPECT_EQ(Call(*doc, 1, PILVANCALL_BASE_PER_INDEX).Get(SLOT_VALUE).AsInt(), 0);
}

TEST_F(PilvanCall, CyrillicNamesUseTheRadiosCoding)
{
    PilvanModel model;
    // The names test above runs without this option and finds its letters unchanged in the entry;
    // here the same field must be recoded.
    model.russian = true;
    auto doc = Open(model);
    Call(*doc, 1, PILVANCALL_NAME).Set(SLOT_VALUE, std::string("ПОСТ Я"));
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    const std::vector<Bytes> entries = Entries(path, kCallBlock);
    ASSERT_EQ(entries.size(), 1u);
    // With the name at byte 8, the six characters of "ПОСТ Я" put the space at 12 and the last
    // letter at 13. The space keeps its ordinary code, 0x20.
    EXPECT_EQ(entries[0][8], 0x8F);    // П
    EXPECT_EQ(entries[0][12], 0x20);
    EXPECT_EQ(entries[0][13], 0x9F);   // Я
    CTavikDoc again;
    ASSERT_TRUE(again.OnOpenDocument(path.c_str()));
    // Loading has to undo the coding, or the name would change with each save.
    EXPECT_EQ(Text(Call(again, 1, PILVANCALL_NAME)), "ПОСТ Я");
}

TEST(PilvanCallSetUp, AFullCallListFreezesTheCalls)
{
    RegisterStringsOnce();
    // One entry below the limit of 255 and exactly at it: the first must still allow a call, the
    // second must not.
    for (const int entries : {254, 255}) {
        // The root is put together by hand from a few record sets, so the entry count can be set
        // directly without opening a codeplug.
        Am_Object root = qelValueHolder.Create("root");
        Am_Object per = qelValueHolder.Create("per");
        per.Add_Part(CNVPER_RX_ONLY, qelBoolObj.Create().Set(SLOT_VALUE, false));
        root.Add_Part(CNVPER_RECSET, CDbRecSet::Make(1, 100, per));
        root.Add_Part(PILVANSYS_RECSET, DefinePilvanSysDb());
        root.Add_Part(PILVANCALL_RECSET, DefinePilvanCallDb());
        root.Add_Part(6001, CDbRecSet::Make(entries, 255, qelValueHolder.Create("entry")));
        // The set-up call takes no argument, so the root must be in place before it.
        SetDbRoot(root);
        SetupPilvanCallConstraints();
        // The Pilvan call set is built the same way on both passes, so a different answer comes
        // from the set under key 6001 and not from the calls' own limit.
        EXPECT_EQ(CDbRecSet(root.Get_Part(PILVANCALL_RECSET)).CanAdd(1), entries < 255) << entries;
        // The global root is cleared before the objects are destroyed, so it does not go on naming
        // a destroyed root.
        SetDbRoot(Am_Object());
        root.Destroy();
    }
}

}} // namespace

namespace { namespace TAVIK_TEST_FILE {

using namespace pilvantest;

// Values a damaged file holds load to a state the user can see, with one
// message, and an untouched field packs back what was stored.
TEST_F(PilvanCall, BadStoredValuesLoadVisiblyWithOneReport)
{
    auto doc = Open();
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    // EditEntries recomputes the image checksum after the change, so these values reach the
    // block's loading as ordinary contents with a matching checksum.
    EditEntries(path, kSysBlock, [](std::vector<Bytes>& e) {
        ASSERT_EQ(e.size(), 1u);
        e[0][14] = 12;                                            // call format past the ten
        e[0][6] = 0, e[0][7] = 0;                                 // tone A stored as 0
        // The mask keeps the low six bits, and 0x80 puts 2 in the top two.
        e[0][1] = static_cast<uint8_t>((e[0][1] & 0x3F) | 0x80);  // call-alert code 2: past "Нет", call alert
    });
    // Pointers count from 0, so 3 means system 4 and 100 personality 101. 0xFFFF is 65535 tenths,
    // or 6553.5 Hz.
    EditEntries(path, kCallBlock, [](std::vector<Bytes>& e) {
        ASSERT_EQ(e.size(), 1u);
        e[0][0] = 3;                                              // system 4 of 1
        e[0][1] = 100;                                            // personality 101
        e[0][2] = static_cast<uint8_t>((e[0][2] & 0xF0) | 5);     // format past the two
        e[0][6] = 0xFF, e[0][7] = 0xFF;                           // tone B 6553.5 Hz
    });
    boxes.shown.clear();
    CTavikDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
    // Asserting exactly one box makes shown[0] valid to read and proves that the notes of both
    // blocks were gathered into one report.
    ASSERT_EQ(boxes.shown.size(), 1u) << ::testing::PrintToString(boxes.Texts());
    const std::string report = boxes.shown[0].text;
    // The document names a value outside its choices by its record set and
    // record, the block's own notes "(1)": one message either way.
    for (const char* field : {"Формат вызова", "Тон индивидуального ID, частота А", "Тип оповещения о вызове",
                              "Указатель системы Pilvan", "Базовая персональность", "Частота тона В"})
        EXPECT_TRUE(NamesRecordOne(report, field)) << field << "\n" << report;

    // The stored code is kept as a list index one higher, even past the last choice: 12 loads as
    // 13, and the call-alert code 2 below as 3. That is how the save can give the same code back.
    EXPECT_EQ(Index(Sys(opened, 1, PILVANSYS_CALL_FORMAT)), 13);
    EXPECT_FALSE(Valid(Sys(opened, 1, PILVANSYS_TONE_A_FREQ)));
    EXPECT_DOUBLE_EQ(Hz(Sys(opened, 1, PILVANSYS_TONE_A_FREQ)), 0.0);
    EXPECT_EQ(Text(Sys(opened, 1, PILVANSYS_TONE_A_CODE)), " ");
    EXPECT_EQ(Index(Sys(opened, 1, PILVANSYS_CA_TYPE)), 3);
    EXPECT_EQ(Text(Call(opened, 1, PILVANCALL_BASE_PER)), "Без базового");
    EXPECT_FALSE(Valid(Call(opened, 1, PILVANCALL_TONE_B_FREQ)));

    // Saved untouched, the system and the call codes stay as stored, the
    // personality that is not there too (shown as none until changed).
    const std::string again = folder.File("again.cpg");
    ASSERT_TRUE(opened.OnSaveDocument(again.c_str()));
    const Bytes sysAfter = Entries(again, kSysBlock)[0];
    EXPECT_EQ(sysAfter[14], 12);
    EXPECT_EQ(Word(sysAfter, 6), 0u);
    EXPECT_EQ(sysAfter[1] >> 6, 2);
    const Bytes callAfter = Entries(again, kCallBlock)[0];
    EXPECT_EQ(callAfter[0], 3);
    // The field shows "Без базового", which by itself would pack as 255. An untouched field must
    // give back the stored 100 instead.
    EXPECT_EQ(callAfter[1], 100);
    EXPECT_EQ(callAfter[2] & 0x0F, 5);
}

}} // namespace
