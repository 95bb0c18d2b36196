// Generated record names: how a name field of a record set follows its
// record through the set's edits: the placeholder, the name last given and
// the record's own generated name follow; any other text, typed or read,
// stays.
#include "common/generated_name.h"

#include "common/formula_install.h"
#include "platform/db/db.h"

#include <gtest/gtest.h>

#include <functional>

namespace { namespace TAVIK_TEST_FILE {

constexpr Am_Slot_Key kName = 4207;
const char kPlaceholder[] = "--------------";

Am_Formula nameFormula([](Am_Constraint_Context& cc, Am_Object& self) { return FollowGeneratedName(cc, self, "Rec %d"); },
                       "nameFormula");

using Names = std::vector<std::string>;

class GeneratedNameField : public ::testing::Test {
protected:
    void SetUp() override
    {
        Am_Object proto = qelValueHolder.Create("proto");
        proto.Add_Part(kName, qelStringObj.Create().Set(SLOT_VALUE, Am_Value(kPlaceholder)));
        set = CDbRecSet::Make(0, 64, proto, "set");
    }
    void Install() { SetFormulaOnRecSetField(set, set.GetPrototype(), kName, SLOT_VALUE, nameFormula); }
    // An open: the set's records made and named as new ones, then the
    // file's names written into them.
    void Load(const Names& names)
    {
        Install();
        set.AddRecordsAtEnd(static_cast<int>(names.size()));
        for (std::size_t i = 0; i < names.size(); ++i)
            Field(static_cast<int>(i) + 1).Set(SLOT_VALUE, Am_Value(names[i]));
    }
    Am_Object Field(int n) const { return set.GetRecord(n).Get_Object(kName); }
    Names Shown() const
    {
        Names out;
        for (int n = 1; n <= set.GetNumberOfRecords(); ++n)
            out.push_back(Field(n).Get(SLOT_VALUE).AsString());
        return out;
    }
    CDbRecSet set;
};

TEST_F(GeneratedNameField, NewRecordsAreNamedWithTheirNumber)
{
    Install();
    ASSERT_TRUE(set.AddRecordsAtEnd(3));
    EXPECT_EQ(Shown(), (Names{"Rec 1", "Rec 2", "Rec 3"}));
    ASSERT_TRUE(set.InsertRecords(2));
    EXPECT_EQ(Shown(), (Names{"Rec 1", "Rec 2", "Rec 3", "Rec 4"}));
}

// What the file holds is shown as read, a generated name of another record's
// number and the placeholder too; then, through the edits of the set, each
// name follows its record when it is the placeholder or its record's own
// generated name, and stays otherwise.
TEST_F(GeneratedNameField, NamesReadAreShownAsReadAndOnlyTheGeneratedOnesFollow)
{
    Load({"Rec 1", "Own", "Rec 3", kPlaceholder, "Rec 2"});
    EXPECT_EQ(Shown(), (Names{"Rec 1", "Own", "Rec 3", kPlaceholder, "Rec 2"})) << "as read";
    const struct {
        const char* edit;
        std::function<bool(const CDbRecSet&)> apply;
        Names names;
    } steps[] = {
        {"append", [](const CDbRecSet& s) { return s.AddRecordsAtEnd(1); },
         {"Rec 1", "Own", "Rec 3", kPlaceholder, "Rec 2", "Rec 6"}},
        {"insert at 1", [](const CDbRecSet& s) { return s.InsertRecords(1); },
         {"Rec 1", "Rec 2", "Own", "Rec 4", "Rec 5", "Rec 2", "Rec 7"}},
        {"move the last to the first", [](const CDbRecSet& s) { return s.MoveRecords(7, 1, 1); },
         {"Rec 1", "Rec 2", "Rec 3", "Own", "Rec 5", "Rec 6", "Rec 2"}},
        {"delete the first two", [](const CDbRecSet& s) { return s.DeleteRecords(1, 2); },
         {"Rec 1", "Own", "Rec 3", "Rec 4", "Rec 2"}},
        {"delete the last", [](const CDbRecSet& s) { return s.DeleteRecords(5); },
         {"Rec 1", "Own", "Rec 3", "Rec 4"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.edit);
        ASSERT_TRUE(step.apply(set));
        EXPECT_EQ(Shown(), step.names);
    }
}

// A name typed in the generated form of another number stays with its
// record; the record's own generated name typed follows it; the placeholder
// typed is named when the record is renumbered.
TEST_F(GeneratedNameField, TypedNamesStayUnlessTheyAreTheRecordsGeneratedName)
{
    Install();
    ASSERT_TRUE(set.AddRecordsAtEnd(4));
    const struct {
        const char* typed;
        int on;
        Names afterInsert;   // an insert at 1
    } cases[] = {
        {"Rec 7", 3, {"Rec 1", "Rec 2", "Rec 3", "Rec 7", "Rec 5"}},
        {"Rec 2", 3, {"Rec 1", "Rec 2", "Rec 3", "Rec 2", "Rec 5"}},
        {"Rec 3", 3, {"Rec 1", "Rec 2", "Rec 3", "Rec 4", "Rec 5"}},
        {"Own", 3, {"Rec 1", "Rec 2", "Rec 3", "Own", "Rec 5"}},
        {kPlaceholder, 3, {"Rec 1", "Rec 2", "Rec 3", "Rec 4", "Rec 5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(set.DeleteRecords(1, set.GetNumberOfRecords()));
        ASSERT_TRUE(set.AddRecordsAtEnd(4));
        Field(c.on).Set(SLOT_VALUE, Am_Value(c.typed));
        ASSERT_TRUE(set.AddRecordsAtEnd(1));
        EXPECT_EQ(Field(c.on).Get(SLOT_VALUE).AsString(), c.typed) << "an append renames nothing";
        ASSERT_TRUE(set.DeleteRecords(5));
        ASSERT_TRUE(set.InsertRecords(1));
        EXPECT_EQ(Shown(), c.afterInsert);
    }
}

// The name the program last gave a record is its generated name again when
// the user types it back, even after a renumbering while the user's own
// name stood: it follows the record from the next renumbering on. Another
// record's name typed stays.
TEST_F(GeneratedNameField, TheNameLastGivenTypedBackFollowsTheRecordAgain)
{
    Install();
    ASSERT_TRUE(set.AddRecordsAtEnd(4));
    Field(3).Set(SLOT_VALUE, Am_Value("Own"));
    ASSERT_TRUE(set.InsertRecords(1));
    EXPECT_EQ(Shown(), (Names{"Rec 1", "Rec 2", "Rec 3", "Own", "Rec 5"}));
    Field(4).Set(SLOT_VALUE, Am_Value("Rec 3"));
    Field(2).Set(SLOT_VALUE, Am_Value("Rec 5"));
    ASSERT_TRUE(set.InsertRecords(1));
    EXPECT_EQ(Shown(), (Names{"Rec 1", "Rec 2", "Rec 5", "Rec 4", "Rec 5", "Rec 6"}));
}

// An edit costs what it changes: an append runs the name formula of the new
// record only, however many records the set holds.
TEST_F(GeneratedNameField, AnAppendRunsNoOtherRecordsNameFormula)
{
    Install();
    auto appendCost = [&](int records) {
        set.DeleteRecords(1, set.GetNumberOfRecords());
        set.AddRecordsAtEnd(records);
        const unsigned long before = Am_Get_Engine_Stats().evaluations;
        set.AddRecordsAtEnd(1);
        return Am_Get_Engine_Stats().evaluations - before;
    };
    EXPECT_EQ(appendCost(4), appendCost(60));
}

}} // namespace
