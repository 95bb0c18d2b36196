// A radio that garbles, cuts short or delays its replies, or vanishes, in the
// middle of a full read or write of the largest codeplug (every record set
// as full as the codeplug holds): the read brings no document, the write
// fails, the program says so, and the document that was open is as it was.
// A reply late but within the line's tries is a reply: that read or write
// goes through with the same bytes as without the delay.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/largest_codeplug.h"
#include "tests/integration/presets.h"
#include "document/roads_fixture.h"
#include "radiocfg/radcfg_db.h"
#include "platform/dev/radio_writer.h"
#include "platform/udc/fh_file_handler.h"

namespace { namespace TAVIK_TEST_FILE {

using roadstest::Bytes;

// A document whose write skips the radio's identity check: the radio under
// test is the codeplug's own image.
class SimDoc : public CTavikDoc {
public:
    int VerifyDeviceIdentity(int, int, std::string, int) override { return 0; }
};

Bytes ImageOf(const std::string& cp1251Path)
{
    CFhHeader header;
    Bytes data;
    std::string error;
    EXPECT_TRUE(CFhFileHandler::Read(std::filesystem::u8path(win::Cp1251ToUtf8(cp1251Path)),
                                     CFhFileHandler::FH_CODEPLUG, header, data, error))
        << error;
    if (data.size() < CFhFileHandler::kFormatVersionSize)
        return {};
    return Bytes(data.begin() + CFhFileHandler::kFormatVersionSize, data.end());
}

struct Fault {
    const char* name;
    dev::SimFault kind;
    int count;       // replies in a row (three: as many as the line's tries)
    int delayMs;
    bool completes;  // the transfer goes through all the same
};
const Fault kFaults[] = {
    {"garble", dev::SimFault::Garble, 3, 0, false},
    {"truncate", dev::SimFault::Truncate, 3, 0, false},
    {"delay within the tries", dev::SimFault::Delay, 3, 1500, true},
    {"delay past every try", dev::SimFault::Delay, 3, 4000, false},
    {"vanish", dev::SimFault::Drop, 100000, 0, false},
};

class BadRadio : public ::testing::Test {
protected:
    // Saves and writes stamp the time: one fixed date, so that a test that
    // runs past a minute's end compares like with like.
    integ::FixedDate date_;
    void SetUp() override
    {
        bench::Fixture& f = bench::TheFixture();
        ASSERT_TRUE(f.Ok()) << f.LastMessage();
        big = f.Big();
        image = ImageOf(big);
        ASSERT_GT(image.size(), 8128u);
        sim = std::make_unique<dev::RadioSim>(image);
        std::string error;
        ASSERT_TRUE(sim->Start(&error)) << error;
        previousPort_ = dev::GetPortSetting();
        dev::SetPortSetting(sim->DevicePath());
        folder = std::filesystem::temp_directory_path() / ("tavik-badradio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        if (sim)
            sim->Stop();
        dev::SetPortSetting(previousPort_);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // What the document holds, as the image it saves.
    Bytes Saved(CTavikDoc& doc)
    {
        const std::string path = win::Utf8ToCp1251((folder / "probe.cpg").u8string());
        EXPECT_TRUE(doc.OnSaveDocument(path.c_str()));
        return ImageOf(path);
    }
    // The requests of a whole read (or write) of the radio, counted on a
    // clean run.
    std::size_t CountRequests(const std::function<void()>& run)
    {
        sim->ClearRequests();
        run();
        return sim->Requests().size();
    }

    std::string big;
    Bytes image;
    std::unique_ptr<dev::RadioSim> sim;
    std::filesystem::path folder;

private:
    std::string previousPort_;
};

TEST_F(BadRadio, AReadThatBreaksOffLeavesTheOpenDocumentAndSaysSo)
{
    CTavikDoc open;
    ASSERT_TRUE(open.OnOpenDocument(big.c_str()));
    const Bytes before = Saved(open);
    Bytes cleanRead;
    const std::size_t requests = CountRequests([&] {
        win::ScopedRecordingMessageBoxes boxes;
        CTavikDoc clean;
        ASSERT_TRUE(clean.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes.Texts());
        cleanRead = Saved(clean);
    });
    ASSERT_GT(requests, 20u);

    for (const Fault& f : kFaults) {
        SCOPED_TRACE(f.name);
        sim->ClearFaults();
        sim->AddFault(f.kind, static_cast<int>(requests / 2), f.count, f.delayMs);
        win::ScopedRecordingMessageBoxes boxes;
        CTavikDoc read;
        if (f.completes) {
            EXPECT_TRUE(read.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes.Texts());
            EXPECT_EQ(Saved(read), cleanRead);
        } else {
            EXPECT_FALSE(read.OnOpenDocument("COM1.tmpQelDevice"));
            EXPECT_FALSE(boxes.shown.empty());
            EXPECT_FALSE(read.GetDatabase().Valid());
        }
        sim->ClearFaults();
        EXPECT_EQ(Saved(open), before);
        EXPECT_EQ(sim->Image(), image);
    }
}

TEST_F(BadRadio, AWriteThatBreaksOffLeavesTheDocumentAndSaysSo)
{
    SimDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(big.c_str()));
    // Edits of the read-write region that the write carries.
    doc.MakeContextCurrent();
    const Am_Object config = doc.GetDatabase().Get_Part(RADCFG_OBJ);
    for (Am_Slot_Key key : {RADCFG_BUSY_LED, RADCFG_SELF_TEST_LED}) {
        const Am_Object field = config.Get_Object(key);
        field.Set(SLOT_VALUE, !field.Get(SLOT_VALUE).AsBool());
    }
    // The power-on tone is a list: another of its items.
    const CDbListInfo tone(config.Get_Object(RADCFG_POWER_ON_TONE));
    ASSERT_TRUE(tone.SetIndex(tone.GetIndex() % tone.GetCount() + 1));
    doc.SetModifiedFlag(TRUE);
    const Bytes before = Saved(doc);
    const std::size_t requests = CountRequests([&] {
        win::ScopedRecordingMessageBoxes boxes;
        boxes.responder = [](const win::MessageBoxRequest&) { return IDOK; };
        ASSERT_TRUE(doc.OnQelWriteDevice()) << ::testing::PrintToString(boxes.Texts());
    });
    ASSERT_GT(requests, 20u);
    EXPECT_EQ(Saved(doc), before);
    const Bytes written = sim->Image();
    ASSERT_NE(written, image);

    for (const Fault& f : kFaults) {
        SCOPED_TRACE(f.name);
        sim->ClearFaults();
        sim->SetImage(image);
        if (f.kind == dev::SimFault::Drop)
            sim->VanishAfterWriteBlocks(static_cast<int>(requests / 4), false);  // gone in mid-write
        else
            sim->AddFault(f.kind, static_cast<int>(requests / 2), f.count, f.delayMs);
        win::ScopedRecordingMessageBoxes boxes;
        boxes.responder = [](const win::MessageBoxRequest&) { return IDOK; };
        if (f.completes) {
            EXPECT_TRUE(doc.OnQelWriteDevice()) << ::testing::PrintToString(boxes.Texts());
            EXPECT_EQ(sim->Image(), written);
        } else {
            EXPECT_FALSE(doc.OnQelWriteDevice());
            EXPECT_FALSE(boxes.shown.empty());
        }
        sim->ClearFaults();
        sim->Reappear();
        EXPECT_EQ(Saved(doc), before);
    }
}

}} // namespace
