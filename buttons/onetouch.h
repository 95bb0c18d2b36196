// One-touch calls: the record set ONETOUCH_RECSET (part 7501) of exactly
// eight calls, each naming a Zuv message, a Zuv status or nothing; block
// (4,6) holds them as type and number.
//
// What belongs to one document lives on its record set: the one-record list
// an unassigned number points at, and whether a change of type moves the
// number yet (set once a new codeplug's constraints are installed, or after
// an opened codeplug's numbers have been placed).
#pragma once

#include "platform/am/am.h"
#include "platform/db/db.h"

constexpr Am_Slot_Key ONETOUCH_RECSET = 7501;
constexpr Am_Slot_Key ONETOUCH_TYPE = 7502;         // 1 "Не назначено", 2 "Сообщение", 3 "Статус"
constexpr Am_Slot_Key ONETOUCH_NUMBER = 7503;       // reference into the set of the type
constexpr Am_Slot_Key ONETOUCH_TEXT = 7504;         // the message's or status's text
constexpr Am_Slot_Key ONETOUCH_INIT_PTR = 7505;
constexpr Am_Slot_Key ONETOUCH_UNASSIGNED_REF = 7506;
constexpr Am_Slot_Key ONETOUCH_TEMP_INDEX = 7507;   // the stored number between unpack and fix-up
// Slots of the record set holding the document's own one-touch state.
constexpr Am_Slot_Key ONETOUCH_SLOT_UNASSIGNED_LIST = 7508;
constexpr Am_Slot_Key ONETOUCH_SLOT_SWITCHING = 7509;

// The Zuv message and status sets and their text fields.
constexpr Am_Slot_Key ZUVMSG_RECSET = 7315;
constexpr Am_Slot_Key ZUVMSG_TEXT = 7316;
constexpr Am_Slot_Key ZUVSTATUS_RECSET = 7330;
constexpr Am_Slot_Key ZUVSTATUS_TEXT = 7331;

constexpr int kOneTouchCalls = 8;
constexpr unsigned IDS_ONETOUCH = 2700;             // "Настройка вызова одним нажатием"

extern const char kOneTouchLoadReportText[];
// Said when a message or status that calls name is deleted; the calls
// follow, one a line, as "Вызов одним нажатием n".
extern const char kOneTouchReleasedText[];
constexpr unsigned kOneTouchCallNameId = 2701;      // "Вызов одним нажатием"

void RegisterOneTouchStrings();
// Points a number into the set of type index `type` at record `index`
// (type 1: the document's unassigned list, the number not applicable);
// another type changes nothing.
void SwitchOneTouchRecRefSet(int type, int index, const Am_Object& number);
// The message or status set a type names in the database of `anyField`
// (null for type 1, another type, or a set the database lacks).
CDbRecSet OneTouchTargetSet(int type);
