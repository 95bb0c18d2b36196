// Two codeplugs of different models open at once: editing, saving and
// writing one never changes the other — its capabilities, its database
// (home channels, button code lists and texts, one-touch flag, phone list
// and the rest) and the files and radio it came from.
#include "tests/integration/presets.h"
#include "tests/document/roads_fixture.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace integ;

class TwoDocuments : public roadstest::SimRadioTest, protected PresetSession {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }
};

TEST_F(TwoDocuments, EditingSavingAndWritingOneLeavesTheOther)
{
    // A plain portable of the first family and the richest mobile.
    const Preset& small = FindPreset(0, 2);
    const Preset& rich = FindPreset(1, 6);
    const std::string smallPath = folder.File("small.cpg"), richPath = folder.File("rich.cpg");
    std::string why;
    ASSERT_GT(MakePresetFile(small, smallPath, folder.File("m1.cpg"), why), 0) << why;
    ASSERT_GT(MakePresetFile(rich, richPath, folder.File("m2.cpg"), why), 0) << why;

    CTavikDoc a, b;
    ASSERT_TRUE(a.OnOpenDocument(smallPath.c_str()));
    ASSERT_TRUE(b.OnOpenDocument(richPath.c_str()));
    const std::vector<std::string> bBefore = Describe(b);
    const ModelCaps bCaps = b.GetModelCaps();
    const Bytes bFile = doctest::FileImage(richPath);

    // The small one edited (every field that can be moved moved once more), saved
    // and written to a radio.
    MoveFieldsAwayFromDefaults(a);
    const std::string saved = folder.File("small2.cpg");
    ASSERT_TRUE(a.OnSaveDocument(saved.c_str())) << ::testing::PrintToString(boxes.Texts());
    StartSim(doctest::FileImage(smallPath));
    a.MakeContextCurrent();
    EXPECT_TRUE(a.OnQelWriteDevice()) << ::testing::PrintToString(boxes.Texts());

    EXPECT_THAT(Differences(Describe(b), bBefore), ::testing::IsEmpty());
    EXPECT_EQ(b.GetModelCaps().portable, bCaps.portable);
    EXPECT_EQ(b.GetModelCaps().origCpVer, bCaps.origCpVer);
    EXPECT_EQ(b.GetModelCaps().ergoType, bCaps.ergoType);
    EXPECT_EQ(b.GetModelCaps().displayType, bCaps.displayType);
    EXPECT_EQ(b.GetModelCaps().maxCnvPers, bCaps.maxCnvPers);
    EXPECT_EQ(b.GetModelCaps().oneTouchCapable, bCaps.oneTouchCapable);
    EXPECT_EQ(b.GetModelCaps().russianSupport, bCaps.russianSupport);

    // And the rich one saves as it opened.
    const std::string again = folder.File("rich2.cpg");
    ASSERT_TRUE(b.OnSaveDocument(again.c_str())) << ::testing::PrintToString(boxes.Texts());
    EXPECT_EQ(FirstDifference(doctest::FileImage(again), bFile), "same");
}

}} // namespace
