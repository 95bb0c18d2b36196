// Record sets: limits, structural edits, the last-edit descriptor,
// renumbering, deletion and child sets.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/db/db.h"
#include "platform/win/msgbox.h"

namespace { namespace TAVIK_TEST_FILE {

// Exercises a record set through its public edits and checks the results by record identity,
// numbering and the slots the edits write. The fixture builds one small set per test; its helpers
// mark records with local values so that a reordered list can be told from a renumbered one. Later
// tests attach formulas to the set, so edits are also observed through constraint re-evaluation,
// and one edit runs inside a formula that fails. Record numbers start at 1 throughout.
constexpr Am_Slot_Key NAME = 10, CHILD = 20, CHILD_FIELD = 21;

struct Sets : ::testing::Test {
    Am_Object proto = qelValueHolder.Create("прототип");
    CDbRecSet set;
    void SetUp() override {
        proto.Add_Part(NAME, qelIntObj.Create("имя"));
        set = CDbRecSet::Make(1, 5, proto, "набор");
    }
    void TearDown() override {
        set.Destroy();
        proto.Destroy();
    }
    // Tags each record's field with its creation order, to follow records around.
    int tag_ = 0;
    // Marks only fields with no local value, so a record keeps its first tag wherever it moves and
    // a repeated call would number just the new ones.
    void Tag() {
        for (int i = 1; i <= set.GetNumberOfRecords(); ++i) {
            Am_Object f = set.GetRecord(i).Get_Part(NAME);
            if (!f.Is_Slot_Local(SLOT_VALUE)) f.Set(SLOT_VALUE, ++tag_);
        }
    }
    // Reads tags in list order. An untagged record gives whatever its field inherits from the
    // prototype.
    std::vector<int> Tags() const {
        std::vector<int> t;
        for (int i = 1; i <= set.GetNumberOfRecords(); ++i) t.push_back(set.GetRecord(i).Get_Part(NAME).Get(SLOT_VALUE).AsInt());
        return t;
    }
    // Checks three views of one position: the number slot, the back reference to the owning set,
    // and the reverse lookup from record to number.
    void ExpectNumbered() const {
        for (int i = 1; i <= set.GetNumberOfRecords(); ++i) {
            EXPECT_EQ(set.GetRecord(i).Get(SLOT_RECORD_NUMBER).AsInt(), i);
            EXPECT_TRUE(set.GetRecord(i).Get_Object(SLOT_OWNER_RECSET) == set);
            EXPECT_EQ(set.GetRecordNumber(set.GetRecord(i)), i);
        }
    }
};

TEST_F(Sets, MakeHoldsTheMinimumOfPrototypeInstances) {
    EXPECT_TRUE(CDbRecSet::Is(set));
    EXPECT_EQ(set.GetNumberOfRecords(), 1);
    EXPECT_EQ(set.GetMinRecords(), 1);
    EXPECT_EQ(set.GetMaxRecords(), 5);
    EXPECT_TRUE(set.GetPrototype() == proto);
    Am_Object rec = set.GetRecord(1);
    EXPECT_TRUE(rec.Is_Instance_Of(proto));
    EXPECT_TRUE(rec.Get_Part(NAME).Valid());
    EXPECT_TRUE(rec.Get_Part(NAME) != proto.Get_Part(NAME));
    // Both neighbours of the valid range 1..1 give a null object.
    EXPECT_TRUE(set.GetRecord(0).IsNull());
    EXPECT_TRUE(set.GetRecord(2).IsNull());
    // Creating the minimum records leaves no edit descriptor. GetLastEdit then returns false and
    // does not write its outputs, which is why k keeps -1.
    EXPECT_EQ(set.Get_Slot_Type(SLOT_LAST_EDIT), Am_NONE);
    int k = -1, c = -1, f = -1;
    EXPECT_FALSE(set.GetLastEdit(k, c, f));
    EXPECT_EQ(k, -1);
    EXPECT_FALSE(CDbRecSet::Is(proto));
    EXPECT_TRUE(CDbRecSet(proto).IsNull());
}

TEST_F(Sets, StructuralEditsTable) {
    // Each row starts from three records with limits 1 and 5. Refusals follow from that: appending
    // 3 would make 6, deleting 3 would leave 0, and moving two records to position 3 would end at
    // 4. A refused edit changes nothing, not even in part.
    struct Case {
        const char* name;
        std::function<bool(const CDbRecSet&)> edit;
        bool ok;
        std::vector<int> tags;   // records in order after the edit (0 = new)
        // The kind is 1 for an append, 2 for a delete, 3 for an insert and 4 for a move. For a
        // move, first is the destination: moving record 1 to 3 yields 4, 1, 3.
        int kind, count, first;
    };
    // Start: records tagged 1 2 3.
    std::vector<Case> cases = {
        {"append 2", [](const CDbRecSet& s) { return s.AddRecordsAtEnd(2); }, true, {1, 2, 3, 0, 0}, 1, 2, 4},
        {"append past max", [](const CDbRecSet& s) { return s.AddRecordsAtEnd(3); }, false, {1, 2, 3}, 0, 0, 0},
        {"append 0", [](const CDbRecSet& s) { return s.AddRecordsAtEnd(0); }, false, {1, 2, 3}, 0, 0, 0},
        {"insert at 2", [](const CDbRecSet& s) { return s.InsertRecords(2, 1); }, true, {1, 0, 2, 3}, 3, 1, 2},
        {"insert at end+1", [](const CDbRecSet& s) { return s.InsertRecords(4, 2); }, true, {1, 2, 3, 0, 0}, 3, 2, 4},
        {"insert at 0", [](const CDbRecSet& s) { return s.InsertRecords(0, 1); }, false, {1, 2, 3}, 0, 0, 0},
        {"insert at 5", [](const CDbRecSet& s) { return s.InsertRecords(5, 1); }, false, {1, 2, 3}, 0, 0, 0},
        {"delete 2", [](const CDbRecSet& s) { return s.DeleteRecords(2, 1); }, true, {1, 3}, 2, 1, 2},
        {"delete 1..2", [](const CDbRecSet& s) { return s.DeleteRecords(1, 2); }, true, {3}, 2, 2, 1},
        {"delete below min", [](const CDbRecSet& s) { return s.DeleteRecords(1, 3); }, false, {1, 2, 3}, 0, 0, 0},
        {"delete past end", [](const CDbRecSet& s) { return s.DeleteRecords(3, 2); }, false, {1, 2, 3}, 0, 0, 0},
        {"move 1 to 3", [](const CDbRecSet& s) { return s.MoveRecords(1, 1, 3); }, true, {2, 3, 1}, 4, 1, 3},
        {"move 2..3 to 1", [](const CDbRecSet& s) { return s.MoveRecords(2, 2, 1); }, true, {2, 3, 1}, 4, 2, 1},
        {"move past end", [](const CDbRecSet& s) { return s.MoveRecords(2, 2, 3); }, false, {1, 2, 3}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A destroyed set takes its prototype with it: a new one for each case.
        set.Destroy();
        proto = qelValueHolder.Create("прототип");
        proto.Add_Part(NAME, qelIntObj.Create("имя"));
        set = CDbRecSet::Make(1, 5, proto, "набор");
        set.AddRecordsAtEnd(2);
        tag_ = 0;
        Tag();
        // The append that filled the set left its own descriptor, which a refused edit would
        // otherwise still report.
        set.Set(SLOT_LAST_EDIT, qelNullObject);   // clear the descriptor, as code does
        EXPECT_EQ(c.edit(set), c.ok);
        // Records made by the edit were never tagged; anything outside the original 1..3 is folded
        // to 0 to match the table.
        std::vector<int> tags = Tags();
        for (int& t : tags)
            if (t > 3) t = 0;
        EXPECT_EQ(tags, c.tags);
        ExpectNumbered();
        // Zeros match the refused rows because GetLastEdit leaves them untouched there.
        int k = 0, n = 0, f = 0;
        EXPECT_EQ(set.GetLastEdit(k, n, f), c.ok);
        EXPECT_EQ(k, c.kind);
        EXPECT_EQ(n, c.count);
        EXPECT_EQ(f, c.first);
    }
}

TEST_F(Sets, LimitsAreWritableAtAnyTime) {
    set.AddRecordsAtEnd(2);   // 3 records
    EXPECT_TRUE(set.CanAdd(2));
    EXPECT_FALSE(set.CanAdd(3));
    set.SetMaxRecords(3);     // frozen at the present count
    EXPECT_FALSE(set.CanAdd(1));
    EXPECT_FALSE(set.AddRecordsAtEnd(1));
    // A plain slot write lifts the limit just as the setter does, so the count can go from 3 to 4.
    set.Set(SLOT_MAX_RECORDS, 5);
    EXPECT_TRUE(set.AddRecordsAtEnd(1));
    // With the minimum equal to the count of 4, even a single deletion is refused.
    set.SetMinRecords(4);
    EXPECT_FALSE(set.CanDelete(1));
    EXPECT_FALSE(set.DeleteRecords(1, 1));
    set.SetMinRecords(0);
    EXPECT_TRUE(set.DeleteRecords(1, 4));
    EXPECT_EQ(set.GetNumberOfRecords(), 0);
    EXPECT_TRUE(set.GetRecord(1).IsNull());
}

// A deleted record is flagged (trackably) and stays alive while held.
TEST_F(Sets, DeletedRecordsAreFlaggedAndStayAlive) {
    set.AddRecordsAtEnd(2);
    Am_Object second = set.GetRecord(2);
    Am_Object watcher = qelIntObj.Create();
    // Reading the flag through the context makes it a dependency, so setting it re-evaluates the
    // watcher.
    watcher.Set(SLOT_VALUE, Am_Formula(
                                [second](Am_Constraint_Context& cc, Am_Object&) -> Am_Value {
                                    return second.Get(cc, SLOT_RECORD_DELETED).AsBool() ? 1 : 0;
                                },
                                "watchDeleted"));
    // This read evaluates the formula before the deletion, so the later 1 shows a re-evaluation
    // and not a first run.
    EXPECT_EQ(watcher.Get(SLOT_VALUE).AsInt(), 0);
    ASSERT_TRUE(set.DeleteRecords(2, 1));
    EXPECT_EQ(watcher.Get(SLOT_VALUE).AsInt(), 1);
    EXPECT_TRUE(second.Valid());
    EXPECT_TRUE(second.Get(SLOT_RECORD_DELETED).AsBool());
    EXPECT_TRUE(second.Get_Part(NAME).Valid());
    // A record no longer in the set has number 0, although its handle is still valid.
    EXPECT_EQ(set.GetRecordNumber(second), 0);
    EXPECT_EQ(set.GetRecord(2).Get(SLOT_RECORD_NUMBER).AsInt(), 2);   // the old third, renumbered
    watcher.Destroy();
}

// A formula that reads the record list tracked follows every edit.
TEST_F(Sets, TrackedRecordListFollowsStructure) {
    Am_Object count = qelIntObj.Create();
    CDbRecSet s = set;
    // The context passed to GetNumberOfRecords is what ties the formula to the list: 1 + 3 gives
    // 4, then deleting two gives 2.
    count.Set(SLOT_VALUE, Am_Formula(
                              [s](Am_Constraint_Context& cc, Am_Object&) -> Am_Value { return s.GetNumberOfRecords(cc); },
                              "count"));
    set.AddRecordsAtEnd(3);
    EXPECT_EQ(count.Get(SLOT_VALUE).AsInt(), 4);
    set.DeleteRecords(1, 2);
    EXPECT_EQ(count.Get(SLOT_VALUE).AsInt(), 2);
    count.Destroy();
}

// Child sets: each record gets its own, and deleting a parent record deletes
// the child records when the dependency is installed.
TEST(RecSetChildren, EveryRecordGetsItsOwnChildSet) {
    Am_Object childProto = qelValueHolder.Create("член");
    childProto.Add_Part(CHILD_FIELD, qelIntObj.Create());
    CDbRecSet childTemplate = CDbRecSet::Make(2, 4, childProto, "члены");
    Am_Object parentProto = qelValueHolder.Create("список");
    parentProto.Add_Part(CHILD, childTemplate);
    CDbRecSet parents = CDbRecSet::Make(1, 3, parentProto, "списки");
    // Record 1 exists before this call and is the one deleted below, so the dependency must cover
    // existing records too.
    parents.InstallChildRecDeletionDependencyBecauseParentIsDeleted(CHILD);
    parents.AddRecordsAtEnd(1);

    CDbRecSet c1(parents.GetRecord(1).Get_Part(CHILD));
    CDbRecSet c2(parents.GetRecord(2).Get_Part(CHILD));
    ASSERT_TRUE(c1.Valid());
    ASSERT_TRUE(c2.Valid());
    EXPECT_TRUE(c1 != c2);
    EXPECT_EQ(c1.GetNumberOfRecords(), 2);
    EXPECT_TRUE(c1.GetRecord(1) != c2.GetRecord(1));
    EXPECT_TRUE(c1.GetPrototype() == childProto);
    c1.AddRecordsAtEnd(1);
    EXPECT_EQ(c1.GetNumberOfRecords(), 3);
    EXPECT_EQ(c2.GetNumberOfRecords(), 2);
    // Limits of the prototype's child set reach every record's child set.
    childTemplate.Set(SLOT_MAX_RECORDS, 3);
    // With two records, adding two would have fitted the former maximum of 4 but exceeds the new
    // 3.
    EXPECT_FALSE(c2.CanAdd(2));

    Am_Object member = c1.GetRecord(1);
    ASSERT_TRUE(parents.DeleteRecords(1, 1));
    EXPECT_TRUE(member.Get(SLOT_RECORD_DELETED).AsBool());
    // The child set empties from 3 to 0 despite its minimum of 2: the parent's deletion is not
    // held back by the child limits.
    EXPECT_EQ(c1.GetNumberOfRecords(), 0);
    EXPECT_EQ(c2.GetNumberOfRecords(), 2);

    parents.Destroy();
    // Destroying the parent set destroys the child sets inside its records, so this handle turns
    // null, unlike a handle to a merely deleted record.
    EXPECT_TRUE(c2.IsNull());
    childTemplate.Destroy();
    parentProto.Destroy();
    childProto.Destroy();
}

// A formula that makes a structural edit and then throws: the edit is undone.
TEST_F(Sets, ThrowingFormulaUndoesAStructuralEdit) {
    Am_Object trigger = qelIntObj.Create();
    CDbRecSet s = set;
    trigger.Set(SLOT_MAINTAIN, Am_Formula(
                                   [s](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
                                       int v = self.Get(cc, SLOT_VALUE).AsInt();
                                       // The value 0 makes no edit, so evaluating the formula
                                       // before the first write leaves the set alone.
                                       if (v > 0) {
                                           // The append has to come first: deleting the only
                                           // record would fall below the minimum of 1 and be
                                           // refused.
                                           s.AddRecordsAtEnd(v);
                                           s.DeleteRecords(1, 1);
                                           // At this point the set holds 1 + 2 - 1 = 2 records and
                                           // the original first one is deleted, so the undo has
                                           // both edits to reverse.
                                           if (v == 2) throw std::runtime_error("отказ");
                                       }
                                       return true;
                                   },
                                   "appendThenFail"));
    Am_Object first = set.GetRecord(1);
    // Log output is dropped while the expected failure happens, and the previous sink is put back
    // right after it.
    win::LogSink old = win::SetLogSink([](const std::string&) {});
    trigger.Set(SLOT_VALUE, 2);
    win::SetLogSink(old);
    EXPECT_TRUE(Am_Last_Edit_Failed());
    // The write that set off the formula is rolled back along with the edits.
    EXPECT_EQ(trigger.Get(SLOT_VALUE).AsInt(), 0);
    EXPECT_EQ(set.GetNumberOfRecords(), 1);
    // The very same object returns to the set, with its flag, number and owner restored, not a
    // fresh instance in its place.
    EXPECT_TRUE(set.GetRecord(1) == first);
    EXPECT_FALSE(first.Get(SLOT_RECORD_DELETED).AsBool());
    EXPECT_EQ(first.Get(SLOT_RECORD_NUMBER).AsInt(), 1);
    EXPECT_TRUE(first.Get_Object(SLOT_OWNER_RECSET) == set);
    EXPECT_EQ(set.Get_Slot_Type(SLOT_LAST_EDIT), Am_NONE);

    // One record plus three, less the deleted one, leaves 3.
    trigger.Set(SLOT_VALUE, 3);   // the same without the throw goes through
    EXPECT_FALSE(Am_Last_Edit_Failed());
    EXPECT_EQ(set.GetNumberOfRecords(), 3);
    trigger.Destroy();
}

}} // namespace
