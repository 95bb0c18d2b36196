// Bytes of a codeplug that no field describes go back as the image held
// them on a save with no edit: the read-only region's bytes outside its two
// blocks, and what a row of a two-dimensional block holds past the entries
// it uses. Where the user changes a row's length, its unused entries are 0.
#include "tests/integration/presets.h"

#include "conventional/cnvper_db.h"
#include "conventional/perasgnmt_db.h"
#include "ltr/ltrper_db.h"
#include "ltr/ltrunivid.h"
#include "platform/cg/cg_bits.h"
#include "platform/db/db_user_set.h"
#include "tones/phone.h"

#include <gmock/gmock.h>

#include <functional>

namespace { namespace TAVIK_TEST_FILE {

using namespace integ;

class UnusedBytes : public ::testing::Test {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }
    PresetSession session;
    std::string File(const std::string& name) { return session.folder.File(name); }
    // The preset's codeplug file.
    std::string PresetFile(const Preset& p, const std::string& name)
    {
        const std::string path = File(name);
        std::string why;
        EXPECT_GT(MakePresetFile(p, path, File("scratch.cpg"), why), 0) << why;
        return path;
    }
};

TEST_F(UnusedBytes, ReadOnlyBytesOutsideEveryBlockGoBackAsRead)
{
    // A new portable codeplug of version 5: the model properties (0,1) at
    // 91 take 9 bytes, so bytes 100 to 124 belong to no block.
    const std::string path = PresetFile(FindPreset(2, 5), "made.cpg");
    doctest::EditFileImage(path, [](Bytes& image) {
        for (unsigned at = 100; at <= 104; ++at)
            image[at] = static_cast<uint8_t>(0xA0 + at - 100);
        image[124] = 0x5A;
    });
    const Bytes read = doctest::FileImage(path);
    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str())) << ::testing::PrintToString(session.boxes.Texts());
    const std::string saved = File("saved.cpg");
    ASSERT_TRUE(doc.OnSaveDocument(saved.c_str())) << ::testing::PrintToString(session.boxes.Texts());
    const Bytes written = doctest::FileImage(saved);
    ASSERT_GE(written.size(), 128u);
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 128), Bytes(read.begin(), read.begin() + 128))
        << FirstDifference(Bytes(written.begin(), written.begin() + 128), Bytes(read.begin(), read.begin() + 128));
}

// A row of the block, and an edit that changes the number of entries it
// uses as the user would make it (false when it cannot); where the preset
// fills the row, the edit makes room in it first.
struct RowCase {
    const char* what;
    CcgBlockID block;
    unsigned row;   // 1-based
    std::function<bool(CTavikDoc&)> change;
};

Am_Object Record(CTavikDoc& doc, Am_Slot_Key set, int n)
{
    doc.MakeContextCurrent();
    return CDbRecSet(doc.GetDatabase().Get_Part(set)).GetRecord(n);
}

// The text field one character shorter; a text of one character or none
// (which may be written as one blank) becomes two characters long.
bool ChangeTextLength(const Am_Object& field)
{
    if (!field.Valid())
        return false;
    std::string text = field.Get(SLOT_VALUE).AsString();
    if (text.size() >= 2)
        text.pop_back();
    else
        text = "AB";
    field.Set(SLOT_VALUE, Am_Value(text));
    dbNoteSetByUser(field);
    return true;
}

// The child record set one record shorter.
bool DropLast(const Am_Object& setField)
{
    const CDbRecSet set(setField);
    return set.Valid() && set.GetNumberOfRecords() > 0 && set.DeleteRecords(set.GetNumberOfRecords());
}

// The child record set one record longer.
bool AddOne(const Am_Object& setField)
{
    const CDbRecSet set(setField);
    return set.Valid() && set.AddRecordsAtEnd(1);
}

const RowCase kRowCases[] = {
    {"(1,2) the channels of zone 1", CcgBlockID(1, 2), 1,
     [](CTavikDoc& doc) { return AddOne(Record(doc, PERASGNMT_ZONE_RECSET, 1).Get_Object(PERASGNMT_CHAN_RECSET)); }},
    {"(1,3) the alias of zone 1", CcgBlockID(1, 3), 1,
     [](CTavikDoc& doc) { return ChangeTextLength(Record(doc, PERASGNMT_ZONE_RECSET, 1).Get_Object(PERASGNMT_ZONE_ALIAS)); }},
    {"(1,6) the alias of phone entry 1", CcgBlockID(1, 6), 2,
     [](CTavikDoc& doc) { return ChangeTextLength(Record(doc, PHONELIST_RECSET, 1).Get_Object(PHONELIST_ALIAS)); }},
    {"(5,1) the groups of JX personality 1", CcgBlockID(5, 1), 1,
     [](CTavikDoc& doc) { return DropLast(Record(doc, LTRPER_RECSET, 1).Get_Object(LTRPER_GROUP_RECSET)); }},
    {"(5,2) the alias of group 1 of JX personality 1", CcgBlockID(5, 2), 1,
     [](CTavikDoc& doc) {
         const CDbRecSet groups(Record(doc, LTRPER_RECSET, 1).Get_Object(LTRPER_GROUP_RECSET));
         return groups.Valid() && ChangeTextLength(groups.GetRecord(1).Get_Object(LTRGRP_ALIAS));
     }},
    {"(5,4) the alias of universal ID 1 of list 1", CcgBlockID(5, 4), 1,
     [](CTavikDoc& doc) {
         const CDbRecSet items(Record(doc, LTRUNIVID_RECSET, 1).Get_Object(LTRUNIVID_ITEM_RECSET));
         return items.Valid() && ChangeTextLength(items.GetRecord(1).Get_Object(LTRUNIVID_ALIAS));
     }},
    {"(6,1) the alias of conventional personality 1", CcgBlockID(6, 1), 1,
     [](CTavikDoc& doc) { return ChangeTextLength(Record(doc, CNVPER_RECSET, 1).Get_Object(CNVPER_ALIAS)); }},
};

// The bits of a row of the block in an image, and where its used entries end.
struct RowBits {
    size_t address = 0;   // of the row's first byte
    size_t bytes = 0;
    size_t usedBits = 0;
};

bool FindRow(const Bytes& image, const CcgBlockID& block, unsigned row, RowBits& out)
{
    CcgQelUp up;
    std::string error;
    CcgImageBlockInfo info;
    if (!up.LoadImage(image, error) || !up.GetBlockInfo(block, info) || info.dim != 2 || row > info.count)
        return false;
    out.bytes = cgBytesForBits(size_t(info.entriesPerRow) * info.entryBits);
    out.address = info.dataAddress + (row - 1) * out.bytes;
    out.usedBits = size_t(info.rowUsed[row - 1]) * info.entryBits;
    return true;
}

Bytes Row(const Bytes& image, const RowBits& at)
{
    return Bytes(image.begin() + static_cast<std::ptrdiff_t>(at.address),
                 image.begin() + static_cast<std::ptrdiff_t>(at.address + at.bytes));
}

TEST_F(UnusedBytes, BitsPastARowsEntriesGoBackAsReadUntilTheUserChangesItsLength)
{
    // The richest mobile radio: a display, conventional and JX, a phone list.
    const std::string made = PresetFile(FindPreset(1, 6), "made.cpg");
    for (const RowCase& c : kRowCases) {
        SCOPED_TRACE(c.what);
        // A row with unused entries (one the preset fills is shortened), and
        // bits past its entries set in the image.
        const std::string path = File("row.cpg");
        {
            CTavikDoc doc;
            ASSERT_TRUE(doc.OnOpenDocument(made.c_str()));
            RowBits full;
            ASSERT_TRUE(FindRow(doctest::FileImage(made), c.block, c.row, full));
            if (full.usedBits == full.bytes * 8) {
                ASSERT_TRUE(c.change(doc));
            }
            ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
        }
        RowBits at;
        doctest::EditFileImage(path, [&](Bytes& image) {
            ASSERT_TRUE(FindRow(image, c.block, c.row, at));
            ASSERT_LT(at.usedBits, at.bytes * 8);
            for (size_t bit = at.usedBits; bit < at.bytes * 8; ++bit)
                cgWriteBits(image.data() + at.address, bit, 1, bit % 3 == 0 ? 1 : 0);
            SealReadWriteRegion(image);
        });
        const Bytes read = doctest::FileImage(path);
        const Bytes stored = Row(read, at);

        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str())) << ::testing::PrintToString(session.boxes.Texts());
        const std::string saved = File("saved.cpg");
        ASSERT_TRUE(doc.OnSaveDocument(saved.c_str()));
        RowBits again;
        const Bytes unchanged = doctest::FileImage(saved);
        ASSERT_TRUE(FindRow(unchanged, c.block, c.row, again));
        EXPECT_EQ(Row(unchanged, again), stored);

        // The user changes the row's length: its unused entries are 0.
        ASSERT_TRUE(c.change(doc));
        ASSERT_TRUE(doc.OnSaveDocument(saved.c_str()));
        const Bytes changed = doctest::FileImage(saved);
        ASSERT_TRUE(FindRow(changed, c.block, c.row, again));
        EXPECT_NE(again.usedBits, at.usedBits);
        EXPECT_TRUE(cgBitsAreZero(changed.data() + again.address, again.usedBits, again.bytes * 8))
            << ::testing::PrintToString(Row(changed, again));
    }
}

}} // namespace
