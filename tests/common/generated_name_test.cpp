// Generated record names: which texts are of a format, and how a name field
// of a record set follows its record through the set's edits.
#include "common/generated_name.h"

#include "common/formula_install.h"
#include "platform/db/db.h"

#include <gtest/gtest.h>

namespace { namespace TAVIK_TEST_FILE {

constexpr Am_Slot_Key kName = 4207;
const char kPlaceholder[] = "--------------";

Am_Formula nameFormula([](Am_Constraint_Context& cc, Am_Object& self) { return FollowGeneratedName(cc, self, "Rec %d"); },
                       "nameFormula");

TEST(GeneratedName, TheNumberATextOfTheFormatNames)
{
    struct Case {
        const char* text;
        const char* format;
        int number;
    };
    const Case cases[] = {
        {"Conv Pers 3", "Conv Pers %d", 3},
        {"Conv Pers 255", "Conv Pers %d", 255},
        {"Zuv Msg 12 ", "Zuv Msg %d ", 12},
        {"Zuv Msg 12", "Zuv Msg %d ", 0},
        {"Conv Pers 03", "Conv Pers %d", 0},
        {"Conv Pers 0", "Conv Pers %d", 0},
        {"Conv Pers -3", "Conv Pers %d", 0},
        {"Conv Pers +3", "Conv Pers %d", 0},
        {"Conv Pers 3x", "Conv Pers %d", 0},
        {"Conv Pers ", "Conv Pers %d", 0},
        {"Conv Pers 99999999999", "Conv Pers %d", 0},
        {"conv pers 3", "Conv Pers %d", 0},
        {"Per Asgnmt 3", "Conv Pers %d", 0},
        {"Conv Pers 3", "Conv Pers", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GeneratedNameNumber(c.text, c.format), c.number) << c.text << " / " << c.format;
}

class GeneratedNameField : public ::testing::Test {
protected:
    void SetUp() override
    {
        Am_Object proto = qelValueHolder.Create("proto");
        proto.Add_Part(kName, qelStringObj.Create().Set(SLOT_VALUE, Am_Value(kPlaceholder)));
        set = CDbRecSet::Make(0, 16, proto, "set");
        set.AddRecordsAtEnd(4);
    }
    // The file's names written into the records, then the formula
    // installed, as an open does.
    void Load(const std::vector<std::string>& names)
    {
        for (std::size_t i = 0; i < names.size(); ++i)
            Field(static_cast<int>(i) + 1).Set(SLOT_VALUE, Am_Value(names[i]));
        SetFormulaOnRecSetField(set, set.GetPrototype(), kName, SLOT_VALUE, nameFormula);
    }
    Am_Object Field(int n) const { return set.GetRecord(n).Get_Object(kName); }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> out;
        for (int n = 1; n <= set.GetNumberOfRecords(); ++n)
            out.push_back(Field(n).Get(SLOT_VALUE).AsString());
        return out;
    }
    CDbRecSet set;
};

TEST_F(GeneratedNameField, NamesReadFollowTheirRecordTypedNamesStay)
{
    Load({"Rec 1", "Own", "Rec 3", kPlaceholder});
    EXPECT_EQ(Names(), (std::vector<std::string>{"Rec 1", "Own", "Rec 3", "Rec 4"}));
    ASSERT_TRUE(set.InsertRecords(1));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Rec 1", "Rec 2", "Own", "Rec 4", "Rec 5"}));
    ASSERT_TRUE(set.MoveRecords(5, 1, 1));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Rec 1", "Rec 2", "Rec 3", "Own", "Rec 5"}));
    ASSERT_TRUE(set.DeleteRecords(1));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Rec 1", "Rec 2", "Own", "Rec 4"}));
}

TEST_F(GeneratedNameField, ANameOfTheFormOnAnotherNumberIsKeptAsReadAndRenamedByTheNextEdit)
{
    Load({"Rec 1", "Rec 4", "Rec 3", "Rec 4"});
    EXPECT_EQ(Names(), (std::vector<std::string>{"Rec 1", "Rec 4", "Rec 3", "Rec 4"})) << "as read";
    ASSERT_TRUE(set.AddRecordsAtEnd(1));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Rec 1", "Rec 2", "Rec 3", "Rec 4", "Rec 5"}));
    // Typed in the generated form: renamed by the next edit too.
    Field(3).Set(SLOT_VALUE, Am_Value("Rec 5"));
    ASSERT_TRUE(set.DeleteRecords(5));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Rec 1", "Rec 2", "Rec 3", "Rec 4"}));
}

}} // namespace
