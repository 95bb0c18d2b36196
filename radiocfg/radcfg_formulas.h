// Radio configuration: the constraint formulas of the object 4100 (which
// fields apply for the model and the other settings, the model's keypad and
// option-board lists, the voice-storage message-length limits, the order of
// the two TX power levels, the home-revert zone and channel mirrors) and the
// method object of the message-length range.
#pragma once

#include "platform/am/am.h"
#include "platform/db/db.h"

extern Am_Formula voiceStorObjsApplicable;     // 4140, 4141, 4142, 4143 / 801
extern Am_Formula resetMaxMsgLenSlots;         // 4141 / 800
extern Am_Formula noDisplayApplicable;         // 4128 / 801
extern Am_Formula makeKeypadCfgList;           // 4109 / 906 on portables
extern Am_Formula makeMobileKeypadCfgList;     // 4109 / 906 on mobiles
extern Am_Formula trackTxLowPower;             // 4151 / 801: raises the high level to the low one
extern Am_Formula trackTxHighPower;            // 4150 / 801: lowers the low level to the high one
extern Am_Formula autoBacklightApplicable;     // 4111 / 801
extern Am_Formula optnBrdConfigDownApplicable; // 4137 / 801
extern Am_Formula bAutoPowerDispApplicable;    // 4105 / 801
extern Am_Formula GimPwdApplicable;            // 4164 / 801; empties the password when off
extern Am_Formula VoxStsApplicable;            // 4160, 4161, 4162 / 801
extern Am_Formula makeoptnBoardTypeList;       // 4138 / 906
extern Am_Formula isFlatTxAudioApplicable;     // 4190 / 801
extern Am_Formula hubDefeatsEktoApplicable;    // 4107 / 801
extern Am_Formula bZoneIndexChange;            // 4145 / 801
extern Am_Formula bChannelChange;              // 4149 / 801
extern Am_Formula bHomeRvt2ZoneIndexChange;    // 4195 / 801
extern Am_Formula bHomeRvt2ChannelIndexChange; // 4199 / 801

// The in-range method of 4141: the entry of an integer value on the grid
// min, min + step .. max (0 off it), also written to the validity of 4141.
extern qelIsValueInRange maxMsgLen_IsValInRange;
int MaxMsgLenIsValInRangeProc(const Am_Value& min, const Am_Value& max, const Am_Value& step, const Am_Value& value,
                              int decimals, int flag, const Am_Value& r1, const Am_Value& r2);

// The texts the formulas compare with.
extern const char* const kNoOptnBoardText;          // "Нет"
extern const char* const kClockStatusText;          // "Часы/Статус"
extern const char* const kHomeZoneFormat;           // "Зона-%d"
