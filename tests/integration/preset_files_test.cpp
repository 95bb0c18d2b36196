// A test program makes each preset's files once and copies them after: a
// copy holds the same bytes, the same share of the record sets and the same
// database as the preset made anew.
#include "tests/integration/presets.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace integ;
using doctest::FileImage;

class PresetFiles : public ::testing::TestWithParam<Preset>, protected PresetSession {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }
};

TEST_P(PresetFiles, ACopyIsTheSameAsTheMakingAnew)
{
    const Preset& p = GetParam();
    std::string why;
    std::vector<std::string> anewDescribed;
    const int anewShare = MakePresetFileAnew(p, folder.File("anew.cpg"), folder.File("anew-new.cpg"), why, &anewDescribed);
    ASSERT_GT(anewShare, 0) << why;
    // The first call makes the files or copies those another test made; the
    // second copies.
    for (const char* name : {"first", "second"}) {
        SCOPED_TRACE(name);
        std::vector<std::string> described;
        const std::string path = folder.File(std::string(name) + ".cpg");
        const std::string scratch = folder.File(std::string(name) + "-new.cpg");
        EXPECT_EQ(MakePresetFile(p, path, scratch, why, &described), anewShare) << why;
        EXPECT_EQ(FirstDifference(FileImage(path), FileImage(folder.File("anew.cpg"))), "same");
        EXPECT_EQ(FirstDifference(FileImage(scratch), FileImage(folder.File("anew-new.cpg"))), "same");
        EXPECT_THAT(Differences(described, anewDescribed), ::testing::IsEmpty());
        EXPECT_EQ(described.size(), anewDescribed.size());
    }
}

// The plainest preset and one with JX, Zuv and Pilvan records.
INSTANTIATE_TEST_SUITE_P(Presets, PresetFiles, ::testing::Values(Presets()[0], Presets()[1]),
                         [](const ::testing::TestParamInfo<Preset>& info) { return PresetName(info.param); });

}} // namespace
