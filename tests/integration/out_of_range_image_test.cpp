// A codeplug whose every block holds values out of every range — each byte of
// each entry 0xFF, as an erased or damaged memory reads — opens to a defined
// state or is refused with a message; it never crashes, and what it opens to
// is never saved or written as if it were sound.
#include "tests/integration/presets.h"
#include "tests/document/roads_fixture.h"

#include "platform/cg/cg_unpacked.h"

#include <gmock/gmock.h>

namespace {

using namespace integ;
using doctest::FileImage;
using doctest::TempFolder;

bool IsModelBlock(const CcgBlockID& id)
{
    // The blocks that name the model and the version stay as they are: without
    // them the image is refused before any feature block is read.
    return (id.GetByteOffset() == 0 && id.GetBitNumber() <= 1) || (id.GetByteOffset() == 1 && id.GetBitNumber() == 0);
}

// Every byte of every entry of the read-write blocks but the model's own set
// to `value`, the region's checksum made right. Answers the blocks spoilt.
int SpoilEveryBlock(CTavikDoc& doc, Bytes& image, uint8_t value)
{
    CcgQelUp up;
    std::string error;
    EXPECT_TRUE(up.LoadImage(image, error)) << error;
    doc.MakeContextCurrent();
    std::unique_ptr<CcgCpLayout> layout(doc.CreateCodeplugLayout(
        doc.GetCurUUID(), static_cast<signed char>(doc.GetSaveAsVersionIndex()), doc.GetModelIndexByte(), "integ"));
    if (!layout)
        return 0;
    int spoilt = 0;
    for (const CcgBlockLayout* block : layout->GetAllBlocks()) {
        CcgImageBlockInfo info;
        if (IsModelBlock(block->GetBlockID()) || !up.GetBlockInfo(block->GetBlockID(), info) ||
            info.headerAddress == 0 || info.entryBits == 0)
            continue;
        const size_t entries = static_cast<size_t>(info.count) * std::max(1u, info.entriesPerRow);
        const size_t end = std::min(image.size(), info.dataAddress + (entries * info.entryBits + 7) / 8);
        for (size_t at = info.dataAddress; at < end; ++at)
            image[at] = value;
        ++spoilt;
    }
    SealReadWriteRegion(image);
    return spoilt;
}

const Preset& Find(int family, int version)
{
    for (const Preset& p : Presets())
        if (p.family == family && p.version == version)
            return p;
    return Presets().front();
}

class OutOfRangeImage : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }
    FixedDate date;
    win::ScopedRecordingMessageBoxes boxes;
    RightPassword password;
    TempFolder folder;
};

TEST_P(OutOfRangeImage, OpensToADefinedStateWithReportsOrIsRefused)
{
    const Preset& p = Find(GetParam().first, GetParam().second);
    const std::string path = folder.File("preset.cpg");
    std::string why;
    ASSERT_GT(MakePresetFile(p, path, folder.File("model.cpg"), why), 0) << why;
    {
        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        Bytes image = FileImage(path);
        ASSERT_GT(SpoilEveryBlock(doc, image, 0xFF), 3);
        doctest::EditFileImage(path, [&](Bytes& bytes) { bytes = image; });
    }
    boxes.shown.clear();
    const Bytes spoilt = FileImage(path);

    CTavikDoc doc;
    doc.SetCurUUID(GetRadioModels()[p.family].guid);
    const BOOL opened = doc.OnOpenDocument(path.c_str());
    if (!opened) {
        // A refusal says why.
        EXPECT_FALSE(boxes.shown.empty()) << PresetName(p);
        return;
    }
    // Every field reads back as a defined value.
    EXPECT_FALSE(Describe(doc).empty());
    // A save either refuses with a message (invalid fields, damaged lists)
    // and leaves the file as it was, or holds values the codeplug opens to again.
    boxes.shown.clear();
    const std::string out = folder.File("out.cpg");
    if (doc.OnSaveDocument(out.c_str())) {
        CTavikDoc again;
        EXPECT_TRUE(again.OnOpenDocument(out.c_str())) << ::testing::PrintToString(boxes.Texts());
    } else {
        EXPECT_FALSE(boxes.shown.empty()) << PresetName(p);
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    EXPECT_EQ(FirstDifference(FileImage(path), spoilt), "same");
}

// A small portable, a rich portable, a mobile with three heads' worth of
// blocks, the newest families at their richest and an LTR-only radio.
INSTANTIATE_TEST_SUITE_P(Presets, OutOfRangeImage,
                         ::testing::Values(std::make_pair(0, 1), std::make_pair(0, 4), std::make_pair(1, 6),
                                           std::make_pair(2, 5), std::make_pair(3, 4), std::make_pair(3, 11)),
                         [](const auto& info) { return PresetName(Find(info.param.first, info.param.second)); });

} // namespace
