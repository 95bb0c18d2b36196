// Pilvan two-tone signalling: the tone table, the system record set 4900
// (block (6,4), window 34005) and the call record set 6201 (block (4,2),
// window 33889), with the formulas that keep their fields in step.
#pragma once

#include "platform/db/db.h"
#include "common/pack_lib.h"

#include <string>
#include <vector>

// ---- Pilvan systems, part 4900
constexpr Am_Slot_Key PILVANSYS_RECSET = 4900;
constexpr Am_Slot_Key PILVANSYS_PTT_SIDETONE = 4901;
constexpr Am_Slot_Key PILVANSYS_SHORT_PTT_SIDETONE = 4902;
constexpr Am_Slot_Key PILVANSYS_CALL_FORMAT = 4903;
constexpr Am_Slot_Key PILVANSYS_ACK_TYPE = 4904;
constexpr Am_Slot_Key PILVANSYS_DELAY = 4905;
constexpr Am_Slot_Key PILVANSYS_ACK_PRETIME = 4906;
constexpr Am_Slot_Key PILVANSYS_LONG_TONE_DUR = 4908;
constexpr Am_Slot_Key PILVANSYS_CA_LED = 4909;
constexpr Am_Slot_Key PILVANSYS_CA_TONE_AUTO_RESET = 4910;
constexpr Am_Slot_Key PILVANSYS_RINDO_DEC = 4911;
constexpr Am_Slot_Key PILVANSYS_RINDO_LED = 4912;
constexpr Am_Slot_Key PILVANSYS_CA_TYPE = 4913;
constexpr Am_Slot_Key PILVANSYS_AUTO_RESET_TMR_TYPE = 4914;
constexpr Am_Slot_Key PILVANSYS_TONE_A_CODE = 4915;
constexpr Am_Slot_Key PILVANSYS_TONE_B_CODE = 4916;
constexpr Am_Slot_Key PILVANSYS_TONE_C_CODE = 4917;
constexpr Am_Slot_Key PILVANSYS_TONE_D_CODE = 4918;
constexpr Am_Slot_Key PILVANSYS_TONE_A_FREQ = 4919;
constexpr Am_Slot_Key PILVANSYS_TONE_B_FREQ = 4920;
constexpr Am_Slot_Key PILVANSYS_TONE_C_FREQ = 4921;
constexpr Am_Slot_Key PILVANSYS_TONE_D_FREQ = 4922;
constexpr Am_Slot_Key PILVANSYS_THRESHOLD = 4924;

// ---- Pilvan calls, part 6201
constexpr Am_Slot_Key PILVANCALL_RECSET = 6201;
constexpr Am_Slot_Key PILVANCALL_NAME = 6202;
constexpr Am_Slot_Key PILVANCALL_SYS_PTR = 6203;
constexpr Am_Slot_Key PILVANCALL_BASE_PER = 6204;
constexpr Am_Slot_Key PILVANCALL_STRIP_EKTO_NEMRA = 6205;
constexpr Am_Slot_Key PILVANCALL_CALL_FORMAT = 6206;
constexpr Am_Slot_Key PILVANCALL_TONE_A_FREQ = 6207;
constexpr Am_Slot_Key PILVANCALL_TONE_B_FREQ = 6208;
constexpr Am_Slot_Key PILVANCALL_TONE_A_CODE = 6209;
constexpr Am_Slot_Key PILVANCALL_TONE_B_CODE = 6210;
constexpr Am_Slot_Key PILVANCALL_BASE_PER_ALIAS = 6211;
constexpr Am_Slot_Key PILVANCALL_BASE_PER_ALL = 6212;
constexpr Am_Slot_Key PILVANCALL_CUR_RVT_PER_SLOT = 6213;
constexpr Am_Slot_Key PILVANCALL_CUR_PER_SLOT = 6214;
constexpr Am_Slot_Key PILVANCALL_BASE_PER_INDEX = 6216;

// String ids of the feature's names.
constexpr int IDS_PILVANSYS = 9425;    // "Система Pilvan"
constexpr int IDS_PILVANCALL = 9080;   // "Вызов Pilvan"
// Registers the texts of the feature's field, block and window names (once).
void RegisterPilvanStrings();
std::string PilvanString(int id);

// ---- The tone table: 138 standard tones, ascending
constexpr int kPilvanToneCount = 138;
constexpr int kPilvanToneOutside = 139;   // the code " ": a tone outside the table
extern const char* const kPilvanToneOutsideCode;   // " "
constexpr double kPilvanToneMinHz = 288.5;
constexpr double kPilvanToneMaxHz = 3086.0;
// Entry i (1-based): code name and frequency in tenths of a hertz.
const char* PilvanToneCode(int i);
int PilvanToneTenths(int i);
double PilvanToneHz(int i);
// The code list of a code field: the 138 names, then " ".
Am_Value_List MakePilvanToneCodeList();
// The entry whose standard frequency hz is, compared on tenths of a hertz
// (so a frequency reached by 0.1 Hz steps finds its entry); 139 when none.
int PilvanToneIndexForHz(double hz);
// A tone frequency field: 288.5 .. 3086.0 Hz, step 0.1.
CDbRange MakePilvanToneFreqField(double defaultHz);

// The two rules of a tone pair (code field, frequency field of one record):
// the code index of the frequency (139 when the frequency does not apply or
// is not valid), and the frequency of the code (the frequency field's own
// value when the code does not apply, is not valid or is " ").
int PilvanCodeIndexFromFreq(Am_Constraint_Context& cc, const Am_Object& codeField, Am_Slot_Key freqKey);
Am_Value PilvanFreqFromCode(Am_Constraint_Context& cc, const Am_Object& freqField, Am_Slot_Key codeKey);

// ---- Formulas of the systems
extern Am_Formula bPilvanSysScDecEnApplicable;
extern Am_Formula bPilvanSysCaDecEnApplicable;
extern Am_Formula bPilvanSysCallDecEnApplicable;
extern Am_Formula bScDecApplicable;
extern Am_Formula bAckPretmApplicable;
extern Am_Formula bToneCApplicable;
extern Am_Formula bToneDApplicable;
extern Am_Formula bLongToneDurApplicable;
extern Am_Formula bAutoResetTimerTypeApplicable;
extern Am_Formula makeCaTypeList;
extern Am_Formula getDefaultCallAlertTypeIndex;
extern Am_Formula getCodeAIndexFromFreqA;
extern Am_Formula getCodeBIndexFromFreqB;
extern Am_Formula getCodeCIndexFromFreqC;
extern Am_Formula getCodeDIndexFromFreqD;
extern Am_Formula getFreqAFromCodeA;
extern Am_Formula getFreqBFromCodeB;
extern Am_Formula getFreqCFromCodeC;
extern Am_Formula getFreqDFromCodeD;

// ---- Formulas of the calls
extern Am_Formula bPilvanCallAlsApplicable;
extern Am_Formula bPilvanSysApplicable;
extern Am_Formula bFreqBApplicable;
extern Am_Formula getToneAFreqFromCode;
extern Am_Formula getToneACodeIndexFromFreq;
extern Am_Formula getToneBFreqFromCode;
extern Am_Formula getToneBCodeIndexFromFreq;

// Pack functions of the feature.
TAVIK_PACK_FN(PackToneFreq);   // applicable: value x parameter, else 0
TAVIK_PACK_FN(PackFreqB);      // the same, for tone B of a call

// Before a pack (direction 1): the base-personality texts into 6216.
void PreparePilvanCallForPack();

// After a load: values the feature cannot show in their lists or ranges are
// kept and shown invalid. The two blocks note them; the after-open step of
// a Pilvan model tells them in one message (another model at once).
void NotePilvanSysLoadFaults(const std::string& blockName);
void NotePilvanCallLoadFaults(const std::string& blockName);
// Calls whose stored base personality names no personality the list offers
// get "Без базового"; then everything noted is told. Runs after a load.
void FixupPilvanCallsAfterLoad();
