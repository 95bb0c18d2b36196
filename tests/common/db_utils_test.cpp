// Small database utilities: sorted insertion, lists from string ids and
// record numbers, selection by text, constant applicability, moving a record
// reference and the last structural edit of a set.
#include "common/db_utils.h"

#include "platform/win/resources.h"

#include <gtest/gtest.h>

#include <vector>

namespace { namespace TAVIK_TEST_FILE {

// Copies a list out as plain strings so that one EXPECT_EQ can compare its whole contents, order
// included. Each value is read with AsString, so it is meant for lists of texts.
std::vector<std::string> Texts(const Am_Value_List& list)
{
    std::vector<std::string> out;
    for (const Am_Value& v : list.Items())
        out.push_back(v.AsString());
    return out;
}

Am_Value_List ListOf(std::initializer_list<const char*> texts)
{
    Am_Value_List list;
    for (const char* t : texts)
        list.Add(Am_Value(t));
    return list;
}

// Each record is made from a prototype with one integer field, 7001. The default maximum of 20
// leaves room for the records that LastEditInfo appends to a set of two.
CDbRecSet MakeSet(int records, int max = 20)
{
    Am_Object proto = qelValueHolder.Create("rec");
    proto.Add_Part(7001, qelIntObj.Create("n"));
    return CDbRecSet::Make(records, max, proto, "set");
}

TEST(DbUtils, InsertSortedString)
{
    struct Case {
        std::initializer_list<const char*> before;
        const char* text;
        std::vector<std::string> after;
    };
    // The expected order is that of the cp1251 codes: "Z" is 0x5A and "Б" 0xC1, so "Б" goes last;
    // "Ю" 0xDE comes before "Я" 0xDF, and both before "а" 0xE0; "B" 0x42 comes before "a" 0x61.
    const Case cases[] = {
        {{"A", "C"}, "B", {"A", "B", "C"}},
        {{}, "B", {"B"}},
        {{"A", "C"}, "A", {"A", "A", "C"}},
        {{"A", "C"}, "D", {"A", "C", "D"}},
        {{"B", "Z"}, "Б", {"B", "Z", "Б"}},    // cp1251 order: Cyrillic after Latin
        {{"Я", "а"}, "Ю", {"Ю", "Я", "а"}},    // capitals before small letters
        {{"B"}, "a", {"B", "a"}},              // no case folding
    };
    for (const Case& c : cases) {
        Am_Value_List list = ListOf(c.before);
        InsertSortedString(list, c.text);
        EXPECT_EQ(Texts(list), c.after) << c.text;
        // The inserted entry must be stored as a string value like its neighbours, which is
        // checked apart from its text.
        for (const Am_Value& v : list.Items())
            EXPECT_TRUE(v.IsString());
    }
    // The new text goes after the equal ones already there.
    Am_Value_List list = ListOf({"A", "C"});
    list.Set_Nth(0, Am_Value(std::string("A")));
    InsertSortedString(list, "A");
    EXPECT_EQ(list.Length(), 3u);
}

TEST(DbUtils, ListFromStringIds)
{
    // The ids must have their texts before any list is built from them.
    win::RegisterStrings({{61001, "Нет"}, {61002, "Авто"}, {61003, "Ручн."}});
    struct Case {
        int def;
        int index;
    };
    // A default from 1 to 3 is kept as the index. Anything outside that range, here 0, 5 and -1,
    // selects the last entry, 3.
    for (const Case& c : {Case{0, 3}, Case{5, 3}, Case{2, 2}, Case{1, 1}, Case{-1, 3}}) {
        // The closing -1 ends the run of ids and adds no entry.
        CDbListInfo list = MakeListInfoFromStringIds(c.def, 61001, 61002, 61003, -1);
        ASSERT_TRUE(list.Valid());
        EXPECT_EQ(Texts(list.GetChoices()), (std::vector<std::string>{"Нет", "Авто", "Ручн."}));
        EXPECT_EQ(list.GetIndex(), c.index) << c.def;
    }
    // With the terminator alone there are no entries, and the requested default 2 gives index 0,
    // meaning nothing is selected.
    CDbListInfo empty = MakeListInfoFromStringIds(2, -1);
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_EQ(empty.GetIndex(), 0);
    // The braced form stops at -1 too, so 61002 behind it never gets into the list.
    CDbListInfo fromList = MakeListInfoFromStringIds(1, {61003, 61001, -1, 61002});
    EXPECT_EQ(Texts(fromList.GetChoices()), (std::vector<std::string>{"Ручн.", "Нет"}));
}

TEST(DbUtils, RecordNumberList)
{
    CDbRecSet set = MakeSet(3);
    // Records are numbered from 1, so three records give 1 to 3 and an empty set gives an empty
    // list.
    EXPECT_EQ(Texts(MakeRecordNumberList(set, "Транкинг JX-%d")),
              (std::vector<std::string>{"Транкинг JX-1", "Транкинг JX-2", "Транкинг JX-3"}));
    EXPECT_TRUE(MakeRecordNumberList(MakeSet(0), "%d").Empty());
}

TEST(DbUtils, SelectByTextNumberAndFormat)
{
    // Indexes count from 1: "7" is entry 2, "09" entry 3 and "Канал 3" entry 4.
    CDbListInfo list = CDbListInfo::Make(ListOf({"5", "7", "09", "Канал 3"}), 1);
    EXPECT_TRUE(SetListIndexByNumber(list, 7));
    EXPECT_EQ(list.GetIndex(), 2);
    // A failed search returns false and must leave the earlier selection alone, hence the index
    // check after it.
    EXPECT_FALSE(SetListIndexByNumber(list, 8));
    EXPECT_EQ(list.GetIndex(), 2);
    // The number is formatted first and the result is looked up as text: 9 with "%02d" becomes
    // "09".
    EXPECT_TRUE(SetListIndexByFormat(list, "%02d", 9));
    EXPECT_EQ(list.GetIndex(), 3);
    EXPECT_TRUE(SetListIndexByFormat(list, "Канал %d", 3));
    EXPECT_EQ(list.GetIndex(), 4);
    EXPECT_FALSE(SetListIndexByText(list, ""));
    EXPECT_EQ(list.GetIndex(), 4);
    EXPECT_TRUE(SetListIndexByText(list, "5"));
    EXPECT_EQ(list.GetIndex(), 1);
    // These entries are integers, not texts, and a search by number has to find them as well.
    CDbListInfo numbers = CDbListInfo::Make([] {
        Am_Value_List l;
        for (int n : {5, 7, 9})
            l.Add(Am_Value(n));
        return l;
    }(), 1);
    EXPECT_TRUE(SetListIndexByNumber(numbers, 9));
    EXPECT_EQ(numbers.GetIndex(), 3);
    // A format with a conversion other than an integer selects nothing.
    EXPECT_FALSE(SetListIndexByFormat(list, "%s", 7));
    // Still the entry "5" selected by text above.
    EXPECT_EQ(list.GetIndex(), 1);
}

TEST(DbUtils, FormatIntegersOnly)
{
    struct Case {
        const char* format;
        bool ok;
        const char* text;
    };
    // Only integer conversions and "%%" are accepted. A lone percent sign at the end fails, while
    // a format with no conversion succeeds and ignores the arguments. On failure the output stays
    // empty.
    const Case cases[] = {
        {"%d-%d", true, "7--2"},   {"%03d", true, "007"},   {"%x%%", true, "ff%"},
        {"%ld", true, "7"},        {"%s", false, ""},       {"%n", false, ""},
        {"100%", false, ""},       {"плоский", true, "плоский"},
    };
    // Rows pair with the cases by position, so a new case needs a new row here. Both numbers are
    // passed each time, even where the format uses one.
    const long long args[][2] = {{7, -2}, {7, 0}, {255, 0}, {7, 0}, {7, 0}, {7, 0}, {7, 0}, {7, 0}};
    int i = 0;
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(FormatIntegers(c.format, {args[i][0], args[i][1]}, out), c.ok) << c.format;
        EXPECT_EQ(out, c.text) << c.format;
        ++i;
    }
}

TEST(DbUtils, ApplicableBecomesAConstant)
{
    Am_Object holder = qelValueHolder.Create("holder");
    Am_Object flag = qelBoolObj.Create("flag");
    Am_Object field = qelIntObj.Create("field");
    holder.Add_Part(1, flag).Add_Part(2, field);
    // The sibling is read through cc, which makes the formula depend on the flag's value.
    field.Set(SLOT_APPLICABLE, Am_Formula([](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
                  return self.Get_Sibling(cc, 1).Get(cc, SLOT_VALUE).AsBool();
              }, "siblingFlag"));
    // With single-constraint mode off, a plain Set would leave the formula in place, so
    // SetApplicableConst has to remove it for the value to become constant.
    field.Set_Single_Constraint_Mode(SLOT_APPLICABLE, false);
    EXPECT_FALSE(field.Get(SLOT_APPLICABLE).AsBool());

    EXPECT_EQ(SetApplicableConst(field, true), field);
    EXPECT_TRUE(field.Get(SLOT_APPLICABLE).AsBool());
    EXPECT_FALSE(field.Get_Constraint(SLOT_APPLICABLE).Valid());
    // The formula would answer false for this flag; the field staying applicable shows that it no
    // longer follows it.
    flag.Set(SLOT_VALUE, Am_Value(false));
    EXPECT_TRUE(field.Get(SLOT_APPLICABLE).AsBool());
}

TEST(DbUtils, ChangeRecRefRecSet)
{
    CDbRecSet first = MakeSet(2);
    CDbRecSet second = MakeSet(5);
    Am_Object holder = qelValueHolder.Create("holder");
    Am_Value_List fixed;
    fixed.Add(Am_Value("Нет"));
    dbQelSetUpListRecRefSyncInNonRec(holder, first, 7100, "Конвенциональн-%d", fixed, 1, 1, true);
    Am_Object field = holder.Get_Object(7100);
    ASSERT_TRUE(field.Valid());

    EXPECT_TRUE(ChangeRecRefRecSet(field, second, 3));
    EXPECT_EQ(field.Get(SLOT_LIST_INDEX).AsInt(), 4);   // one fixed item before the records
    EXPECT_EQ(CDbRecRefIndex(field.Get_Object(SLOT_REC_REF_INDEX)).GetRecSet(), second);

    Am_Object plain = qelIntObj.Create("plain");
    // A field that was never set up as a record reference is refused.
    EXPECT_FALSE(ChangeRecRefRecSet(plain, second, 1));
    // The second set has five records, so 9 is refused and index 4 from the successful move stays.
    EXPECT_FALSE(ChangeRecRefRecSet(field, second, 9));   // no such record
    EXPECT_EQ(field.Get(SLOT_LIST_INDEX).AsInt(), 4);
}

TEST(DbUtils, LastEditInfo)
{
    CDbRecSet set = MakeSet(2);
    int first = -1, count = -1, kind = -1;
    GetLastEditInfo(set, first, count, kind);
    EXPECT_EQ(first, -1);   // never edited: untouched
    EXPECT_EQ(count, -1);
    EXPECT_EQ(kind, -1);

    // Two records are appended to two, so the edit begins at record 3 and covers 2.
    ASSERT_TRUE(set.AddRecordsAtEnd(2));
    GetLastEditInfo(set, first, count, kind);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(kind, DB_EDIT_APPEND);

    ASSERT_TRUE(set.DeleteRecords(1, 1));
    GetRecRefTarget(set, first, count, kind);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(kind, DB_EDIT_DELETE);

    // A null object in the slot counts as no edit, so the zeros assigned next must come back
    // unchanged.
    set.Set(SLOT_LAST_EDIT, Am_Value(qelNullObject));
    first = count = kind = 0;
    GetLastEditInfo(set, first, count, kind);
    EXPECT_EQ(first + count + kind, 0);
}

}} // namespace
