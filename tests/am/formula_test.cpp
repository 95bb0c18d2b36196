// Formulas: dependencies, the install protocol, prototypes, side effects,
// settling pairs, failures and watchers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>
#include <memory>
#include <stdexcept>

#include "platform/am/am.h"
#include "platform/win/msgbox.h"

namespace { namespace TAVIK_TEST_FILE {

constexpr Am_Slot_Key A = 1, B = 2, C = 3, D = 4;

int g_runs = 0;

// value of A = value of sibling B (tracked) + value of sibling C (plain)
Am_Value SumTrackedPlain(Am_Constraint_Context& cc, Am_Object& self) {
    ++g_runs;
    return self.Get_Sibling(cc, B).Get(cc, SLOT_VALUE).AsInt() + self.Get_Sibling(C).Get(SLOT_VALUE).AsInt();
}
Am_Formula sumF(SumTrackedPlain, "sum");

Am_Value TwiceB(Am_Constraint_Context& cc, Am_Object& self) {
    ++g_runs;
    return self.Get_Sibling(cc, B).Get(cc, SLOT_VALUE).AsInt() * 2;
}
Am_Formula twiceF(TwiceB, "twice");

// Calls another formula with its own context: the inner reads count.
Am_Value Nested(Am_Constraint_Context& cc, Am_Object& self) { return twiceF(cc, self).AsInt() + 1; }
Am_Formula nestedF(Nested, "nested");

Am_Value ConstTrue(Am_Constraint_Context&, Am_Object&) { return true; }
Am_Formula trueF(ConstTrue, "true");

struct Record : ::testing::Test {
    Am_Object rec = qelValueHolder.Create("rec");
    void SetUp() override {
        g_runs = 0;
        for (Am_Slot_Key k : {A, B, C, D}) rec.Add_Part(k, qelIntObj.Create());
    }
    void TearDown() override { rec.Destroy(); }
    Am_Object F(Am_Slot_Key k) const { return rec.Get_Part(k); }
    int V(Am_Slot_Key k) const { return F(k).Get(SLOT_VALUE).AsInt(); }
};

TEST_F(Record, TrackedReadsRecomputePlainReadsDoNot) {
    F(B).Set(SLOT_VALUE, 2);
    F(C).Set(SLOT_VALUE, 3);
    F(A).Set(SLOT_VALUE, sumF);          // evaluated at install
    EXPECT_EQ(V(A), 5);
    EXPECT_EQ(g_runs, 1);
    F(B).Set(SLOT_VALUE, 10);
    EXPECT_EQ(V(A), 13);
    EXPECT_EQ(g_runs, 2);
    F(C).Set(SLOT_VALUE, 100);           // plain read: no recompute
    EXPECT_EQ(V(A), 13);
    EXPECT_EQ(g_runs, 2);
    F(B).Set(SLOT_VALUE, 10);            // equal value: nobody notified
    EXPECT_EQ(g_runs, 2);
    F(B).Set(SLOT_VALUE, 11);
    EXPECT_EQ(V(A), 111);
}

TEST_F(Record, NestedFormulaReadsBecomeTheCallersDependencies) {
    F(B).Set(SLOT_VALUE, 4);
    F(A).Set(SLOT_VALUE, nestedF);
    EXPECT_EQ(V(A), 9);
    F(B).Set(SLOT_VALUE, 5);
    EXPECT_EQ(V(A), 11);
}

// Single-constraint mode: mode on/off x value set/formula set x an input change afterwards.
TEST_F(Record, InstallProtocolTable) {
    struct Case {
        const char* name;
        bool modeOn;
        bool setFormula;   // else a value 77
        int afterSet;      // A right after the second set
        int afterInput;    // A after B changes to 20
    } cases[] = {
        {"mode on, value", true, false, 77, 77},         // the value replaces the formula
        {"mode off, value", false, false, 77, 40},       // kept: the formula recomputes on input
        {"mode on, formula", true, true, 21, 41},        // replaced by the second formula
        {"mode off, formula", false, true, 21, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Am_Object f = qelIntObj.Create();
        rec.Add_Part(A, f);
        F(B).Set(SLOT_VALUE, 10);
        f.Set_Single_Constraint_Mode(SLOT_VALUE, true);
        f.Set(SLOT_VALUE, twiceF);
        f.Set_Single_Constraint_Mode(SLOT_VALUE, c.modeOn);
        if (c.setFormula)
            f.Set(SLOT_VALUE, nestedF);
        else
            f.Set(SLOT_VALUE, 77);
        EXPECT_EQ(V(A), c.afterSet);
        F(B).Set(SLOT_VALUE, 20);
        EXPECT_EQ(V(A), c.afterInput);
    }
}

TEST_F(Record, RemoveConstraintKeepsTheValue) {
    F(B).Set(SLOT_VALUE, 3);
    F(A).Set(SLOT_VALUE, twiceF);
    F(A).Remove_Constraint(SLOT_VALUE);
    EXPECT_EQ(V(A), 6);
    EXPECT_FALSE(F(A).Get_Constraint(SLOT_VALUE).Valid());
    F(B).Set(SLOT_VALUE, 4);
    EXPECT_EQ(V(A), 6);
}

// A constant replaces a computed applicability (mode on, set, mode off).
TEST_F(Record, ApplicableConstReplacesTheFormula) {
    Am_Object f = F(A);
    f.Set(SLOT_APPLICABLE, trueF).Set_Single_Constraint_Mode(SLOT_APPLICABLE, false);
    f.Set_Single_Constraint_Mode(SLOT_APPLICABLE, true);
    f.Set(SLOT_APPLICABLE, false);
    f.Set_Single_Constraint_Mode(SLOT_APPLICABLE, false);
    EXPECT_FALSE(f.Get(SLOT_APPLICABLE).AsBool());
    EXPECT_FALSE(f.Get_Constraint(SLOT_APPLICABLE).Valid());
}

// Formulas installed on a prototype reach instances made before and after;
// a local setting overrides; installing the same formula locally is harmless.
TEST(AmPrototypes, PrototypeFormulasReachEveryInstance) {
    struct Case {
        Am_Slot_Key slot;
        bool before;          // instances made before the install
        bool localOverride;
    };
    std::vector<Case> cases;
    for (Am_Slot_Key slot : {SLOT_APPLICABLE, SLOT_CHOICE_LIST, SLOT_VALUE})
        for (bool before : {true, false})
            for (bool local : {false, true}) cases.push_back({slot, before, local});

    // The formula: the record's field B (tracked) times 2, as a list for 906.
    static Am_Formula perSlot(
        [](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
            int v = self.Get_Sibling(cc, B).Get(cc, SLOT_VALUE).AsInt() * 2;
            return v;
        },
        "perSlot");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.slot << " before=" << c.before << " local=" << c.localOverride);
        Am_Object proto = qelValueHolder.Create("proto");
        proto.Add_Part(A, qelIntObj.Create()).Add_Part(B, qelIntObj.Create());
        proto.Get_Part(B).Set(SLOT_VALUE, 1);
        std::vector<Am_Object> recs;
        if (c.before)
            for (int i = 0; i < 3; ++i) recs.push_back(proto.Create());
        for (std::size_t i = 0; i < recs.size(); ++i) recs[i].Get_Part(B).Set(SLOT_VALUE, static_cast<int>(10 * (i + 1)));
        if (c.localOverride && !recs.empty()) recs[0].Get_Part(A).Set(c.slot, 555);
        proto.Get_Part(A).Set(c.slot, perSlot).Set_Single_Constraint_Mode(c.slot, false);
        if (!c.before) {
            for (int i = 0; i < 3; ++i) recs.push_back(proto.Create());
            for (std::size_t i = 0; i < recs.size(); ++i)
                recs[i].Get_Part(B).Set(SLOT_VALUE, static_cast<int>(10 * (i + 1)));
            if (c.localOverride) recs[0].Get_Part(A).Set(c.slot, 555);
        }
        EXPECT_EQ(proto.Get_Part(A).Get(c.slot).AsInt(), 2);   // evaluated with self = the prototype's field
        for (std::size_t i = 0; i < recs.size(); ++i) {
            int want = (i == 0 && c.localOverride && c.before) ? 555 : static_cast<int>(20 * (i + 1));
            // A local value set after the install with the mode off keeps the
            // formula: the value holds until an input changes.
            if (i == 0 && c.localOverride && !c.before) want = 555;
            EXPECT_EQ(recs[i].Get_Part(A).Get(c.slot).AsInt(), want);
        }
        // Each instance recomputes on its own inputs.
        recs[1].Get_Part(B).Set(SLOT_VALUE, 7);
        EXPECT_EQ(recs[1].Get_Part(A).Get(c.slot).AsInt(), 14);
        EXPECT_EQ(recs[2].Get_Part(A).Get(c.slot).AsInt(), 60);
        // The per-record install loop: the same formula again, locally.
        recs[2].Get_Part(A).Set(c.slot, perSlot).Set_Single_Constraint_Mode(c.slot, false);
        EXPECT_EQ(recs[2].Get_Part(A).Get(c.slot).AsInt(), 60);
        for (Am_Object& r : recs) r.Destroy();
        proto.Destroy();
    }
}

// A mutual pair such as a tone and its code: each follows the other and the
// pair settles instead of looping.
int g_pair_runs = 0;
const int kTones[] = {0, 670, 719, 744, 770};   // code i <-> tone kTones[i] (tenths of Hz)
Am_Value ToneFromCode(Am_Constraint_Context& cc, Am_Object& self) {
    ++g_pair_runs;
    int code = self.Get_Sibling(cc, B).Get(cc, SLOT_VALUE).AsInt();
    return (code >= 0 && code < 5) ? kTones[code] : 0;
}
Am_Value CodeFromTone(Am_Constraint_Context& cc, Am_Object& self) {
    ++g_pair_runs;
    int tone = self.Get_Sibling(cc, A).Get(cc, SLOT_VALUE).AsInt();
    for (int i = 0; i < 5; ++i)
        if (kTones[i] == tone) return i;
    return self.Get(SLOT_VALUE);   // an unknown tone leaves the code as it is
}
Am_Formula toneF(ToneFromCode, "toneFromCode");
Am_Formula codeF(CodeFromTone, "codeFromTone");

TEST_F(Record, MutualPairSettles) {
    F(A).Set(SLOT_VALUE, toneF).Set_Single_Constraint_Mode(SLOT_VALUE, false);
    F(B).Set(SLOT_VALUE, codeF).Set_Single_Constraint_Mode(SLOT_VALUE, false);
    struct Step {
        Am_Slot_Key field;
        int value;
        int tone, code;
    } steps[] = {
        {A, 744, 744, 3},   // the user picks a tone: the code follows
        {B, 1, 670, 1},     // the user picks a code: the tone follows
        {A, 770, 770, 4},
        {A, 700, 700, 4},   // an unknown tone: the code stays, and an unchanged code propagates nothing
    };
    for (const Step& s : steps) {
        g_pair_runs = 0;
        F(s.field).Set(SLOT_VALUE, s.value);
        EXPECT_EQ(V(A), s.tone);
        EXPECT_EQ(V(B), s.code);
        EXPECT_LE(g_pair_runs, 6);
        EXPECT_FALSE(Am_Last_Edit_Failed());
    }
}

// A formula that writes its own and other slots while it runs: the writes are
// queued, the readers of the other slots recompute afterwards.
Am_Value WritesOthers(Am_Constraint_Context& cc, Am_Object& self) {
    int b = self.Get_Sibling(cc, B).Get(cc, SLOT_VALUE).AsInt();
    self.Get_Sibling(C).Set(SLOT_VALUE, b + 1);           // another field
    self.Set(SLOT_VALID, b >= 0);                         // another slot of self
    self.Set(SLOT_VALUE, -1);                             // its own slot: the result wins
    return b * 10;
}
Am_Formula writesF(WritesOthers, "writesOthers");

TEST_F(Record, FormulaWritesOwnAndOtherSlots) {
    F(D).Set(SLOT_VALUE, Am_Formula(
                             [](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
                                 return self.Get_Sibling(cc, C).Get(cc, SLOT_VALUE).AsInt() * 100;
                             },
                             "readsC"));
    F(A).Set(SLOT_VALUE, writesF).Set_Single_Constraint_Mode(SLOT_VALUE, false);
    F(B).Set(SLOT_VALUE, 4);
    EXPECT_EQ(V(A), 40);
    EXPECT_EQ(V(C), 5);
    EXPECT_EQ(V(D), 500);
    EXPECT_TRUE(F(A).Get(SLOT_VALID).AsBool());
    F(B).Set(SLOT_VALUE, -2);
    EXPECT_FALSE(F(A).Get(SLOT_VALID).AsBool());
    EXPECT_EQ(V(D), -100);
}

// A formula reads its own slot plainly: it sees its previous value.
TEST_F(Record, OwnSlotReadsThePreviousValue) {
    F(A).Set(SLOT_VALUE, 5);
    F(A).Set_Single_Constraint_Mode(SLOT_VALUE, false);
    F(A).Set(SLOT_VALUE, Am_Formula(
                             [](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
                                 return self.Get(SLOT_VALUE).AsInt() + self.Get_Sibling(cc, B).Get(cc, SLOT_VALUE).AsInt();
                             },
                             "accumulate"));
    EXPECT_EQ(V(A), 5);
    F(B).Set(SLOT_VALUE, 2);
    EXPECT_EQ(V(A), 7);
    F(B).Set(SLOT_VALUE, 3);
    EXPECT_EQ(V(A), 10);
}

TEST_F(Record, NonConvergingCycleEndsWithALogLine) {
    std::vector<std::string> log;
    win::LogSink old = win::SetLogSink([&](const std::string& line) { log.push_back(line); });
    // A reads B and writes B + 1: never settles.
    F(A).Set(SLOT_VALUE, Am_Formula(
                             [](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
                                 int b = self.Get_Sibling(cc, B).Get(cc, SLOT_VALUE).AsInt();
                                 self.Get_Sibling(B).Set(SLOT_VALUE, b + 1);
                                 return b;
                             },
                             "runaway"));
    win::SetLogSink(old);
    EXPECT_GE(V(B), 999);
    EXPECT_LE(V(B), 1001);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("runaway"), std::string::npos);
    EXPECT_FALSE(Am_Last_Edit_Failed());
}

// A formula that throws undoes the whole edit, its own earlier writes included.
TEST_F(Record, ThrowingFormulaUndoesTheEdit) {
    F(A).Set(SLOT_VALUE, Am_Formula(
                             [](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
                                 int b = self.Get_Sibling(cc, B).Get(cc, SLOT_VALUE).AsInt();
                                 self.Get_Sibling(C).Set(SLOT_VALUE, b);   // written before the throw
                                 if (b == 13) throw std::runtime_error("несчастливое число");
                                 return b * 2;
                             },
                             "unlucky"))
        .Set_Single_Constraint_Mode(SLOT_VALUE, false);
    F(B).Set(SLOT_VALUE, 4);
    ASSERT_EQ(V(A), 8);
    ASSERT_EQ(V(C), 4);
    win::LogSink old = win::SetLogSink([](const std::string&) {});
    F(B).Set(SLOT_VALUE, 13);
    win::SetLogSink(old);
    EXPECT_TRUE(Am_Last_Edit_Failed());
    EXPECT_NE(Am_Last_Edit_Failure().find("unlucky"), std::string::npos);
    EXPECT_EQ(V(B), 4);
    EXPECT_EQ(V(A), 8);
    EXPECT_EQ(V(C), 4);
    // The formula still follows its input afterwards.
    F(B).Set(SLOT_VALUE, 6);
    EXPECT_FALSE(Am_Last_Edit_Failed());
    EXPECT_EQ(V(A), 12);
    EXPECT_EQ(V(C), 6);
}

// A formula that destroys its own field and then throws: the edit is undone
// (the destroy is not) and the failure still names the formula's slot, though
// the field's slots are gone by then.
TEST_F(Record, FormulaThatDestroysItsFieldAndThrows) {
    F(B).Set(SLOT_VALUE, 1);
    Am_Object doomed = F(A);
    doomed.Set(SLOT_VALUE, Am_Formula(
                               [](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
                                   const int b = self.Get_Sibling(cc, B).Get(cc, SLOT_VALUE).AsInt();
                                   if (b == 2) {
                                       self.Get_Sibling(C).Set(SLOT_VALUE, 5);
                                       self.Destroy();
                                       throw std::runtime_error("после уничтожения");
                                   }
                                   return b;
                               },
                               "selfDestroying"))
        .Set_Single_Constraint_Mode(SLOT_VALUE, false);
    ASSERT_EQ(doomed.Get(SLOT_VALUE).AsInt(), 1);
    win::LogSink old = win::SetLogSink([](const std::string&) {});
    F(B).Set(SLOT_VALUE, 2);
    win::SetLogSink(old);
    EXPECT_TRUE(Am_Last_Edit_Failed());
    const std::string& failure = Am_Last_Edit_Failure();
    EXPECT_NE(failure.find("selfDestroying (слот " + std::to_string(SLOT_VALUE) + ","), std::string::npos) << failure;
    EXPECT_NE(failure.find("после уничтожения"), std::string::npos) << failure;
    EXPECT_FALSE(doomed.Valid());
    EXPECT_EQ(V(B), 1);
    EXPECT_EQ(V(C), 0);
}

TEST_F(Record, EditScopeBatchesAndReadsEvaluateFirst) {
    F(B).Set(SLOT_VALUE, 1);
    F(A).Set(SLOT_VALUE, twiceF);
    g_runs = 0;
    {
        Am_Edit_Scope scope;
        for (int i = 2; i <= 50; ++i) F(B).Set(SLOT_VALUE, i);
        EXPECT_EQ(g_runs, 0);          // queued, not yet run
        EXPECT_EQ(V(A), 100);          // a read evaluates it first
        EXPECT_EQ(g_runs, 1);
        F(B).Set(SLOT_VALUE, 60);
    }
    EXPECT_EQ(g_runs, 2);
    EXPECT_EQ(V(A), 120);
}

TEST_F(Record, MessageBoxFromAFormula) {
    win::ScopedRecordingMessageBoxes boxes;
    boxes.answers.push_back(win::IDCANCEL);
    F(A).Set(SLOT_MAINTAIN, Am_Formula(
                                [](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
                                    if (self.Get_Sibling(cc, B).Get(cc, SLOT_VALUE).AsInt() == 9)
                                        return win::MessageBox("Неизвестный эрготип.") == win::IDOK;
                                    return true;
                                },
                                "warns"));
    EXPECT_TRUE(boxes.shown.empty());
    F(B).Set(SLOT_VALUE, 9);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Неизвестный эрготип.");
    EXPECT_FALSE(F(A).Get(SLOT_MAINTAIN).AsBool());
}

struct Recorder : Am_Slot_Watcher {
    std::vector<std::pair<Am_Object, Am_Slot_Key>> seen;
    void Slot_Changed(const Am_Object& obj, Am_Slot_Key key) override { seen.emplace_back(obj, key); }
};

TEST_F(Record, WatchersHearOncePerEditAfterItSettles) {
    F(A).Set(SLOT_VALUE, twiceF);
    Recorder r;
    F(A).Watch(SLOT_VALUE, &r);
    F(B).Watch(SLOT_VALUE, &r);
    {
        Am_Edit_Scope scope;
        F(B).Set(SLOT_VALUE, 1);
        F(B).Set(SLOT_VALUE, 2);
        EXPECT_TRUE(r.seen.empty());
    }
    ASSERT_EQ(r.seen.size(), 2u);
    EXPECT_EQ(V(A), 4);
    r.seen.clear();
    F(B).Set(SLOT_VALUE, 2);   // no change: no notice
    EXPECT_TRUE(r.seen.empty());

    // An inherited value changing under a watched instance.
    Am_Object inst = F(C).Create();
    inst.Watch(SLOT_VALUE, &r);
    F(C).Set(SLOT_VALUE, 8);
    ASSERT_EQ(r.seen.size(), 1u);
    EXPECT_TRUE(r.seen[0].first == inst);
    r.Unwatch_All();
    F(C).Set(SLOT_VALUE, 9);
    EXPECT_EQ(r.seen.size(), 1u);
}

// A watcher that gathers: each notice, and the word that they are all given.
struct Gatherer : Am_Slot_Watcher {
    std::vector<std::string> heard;
    std::function<void()> onDone;
    void Slot_Changed(const Am_Object&, Am_Slot_Key) override { heard.push_back("changed"); }
    void Slot_Changes_Done() override
    {
        heard.push_back("done");
        if (onDone) onDone();
    }
};

// Once every notice of an edit is given, each watcher told of any hears it
// once, after its last notice; a watcher told of nothing hears nothing. What
// a watcher changes then is delivered as well, with its own word after.
TEST_F(Record, AWatcherHearsOnceThatTheNoticesOfAnEditAreAllGiven) {
    F(A).Set(SLOT_VALUE, twiceF);
    Gatherer gathering, idle, later;
    F(A).Watch(SLOT_VALUE, &gathering);
    F(B).Watch(SLOT_VALUE, &gathering);
    F(C).Watch(SLOT_VALUE, &idle);
    F(D).Watch(SLOT_VALUE, &later);
    bool wrote = false;
    gathering.onDone = [&] {
        if (wrote) return;
        wrote = true;
        F(D).Set(SLOT_VALUE, 41);
    };
    {
        Am_Edit_Scope scope;
        F(B).Set(SLOT_VALUE, 1);
        F(B).Set(SLOT_VALUE, 2);
    }
    EXPECT_EQ(gathering.heard, (std::vector<std::string>{"changed", "changed", "done"}));
    EXPECT_TRUE(idle.heard.empty());
    EXPECT_EQ(later.heard, (std::vector<std::string>{"changed", "done"}));
    EXPECT_EQ(V(D), 41);
    gathering.heard.clear();
    F(B).Set(SLOT_VALUE, 2);   // no change: nothing at all
    EXPECT_TRUE(gathering.heard.empty());
}

// A watcher that goes while the notices are given (another watcher's notice
// ends it) hears nothing more.
TEST_F(Record, AWatcherGoneDuringTheNoticesHearsNoMore) {
    for (bool goneFirst : {false, true}) {
        SCOPED_TRACE(goneFirst ? "told before it goes" : "gone before it is told");
        auto gone = std::make_unique<Gatherer>();
        Gatherer ending;
        struct Ender : Am_Slot_Watcher {
            std::function<void()> act;
            void Slot_Changed(const Am_Object&, Am_Slot_Key) override { act(); }
        } ender;
        ender.act = [&] { gone.reset(); };
        // The notices go in the order the watches were made, newest first.
        if (goneFirst) {
            F(B).Watch(SLOT_VALUE, &ender);
            F(B).Watch(SLOT_VALUE, gone.get());
        } else {
            F(B).Watch(SLOT_VALUE, gone.get());
            F(B).Watch(SLOT_VALUE, &ender);
        }
        F(B).Watch(SLOT_VALUE, &ending);
        F(B).Set(SLOT_VALUE, V(B) + 1);
        EXPECT_EQ(gone, nullptr);
        EXPECT_EQ(ending.heard, (std::vector<std::string>{"changed", "done"}));
        ender.Unwatch_All();
        ending.Unwatch_All();
    }
}

// A slot read by formulas and watched at once: its list of readers mixes
// formula edges and watcher edges. Watching twice adds nothing, unwatching
// takes the watcher's edge only (the formulas keep recomputing), and a
// formula that stops being a reader takes nothing from the watcher.
TEST_F(Record, WatchersAndFormulasShareASlot) {
    F(A).Set(SLOT_VALUE, twiceF);        // an edge before the watches
    Recorder r, other;
    F(B).Watch(SLOT_VALUE, &r);
    F(B).Watch(SLOT_VALUE, &r);          // the same watch again: one notice
    F(B).Watch(SLOT_VALUE, &other);
    F(D).Set(SLOT_VALUE, twiceF);        // an edge after the watches
    F(B).Set(SLOT_VALUE, 3);
    EXPECT_EQ(r.seen.size(), 1u);
    EXPECT_EQ(other.seen.size(), 1u);
    EXPECT_EQ(V(A), 6);
    EXPECT_EQ(V(D), 6);

    F(B).Unwatch(SLOT_VALUE, &r);
    F(B).Set(SLOT_VALUE, 4);
    EXPECT_EQ(r.seen.size(), 1u);
    EXPECT_EQ(other.seen.size(), 2u);
    EXPECT_EQ(V(A), 8);
    EXPECT_EQ(V(D), 8);

    F(A).Remove_Constraint(SLOT_VALUE);  // a formula edge goes
    F(B).Set(SLOT_VALUE, 5);
    EXPECT_EQ(other.seen.size(), 3u);
    EXPECT_EQ(V(A), 8);
    EXPECT_EQ(V(D), 10);
    other.Unwatch_All();
    F(B).Set(SLOT_VALUE, 6);
    EXPECT_EQ(other.seen.size(), 3u);
    EXPECT_EQ(V(D), 12);
}

// Tracked reads of inherited values through a chain base -> mid -> leaves
// follow every change of the chain: values, a formula on the middle
// prototype, its removal, a leaf's own value and an undone edit.
TEST(AmPrototypes, TrackedInheritedReadsFollowTheChain) {
    Am_Object base = qelIntObj.Create("base");
    Am_Object mid = base.Create("mid");
    std::vector<Am_Object> leaves;
    for (int i = 0; i < 3; ++i) leaves.push_back(mid.Create("leaf"));
    Am_Object sum = qelIntObj.Create("sum");
    sum.Set(SLOT_VALUE, Am_Formula(
                            [leaves](Am_Constraint_Context& cc, Am_Object&) -> Am_Value {
                                int total = 0;
                                for (const Am_Object& leaf : leaves) total += leaf.Get(cc, SLOT_VALUE).AsInt();
                                return total;
                            },
                            "sumOfLeaves"));
    static Am_Formula seven([](Am_Constraint_Context&, Am_Object&) -> Am_Value { return 7; }, "seven");
    const Am_Formula failing([](Am_Constraint_Context&, Am_Object&) -> Am_Value { throw std::runtime_error("сбой"); },
                             "failing");
    Am_Object spare = qelIntObj.Create("spare");
    struct Step {
        const char* name;
        std::function<void()> change;
        int sum;
    } steps[] = {
        {"the base gets a value", [&] { base.Set(SLOT_VALUE, 1); }, 3},
        {"the middle prototype overrides it", [&] { mid.Set(SLOT_VALUE, 2); }, 6},
        {"the base changes under the override", [&] { base.Set(SLOT_VALUE, 5); }, 6},
        {"a leaf sets its own value", [&] { leaves[0].Set(SLOT_VALUE, 10); }, 14},
        {"a formula on the middle prototype", [&] { mid.Set(SLOT_VALUE, seven); }, 24},
        {"the formula is detached, its value stays", [&] { mid.Remove_Constraint(SLOT_VALUE); }, 24},
        {"the middle prototype changes again", [&] { mid.Set(SLOT_VALUE, 3); }, 16},
        {"an undone edit puts the chain back",
         [&] {
             win::LogSink old = win::SetLogSink([](const std::string&) {});
             {
                 Am_Edit_Scope scope;
                 mid.Set(SLOT_VALUE, 40);
                 base.Set(SLOT_VALUE, 50);
                 spare.Set(SLOT_VALUE, failing);
             }
             win::SetLogSink(old);
             EXPECT_TRUE(Am_Last_Edit_Failed());
         },
         16},
        {"a formula on the middle prototype that reads its own prototype",
         [&] {
             Am_Edit_Scope scope;
             mid.Set_Single_Constraint_Mode(SLOT_VALUE, true);
             mid.Set(SLOT_VALUE, Am_Formula(
                                     [](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
                                         return self.Get_Prototype().Get(cc, SLOT_VALUE).AsInt() + 1;
                                     },
                                     "basePlusOne"));
         },
         10 + 7 + 7},   // the middle computes 5 + 1, each leaf without a value its own 6 + 1
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(sum.Get(SLOT_VALUE).AsInt(), step.sum);
        // Plain reads find the same places.
        int plain = 0;
        for (const Am_Object& leaf : leaves) plain += leaf.Get(SLOT_VALUE).AsInt();
        EXPECT_EQ(plain, step.sum);
    }
    sum.Destroy();
    spare.Destroy();
    for (Am_Object& leaf : leaves) leaf.Destroy();
    mid.Destroy();
    base.Destroy();
}

// Prototypes released and made again (objects may come back at the same
// addresses): each new instance reads what its own prototype gives.
TEST(AmPrototypes, APrototypeMadeAfterAnotherWasReleasedGivesItsOwnValues) {
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        Am_Object base = qelIntObj.Create("base");
        base.Set(SLOT_VALUE, round);
        Am_Object proto = round == 2 ? qelIntObj.Create("proto") : base.Create("proto");
        Am_Object inst = proto.Create("inst");
        EXPECT_EQ(inst.Get(SLOT_VALUE).AsInt(), round == 2 ? 0 : round);
        EXPECT_EQ(inst.Get(SLOT_VALUE).AsInt(), proto.Get(SLOT_VALUE).AsInt());
    }
}

// An object without instances that gains and loses a value of its own, and
// its prototype changing meanwhile: its own formula reading the key (tracked)
// sees each, and so does an instance made after the changes.
TEST(AmPrototypes, AnObjectWithoutInstancesFollowsItsOwnSettings) {
    Am_Object base = qelIntObj.Create("base");
    Am_Object lone = base.Create("lone");
    Am_Object part = qelIntObj.Create("part");
    base.Set(SLOT_VALUE, 1);
    lone.Set(SLOT_VALID, Am_Formula([](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
                             return self.Get(cc, SLOT_VALUE).AsInt() * 10;
                         },
                         "tenTimes"));
    struct Step {
        const char* name;
        std::function<void()> change;
        int valid;
    } steps[] = {
        {"inherited from the prototype", [] {}, 10},
        {"a value of its own", [&] { lone.Set(SLOT_VALUE, 2); }, 20},
        {"the prototype changes under it", [&] { base.Set(SLOT_VALUE, 3); }, 20},
        {"a part in its place", [&] { lone.Add_Part(SLOT_VALUE, part); }, 0},
        {"the part removed: the prototype's value again", [&] { lone.Remove_Part(SLOT_VALUE); }, 30},
        {"the prototype changes again", [&] { base.Set(SLOT_VALUE, 4); }, 40},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(lone.Get(SLOT_VALID).AsInt(), step.valid);
    }
    lone.Set(SLOT_VALUE, 5);
    Am_Object later = lone.Create("later");
    EXPECT_EQ(later.Get(SLOT_VALID).AsInt(), 50);
    later.Destroy();
    lone.Destroy();
    part.Destroy();
    base.Destroy();
}

// A record that installs the prototype's formula again owns it from then on:
// a later formula on the prototype no longer reaches it, outside an edit or
// inside one; an edit that fails gives the formula back to the prototype.
TEST(AmPrototypes, ReinstalledFormulaBelongsToTheInstance) {
    static Am_Formula other([](Am_Constraint_Context&, Am_Object&) -> Am_Value { return -1; }, "other");
    const Am_Formula failing([](Am_Constraint_Context&, Am_Object&) -> Am_Value { throw std::runtime_error("сбой"); },
                             "failing");
    struct Case {
        const char* name;
        bool inScope;     // the re-install inside an edit scope
        bool editFails;   // and that edit fails
        int afterProtoChange;
    } cases[] = {
        {"outside an edit", false, false, 20},
        {"inside an edit", true, false, 20},
        {"inside an edit that fails", true, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Am_Object proto = qelValueHolder.Create("proto");
        proto.Add_Part(A, qelIntObj.Create()).Add_Part(B, qelIntObj.Create());
        proto.Get_Part(A).Set(SLOT_VALUE, twiceF).Set_Single_Constraint_Mode(SLOT_VALUE, false);
        Am_Object mine = proto.Create("mine"), plain = proto.Create("plain"), spare = qelIntObj.Create("spare");
        mine.Get_Part(B).Set(SLOT_VALUE, 10);
        win::LogSink old = win::SetLogSink([](const std::string&) {});
        if (c.inScope) {
            Am_Edit_Scope scope;
            mine.Get_Part(A).Set(SLOT_VALUE, twiceF);
            if (c.editFails) spare.Set(SLOT_VALUE, failing);
        } else {
            mine.Get_Part(A).Set(SLOT_VALUE, twiceF);
        }
        win::SetLogSink(old);
        EXPECT_EQ(Am_Last_Edit_Failed(), c.editFails);
        EXPECT_EQ(mine.Get_Part(A).Get(SLOT_VALUE).AsInt(), 20);
        proto.Get_Part(A).Set(SLOT_VALUE, other);
        EXPECT_EQ(mine.Get_Part(A).Get(SLOT_VALUE).AsInt(), c.afterProtoChange);
        EXPECT_EQ(plain.Get_Part(A).Get(SLOT_VALUE).AsInt(), -1);
        mine.Get_Part(B).Set(SLOT_VALUE, 4);
        EXPECT_EQ(mine.Get_Part(A).Get(SLOT_VALUE).AsInt(), c.editFails ? -1 : 8);
        mine.Destroy();
        plain.Destroy();
        spare.Destroy();
        proto.Destroy();
    }
}

// A new instance computes the formula its nearest prototype gives for a key:
// a value (a detached formula's included) or another formula on a nearer
// prototype hides a farther formula.
TEST(AmPrototypes, NewInstancesTakeTheNearestFormula) {
    static Am_Formula own([](Am_Constraint_Context&, Am_Object& self) -> Am_Value { return self.Get_Name() == "leaf" ? 1 : 0; },
                          "own");
    static Am_Formula nearer([](Am_Constraint_Context&, Am_Object& self) -> Am_Value { return self.Get_Name() == "leaf" ? 2 : 0; },
                             "nearer");
    struct Case {
        const char* name;
        std::function<void(const Am_Object& mid)> onMid;
        int leaf;              // the leaf's value of A
        bool leafComputes;     // the leaf has a formula for A
    } cases[] = {
        {"nothing on the middle prototype", [](const Am_Object&) {}, 1, true},
        {"a value on the middle prototype", [](const Am_Object& mid) { mid.Set(A, 5); }, 5, false},
        {"another formula on the middle prototype", [](const Am_Object& mid) { mid.Set(A, nearer); }, 2, true},
        {"a formula detached from the middle prototype",
         [](const Am_Object& mid) {
             mid.Set(A, nearer);
             mid.Remove_Constraint(A);
         },
         0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Am_Object base = qelValueHolder.Create("base");
        base.Set(A, own);
        Am_Object mid = base.Create("mid");
        c.onMid(mid);
        Am_Object leaf = mid.Create("leaf");
        EXPECT_EQ(leaf.Get(A).AsInt(), c.leaf);
        EXPECT_EQ(leaf.Get_Constraint(A).Valid(), c.leafComputes);
        leaf.Destroy();
        mid.Destroy();
        base.Destroy();
    }
}

// Objects made inside an edit are not logged for undo in it; a later edit of
// them that fails is still undone in full.
TEST(AmUndo, ObjectsMadeInAnEarlierEditAreUndoneInALaterOne) {
    Am_Object rec;
    {
        Am_Edit_Scope scope;
        rec = qelValueHolder.Create("rec");
        rec.Add_Part(A, qelIntObj.Create()).Add_Part(B, qelIntObj.Create());
        rec.Get_Part(A).Set(SLOT_VALUE, 1);
        rec.Get_Part(B)
            .Set(SLOT_VALUE, Am_Formula(
                                 [](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
                                     return self.Get_Sibling(cc, A).Get(cc, SLOT_VALUE).AsInt() * 2;
                                 },
                                 "twiceA"))
            .Set_Single_Constraint_Mode(SLOT_VALUE, false);
    }
    Am_Object a = rec.Get_Part(A), b = rec.Get_Part(B);
    ASSERT_EQ(b.Get(SLOT_VALUE).AsInt(), 2);
    win::LogSink old = win::SetLogSink([](const std::string&) {});
    {
        Am_Edit_Scope scope;
        a.Set(SLOT_VALUE, 5);
        b.Set(SLOT_VALUE, 9);
        rec.Add_Part(C, qelIntObj.Create());
        a.Set(SLOT_VALID, Am_Formula([](Am_Constraint_Context&, Am_Object&) -> Am_Value { throw std::runtime_error("сбой"); },
                                     "failing"));
    }
    win::SetLogSink(old);
    EXPECT_TRUE(Am_Last_Edit_Failed());
    EXPECT_EQ(a.Get(SLOT_VALUE).AsInt(), 1);
    EXPECT_TRUE(a.Get(SLOT_VALID).AsBool());
    EXPECT_FALSE(a.Get_Constraint(SLOT_VALID).Valid());
    EXPECT_TRUE(rec.Get_Part(C).IsNull());
    EXPECT_TRUE(b.Get_Constraint(SLOT_VALUE).Valid());
    EXPECT_EQ(b.Get(SLOT_VALUE).AsInt(), 2);
    a.Set(SLOT_VALUE, 3);   // and the formula still follows its input
    EXPECT_EQ(b.Get(SLOT_VALUE).AsInt(), 6);
    rec.Destroy();
}

// Slots an edit gives objects that did not have them (a prototype's formula
// reaching its instances, a value, a mode or a formula set on an instance)
// are taken back when the edit fails: the instances read the prototype
// again, live, and the formulas that read them follow.
TEST(AmUndo, SlotsMadeByAFailedEditAreTakenBack) {
    static Am_Formula fortyF([](Am_Constraint_Context&, Am_Object&) -> Am_Value { return 40; }, "forty");
    const Am_Formula failing([](Am_Constraint_Context&, Am_Object&) -> Am_Value { throw std::runtime_error("сбой"); },
                             "failing");
    struct Case {
        const char* name;
        std::function<void(const Am_Object& proto, const Am_Object& plain)> change;
    } cases[] = {
        {"a formula on the prototype",
         [](const Am_Object& proto, const Am_Object&) {
             proto.Set(SLOT_VALUE, fortyF).Set_Single_Constraint_Mode(SLOT_VALUE, false);
         }},
        {"a value of an instance", [](const Am_Object&, const Am_Object& plain) { plain.Set(SLOT_VALUE, 9); }},
        {"the mode of an instance",
         [](const Am_Object&, const Am_Object& plain) { plain.Set_Single_Constraint_Mode(SLOT_VALUE, false); }},
        {"a formula on an instance", [](const Am_Object&, const Am_Object& plain) { plain.Set(SLOT_VALUE, fortyF); }},
        {"a formula on the prototype, then a value of an instance",
         [](const Am_Object& proto, const Am_Object& plain) {
             proto.Set(SLOT_VALUE, fortyF).Set_Single_Constraint_Mode(SLOT_VALUE, false);
             plain.Set(SLOT_VALUE, 9);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Am_Object proto = qelIntObj.Create("proto");
        proto.Set(SLOT_VALUE, 3);
        // plain has no slot for the value; read has one (a formula reads it);
        // mid has an instance of its own, read too; own sets the value itself.
        Am_Object plain = proto.Create("plain"), read = proto.Create("read"), mid = proto.Create("mid"),
                  own = proto.Create("own");
        Am_Object leaf = mid.Create("leaf");
        own.Set(SLOT_VALUE, 7);
        const std::vector<Am_Object> inherit = {plain, read, mid, leaf};
        Am_Object sum = qelIntObj.Create("sum"), spare = qelIntObj.Create("spare");
        sum.Set(SLOT_VALUE, Am_Formula(
                                [read, leaf](Am_Constraint_Context& cc, Am_Object&) -> Am_Value {
                                    return read.Get(cc, SLOT_VALUE).AsInt() + leaf.Get(cc, SLOT_VALUE).AsInt();
                                },
                                "readPlusLeaf"));
        ASSERT_EQ(sum.Get(SLOT_VALUE).AsInt(), 6);

        win::LogSink old = win::SetLogSink([](const std::string&) {});
        {
            Am_Edit_Scope scope;
            c.change(proto, plain);
            spare.Set(SLOT_VALUE, failing);
        }
        win::SetLogSink(old);
        EXPECT_TRUE(Am_Last_Edit_Failed());
        EXPECT_FALSE(proto.Get_Constraint(SLOT_VALUE).Valid());
        for (const Am_Object& o : inherit) {
            SCOPED_TRACE(o.Get_Name());
            EXPECT_EQ(o.Get(SLOT_VALUE).AsInt(), 3);
            EXPECT_FALSE(o.Is_Slot_Local(SLOT_VALUE));
            EXPECT_FALSE(o.Get_Constraint(SLOT_VALUE).Valid());
            EXPECT_TRUE(o.Get_Single_Constraint_Mode(SLOT_VALUE));
        }
        EXPECT_EQ(own.Get(SLOT_VALUE).AsInt(), 7);
        EXPECT_EQ(sum.Get(SLOT_VALUE).AsInt(), 6);

        // The prototype's value reaches them all again, and the reader follows.
        proto.Set(SLOT_VALUE, 5);
        for (const Am_Object& o : inherit) EXPECT_EQ(o.Get(SLOT_VALUE).AsInt(), 5);
        EXPECT_EQ(own.Get(SLOT_VALUE).AsInt(), 7);
        EXPECT_EQ(sum.Get(SLOT_VALUE).AsInt(), 10);
        // And so does a formula installed afterwards.
        proto.Set(SLOT_VALUE, fortyF);
        for (const Am_Object& o : inherit) EXPECT_EQ(o.Get(SLOT_VALUE).AsInt(), 40);
        EXPECT_EQ(sum.Get(SLOT_VALUE).AsInt(), 80);
        for (Am_Object o : {sum, spare, leaf, plain, read, mid, own, proto}) o.Destroy();
    }

    // The prototype destroyed after the install in the same failed edit: the
    // destroy stays, the slots its formula gave the instances go.
    Am_Object proto = qelIntObj.Create("proto");
    Am_Object plain = proto.Create("plain"), spare = qelIntObj.Create("spare");
    win::LogSink old = win::SetLogSink([](const std::string&) {});
    {
        Am_Edit_Scope scope;
        proto.Set(SLOT_VALUE, fortyF);
        proto.Destroy();
        spare.Set(SLOT_VALUE, failing);
    }
    win::SetLogSink(old);
    EXPECT_TRUE(Am_Last_Edit_Failed());
    EXPECT_TRUE(proto.IsNull());
    EXPECT_FALSE(plain.Get_Constraint(SLOT_VALUE).Valid());
    EXPECT_EQ(plain.Get(SLOT_VALUE).AsInt(), 0);   // the field prototype's further up
    plain.Destroy();
    spare.Destroy();
}

// A slot an edit first only reads or watches, then writes, is taken back
// with the rest when the edit fails: the read that made it must not count
// as the write's undo entry.
TEST(AmUndo, SlotsFirstReadThenWrittenInAFailedEditAreTakenBack) {
    const Am_Formula failing([](Am_Constraint_Context&, Am_Object&) -> Am_Value { throw std::runtime_error("сбой"); },
                             "failing");
    struct Case {
        const char* name;
        std::function<void(const Am_Object& inst, const Am_Object& reader, Am_Slot_Watcher* watcher)> first;
    } cases[] = {
        {"a formula reads it",
         [](const Am_Object& inst, const Am_Object& reader, Am_Slot_Watcher*) {
             reader.Set(SLOT_VALUE, Am_Formula(
                                        [inst](Am_Constraint_Context& cc, Am_Object&) -> Am_Value {
                                            return inst.Get(cc, SLOT_VALUE).AsInt() + 1;
                                        },
                                        "instPlusOne"));
         }},
        {"a watcher watches it",
         [](const Am_Object& inst, const Am_Object&, Am_Slot_Watcher* watcher) { inst.Watch(SLOT_VALUE, watcher); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Am_Object proto = qelIntObj.Create("proto");
        proto.Set(SLOT_VALUE, 3);
        Am_Object inst = proto.Create("inst"), reader = qelIntObj.Create("reader"), spare = qelIntObj.Create("spare");
        Recorder watcher;
        win::LogSink old = win::SetLogSink([](const std::string&) {});
        {
            Am_Edit_Scope scope;
            c.first(inst, reader, &watcher);
            inst.Set(SLOT_VALUE, 9);
            spare.Set(SLOT_VALUE, failing);
        }
        win::SetLogSink(old);
        EXPECT_TRUE(Am_Last_Edit_Failed());
        EXPECT_EQ(inst.Get(SLOT_VALUE).AsInt(), 3);
        EXPECT_FALSE(inst.Is_Slot_Local(SLOT_VALUE));
        // It inherits again: the prototype's next value reaches it.
        proto.Set(SLOT_VALUE, 5);
        EXPECT_EQ(inst.Get(SLOT_VALUE).AsInt(), 5);
        watcher.Unwatch_All();
        for (Am_Object o : {spare, reader, inst, proto}) o.Destroy();
    }
}

// Destroying a subtree recomputes the formulas outside it that read into it,
// once, and runs none of the formulas inside it.
TEST(AmDestroy, OnlyReadersOutsideTheDestroyedSubtreeRecompute) {
    Am_Object rec = qelValueHolder.Create("rec");
    rec.Add_Part(A, qelIntObj.Create()).Add_Part(B, qelIntObj.Create());
    rec.Get_Part(A).Set(SLOT_VALUE, 4);
    int inside = 0, outside = 0;
    rec.Get_Part(B).Set(SLOT_VALUE, Am_Formula(
                                        [&inside](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
                                            ++inside;
                                            return self.Get_Sibling(cc, A).Get(cc, SLOT_VALUE).AsInt() * 2;
                                        },
                                        "inside"));
    Am_Object reader = qelIntObj.Create("reader");
    Am_Object field = rec.Get_Part(B);
    reader.Set(SLOT_VALUE, Am_Formula(
                               [&outside, field](Am_Constraint_Context& cc, Am_Object&) -> Am_Value {
                                   ++outside;
                                   return field.Get(cc, SLOT_VALUE).AsInt() + 1;
                               },
                               "outside"));
    ASSERT_EQ(reader.Get(SLOT_VALUE).AsInt(), 9);
    inside = outside = 0;
    rec.Destroy();
    EXPECT_EQ(inside, 0);
    EXPECT_EQ(outside, 1);
    EXPECT_EQ(reader.Get(SLOT_VALUE).AsInt(), 1);
    reader.Destroy();
}

// A reader made after another was destroyed (it may take over the same
// engine cells) depends on what it reads like any other: each round's reader
// follows the source.
TEST(AmDestroy, AReaderMadeAfterADestroyedOneFollowsItsSources) {
    Am_Object source = qelIntObj.Create("source");
    source.Set(SLOT_VALUE, 1);
    Am_Formula reads([source](Am_Constraint_Context& cc, Am_Object&) -> Am_Value {
        return source.Get(cc, SLOT_VALUE).AsInt() * 10;
    }, "reads");
    for (int round = 2; round < 6; ++round) {
        Am_Object reader = qelIntObj.Create("reader");
        reader.Set(SLOT_VALUE, reads);
        EXPECT_EQ(reader.Get(SLOT_VALUE).AsInt(), (round - 1) * 10);
        source.Set(SLOT_VALUE, round);
        EXPECT_EQ(reader.Get(SLOT_VALUE).AsInt(), round * 10) << "round " << round;
        reader.Destroy();
    }
    source.Destroy();
}

}} // namespace

namespace { namespace TAVIK_TEST_FILE {

// Tracked part reads: the reader recomputes whenever the part under the key it
// read changes, whichever way; a part under another key does not make it run
// (keys that share their low bits with it, 34 and 66, may, with the same value).
TEST(AmParts, TrackedPartReadsFollowEveryChangeOfThatPart) {
    static int runs = 0;
    static Am_Formula readB([](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
        ++runs;
        Am_Object b = self.Get_Sibling(cc, B);
        return b.Valid() ? b.Get(cc, SLOT_VALUE).AsInt() : -1;
    }, "readB");
    auto part = [](int v) { return qelIntObj.Create().Set(SLOT_VALUE, v); };
    struct Case {
        const char* name;
        std::function<void(const Am_Object& rec)> change;
        int value;    // the reader's value after the change
        int reruns;   // the reader ran again: 1 yes, 0 no, -1 either
    } cases[] = {
        {"a part added under the key", [&](const Am_Object& rec) { rec.Add_Part(B, part(7)); }, 7, 1},
        {"the part replaced", [&](const Am_Object& rec) { rec.Add_Part(B, part(3)).Add_Part(B, part(8)); }, 8, 1},
        {"the part removed", [&](const Am_Object& rec) { rec.Add_Part(B, part(3)).Remove_Part(B); }, -1, 1},
        {"the part destroyed", [&](const Am_Object& rec) { rec.Add_Part(B, part(3)).Get_Part(B).Destroy(); }, -1, 1},
        {"the key given a plain value", [&](const Am_Object& rec) { rec.Add_Part(B, part(3)).Set(B, 4); }, -1, 1},
        {"the part moved to another owner",
         [&](const Am_Object& rec) {
             rec.Add_Part(B, part(3));
             qelValueHolder.Create("other").Add_Part(1, rec.Get_Part(B));
         },
         -1, 1},
        {"a part under another key", [&](const Am_Object& rec) { rec.Add_Part(C, part(1)).Remove_Part(C); }, -1, 0},
        {"parts under keys sharing the low bits", [&](const Am_Object& rec) { rec.Add_Part(34, part(2)).Add_Part(66, part(3)); }, -1,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Am_Object rec = qelValueHolder.Create("rec");
        rec.Add_Part(A, qelIntObj.Create());
        rec.Get_Part(A).Set(SLOT_VALUE, readB);
        ASSERT_EQ(rec.Get_Part(A).Get(SLOT_VALUE).AsInt(), -1);
        runs = 0;
        c.change(rec);
        EXPECT_EQ(rec.Get_Part(A).Get(SLOT_VALUE).AsInt(), c.value);
        if (c.reruns >= 0) {
            EXPECT_EQ(runs > 0, c.reruns == 1);
        }
        rec.Destroy();
    }
}

// What Create gives an instance follows the prototype's present layout: a
// part or formula added to a prototype (or to a part of it, or to a prototype
// further up) after instances were made reaches every later instance, and a
// prototype's formula and values still reach the earlier instances that have
// no value of their own.
TEST(AmPrototypes, LaterInstancesFollowThePrototypesPresentLayout) {
    static Am_Formula tenF([](Am_Constraint_Context&, Am_Object&) -> Am_Value { return 10; }, "ten");
    static Am_Formula twentyF([](Am_Constraint_Context&, Am_Object&) -> Am_Value { return 20; }, "twenty");
    Am_Object base = qelValueHolder.Create("base");
    Am_Object proto = base.Create("proto");
    proto.Add_Part(A, qelIntObj.Create());
    Am_Object first = proto.Create("first");

    proto.Add_Part(B, qelIntObj.Create());
    proto.Get_Part(A).Set(SLOT_VALUE, tenF);
    base.Set(C, twentyF);
    Am_Object second = proto.Create("second");
    EXPECT_EQ(second.Get_Part_Keys(), (std::vector<Am_Slot_Key>{A, B}));
    EXPECT_EQ(second.Get_Part(A).Get(SLOT_VALUE).AsInt(), 10);
    EXPECT_TRUE(second.Get_Part(A).Get_Constraint(SLOT_VALUE).Valid());
    EXPECT_EQ(second.Get(C).AsInt(), 20);
    // The earlier instance: no new part, the formulas all the same.
    EXPECT_TRUE(first.Get_Part(B).IsNull());
    EXPECT_EQ(first.Get_Part(A).Get(SLOT_VALUE).AsInt(), 10);
    EXPECT_EQ(first.Get(C).AsInt(), 20);

    // A value on the prototype hides the formula further up, for both; a
    // replaced part and a removed one show in the next instance only.
    proto.Set(C, 5);
    proto.Add_Part(A, qelBoolObj.Create());
    proto.Remove_Part(B);
    Am_Object third = proto.Create("third");
    EXPECT_EQ(third.Get(C).AsInt(), 5);
    EXPECT_FALSE(third.Get_Constraint(C).Valid());
    EXPECT_EQ(first.Get(C).AsInt(), 5);
    EXPECT_EQ(second.Get(C).AsInt(), 5);
    EXPECT_EQ(third.Get_Part_Keys(), (std::vector<Am_Slot_Key>{A}));
    EXPECT_TRUE(third.Get_Part(A).Is_Instance_Of(qelBoolObj));
    EXPECT_TRUE(second.Get_Part(A).Is_Instance_Of(qelIntObj));

    // A part of the prototype destroyed is not given to the next instance.
    proto.Get_Part(A).Destroy();
    EXPECT_TRUE(proto.Create("fourth").Get_Part_Keys().empty());
    for (Am_Object o : {first, second, third, proto, base}) o.Destroy();
}

// A plain part of a prototype that gets an extension after instances were
// made is no longer plain: the next instance's part shares the extension and
// the extension hears of it; an undone edit takes the extension back.
TEST(AmPrototypes, APartGivenAnExtensionLaterReachesLaterInstances) {
    struct Counting : Am_Object_Ext {
        int Kind() const override { return 77; }
        void Instance_Created(const Am_Object&, const Am_Object&) override { ++made; }
        int made = 0;
    };
    Am_Object proto = qelValueHolder.Create("proto");
    proto.Add_Part(A, qelIntObj.Create());
    Am_Object first = proto.Create("first");
    EXPECT_EQ(first.Get_Part(A).Get_Ext_Kind(), 0);

    auto ext = std::make_shared<Counting>();
    proto.Get_Part(A).Set_Ext(ext);
    Am_Object second = proto.Create("second");
    EXPECT_EQ(second.Get_Part(A).Get_Ext_Kind(), 77);
    EXPECT_EQ(ext->made, 1);

    static Am_Formula failF([](Am_Constraint_Context&, Am_Object&) -> Am_Value { throw std::runtime_error("x"); },
                            "fail");
    {
        Am_Edit_Scope scope;
        proto.Get_Part(A).Set_Ext(nullptr);
        proto.Set(B, failF);
    }
    EXPECT_TRUE(Am_Last_Edit_Failed());
    EXPECT_EQ(proto.Get_Part(A).Get_Ext_Kind(), 77);
    EXPECT_EQ(proto.Create("third").Get_Part(A).Get_Ext_Kind(), 77);
    EXPECT_EQ(ext->made, 2);
    for (Am_Object o : {first, second, proto}) o.Destroy();
}

}} // namespace
