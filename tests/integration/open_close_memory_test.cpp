// Opening and closing codeplugs again and again leaves nothing behind: once
// the first document is gone (what a first open makes once for the program
// stays), every later open and close returns the field database to the same
// number of live objects, for every model family.
#include "tests/integration/presets.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace integ;

// The plainest preset of each family, saved new: the open and the close are
// those of any codeplug of the family, at little cost.
std::vector<Preset> OnePerFamily()
{
    std::vector<Preset> out;
    for (int family = 0; family < 4; ++family)
        for (const Preset& p : Presets())
            if (p.family == family) {
                out.push_back(p);
                break;
            }
    return out;
}

class OpenCloseMemory : public ::testing::TestWithParam<Preset> {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }
    FixedDate date;
    win::ScopedRecordingMessageBoxes boxes;
    RightPassword password;
    doctest::TempFolder folder;
};

TEST_P(OpenCloseMemory, TheTenthCloseLeavesAsManyObjectsAsTheFirst)
{
    const std::string path = folder.File("model.cpg");
    {
        auto doc = NewPresetDocument(GetParam());
        ASSERT_TRUE(doc->OnSaveDocument(path.c_str())) << ::testing::PrintToString(boxes.Texts());
    }
    // The close as the program does it: the document clears its contents
    // and deletes itself.
    auto openAndClose = [&] {
        auto* doc = new CTavikDoc;
        const bool opened = doc->OnOpenDocument(path.c_str()) != FALSE;
        doc->OnCloseDocument();
        ASSERT_TRUE(opened) << ::testing::PrintToString(boxes.Texts());
    };
    openAndClose();
    const unsigned long afterFirst = Am_Get_Engine_Stats().objects;
    for (int i = 2; i <= 10; ++i)
        openAndClose();
    EXPECT_EQ(Am_Get_Engine_Stats().objects, afterFirst) << PresetName(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Families, OpenCloseMemory, ::testing::ValuesIn(OnePerFamily()),
                         [](const ::testing::TestParamInfo<Preset>& info) { return PresetName(info.param); });

}} // namespace
