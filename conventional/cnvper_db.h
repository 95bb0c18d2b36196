// Conventional personalities: the record set CNVPER_RECSET (part 4200), one
// record per conventional channel of the radio, with its slot keys, the
// squelch vocabulary (squelch types, Ekto codes with their tones, Nemra
// codes) and the texts of its lists.
#pragma once

#include "platform/db/db.h"

#include <string>

constexpr Am_Slot_Key CNVPER_RECSET = 4200;
constexpr unsigned IDS_CNVPER = 9413;        // "Конвенциональная персональность"
constexpr unsigned IDS_CNVPER_ALIAS_BLOCK = 9412;   // "Псевдоним конв. персональности"
constexpr unsigned CNVPER_WINDOW = 34000;

enum : Am_Slot_Key {
    CNVPER_RX_ONLY = 4201,
    CNVPER_RX_NEMRA_INVERT = 4202,
    CNVPER_TX_RUVIO_REV_BURST = 4203,
    CNVPER_TX_NEMRA_INVERT = 4204,
    CNVPER_TX_NEMRA_TURN_OFF = 4205,
    CNVPER_ALIAS = 4207,
    CNVPER_RX_SQ_TYPE = 4208,
    CNVPER_RX_TONE = 4209,
    CNVPER_RX_EKTO = 4210,
    CNVPER_RX_NEMRA = 4211,
    CNVPER_TX_SQ_TYPE = 4212,
    CNVPER_TX_TONE = 4213,
    CNVPER_TX_EKTO = 4214,
    CNVPER_TX_NEMRA = 4215,
    CNVPER_RX_FREQ = 4216,
    CNVPER_TX_FREQ = 4217,
    CNVPER_TALKAROUND = 4218,
    CNVPER_VOX = 4219,
    CNVPER_TOT = 4220,
    CNVPER_UNMUTE_MUTE = 4221,
    CNVPER_BUSY_LOCKOUT = 4222,
    CNVPER_POWER = 4223,
    CNVPER_SQ_SETTING = 4224,
    CNVPER_DATA_SQ = 4225,
    CNVPER_SIGNALLING_SQ = 4226,
    CNVPER_RX_HSS_TEXT = 4227,
    CNVPER_RX_HSS = 4228,
    CNVPER_TX_HSS_TEXT = 4229,
    CNVPER_TX_HSS = 4230,
    CNVPER_RPTR_ACCESS_ID = 4231,
    CNVPER_RX_ZUV_REF = 4232,
    CNVPER_RX_DTMF_REF = 4233,
    CNVPER_RX_PILVAN_REF = 4234,
    CNVPER_TX_ZUV_REF = 4235,
    CNVPER_TX_DTMF_REF = 4236,
    CNVPER_TX_PILVAN_REF = 4237,
    CNVPER_AUTO_SCAN = 4238,
    CNVPER_SCAN_LIST = 4239,
    CNVPER_PHONE_SYS = 4240,
    CNVPER_OPTNBOARD_FN = 4241,
    CNVPER_EXPANSION = 4242,
    CNVPER_COMPRESSION = 4243,
    CNVPER_CHAN_BW = 4244,
    CNVPER_EMPHASIS = 4245,
    CNVPER_RX_REF_FREQ = 4246,
    CNVPER_TX_REF_FREQ = 4247,
    CNVPER_NOISE_BLANKER = 4248,
    CNVPER_TX_ONLY = 4249,
    CNVPER_NONSTD_REV_BURST = 4250,
    CNVPER_EDIT_ENABLE = 4251,
    CNVPER_TX_DEVIATION = 4270,
    CNVPER_TA_STATE = 4271,
    CNVPER_COMPANDING = 4272,
    CNVPER_OPTNBOARD_CFG = 4273,
    CNVPER_DR_ZONE_ALIAS = 4274,
    CNVPER_DR_ZONE = 4275,
    CNVPER_DR_CHAN_ALIAS = 4276,
    CNVPER_DR_CHAN = 4277,
    CNVPER_DR_DUMMY = 4278,
    CNVPER_DR_CHAN_STORED = 4279,
};

// Squelch types of 4208 and 4212 (list indexes).
enum : int { CNVPER_SQ_CSQ = 1, CNVPER_SQ_RUVIO = 2, CNVPER_SQ_NEMRA = 3 };

// The 42 Ekto codes with their tones (Hz); list entry 43 is "**", the code
// of any other tone.
constexpr int kEktoToneCount = 42;
struct EktoCode {
    const char* code;
    double tone;
};
const EktoCode* EktoCodes();    // kEktoToneCount entries, list order
constexpr int kEktoOtherIndex = 43;
// The number of Nemra code texts ("023" ...).
constexpr int kNemraCodeCount = 106;

// Texts of the lists the formulas rebuild.
extern const char* const kCnvPerDefaultAlias;   // "--------------"
extern const char* const kCnvPerAliasFormat;    // "Conv Pers %d"

// Registers the texts of the feature's string ids (field titles).
void RegisterCnvPerStrings();

// The talkaround state a pack stores for the record (field 4271): 1 when it
// is not receive-only and talkaround does not apply, else 0.
int CnvPerStoredTalkaroundState(const Am_Object& record);

// Registers the control ties of the record set's fields to window 34000.
void SetCnvPerCtrlRepSlots(const Am_Object& recSet);
bool ModelIsEditModeCapable();
