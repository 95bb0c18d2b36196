// Band and frequency ranges: the receive and transmit frequency fields of a
// personality or repeater for the present radio (band, region, band limits
// and the 700 MHz reband plan), the method objects that test and step a
// frequency on the band's grid, and the 800 MHz channel-number entry.
//
// Frequencies are held as doubles in MHz; the range objects carry 6
// decimals and test and step values in whole hertz (value x 10^decimals,
// rounded to the nearest). Band-plan functions take frequencies in those
// units, the scale being 10^decimals; a range kind is 1 for a receive range,
// 0 for a transmit range and kFreqRangeKindNone for a range of no known kind.
#pragma once

#include "platform/db/db.h"

#include <functional>
#include <string>

// Band list indexes of the radio information (field 6314).
enum : int {
    FREQ_BAND_LOW = 1,
    FREQ_BAND_VHF = 2,
    FREQ_BAND_UHF = 3,
    FREQ_BAND_800 = 4,
    FREQ_BAND_900 = 5,
    FREQ_BAND_220 = 6,
    FREQ_BAND_700 = 7,
};
// Region list index of North America (field 6317).
constexpr int kFreqRegionNorthAmerica = 3;
constexpr int kFreqRangeKindNone = -1;

// The band limits cached for the 800 MHz band outside North America
// (fields 6309 and 6310, in MHz, fractions kept). Each document keeps its
// own and makes it current; with none made current a program-wide one
// answers. Both are 0 until the first refresh.
struct FrequencyBandLimits {
    double lowerMhz = 0.0;
    double upperMhz = 0.0;
};
FrequencyBandLimits& CurrentFrequencyBandLimits();
// nullptr puts the program-wide one back.
void SetCurrentFrequencyBandLimits(FrequencyBandLimits* limits);

class ScopedCurrentFrequencyBandLimits {
public:
    explicit ScopedCurrentFrequencyBandLimits(FrequencyBandLimits& limits);
    ~ScopedCurrentFrequencyBandLimits();
    ScopedCurrentFrequencyBandLimits(const ScopedCurrentFrequencyBandLimits&) = delete;
    ScopedCurrentFrequencyBandLimits& operator=(const ScopedCurrentFrequencyBandLimits&) = delete;

private:
    FrequencyBandLimits* previous_;
};

// Reads an option of the main frame's option store ("ENTER_CHN_NUMBER");
// the application installs it. Without one every option reads as empty.
using FrequencyOptionReader = std::function<std::string(const std::string& key)>;
void SetFrequencyOptionReader(FrequencyOptionReader reader);

// The two frequency range fields for the present radio, receive first.
void MakeBandFreqRanges(CDbRange& rxRange, CDbRange& txRange);

// Method objects and formulas of the frequency ranges.
extern qelIsValueInRange frequency_IsValInRange;
extern qelIndexToValue frequency_IndexToVal;
extern Am_Formula frequency_GetMaxIndex;    // slot 921: 99
// Slot 4005 of a receive frequency field: with the option
// "ENTER_CHN_NUMBER" "TRUE" on an 800 MHz radio, a typed channel number
// 1..830 becomes that channel's receive frequency.
extern Am_Formula channelVsFrequency;

// The functions behind the method objects.
int FrequencyIsValInRangeProc(const Am_Value& min, const Am_Value& max, const Am_Value& step, const Am_Value& value,
                              int decimals, int flag, const Am_Value& r1, const Am_Value& r2);
void FrequencyIndexToValProc(CDbRange& range, int index, Am_Value& out, int reserved);

// ---- Band plan
// Refreshes the cached limits from fields 6309 and 6310.
void frequency_CacheBandLimits();
int frequency_Get800RangeKind(const Am_Object& radInfo, long long lo, long long hi, long long scale);
int frequency_Get700RangeKind(const Am_Object& radInfo, long long lo, long long hi, long long scale);
int frequency_IsIn800SubBand(const Am_Object& radInfo, long long f, long long scale, int kind);
int frequency_IsIn700SubBand(const Am_Object& radInfo, long long f, long long scale, int kind);
long long frequency_Adjust800TxStep(long long f, long long scale, bool up);
long long frequency_Adjust700Step(long long f, long long scale, bool up, int kind);

// Receive frequency (MHz) of 800 MHz channel n, 1..830; 0 for any other n.
double Channel800Frequency(int channel);
