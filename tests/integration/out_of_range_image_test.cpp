// A codeplug with a block whose every entry holds values out of every range —
// each byte 0xFF, as an erased or damaged memory reads — opens to a defined
// state or is refused with a message, block by block; it never crashes, and
// what it opens to is never saved as if it were sound.
#include "tests/integration/presets.h"
#include "tests/document/roads_fixture.h"

#include "platform/cg/cg_unpacked.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace integ;
using doctest::FileImage;

bool IsModelBlock(const CcgBlockID& id)
{
    // The blocks that name the model and the version stay as they are: without
    // them the image is refused before any feature block is read.
    return (id.GetByteOffset() == 0 && id.GetBitNumber() <= 1) || (id.GetByteOffset() == 1 && id.GetBitNumber() == 0);
}

// The read-write blocks of the image but the model's own, with where their
// entries lie.
std::vector<CcgImageBlockInfo> SpoilableBlocks(CTavikDoc& doc, const Bytes& image)
{
    CcgQelUp up;
    std::string error;
    EXPECT_TRUE(up.LoadImage(image, error)) << error;
    doc.MakeContextCurrent();
    std::unique_ptr<CcgCpLayout> layout(doc.CreateCodeplugLayout(
        doc.GetCurUUID(), static_cast<signed char>(doc.GetSaveAsVersionIndex()), doc.GetModelIndexByte(), "integ"));
    std::vector<CcgImageBlockInfo> blocks;
    if (!layout)
        return blocks;
    for (const CcgBlockLayout* block : layout->GetAllBlocks()) {
        CcgImageBlockInfo info;
        if (!IsModelBlock(block->GetBlockID()) && up.GetBlockInfo(block->GetBlockID(), info) &&
            info.headerAddress != 0 && info.entryBits != 0 && info.count != 0)
            blocks.push_back(info);
    }
    return blocks;
}

// Every byte of every entry of the block set to `value`, the region's
// checksum made right.
void Spoil(Bytes& image, const CcgImageBlockInfo& info, uint8_t value)
{
    const size_t entries = static_cast<size_t>(info.count) * std::max(1u, info.entriesPerRow);
    const size_t end = std::min(image.size(), info.dataAddress + (entries * info.entryBits + 7) / 8);
    for (size_t at = info.dataAddress; at < end; ++at)
        image[at] = value;
    SealReadWriteRegion(image);
}

class OutOfRangeImage : public ::testing::TestWithParam<Preset>, protected PresetSession {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }
};

TEST_P(OutOfRangeImage, EachBlockOpensToADefinedStateWithReportsOrIsRefused)
{
    const Preset& p = GetParam();
    const std::string path = folder.File("preset.cpg");
    std::string why;
    ASSERT_GT(MakePresetFile(p, path, folder.File("model.cpg"), why), 0) << why;
    const Bytes good = FileImage(path);
    std::vector<CcgImageBlockInfo> blocks;
    {
        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        blocks = SpoilableBlocks(doc, good);
    }
    ASSERT_GT(blocks.size(), 3u);

    int opened = 0;
    for (const CcgImageBlockInfo& block : blocks) {
        SCOPED_TRACE(PresetName(p) + " block " + block.id.ToString());
        Bytes spoilt = good;
        Spoil(spoilt, block, 0xFF);
        doctest::EditFileImage(path, [&](Bytes& bytes) { bytes = spoilt; });
        spoilt = FileImage(path);
        boxes.shown.clear();

        CTavikDoc doc;
        doc.SetCurUUID(GetRadioModels()[p.family].guid);
        if (!doc.OnOpenDocument(path.c_str())) {
            // A refusal says why.
            EXPECT_FALSE(boxes.shown.empty());
            continue;
        }
        ++opened;
        // Every field reads back as a defined value.
        EXPECT_FALSE(Describe(doc).empty());
        // A save either refuses with a message (invalid fields, damaged
        // lists) and writes nothing, or holds values the codeplug opens to
        // again; the file opened is never touched.
        boxes.shown.clear();
        const std::string out = folder.File("out.cpg");
        std::filesystem::remove(out);
        if (doc.OnSaveDocument(out.c_str())) {
            CTavikDoc again;
            EXPECT_TRUE(again.OnOpenDocument(out.c_str())) << ::testing::PrintToString(boxes.Texts());
        } else {
            EXPECT_FALSE(boxes.shown.empty());
            EXPECT_FALSE(std::filesystem::exists(out));
        }
        EXPECT_EQ(FirstDifference(FileImage(path), spoilt), "same");
    }
    // Most blocks take 0xFF entries as values of their own (flags, counts the
    // document bounds, texts); only the fields with no such value refuse.
    EXPECT_GT(opened, 0);
}

INSTANTIATE_TEST_SUITE_P(Presets, OutOfRangeImage, ::testing::ValuesIn(EveryBlockPresets()),
                         [](const ::testing::TestParamInfo<Preset>& info) { return PresetName(info.param); });

}} // namespace
