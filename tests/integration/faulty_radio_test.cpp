// A simulated radio that garbles, cuts short or holds back its replies, or
// vanishes, in the middle of a full read or write of a preset's codeplug:
// the open codeplug stays as it was and the program says so.
#include "tests/integration/presets.h"
#include "tests/document/roads_fixture.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

namespace { namespace TAVIK_TEST_FILE {

using namespace integ;

// A fault, arranged on the simulated radio before a read or a write.
struct Fault {
    const char* name;
    bool write;
    std::function<void(dev::RadioSim&)> arrange;
};

// Each fault is a test of its own: the held-back replies wait out the
// link's time-outs, and CTest runs the faults side by side.
const std::vector<Fault>& Faults()
{
    static const std::vector<Fault> faults = {
        {"GarbledRead", false, [](dev::RadioSim& s) { s.AddFault(dev::SimFault::Garble, 12, 100000); }},
        {"TruncatedRead", false, [](dev::RadioSim& s) { s.AddFault(dev::SimFault::Truncate, 12, 100000); }},
        {"DelayedRead", false, [](dev::RadioSim& s) { s.AddFault(dev::SimFault::Delay, 12, 100000, 3000); }},
        {"GarbledWrite", true, [](dev::RadioSim& s) { s.AddFault(dev::SimFault::Garble, 20, 100000); }},
        {"VanishedWrite", true, [](dev::RadioSim& s) { s.VanishAfterWriteBlocks(3, false); }},
        {"UnpluggedWrite", true, [](dev::RadioSim& s) { s.VanishAfterWriteBlocks(3, true); }},
    };
    return faults;
}

class FaultyRadio : public roadstest::SimRadioTest,
                    protected PresetSession,
                    public ::testing::WithParamInterface<Fault> {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }
};

TEST_P(FaultyRadio, MidTransferFaultsLeaveTheOpenCodeplug)
{
    const Preset& p = Presets()[1];
    const std::string path = folder.File("cp.cpg");
    std::string why;
    ASSERT_GT(MakePresetFile(p, path, folder.File("model.cpg"), why), 0) << why;
    const Bytes image = doctest::FileImage(path);
    StartSim(image);

    const Fault& c = GetParam();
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

INSTANTIATE_TEST_SUITE_P(Faults, FaultyRadio, ::testing::ValuesIn(Faults()),
                         [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

}} // namespace
