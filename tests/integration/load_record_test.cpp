// What an open leaves and what a save writes: the open shows the latest
// programming the codeplug holds, the pack the open runs to record what was
// loaded changes nothing in the database, and a save stamps the whole moment
// of the save.
#include "tests/integration/presets.h"
#include "tests/document/doc_fixture.h"
#include "tests/document/image_entries.h"

#include "conventional/scan_db.h"
#include "ltr/ltrper_db.h"
#include "ltr/ltrsite.h"
#include "ltr/ltrunivid.h"
#include "platform/db/db_user_set.h"
#include "tones/dtmf.h"
#include "tones/pilvan.h"
#include "platform/win/codepage.h"
#include "platform/ud/ud_xchg.h"
#include "platform/udc/udc_xchg.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace integ;

// ---- The latest-programming stamp

// Block (1,0): main and added version, source code, year (4 digits), month,
// day, hour, minute, the digits two to a byte.
std::string TrackBytes(const std::string& year, const std::string& month, const std::string& day,
                       const std::string& hour, const std::string& minute, uint8_t source)
{
    auto bcd = [](const std::string& digits, size_t at) {
        return static_cast<char>(((digits[at] - '0') << 4) | (digits[at + 1] - '0'));
    };
    std::string raw(9, '\0');
    raw[0] = 0x01;
    raw[1] = 0x00;
    raw[2] = static_cast<char>(source);
    raw[3] = bcd(year, 0);
    raw[4] = bcd(year, 2);
    raw[5] = bcd(month, 0);
    raw[6] = bcd(day, 0);
    raw[7] = bcd(hour, 0);
    raw[8] = bcd(minute, 0);
    return raw;
}

class LoadRecord : public ::testing::Test {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }
    PresetSession session;
};

TEST_F(LoadRecord, AnOpenShowsTheStoredStampAndASaveStampsItsWholeMoment)
{
    // Held by the codeplug: the 9th of March 2025 at 17:23, by the factory
    // (source code 0). Opened on the 15th of December 2026 at 20:51.
    const std::string stored = TrackBytes("2025", "03", "09", "17", "23", 0);
    struct Case {
        const char* name;
        int day, hour, minute; // the save's moment, December 2026
    };
    const Case cases[] = {
        {"same day and hour as the open", 15, 20, 55},
        {"the next hour", 15, 21, 5},
        {"the next day", 16, 9, 10},
        {"the stored day and hour, another month", 9, 17, 40},
    };
    const std::string made = session.folder.File("made.cpg");
    std::string why;
    ASSERT_GT(MakePresetFile(FindPreset(1, 5), made, session.folder.File("model.cpg"), why), 0) << why;
    const std::string path = session.folder.File("stamped.cpg");
    std::filesystem::copy_file(made, path, std::filesystem::copy_options::overwrite_existing);
    {
        CTavikDoc probe;
        ASSERT_TRUE(probe.OnOpenDocument(made.c_str()));
        doctest::EditFileImage(path, [&](std::vector<uint8_t>& image) {
            image = imagetest::EditEntries(probe, image, CcgBlockID(1, 0),
                                           [&](unsigned, unsigned, std::string& raw) { raw = stored; });
            SealReadWriteRegion(image);
        });
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.date.MoveTo(2026, 12, 15, 20, 51);
        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        // What the radio-information window shows: the stored stamp.
        EXPECT_EQ(doctest::FieldValue(doc, RADINFO_PART, RADINFO_LATEST_DATE).AsString(), "09-Мар-2025");
        EXPECT_EQ(doctest::FieldValue(doc, RADINFO_PART, RADINFO_LATEST_TIME).AsString(), "17:23");
        EXPECT_EQ(doctest::FieldValue(doc, RADINFO_PART, RADINFO_LATEST_SOURCE).AsString(), "Заводск.");

        session.date.MoveTo(2026, 12, c.day, c.hour, c.minute);
        const std::string saved = session.folder.File("saved.cpg");
        ASSERT_TRUE(doc.OnSaveDocument(saved.c_str())) << ::testing::PrintToString(session.boxes.Texts());
        char day[3], hour[3], minute[3];
        std::snprintf(day, sizeof day, "%02d", c.day);
        std::snprintf(hour, sizeof hour, "%02d", c.hour);
        std::snprintf(minute, sizeof minute, "%02d", c.minute);
        const imagetest::Rows rows = imagetest::Entries(doc, doctest::FileImage(saved), CcgBlockID(1, 0));
        ASSERT_EQ(rows.size(), 1u);
        ASSERT_EQ(rows[0].size(), 1u);
        // The whole moment of the save, by the programming software (code 2).
        EXPECT_EQ(rows[0][0], TrackBytes("2026", "12", day, hour, minute, 2));
        // The database has the moment the save stamped.
        EXPECT_EQ(doctest::FieldValue(doc, RADINFO_PART, RADINFO_LATEST_TIME).AsString(),
                  std::string(hour) + ":" + minute);
    }
}

// ---- The pack right after the load is quiet

// Every slot of every object of the database, by path, but the record the
// document keeps of the load itself (the entries as that pack made them, and
// the marks of the values it kept as read).
using Snapshot = std::map<std::string, std::string>;

std::string ValueText(const Am_Value& v)
{
    if (v.type() == Am_OBJECT) {
        const Am_Object o = v.AsObject();
        return o.Valid() ? "object " + o.Get_Name() : "object none";
    }
    if (v.type() == Am_VALUE_LIST) {
        std::string text = "list";
        for (const Am_Value& item : v.AsList().Items())
            text += " " + ValueText(item);
        return text;
    }
    return std::to_string(static_cast<int>(v.type())) + " " + v.AsString();
}

bool RecordOfTheLoad(Am_Slot_Key key)
{
    return (key >= UDC_SLOT_LOAD_FAILED_BASE && key < UDC_SLOT_RAW_BASE) || key == SLOT_LOADED_VALUE ||
           key == SLOT_LOADED_SLOT || key == SLOT_KEPT_AS_READ;
}

void Take(const Am_Object& obj, const std::string& path, Snapshot& out, int depth)
{
    if (!obj.Valid() || depth > 32)
        return;
    for (Am_Slot_Key key : obj.Get_Local_Slot_Keys())
        if (!RecordOfTheLoad(key))
            out[path + "." + std::to_string(key)] = ValueText(obj.Get(key));
    for (Am_Slot_Key key : obj.Get_Part_Keys()) {
        const Am_Object part = obj.Get_Part(key);
        const std::string at = path + "/" + std::to_string(key);
        Take(part, at, out, depth + 1);
        if (CDbRecSet::Is(part)) {
            const CDbRecSet set(part);
            for (int r = 1; r <= set.GetNumberOfRecords(); ++r)
                Take(set.GetRecord(r), at + "#" + std::to_string(r), out, depth + 1);
        }
    }
}

// The database as the load left it, taken as the pack right after the load
// begins.
class SnapshotDoc : public CTavikDoc {
public:
    Snapshot before;
    void PrepareLoadedPack() override
    {
        Take(GetDatabase(), "", before, 0);
        CTavikDoc::PrepareLoadedPack();
    }
};

TEST_F(LoadRecord, ThePackAfterTheLoadLeavesTheDatabaseAsTheLoadLeftIt)
{
    for (const Preset& p : PresetsToCheck()) {
        SCOPED_TRACE(PresetName(p));
        const std::string path = session.folder.File("preset.cpg");
        std::string why;
        ASSERT_GT(MakePresetFile(p, path, session.folder.File("model.cpg"), why), 0) << why;
        // Opened at another moment than the file was saved.
        session.date.MoveTo(2027, 2, 3, 4, 5);
        SnapshotDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        ASSERT_FALSE(doc.before.empty());
        Snapshot after;
        Take(doc.GetDatabase(), "", after, 0);
        std::vector<std::string> changed;
        for (const auto& [where, value] : doc.before) {
            auto it = after.find(where);
            if (it == after.end())
                changed.push_back(where + ": " + win::Cp1251ToUtf8(value) + " -> (gone)");
            else if (it->second != value)
                changed.push_back(where + ": " + win::Cp1251ToUtf8(value) + " -> " + win::Cp1251ToUtf8(it->second));
        }
        for (const auto& [where, value] : after)
            if (!doc.before.count(where))
                changed.push_back(where + ": (new) " + win::Cp1251ToUtf8(value));
        if (changed.size() > 20)
            changed.resize(20);
        EXPECT_THAT(changed, ::testing::IsEmpty());
        session.date.MoveTo(2026, 12, 14, 10, 30);
    }
}

}} // namespace

namespace { namespace TAVIK_TEST_FILE {

// ---- A value kept as read is seen

// The numeric field `cgKey` of the first entry (the first row's first entry
// of a two-dimensional block) set to `value`.
void SetFirstEntryField(CTavikDoc& probe, std::vector<uint8_t>& image, const CcgBlockID& id, unsigned cgKey,
                        unsigned value)
{
    std::unique_ptr<CcgCpLayout> layout(probe.CreateCodeplugLayout(GUID(), 1, 0, "test"));
    const CcgBlockLayout* block = layout->GetBlockLayout(id);
    ASSERT_NE(block, nullptr) << id.ToString();
    const auto* field = dynamic_cast<const CcgNumFieldLayout*>(block->GetEntryLayout()->GetField(cgKey));
    ASSERT_NE(field, nullptr) << cgKey;
    ASSERT_LT(value, 1u << field->GetLengthInBits()) << cgKey;
    image = imagetest::EditEntries(probe, image, id, [&](unsigned row, unsigned entry, std::string& raw) {
        if (row == 1 && entry == 1)
            field->Write(reinterpret_cast<uint8_t*>(raw.data()), value);
    });
    SealReadWriteRegion(image);
}

TEST_F(LoadRecord, AValueKeptAsReadIsMarkedInvalidNamedOnceAndSavedBack)
{
    // Codes our own, each past what the window offers; the stored bits go
    // back on a save with no edit.
    struct Case {
        const char* name;
        CcgBlockID block;
        unsigned cgKey;
        unsigned value;
        Am_Slot_Key set;     // the record set, record 1 ...
        Am_Slot_Key child;   // ... and its child set's record 1 (0: none)
        Am_Slot_Key field;
    };
    const Case cases[] = {
        {"universal ID past the list", CcgBlockID(5, 3), 9463, 252, LTRUNIVID_RECSET, LTRUNIVID_ITEM_RECSET,
         LTRUNIVID_RX_ID},
        {"scan signalling wait below its range", CcgBlockID(2, 1), 9524, 1, SCAN_RECSET, 0, SCAN_SIG_WAIT},
        {"Pilvan call format past the formats", CcgBlockID(6, 4), 9370, 21, PILVANSYS_RECSET, 0,
         PILVANSYS_CALL_FORMAT},
        {"Pilvan call base personality past the personalities", CcgBlockID(4, 2), 9089, 200, PILVANCALL_RECSET, 0,
         PILVANCALL_BASE_PER},
        {"DTMF call base personality past the personalities", CcgBlockID(4, 3), 9089, 200, DTMFCALL_RECSET, 0,
         DTMFCALL_BASE_PER},
        {"JX access rate below its list", CcgBlockID(5, 0), 9853, 1, LTRPER_RECSET, 0, LTRPER_ACCESS_RATE},
        {"JX repeater compression past its list", CcgBlockID(5, 5), 9259, 3, LTRSITE_RECSET,
         LTRSITE_RPTR_RECSET, LTRSITE_RPTR_COMPRESSION},
        {"JX group inhibit ID past the IDs", CcgBlockID(5, 1), 9454, 252, LTRPER_RECSET, LTRPER_GROUP_RECSET,
         LTRGRP_TX_INH_ID_LOW},
    };
    const std::string made = session.folder.File("made.cpg");
    std::string why;
    ASSERT_GT(MakePresetFile(FindPreset(1, 6), made, session.folder.File("model.cpg"), why), 0) << why;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = session.folder.File("kept.cpg");
        std::filesystem::copy_file(made, path, std::filesystem::copy_options::overwrite_existing);
        {
            CTavikDoc probe;
            ASSERT_TRUE(probe.OnOpenDocument(made.c_str()));
            doctest::EditFileImage(path, [&](std::vector<uint8_t>& image) {
                SetFirstEntryField(probe, image, c.block, c.cgKey, c.value);
            });
        }
        session.boxes.shown.clear();
        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        doc.MakeContextCurrent();
        Am_Object record = CDbRecSet(doctest::Part(doc, c.set)).GetRecord(1);
        if (c.child)
            record = CDbRecSet(record.Get_Part(c.child)).GetRecord(1);
        const Am_Object field = record.Get_Object(c.field);
        ASSERT_TRUE(field.Valid());
        EXPECT_TRUE(uiIsFieldInvalid(field)) << "applies " << field.Get(SLOT_APPLICABLE).AsString() << ", holds "
                                             << dbHoldsLoadedValue(field) << ", value "
                                             << field.Get(SLOT_VALUE).AsString();
        const std::vector<Am_Object> invalid = doc.GetInvalidFields();
        EXPECT_NE(std::find(invalid.begin(), invalid.end(), field), invalid.end());
        // Named once, in the one message after the open, and nothing says
        // that defaults were loaded in its place.
        ASSERT_EQ(session.boxes.shown.size(), 1u) << ::testing::PrintToString(session.boxes.Texts());
        const std::string& said = session.boxes.shown[0].text;
        const std::string name = Am_Get_Slot_Key_Name(c.field);
        std::size_t times = 0;
        for (std::size_t at = said.find(name); at != std::string::npos; at = said.find(name, at + 1))
            ++times;
        EXPECT_EQ(times, 1u) << win::Cp1251ToUtf8(said);
        EXPECT_EQ(said.find("Вместо них загружены значения по умолчанию"), std::string::npos)
            << win::Cp1251ToUtf8(said);
        // A save with no edit gives the bytes back.
        const std::string saved = session.folder.File("saved.cpg");
        ASSERT_TRUE(doc.OnSaveDocument(saved.c_str())) << ::testing::PrintToString(session.boxes.Texts());
        EXPECT_EQ(imagetest::Entries(doc, doctest::FileImage(saved), c.block),
                  imagetest::Entries(doc, doctest::FileImage(path), c.block));
    }
}

// The numeric field `cgKey` of the first entry as an image holds it.
unsigned FirstEntryField(CTavikDoc& doc, const std::vector<uint8_t>& image, const CcgBlockID& id, unsigned cgKey)
{
    std::unique_ptr<CcgCpLayout> layout(doc.CreateCodeplugLayout(GUID(), 1, 0, "test"));
    const auto* field =
        dynamic_cast<const CcgNumFieldLayout*>(layout->GetBlockLayout(id)->GetEntryLayout()->GetField(cgKey));
    const imagetest::Rows rows = imagetest::Entries(doc, image, id);
    if (!field || rows.empty() || rows[0].empty())
        return ~0u;
    return field->Read(reinterpret_cast<const uint8_t*>(rows[0][0].data()));
}

// An open of `path` made from `made` with one stored code changed.
void MakeWithFirstEntryField(const std::string& made, const std::string& path, const CcgBlockID& block,
                             unsigned cgKey, unsigned value)
{
    std::filesystem::copy_file(made, path, std::filesystem::copy_options::overwrite_existing);
    CTavikDoc probe;
    ASSERT_TRUE(probe.OnOpenDocument(made.c_str()));
    doctest::EditFileImage(path, [&](std::vector<uint8_t>& image) {
        SetFirstEntryField(probe, image, block, cgKey, value);
    });
}

Am_Object FirstRecordField(CTavikDoc& doc, Am_Slot_Key set, Am_Slot_Key child, Am_Slot_Key key)
{
    Am_Object record = CDbRecSet(doctest::Part(doc, set)).GetRecord(1);
    if (child)
        record = CDbRecSet(record.Get_Part(child)).GetRecord(1);
    return record.Get_Object(key);
}

// A stored code the program reads as a valid value, and a code outside its
// range in a field that does not apply, are no values kept as read: the
// field reads valid, no message names it, and the stored bits go back on
// every save until the user sets the field, which then writes the code the
// program gives the value.
TEST_F(LoadRecord, ACodeReadAsValidOrOfAFieldThatDoesNotApplyIsNeitherMarkedNorNamedAndSavedBack)
{
    struct Case {
        const char* name;
        CcgBlockID block;
        unsigned cgKey;
        unsigned value;
        Am_Slot_Key set;
        Am_Slot_Key child;   // the child set of record 1 (0: none)
        Am_Slot_Key field;
        const char* shown;   // the value the field shows (null: not checked)
        bool applies;
        int setCode;         // the code once the user chooses what the field shows (-1: the user cannot)
    };
    const Case cases[] = {
        // Stored 0 counts as the rate "600".
        {"JX access rate stored as 0", CcgBlockID(5, 0), 9853, 0, LTRPER_RECSET, 0, LTRPER_ACCESS_RATE, "600", true,
         6},
        // Stored 0 counts as ID 1; an inhibit ID stored as 0 as "Выкл.".
        {"JX receive ID stored as 0", CcgBlockID(5, 1), 9452, 0, LTRPER_RECSET, LTRPER_GROUP_RECSET,
         LTRGRP_RX_ID_LOW, "1", true, 1},
        {"JX high receive ID stored as 0", CcgBlockID(5, 1), 9453, 0, LTRPER_RECSET, LTRPER_GROUP_RECSET,
         LTRGRP_RX_ID_HIGH, "1", true, 1},
        {"JX transmit ID stored as 0", CcgBlockID(5, 1), 9456, 0, LTRPER_RECSET, LTRPER_GROUP_RECSET, LTRGRP_TX_ID,
         "1", true, 1},
        {"JX transmit-inhibit ID stored as 0", CcgBlockID(5, 1), 9454, 0, LTRPER_RECSET, LTRPER_GROUP_RECSET,
         LTRGRP_TX_INH_ID_LOW, "Выкл.", true, 255},
        {"JX high transmit-inhibit ID stored as 0", CcgBlockID(5, 1), 9455, 0, LTRPER_RECSET, LTRPER_GROUP_RECSET,
         LTRGRP_TX_INH_ID_HIGH, "Выкл.", true, 255},
        {"universal ID stored as 0", CcgBlockID(5, 3), 9463, 0, LTRUNIVID_RECSET, LTRUNIVID_ITEM_RECSET,
         LTRUNIVID_RX_ID, "Выкл.", true, 255},
        // 250 ms, below the range; the interval applies only with priority 1.
        {"scan priority interval below its range without priority 1", CcgBlockID(2, 1), 9528, 1, SCAN_RECSET, 0,
         SCAN_PRIORITY_INTERVAL, nullptr, false, -1},
    };
    const std::string made = session.folder.File("made.cpg");
    std::string why;
    ASSERT_GT(MakePresetFile(FindPreset(1, 6), made, session.folder.File("model.cpg"), why), 0) << why;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = session.folder.File("read.cpg");
        MakeWithFirstEntryField(made, path, c.block, c.cgKey, c.value);
        if (HasFatalFailure())
            return;
        session.boxes.shown.clear();
        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        doc.MakeContextCurrent();
        const Am_Object field = FirstRecordField(doc, c.set, c.child, c.field);
        ASSERT_TRUE(field.Valid());
        EXPECT_EQ(field.Get(SLOT_APPLICABLE).AsBool(), c.applies);
        if (c.shown) {
            EXPECT_EQ(field.Get(SLOT_VALUE).AsString(), c.shown);
        }
        EXPECT_FALSE(uiIsFieldInvalid(field));
        const std::vector<Am_Object> invalid = doc.GetInvalidFields();
        EXPECT_EQ(std::find(invalid.begin(), invalid.end(), field), invalid.end());
        const std::string name = Am_Get_Slot_Key_Name(c.field);
        for (const std::string& text : session.boxes.Texts())
            EXPECT_EQ(text.find(name), std::string::npos) << win::Cp1251ToUtf8(text);
        // Saved twice with no edit: the stored bits go back.
        const std::string saved = session.folder.File("saved.cpg");
        for (int save = 1; save <= 2; ++save) {
            SCOPED_TRACE(save);
            ASSERT_TRUE(doc.OnSaveDocument(saved.c_str())) << ::testing::PrintToString(session.boxes.Texts());
            EXPECT_EQ(FirstEntryField(doc, doctest::FileImage(saved), c.block, c.cgKey), c.value);
            EXPECT_EQ(imagetest::Entries(doc, doctest::FileImage(saved), c.block),
                      imagetest::Entries(doc, doctest::FileImage(path), c.block));
        }
        if (c.setCode < 0)
            continue;
        // The user chooses what the field shows: the save writes its code.
        doc.MakeContextCurrent();
        ASSERT_FALSE(udWriteFieldChoice(field, CDbListInfo(field).GetIndex() - 1).IsRefused());
        ASSERT_TRUE(doc.OnSaveDocument(saved.c_str())) << ::testing::PrintToString(session.boxes.Texts());
        EXPECT_EQ(FirstEntryField(doc, doctest::FileImage(saved), c.block, c.cgKey),
                  static_cast<unsigned>(c.setCode));
        CTavikDoc reopened;
        ASSERT_TRUE(reopened.OnOpenDocument(saved.c_str()));
        reopened.MakeContextCurrent();
        const Am_Object again = FirstRecordField(reopened, c.set, c.child, c.field);
        EXPECT_EQ(again.Get(SLOT_VALUE).AsString(), c.shown);
        EXPECT_FALSE(uiIsFieldInvalid(again));
    }
}

// A code kept as read in a field the save's preparation writes for the
// codeplug only (a scan member's or a scan list's stored group or
// personality index) stays marked through saves, which give its bits back,
// until the user sets what the field is worked out from; the save then
// writes the program's code.
TEST_F(LoadRecord, ACodeKeptAsReadInAFieldTheSavePreparesStaysMarkedUntilTheUserChangesWhatItFollows)
{
    struct Case {
        const char* name;
        CcgBlockID block;
        unsigned cgKey;
        unsigned value;
        Am_Slot_Key child;     // the scan list's member set, or 0: the list
        Am_Slot_Key field;     // the codeplug-only field
        Am_Slot_Key shown;     // the field the user sets
        unsigned written;      // the code a save writes then
    };
    const Case cases[] = {
        {"member group of a member without groups", CcgBlockID(2, 0), 9535, 5, SCAN_MEM_RECSET, SCAN_MEM_GROUP_CP,
         SCAN_MEM_PER, 0},
        {"member index of an unassigned member", CcgBlockID(2, 0), 9534, 7, SCAN_MEM_RECSET, SCAN_MEM_PER_INDEX_CP,
         SCAN_MEM_PER, 255},
        {"transmit group of a list without groups", CcgBlockID(2, 1), 9535, 5, 0, SCAN_TX_GROUP_CP, SCAN_TX_PER, 0},
    };
    const std::string made = session.folder.File("made.cpg");
    std::string why;
    ASSERT_GT(MakePresetFile(FindPreset(1, 6), made, session.folder.File("model.cpg"), why), 0) << why;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = session.folder.File("kept.cpg");
        MakeWithFirstEntryField(made, path, c.block, c.cgKey, c.value);
        if (HasFatalFailure())
            return;
        session.boxes.shown.clear();
        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        doc.MakeContextCurrent();
        const Am_Object field = FirstRecordField(doc, SCAN_RECSET, c.child, c.field);
        ASSERT_TRUE(field.Valid());
        EXPECT_TRUE(uiIsFieldInvalid(field));
        ASSERT_EQ(session.boxes.shown.size(), 1u) << ::testing::PrintToString(session.boxes.Texts());
        EXPECT_NE(session.boxes.shown[0].text.find(Am_Get_Slot_Key_Name(c.field)), std::string::npos)
            << win::Cp1251ToUtf8(session.boxes.shown[0].text);
        // Saved twice with no edit: the stored bits go back and the mark stays.
        const std::string saved = session.folder.File("saved.cpg");
        for (int save = 1; save <= 2; ++save) {
            SCOPED_TRACE(save);
            ASSERT_TRUE(doc.OnSaveDocument(saved.c_str())) << ::testing::PrintToString(session.boxes.Texts());
            doc.MakeContextCurrent();
            EXPECT_EQ(imagetest::Entries(doc, doctest::FileImage(saved), c.block),
                      imagetest::Entries(doc, doctest::FileImage(path), c.block));
            EXPECT_TRUE(uiIsFieldInvalid(field));
            const std::vector<Am_Object> invalid = doc.GetInvalidFields();
            EXPECT_NE(std::find(invalid.begin(), invalid.end(), field), invalid.end());
        }
        // The user chooses the personality shown again: the mark goes at
        // once, and the save writes the program's code.
        dbNoteSetByUser(FirstRecordField(doc, SCAN_RECSET, c.child, c.shown));
        EXPECT_FALSE(uiIsFieldInvalid(field));
        ASSERT_TRUE(doc.OnSaveDocument(saved.c_str())) << ::testing::PrintToString(session.boxes.Texts());
        doc.MakeContextCurrent();
        EXPECT_EQ(FirstEntryField(doc, doctest::FileImage(saved), c.block, c.cgKey), c.written);
        EXPECT_FALSE(uiIsFieldInvalid(field));
    }
}

}} // namespace
