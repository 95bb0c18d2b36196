// A codeplug opened and packed again with no edit gives back the bytes it was
// read from: fields the pack would write otherwise keep their stored bits,
// a registration that cannot pack what was read is passed over, a block the
// layout leaves out is kept and a block the image did not hold stays out.
// What the user changes is written as changed.
#include "tests/udc/udc_fixture.h"

#include "platform/db/db_user_set.h"
#include "platform/udc/udc_qel_doc.h"
#include "platform/win/msgbox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace { namespace TAVIK_TEST_FILE {

using namespace fixture;
using Bytes = std::vector<uint8_t>;

class KeepDoc : public CudcQelDoc {
public:
    bool withZoneAlias = true; // the layout holds the zone-alias block
    unsigned aliasLen = 14;    // characters an alias row holds

    Am_Object CreateDatabase(int, int) override { return BuildDatabase(GetDbContext().paths); }
    CcgCpLayout* CreateCodeplugLayout(const GUID&, signed char version, unsigned char, const std::string&) override
    {
        return version > 0 ? BuildLayout(8000, aliasLen, withZoneAlias) : nullptr;
    }
    int AppGetImageVersion() override { return 1; }
    CcgCpLayout* AppCreateLayoutForUnpack(unsigned char version, unsigned char model,
                                          const std::string& name) override
    {
        return CreateCodeplugLayout(GetCurUUID(), static_cast<signed char>(version), model, name);
    }
    int TransferBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int, CcgXchgInfo* info) override
    {
        return fixture::TransferBlock(id, layout, direction, this, this, info, this);
    }

};

Am_Object Cfg(CudcQelDoc& doc) { return doc.GetDatabase().Get_Part(CFG); }

// A codeplug made in the program: the image a save of it packs.
Bytes NewImage(bool withZoneAlias)
{
    KeepDoc doc;
    doc.withZoneAlias = withZoneAlias;
    EXPECT_TRUE(doc.OnNewDocument());
    Am_Object root = doc.GetDatabase();
    root.Get_Part(INFO).Get_Object(INFO_SIZE).Set(SLOT_VALUE, 128 + 8000);
    Cfg(doc).Get_Object(CFG_INT).Set(SLOT_VALUE, 7);
    Cfg(doc).Get_Object(CFG_TEXT).Set(SLOT_VALUE, "Склад");
    CDbRecSet zones(root.Get_Part(ZONE));
    zones.GetRecord(1).Get_Object(ZONE_ALIAS).Set(SLOT_VALUE, "Север");
    Bytes image;
    EXPECT_TRUE(doc.PackCodeplug(image));
    return image;
}

// Where the image holds the entry of a one-dimensional block.
unsigned EntryAddress(const Bytes& image, const CcgBlockID& id)
{
    CcgQelUp up;
    std::string error;
    EXPECT_TRUE(up.LoadImage(image, error)) << error;
    CcgImageBlockInfo info;
    EXPECT_TRUE(up.GetBlockInfo(id, info));
    return info.dataAddress;
}

// The read-write region's checksum made right after an edit.
void Seal(Bytes& image)
{
    uint8_t* base = image.data() + 128;
    const size_t used = cgGetBE16(base + 4);
    static const uint8_t zeros[4] = {0, 0, 0, 0};
    uint32_t crc = cgCrc32(base, 6);
    crc = cgCrc32(zeros, 4, crc);
    crc = cgCrc32(base + 10, used - 10, crc);
    cgPutBE32(base + 6, crc);
}

// Opens an image as the open road does, then the pack a save makes.
struct Reopened {
    KeepDoc doc;
    Bytes Pack()
    {
        Bytes out;
        EXPECT_TRUE(doc.PackCodeplug(out));
        return out;
    }
};
void Open(Reopened& r, const Bytes& image)
{
    ASSERT_TRUE(r.doc.OpenFromImage(image, 1));
    r.doc.RememberLoadedPack();
}

class KeepStored : public ::testing::Test {
protected:
    void SetUp() override { calls() = Calls(); }
    void TearDown() override { calls() = Calls(); }
    win::ScopedRecordingMessageBoxes boxes;
};

// Stored bytes the pack does not make itself, each in the configuration entry
// (text at byte 3, eight characters; list code at byte 13).
struct StoredCase {
    const char* name;
    unsigned byte;
    Bytes stored;
    bool textApplies = true;  // false: the text field does not apply (a copy with no pack function)
};

TEST_F(KeepStored, FieldsTheUserDidNotChangeKeepTheirStoredBits)
{
    const StoredCase cases[] = {
        {"text with a zero inside", 3, {'A', 'B', 0, 'C', 'D', 'E', 'F', 'G'}},
        {"text padded with spaces", 3, {'A', 'B', ' ', ' ', ' ', ' ', ' ', ' '}},
        {"list code past the choices", 13, {40}},
        {"text with a zero inside that does not apply", 3, {0, 'B', 'C', 0, 'D', 'E', 'F', 'G'}, false},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes image = NewImage(true);
        const unsigned at = EntryAddress(image, kCfg);
        std::memcpy(&image[at + c.byte], c.stored.data(), c.stored.size());
        Seal(image);

        Reopened r;
        Open(r, image);
        if (!c.textApplies)
            Cfg(r.doc).Get_Object(CFG_TEXT).Set(SLOT_APPLICABLE, false);
        EXPECT_EQ(r.Pack(), image);
        // Twice: a save does not wear the memory out.
        EXPECT_EQ(r.Pack(), image);

        // A field the user changes is written as changed, the others stay.
        Cfg(r.doc).Get_Object(CFG_INT).Set(SLOT_VALUE, 9);
        Bytes edited = r.Pack();
        ASSERT_EQ(edited.size(), image.size());
        EXPECT_EQ(cgReadBits(&edited[at], 1, 7), 9u);
        EXPECT_TRUE(std::equal(image.begin() + at + 1, image.begin() + at + 20, edited.begin() + at + 1));
    }
}

TEST_F(KeepStored, AnEditedTextIsWrittenWhole)
{
    Bytes image = NewImage(true);
    const unsigned at = EntryAddress(image, kCfg);
    const char stored[] = {'A', 'B', 0, 'C', 'D', 'E', 'F', 'G'};
    std::memcpy(&image[at + 3], stored, sizeof stored);
    Seal(image);
    Reopened r;
    Open(r, image);
    Cfg(r.doc).Get_Object(CFG_TEXT).Set(SLOT_VALUE, "XY");
    const Bytes edited = r.Pack();
    const Bytes want = {'X', 'Y', 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(want.begin(), want.end(), edited.begin() + at + 3));
}

TEST_F(KeepStored, AListCodePastTheChoicesReadsInvalidUntilChanged)
{
    Bytes image = NewImage(true);
    image[EntryAddress(image, kCfg) + 13] = 40;
    Seal(image);
    Reopened r;
    Open(r, image);
    const Am_Object list = Cfg(r.doc).Get_Object(CFG_LIST);
    EXPECT_TRUE(dbIsLoadedValueOutside(list));
    EXPECT_TRUE(r.doc.HasInvalidField());
    CDbListInfo(list).SetIndex(2);
    EXPECT_FALSE(dbIsLoadedValueOutside(list));
    EXPECT_FALSE(r.doc.HasInvalidField());
}

TEST_F(KeepStored, WhatThePackCannotEncodeGoesBackAsReadUntilTheUserChangesIt)
{
    const Bytes image = NewImage(true);
    calls().refusePack = true; // the list's pack refuses what it holds
    Reopened r;
    Open(r, image);
    boxes.shown.clear();
    EXPECT_EQ(r.Pack(), image);
    EXPECT_TRUE(boxes.shown.empty()) << ::testing::PrintToString(boxes.Texts());

    // Changed, the field goes through its pack again, which still refuses.
    CDbListInfo(Cfg(r.doc).Get_Object(CFG_LIST)).SetIndex(3);
    Bytes out;
    EXPECT_FALSE(r.doc.PackCodeplug(out));
    EXPECT_FALSE(boxes.shown.empty());
}

TEST_F(KeepStored, ABlockTheLayoutLeavesOutIsKeptAsRead)
{
    const Bytes image = NewImage(true);
    Reopened r;
    r.doc.withZoneAlias = false;
    Open(r, image);
    EXPECT_EQ(r.Pack(), image);
}

TEST_F(KeepStored, ABlockTheImageDidNotHoldStaysOutUntilSomethingInItChanges)
{
    const Bytes image = NewImage(false);
    Reopened r;
    Open(r, image); // its layout holds the zone-alias block
    EXPECT_EQ(r.Pack(), image);

    CDbRecSet zones(r.doc.GetDatabase().Get_Part(ZONE));
    zones.GetRecord(1).Get_Object(ZONE_ALIAS).Set(SLOT_VALUE, "Юг");
    const Bytes edited = r.Pack();
    CcgQelUp up;
    std::string error;
    ASSERT_TRUE(up.LoadImage(edited, error)) << error;
    CcgImageBlockInfo info;
    EXPECT_TRUE(up.GetBlockInfo(kZoneAlias, info));
}

// The rows of the zone-alias block as an image holds them: (row length, used).
std::pair<unsigned, std::vector<uint8_t>> AliasRows(const Bytes& image)
{
    CcgQelUp up;
    std::string error;
    EXPECT_TRUE(up.LoadImage(image, error)) << error;
    CcgImageBlockInfo info;
    EXPECT_TRUE(up.GetBlockInfo(kZoneAlias, info));
    return {info.entriesPerRow, info.rowUsed};
}

TEST_F(KeepStored, ABlockShapedOtherwiseThanTheLoadedValuesGiveGoesBackAsReadUntilEdited)
{
    // The image's alias rows hold 14 characters; the model opening it gives
    // its rows another length.
    for (const unsigned aliasLen : {10u, 16u}) {
        SCOPED_TRACE(aliasLen);
        const Bytes image = NewImage(true);
        Reopened r;
        r.doc.aliasLen = aliasLen;
        Open(r, image);
        boxes.shown.clear();
        EXPECT_EQ(r.Pack(), image);
        EXPECT_EQ(r.Pack(), image);
        EXPECT_TRUE(boxes.shown.empty()) << ::testing::PrintToString(boxes.Texts());

        // Edited, the block is packed from what it holds now, in the shape
        // the model gives; the block nobody touched stays as read.
        CDbRecSet zones(r.doc.GetDatabase().Get_Part(ZONE));
        zones.GetRecord(1).Get_Object(ZONE_ALIAS).Set(SLOT_VALUE, "Юг");
        const Bytes edited = r.Pack();
        EXPECT_EQ(AliasRows(edited), (std::pair<unsigned, std::vector<uint8_t>>{aliasLen, {2}}));
        CcgQelUp before, after;
        std::string error;
        ASSERT_TRUE(before.LoadImage(image, error) && after.LoadImage(edited, error)) << error;
        std::vector<uint8_t> a, b;
        ASSERT_TRUE(before.GetBlockBytes(kPerAlias, a) && after.GetBlockBytes(kPerAlias, b));
        EXPECT_EQ(a, b);
    }
}

TEST_F(KeepStored, ANewCodeplugPacksEveryBlock)
{
    const Bytes image = NewImage(false);
    KeepDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    Bytes again;
    ASSERT_TRUE(doc.PackCodeplug(again));
    CcgQelUp up;
    std::string error;
    ASSERT_TRUE(up.LoadImage(again, error)) << error;
    CcgImageBlockInfo info;
    EXPECT_TRUE(up.GetBlockInfo(kZoneAlias, info));
}

// A code the load reads as a valid value that the pack writes with another
// code (a feature reads the stored 0 as "Один", whose own code is 1, and
// notes it after the unpack): no value kept as read. It goes back as stored
// until the user sets the field, or the field no longer holds the value it
// was read as.
TEST_F(KeepStored, ACodeReadAsAValueGoesBackUntilTheFieldIsSet)
{
    struct Case {
        const char* name;
        std::function<void(const Am_Object& list)> change;
        unsigned written;
    };
    const Case cases[] = {
        {"no edit", [](const Am_Object&) {}, 0},
        {"the user sets the value it was read as", [](const Am_Object& list) { dbNoteSetByUser(list); }, 1},
        {"the value moves", [](const Am_Object& list) { CDbListInfo(list).SetIndex(3); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes image = NewImage(true);
        const unsigned at = EntryAddress(image, kCfg) + 13;
        image[at] = 0;
        Seal(image);
        Reopened r;
        ASSERT_TRUE(r.doc.OpenFromImage(image, 1));
        const Am_Object list = Cfg(r.doc).Get_Object(CFG_LIST);
        CDbListInfo(list).SetIndex(2);
        dbNoteStoredCode(list, 0);
        r.doc.RememberLoadedPack();
        EXPECT_FALSE(dbIsKeptAsRead(list));
        EXPECT_FALSE(r.doc.HasInvalidField());
        EXPECT_EQ(r.Pack(), image);
        c.change(list);
        const Bytes out = r.Pack();
        ASSERT_EQ(out.size(), image.size());
        EXPECT_EQ(out[at], c.written);
        EXPECT_EQ(r.Pack()[at], c.written) << "a second save";
    }
}

// A field the program works out from a field the user sets (here the flag,
// set before every pack to whether the list stands on "Три"): stored
// otherwise than the program would write it, it is kept as read, marked and
// given back. Declared as worked out from the list, it loses the mark the
// moment the user sets the list and the pack writes what the program works
// out; not declared, the stored bit would stay whatever the user does.
class DerivedDoc : public KeepDoc {
public:
    explicit DerivedDoc(bool declared) : declared_(declared) {}
    Am_Object CreateDatabase(int a, int b) override
    {
        const Am_Object root = KeepDoc::CreateDatabase(a, b);
        if (declared_)
            dbNoteDerivedFrom(root.Get_Part(CFG).Get_Object(CFG_FLAG), {CFG_LIST});
        return root;
    }
    void PrepareLoadedPack() override { WorkOut(); }
    BOOL PackCodeplug(std::vector<uint8_t>& image) override
    {
        WorkOut();
        return KeepDoc::PackCodeplug(image);
    }

private:
    void WorkOut()
    {
        const Am_Object cfg = Cfg(*this);
        cfg.Get_Object(CFG_FLAG).Set(SLOT_VALUE, CDbListInfo(cfg.Get_Object(CFG_LIST)).GetIndex() == 4);
    }
    bool declared_;
};

TEST_F(KeepStored, AFieldWorkedOutFromWhatTheUserSetsIsWrittenAnewOnceTheUserSetsIt)
{
    struct Case {
        bool declared;
        unsigned written;   // the flag after the user sets the list to "Два"
        bool markStays;
    };
    const Case cases[] = {{true, 0, false}, {false, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declared ? "declared" : "not declared");
        // The list on "Один", the flag stored as set.
        Bytes image = NewImage(true);
        const unsigned at = EntryAddress(image, kCfg);
        image[at + 13] = 1;
        image[at] |= 0x80;
        Seal(image);
        DerivedDoc doc(c.declared);
        ASSERT_TRUE(doc.OpenFromImage(image, 1));
        doc.RememberLoadedPack();
        const Am_Object flag = Cfg(doc).Get_Object(CFG_FLAG);
        EXPECT_TRUE(dbIsKeptAsRead(flag));
        EXPECT_TRUE(doc.HasInvalidField());
        Bytes out;
        ASSERT_TRUE(doc.PackCodeplug(out));
        EXPECT_EQ(out, image);

        const Am_Object list = Cfg(doc).Get_Object(CFG_LIST);
        dbNoteSetByUser(list);
        CDbListInfo(list).SetIndex(3);
        EXPECT_EQ(dbIsKeptAsRead(flag), c.markStays);
        ASSERT_TRUE(doc.PackCodeplug(out));
        EXPECT_EQ(cgReadBits(&out[at], 0, 1), c.written);
        EXPECT_EQ(out[at + 13], 2);
    }
}

}} // namespace
