// A simulated radio that garbles, cuts short or holds back its replies, or
// vanishes, in the middle of a full read or write of a preset's codeplug:
// the open codeplug stays as it was and the program says so.
#include "tests/integration/presets.h"
#include "tests/document/roads_fixture.h"

#include <gmock/gmock.h>

namespace {

using namespace integ;

class FaultyRadio : public roadstest::SimRadioTest {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }
    FixedDate date;
    win::ScopedRecordingMessageBoxes boxes;
    RightPassword password;
    doctest::TempFolder folder;
};

TEST_F(FaultyRadio, MidTransferFaultsLeaveTheOpenCodeplug)
{
    const Preset& p = Presets()[1];
    const std::string path = folder.File("cp.cpg");
    std::string why;
    ASSERT_GT(MakePresetFile(p, path, folder.File("model.cpg"), why), 0) << why;
    const Bytes image = doctest::FileImage(path);
    StartSim(image);

    const struct {
        const char* name;
        bool write;
        std::function<void(dev::RadioSim&)> arrange;
    } cases[] = {
        {"garbled read", false, [](dev::RadioSim& s) { s.AddFault(dev::SimFault::Garble, 12, 100000); }},
        {"truncated read", false, [](dev::RadioSim& s) { s.AddFault(dev::SimFault::Truncate, 12, 100000); }},
        {"delayed read", false, [](dev::RadioSim& s) { s.AddFault(dev::SimFault::Delay, 12, 100000, 3000); }},
        {"garbled write", true, [](dev::RadioSim& s) { s.AddFault(dev::SimFault::Garble, 20, 100000); }},
        {"vanished write", true, [](dev::RadioSim& s) { s.VanishAfterWriteBlocks(3, false); }},
        {"unplugged write", true, [](dev::RadioSim& s) { s.VanishAfterWriteBlocks(3, true); }},
    };
    for (const auto& c : cases) {
        CTavikDoc doc;
        doc.SetCurUUID(GetRadioModels()[p.family].guid);
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str())) << c.name;
        const std::vector<std::string> before = Describe(doc);
        sim->ClearFaults();
        sim->Reappear();
        sim->SetImage(image);
        c.arrange(*sim);
        boxes.shown.clear();
        const BOOL done = c.write ? doc.OnQelWriteDevice() : doc.OnOpenDocument("COM1.tmpQelDevice");
        EXPECT_FALSE(done) << c.name;
        EXPECT_FALSE(boxes.shown.empty()) << c.name;
        EXPECT_THAT(Differences(Describe(doc), before), ::testing::IsEmpty()) << c.name;
        sim->ClearFaults();
        sim->Reappear();
    }
}

} // namespace
