// What the document promised while blocks of unbuilt features were carried
// whole, now over the real features of the richest preset: a save that
// cannot hold the blocks fails with a message and keeps the old file; a
// refused image changes nothing of the open codeplug. (An opened codeplug
// saving back byte for byte and a read radio written back getting every
// block are in the preset round trips.)
#include "tests/integration/presets.h"

#include "platform/cg/cg_bits.h"

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

namespace { namespace TAVIK_TEST_FILE {

using namespace integ;

Bytes FileBytes(const std::string& path)
{
    std::ifstream in(std::filesystem::u8path(win::Cp1251ToUtf8(path)), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The richest preset: mobile, version 6, Main head, full display, every
// signalling system and call mode, Russian aliases.
const Preset& Richest()
{
    for (const Preset& p : Presets())
        if (p.family == 1 && p.version == 6)
            return p;
    return Presets().back();
}

class CarriedGuarantees : public ::testing::Test {
protected:
    void SetUp() override
    {
        doctest::RegisterStringsOnce();
        path = folder.File("rich.cpg");
        std::string why;
        ASSERT_GT(MakePresetFile(Richest(), path, folder.File("model.cpg"), why), 0) << why;
        std::filesystem::remove(std::filesystem::u8path(win::Cp1251ToUtf8(folder.File("model.cpg"))));
        boxes.shown.clear();
    }
    FixedDate date;
    win::ScopedRecordingMessageBoxes boxes;
    RightPassword password;
    doctest::TempFolder folder;
    std::string path;
};

TEST_F(CarriedGuarantees, ASaveThatCannotHoldTheBlocksFailsAndKeepsTheOldFile)
{
    const Bytes image = doctest::FileImage(path);
    const struct {
        const char* name;
        std::function<void(CTavikDoc&)> arrange;
        const char* message;
    } cases[] = {
        {"region too small",
         [&](CTavikDoc& doc) {
             // Room for a few blocks only.
             doc.GetDocState().rwRegionSize = 256;
             doc.GetDocState().codeplugTotalSize = 128 + 256;
         },
         "не помещаются"},
    };
    for (const auto& c : cases) {
        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str())) << c.name;
        const Bytes before = FileBytes(path);
        c.arrange(doc);
        boxes.shown.clear();
        EXPECT_FALSE(doc.OnSaveDocument(path.c_str())) << c.name;
        const auto texts = doctest::OtherThanButtonCheck(boxes.Texts());
        ASSERT_EQ(texts.size(), 1u) << c.name << ": " << ::testing::PrintToString(texts);
        EXPECT_NE(texts[0].find(c.message), std::string::npos) << c.name << ": " << texts[0];
        EXPECT_EQ(FirstDifference(FileBytes(path), before), "same") << c.name;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                                std::filesystem::directory_iterator()),
                  1)
            << c.name;
    }
}

TEST_F(CarriedGuarantees, ARefusedImageChangesNothing)
{
    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    const std::vector<std::string> before = Describe(doc);
    const ModelCaps caps = doc.GetModelCaps();
    Bytes damaged = doctest::FileImage(path);
    damaged[200] ^= 0xFF;  // the read-write region's checksum no longer holds
    EXPECT_FALSE(doc.OpenFromImage(damaged, CFhFileHandler::FH_CODEPLUG));
    EXPECT_THAT(Differences(Describe(doc), before), ::testing::IsEmpty());
    EXPECT_EQ(doc.GetModelCaps().portable, caps.portable);
    EXPECT_EQ(doc.GetModelCaps().origCpVer, caps.origCpVer);
}

}} // namespace
