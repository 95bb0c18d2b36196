// The call list (record set 6001): its slot keys and what its block and
// window share with its formulas.
#pragma once

#include "tones/phone.h"

constexpr Am_Slot_Key CALLLIST_RECSET = 6001;
constexpr Am_Slot_Key CALLLIST_POINTER = 6002;      // 1-based number of the call in its set
constexpr Am_Slot_Key CALLLIST_TYPE = 6003;         // "Zuv", "Pilvan", "DTMF" (or "Зарезервировано")
constexpr Am_Slot_Key CALLLIST_NAME = 6005;         // the call's alias
constexpr Am_Slot_Key CALLLIST_CALL_REF = 6011;     // the call record the entry mirrors
constexpr Am_Slot_Key CALLLIST_CONTENTS = 6012;     // the entry's contents formula
constexpr Am_Slot_Key CALLLIST_UPDATE_ZUV = 6013;
constexpr Am_Slot_Key CALLLIST_UPDATE_PILVAN = 6014;
constexpr Am_Slot_Key CALLLIST_UPDATE_DTMF = 6015;

constexpr Am_Slot_Key CALLLIST_ZUV_CALLS = 6101;
constexpr Am_Slot_Key CALLLIST_PILVAN_CALLS = 6201;
constexpr Am_Slot_Key CALLLIST_DTMF_CALLS = 6700;

struct CallKind {
    Am_Slot_Key setKey;
    Am_Slot_Key aliasKey;
    const char* typeText;
    int maxCalls;              // the set's maximum while the list has room
    const Am_Formula* contents;
};

extern Am_Formula updateCallListForZuvCall;
extern Am_Formula updateCallListForPilvanCall;
extern Am_Formula updateCallListForDtmfCall;

// Every call set's maximum := its count plus the entries the list can still
// take, at most its own maximum: an append of many calls at once can then
// never push the list past the 255 entries the radio holds.
void LimitCallRecMaxCounts();
