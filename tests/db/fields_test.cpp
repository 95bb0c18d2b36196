// List fields and ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/db/db.h"
#include "tests/db/value_print.h"
#include "platform/win/msgbox.h"


namespace { namespace TAVIK_TEST_FILE {

// Items keep their types, so one list can mix texts and numbers.
Am_Value_List Items(std::initializer_list<Am_Value> values) {
    Am_Value_List l;
    for (const Am_Value& v : values) l.Add(v);
    return l;
}

// Indexes count from 1, and 0 means no selection. An empty list made with index 0 has the empty
// text as its value, not a null value.
TEST(ListField, MakeSelectsTheInitialItem) {
    CDbListInfo l = CDbListInfo::Make(Items({"Базов.", "Практич.", "Универсальн."}), 2);
    EXPECT_TRUE(CDbListInfo::Is(l));
    EXPECT_EQ(l.GetIndex(), 2);
    EXPECT_EQ(l.GetValue(), Am_Value("Практич."));
    EXPECT_EQ(l.GetCount(), 3);
    EXPECT_TRUE(l.Get(SLOT_APPLICABLE).AsBool());
    EXPECT_TRUE(l.Get(SLOT_VALID).AsBool());
    CDbListInfo none = CDbListInfo::Make(Items({}), 0);
    EXPECT_EQ(none.GetIndex(), 0);
    EXPECT_EQ(none.GetValue(), Am_Value(""));
    EXPECT_FALSE(CDbListInfo::Is(qelIntObj.Create()));
    l.Destroy();
    none.Destroy();
}

// SetIndex, raw 907 writes and direct 908 writes.
TEST(ListField, IndexAndValueRules) {
    // Each case runs on its own list with the second of four items selected, so the expected index
    // and value show the effect of one operation only.
    struct Case {
        const char* name;
        std::function<bool(const CDbListInfo&)> act;   // returns what the call returns (true for raw writes)
        bool result;
        int index;
        Am_Value value;
    };
    // SetIndex checks the range and leaves the selection alone when it refuses. Raw writes are not
    // checked: index 5 of a four-item list stays 5, with an empty value. Writing the value looks
    // up the first equal item, so "a" gives 1 and not 4, and a text that is no item is kept with
    // index 0. When the choices change, the index stays and the value follows: index 2 now reads
    // "y".
    std::vector<Case> cases = {
        {"SetIndex 3", [](const CDbListInfo& l) { return l.SetIndex(3); }, true, 3, Am_Value("c")},
        {"SetIndex 0 refused", [](const CDbListInfo& l) { return l.SetIndex(0); }, false, 2, Am_Value("b")},
        {"SetIndex 5 refused", [](const CDbListInfo& l) { return l.SetIndex(5); }, false, 2, Am_Value("b")},
        {"raw 907 = 5 (beyond)", [](const CDbListInfo& l) { l.Set(SLOT_LIST_INDEX, 5); return true; }, true, 5, Am_Value("")},
        {"raw 907 = 0", [](const CDbListInfo& l) { l.Set(SLOT_LIST_INDEX, 0); return true; }, true, 0, Am_Value("")},
        {"908 = an item", [](const CDbListInfo& l) { l.Set(SLOT_VALUE, "c"); return true; }, true, 3, Am_Value("c")},
        {"908 = first of two equal", [](const CDbListInfo& l) { l.Set(SLOT_VALUE, "a"); return true; }, true, 1, Am_Value("a")},
        {"908 = not an item", [](const CDbListInfo& l) { l.Set(SLOT_VALUE, "zz"); return true; }, true, 0, Am_Value("zz")},
        {"RemoveSelection", [](const CDbListInfo& l) { l.RemoveSelection(); return true; }, true, 0, Am_Value("")},
        {"GoToStart", [](const CDbListInfo& l) { return l.GoToStart(); }, true, 1, Am_Value("a")},
        {"choices change under the index",
         [](const CDbListInfo& l) { l.Set(SLOT_CHOICE_LIST, Items({"x", "y"})); return true; }, true, 2, Am_Value("y")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDbListInfo l = CDbListInfo::Make(Items({"a", "b", "c", "a"}), 2);
        EXPECT_EQ(c.act(l), c.result);
        EXPECT_EQ(l.GetIndex(), c.index);
        EXPECT_EQ(l.GetValue(), c.value);
        l.Destroy();
    }
}

TEST(ListField, GetIndexForValue) {
    // Two equal texts, one that differs only in case, and two numbers: the first match wins, case
    // counts, and so does the type of a number.
    CDbListInfo l = CDbListInfo::Make(Items({"Нет", 800, 900, "Нет", "нет"}), 1);
    struct Case {
        Am_Value value;
        int index;
    } cases[] = {
        {Am_Value("Нет"), 1}, {Am_Value("нет"), 5}, {Am_Value(900), 3},
        {Am_Value(900L), 0},   // another tag is another value
        {Am_Value("Нет "), 0}, {Am_Value(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(l.GetIndexForValue(c.value, false, true), c.index);
    // An int list: the value is the item itself.
    l.SetIndex(2);
    EXPECT_EQ(l.GetValue(), Am_Value(800));
    l.Destroy();
}

// A formula on 906 that sets 907 while it computes; a formula on 907 that
// stays installed through user choices.
TEST(ListField, FormulasOnChoicesAndIndex) {
    // Field 1 holds a count and field 2 is a list whose choices are computed from that count.
    Am_Object holder = qelValueHolder.Create();
    holder.Add_Part(1, qelIntObj.Create()).Add_Part(2, CDbListInfo::Make(Items({}), 0));
    CDbListInfo l(holder.Get_Part(2));
    l.Set(SLOT_CHOICE_LIST, Am_Formula(
                                [](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
                                    // Read through the constraint context, which makes the choices
                                    // depend on the count and so recompute when it changes.
                                    int n = self.Get_Sibling(cc, 1).Get(cc, SLOT_VALUE).AsInt();
                                    Am_Value_List items;
                                    for (int i = 1; i <= n; ++i) items.Add(std::to_string(i * 10));
                                    // Written raw, because the new items are not in place yet
                                    // while the formula runs and SetIndex refuses an index beyond
                                    // the entries.
                                    self.Set(SLOT_LIST_INDEX, n);   // select the last while computing
                                    return items;
                                },
                                "tens"))
        .Set_Single_Constraint_Mode(SLOT_CHOICE_LIST, false);
    // The items become 10, 20 and 30 and the formula selects the third, so the value is "30". With
    // a count of 2 the same path ends at "20".
    holder.Get_Part(1).Set(SLOT_VALUE, 3);
    EXPECT_EQ(l.GetCount(), 3);
    EXPECT_EQ(l.GetIndex(), 3);
    EXPECT_EQ(l.GetValue(), Am_Value("30"));
    holder.Get_Part(1).Set(SLOT_VALUE, 2);
    EXPECT_EQ(l.GetValue(), Am_Value("20"));
    holder.Destroy();
}

// ---------------------------------------------------------------- ranges

// Test methods in the manner of the system's custom ranges.
void OffIndexToVal(CDbRange& range, int index, Am_Value& out, int) {
    // Entry 1 is the text, and the numbers start at entry 2. With step 5, entry 2 is 1 * 5 = 5 and
    // entry 128 is 127 * 5 = 635.
    out = index == 1 ? Am_Value("Выкл.") : Am_Value((index - 1) * range.GetStep().AsInt());
}
// The inverse of OffIndexToVal: it returns the entry number, not just a yes, and 0 when the value
// is not in the range. For 120 with step 5 that is 120 / 5 + 1 = 25.
int OffIsValInRange(const Am_Value&, const Am_Value& max, const Am_Value& step, const Am_Value& v, int, int,
                    const Am_Value&, const Am_Value&) {
    if (v.IsString()) return v.Text() == "Выкл." ? 1 : 0;
    long x = v.AsLong();
    // Zero is refused as well, since the lowest entry is the text and the numbers begin at one
    // step.
    if (!v.IsIntegral() || x <= 0 || x > max.AsLong() || x % step.AsLong() != 0) return 0;
    return static_cast<int>(x / step.AsLong() + 1);
}
// Decides how typed text is converted. One character that is not a digit makes the whole a string.
// Empty text never enters the loop and counts as a number, which is why it converts to 0.
int OffDataType(CDbRange&, const std::string& text) {
    if (text == "Выкл.") return Am_STRING;
    for (char ch : text)
        if (ch < '0' || ch > '9') return Am_STRING;
    return Am_LONG;
}
// Counts one entry per step and one for the text: 635 / 5 + 1 = 128. Both limits are read through
// the context, so the count follows a change to either.
Am_Value OffMaxIndex(Am_Constraint_Context& cc, Am_Object& self) {
    return self.Get(cc, SLOT_RANGE_MAX).AsInt() / self.Get(cc, SLOT_RANGE_STEP).AsInt() + 1;
}
// This wrapper must stand before the object that takes its address. Objects in one file are
// constructed from top to bottom, and MakeKind uses them only once the tests run.
Am_Method_Wrapper offIndexWrapper(qelIndexToValue::qelIndexToValue_ID, OffIndexToVal, "offIndexToVal");
qelIndexToValue offIndexToVal(&offIndexWrapper, OffIndexToVal);
qelIsValueInRange offIsValInRange(OffIsValInRange, "offIsValInRange");
qelGetDataTypeForHybridRange offDataType(OffDataType, "offDataType");
Am_Formula offMaxIndex(OffMaxIndex, "offMaxIndex");

// A frequency-like range: 12.5 kHz grid in hertz; the index only gives the
// direction (p = 918, i = the requested index, n = 921).
long Hz(double mhz, int decimals) { return static_cast<long>(mhz * std::pow(10.0, decimals) + 0.5); }
// Works out the next value from the current one and does not look up entry i. The index serves
// only to tell up from down.
void FreqIndexToVal(CDbRange& range, int i, Am_Value& out, int) {
    const int dec = range.GetDecimals();
    const double s = std::pow(10.0, dec);
    long lo = Hz(range.GetMin().AsDouble(), dec), hi = Hz(range.GetMax().AsDouble(), dec);
    long cur = Hz(range.GetValue().AsDouble(), dec);
    int p = range.GetCurIndex(), n = range.GetMaxIndex();
    // FreqIsValInRange gives 1 for a value on the grid, so the current index is 1 or 0 and a
    // request for a higher index means up. The one exception is a step down from 1 that wraps to
    // the last index, which would otherwise look like a step up.
    bool up = (p == 1 && i == n) ? false : p < i;
    long r;
    // 12.5 kHz when the value is in megahertz with 6 decimals, as MakeKind sets it up.
    const long g = 12500;
    // At a limit the result is the other limit with wrap, or the same limit without it. In
    // between, division cuts to the grid. From 150003000, up gives 12001 * 12500 = 150012500 and
    // down gives 12000 * 12500 = 150000000. The 1 taken off going down matters on the grid:
    // 150050000 is exactly 12004 steps and would otherwise stay where it is.
    if (up && cur >= hi)
        r = range.GetWrap() ? lo : hi;
    else if (!up && cur <= lo)
        r = range.GetWrap() ? hi : lo;
    else
        r = up ? ((cur + g) / g) * g : ((cur - 1) / g) * g;
    out = Am_Value(static_cast<double>(r) / s);
}
// Answers 1 or 0 instead of an entry number, so the current index of such a range says only
// whether the value is on the grid and within the limits.
int FreqIsValInRange(const Am_Value& lo, const Am_Value& hi, const Am_Value&, const Am_Value& v, int dec, int,
                     const Am_Value&, const Am_Value&) {
    if (!v.IsDouble()) return 0;
    long x = Hz(v.AsDouble(), dec);
    return (x >= Hz(lo.AsDouble(), dec) && x <= Hz(hi.AsDouble(), dec) && x % 12500 == 0) ? 1 : 0;
}
// Gives back what its own slot holds, read without the context so that the formula does not depend
// on itself. The count written by MakeKind therefore stays.
Am_Value FreqMaxIndex(Am_Constraint_Context&, Am_Object& self) { return self.Get(SLOT_RANGE_MAX_INDEX); }
qelIndexToValue freqIndexToVal(FreqIndexToVal, "freqIndexToVal");
qelIsValueInRange freqIsValInRange(FreqIsValInRange, "freqIsValInRange");
Am_Formula freqMaxIndex(FreqMaxIndex, "freqMaxIndex");

// Makes a new range on each call, which the caller must destroy. The plain kind has 21 entries and
// starts at 50, its entry 11; the hybrid starts at 5, its entry 2.
CDbRange MakeKind(const std::string& kind, bool wrap) {
    if (kind == "plain") return CDbRange::Make(Am_Value(0), Am_Value(100), Am_Value(50), Am_Value(5), 0, wrap ? 1 : 0, nullptr, 0);
    if (kind == "hybrid")
        return CDbRange::Make(Am_Value("Выкл."), Am_Value(635), Am_Value(5), offMaxIndex, offIndexToVal, offIsValInRange, 0,
                              offDataType, wrap ? 1 : 0, nullptr, Am_Value(5), 0, Am_Value(0), 0);
    CDbRange r = CDbRange::Make(Am_Value(150.0), Am_Value(150.1), Am_Value(150.0), freqMaxIndex, freqIndexToVal,
                                freqIsValInRange, 6, wrap ? 1 : 0, nullptr, Am_Value(1), 0, Am_Value(0), 0);
    // Any count well above 1 serves here. The current index is at most 1, so it is never the last
    // entry, and the upper end is left to FreqIndexToVal.
    r.Set(SLOT_RANGE_MAX_INDEX, 99);
    return r;
}

TEST(Range, EntriesAndTheCurrentIndex) {
    CDbRange plain = MakeKind("plain", false);
    EXPECT_EQ(plain.GetMaxIndex(), 21);
    EXPECT_EQ(plain.GetCurIndex(), 11);
    // The value is kept as written although no entry matches it, and the index becomes 0.
    plain.SetValue(7);                       // off the grid
    EXPECT_EQ(plain.GetCurIndex(), 0);
    // With step 1 the same 7 is an entry again, number 7 / 1 + 1 = 8, although nobody wrote the
    // value or the index.
    plain.Set(SLOT_RANGE_STEP, 1);           // the grid changes: 918 follows
    EXPECT_EQ(plain.GetCurIndex(), 8);
    Am_Value v;
    EXPECT_TRUE(plain.IndexToValue(1, v));
    EXPECT_EQ(v, Am_Value(0));
    // Entries start at 1, so 0 is refused.
    EXPECT_FALSE(plain.IndexToValue(0, v));

    CDbRange hybrid = MakeKind("hybrid", false);
    EXPECT_EQ(hybrid.GetMaxIndex(), 128);
    EXPECT_TRUE(hybrid.IsHybrid());
    EXPECT_EQ(hybrid.GetCurIndex(), 2);
    hybrid.SetValue("Выкл.");
    EXPECT_EQ(hybrid.GetCurIndex(), 1);
    EXPECT_TRUE(hybrid.IndexToValue(128, v));
    EXPECT_EQ(v, Am_Value(635));

    CDbRange dbl = CDbRange::Make(Am_Value(0.1), Am_Value(10.0), Am_Value(0.6), Am_Value(0.1), 1, 1, nullptr, 0);
    // From 0.1 to 10.0 in steps of 0.1 there are 100 entries, and 0.6 is the sixth. The steps are
    // not exact in binary, so the count and the index must not lose an entry to rounding.
    EXPECT_EQ(dbl.GetMaxIndex(), 100);
    EXPECT_EQ(dbl.GetCurIndex(), 6);
    EXPECT_TRUE(dbl.IndexToValue(100, v));
    EXPECT_DOUBLE_EQ(v.AsDouble(), 10.0);
    EXPECT_EQ(dbl.GetDecimals(), 1);
    EXPECT_TRUE(dbl.GetWrap());

    Am_Value out;
    EXPECT_TRUE(plain.GetValue(out));
    // A range without an object behind it reports failure through the result.
    EXPECT_FALSE(CDbRange().GetValue(out));
    // The loop copies only handles, and Destroy reaches the objects behind them.
    for (CDbRange r : {plain, hybrid, dbl}) r.Destroy();
}

// Spin: kinds x direction x at the ends x wrap.
TEST(Range, SpinTable) {
    struct Case {
        const char* kind;
        bool wrap;
        Am_Value start;
        bool up;
        bool stepped;
        Am_Value end;
    };
    // Without wrap, the plain and hybrid kinds report no step at an end. The frequency kind
    // reports a step even where the value stays at the top, since its current index 1 is far from
    // the last one. Off the grid the index is 0, so going up asks for entry 1: the plain range
    // jumps from 7 to 0, not to 10.
    const Case cases[] = {
        {"plain", false, Am_Value(50), true, true, Am_Value(55)},
        {"plain", false, Am_Value(50), false, true, Am_Value(45)},
        {"plain", false, Am_Value(100), true, false, Am_Value(100)},
        {"plain", true, Am_Value(100), true, true, Am_Value(0)},
        {"plain", false, Am_Value(0), false, false, Am_Value(0)},
        {"plain", true, Am_Value(0), false, true, Am_Value(100)},
        {"plain", false, Am_Value(7), true, true, Am_Value(0)},       // off the grid: up asks entry 1
        {"hybrid", false, Am_Value("Выкл."), true, true, Am_Value(5)},
        {"hybrid", false, Am_Value("Выкл."), false, false, Am_Value("Выкл.")},
        {"hybrid", true, Am_Value("Выкл."), false, true, Am_Value(635)},
        {"hybrid", false, Am_Value(635), true, false, Am_Value(635)},
        {"hybrid", true, Am_Value(635), true, true, Am_Value("Выкл.")},
        {"hybrid", false, Am_Value(10), false, true, Am_Value(5)},
        {"freq", true, Am_Value(150.05), true, true, Am_Value(150.0625)},
        {"freq", true, Am_Value(150.05), false, true, Am_Value(150.0375)},
        {"freq", true, Am_Value(150.1), true, true, Am_Value(150.0)},     // wraps at the top
        {"freq", false, Am_Value(150.1), true, true, Am_Value(150.1)},    // stays at the top
        {"freq", true, Am_Value(150.0), false, true, Am_Value(150.1)},    // wraps at the bottom
        {"freq", true, Am_Value(150.003), true, true, Am_Value(150.0125)}, // off grid (918 = 0) going up
        {"freq", true, Am_Value(150.003), false, true, Am_Value(150.0)},   // and going down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kind << " wrap=" << c.wrap << " from " << c.start.AsString()
                                          << (c.up ? " up" : " down"));
        CDbRange r = MakeKind(c.kind, c.wrap);
        r.SetValue(c.start);
        EXPECT_EQ(r.Spin(c.up), c.stepped);
        Am_Value got = r.GetValue();
        // A frequency is divided back out of whole units, so it is compared with a small
        // tolerance; the other kinds must match exactly, type included.
        if (c.end.IsDouble())
            EXPECT_NEAR(got.AsDouble(), c.end.AsDouble(), 1e-9);
        else
            EXPECT_EQ(got, c.end);
        r.Destroy();
    }
}

// Covers only the conversion of text, not whether the result is in the range: the hybrid kind
// turns "12a" into a string value and reports success, though no entry has that text.
TEST(Range, ValueFromText) {
    CDbRange plain = MakeKind("plain", false);
    CDbRange hybrid = MakeKind("hybrid", false);
    CDbRange freq = MakeKind("freq", false);
    struct Case {
        CDbRange* range;
        const char* text;
        bool ok;
        Am_Value value;
    } cases[] = {
        {&plain, "35", true, Am_Value(35)},     {&plain, " 35 ", true, Am_Value(35)},
        {&plain, "3x", false, Am_Value()},      {&plain, "", false, Am_Value()},
        {&plain, "99999999999", false, Am_Value()},
        {&hybrid, "Выкл.", true, Am_Value("Выкл.")}, {&hybrid, "120", true, Am_Value(120L)},
        {&hybrid, "", true, Am_Value(0L)},      {&hybrid, "12a", true, Am_Value("12a")},
        {&freq, "150.0125", true, Am_Value(150.0125)}, {&freq, "150,0125", false, Am_Value()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts empty for each case, so the comparison also shows that a failed conversion leaves
        // nothing behind.
        Am_Value v;
        EXPECT_EQ(c.range->ValueFromText(c.text, v), c.ok);
        EXPECT_EQ(v, c.value);
    }
    // The hybrid range asks its own function and gets a long, while the plain range stays with
    // int.
    EXPECT_EQ(hybrid.GetDataType("12"), Am_LONG);
    EXPECT_EQ(plain.GetDataType("12"), Am_INT);
    for (CDbRange r : {plain, hybrid, freq}) r.Destroy();
}

// A grid formula on 4007 keeps the value on the grid through SetValue.
TEST(Range, GridFormulaPullsValuesBack) {
    CDbRange r = MakeKind("plain", false);
    r.Set(SLOT_MAINTAIN_RANGE_VALUE, Am_Formula(
                                         [](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
                                             CDbRange range(self);
                                             int v = self.Get(cc, SLOT_VALUE).AsInt();
                                             // Rounds to the nearest multiple of 5 and then limits
                                             // to 0 through 100: 12 gives 14 / 5 * 5 = 10, and 107
                                             // gives 105, which is cut to 100.
                                             int snapped = std::min(100, std::max(0, (v + 2) / 5 * 5));
                                             // This write changes the value the formula depends
                                             // on, so it is made only when there is something to
                                             // correct. On the next run 10 snaps to 10 and the
                                             // chain ends.
                                             if (snapped != v) range.SetValue(snapped);
                                             return true;
                                         },
                                         "maintainGrid"));
    r.SetValue(12);
    EXPECT_EQ(r.GetValue(), Am_Value(10));
    // Entry 3, from 10 / 5 + 1: the index belongs to the corrected value and not to the 12 that
    // was written.
    EXPECT_EQ(r.GetCurIndex(), 3);
    r.SetValue(107);
    EXPECT_EQ(r.GetValue(), Am_Value(100));
    r.Destroy();
}

// The number of entries of a plain range in records: each record counts from
// the limits it reads, the prototype's until it sets its own, and an undone
// edit takes the count back with the limits.
TEST(Range, StandardGridCountInEveryRecord) {
    Am_Object proto = qelValueHolder.Create("Запись");
    proto.Add_Part(1, CDbRange::Make(Am_Value(0), Am_Value(100), Am_Value(50), Am_Value(5), 0, 0, nullptr, 0));
    CDbRecSet set = CDbRecSet::Make(2, 4, proto, "записи");
    CDbRange protoRange(proto.Get_Part(1));
    // Fetches the range by record number on each call, so every check reads the record as it is
    // then.
    auto range = [&](int i) { return CDbRange(set.GetRecord(i).Get_Part(1)); };
    EXPECT_EQ(range(1).GetMaxIndex(), 21);

    // Neither record has limits of its own yet, so both count 50 / 5 + 1 = 11.
    protoRange.Set(SLOT_RANGE_MAX, 50);
    EXPECT_EQ(range(1).GetMaxIndex(), 11);
    EXPECT_EQ(range(2).GetMaxIndex(), 11);
    // The step now belongs to record 2 alone, which counts 50 / 10 + 1 = 6, while record 1 and the
    // prototype keep 11.
    range(2).Set(SLOT_RANGE_STEP, 10);
    EXPECT_EQ(range(2).GetMaxIndex(), 6);
    EXPECT_EQ(range(1).GetMaxIndex(), 11);
    EXPECT_EQ(protoRange.GetMaxIndex(), 11);
    // Record 1 is back at 21. Record 2 combines the new maximum with its own step: 100 / 10 + 1 =
    // 11.
    protoRange.Set(SLOT_RANGE_MAX, 100);
    EXPECT_EQ(range(1).GetMaxIndex(), 21);
    EXPECT_EQ(range(2).GetMaxIndex(), 11);   // its own step, the prototype's max
    // A record added later reads the prototype's limits as they are now, not as they were when the
    // set was made.
    ASSERT_TRUE(set.AddRecordsAtEnd(1));
    EXPECT_EQ(range(3).GetMaxIndex(), 21);

    // A count formula installed on a record stays in charge of its count.
    range(1).Set(SLOT_RANGE_MAX_INDEX, Am_Formula([](Am_Constraint_Context&, Am_Object&) -> Am_Value { return 7; },
                                                  "sevenEntries"));
    range(1).Set(SLOT_RANGE_MAX, 30);
    EXPECT_EQ(range(1).GetMaxIndex(), 7);

    // A throwing formula undoes the limit and the count with it.
    Am_Object trigger = qelIntObj.Create();
    CDbRange third = range(3);
    // Harmless when installed, because the trigger still holds 0. Once it holds 1, the formula
    // first widens the range and then throws, so there is a finished write to take back; had it
    // stayed, the count would be 200 / 5 + 1 = 41.
    trigger.Set(SLOT_MAINTAIN, Am_Formula(
                                   [third](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
                                       if (self.Get(cc, SLOT_VALUE).AsInt() > 0) {
                                           third.Set(SLOT_RANGE_MAX, 200);
                                           throw std::runtime_error("отказ");
                                       }
                                       return true;
                                   },
                                   "widenThenFail"));
    // The failure is expected, so its log output is swallowed for this one write and the former
    // sink is put back at once.
    win::LogSink old = win::SetLogSink([](const std::string&) {});
    trigger.Set(SLOT_VALUE, 1);
    win::SetLogSink(old);
    EXPECT_TRUE(Am_Last_Edit_Failed());
    EXPECT_EQ(third.GetMax(), Am_Value(100));
    EXPECT_EQ(third.GetMaxIndex(), 21);
    // The undo must also remove the record's own maximum, not just restore the number 100. A
    // maximum left on the record would hide the prototype's 60 and keep the count at 21 instead of
    // 60 / 5 + 1 = 13.
    protoRange.Set(SLOT_RANGE_MAX, 60);   // and it still follows the prototype
    EXPECT_EQ(third.GetMaxIndex(), 13);
    // The trigger goes first because its formula holds a handle to a range in the set, and the
    // prototype goes last because the records read their limits from it.
    trigger.Destroy();
    set.Destroy();
    proto.Destroy();
}

}} // namespace
