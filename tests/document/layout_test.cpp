// The codeplug layout factory: the block table and its names, the
// unsupported-block message, the read-only region, the blocks of the
// read-write region in every document mode, and the region sizes of an
// identified image.
#include "tests/document/doc_fixture.h"

#include "document/doc_blocks.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <set>

namespace { namespace TAVIK_TEST_FILE {

using namespace doctest;

// Checks which blocks a document's layout holds by reducing lists of block ids to sets of (byte,
// bit) pairs and comparing them with the block table less the ids a mode should leave out. The
// fixture gives each test a new document and an empty message list; a test then sets capabilities
// and model-property fields before asking for the list, because both decide what is in it. Sets
// ignore order and duplicates, so neither is checked here. The last test works on a packed image
// instead, patched by hand and loaded again.
std::set<std::pair<unsigned, unsigned>> Ids(const std::vector<CcgBlockID>& blocks)
{
    std::set<std::pair<unsigned, unsigned>> ids;
    for (const CcgBlockID& id : blocks)
        ids.insert({id.GetByteOffset(), id.GetBitNumber()});
    return ids;
}

// Every read-write block id.
std::set<std::pair<unsigned, unsigned>> AllRw()
{
    std::set<std::pair<unsigned, unsigned>> ids;
    std::size_t n = 0;
    const DocBlockRow* rows = GetDocBlockTable(n);
    // Rows with byte 0 are the blocks of the read-only region, (0,0) and (0,1), so they are passed
    // over.
    for (std::size_t i = 0; i < n; ++i)
        if (rows[i].byte != 0)
            ids.insert({rows[i].byte, rows[i].bit});
    return ids;
}

// The set is taken by value, so the caller's copy stays whole. Erasing an id that is not in the
// set does nothing and gives no error.
std::set<std::pair<unsigned, unsigned>> Without(std::set<std::pair<unsigned, unsigned>> ids,
                                                std::initializer_list<std::pair<unsigned, unsigned>> gone)
{
    for (const auto& id : gone)
        ids.erase(id);
    return ids;
}

class DocLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterStringsOnce();
        doc = NewDocument(GetRadioModels()[0].guid);
        // The last test reads sizes and capabilities through free functions that take no document,
        // so this one has to be the current one.
        doc->MakeContextCurrent();
        // Drops whatever was shown while the document was made, so that a test counts only its own
        // messages.
        boxes.shown.clear();
    }
    ModelCaps& Caps() { return doc->GetModelCaps(); }
    void SetMdfIndex(Am_Slot_Key key, int index) { Part(*doc, MDF_PART).Get_Object(key).Set(SLOT_LIST_INDEX, index); }
    void SetMdfValue(Am_Slot_Key key, bool value) { Part(*doc, MDF_PART).Get_Object(key).Set(SLOT_VALUE, value); }

    // Declared before the document and so destroyed after it: messages shown while the document
    // goes away are still recorded.
    win::ScopedRecordingMessageBoxes boxes;
    std::unique_ptr<CTavikDoc> doc;
};

TEST_F(DocLayout, BlockTableNamesEveryBlock)
{
    std::size_t n = 0;
    const DocBlockRow* rows = GetDocBlockTable(n);
    ASSERT_EQ(n, 43u);
    std::set<unsigned> keys;
    for (std::size_t i = 0; i < n; ++i) {
        // Two rows with the same id would fall together in the set, so the size check after the
        // loop proves that all 43 ids differ.
        keys.insert(rows[i].Id().GetAbsoluteBitNum());
        EXPECT_EQ(doc->AppGetBlockName(rows[i].Id()), rows[i].name);
    }
    EXPECT_EQ(keys.size(), 43u);
    EXPECT_EQ(doc->AppGetBlockName(CcgBlockID(0, 0)), "Информация о радиостанции");
    EXPECT_EQ(doc->AppGetBlockName(CcgBlockID(2, 7)), "Аксессуарный разъем");
    // An id outside the table gives an empty name and not an error.
    EXPECT_EQ(doc->AppGetBlockName(CcgBlockID(3, 3)), "");
}

TEST_F(DocLayout, UnsupportedBlock)
{
    EXPECT_EQ(doc->BuildBlockLayout(CcgBlockID(3, 3), 1, 0, 0), nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Блок с ID ByteOffset 3, bitNum 3 не поддерживается\n");
    EXPECT_EQ(boxes.shown[0].type, MB_OK);
}

TEST_F(DocLayout, ReadOnlyRegionHoldsTheIdentityBlocks)
{
    // The factory returns a raw pointer that the caller owns.
    std::unique_ptr<CcgCpLayout> layout(doc->CreateCodeplugLayout(GUID(), 1, 0, "cfg"));
    ASSERT_TRUE(layout);
    const CcgRegionLayout* ro = layout->GetReadOnlyRegion();
    ASSERT_EQ(ro->GetBlockCount(), 2u);
    EXPECT_EQ(ro->GetBlockAt(0)->GetBlockID(), CcgBlockID(0, 0));
    EXPECT_EQ(ro->GetBlockAt(1)->GetBlockID(), CcgBlockID(0, 1));
    EXPECT_EQ(ro->GetMaxPossibleSize(), 128);
    // The read-write region starts where the read-only one ends, and the total is the sum of both:
    // 128 + 8000 = 8128.
    EXPECT_EQ(layout->GetReadWriteRegion()->GetStart(), 128);
    EXPECT_EQ(layout->GetReadWriteRegion()->GetMaxPossibleSize(), 8000);
    EXPECT_TRUE(layout->GetReadWriteRegion()->DoesBlockExist(CcgBlockID(1, 0)));
    EXPECT_EQ(layout->GetTotalSize(), 8128);
    EXPECT_EQ(layout->GetBlockLayout(CcgBlockID(0, 1))->GetName(), "Свойства модели");
}

TEST_F(DocLayout, VersionsOutsideTheTableGiveNoLayout)
{
    // Values on both sides of the valid range. The result is a null layout without a message,
    // unlike the unsupported block, which reports itself.
    for (int version : {0, -1, 12}) {
        EXPECT_EQ(doc->CreateCodeplugLayout(GUID(), static_cast<signed char>(version), 0, "cfg"), nullptr);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(DocLayout, AllBlocksModeLeavesOutWhatTheRadioCannotHold)
{
    Caps().portable = 1;
    Caps().displayType = 0;
    Caps().micKeypadCfg = 0;
    // A limit of one personality takes out the seven ids in the last row of the list below.
    Caps().maxLtrPers = 1;
    EXPECT_EQ(Ids(doc->GetRwRegionBlocks(UDC_MODE_ALL_BLOCKS)),
              Without(AllRw(), {{1, 3}, {1, 6}, {4, 0}, {6, 1}, {5, 2},   // display
                                {3, 0}, {2, 7}, {3, 1},                   // mobile
                                {1, 5}, {1, 7},                           // phone
                                {2, 2}, {5, 0}, {5, 1}, {5, 3}, {5, 4}, {5, 5}, {5, 6}}));
    // The same document goes on, so each limit that still matters is lifted. micKeypadCfg stays 0:
    // with portable at 0 it no longer removes the phone blocks.
    Caps().portable = 0;
    Caps().displayType = 2;
    Caps().maxLtrPers = 15;
    Caps().ergoType = 4;   // no control head: all blocks all the same
    EXPECT_EQ(Ids(doc->GetRwRegionBlocks(UDC_MODE_ALL_BLOCKS)), AllRw());
}

TEST_F(DocLayout, OtherModeNeverHoldsTheSignallingConfiguration)
{
    Caps().portable = 0;
    Caps().displayType = 2;
    Caps().ergoType = 4;
    SetMdfValue(MDF_LTR_CAPABLE, true);
    // The five ids are missing although the radio is mobile, has a display and is LTR capable, so
    // here the mode removes them and not the capabilities.
    EXPECT_EQ(Ids(doc->GetRwRegionBlocks(UDC_MODE_3)), Without(AllRw(), {{6, 2}, {3, 1}, {2, 4}, {2, 6}, {4, 7}}));
}

TEST_F(DocLayout, NormalModeWithoutControlHead)
{
    Caps().portable = 0;
    Caps().ergoType = 4;
    // Only chosen ids are checked in this mode, seven absent and two present; the rest of the set
    // is left open.
    const auto ids = Ids(doc->GetRwRegionBlocks(UDC_MODE_NORMAL));
    const std::initializer_list<std::pair<unsigned, unsigned>> absent = {{2, 4}, {2, 6}, {4, 7}, {6, 2},
                                                                          {1, 5}, {1, 7}, {3, 1}};
    for (const auto& gone : absent)
        EXPECT_EQ(ids.count(gone), 0u) << gone.first << "," << gone.second;
    EXPECT_EQ(ids.count({3, 0}), 1u);
    EXPECT_EQ(ids.count({2, 7}), 1u);
}

TEST_F(DocLayout, NormalModeFollowsTheModelProperties)
{
    Caps().portable = 1;
    Caps().micKeypadCfg = 0;
    Caps().ergoType = 1;
    Caps().displayType = 1;
    // Conventional on and LTR off must give (6,0) without (5,0). The second half swaps the two and
    // expects the opposite.
    SetMdfValue(MDF_CNV_CAPABLE, true);
    SetMdfValue(MDF_LTR_CAPABLE, false);
    SetMdfIndex(MDF_ERGOTYPE, 2);
    auto ids = Ids(doc->GetRwRegionBlocks(UDC_MODE_NORMAL));
    EXPECT_EQ(ids.count({1, 5}), 0u);   // Popular without keypad: no phone
    EXPECT_EQ(ids.count({6, 0}), 1u);
    EXPECT_EQ(ids.count({6, 1}), 1u);
    EXPECT_EQ(ids.count({5, 0}), 0u);
    EXPECT_EQ(ids.count({3, 2}), 0u);   // not edit-mode capable

    // Only the property field moves, from 2 to 3, while Caps().ergoType stays 1 and micKeypadCfg
    // stays 0. The phone blocks appear all the same, so the field is what brings them in.
    SetMdfIndex(MDF_ERGOTYPE, 3);
    SetMdfValue(MDF_LTR_CAPABLE, true);
    SetMdfValue(MDF_CNV_CAPABLE, false);
    Caps().editModeCapable = 1;
    ids = Ids(doc->GetRwRegionBlocks(UDC_MODE_NORMAL));
    EXPECT_EQ(ids.count({1, 5}), 1u);   // Preferred: phone blocks
    EXPECT_EQ(ids.count({1, 7}), 1u);
    EXPECT_EQ(ids.count({6, 0}), 0u);
    EXPECT_EQ(ids.count({5, 0}), 1u);
    EXPECT_EQ(ids.count({5, 2}), 1u);
    EXPECT_EQ(ids.count({3, 2}), 1u);
    EXPECT_EQ(Ids(doc->GetRwRegionBlocks(UDC_MODE_3)).count({1, 5}), 0u);   // other modes: never

    // LTR capability is still on, yet a limit of one personality is enough to drop these blocks.
    Caps().maxLtrPers = 1;
    ids = Ids(doc->GetRwRegionBlocks(UDC_MODE_NORMAL));
    EXPECT_EQ(ids.count({5, 0}), 0u);
    EXPECT_EQ(ids.count({2, 2}), 0u);
}

TEST_F(DocLayout, RegionSizesOfAnIdentifiedImage)
{
    std::vector<uint8_t> image;
    ASSERT_TRUE(doc->PackCodeplug(image));
    // The two bytes hold the total size with the high byte first: 0x1FC0 is 8128, the value
    // expected below.
    image[62] = 0x1F;
    image[63] = 0xC0;
    // Sums bytes 0 to 126, after the size bytes are patched, since they count towards the
    // checksum.
    unsigned sum = 0;
    for (size_t i = 0; i + 1 < 128; ++i)
        sum += image[i];
    // Makes the 128 bytes add up to 0 modulo 256. A sum ending in 0x34 gives 0xCC; one ending in
    // 0x00 gives 0x100, which the cast turns into 0.
    image[127] = static_cast<uint8_t>(0x100 - (sum & 0xFF));
    std::string error;
    ASSERT_TRUE(doc->LoadImage(image, error)) << error;
    doc->SetQelCallingAppInfo(UDC_UNPACK, 4);
    // Cleared first, so that the 128 checked below can only come from the update.
    RoRegionSize() = 0;
    doc->UpdateRegionSizesFromImage();
    EXPECT_EQ(CodeplugTotalSize(), 8128);
    EXPECT_EQ(RoRegionSize(), 128);
    EXPECT_EQ(RwRegionSize(), 8000);
    EXPECT_EQ(GetCallingFileType(), 4);
    EXPECT_EQ(CurrentModelCaps().cpFromRadio, 1);
    // The same image with another file type: type 4 marks the codeplug as read from a radio, type
    // 1 clears the mark again.
    doc->SetQelCallingAppInfo(UDC_UNPACK, 1);
    doc->UpdateRegionSizesFromImage();
    EXPECT_EQ(CurrentModelCaps().cpFromRadio, 0);
}

}} // namespace
