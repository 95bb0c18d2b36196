// Band and frequency ranges.
#include "common/freq_range.h"

#include "identity/model_caps.h"
#include "platform/win/msgbox.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using i64 = long long;

// Radio information and its fields.
constexpr Am_Slot_Key kRadInfoPart = 6301;
constexpr Am_Slot_Key kRadInfoLowerLimit = 6309;
constexpr Am_Slot_Key kRadInfoUpperLimit = 6310;
constexpr Am_Slot_Key kRadInfoBand = 6314;
constexpr Am_Slot_Key kRadInfoRegion = 6317;

// Both ranges get this many index positions. An index only tells the stepping code which way to
// go, so this is not the number of legal frequencies.
constexpr int kRangePositions = 99;

FrequencyBandLimits g_defaultLimits;
// Not owned: the limits pointed to must stay alive until another pointer or nullptr replaces them.
FrequencyBandLimits* g_currentLimits = nullptr;
FrequencyOptionReader g_optionReader;

const FrequencyBandLimits& Limits() { return CurrentFrequencyBandLimits(); }

Am_Object RadInfo() { return dbIsObjectThere(kRadInfoPart); }

int ListIndex(const Am_Object& radInfo, Am_Slot_Key field)
{
    // Index 0 matches no band and no region constant, so a missing radio part falls into the
    // default branches of the callers.
    if (radInfo.IsNull())
        return 0;
    return radInfo.Get_Object(field).Get(SLOT_LIST_INDEX).AsInt();
}

double FieldDouble(const Am_Object& radInfo, Am_Slot_Key field)
{
    if (radInfo.IsNull())
        return 0.0;
    return radInfo.Get_Object(field).Get(SLOT_VALUE).AsDouble();
}

bool IsNorthAmerica(const Am_Object& radInfo) { return ListIndex(radInfo, kRadInfoRegion) == kFreqRegionNorthAmerica; }

// With the ranges' 6 decimals this gives 1,000,000, so one unit is one hertz. The clamp keeps the
// scale between 1 and 10^9.
i64 Pow10(int decimals)
{
    i64 s = 1;
    for (int i = 0; i < std::clamp(decimals, 0, 9); ++i)
        s *= 10;
    return s;
}

// A frequency in MHz in the units of the scale, rounded to the nearest.
i64 Units(double mhz, i64 scale) { return std::llround(mhz * static_cast<double>(scale)); }
i64 Mhz(i64 whole, i64 scale) { return whole * scale; }

// A grid given in hertz, in the units of the scale (at least 1).
i64 Grid(i64 hz, i64 scale) { return std::max<i64>(1, hz * scale / 1000000); }

bool Within(i64 f, i64 lo, i64 hi) { return f >= lo && f <= hi; }

// Gives a grid point strictly above cur, even when cur is already on the grid: with g = 5000,
// 851012500 goes to 851015000 and 851015000 to 851020000. The truncating division needs cur to be
// non-negative.
i64 NextOnGrid(i64 cur, i64 g) { return ((cur + g) / g) * g; }
// Taking 1 off first makes a value on the grid move down a whole step (851015000 to 851010000 with
// g = 5000), while a value between points drops to the point just below.
i64 PrevOnGrid(i64 cur, i64 g) { return ((cur - 1) / g) * g; }

// Steps to the nearest point of either grid, so the steps are uneven: from 150000000 upward on
// 2500 and 3125 the values are 150002500, 150003125, 150005000, 150006250.
i64 StepTwoGrids(i64 cur, i64 g1, i64 g2, bool up)
{
    if (up)
        return std::min(NextOnGrid(cur, g1), NextOnGrid(cur, g2));
    return std::max(PrevOnGrid(cur, g1), PrevOnGrid(cur, g2));
}

// The 800 MHz transmit range's lower limit for the region.
i64 TxLower800(const Am_Object& radInfo, i64 scale)
{
    return IsNorthAmerica(radInfo) ? Mhz(806, scale) : Units(Limits().lowerMhz, scale);
}

bool IsReband700() { return CurrentModelCaps().rebandCapable700 != 0; }

// Six decimals are what a 3.125 kHz step (0.003125 MHz) needs to be held exactly in whole units.
CDbRange MakeFrequencyRange(double lo, double hi)
{
    return CDbRange::Make(Am_Value(lo), Am_Value(hi), Am_Value(lo), frequency_GetMaxIndex, frequency_IndexToVal,
                          frequency_IsValInRange, 6, 1, nullptr, Am_Value(1), 0, Am_Value(0), 0);
}

Am_Value FrequencyGetMaxIndexFn(Am_Constraint_Context&, Am_Object& self)
{
    // A positive whole number already in the slot wins over the default of 99.
    const Am_Value v = self.Get(SLOT_RANGE_MAX_INDEX);
    return Am_Value(v.IsIntegral() && v.AsInt() > 0 ? v.AsInt() : kRangePositions);
}

// Works by side effect: the converted frequency is written back into the field, and the formula's
// own result is true on each path. Typing 12.7 gives channel 12 and so 851.2875 MHz.
Am_Value ChannelVsFrequencyFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const std::string option = g_optionReader ? g_optionReader("ENTER_CHN_NUMBER") : std::string();
    if (option != "TRUE" || ListIndex(RadInfo(), kRadInfoBand) != FREQ_BAND_800)
        return Am_Value(true);
    const double typed = self.Get(cc, SLOT_VALUE).AsDouble();
    // The upper bound is open at 831 so that 830.9 still truncates to channel 830. Written as a
    // negated test, it also turns away NaN. A converted value is at least 851, so a second run
    // leaves it alone.
    if (!(typed >= 1.0 && typed < 831.0))
        return Am_Value(true);
    const int n = static_cast<int>(typed);   // toward zero
    const double f = Channel800Frequency(n);
    CDbRange range(self);
    if (range.Valid())
        range.SetValue(Am_Value(f));
    else
        self.Set(SLOT_VALUE, Am_Value(f));
    return Am_Value(true);
}

// The 800 MHz channel table: channels 601-830 lie on the 12.5 kHz grid from
// 866.0125 to 868.9875 MHz, leaving out nine frequencies.
std::array<i64, 230> MakeUpperChannels()
{
    static const i64 kLeftOut[] = {866025000, 866500000, 866525000, 867000000, 867025000,
                                   867500000, 867525000, 868000000, 868025000};
    std::array<i64, 230> table{};
    std::size_t n = 0;
    // The span holds 239 grid points; less the nine left out, that is 230, exactly the table's
    // size. Changing the list would leave zeros at the end or cut off the highest frequencies.
    for (i64 hz = 866012500; hz <= 868987500 && n < table.size(); hz += 12500) {
        if (std::find(std::begin(kLeftOut), std::end(kLeftOut), hz) != std::end(kLeftOut))
            continue;
        table[n++] = hz;
    }
    return table;
}

} // namespace

FrequencyBandLimits& CurrentFrequencyBandLimits() { return g_currentLimits ? *g_currentLimits : g_defaultLimits; }

void SetCurrentFrequencyBandLimits(FrequencyBandLimits* limits) { g_currentLimits = limits; }

// Remembers the pointer in force so that scopes can nest. They must end in reverse order of
// creation, and limits must outlive the scope.
ScopedCurrentFrequencyBandLimits::ScopedCurrentFrequencyBandLimits(FrequencyBandLimits& limits)
    : previous_(g_currentLimits)
{
    g_currentLimits = &limits;
}

ScopedCurrentFrequencyBandLimits::~ScopedCurrentFrequencyBandLimits() { g_currentLimits = previous_; }

void SetFrequencyOptionReader(FrequencyOptionReader reader) { g_optionReader = std::move(reader); }

double Channel800Frequency(int channel)
{
    // Built on the first call and kept. Since 866.025 MHz is left out, channel 601 is 866.0125 MHz
    // and channel 602 is 866.0375 MHz.
    static const std::array<i64, 230> upper = MakeUpperChannels();
    i64 hz = 0;
    // Channels 1 to 600 are 25 kHz apart, from 851.0125 up to 865.9875 MHz.
    if (channel >= 1 && channel <= 600)
        hz = 851012500 + 25000LL * (channel - 1);
    else if (channel >= 601 && channel <= 830)
        hz = upper[static_cast<std::size_t>(channel - 601)];
    return static_cast<double>(hz) / 1000000.0;
}

// ---- Band plan

void frequency_CacheBandLimits()
{
    const Am_Object radInfo = RadInfo();
    // Writes into whichever limits are current at the time of the call, so the right document's
    // limits must be made current first. With no radio part both become 0.
    FrequencyBandLimits& limits = CurrentFrequencyBandLimits();
    limits.upperMhz = FieldDouble(radInfo, kRadInfoUpperLimit);
    limits.lowerMhz = FieldDouble(radInfo, kRadInfoLowerLimit);
}

// Recognises a range by exact comparison of its ends in whole units. A range built from limits
// that have since changed in the cache is no longer recognised.
int frequency_Get800RangeKind(const Am_Object& radInfo, i64 lo, i64 hi, i64 scale)
{
    if (IsNorthAmerica(radInfo)) {
        // Both ranges end at 866 MHz in North America, so the lower end alone tells them apart.
        if (lo == Mhz(851, scale) && hi == Mhz(866, scale))
            return 1;
        if (lo == Mhz(806, scale) && hi == Mhz(866, scale))
            return 0;
        return kFreqRangeKindNone;
    }
    const i64 upper = Units(Limits().upperMhz, scale);
    const i64 lower = Units(Limits().lowerMhz, scale);
    // The receive test comes first: if the cached lower limit is itself 851 MHz, the range counts
    // as receive.
    if (lo == Mhz(851, scale) && hi == upper)
        return 1;
    if (lo == lower && hi == upper)
        return 0;
    return kFreqRangeKindNone;
}

int frequency_Get700RangeKind(const Am_Object&, i64 lo, i64 hi, i64 scale)
{
    if (IsReband700()) {
        if (lo == Mhz(757, scale) && hi == Mhz(758, scale))
            return 1;
        if (lo == Mhz(787, scale) && hi == Mhz(788, scale))
            return 0;
        return kFreqRangeKindNone;
    }
    // Without reband the ranges start at the radio's lower limit, whatever
    // it is; their upper ends tell them apart.
    if (hi == Mhz(764, scale) && lo <= hi)
        return 1;
    if (hi == Mhz(794, scale) && lo <= hi)
        return 0;
    return kFreqRangeKindNone;
}

// Both ends of each block count as inside. An unknown kind contains no frequency.
int frequency_IsIn800SubBand(const Am_Object& radInfo, i64 f, i64 scale, int kind)
{
    if (kind != 0 && kind != 1)
        return 0;
    if (IsNorthAmerica(radInfo)) {
        const bool upper = Within(f, Mhz(851, scale), Mhz(866, scale));
        if (kind == 1)
            return upper ? 1 : 0;
        // The transmit range takes in the receive block as well as 806 to 821 MHz; what it leaves
        // out is the gap between 821 and 851 MHz.
        return (upper || Within(f, Mhz(806, scale), Mhz(821, scale))) ? 1 : 0;
    }
    const bool upper = Within(f, Mhz(851, scale), Units(Limits().upperMhz, scale));
    if (kind == 1)
        return upper ? 1 : 0;
    return (upper || Within(f, Units(Limits().lowerMhz, scale), Mhz(825, scale))) ? 1 : 0;
}

int frequency_IsIn700SubBand(const Am_Object&, i64 f, i64 scale, int kind)
{
    auto in = [&](int a, int b) { return Within(f, Mhz(a, scale), Mhz(b, scale)); };
    if (kind != 0 && kind != 1)
        return 0;
    if (IsReband700())
        return (kind == 1 ? in(757, 758) : in(787, 788)) ? 1 : 0;
    // These two blocks belong to both kinds; the transmit kind adds 776-777 and 792-794 MHz.
    const bool common = in(746, 747) || in(762, 764);
    if (kind == 1)
        return common ? 1 : 0;
    return (common || in(776, 777) || in(792, 794)) ? 1 : 0;
}

// Carries a step across the gap between the two transmit blocks. In North America a step up from
// 821 MHz first gives 821.005 and becomes 851 here; a step down from 851 gives 850.995 and becomes
// 821. Values beyond the outer ends come back unchanged.
i64 frequency_Adjust800TxStep(i64 f, i64 scale, bool up)
{
    const Am_Object radInfo = RadInfo();
    if (frequency_IsIn800SubBand(radInfo, f, scale, 0))
        return f;
    const i64 top = Mhz(IsNorthAmerica(radInfo) ? 821 : 825, scale);
    const i64 base = Mhz(851, scale);
    if (f > top && f < base)
        return up ? base : top;
    return f;
}

// Moves a stepped value that landed between blocks to the next block in the direction of travel:
// 747.003125 MHz becomes 762 going up and 747 going down. A value already in a block, or a range
// of unknown kind, is returned as it is.
i64 frequency_Adjust700Step(i64 f, i64 scale, bool up, int kind)
{
    if (kind != 0 && kind != 1)
        return f;
    // The sub-band test makes no use of its object, so an empty one will do.
    if (frequency_IsIn700SubBand(Am_Object(), f, scale, kind))
        return f;
    auto m = [scale](int v) { return Mhz(v, scale); };
    auto gap = [&](int a, int b) { return f > m(a) && f < m(b); };
    auto pick = [&](int upTo, int downTo) { return up ? m(upTo) : m(downTo); };
    if (!IsReband700()) {
        if (kind == 0) {
            // Past the outer ends the value comes round to the other side: upward to 746 MHz,
            // downward to 794 MHz.
            if (f < m(746) || f > m(794))
                return pick(746, 794);
            if (gap(747, 762))
                return pick(762, 747);
            if (gap(764, 776))
                return pick(776, 764);
            if (gap(777, 792))
                return pick(792, 777);
            return f;
        }
        if (gap(747, 762))
            return pick(762, 747);
        if (f < m(746) || f > m(764))
            return pick(746, 764);
        return f;
    }
    if (kind == 0) {
        if (f < m(787) || f > m(788))
            return pick(787, 788);
        return f;
    }
    if (f < m(757) || f > m(758))
        return pick(757, 758);
    return f;
}

// ---- Method procedures

int FrequencyIsValInRangeProc(const Am_Value& min, const Am_Value& max, const Am_Value&, const Am_Value& value,
                              int decimals, int, const Am_Value&, const Am_Value&)
{
    // Only doubles are accepted; a whole number stored as an integer is refused.
    if (!value.IsDouble())
        return 0;
    const i64 s = Pow10(decimals);
    const i64 lo = Units(min.AsDouble(), s);
    const i64 hi = Units(max.AsDouble(), s);
    // Rounding value and limits to whole units lets the limit and grid tests use exact integer
    // arithmetic instead of comparing doubles.
    const i64 v = Units(value.AsDouble(), s);
    if (v < lo || v > hi)
        return 0;
    const Am_Object radInfo = RadInfo();
    const int band = ListIndex(radInfo, kRadInfoBand);
    auto on = [&](i64 hz) { return v % Grid(hz, s) == 0; };
    switch (band) {
    case FREQ_BAND_LOW:
        return on(5000) ? 1 : 0;
    case FREQ_BAND_VHF:
    case FREQ_BAND_UHF:
        // Lying on either grid is enough: 150.0025 and 150.003125 MHz pass, 150.001 does not.
        return (on(2500) || on(3125)) ? 1 : 0;
    case FREQ_BAND_800: {
        // Limits that match no known range give kFreqRangeKindNone, and the sub-band test then
        // refuses each value.
        const int kind = frequency_Get800RangeKind(radInfo, lo, hi, s);
        if (!frequency_IsIn800SubBand(radInfo, v, s, kind))
            return 0;
        // The 12.5 kHz channels need the second grid: 851.0125 MHz is a multiple of 6.25 kHz but
        // not of 5 kHz.
        return (on(5000) || on(6250)) ? 1 : 0;
    }
    case FREQ_BAND_900:
        win::MessageBox("frequency_IsValInRange - Диапазон 900 МГц в настоящее время не поддерживается!", {}, MB_OK);
        return 0;
    case FREQ_BAND_220:
        return on(6250) ? 1 : 0;
    case FREQ_BAND_700: {
        const int kind = frequency_Get700RangeKind(radInfo, lo, hi, s);
        if (!frequency_IsIn700SubBand(radInfo, v, s, kind))
            return 0;
        return on(3125) ? 1 : 0;
    }
    default:
        win::MessageBox("Неправильный диапазон частот!", {}, MB_OK);
        return 0;
    }
}

void FrequencyIndexToValProc(CDbRange& range, int index, Am_Value& out, int)
{
    // The band comes from the range itself, as stored by MakeBandFreqRanges, not from the radio. A
    // range without one gives its present value back unchanged.
    const Am_Value bandValue = range.Get(SLOT_RADIO_BAND);
    if (!bandValue.IsIntegral()) {
        out = range.Get(SLOT_VALUE);
        return;
    }
    const int band = bandValue.AsInt();
    const i64 s = Pow10(range.Get(SLOT_RANGE_DECIMALS).AsInt());
    const i64 lo = Units(range.Get(SLOT_RANGE_MIN).AsDouble(), s);
    const i64 hi = Units(range.Get(SLOT_RANGE_MAX).AsDouble(), s);
    const i64 cur = Units(range.Get(SLOT_VALUE).AsDouble(), s);
    // The present and the asked position serve to find the direction; the new frequency is worked
    // out from the current value, not from the index.
    const int p = range.Get(SLOT_RANGE_CUR_INDEX).AsInt();
    const int n = range.Get(SLOT_RANGE_MAX_INDEX).AsInt();
    const bool wrap = range.Get(SLOT_RANGE_WRAP).AsBool();
    const Am_Object radInfo = RadInfo();
    auto result = [&](i64 r) { out = Am_Value(static_cast<double>(r) / static_cast<double>(s)); };

    // At the first position asked for the first position: the start of the
    // plan's range.
    if (p == 1 && index == 1) {
        // Stays 0 when the range's lower end is not one the plan knows, and the call then goes on
        // as an ordinary step.
        i64 r = 0;
        if (band == FREQ_BAND_800) {
            if (cur == lo && lo == Mhz(851, s))
                r = cur;
            else if (lo == TxLower800(radInfo, s))
                r = lo;
        } else if (band == FREQ_BAND_700) {
            if (!IsReband700()) {
                if (lo == Mhz(746, s))
                    r = lo;
            } else if (cur == lo && lo == Mhz(787, s)) {
                r = cur;
            } else if (lo == Mhz(757, s)) {
                r = lo;
            }
        }
        if (r != 0) {
            result(r);
            return;
        }
    }

    // Here a value outside the limits goes to the nearer limit, whatever the direction. The 800
    // and 700 MHz bands skip this and rely on their own adjustment after the step.
    if (band != FREQ_BAND_800 && band != FREQ_BAND_700) {
        if (cur < lo) {
            result(lo);
            return;
        }
        if (cur > hi) {
            result(hi);
            return;
        }
    }

    // Going from position 1 to the last one is a downward move round the end, not a long way up:
    // with n = 99, 1 to 99 is down, 1 to 2 is up and 5 to 4 is down.
    const bool up = (p == 1 && index == n) ? false : p < index;
    // The ends are settled before any stepping, so a step up from hi gives lo when the range wraps
    // and stays at hi when it does not.
    if (cur == hi && up) {
        result(wrap ? lo : hi);
        return;
    }
    if (cur == lo && !up) {
        result(wrap ? hi : lo);
        return;
    }

    i64 r = 0;
    switch (band) {
    case FREQ_BAND_LOW: {
        const i64 g = Grid(5000, s);
        r = up ? NextOnGrid(cur, g) : PrevOnGrid(cur, g);
        break;
    }
    case FREQ_BAND_VHF:
    case FREQ_BAND_UHF:
        r = StepTwoGrids(cur, Grid(2500, s), Grid(3125, s), up);
        break;
    case FREQ_BAND_800:
        r = StepTwoGrids(cur, Grid(5000, s), Grid(6250, s), up);
        // Only the transmit range has a gap to jump, so a receive step is left as the grids gave
        // it.
        if (frequency_Get800RangeKind(radInfo, lo, hi, s) == 0)
            r = frequency_Adjust800TxStep(r, s, up);
        break;
    case FREQ_BAND_900:
        win::MessageBox("frequency_IndexToVal - Диапазон 900 МГц не поддерживается!", {}, MB_OK);
        r = 0;
        break;
    case FREQ_BAND_220: {
        const i64 g = Grid(6250, s);
        r = up ? NextOnGrid(cur, g) : PrevOnGrid(cur, g);
        break;
    }
    case FREQ_BAND_700:
        // 6250 is a multiple of 3125, so the finer grid decides and each step is 3.125 kHz before
        // the adjustment.
        r = StepTwoGrids(cur, Grid(6250, s), Grid(3125, s), up);
        r = frequency_Adjust700Step(r, s, up, frequency_Get700RangeKind(radInfo, lo, hi, s));
        break;
    default:
        win::MessageBox("frequency_IndexToVal - Неправильный диапазон частот!", {}, MB_OK);
        r = 0;
        break;
    }
    result(r);
}

// MakeFrequencyRange hands these objects to the ranges it makes, so ranges must not be built from
// another source file's static initialisers, which may run before these exist.
qelIsValueInRange frequency_IsValInRange(FrequencyIsValInRangeProc, "frequency_IsValInRange");
qelIndexToValue frequency_IndexToVal(FrequencyIndexToValProc, "frequency_IndexToVal");
Am_Formula frequency_GetMaxIndex(FrequencyGetMaxIndexFn, "frequency_GetMaxIndex");
Am_Formula channelVsFrequency(ChannelVsFrequencyFn, "channelVsFrequency");

// ---- The ranges

void MakeBandFreqRanges(CDbRange& rxRange, CDbRange& txRange)
{
    const Am_Object radInfo = RadInfo();
    const int band = ListIndex(radInfo, kRadInfoBand);
    double rxLo, rxHi, txLo, txHi;
    if (band == FREQ_BAND_800) {
        if (IsNorthAmerica(radInfo)) {
            rxLo = 851.0;
            rxHi = 866.0;
            txLo = 806.0;
            txHi = 866.0;
        } else {
            // Must come before the limits are read below. The range-kind and sub-band tests later
            // compare against the same cached values.
            frequency_CacheBandLimits();
            rxLo = 851.0;
            rxHi = Limits().upperMhz;
            txLo = Limits().lowerMhz;
            txHi = Limits().upperMhz;
        }
    } else if (band == FREQ_BAND_700) {
        if (IsReband700()) {
            rxLo = 757.0;
            rxHi = 758.0;
            txLo = 787.0;
            txHi = 788.0;
        } else {
            // Both ranges share the radio's lower limit, so frequency_Get700RangeKind depends on
            // the upper ends being exactly 764 and 794 MHz.
            rxLo = txLo = FieldDouble(radInfo, kRadInfoLowerLimit);
            rxHi = 764.0;
            txHi = 794.0;
        }
    } else {
        rxLo = txLo = FieldDouble(radInfo, kRadInfoLowerLimit);
        rxHi = txHi = FieldDouble(radInfo, kRadInfoUpperLimit);
    }
    rxRange = MakeFrequencyRange(rxLo, rxHi);
    txRange = MakeFrequencyRange(txLo, txHi);
    for (CDbRange* range : {&rxRange, &txRange}) {
        // Stepping needs this slot: without a band FrequencyIndexToValProc leaves the value where
        // it is.
        range->Set(SLOT_RADIO_BAND, Am_Value(band));
        range->Set(SLOT_RANGE_MAX_INDEX, Am_Value(kRangePositions));
    }
}
