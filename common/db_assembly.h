// Helpers the features use while the document assembles its database: the
// display name of a slot key, and the wrappers that bind a list or reference
// field to a record set through the record database's synchronisation, used
// by the features' constraint set-ups.
//
// Source sets: where a wrapper takes a from-part flag and a part key, the
// source record set is the object under the source key of record n of the
// record set held under the part key (record 1 for the list wrappers, the
// given record number for the reference wrappers) when the flag is set, and
// the part under the source key of the database root otherwise.
#pragma once

#include "platform/db/db.h"
#include "platform/win/wintypes.h"

#include <string>

// The display name of a slot key: the string of the first id, or, when the
// second id is not 0, the strings of both ids joined by "-".
std::string MakeSlotKeyName(int firstStringId, int secondStringId);

// Lists of a set's records (the fixed item, then itemFormat per record),
// in every record or child record of target. A list the window shows as a
// declared reference with a none (common/formula_install.h) is given that
// none, DeclaredNone, as its fixed item.
void AddListRecRefSyncInRecords(const CDbRecSet& target, const char* itemFormat, const char* fixedItem,
                                Am_Slot_Key sourceKey, Am_Slot_Key fieldKey, bool flag, int value1, int value2,
                                bool fromPart, Am_Slot_Key partKey);
void AddListRecRefSyncInChildRecords(const CDbRecSet& target, Am_Slot_Key childKey, const char* itemFormat,
                                     const char* fixedItem, Am_Slot_Key sourceKey, Am_Slot_Key fieldKey, bool flag,
                                     int value1, int value2, bool fromPart, Am_Slot_Key partKey);
void AddRecordToRecordRef(const CDbRecSet& target, Am_Slot_Key sourceKey, Am_Slot_Key fieldKey, int recordNumber,
                          bool fromPart, Am_Slot_Key partKey);
// The source is the record set held under partKey of the database root.
void AddRecordToRecordRefByKey(const CDbRecSet& target, Am_Slot_Key partKey, Am_Slot_Key fieldKey,
                               int recordNumber);
// A base-personality list over the conventional personalities (part 4200),
// in one object or in every record: the none of the reference declared to
// follow it ("Без базового"), then "Конвенциональн-1" ...
void AddRvtPerListSyncInNonRec(const Am_Object& target, Am_Slot_Key fieldKey);
void AddRvtPerListSyncInRecords(const CDbRecSet& target, Am_Slot_Key fieldKey);

// A list over the records of the source set held under sourceKey of the
// database root (the fixed item, then itemFormat per record), in every record
// of target. While that set is not in the database the list holds only its
// fixed item (selected), and a stored selection beyond it stays as loaded.
void AddListRecRefSyncOrFixed(const CDbRecSet& target, const char* itemFormat, const char* fixedItem,
                              Am_Slot_Key sourceKey, Am_Slot_Key fieldKey);
// Adds field under key to the set's prototype and an instance of it to every
// record.
void AddToProtoAndRecords(const CDbRecSet& set, Am_Slot_Key key, const Am_Object& field);

// The data-revert pair of the personalities: a reference to a zone (the
// zones, part 5400) and one to a channel of the chosen zone (5401), each
// shown by its control, and the applicability formulas of the zone's alias
// and of the field that follows the channel. Nothing without the zones or
// the personalities.
struct DataRevertRefs {
    Am_Slot_Key zoneKey;
    Am_Slot_Key channelKey;
    UINT windowId;
    UINT dialogId;
    UINT zoneCtrlId;
    UINT channelCtrlId;
    Am_Slot_Key zoneAliasKey;
    const Am_Formula& zoneAliasApplicable;
    Am_Slot_Key followerKey;
    const Am_Formula& followerApplicable;
};
void AddDataRevertRefs(const CDbRecSet& personalities, const DataRevertRefs& refs);

// Sets a slot of one field in the set's prototype, then in every record.
void SetSlotInProtoAndRecords(const CDbRecSet& set, Am_Slot_Key fieldKey, Am_Slot_Key slotKey,
                              const Am_Value& value);
// The same in the child set's prototype (taken from the set's prototype) and
// in every record of the child set of every record.
void SetSlotInChildProtoAndRecords(const CDbRecSet& set, Am_Slot_Key childKey, Am_Slot_Key fieldKey,
                                   Am_Slot_Key slotKey, const Am_Value& value);

// A list the synchronisation has just made starts with nothing selected:
// where the set's prototype or a record has none, its fixed first item
// ("Выкл.", "Нет") is selected, as the codeplug stores and reads back a
// pointer to nothing.
void SelectFixedItemWhereNone(const CDbRecSet& set, Am_Slot_Key fieldKey);

// The alert-tone list: "Станд.", "Оповещение 1" .. "Оповещение 7".
CDbListInfo MakeAlertToneListInfo(int initialIndex);

// Selects "Транкинг JX-<n>" (string 9479, a hyphen and n) or
// "Конвенциональн-<n>" in the list; false (list unchanged) when no item matches.
bool SelectLtrPerRefInList(const CDbListInfo& list, int n);
bool SelectCnvPerRefInList(const CDbListInfo& list, int n);

// The string ids above.
constexpr int IDS_LTR_PER_REF = 9479;   // "Транкинг JX"
void RegisterDbAssemblyStrings();
