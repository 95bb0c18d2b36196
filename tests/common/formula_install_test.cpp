// Formula installers: a formula on a field of a record set's prototype and
// records, and of record sets nested in records; the single-constraint
// fields; the two list helpers.
#include "common/formula_install.h"

#include "platform/db/db.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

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

// A shown list keeps beside its texts the record each entry names, and
// follows the record its entry named, whatever text it shows: the record's
// entry under its present number in the list made again, -1 (the choice
// stays) for one of its fixed entries, once the record is deleted the
// declaration's none where it has one (a scan-list member's "Не
// назначено") and nothing where it has none (a scan list's transmit
// personality). Its hidden lists follow it the same way, by the record.
TEST(FormulaInstall, ShownReferenceFollowsItsRecord)
{
    constexpr Am_Slot_Key kMember = 5822, kMemberCnv = 5823, kMemberJx = 5824;   // declared: none "Не назначено"
    constexpr Am_Slot_Key kTx = 5810, kTxCnv = 5811;                            // declared: no none
    const Am_Object recordProto = qelValueHolder.Create("record");
    const CDbRecSet set = CDbRecSet::Make(3, 5, recordProto, "set");
    const CDbRecSet other = CDbRecSet::Make(2, 5, qelValueHolder.Create("other"), "other");
    Am_Object holder = qelValueHolder.Create("holder");
    holder.Add_Part(kMember, CDbListInfo::Make(Am_Value_List(), 0));
    holder.Add_Part(kTx, CDbListInfo::Make(Am_Value_List(), 0));
    const CDbRecSet holders = CDbRecSet::Make(1, 1, holder, "holders");
    Am_Value_List fixed;
    fixed.Add(Am_Value("Нет"));
    dbQelSetUpListRecRefSyncInRecords(holders, set, kMemberCnv, "R-%d", fixed, 1, 1, true);
    dbQelSetUpListRecRefSyncInRecords(holders, other, kMemberJx, "J-%d", fixed, 1, 1, true);
    dbQelSetUpListRecRefSyncInRecords(holders, set, kTxCnv, "R-%d", fixed, 1, 1, true);
    const Am_Object record = holders.GetRecord(1);
    const Am_Object member = record.Get_Object(kMember);
    const Am_Object tx = record.Get_Object(kTx);
    Am_Constraint_Context& cc = Am_Constraint_Context::Untracked();
    const auto memberChoices = [&] {
        return ShownChoicesBuilder(cc, member).None().Head("Выбранная").All(kMemberCnv).All(kMemberJx).Done();
    };
    const auto txChoices = [&] { return ShownChoicesBuilder(cc, tx).Head("Выбранная").All(kTxCnv).Done(); };
    // The list made again, and the entry chosen set as its formula would.
    const auto follow = [&](const Am_Object& shown, const ShownChoices& now) {
        const int entry = ShownReference(cc, shown).Entry(now);
        NoteShownRecords(shown, now);
        shown.Set(SLOT_CHOICE_LIST, Am_Value(now.texts));
        if (entry >= 0)
            shown.Set(SLOT_LIST_INDEX, entry);
        return entry;
    };

    ShownChoices choices = memberChoices();
    std::vector<std::string> texts;
    for (const Am_Value& v : choices.texts.Items())
        texts.push_back(v.AsString());
    EXPECT_EQ(texts, (std::vector<std::string>{"Не назначено", "Выбранная", "R-1", "R-2", "R-3", "J-1", "J-2"}));
    follow(member, choices);
    follow(tx, txChoices());
    ASSERT_TRUE(CDbListInfo(member).SetIndex(4));   // record 2
    ASSERT_TRUE(CDbListInfo(tx).SetIndex(3));       // record 2
    const Am_Object named = set.GetRecord(2);
    EXPECT_EQ(ShownRecord(member), named);
    EXPECT_EQ(HiddenEntry(cc, record.Get_Object(kMemberCnv)), 3) << "its set's record";
    EXPECT_EQ(HiddenEntry(cc, record.Get_Object(kMemberJx)), 1) << "the other set's \"Нет\"";

    ASSERT_TRUE(set.MoveRecords(3, 1, 1));   // record 2 is now 3
    EXPECT_EQ(follow(member, memberChoices()), 5);
    ASSERT_TRUE(set.InsertRecords(1, 1));    // and now 4
    EXPECT_EQ(follow(member, memberChoices()), 6);
    EXPECT_EQ(follow(tx, txChoices()), 5);
    EXPECT_EQ(ShownRecord(member), named);
    ASSERT_TRUE(other.InsertRecords(1, 1));  // the other set's edit leaves it
    EXPECT_EQ(follow(member, memberChoices()), 6);
    ASSERT_TRUE(set.DeleteRecords(4, 1));
    EXPECT_EQ(ShownRecord(member), Am_Object()) << "a record a delete took names nothing";
    EXPECT_EQ(follow(member, memberChoices()), 1) << "the member's none";
    EXPECT_EQ(follow(tx, txChoices()), 0) << "the transmit personality has none";
    ASSERT_TRUE(CDbListInfo(member).SetIndex(2));   // "Выбранная": a fixed entry, no record
    EXPECT_EQ(follow(member, memberChoices()), -1);
    EXPECT_EQ(ChosenFixedEntry(cc, member), 2);
    EXPECT_EQ(HiddenEntry(cc, record.Get_Object(kMemberCnv)), 1);
    ASSERT_TRUE(CDbListInfo(member).SetIndex(8));   // J-3
    EXPECT_EQ(ShownRecord(member), other.GetRecord(3));
    member.Set(SLOT_VALID, false);
    EXPECT_EQ(follow(member, memberChoices()), 0) << "not valid";
    holders.Destroy();
    set.Destroy();
    other.Destroy();
}

// The rows say everything the roads read, each thing once: a shown field,
// a hidden list and a code belong to one row; a talk group names the
// personality reference it is within, and that reference offers records;
// a shown list that makes a set's entries itself has their format; a row
// with a none lists it first (DeclaredNoneEntry) under its own text.
TEST(FormulaInstall, EveryRowSaysWhatItsRoadsRead)
{
    std::map<Am_Slot_Key, int> shown, hidden, codes;
    for (const RecordReference& r : RecordReferences()) {
        SCOPED_TRACE(r.shown);
        ++shown[r.shown];
        EXPECT_EQ(FindRecordReference(r.shown), &r);
        ASSERT_FALSE(r.targets.empty()) << "a reference names records of some set";
        for (const RefTarget& t : r.targets) {
            if (t.hidden != 0) {
                ++hidden[t.hidden];
                EXPECT_EQ(FindReferenceOfHidden(t.hidden), &r);
                EXPECT_EQ(r.TargetOfHidden(t.hidden), &t);
            } else if (!r.hidden.empty()) {
                EXPECT_NE(t.format, nullptr) << "set " << t.set << " has its entries made by the shown list";
            }
        }
        for (Am_Slot_Key code : r.codes) {
            ++codes[code];
            EXPECT_EQ(FindReferenceOfCode(code), &r);
        }
        if (r.names == RefNames::Groups) {
            const RecordReference* within = FindRecordReference(r.within);
            ASSERT_NE(within, nullptr) << "a talk group is within a personality reference";
            EXPECT_EQ(within->names, RefNames::Records);
            EXPECT_EQ(r.targets.size(), 1u);
            EXPECT_EQ(r.targets.front().hidden, 0);
        }
        EXPECT_EQ(DeclaredNone(r.shown), r.none);
    }
    for (const auto& counts : {shown, hidden, codes})
        for (const auto& [key, count] : counts)
            EXPECT_EQ(count, 1) << "field " << key << " belongs to " << count << " rows";
}

// The none of a row is the first entry of its list, whatever its text.
TEST(FormulaInstall, TheNoneIsTheFirstEntryOfItsList)
{
    const Am_Object holder = qelValueHolder.Create("holder");
    for (const RecordReference& r : RecordReferences()) {
        const Am_Object field = qelIntObj.Create();
        holder.Add_Part(r.shown, field);
        Am_Value_List list;
        list.Add(Am_Value("any text")).Add(Am_Value("record"));
        EXPECT_EQ(DeclaredNoneEntry(field, list), r.none ? 1 : 0) << r.shown;
        EXPECT_EQ(DeclaredNoneEntry(field, Am_Value_List()), 0) << r.shown << ": an empty list offers none";
    }
    Am_Value_List list;
    list.Add(Am_Value("Без базового"));
    EXPECT_EQ(DeclaredNoneEntry(qelIntObj.Create(), list), 0) << "a field of no row has no none";
    holder.Destroy();
}

}} // namespace
