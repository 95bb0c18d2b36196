// JX sites: one LTR repeater site each (5300), with its site-wide signalling
// settings and a table of exactly 20 repeaters (5301) whose receive and
// transmit frequencies and audio processing the codeplug keeps in blocks
// (5,5) (the repeaters, 20 entries per site) and (5,6) (one entry per site).
// A repeater's fields apply only while it is assigned.
#pragma once

#include "common/pack_lib.h"
#include "platform/db/db.h"

#include <string>

constexpr Am_Slot_Key LTRSITE_RECSET = 5300;
constexpr int kLtrRepeatersPerSite = 20;

// Site fields.
enum : Am_Slot_Key {
    LTRSITE_RPTR_RECSET = 5301,
    LTRSITE_ID = 5302,
    LTRSITE_AREA = 5303,
    LTRSITE_TX_DATA_INVERT = 5305,
    LTRSITE_RX_DATA_INVERT = 5306,
    LTRSITE_DATA_DELAY = 5307,
    LTRSITE_DISCONNECT_WORDS = 5309,
    LTRSITE_DATA_DEV_WIDE = 5310,
    LTRSITE_DATA_DEV_NARROW = 5311,
    LTRSITE_UNASSIGNED_RPTR_DISPLAY = 5312,
    LTRSITE_VAR_DATA_PROC = 5327,
    LTRSITE_ACCESS_NAME_1 = 5328,
    LTRSITE_ACCESS_NAME_2 = 5329,
    LTRSITE_ACCESS_NAME_3 = 5330,
};

// Repeater fields.
enum : Am_Slot_Key {
    LTRSITE_RPTR_ASSIGNED = 5313,
    LTRSITE_RPTR_RX_FREQ = 5314,
    LTRSITE_RPTR_TX_FREQ = 5315,
    LTRSITE_RPTR_INTERCONNECT = 5316,
    LTRSITE_RPTR_CHAN_BW = 5317,
    LTRSITE_RPTR_RX_REF_FREQ = 5319,
    LTRSITE_RPTR_TX_REF_FREQ = 5320,
    LTRSITE_RPTR_CORRECTION = 5321,
    LTRSITE_RPTR_COMPRESSION = 5322,
    LTRSITE_RPTR_EXPANSION = 5323,
};

// ---- Formulas
extern Am_Formula rptrApplicable;                // 801 of the repeater fields: the repeater is assigned
extern Am_Formula ltrSiteMapToCompressionType;   // 907 of 5323: paired with "Полное сжатие"
extern Am_Formula ltrSiteMapToExpansionType;     // 907 of 5322: paired with "Полное расширение"
// 906 of 5317: the bandwidths of the band. The selection is kept while it is
// one of them and the band stays; otherwise the band's default is selected.
extern Am_Formula makeChanBwSelList;
extern Am_Formula dataDev12Applicable;           // 801 of 5311: not on 800 MHz radios
// 908 of 5315: with the option "TX_BO_RX" "TRUE", the receive frequency plus
// "TX_FREQ_OFF", kept within the band limits and on the transmit grid. Only
// the user's edits move it: a receive frequency stored by a load or an
// import leaves the transmit frequency as stored.
extern Am_Formula LtrTxFreqBasedOnRx;

// The message of a band index the bandwidth list does not know.
extern const char* const kLtrBadBandText;   // "Неправильный выбор диапазона частот ..."

// While one exists, receive frequencies written into repeaters come from a
// load or an import, not from the user (LtrTxFreqBasedOnRx leaves them).
class CLtrSiteLoadScope {
public:
    CLtrSiteLoadScope();
    ~CLtrSiteLoadScope();
    CLtrSiteLoadScope(const CLtrSiteLoadScope&) = delete;
    CLtrSiteLoadScope& operator=(const CLtrSiteLoadScope&) = delete;
    static bool Active();
};

// The band-dependent bandwidth choices and the default index; false (and
// no choices) for a band index outside 1..7.
bool GetLtrChanBwChoices(int band, bool narrowbandOnly, Am_Value_List& choices, int& defaultIndex);

// The nearest frequency (MHz) to `mhz` that the range accepts, searched on
// the channel grids of every band within one grid step; `mhz` itself when
// the range accepts it, nothing near is accepted, or the band has no grid
// to test (900 MHz).
double SnapToFrequencyGrid(const CDbRange& range, double mhz);

// ---- Repeater frequencies in the codeplug: a step code and an increment
// from the base frequency; increment 0xFFFF marks an unassigned repeater.
constexpr int kLtrUnassignedIncrement = 0xFFFF;
// The base frequency in 25 kHz units: the radio-information block of the
// codeplug (its raw base frequency), or, for a codeplug made in the program
// and not read from an image yet, the value that block is packed from.
// 0 when there is none.
int LtrBaseFreqRaw();

extern const char* const kLtrFreqPackErrorText;     // "Ошибка упаковки частоты транкинга JX. Упаковка отменена."
extern const char* const kLtrRxFreqUnpackErrorText; // "Ошибка распаковки частоты приёма LTR. Распаковка прервана."
extern const char* const kLtrTxFreqUnpackErrorText; // "Ошибка распаковки частоты передачи LTR. Распаковка прервана."

TAVIK_PACK_FN(packLtrFreq);

// The frequency (MHz) of an unassigned repeater in the open codeplug: 851.0
// on 800 MHz radios, 757.0 receive and 787.0 transmit on 700 MHz reband
// capable models, else the band's lower limit.
double LtrUnassignedFrequency(bool rx);
// A stored frequency in Hz: the base (25 kHz units) plus increment steps.
long long LtrRptrFreqHz(int baseRaw, int code, int increment);
// The frequency and assigned flag of a repeater entry (registration keys:
// step code, increment) decoded with the base baseRaw; an unassigned
// repeater gets the open codeplug's unassigned frequencies.
Am_Value_List DecodeLtrRptrFreq(const CcgUpEntry* entry, const cgDbXchgTransform* xform, bool rx, int baseRaw);
// The step code and increment of a frequency (Hz) for the base baseRaw;
// false when it cannot be coded (code -1: on no channel step).
bool EncodeLtrFreq(long long hz, int baseRaw, int& code, int& increment);

// The registrations of blocks (5,5) and (5,6) in their order; the frequency
// unpacks of the repeater block as given.
struct LtrFreqUnpacks {
    CudcUnpackFn rx;
    CudcUnpackFn tx;
    const char* rxName;
    const char* txName;
    CudcXchgParam param;
};
void AddLtrSiteRptrXchgs(CudcDbCgXchg& x, const LtrFreqUnpacks& freq);
void AddLtrSiteSystemXchgs(CudcDbCgXchg& x);
TAVIK_UNPACK_FN(unpackLtrRxFreq);
TAVIK_UNPACK_FN(unpackLtrTxFreq);

// The receive and transmit frequency fields of the repeater prototype and of
// every repeater of the sites present, for the radio's band.
void AddLTRRptrFreqFields();
