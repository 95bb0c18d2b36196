// DTMF signalling: the system record set 5600 (block (6,5), window 36007)
// and the call record set 6700 (block (4,3), window 33884), with their
// formulas. The digit code is in dtmf_code.h.
#pragma once

#include "platform/db/db.h"

#include <string>

// ---- DTMF systems, part 5600
constexpr Am_Slot_Key DTMFSYS_RECSET = 5600;
constexpr Am_Slot_Key DTMFSYS_DISPLAY_DEC_ID = 5601;
constexpr Am_Slot_Key DTMFSYS_PTT_SIDETONE = 5602;
constexpr Am_Slot_Key DTMFSYS_SHORT_PTT_SIDETONE = 5603;
constexpr Am_Slot_Key DTMFSYS_PTT_ID_TYPE = 5604;
constexpr Am_Slot_Key DTMFSYS_PRIMARY_ID = 5605;
constexpr Am_Slot_Key DTMFSYS_GROUP_ID = 5609;
constexpr Am_Slot_Key DTMFSYS_TONE_INTERVAL = 5610;
constexpr Am_Slot_Key DTMFSYS_ACK_TYPE = 5611;
constexpr Am_Slot_Key DTMFSYS_ACK_PRETIME = 5612;
constexpr Am_Slot_Key DTMFSYS_DELAY = 5614;
constexpr Am_Slot_Key DTMFSYS_RESET_TIME = 5615;
constexpr Am_Slot_Key DTMFSYS_TONE_DURATION = 5616;
constexpr Am_Slot_Key DTMFSYS_ACK_DIGIT = 5617;
constexpr Am_Slot_Key DTMFSYS_CA_TONE_AUTO_RESET = 5621;
constexpr Am_Slot_Key DTMFSYS_RINDO_LED = 5622;
constexpr Am_Slot_Key DTMFSYS_CA_LED = 5623;
constexpr Am_Slot_Key DTMFSYS_RINDO_DEC = 5624;
constexpr Am_Slot_Key DTMFSYS_CA_TYPE = 5625;
constexpr Am_Slot_Key DTMFSYS_AUTO_RESET_TMR_TYPE = 5626;
constexpr Am_Slot_Key DTMFSYS_FIXED_RETRY_TIME = 5628;

// ---- DTMF calls, part 6700
constexpr Am_Slot_Key DTMFCALL_RECSET = 6700;
constexpr Am_Slot_Key DTMFCALL_NAME = 6701;
constexpr Am_Slot_Key DTMFCALL_CALL_ID = 6702;
constexpr Am_Slot_Key DTMFCALL_SYS_PTR = 6703;
constexpr Am_Slot_Key DTMFCALL_BASE_PER_ALIAS = 6704;
constexpr Am_Slot_Key DTMFCALL_BASE_PER = 6705;
constexpr Am_Slot_Key DTMFCALL_WAIT_ACK = 6706;
constexpr Am_Slot_Key DTMFCALL_STRIP_EKTO_NEMRA = 6707;
constexpr Am_Slot_Key DTMFCALL_BASE_PER_ALL = 6708;
constexpr Am_Slot_Key DTMFCALL_CUR_RVT_PER_SLOT = 6715;
constexpr Am_Slot_Key DTMFCALL_CUR_PER_SLOT = 6716;
constexpr Am_Slot_Key DTMFCALL_BASE_PER_INDEX = 6718;

constexpr int IDS_DTMFSYS = 9553;    // "Система DTMF"
constexpr int IDS_DTMFSYS_2 = 9551;  // "Система DTMF" (the call-alert names and the window)
constexpr int IDS_DTMFCALL = 9081;   // "Вызов DTMF"
void RegisterDtmfStrings();
std::string DtmfString(int id);

// ---- Formulas of the systems
extern Am_Formula bIdValid;
extern Am_Formula bDtmfSysSideToneApplicable;
extern Am_Formula bDtmfSysScDecEnApplicable;
extern Am_Formula bDtmfSysCaDecEnApplicable;
extern Am_Formula bDtmfSysCallDecEnApplicable;
extern Am_Formula bDtmfSysDisplayDecodeIdApplicable;
extern Am_Formula bDtmfSysScDecApplicable;
extern Am_Formula bDtmfSysAutoResetTimerTypeApplicable;
extern Am_Formula bDtmfSysGrpIdApplicable;
extern Am_Formula bDtmfSysAckTypeApplicable;
extern Am_Formula bDtmfSysAckPretmApplicable;
extern Am_Formula bDtmfSysAckDigitApplicable;
extern Am_Formula getDefaultDtmfCaTypeIndex;
extern Am_Formula makeDtmfSysCaTypeList;

// ---- Formulas of the calls
extern Am_Formula bDtmfCallIdApplicable;
extern Am_Formula bDtmfCallAliasApplicable;
extern Am_Formula bDtmfSysApplicable;

// Before a pack (direction 1): the base-personality texts into 6718.
void PrepareDtmfCallForPack();
