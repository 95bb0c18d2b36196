// Standard, custom and hybrid range fields.
#include "common/custom_range.h"

#include "platform/win/msgbox.h"

#include <cmath>
#include <cstdint>

// These texts are values as well as labels. The index-to-value procedures store them in a field,
// and the range tests compare them exactly, so a changed letter makes an already stored text fall
// out of range.
const char* const kRangeOffText = "Выкл.";
const char* const kRangeUnlimitedText = "Без огранич.";

namespace {

using i64 = long long;

// Fractional ranges are computed in whole millionths because the grid tests use the % operator,
// which needs integers. A step of 0.0125 becomes 12500, so multiples of it compare exactly, which
// they would not do as doubles.
constexpr double kMicro = 1000000.0;

// A number in whole millionths, rounded to the nearest.
i64 Micro(const Am_Value& v) { return std::llround(v.AsDouble() * kMicro); }

// Reports a value type the range code cannot handle. It does not stop the caller, which goes on
// with its own fallback: one entry from the max-index formula, 0 from the range test, an untouched
// output from the index conversion.
void ShowUnsupportedType(const char* function)
{
    win::MessageBox(std::string(function) + " => неподдерживаемый тип Am_Value. Обновите код!!", {}, MB_OK);
}

// Tests the type first, so numeric values can be passed in as they are.
bool IsText(const Am_Value& v, const char* text) { return v.IsString() && v.Text() == text; }

// An int or long value of the same tag as `like` (int stays int).
Am_Value Integral(const Am_Value& like, i64 n)
{
    // Keeping the tag means that snapping a value does not change the type of the field. A long is
    // 32 bits on Windows, so n has to fit in 32 bits on either path.
    if (like.IsLong())
        return Am_Value(static_cast<long>(n));
    return Am_Value(static_cast<int>(n));
}

// Entry of v on the grid min, min + step, ... max, or 0.
int GridEntry(i64 min, i64 max, i64 step, i64 v)
{
    // Entries count from 1, which leaves 0 free to mean "not in the range". With min 10, max 50
    // and step 10, the value 30 is entry 3, while 35 and 60 give 0.
    if (v < min || v > max)
        return 0;
    // Without a usable step the range has a single entry, min. This also keeps zero out of the %
    // below and agrees with the maximum index of 1 that StdRangeGetMaxIndexFn gives for such a
    // step.
    if (step <= 0)
        return v == min ? 1 : 0;
    if ((v - min) % step != 0)
        return 0;
    return static_cast<int>((v - min) / step + 1);
}

// The grid point nearest to v within min .. max; an exact half goes down.
i64 SnapToGrid(i64 min, i64 max, i64 step, i64 v)
{
    // Values outside the limits go to the nearer end before the grid arithmetic, so v - min is not
    // negative below and % gives a true distance from the lower grid point.
    if (v < min)
        return min;
    if (v > max)
        return max;
    // With no usable step, a value inside the limits stays as it is.
    if (step <= 0)
        return v;
    const i64 r = (v - min) % step;
    if (r == 0)
        return v;
    i64 q = (v - min) / step;
    // Doubling the remainder compares it with half a step without losing the half of an odd step.
    // With min 0 and step 10, 25 has remainder 5, and 10 > 10 fails, so it goes down to 20; 26
    // gives 12 > 10 and goes up to 30.
    if (2 * r > step)
        ++q;
    return min + q * step;
}

// ---- Formulas

Am_Value MaintainNumericRangeValFn(Am_Constraint_Context& cc, Am_Object& self)
{
    // Works by side effect: it writes the snapped number back into the value slot and its own
    // result is true on every path. The value is read through the context before the early return,
    // so the formula depends on it even while the loaded value is left alone.
    const Am_Value value = self.Get(cc, SLOT_VALUE);
    if (dbHoldsLoadedValue(self))
        return Am_Value(true); // as read, until the user changes it
    // The limits and the step are read without the context, so changing them alone does not run
    // the snapping again. It runs when the value changes.
    const Am_Value min = self.Get(SLOT_RANGE_MIN);
    const Am_Value max = self.Get(SLOT_RANGE_MAX);
    const Am_Value step = self.Get(SLOT_RANGE_STEP);
    CDbRange range(self);
    if (value.IsIntegral()) {
        const i64 v = value.AsLong();
        const i64 snapped = SnapToGrid(min.AsLong(), max.AsLong(), step.AsLong(), v);
        // A value already on the grid is not written. This matters because the formula depends on
        // the slot it writes to, so the write can trigger it again.
        if (snapped != v && range.Valid())
            range.SetValue(Integral(value, snapped));
    } else if (value.IsDouble()) {
        // Same snapping in millionths. With min 136.0 and step 0.0125, the value 136.02 lies 20000
        // above min; the remainder by 12500 is 7500, more than half a step, so it becomes 136.025.
        const i64 v = Micro(value);
        const i64 minU = Micro(min);
        const i64 maxU = Micro(max);
        i64 snapped = SnapToGrid(minU, maxU, Micro(step), v);
        if (snapped != v && range.Valid()) {
            // The ends keep their own values, a grid point is made from whole
            // millionths.
            if (snapped == minU)
                range.SetValue(Am_Value(min.AsDouble()));
            else if (snapped == maxU)
                range.SetValue(Am_Value(max.AsDouble()));
            else
                range.SetValue(Am_Value(static_cast<double>(snapped) / kMicro));
        }
    }
    return Am_Value(true);
}

Am_Value MaintainHybridRangeValFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Value value = self.Get(cc, SLOT_VALUE);
    if (dbHoldsLoadedValue(self))
        return Am_Value(true); // as read, until the user changes it
    // A text entry such as "Выкл." is not integral and passes through untouched; numbers alone are
    // snapped.
    if (!value.IsIntegral())
        return Am_Value(true);
    // The limits come from the numeric slots, which MakeHybridRangeObj fills from arguments of
    // their own, so they can differ from the range's min and max.
    const i64 min = self.Get(SLOT_RANGE_NUM_MIN).AsInt();
    const i64 max = self.Get(SLOT_RANGE_NUM_MAX).AsInt();
    const i64 step = self.Get(SLOT_RANGE_STEP).AsInt();
    const i64 v = value.AsInt();
    const i64 snapped = SnapToGrid(min, max, step, v);
    if (snapped != v) {
        CDbRange range(self);
        if (range.Valid())
            range.SetValue(Am_Value(static_cast<int>(snapped)));
    }
    return Am_Value(true);
}

Am_Value StdRangeGetMaxIndexFn(Am_Constraint_Context& cc, Am_Object& self)
{
    // All three inputs are read through the context, so the entry count follows changes to the
    // limits or the step. With min 5, max 60 and step 5 it is 55 / 5 + 1 = 12.
    const Am_Value max = self.Get(cc, SLOT_RANGE_MAX);
    const Am_Value min = self.Get(cc, SLOT_RANGE_MIN);
    const Am_Value step = self.Get(cc, SLOT_RANGE_STEP);
    if (max.IsIntegral()) {
        const i64 s = step.AsLong();
        if (s <= 0)
            return Am_Value(1);
        return Am_Value(static_cast<int>((max.AsLong() - min.AsLong()) / s + 1));
    }
    if (max.IsDouble()) {
        // A step below half a millionth rounds to 0 here and is treated as no step.
        const i64 s = Micro(step);
        if (s <= 0)
            return Am_Value(1);
        return Am_Value(static_cast<int>((Micro(max) - Micro(min)) / s + 1));
    }
    ShowUnsupportedType("stdRangeObj_GetMaxIndex");
    return Am_Value(1);
}

// Counts the "Выкл." entry plus the multiples of step up to max; min plays no part. With max 60
// and step 15 there are 5 entries: the text, 15, 30, 45 and 60. An unusable step gives 0 entries.
Am_Value DisabledFor0GetMaxIndexFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Value step = self.Get(cc, SLOT_RANGE_STEP);
    const Am_Value max = self.Get(cc, SLOT_RANGE_MAX);
    if (!step.IsIntegral() || step.AsLong() <= 0)
        return Am_Value(0);
    return Am_Value(static_cast<int>(max.AsLong() / step.AsLong() + 1));
}

// The upper end is the fixed 255, not the max slot. With min 0 and step 5 the result is 255 / 5 +
// 1 = 52: the numbers 0 to 250 take entries 1 to 51 and "Выкл." takes 52.
Am_Value DisabledFor255GetMaxIndexFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Value step = self.Get(cc, SLOT_RANGE_STEP);
    const Am_Value min = self.Get(cc, SLOT_RANGE_MIN);
    if (!step.IsIntegral() || step.AsLong() <= 0)
        return Am_Value(0);
    return Am_Value(static_cast<int>((255 - min.AsLong()) / step.AsLong() + 1));
}

// One text entry followed by the numbers 1 to max, with a step of 1 implied. Both the "Выкл." and
// the "Без огранич." zero ranges use it.
Am_Value MaxPlusOneFn(Am_Constraint_Context& cc, Am_Object& self)
{
    return Am_Value(self.Get(cc, SLOT_RANGE_MAX).AsInt() + 1);
}

} // namespace

// ---- Method procedures

void StdRangeIndexToValProc(CDbRange& range, int index, Am_Value& out, int)
{
    const Am_Value min = range.Get(SLOT_RANGE_MIN);
    const Am_Value step = range.Get(SLOT_RANGE_STEP);
    // The index counts from 1, so entry 1 is min itself. This is the reverse of GridEntry, but the
    // index is not checked against the maximum here; that is up to the caller.
    const i64 k = index - 1;
    // The type of min decides the type of the result. For doubles the sum is made in millionths
    // and divided once, so rounding errors do not build up: min 136.0, step 0.0125 and index 3
    // give 136025000 / 1000000 = 136.025.
    if (min.IsInt())
        out = Am_Value(static_cast<int>(min.AsLong() + k * step.AsLong()));
    else if (min.IsLong())
        out = Am_Value(static_cast<long>(min.AsLong() + k * step.AsLong()));
    else if (min.IsDouble())
        out = Am_Value(static_cast<double>(Micro(min) + k * Micro(step)) / kMicro);
    else
        ShowUnsupportedType("stdRangeObj_IndexToVal");
}

int StdRangeIsValInRangeProc(const Am_Value& min, const Am_Value& max, const Am_Value& step, const Am_Value& value,
                             int, int, const Am_Value&, const Am_Value&)
{
    // A whole number tested against a fractional min or step is compared in millionths too;
    // reading those limits as long would drop their fractions.
    if (value.IsDouble() || (value.IsIntegral() && (min.IsDouble() || step.IsDouble())))
        return GridEntry(Micro(min), Micro(max), Micro(step), Micro(value));
    if (value.IsIntegral())
        return GridEntry(min.AsLong(), max.AsLong(), step.AsLong(), value.AsLong());
    ShowUnsupportedType("stdRangeObj_IsValInRange");
    return 0;
}

void DisabledFor0IndexToValProc(CDbRange& range, int index, Am_Value& out, int)
{
    if (index == 1) {
        out = Am_Value(kRangeOffText);
        return;
    }
    const Am_Value step = range.Get(SLOT_RANGE_STEP);
    // The number takes the type of step, since min is not used in this range. With step 15, entry
    // 3 is 30. A step that is not integral leaves out unchanged.
    if (step.IsIntegral())
        out = Integral(step, static_cast<i64>(index - 1) * step.AsLong());
}

int DisabledFor0IsValInRangeProc(const Am_Value&, const Am_Value& max, const Am_Value& step, const Am_Value& value,
                                 int, int, const Am_Value&, const Am_Value&)
{
    if (IsText(value, kRangeOffText))
        return 1;
    if (!value.IsIntegral())
        return 0;
    const i64 v = value.AsLong();
    const i64 s = step.AsLong();
    // Zero is refused as a number because the text at entry 1 stands in its place. With max 60 and
    // step 15, 30 gives entry 3, while 0, 20 and 75 give 0.
    if (s <= 0 || v <= 0 || v > max.AsLong() || v % s != 0)
        return 0;
    return static_cast<int>(v / s + 1);
}

void DisabledFor255IndexToValProc(CDbRange& range, int index, Am_Value& out, int)
{
    // The text belongs to the last entry, so this relies on the max-index slot agreeing with
    // DisabledFor255GetMaxIndexFn. With min 0 and step 5, index 52 gives "Выкл." and index 51
    // gives 250.
    if (index == range.Get(SLOT_RANGE_MAX_INDEX).AsInt()) {
        out = Am_Value(kRangeOffText);
        return;
    }
    const Am_Value min = range.Get(SLOT_RANGE_MIN);
    const Am_Value step = range.Get(SLOT_RANGE_STEP);
    if (min.IsIntegral())
        out = Integral(min, min.AsLong() + static_cast<i64>(index - 1) * step.AsLong());
}

int DisabledFor255IsValInRangeProc(const Am_Value& min, const Am_Value&, const Am_Value& step, const Am_Value& value,
                                   int, int, const Am_Value&, const Am_Value&)
{
    if (!step.IsInt() || step.AsLong() <= 0)
        return 0;
    const i64 s = step.AsLong();
    const i64 lo = min.AsLong();
    // "Выкл." is always the last entry, the one after the highest number.
    if (value.IsString())
        return value.Text() == kRangeOffText ? static_cast<int>((255 - lo) / s + 1) : 0;
    if (!value.IsIntegral())
        return 0;
    const i64 v = value.AsLong();
    // The highest number accepted is 254, because 255 is the place of "Выкл." and is recognised as
    // the text alone.
    if (v < lo || v > 254 || (v - lo) % s != 0)
        return 0;
    return static_cast<int>((v - lo) / s + 1);
}

namespace {

// Entry 1 is the text and entry n is the number n - 1, as an int. The entry for 0 is thus the
// text.
void TextForZeroIndexToVal(int index, Am_Value& out, const char* text)
{
    if (index == 1)
        out = Am_Value(text);
    else
        out = Am_Value(index - 1);
}

// Reverse of TextForZeroIndexToVal: the text is entry 1 and a number v is entry v + 1. With max
// 10, the value 10 gives 11, the count from MaxPlusOneFn, and 0 is refused.
int TextForZeroIsValInRange(const Am_Value& max, const Am_Value& value, const char* text)
{
    if (IsText(value, text))
        return 1;
    if (!value.IsIntegral())
        return 0;
    const i64 v = value.AsLong();
    if (v <= 0 || v > max.AsLong())
        return 0;
    return static_cast<int>(v + 1);
}

} // namespace

void DisabledForZeroIndexToValProc(CDbRange&, int index, Am_Value& out, int)
{
    TextForZeroIndexToVal(index, out, kRangeOffText);
}

int DisabledForZeroIsValInRangeProc(const Am_Value&, const Am_Value& max, const Am_Value&, const Am_Value& value, int,
                                    int, const Am_Value&, const Am_Value&)
{
    return TextForZeroIsValInRange(max, value, kRangeOffText);
}

void InfiniteForZeroIndexToValProc(CDbRange&, int index, Am_Value& out, int)
{
    TextForZeroIndexToVal(index, out, kRangeUnlimitedText);
}

int InfiniteForZeroIsValInRangeProc(const Am_Value&, const Am_Value& max, const Am_Value&, const Am_Value& value, int,
                                    int, const Am_Value&, const Am_Value&)
{
    return TextForZeroIsValInRange(max, value, kRangeUnlimitedText);
}

// The text shares the entry of max instead of adding one after it. With min 1 and max 255, 254 is
// entry 254, and both 255 and "Без огранич." are entry 255. The step is not used, so the numbers
// run one by one.
int InfiniteFor255IsValInRangeProc(const Am_Value& min, const Am_Value& max, const Am_Value&, const Am_Value& value,
                                   int, int, const Am_Value&, const Am_Value&)
{
    const i64 lo = min.AsLong();
    const i64 hi = max.AsLong();
    if (IsText(value, kRangeUnlimitedText))
        return static_cast<int>(hi - lo + 1);
    if (!value.IsIntegral())
        return 0;
    const i64 v = value.AsLong();
    if (v < lo || v > hi)
        return 0;
    return static_cast<int>(v - lo + 1);
}

// Decides whether typed text is to be taken as a number or as a string. Only the digits 0 to 9
// count, so a sign, a space or a decimal point makes it a string. An empty text has no other
// character in it and comes back as Am_LONG.
int HybridTextDataType(const std::string& text, const char* specialText)
{
    if (text == specialText)
        return Am_STRING;
    for (char c : text)
        if (c < '0' || c > '9')
            return Am_STRING;
    return Am_LONG;
}

int DataTypeForDisabledProc(CDbRange&, const std::string& text) { return HybridTextDataType(text, kRangeOffText); }

int DataTypeForInfiniteProc(CDbRange&, const std::string& text)
{
    return HybridTextDataType(text, kRangeUnlimitedText);
}

// ---- The global objects

qelIndexToValue stdRangeObj_IndexToVal(StdRangeIndexToValProc, "stdRangeObj_IndexToVal");
qelIsValueInRange stdRangeObj_IsValInRange(StdRangeIsValInRangeProc, "stdRangeObj_IsValInRange");
qelIndexToValue disabledFor0_IndexToVal(DisabledFor0IndexToValProc, "disabledFor0_IndexToVal");
qelIsValueInRange disabledFor0_IsValInRange(DisabledFor0IsValInRangeProc, "disabledFor0_IsValInRange");
qelIndexToValue disabledFor255_IndexToVal(DisabledFor255IndexToValProc, "disabledFor255_IndexToVal");
qelIsValueInRange disabledFor255_IsValInRange(DisabledFor255IsValInRangeProc, "disabledFor255_IsValInRange");
qelIndexToValue DisabledForZeroCustomRangeIndexToVal(DisabledForZeroIndexToValProc,
                                                     "DisabledForZeroCustomRangeIndexToVal");
qelIsValueInRange DisabledForZeroCustomRangeIsValInRange(DisabledForZeroIsValInRangeProc,
                                                         "DisabledForZeroCustomRangeIsValInRange");
qelIsValueInRange InfiniteFor255CustomRangeIsValInRange(InfiniteFor255IsValInRangeProc,
                                                        "InfiniteFor255CustomRangeIsValInRange");
qelIndexToValue InfiniteForZeroCustomRangeIndexToVal(InfiniteForZeroIndexToValProc,
                                                     "InfiniteForZeroCustomRangeIndexToVal");
qelIsValueInRange InifiniteForZeroCustomRangeIsValInRange(InfiniteForZeroIsValInRangeProc,
                                                          "InifiniteForZeroCustomRangeIsValInRange");
qelGetDataTypeForHybridRange getDataTypeForDisabledHybridRange(DataTypeForDisabledProc,
                                                               "getDataTypeForDisabledHybridRange");
qelGetDataTypeForHybridRange getDataTypeForInfiniteHybridRange(DataTypeForInfiniteProc,
                                                               "getDataTypeForInfiniteHybridRange");
// Wraps the same procedure as the object above, under a second name. The two are separate objects,
// and the makers below use both, so a change of behaviour belongs in DataTypeForInfiniteProc.
qelGetDataTypeForHybridRange getDataTypeForInifiniteHybridRange(DataTypeForInfiniteProc,
                                                                "getDataTypeForInifiniteHybridRange");

// These globals are built during static initialisation. Within this file they follow the order
// written, but the order relative to other source files is not fixed, so a global elsewhere must
// not call the makers from its initialiser.
Am_Formula maintainNumericRangeVal(MaintainNumericRangeValFn, "maintainNumericRangeVal");
Am_Formula maintainHybridRangeVal(MaintainHybridRangeValFn, "maintainHybridRangeVal");
Am_Formula stdRangeObj_GetMaxIndex(StdRangeGetMaxIndexFn, "stdRangeObj_GetMaxIndex");
Am_Formula disabledFor0_GetMaxIndex(DisabledFor0GetMaxIndexFn, "disabledFor0_GetMaxIndex");
Am_Formula disabledFor255_GetMaxIndex(DisabledFor255GetMaxIndexFn, "disabledFor255_GetMaxIndex");
Am_Formula getMaxIndexForDisabledForZeroCutstomRange(MaxPlusOneFn, "getMaxIndexForDisabledForZeroCutstomRange");

// ---- Makers

CDbRange MakeStdRangeObj(const Am_Value& min, const Am_Value& max, const Am_Value& def, const Am_Value& step,
                         int decimals, std::uint8_t flag)
{
    CDbRange range = CDbRange::Make(min, max, def, stdRangeObj_GetMaxIndex, stdRangeObj_IndexToVal,
                                    stdRangeObj_IsValInRange, decimals, flag, nullptr, step, 0, Am_Value(0), 0);
    // The step goes in before the grid formula, which reads it without a dependency and would not
    // run again for a step set later.
    range.Set(SLOT_RANGE_STEP, step);
    range.Set(SLOT_MAINTAIN_RANGE_VALUE, maintainNumericRangeVal);
    // The numeric grid formula snaps to the plain min and max, so these two slots have no effect
    // on it.
    range.Set(SLOT_RANGE_NUM_MAX, max);
    range.Set(SLOT_RANGE_NUM_MIN, min);
    return range;
}

CDbRange MakeCustomRangeObj(const Am_Value& min, const Am_Value& max, const Am_Value& def, int step, int decimals,
                            std::uint8_t flag, const Am_Formula& maxIndex, const qelIndexToValue& indexToValue,
                            const qelIsValueInRange& isValueInRange, const Am_Formula& grid)
{
    CDbRange range = CDbRange::Make(min, max, def, maxIndex, indexToValue, isValueInRange, decimals, flag, nullptr,
                                    Am_Value(step), 0, Am_Value(0), 0);
    range.Set(SLOT_RANGE_MAX, max);
    range.Set(SLOT_RANGE_STEP, Am_Value(step));
    // The caller picks the grid formula. It has to suit the type of the values:
    // maintainHybridRangeVal ignores doubles, maintainNumericRangeVal handles them.
    range.Set(SLOT_MAINTAIN_RANGE_VALUE, grid);
    range.Set(SLOT_RANGE_NUM_MAX, max);
    range.Set(SLOT_RANGE_NUM_MIN, min);
    range.Set(SLOT_RANGE_MAX_INDEX, maxIndex);
    // With single-constraint mode off, Amulet keeps the formula when the slot is later given
    // another value or constraint. It is switched off after the Set above, so that the Set still
    // replaces a formula already there.
    range.Set_Single_Constraint_Mode(SLOT_RANGE_MAX_INDEX, false);
    return range;
}

CDbRange MakeHybridRangeObj(const Am_Value& min, const Am_Value& max, const Am_Value& def, int step, int decimals,
                            std::uint8_t flag, const Am_Formula& maxIndex, const qelIndexToValue& indexToValue,
                            const qelIsValueInRange& isValueInRange, const qelGetDataTypeForHybridRange& dataType,
                            const Am_Formula& grid, const Am_Value& numMin, const Am_Value& numMax)
{
    // min and max describe the whole list, while numMin and numMax bound the snapping of its
    // numbers. dataType tells from typed text whether it is a number or the special text.
    CDbRange range = CDbRange::Make(min, max, def, maxIndex, indexToValue, isValueInRange, decimals, dataType, flag,
                                    nullptr, Am_Value(step), 0, Am_Value(0), 0);
    range.Set(SLOT_RANGE_MAX, max);
    range.Set(SLOT_RANGE_STEP, Am_Value(step));
    // The numeric limits first: the grid formula runs when it is set.
    range.Set(SLOT_RANGE_NUM_MIN, numMin);
    range.Set(SLOT_RANGE_NUM_MAX, numMax);
    range.Set(SLOT_MAINTAIN_RANGE_VALUE, grid);
    range.Set(SLOT_RANGE_MAX_INDEX, maxIndex);
    range.Set_Single_Constraint_Mode(SLOT_RANGE_MAX_INDEX, false);
    return range;
}

// The step is fixed at 1 and no grid formula is attached here. With max 10 the list has 11
// entries: "Выкл." and then 1 to 10.
CDbRange MakeDisabledForZeroCustomRange(const Am_Value& min, const Am_Value& max, const Am_Value& def,
                                        const char* name, int decimals, std::uint8_t flag)
{
    return CDbRange::Make(min, max, def, getMaxIndexForDisabledForZeroCutstomRange,
                          DisabledForZeroCustomRangeIndexToVal, DisabledForZeroCustomRangeIsValInRange, decimals,
                          getDataTypeForDisabledHybridRange, flag, name, Am_Value(1), 0, Am_Value(0), 0);
}

CDbRange MakeInfiniteForZeroCustomRange(const Am_Value& min, const Am_Value& max, const Am_Value& def,
                                        const char* name, int decimals, std::uint8_t flag)
{
    return CDbRange::Make(min, max, def, getMaxIndexForDisabledForZeroCutstomRange,
                          InfiniteForZeroCustomRangeIndexToVal, InifiniteForZeroCustomRangeIsValInRange, decimals,
                          getDataTypeForInifiniteHybridRange, flag, name, Am_Value(1), 0, Am_Value(0), 0);
}

// The caller gives no max: it is fixed at 255, the value whose place "Выкл." takes. With min 1 the
// list has 255 entries, the numbers 1 to 254 and then the text.
CDbRange MakeDisabledFor255Range(const Am_Value& min, const Am_Value& def, const char* name)
{
    return CDbRange::Make(min, Am_Value(255), def, disabledFor255_GetMaxIndex, disabledFor255_IndexToVal,
                          disabledFor255_IsValInRange, 0, getDataTypeForInfiniteHybridRange, 1, name, Am_Value(1), 0,
                          Am_Value(0), 0);
}
