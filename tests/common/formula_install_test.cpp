// Formula installers: a formula on a field of a record set's prototype and
// records, and of record sets nested in records; the single-constraint
// fields; the two list helpers.
#include "common/formula_install.h"

#include "platform/db/db.h"

#include <gtest/gtest.h>

namespace { namespace TAVIK_TEST_FILE {

Am_Formula countingFormula([](Am_Constraint_Context&, Am_Object&) { return Am_Value(7); }, "countingFormula");
Am_Formula trueFormula([](Am_Constraint_Context&, Am_Object&) { return Am_Value(true); }, "trueFormula");
Am_Formula falseFormula([](Am_Constraint_Context&, Am_Object&) { return Am_Value(false); }, "falseFormula");

// A record set of `records` records whose prototype has field 4223 (unless
// withField is false) and a child set 5820 of two records with field 5829.
CDbRecSet MakeSet(int records, bool withField = true)
{
    Am_Object childProto = qelValueHolder.Create("child");
    childProto.Add_Part(5829, qelIntObj.Create());
    Am_Object proto = qelValueHolder.Create("proto");
    if (withField)
        proto.Add_Part(4223, qelIntObj.Create());
    proto.Add_Part(5820, CDbRecSet::Make(2, 16, childProto, "children"));
    CDbRecSet set = CDbRecSet::Make(0, 16, proto, "set");
    set.AddRecordsAtEnd(records);
    return set;
}

TEST(FormulaInstall, SingleConstraintFields)
{
    int count = 0;
    for (int key = 4000; key < 8000; ++key)
        count += IsSingleConstraintField(static_cast<Am_Slot_Key>(key)) ? 1 : 0;
    EXPECT_EQ(count, 27);
    EXPECT_TRUE(IsSingleConstraintField(4223));
    EXPECT_TRUE(IsSingleConstraintField(7328));
    EXPECT_FALSE(IsSingleConstraintField(4224));
}

TEST(FormulaInstall, OnPrototypeAndEveryRecord)
{
    CDbRecSet set = MakeSet(3);
    SetFormulaOnRecSetField(set, set.GetPrototype(), 4223, SLOT_MAINTAIN, countingFormula);
    EXPECT_EQ(set.GetPrototype().Get_Object(4223).Get_Constraint(SLOT_MAINTAIN), countingFormula);
    for (int r = 1; r <= 3; ++r) {
        const Am_Object field = set.GetRecord(r).Get_Object(4223);
        EXPECT_EQ(field.Get(SLOT_MAINTAIN).AsInt(), 7);
        EXPECT_FALSE(field.Get_Single_Constraint_Mode(SLOT_MAINTAIN));
        // A value written later leaves the formula in place.
        field.Set(SLOT_MAINTAIN, 1);
        EXPECT_TRUE(field.Get_Constraint(SLOT_MAINTAIN).Valid());
    }
    set.Destroy();
}

TEST(FormulaInstall, NothingWhenThePrototypeLacksTheField)
{
    CDbRecSet set = MakeSet(2, false);
    set.GetRecord(1).Add_Part(4223, qelIntObj.Create());
    SetFormulaOnRecSetField(set, set.GetPrototype(), 4223, SLOT_MAINTAIN, countingFormula);
    EXPECT_FALSE(set.GetRecord(1).Get_Object(4223).Get_Constraint(SLOT_MAINTAIN).Valid());
    set.Destroy();
}

TEST(FormulaInstall, EmptySetGetsItOnThePrototypeOnly)
{
    CDbRecSet set = MakeSet(0);
    SetFormulaOnRecSetField(set, set.GetPrototype(), 4223, SLOT_APPLICABLE, falseFormula);
    EXPECT_FALSE(set.GetPrototype().Get_Object(4223).Get(SLOT_APPLICABLE).AsBool());
    set.Destroy();
}

TEST(FormulaInstall, ApplicabilityOfASingleConstraintFieldReplacesWhatItHeld)
{
    CDbRecSet set = MakeSet(1);
    SetFormulaOnRecSetField(set, set.GetPrototype(), 4223, SLOT_APPLICABLE, falseFormula);
    SetFormulaOnRecSetField(set, set.GetPrototype(), 4223, SLOT_APPLICABLE, trueFormula);
    const Am_Object field = set.GetRecord(1).Get_Object(4223);
    EXPECT_EQ(field.Get_Constraint(SLOT_APPLICABLE), trueFormula);
    EXPECT_TRUE(field.Get(SLOT_APPLICABLE).AsBool());
    EXPECT_FALSE(field.Get_Single_Constraint_Mode(SLOT_APPLICABLE));
    set.Destroy();
}

TEST(FormulaInstall, OnChildSetsOfTheParentObjectAndOfEveryRecord)
{
    CDbRecSet set = MakeSet(2);
    SetFormulaOnChildRecSetField(set, set.GetPrototype(), 5820, 5829, SLOT_MAINTAIN, countingFormula);
    const CDbRecSet protoChildren(set.GetPrototype().Get_Object(5820));
    EXPECT_TRUE(protoChildren.GetPrototype().Get_Object(5829).Get_Constraint(SLOT_MAINTAIN).Valid());
    for (int c = 1; c <= 2; ++c)
        EXPECT_TRUE(protoChildren.GetRecord(c).Get_Object(5829).Get_Constraint(SLOT_MAINTAIN).Valid());
    for (int r = 1; r <= 2; ++r) {
        const CDbRecSet children(set.GetRecord(r).Get_Object(5820));
        ASSERT_EQ(children.GetNumberOfRecords(), 2);
        for (int c = 1; c <= 2; ++c)
            EXPECT_EQ(children.GetRecord(c).Get_Object(5829).Get(SLOT_MAINTAIN).AsInt(), 7) << r << c;
    }
    set.Destroy();
}

TEST(FormulaInstall, AppendListWithoutFirst)
{
    Am_Value_List dest;
    dest.Add(Am_Value("Нет"));
    Am_Value_List one;
    one.Add(Am_Value("x"));
    EXPECT_EQ(AppendListWithoutFirst(dest, one).Length(), 1u);
    Am_Value_List source;
    source.Add(Am_Value("-")).Add(Am_Value("a")).Add(Am_Value("b"));
    const Am_Value_List result = AppendListWithoutFirst(dest, source);
    ASSERT_EQ(result.Length(), 3u);
    EXPECT_EQ(result.Get_Nth(1).AsString(), "a");
    EXPECT_EQ(dest.Length(), 3u);
    EXPECT_EQ(source.Length(), 3u);
}

TEST(FormulaInstall, SiblingValueListIndex)
{
    Am_Object holder = qelValueHolder.Create("holder");
    holder.Add_Part(1, qelIntObj.Create());
    holder.Add_Part(2, qelStringObj.Create());
    const Am_Object field = holder.Get_Object(1);
    const Am_Object sibling = holder.Get_Object(2);
    Am_Value_List list;
    list.Add(Am_Value("a")).Add(Am_Value("b")).Add(Am_Value("b"));

    sibling.Set(SLOT_VALUE, Am_Value("b"));
    EXPECT_EQ(GetSiblingValueListIndex(field, 2, list, true, "Нет"), 2);   // the first of two
    sibling.Set(SLOT_VALUE, Am_Value("Нет"));
    EXPECT_EQ(GetSiblingValueListIndex(field, 2, list, true, "Нет"), 1);   // not in the list
    EXPECT_EQ(GetSiblingValueListIndex(field, 2, list, false, "Нет"), 0);
    sibling.Set(SLOT_VALUE, Am_Value("a"));
    sibling.Set(SLOT_VALID, false);
    EXPECT_EQ(GetSiblingValueListIndex(field, 2, list, true, "Нет"), 0);
    EXPECT_EQ(GetSiblingValueListIndex(field, 3, list, true, "Нет"), 0);
    holder.Destroy();
}

}} // namespace
