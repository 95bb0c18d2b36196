// Bad revert codes a radio may hold, and the document's checks that read the
// signalling configuration: the emergency-revert warning of a save and the
// whole-codeplug check of the option-board filter.
#include "tests/signalling/sigcfg_fixture.h"

#include "document/cp_check.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace sigtest;
using ::testing::HasSubstr;

class SigCfgLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        doctest::RegisterStringsOnce();
        model.zuvLtr = true;
        MakeCodeplug(path, model);
        boxes.shown.clear();
    }
    Model model;
    doctest::TempFolder folder;
    const std::string path = folder.File("revert.cpg");
    win::ScopedRecordingMessageBoxes boxes;
};

// A type no list shows: reported once, nothing selected, and the radio's
// codes go back unchanged.
TEST_F(SigCfgLoad, AnUnknownRevertTypeKeepsItsCodes)
{
    EditEntry(path, kSigCfgBlock, 16, [](uint8_t* e) {
        e[14] = 2;
        e[15] = 0x05;
    });
    auto doc = Open(path);
    ASSERT_EQ(boxes.shown.size(), 1u) << ::testing::PrintToString(boxes.Texts());
    EXPECT_THAT(boxes.shown[0].text, HasSubstr("неизвестный тип персональности"));
    EXPECT_EQ(Index(*doc, SIGCFG_EMER_RVT_PER), 0);
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    const Bytes e = SigCfgEntry(doctest::FileImage(path));
    EXPECT_EQ(e[14], 2);
    EXPECT_EQ(e[15], 0x05);
}

// A personality past those of the codeplug: reported once, no revert
// personality.
TEST_F(SigCfgLoad, ARevertIndexPastThePersonalitiesLoadsAsNone)
{
    EditEntry(path, kSigCfgBlock, 16, [](uint8_t* e) {
        e[14] = 40;
        e[15] = 0;
    });
    auto doc = Open(path);
    ASSERT_EQ(boxes.shown.size(), 1u) << ::testing::PrintToString(boxes.Texts());
    EXPECT_THAT(boxes.shown[0].text, HasSubstr("Конвенциональн-41"));
    EXPECT_EQ(Text(*doc, SIGCFG_EMER_RVT_PER), "Без базового");
    // Saved with no edit, the radio keeps the index it holds.
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    EXPECT_EQ(SigCfgEntry(doctest::FileImage(path))[14], 40);
}

// With no revert personality and a personality that cannot transmit on Zuv,
// a save warns.
TEST_F(SigCfgLoad, ASaveWarnsOfAnEmergencyWithoutRevert)
{
    auto doc = Open(path);
    ASSERT_TRUE(Choose(*doc, SIGCFG_EMER_TYPE, "Станд."));
    CnvPer(*doc, 1).Get_Object(CNVPER_TX_HSS).Set(SLOT_LIST_INDEX, 1);   // "Нет"
    boxes.shown.clear();
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown[0].text, win::LoadString(IDS_EMER_REVERT_SAVE_CNV));
    boxes.shown.clear();
    ASSERT_TRUE(Choose(*doc, SIGCFG_EMER_TYPE, "Выкл."));
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

// The option-board filter the whole-codeplug check reads is cleared with
// the emergency mode.
TEST_F(SigCfgLoad, TheWholeCodeplugCheckSeesTheFilter)
{
    auto doc = Open(path);
    doc->GetModelCaps().emerFilterCapable = 1;
    ASSERT_TRUE(Choose(*doc, SIGCFG_EMER_TYPE, "Станд."));
    Put(*doc, SIGCFG_EMER_OB_FILTER, true);
    boxes.shown.clear();
    EXPECT_EQ(CheckWholeCodeplug(doc->GetDatabase()), 0);   // no advanced option board
    ASSERT_EQ(boxes.shown.size(), 1u);
    ASSERT_TRUE(Choose(*doc, SIGCFG_EMER_TYPE, "Выкл."));
    boxes.shown.clear();
    EXPECT_EQ(CheckWholeCodeplug(doc->GetDatabase()), 1);
    EXPECT_TRUE(boxes.shown.empty());
}

}} // namespace
