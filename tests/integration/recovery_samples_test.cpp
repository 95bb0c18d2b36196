// Radio recovery with the sample codeplugs shipped in samples/: each is a
// whole codeplug of its model at the current version, tools/samplegen makes
// it again as it is, and a damaged simulated radio of that model is offered
// recovery, gets the sample written and reads afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "document/doc_versions.h"
#include "document/radio_recovery.h"
#include "document/roads_fixture.h"
#include "document/tavik_doc.h"
#include "identity/mdf_db.h"
#include "identity/radinfo_db.h"
#include "platform/cg/cg_unpacked.h"
#include "platform/udc/fh_file_handler.h"
#include "platform/win/codepage.h"
#include "platform/win/msgbox.h"
#include "platform/win/services.h"

namespace { namespace TAVIK_TEST_FILE {

using roadstest::Bytes;

// The shipped samples: one for each model the program lists.
struct ShippedSample {
    // Index into GetRadioModels(), whose guid is both the expected UUID of an opened sample and
    // the one set before a radio is read; the rows below must therefore follow that list's order.
    int family;
    const char* model;
    // The opposite sense of ModelCaps::portable and SimImageShape::portable, so it is inverted
    // wherever it meets them: a mobile row expects portable to be 0.
    bool mobile;
    // Model, chassis and codeplug version joined by underscores; the first test rebuilds the stem
    // from these pieces and expects to find exactly this name.
    const char* file;
};
const ShippedSample kSamples[] = {
    {0, "TP25LDC9AA", false, "TP25LDC9AA_CH00000001_6.cpg"},
    {1, "TM25LDC9AA", true, "TM25LDC9AA_CH00000001_6.cpg"},
    {2, "TP45LDC9AA", false, "TP45LDC9AA_CH00000001_6.cpg"},
    {3, "TM45LDC9AA", true, "TM45LDC9AA_CH00000001_6.cpg"},
};

// This text and the next are compared whole with the recorded boxes, so any change of wording,
// spacing or line break in the program's messages has to be repeated here.
const char* const kBattery =
    "Убедитесь, что аккумулятор радиостанции не разряжен! \nЩелкните \"OK\" для продолжения, \"Отмена\" для выхода.";
const char* const kDone =
    "Программа Gim завершила восстановление радиостанции. Убедитесь, что восстановление прошло успешно.\n"
    "Если радиостанция по-прежнему неисправна, обратитесь за помощью в Службу поддержки Orvanta!";

std::filesystem::path SourceDir() { return std::filesystem::path(TAVIK_SOURCE_DIR_PATH); }

// Gives the bare codeplug image of a file: the format version that CFhFileHandler::Read leaves at
// the front of the data is cut off, so offsets count from the image's own start. A failed read is
// recorded without stopping the test, and data too short to hold the version gives an empty image.
Bytes ImageOf(const std::filesystem::path& path)
{
    CFhHeader header;
    Bytes data;
    std::string error;
    EXPECT_TRUE(CFhFileHandler::Read(path, CFhFileHandler::FH_CODEPLUG, header, data, error)) << error;
    if (data.size() < CFhFileHandler::kFormatVersionSize)
        return {};
    return Bytes(data.begin() + CFhFileHandler::kFormatVersionSize, data.end());
}

// The user chooses to restore the radio.
class RestorePrompt : public IRadioRecoveryPrompt {
public:
    // The prompt is registered for exactly this object's lifetime. The destructor sets null rather
    // than an earlier prompt, so two of these must not be nested.
    RestorePrompt() { SetRadioRecoveryPrompt(this); }
    ~RestorePrompt() override { SetRadioRecoveryPrompt(nullptr); }
    bool Ask(int& choice) override
    {
        // Counted so that the test can tell one offer of recovery from none or from a repeated
        // one.
        ++asked;
        choice = kRecoveryRestore;
        return true;
    }
    int asked = 0;
};

class RecoverySamples : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDocStrings();
        // The program folder is the source tree: its "samples" folder is the
        // one the installation ships.
        win::SetProgramPath(SourceDir() / "tavik");
        // Kept because the damaged-radio test points the port setting at its simulator; TearDown
        // puts it back even when an assertion ends the test early.
        previousPort_ = dev::GetPortSetting();
    }
    void TearDown() override
    {
        dev::SetPortSetting(previousPort_);
        win::SetProgramPath({});
    }

private:
    std::string previousPort_;
};

TEST_F(RecoverySamples, EachShippedSampleIsAWholeCodeplugOfItsModelAtTheCurrentVersion)
{
    for (const ShippedSample& s : kSamples) {
        SCOPED_TRACE(s.file);
        std::filesystem::path path;
        // Searched by stem, without ".cpg", in the samples folder beside the program path that
        // SetUp chose; the file name found is checked on the next line.
        ASSERT_EQ(FindSampleCodeplugFile(std::string(s.model) + "_CH00000001_6", path), 1);
        EXPECT_EQ(path.filename(), s.file);
        SampleKey key{s.model, "CH00000001", "6"};
        Bytes bytes;
        EXPECT_EQ(ReadSampleCodeplugFile(path, bytes, &key), 1);

        // Declared before the document, so it is still recording when the document is destroyed.
        // An empty list afterwards means the sample opened without a single message.
        win::ScopedRecordingMessageBoxes boxes;
        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(win::Utf8ToCp1251(path.u8string()).c_str()));
        EXPECT_TRUE(boxes.shown.empty()) << ::testing::PrintToString(boxes.Texts());
        EXPECT_EQ(doc.GetCurUUID(), GetRadioModels()[s.family].guid);
        EXPECT_EQ(doc.GetModelCaps().origCpVer, 6);
        EXPECT_EQ(doc.GetModelCaps().portable, s.mobile ? 0 : 1);
        doc.MakeContextCurrent();
        EXPECT_EQ(doc.GetDatabase().Get_Part(RADINFO_PART).Get_Object(RADINFO_MODEL).Get(SLOT_VALUE).AsString(),
                  s.model);
    }
}

// A sample's blocks are those its own model properties call for: opened
// and saved again (at the time of programming it carries), every sample
// gives the same bytes, none dropped and none added.
TEST_F(RecoverySamples, EachShippedSampleOpensAndSavesToTheSameBytes)
{
    roadstest::TempDir out;
    for (const ShippedSample& s : kSamples) {
        SCOPED_TRACE(s.file);
        const std::filesystem::path path = SourceDir() / "samples" / s.file;
        win::ScopedRecordingMessageBoxes boxes;
        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(win::Utf8ToCp1251(path.u8string()).c_str()));
        doc.MakeContextCurrent();
        const Am_Object info = doc.GetDatabase().Get_Part(RADINFO_PART);
        // The date fields hold text, so each is converted to a number; atoi gives 0 for text that
        // is not one.
        const auto part = [&](Am_Slot_Key key) {
            return static_cast<WORD>(std::atoi(info.Get_Object(key).Get(SLOT_VALUE).AsString().c_str()));
        };
        // Zeroed first because only year, month, day, hour and minute are filled in; seconds and
        // the rest stay 0.
        SYSTEMTIME programmed{};
        programmed.wYear = part(RADINFO_LATEST_YEAR);
        programmed.wMonth = part(RADINFO_LATEST_MONTH);
        programmed.wDay = part(RADINFO_LATEST_DAY);
        programmed.wHour = part(RADINFO_LATEST_HOUR);
        programmed.wMinute = part(RADINFO_LATEST_MINUTE);
        // Has to come after the fields are read and before the save: saving stamps the current
        // time into the codeplug, and with any other time the bytes could not match.
        win::ScopedFixedClock clock(programmed);
        const std::filesystem::path saved = out.path() / s.file;
        ASSERT_TRUE(doc.OnSaveDocument(win::Utf8ToCp1251(saved.u8string()).c_str()))
            << ::testing::PrintToString(boxes.Texts());
        EXPECT_TRUE(boxes.shown.empty()) << ::testing::PrintToString(boxes.Texts());
        const Bytes before = ImageOf(path), after = ImageOf(saved);
        CcgQelUp beforeImage, afterImage;
        std::string error;
        ASSERT_TRUE(beforeImage.LoadImage(before, error)) << error;
        ASSERT_TRUE(afterImage.LoadImage(after, error)) << error;
        // Going block by block before the whole images are compared makes a failure name the block
        // that was dropped, added or changed.
        for (unsigned bit = 0; bit < 56; ++bit) {
            const CcgBlockID id = CcgBlockID::FromAbsoluteBitNum(bit);
            Bytes a, b;
            const bool inSample = beforeImage.GetBlockBytes(id, a);
            EXPECT_EQ(afterImage.GetBlockBytes(id, b), inSample)
                << "block (" << int(id.GetByteOffset()) << "," << int(id.GetBitNumber()) << ")";
            EXPECT_EQ(a, b) << "block (" << int(id.GetByteOffset()) << "," << int(id.GetBitNumber()) << ")";
        }
        // Also catches differences outside the blocks. EXPECT_TRUE on the comparison keeps both
        // images from being dumped into the failure message.
        EXPECT_TRUE(after == before);
    }
}

TEST_F(RecoverySamples, TheToolMakesTheShippedSamplesAgain)
{
    const std::filesystem::path tool = std::filesystem::path(TAVIK_BINARY_DIR_PATH) / "tools" / "samplegen" / "samplegen";
    ASSERT_TRUE(std::filesystem::exists(tool)) << tool;
    roadstest::TempDir out;
    const std::string command = tool.string() + " --out " + out.path().string() + " > /dev/null";
    // The tool's standard output is discarded, but its error output still reaches the test log; a
    // result other than 0 ends the test before any files are compared.
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const ShippedSample& s : kSamples) {
        SCOPED_TRACE(s.file);
        const Bytes made = ImageOf(out.path() / s.file);
        const Bytes shipped = ImageOf(SourceDir() / "samples" / s.file);
        // Both size checks guard the std::equal below, which is given no end for the second range
        // and would read past a shorter image.
        ASSERT_EQ(made.size(), shipped.size());
        ASSERT_GE(made.size(), 128u);
        EXPECT_TRUE(std::equal(made.begin(), made.begin() + 128, shipped.begin()));
        // Every block the same, except the tracking block's time of making
        // (and so the region's checksum).
        CcgQelUp madeImage, shippedImage;
        std::string error;
        ASSERT_TRUE(madeImage.LoadImage(made, error)) << error;
        ASSERT_TRUE(shippedImage.LoadImage(shipped, error)) << error;
        int blocks = 0;
        for (unsigned bit = 0; bit < 56; ++bit) {
            const CcgBlockID id = CcgBlockID::FromAbsoluteBitNum(bit);
            Bytes a, b;
            const bool inMade = madeImage.GetBlockBytes(id, a);
            // Presence is compared before the tracking block is skipped, so a tracking block found
            // in only one of the images still fails.
            EXPECT_EQ(inMade, shippedImage.GetBlockBytes(id, b)) << bit;
            if (!inMade || id == CcgBlockID(1, 0))
                continue;
            ++blocks;
            EXPECT_EQ(a, b) << bit;
        }
        // Keeps the loop from passing without having compared anything: blocks counts only those
        // present in the made image, the tracking block left out.
        EXPECT_GT(blocks, 10);
    }
}

// Runs one simulated radio per model through the whole path: damaged, offered recovery, written
// with the sample, then read by a fresh document as an ordinary radio.
TEST_F(RecoverySamples, ADamagedRadioIsRestoredWithItsSampleAndReadsAfterwards)
{
    for (const ShippedSample& s : kSamples) {
        SCOPED_TRACE(s.model);
        // The simulated radio gets the same model, chassis and version as the sample's file name,
        // so the sample is the matching one for it.
        dev::SimImageShape shape;
        shape.model = s.model;
        shape.portable = !s.mobile;
        shape.chassis = "CH00000001";
        shape.version = 6;
        dev::RadioSim radioSim(dev::BuildSimImage(shape));
        dev::RadioSim* sim = &radioSim;
        std::string error;
        ASSERT_TRUE(sim->Start(&error)) << error;
        dev::SetPortSetting(sim->DevicePath());
        sim->SetDamaged(true);
        const Bytes sample = ImageOf(SourceDir() / "samples" / s.file);
        ASSERT_EQ(sample.size(), 8128u);

        {
            // The inner scope ends the prompt, the recorded boxes and the failed document before
            // the second read, which then runs with no recovery prompt registered and an empty
            // message list.
            RestorePrompt prompt;
            win::ScopedRecordingMessageBoxes boxes;
            CTavikDoc doc;
            doc.SetCurUUID(GetRadioModels()[s.family].guid);
            // The read is given up after the restore, whatever came of it.
            EXPECT_FALSE(doc.OnOpenDocument("COM1.tmpQelDevice"));
            EXPECT_EQ(prompt.asked, 1);
            // The whole list is compared, so an extra message, a missing one or a different order
            // fails: first the battery warning, then the report that the restore is done.
            EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{kBattery, kDone}));
        }
        EXPECT_FALSE(sim->Damaged());
        const Bytes radio = sim->Image();
        // The radio's image may be longer than the sample; only the sample's length is compared.
        // With 8128 bytes and the first 128 left out, that is 8000 bytes, from offset 128 to 8127.
        ASSERT_GE(radio.size(), sample.size());
        EXPECT_TRUE(std::equal(sample.begin() + 128, sample.end(), radio.begin() + 128));

        win::ScopedRecordingMessageBoxes boxes;
        CTavikDoc read;
        read.SetCurUUID(GetRadioModels()[s.family].guid);
        ASSERT_TRUE(read.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes.Texts());
        EXPECT_TRUE(boxes.shown.empty()) << ::testing::PrintToString(boxes.Texts());
        read.MakeContextCurrent();
        EXPECT_EQ(read.GetDatabase().Get_Part(RADINFO_PART).Get_Object(RADINFO_MODEL).Get(SLOT_VALUE).AsString(),
                  s.model);
        EXPECT_EQ(read.GetModelCaps().portable, s.mobile ? 0 : 1);
        // Ends this model's simulator before the next row starts its own and moves the port
        // setting to it.
        sim->Stop();
    }
}

}} // namespace
