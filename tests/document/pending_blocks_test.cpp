// Blocks of features not built yet: a codeplug opened from a file or read
// from a radio keeps them whole and every save or write puts them back byte
// for byte; no "not supported" message for them; a save that cannot hold
// them fails with a message and leaves the old file.
#include "tests/document/doc_fixture.h"
#include "tests/document/roads_fixture.h"

#include "document/doc_pending_blocks.h"
#include "platform/dev/radio_sim.h"

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

namespace {

using namespace doctest;
using Bytes = std::vector<uint8_t>;

const CcgBlockID kTrack(1, 0), kRadCfg(1, 1), kRows(4, 4), kBitEntries(4, 5);
// The pending blocks of the test image, in the order the read-write region
// lays them out (laid out here as rows of digits and entries of bits); the
// blocks of built features between them are those of the new codeplug.
const CcgBlockID kCarried[] = {kRows, kBitEntries};

std::string Pattern(size_t n, unsigned seed)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((seed + i * 37) & 0xFF);
    return s;
}

CcgEntryLayout* OneField(unsigned key, unsigned bits)
{
    auto* e = new CcgEntryLayout;
    e->AddField(key, new CcgNumFieldLayout(0, bits, 7));
    return e;
}

// The read-write blocks in the order the document's region lists them.
const CcgBlockID kRegionOrder[] = {
    {1, 0}, {1, 1}, {1, 2}, {1, 3}, {3, 0}, {2, 7}, {3, 1}, {3, 2}, {1, 4}, {1, 5}, {1, 7}, {1, 6}, {2, 1}, {2, 0},
    {2, 4}, {2, 5}, {2, 6}, {4, 0}, {4, 1}, {4, 3}, {4, 2}, {4, 4}, {4, 5}, {4, 6}, {6, 2}, {6, 3}, {6, 4}, {6, 5},
    {6, 6}, {6, 0}, {2, 3}, {6, 1}, {2, 2}, {5, 0}, {5, 1}, {5, 3}, {5, 4}, {5, 5}, {5, 6}, {5, 2}, {4, 7},
};

// The image of a new codeplug (its identity and the blocks of the features
// that are built), with the blocks of pending features added to its
// read-write region as a radio would hold them: single entries, record
// sets, entries of bits; bits that no entry uses are not zero.
Bytes AddPendingBlocks(const Bytes& identity)
{
    CcgQelUp source;
    std::string error;
    EXPECT_TRUE(source.LoadImage(identity, error)) << error;
    // The new codeplug's own blocks, as it laid them out.
    std::map<CcgBlockID, std::unique_ptr<CcgPackedBlock>> own;
    for (const CcgBlockID& id : kRegionOrder) {
        Bytes bytes;
        if (!source.GetBlockBytes(id, bytes))
            continue;
        auto block = CcgPackedBlock::FromImageBytes(bytes);
        EXPECT_TRUE(block) << id.ToString();
        if (block)
            own[id] = std::make_unique<CcgPackedBlock>(std::move(*block));
    }
    EXPECT_TRUE(own.count(CcgBlockID(1, 0)));

    const long total = static_cast<long>(identity.size());
    CcgCpLayout layout(1, 0, static_cast<int>(total), new CcgConfigLayout("test", 0, 0, 1), 2);
    auto* rw = new CcgRegionLayout(128, total - 1, CcgLayoutOptions(0), 0);
    auto key = [](const CcgBlockID& id) { return id.GetAbsoluteBitNum(); };
    std::map<CcgBlockID, CcgBlockLayout*> pending = {
        {kRows, new CcgTwoDimBlockLayout(key(kRows), OneField(2, 4), BLOCK_FMT_18, UNIT_TYPE_BITS, 1, 16, 4, "rows")},
        {kBitEntries, new CcgOneDimBlockLayout(key(kBitEntries), OneField(3, 12), BLOCK_FMT_6, UNIT_TYPE_BITS, 1, 12, "bits")},
    };
    for (const CcgBlockID& id : kRegionOrder) {
        if (own.count(id))
            rw->AddBlockLayout(MakeCarriedBlockLayout(*own[id], id.ToString()));
        else if (pending.count(id))
            rw->AddBlockLayout(pending[id]);
    }
    layout.AddReadWriteRegionLayout(rw);

    std::map<CcgBlockID, std::unique_ptr<CcgPackedBlock>> blocks;
    auto make = [&](const CcgBlockID& id) -> CcgPackedBlock& {
        blocks[id] = std::make_unique<CcgPackedBlock>(*layout.GetBlockLayout(id));
        return *blocks[id];
    };
    for (auto& [id, block] : own)
        blocks[id] = std::move(block);
    auto entries = [&](const CcgBlockID& id, size_t count, size_t size, unsigned seed) {
        CcgPackedBlock& b = make(id);
        for (size_t i = 0; i < count; ++i) {
            const std::string raw = Pattern(size, seed + static_cast<unsigned>(i));
            b.AddEntry(&raw);
        }
    };
    // Rows of digits, one of them empty.
    auto rows = [&](const CcgBlockID& id, const std::vector<std::string>& texts) {
        CcgPackedBlock& b = make(id);
        for (const std::string& text : texts) {
            b.AddRow();
            for (char ch : text) {
                const std::string raw(1, ch);
                EXPECT_TRUE(b.AddRowEntry(&raw));
            }
        }
    };
    // Enough full rows after them that the free share of the region shows them.
    std::vector<std::string> texts = {std::string("\x10\x20\x30\x40\x50\x60\x70\x80\x90\x00", 10), "",
                                      std::string(16, static_cast<char>(0x90))};
    for (int r = 0; r < 80; ++r)
        texts.push_back(std::string(16, static_cast<char>((r % 10) << 4)));
    rows(kRows, texts);
    entries(kBitEntries, 5, 2, 7);

    std::map<CcgBlockID, const CcgPackedBlock*> view;
    for (const auto& [id, b] : blocks)
        view[id] = b.get();
    Bytes image;
    EXPECT_TRUE(cgBuildImage(layout, view, image, error)) << error;
    std::copy(identity.begin(), identity.begin() + 128, image.begin());

    // Bits no entry uses: the four after the 60 of the entries of bits.
    CcgQelUp built;
    EXPECT_TRUE(built.LoadImage(image, error)) << error;
    CcgImageBlockInfo board;
    EXPECT_TRUE(built.GetBlockInfo(kBitEntries, board));
    image[board.dataAddress + 7] |= 0x0B;
    uint8_t* base = image.data() + 128;
    cgPutBE32(base + 6, 0);
    cgPutBE32(base + 6, cgCrc32(base, cgGetBE16(base + 4)));
    EXPECT_TRUE(built.LoadImage(image, error)) << error;
    return image;
}

std::map<CcgBlockID, Bytes> CarriedBytes(const Bytes& image)
{
    CcgQelUp up;
    std::string error;
    EXPECT_TRUE(up.LoadImage(image, error)) << error;
    std::map<CcgBlockID, Bytes> bytes;
    for (const CcgBlockID& id : kCarried)
        if (!up.GetBlockBytes(id, bytes[id]))
            bytes.erase(id);
    return bytes;
}

// Where two images first differ ("same" when they do not), so that a
// failure does not print whole images.
std::string FirstDifference(const Bytes& a, const Bytes& b)
{
    if (a == b)
        return "same";
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at " +
           std::to_string(i);
}

Bytes FileBytes(const std::string& path)
{
    std::ifstream in(std::filesystem::u8path(win::Cp1251ToUtf8(path)), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A document whose write road goes straight to packing and writing: the
// checks around a write are not what these tests look at.
class WritingDoc : public CTavikDoc {
public:
    int CheckBeforeDeviceWrite(int, int, int, int, CcgQelUp*, unsigned char&, unsigned char&,
                               const std::vector<uint8_t>*) override
    {
        return 1;
    }
    int VerifyDeviceIdentity(int, int, std::string, int) override { return 0; }
    int UpdateDbAfterDeviceRead(int, int) override { return 1; }
};

class PendingBlocks : public roadstest::SimRadioTest {
protected:
    void SetUp() override
    {
        RegisterStringsOnce();
        source = folder.File("source.cpg");
        MakeCodeplugFile(source);
        // A new codeplug's capabilities start with a display while its model
        // properties say it has none, so it holds the display-only blocks
        // that the same codeplug, opened, no longer writes: start from the
        // codeplug as it saves once opened.
        {
            CTavikDoc opened;
            ASSERT_TRUE(opened.OnOpenDocument(source.c_str()));
            ASSERT_TRUE(opened.OnSaveDocument(source.c_str()));
        }
        identity = FileImage(source);
        image = AddPendingBlocks(identity);
        ASSERT_FALSE(image.empty());
        EditFileImage(source, [&](Bytes& bytes) { bytes = image; });
        boxes.shown.clear();
    }

    win::ScopedRecordingMessageBoxes boxes;
    TempFolder folder;
    std::string source;
    Bytes identity;
    Bytes image;
};

TEST_F(PendingBlocks, AnOpenedCodeplugSavesThemBackByteForByte)
{
    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(source.c_str()));
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
    EXPECT_THAT(doc.GetCarriedBlocks().GetIds(),
                ::testing::UnorderedElementsAreArray(std::begin(kCarried), std::end(kCarried)));

    const std::string saved = folder.File("saved.cpg");
    ASSERT_TRUE(doc.OnSaveDocument(saved.c_str()));
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
    const Bytes out = FileImage(saved);
    const auto carried = CarriedBytes(out);
    EXPECT_EQ(carried.size(), std::size(kCarried));
    EXPECT_EQ(carried, CarriedBytes(image));
    // Laid out in the region's order, with the identity blocks as they were:
    // the same image again.
    EXPECT_EQ(FirstDifference(out, image), "same");

    // Opened and saved once more: still the same.
    CTavikDoc again;
    ASSERT_TRUE(again.OnOpenDocument(saved.c_str()));
    ASSERT_TRUE(again.OnSaveDocument(saved.c_str()));
    EXPECT_EQ(FirstDifference(FileImage(saved), image), "same");
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());

    // The free share of the region counts them.
    auto fresh = NewDocument(GetRadioModels()[0].guid);
    EXPECT_LT(doc.GetFreeSpacePercent(), fresh->GetFreeSpacePercent());
}

TEST_F(PendingBlocks, ANewCodeplugHasNoneAndShowsNoMessage)
{
    auto doc = NewDocument(GetRadioModels()[0].guid);
    EXPECT_TRUE(doc->GetCarriedBlocks().IsEmpty());
    const std::string saved = folder.File("new.cpg");
    ASSERT_TRUE(doc->OnSaveDocument(saved.c_str()));
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
    EXPECT_TRUE(CarriedBytes(FileImage(saved)).empty());

    // Opening a codeplug after a new one, and a new one after an open.
    ASSERT_TRUE(doc->OnOpenDocument(source.c_str()));
    EXPECT_FALSE(doc->GetCarriedBlocks().IsEmpty());
    ASSERT_TRUE(doc->OnNewDocument());
    EXPECT_TRUE(doc->GetCarriedBlocks().IsEmpty());
}

TEST_F(PendingBlocks, OnlyAnUnknownBlockIsNotSupported)
{
    auto doc = NewDocument(GetRadioModels()[0].guid);
    doc->MakeContextCurrent();
    boxes.shown.clear();
    const struct {
        CcgBlockID id;
        const char* message;  // null: none
    } cases[] = {
        {CcgBlockID(3, 3), "Блок с ID ByteOffset 3, bitNum 3 не поддерживается\n"},
        {CcgBlockID(6, 7), "Блок с ID ByteOffset 6, bitNum 7 не поддерживается\n"},
        {kRows, nullptr},
    };
    for (const auto& c : cases) {
        boxes.shown.clear();
        EXPECT_EQ(doc->BuildBlockLayout(c.id, 1, 0, 0), nullptr) << c.id.ToString();
        if (c.message)
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.message}) << c.id.ToString();
        else
            EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty()) << c.id.ToString();
    }
}

TEST_F(PendingBlocks, ASaveThatCannotHoldThemFailsAndKeepsTheOldFile)
{
    const struct {
        const char* name;
        std::function<void(CTavikDoc&)> arrange;
        const char* message;
    } cases[] = {
        {"region too small for them",
         [&](CTavikDoc& doc) {
             // Room for the directory and the identity block only.
             const int used = static_cast<int>(cgGetBE16(identity.data() + 128 + 4));
             doc.GetDocState().rwRegionSize = used + 16;
             doc.GetDocState().codeplugTotalSize = 128 + used + 16;
         },
         "не помещаются"},
        {"another codeplug version",
         [](CTavikDoc& doc) { doc.SetSaveAsVersionIndex(static_cast<unsigned char>(doc.GetImageVersionByte() + 1)); },
         "не может быть сохранён в версии"},
    };
    for (const auto& c : cases) {
        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(source.c_str())) << c.name;
        const Bytes before = FileBytes(source);
        c.arrange(doc);
        boxes.shown.clear();
        EXPECT_FALSE(doc.OnSaveDocument(source.c_str())) << c.name;
        ASSERT_EQ(boxes.shown.size(), 1u) << c.name << ": " << ::testing::PrintToString(boxes.Texts());
        EXPECT_NE(boxes.shown[0].text.find(c.message), std::string::npos) << c.name << ": " << boxes.shown[0].text;
        EXPECT_EQ(FirstDifference(FileBytes(source), before), "same") << c.name;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                                std::filesystem::directory_iterator()),
                  1)
            << c.name;
    }
}

TEST_F(PendingBlocks, ARefusedImageLeavesTheCarriedBlocks)
{
    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(source.c_str()));
    Bytes damaged = image;
    damaged[200] ^= 0xFF;  // the read-write region's checksum no longer holds
    EXPECT_FALSE(doc.OpenFromImage(damaged, CFhFileHandler::FH_CODEPLUG));
    EXPECT_EQ(doc.GetCarriedBlocks().GetIds().size(), std::size(kCarried));
}

TEST_F(PendingBlocks, ARadioReadThenWrittenGetsThemBack)
{
    StartSim(image);
    WritingDoc doc;
    doc.SetCurUUID(GetRadioModels()[0].guid);
    ASSERT_TRUE(doc.OnOpenDocument("COM1.tmpQelDevice"));
    EXPECT_EQ(doc.GetCarriedBlocks().GetIds().size(), std::size(kCarried));

    // The radio that receives the write holds only its identity.
    sim->SetImage(identity);
    ASSERT_TRUE(doc.OnQelWriteDevice()) << ::testing::PrintToString(boxes.Texts());
    EXPECT_EQ(CarriedBytes(sim->Image()), CarriedBytes(image));
    EXPECT_EQ(FirstDifference(sim->Image(), image), "same");
}

// The button blocks (2,2), (2,3), (2,4) and (4,6) are read field by field on every radio,
// portable and mobile: none is carried whole.
TEST(PendingButtonBlocks, AreCarriedForNoRadio)
{
    for (int portable : {0, 1}) {
        ModelCaps caps;
        caps.portable = static_cast<std::uint8_t>(portable);
        ScopedCurrentModelCaps scope(caps);
        const std::vector<CcgBlockID> ids = GetPendingFeatureBlocks();
        for (const CcgBlockID& id : {CcgBlockID(2, 2), CcgBlockID(2, 3), CcgBlockID(2, 4), CcgBlockID(4, 6)}) {
            EXPECT_FALSE(IsPendingFeatureBlock(id)) << id.ToString();
            EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 0) << id.ToString();
        }
    }
}

} // namespace
