// The survey of a block transfer: a field registered with a declared choice
// pack is marked as requiring a choice wherever the transfer's object puts it
// (the object, a record set's prototype and records, the child sets of every
// parent), with no list of such fields anywhere; fields registered otherwise
// stay unmarked, and nothing is moved.
#include "tests/udc/udc_fixture.h"

#include "platform/ui/ui_doc.h"

#include <gtest/gtest.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace fixture;

Am_Value_List PackSomethingElse(const cgDbXchgTransform*, const Am_Object&, const Am_Object&, const CudcQelDoc*,
                                unsigned short)
{
    return Am_Value_List();
}

bool Marked(const Am_Object& field) { return field.Get(SLOT_CHOICE_REQUIRED).AsBool(); }

class Survey : public ::testing::Test {
protected:
    void SetUp() override
    {
        udcDeclareChoicePack(fixture::PackListToIndex);
        root = BuildDatabase(ctx.paths);
        ctx.MakeCurrent();
    }
    void TearDown() override
    {
        dbSetCurrentPathMap(nullptr);
        root.Destroy();
    }

    CDbDocumentContext ctx;
    Am_Object root;
};

TEST_F(Survey, OnlyAChoicePackMarksItsField)
{
    EXPECT_TRUE(udcIsChoicePack(fixture::PackListToIndex));
    EXPECT_FALSE(udcIsChoicePack(PackSomethingElse));
    EXPECT_FALSE(udcIsChoicePack(nullptr));

    const Am_Object cfg = root.Get_Part(CFG);
    cfg.Get_Object(CFG_LIST).Set(SLOT_LIST_INDEX, 3);
    CudcXchgSurvey x;
    x.SetPathMap(&ctx.paths);
    x.Add(CG_FLAG, CFG_FLAG);
    x.Add(CG_INT, CFG_INT, UnpackIntInc, PackSomethingElse, "UnpackIntInc", "PackSomethingElse");
    x.Add(CG_LIST, CFG_LIST, UnpackIntInc, fixture::PackListToIndex, "UnpackIntInc", "PackListToIndex");
    EXPECT_EQ(x.GetDirection(), UDC_SURVEY);
    EXPECT_EQ(x.Run(CFG, BLOCK_DIM_ONE, {}, 0, 0), 1);

    EXPECT_TRUE(Marked(cfg.Get_Object(CFG_LIST)));
    EXPECT_FALSE(Marked(cfg.Get_Object(CFG_INT)));
    EXPECT_FALSE(Marked(cfg.Get_Object(CFG_FLAG)));
    // The survey moves no value.
    EXPECT_EQ(cfg.Get_Object(CFG_LIST).Get(SLOT_LIST_INDEX).AsInt(), 3);
}

// The prototype is marked with the records, so a record made after the
// survey requires the choice too.
TEST_F(Survey, RecordsOfASetAndThoseMadeLaterAreMarked)
{
    const CDbRecSet set(root.Get_Part(PER));
    ASSERT_TRUE(set.AddRecordsAtEnd(2));
    CudcXchgSurvey x;
    x.Add(CG_CODE, PER_CODE, UnpackIntInc, fixture::PackListToIndex, "UnpackIntInc", "PackListToIndex");
    x.Add(CG_NIBBLE, PER_NIBBLE);
    EXPECT_EQ(x.Run(PER, BLOCK_DIM_ONE, {}, 0, 0), 1);

    ASSERT_TRUE(set.AddRecordsAtEnd(1));
    ASSERT_EQ(set.GetNumberOfRecords(), 4);
    for (int r = 1; r <= 4; ++r) {
        EXPECT_TRUE(Marked(set.GetRecord(r).Get_Object(PER_CODE))) << r;
        EXPECT_FALSE(Marked(set.GetRecord(r).Get_Object(PER_NIBBLE))) << r;
    }
}

TEST_F(Survey, AChildBlockMarksTheChildSetsOfEveryParent)
{
    const CDbRecSet zones(root.Get_Part(ZONE));
    ASSERT_TRUE(zones.AddRecordsAtEnd(1));
    ASSERT_TRUE(CDbRecSet(zones.GetRecord(1).Get_Part(CHAN)).AddRecordsAtEnd(2));
    CudcXchgSurvey x;
    x.Add(CG_PTR, CHAN_PTR, UnpackIntInc, fixture::PackListToIndex, "UnpackIntInc", "PackListToIndex");
    EXPECT_EQ(x.Run(CHAN, BLOCK_DIM_TWO, {}, ZONE, 0), 1);

    // A zone made later has channels made from the marked prototype.
    ASSERT_TRUE(zones.AddRecordsAtEnd(1));
    ASSERT_TRUE(CDbRecSet(zones.GetRecord(3).Get_Part(CHAN)).AddRecordsAtEnd(1));
    for (const auto& [zone, chan] : {std::pair{1, 1}, {1, 2}, {3, 1}}) {
        const Am_Object channel = CDbRecSet(zones.GetRecord(zone).Get_Part(CHAN)).GetRecord(chan);
        ASSERT_TRUE(channel.Valid()) << zone << "." << chan;
        EXPECT_TRUE(Marked(channel.Get_Object(CHAN_PTR))) << zone << "." << chan;
        EXPECT_FALSE(Marked(channel.Get_Object(CHAN_TYPE))) << zone << "." << chan;
    }
}

// A part the database lacks is passed over: the survey of a feature the
// model does not have fails nothing.
TEST_F(Survey, AMissingPartIsPassedOver)
{
    CudcXchgSurvey x;
    x.Add(CG_LIST, CFG_LIST, UnpackIntInc, fixture::PackListToIndex, "UnpackIntInc", "PackListToIndex");
    EXPECT_EQ(x.Run(7777, BLOCK_DIM_ONE, {}, 0, 0), 1);
    EXPECT_EQ(x.Run(CHAN, BLOCK_DIM_TWO, {}, 7778, 0), 1);
    EXPECT_FALSE(Marked(root.Get_Part(CFG).Get_Object(CFG_LIST)));
}

}} // namespace
