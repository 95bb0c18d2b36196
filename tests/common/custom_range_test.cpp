// Standard, custom and hybrid ranges: entry counts, entry values, the entry
// of a value, the grid-keeping formulas and the type of a typed text.
#include "common/custom_range.h"

#include "platform/win/msgbox.h"

#include <gtest/gtest.h>

namespace { namespace TAVIK_TEST_FILE {

// Builds standard, custom and hybrid ranges and checks the mapping between entry numbers, counted
// from 1, and values. IndexToValue and IsValueInRange undo each other on the grid, and an answer
// of 0 from the latter means the value has no entry. SetValue passes through the range's
// maintaining formula, which moves a number to a grid point unless that value was noted beforehand
// as loaded. A hybrid range puts a text such as "Выкл." at one end of the numbers, and the tests
// check that this text and the number it displaces are kept apart.
Am_Value Entry(const CDbRange& range, int index)
{
    Am_Value out;
    EXPECT_TRUE(range.IndexToValue(index, out)) << index;
    return out;
}

TEST(StdRange, DoubleRangeEntries)
{
    CDbRange range = MakeStdRangeObj(Am_Value(1.5), Am_Value(46.5), Am_Value(1.5), Am_Value(1.5), 1, 0);
    ASSERT_TRUE(range.Valid());
    // The count is (46.5 - 1.5) / 1.5 + 1 = 31. By the same rule 25.5 is entry 24 / 1.5 + 1 = 17.
    EXPECT_EQ(range.GetMaxIndex(), 31);
    EXPECT_EQ(Entry(range, 1), Am_Value(1.5));
    EXPECT_EQ(Entry(range, 31), Am_Value(46.5));
    EXPECT_EQ(range.IsValueInRange(Am_Value(25.5)), 17);
    EXPECT_EQ(range.IsValueInRange(Am_Value(25.6)), 0);
    // 48.0 is a whole number of steps from the minimum, but it lies past the maximum and so has no
    // entry.
    EXPECT_EQ(range.IsValueInRange(Am_Value(48.0)), 0);
    EXPECT_EQ(range.Get(SLOT_RANGE_NUM_MIN), Am_Value(1.5));
    EXPECT_EQ(range.Get(SLOT_RANGE_NUM_MAX), Am_Value(46.5));
    EXPECT_EQ(range.Get_Constraint(SLOT_MAINTAIN_RANGE_VALUE), maintainNumericRangeVal);
}

// Decimal steps count in whole millionths: a value that differs from a grid
// point only by binary rounding is that grid point.
TEST(StdRange, DecimalStepsDoNotDriftOffTheGrid)
{
    CDbRange range = MakeStdRangeObj(Am_Value(0.0), Am_Value(0.7), Am_Value(0.0), Am_Value(0.1), 1, 0);
    EXPECT_EQ(range.GetMaxIndex(), 8);   // 0.7 / 0.1 is 6.999... in binary
    // The sum is slightly more than 0.3 in binary. In millionths it is 300000, which is 3 steps of
    // 100000, hence entry 4.
    EXPECT_EQ(range.IsValueInRange(Am_Value(0.1 + 0.2)), 4);
    EXPECT_EQ(range.IsValueInRange(Am_Value(0.7)), 8);
    EXPECT_EQ(Entry(range, 4), Am_Value(0.3));
    // In millionths 570000 / 10000 is 57 steps, so the entry is 58.
    EXPECT_EQ(StdRangeIsValInRangeProc(Am_Value(0.0), Am_Value(1.0), Am_Value(0.01), Am_Value(0.57), 2, 0, Am_Value(),
                                       Am_Value()),
              58);
}

TEST(StdRange, IntegerRangesKeepTheirType)
{
    CDbRange ints = MakeStdRangeObj(Am_Value(10), Am_Value(100), Am_Value(10), Am_Value(5), 0, 0);
    // (100 - 10) / 5 + 1 = 19 entries, and entry 3 is 10 + 2 * 5 = 20. The value 22 falls between
    // two entries, and 5 is below the minimum although it is a multiple of the step.
    EXPECT_EQ(ints.GetMaxIndex(), 19);
    EXPECT_EQ(Entry(ints, 3), Am_Value(20));
    EXPECT_EQ(ints.IsValueInRange(Am_Value(20)), 3);
    EXPECT_EQ(ints.IsValueInRange(Am_Value(22)), 0);
    EXPECT_EQ(ints.IsValueInRange(Am_Value(5)), 0);
    CDbRange longs = MakeStdRangeObj(Am_Value(0L), Am_Value(1000L), Am_Value(0L), Am_Value(250L), 0, 0);
    EXPECT_EQ(Entry(longs, 2), Am_Value(250L));
    EXPECT_EQ(longs.IsValueInRange(Am_Value(750L)), 4);
}

TEST(StdRange, UnsupportedValueTypeIsReported)
{
    win::ScopedRecordingMessageBoxes boxes;
    // The procedure takes the step third and the value fourth, while MakeStdRangeObj takes the
    // step fourth. A text value is not parsed as a number: it is reported and answered with 0.
    EXPECT_EQ(StdRangeIsValInRangeProc(Am_Value(0), Am_Value(10), Am_Value(1), Am_Value("5"), 0, 0, Am_Value(),
                                       Am_Value()),
              0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "stdRangeObj_IsValInRange => неподдерживаемый тип Am_Value. Обновите код!!");
    EXPECT_EQ(boxes.shown[0].type, MB_OK);
}

TEST(MaintainNumericRangeVal, KeepsValuesOnTheGrid)
{
    struct Case {
        int step;
        int typed;
        int kept;
    };
    // A number goes to the nearest grid point and a tie goes down: with step 10, 15 becomes 10 and
    // 16 becomes 20. Outside the range it goes to the nearer end, so 107 becomes 100 and -3
    // becomes 0.
    const Case cases[] = {{5, 12, 10}, {5, 13, 15}, {5, 107, 100}, {5, -3, 0}, {10, 15, 10}, {10, 16, 20}, {5, 55, 55}};
    for (const Case& c : cases) {
        CDbRange range = MakeStdRangeObj(Am_Value(0), Am_Value(100), Am_Value(0), Am_Value(c.step), 0, 0);
        range.SetValue(Am_Value(c.typed));
        EXPECT_EQ(range.GetValue(), Am_Value(c.kept)) << "step " << c.step << " typed " << c.typed;
    }
}

TEST(MaintainNumericRangeVal, DoublesAndLongs)
{
    struct Case {
        double typed;
        double kept;
    };
    // Doubles follow the same tie rule: 0.75 lies halfway between 0.5 and 1.0 and goes down, while
    // 0.76 goes up.
    for (const Case& c : {Case{0.75, 0.5}, Case{0.76, 1.0}, Case{10.3, 10.0}, Case{-1.0, 0.0}, Case{2.5, 2.5}}) {
        CDbRange range = MakeStdRangeObj(Am_Value(0.0), Am_Value(10.0), Am_Value(0.0), Am_Value(0.5), 1, 0);
        range.SetValue(Am_Value(c.typed));
        EXPECT_EQ(range.GetValue(), Am_Value(c.kept)) << c.typed;
    }
    CDbRange tenths = MakeStdRangeObj(Am_Value(0.0), Am_Value(1.0), Am_Value(0.0), Am_Value(0.1), 1, 0);
    tenths.SetValue(Am_Value(0.1 + 0.2));
    EXPECT_EQ(tenths.GetValue(), Am_Value(0.1 + 0.2));   // on the grid already: left as typed
    tenths.SetValue(Am_Value(0.34));
    EXPECT_EQ(tenths.GetValue(), Am_Value(0.3));

    CDbRange longs = MakeStdRangeObj(Am_Value(0L), Am_Value(1000L), Am_Value(0L), Am_Value(250L), 0, 0);
    longs.SetValue(Am_Value(380L));
    // 380 is 130 away from 250 and 120 away from 500, so the upper entry wins.
    EXPECT_EQ(longs.GetValue(), Am_Value(500L));
}

// A value read from a codeplug stays as read, off the grid or past the range,
// and reads outside; the first value the user gives is kept on the grid again.
TEST(MaintainRangeVal, LeavesAValueAsReadUntilTheUserChangesIt)
{
    struct Case {
        const char* name;
        bool hybrid;
        int max; // of the plain range, step 20
        Am_Value read;
        Am_Value typed;
        Am_Value kept;
    };
    // In the plain rows 175 is nearest to 180, and 37 to 40. In the hybrid rows, with step 5, 8
    // goes up to 10 and 12 goes down to 10. The maximum of 0 in the hybrid rows is not used.
    const Case cases[] = {
        {"past the end", false, 180, Am_Value(200), Am_Value(175), Am_Value(180)},
        {"off the grid", false, 60, Am_Value(36), Am_Value(37), Am_Value(40)},
        {"hybrid past the end", true, 0, Am_Value(1000), Am_Value(8), Am_Value(10)},
        {"hybrid off the grid", true, 0, Am_Value(7), Am_Value(12), Am_Value(10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDbRange range = c.hybrid ? MakeHybridRangeObj(Am_Value(kRangeOffText), Am_Value(635), Am_Value(kRangeOffText),
                                                       5, 0, 0, disabledFor0_GetMaxIndex, disabledFor0_IndexToVal,
                                                       disabledFor0_IsValInRange, getDataTypeForDisabledHybridRange,
                                                       maintainHybridRangeVal, Am_Value(5), Am_Value(635))
                                  : MakeStdRangeObj(Am_Value(0), Am_Value(c.max), Am_Value(0), Am_Value(20), 0, 0);
        // The value must be noted before it is set. Without the note the maintaining formula would
        // treat it as typed and move it, for example 36 to 40.
        dbNoteLoadedValue(range, SLOT_VALUE, c.read);
        range.SetValue(c.read);
        EXPECT_EQ(range.GetValue(), c.read);
        EXPECT_TRUE(dbIsLoadedValueOutside(range));
        // A typed value ends the exemption: it is moved to the grid, and the range no longer
        // reports a loaded value outside.
        range.SetValue(c.typed);
        EXPECT_EQ(range.GetValue(), c.kept);
        EXPECT_FALSE(dbIsLoadedValueOutside(range));
    }
}

// Makes a range whose first entry is the off text, followed by 5 to 635 in steps of 5. The minimum
// is a text and cannot serve as a numeric bound, so the numeric ends are passed separately as the
// last two arguments. The count, index and value procedures must come from the same family, since
// they share one numbering.
CDbRange MakeOffOnGrid()
{
    return MakeHybridRangeObj(Am_Value(kRangeOffText), Am_Value(635), Am_Value(kRangeOffText), 5, 0, 0,
                              disabledFor0_GetMaxIndex, disabledFor0_IndexToVal, disabledFor0_IsValInRange,
                              getDataTypeForDisabledHybridRange, maintainHybridRangeVal, Am_Value(5), Am_Value(635));
}

TEST(HybridRange, OffOnAStepGrid)
{
    CDbRange range = MakeOffOnGrid();
    ASSERT_TRUE(range.Valid());
    EXPECT_TRUE(range.IsHybrid());
    // 635 / 5 gives 127 numbers, and the text adds one more. From entry 2 on, entry n holds (n -
    // 1) * 5, so entry 128 is 635.
    EXPECT_EQ(range.GetMaxIndex(), 128);
    EXPECT_EQ(Entry(range, 1), Am_Value("Выкл."));
    EXPECT_EQ(Entry(range, 2), Am_Value(5));
    EXPECT_EQ(Entry(range, 128), Am_Value(635));
    EXPECT_EQ(range.IsValueInRange(Am_Value("Выкл.")), 1);
    EXPECT_EQ(range.IsValueInRange(Am_Value(635)), 128);
    // Zero is not another way to write the off entry; only the text finds entry 1. A text from a
    // different kind of range is not found either.
    EXPECT_EQ(range.IsValueInRange(Am_Value(0)), 0);
    EXPECT_EQ(range.IsValueInRange(Am_Value(7)), 0);
    EXPECT_EQ(range.IsValueInRange(Am_Value("Без огранич.")), 0);
    // The numeric bounds leave the text out, so the lower one is 5 and not the range's minimum.
    EXPECT_EQ(range.Get(SLOT_RANGE_NUM_MIN), Am_Value(5));
    EXPECT_EQ(range.Get(SLOT_RANGE_NUM_MAX), Am_Value(635));
}

TEST(HybridRange, MaintainHybridRangeValSnapsNumbersAndLeavesTheText)
{
    struct Case {
        Am_Value typed;
        Am_Value kept;
    };
    // A number never turns into the off text: 0 goes to the lowest number, 5, and 1000 to the
    // highest, 635. The long 12 is expected back as the int 10.
    const Case cases[] = {
        {Am_Value(7), Am_Value(5)},        {Am_Value(8), Am_Value(10)},   {Am_Value(12L), Am_Value(10)},
        {Am_Value(1000), Am_Value(635)},   {Am_Value(0), Am_Value(5)},    {Am_Value(15), Am_Value(15)},
        {Am_Value("Выкл."), Am_Value("Выкл.")},
    };
    for (const Case& c : cases) {
        CDbRange range = MakeOffOnGrid();
        range.SetValue(c.typed);
        EXPECT_EQ(range.GetValue(), c.kept) << c.typed.AsString();
    }
}

TEST(HybridRange, OffAs255)
{
    CDbRange range = MakeDisabledFor255Range(Am_Value(1), Am_Value(1), "r");
    // The text takes the place of the number 255 as the last entry, so the count stays 255 while
    // the number 255 itself has no entry.
    EXPECT_EQ(range.GetMaxIndex(), 255);
    EXPECT_EQ(Entry(range, 255), Am_Value("Выкл."));
    EXPECT_EQ(Entry(range, 254), Am_Value(254));
    EXPECT_EQ(Entry(range, 1), Am_Value(1));
    EXPECT_EQ(range.IsValueInRange(Am_Value("Выкл.")), 255);
    EXPECT_EQ(range.IsValueInRange(Am_Value(254)), 254);
    EXPECT_EQ(range.IsValueInRange(Am_Value(255)), 0);
    EXPECT_EQ(range.IsValueInRange(Am_Value(0)), 0);
    EXPECT_EQ(range.IsValueInRange(Am_Value("Нет")), 0);
    EXPECT_EQ(range.Get(SLOT_RANGE_MAX), Am_Value(255));
    // "Выкл." is the last entry even when 255 is off the step grid.
    EXPECT_EQ(DisabledFor255IsValInRangeProc(Am_Value(0), Am_Value(255), Am_Value(2), Am_Value("Выкл."), 0, 0,
                                             Am_Value(), Am_Value()),
              128);
    // The value 4 would be on the grid, but a long step is not accepted and the answer is 0.
    EXPECT_EQ(DisabledFor255IsValInRangeProc(Am_Value(0), Am_Value(255), Am_Value(2L), Am_Value(4), 0, 0, Am_Value(),
                                             Am_Value()),
              0);   // a step that is not an int
}

TEST(HybridRange, OffAndUnlimitedForZero)
{
    CDbRange off = MakeDisabledForZeroCustomRange(Am_Value("Выкл."), Am_Value(15), Am_Value("Выкл."), "off", 0, 1);
    // The text stands in for 0 and the numbers 1 to 15 follow, so entry n holds n - 1 from entry 2
    // on.
    EXPECT_EQ(off.GetMaxIndex(), 16);
    EXPECT_EQ(Entry(off, 1), Am_Value("Выкл."));
    EXPECT_EQ(Entry(off, 2), Am_Value(1));
    EXPECT_EQ(Entry(off, 16), Am_Value(15));
    EXPECT_EQ(off.IsValueInRange(Am_Value("Выкл.")), 1);
    EXPECT_EQ(off.IsValueInRange(Am_Value(15)), 16);
    EXPECT_EQ(off.IsValueInRange(Am_Value(16)), 0);
    EXPECT_EQ(off.IsValueInRange(Am_Value(0)), 0);
    EXPECT_EQ(off.GetDataType("Выкл."), Am_STRING);

    CDbRange unlimited =
        MakeInfiniteForZeroCustomRange(Am_Value("Без огранич."), Am_Value(30), Am_Value(5), "lim", 0, 1);
    EXPECT_EQ(unlimited.GetMaxIndex(), 31);
    EXPECT_EQ(Entry(unlimited, 1), Am_Value("Без огранич."));
    EXPECT_EQ(unlimited.IsValueInRange(Am_Value("Без огранич.")), 1);
    // The off text is no entry of an unlimited range: each kind recognises its own text.
    EXPECT_EQ(unlimited.IsValueInRange(Am_Value("Выкл.")), 0);
    EXPECT_EQ(unlimited.IsValueInRange(Am_Value(30L)), 31);
    EXPECT_EQ(unlimited.GetDataType("25"), Am_LONG);
}

TEST(HybridRange, UnlimitedAs255)
{
    // Fixes the range at 1 to 10 with step 1, so that the checks vary only the value.
    auto in = [](const Am_Value& v) {
        return InfiniteFor255CustomRangeIsValInRange.Call(Am_Value(1), Am_Value(10), Am_Value(1), v, 0, 0);
    };
    EXPECT_EQ(in(Am_Value(1)), 1);
    EXPECT_EQ(in(Am_Value(5)), 5);
    EXPECT_EQ(in(Am_Value(10)), 10);
    // The text shares the last entry with the number 10, so two values lead to entry 10 here.
    EXPECT_EQ(in(Am_Value("Без огранич.")), 10);
    EXPECT_EQ(in(Am_Value(11)), 0);
    EXPECT_EQ(in(Am_Value(0)), 0);
}

TEST(HybridRange, TypedTextDataTypes)
{
    struct Case {
        const char* text;
        int disabled;
        int infinite;
    };
    // Text made of digits alone is a long, and so is the empty text. One other character makes it
    // a string, which includes a minus sign, a letter after digits and an unfinished "Вы".
    const Case cases[] = {
        {"120", Am_LONG, Am_LONG},        {"", Am_LONG, Am_LONG},
        {"Выкл.", Am_STRING, Am_STRING},  {"Без огранич.", Am_STRING, Am_STRING},
        {"12a", Am_STRING, Am_STRING},    {"1№", Am_STRING, Am_STRING},
        {"Вы", Am_STRING, Am_STRING},     {"-5", Am_STRING, Am_STRING},
    };
    // An empty range is enough, because the answer depends on the text alone.
    CDbRange none;
    for (const Case& c : cases) {
        EXPECT_EQ(getDataTypeForDisabledHybridRange.Call(none, c.text), c.disabled) << c.text;
        EXPECT_EQ(getDataTypeForInfiniteHybridRange.Call(none, c.text), c.infinite) << c.text;
        EXPECT_EQ(getDataTypeForInifiniteHybridRange.Call(none, c.text), c.infinite) << c.text;
    }
}

TEST(CustomRange, MakerSetsItsSlots)
{
    CDbRange range = MakeCustomRangeObj(Am_Value(2), Am_Value(20), Am_Value(4), 2, 0, 0, stdRangeObj_GetMaxIndex,
                                        stdRangeObj_IndexToVal, stdRangeObj_IsValInRange, maintainNumericRangeVal);
    EXPECT_EQ(range.Get(SLOT_RANGE_MAX), Am_Value(20));
    EXPECT_EQ(range.Get(SLOT_RANGE_STEP), Am_Value(2));
    EXPECT_EQ(range.Get(SLOT_RANGE_NUM_MIN), Am_Value(2));
    EXPECT_EQ(range.Get(SLOT_RANGE_NUM_MAX), Am_Value(20));
    EXPECT_EQ(range.Get_Constraint(SLOT_RANGE_MAX_INDEX), stdRangeObj_GetMaxIndex);
    EXPECT_FALSE(range.Get_Single_Constraint_Mode(SLOT_RANGE_MAX_INDEX));
    // The grid runs from the minimum: (20 - 2) / 2 + 1 = 10 entries. Raising the maximum to 30
    // gives 28 / 2 + 1 = 15 without the count being set by hand.
    EXPECT_EQ(range.GetMaxIndex(), 10);
    // The entry count follows the maximum.
    range.Set(SLOT_RANGE_MAX, Am_Value(30));
    EXPECT_EQ(range.GetMaxIndex(), 15);
    range.SetValue(Am_Value(7));
    // 7 lies halfway between the entries 6 and 8, and the tie goes down.
    EXPECT_EQ(range.GetValue(), Am_Value(6));
}

}} // namespace
