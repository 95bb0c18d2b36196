// Database-assembly helpers: slot-key names and the reference wrappers.
#include "common/db_assembly.h"

#include "common/db_utils.h"
#include "common/doc_state.h"
#include "common/formula_install.h"
#include "platform/ud/ud_xchg.h"
#include "platform/win/resources.h"

namespace {

// Binds list and reference fields to the record sets whose records they offer, and writes fields
// or slots into a set's prototype and its existing records. The list and reference wrappers first
// resolve their source set, through SourceSet or straight from a database part, and then hand the
// binding to the record database's dbQel functions. The base-personality lists take their first
// item from the reference declared for the field. The helpers work on the objects passed in or
// reached through DbPart and look up a source set at the moment of the call.
constexpr Am_Slot_Key kCnvPerPart = 4200;
const char kCnvPerFormat[] = "Конвенциональн-%d";
const char kBasePerName[] = "Базовая персональность";

// The record set a wrapper binds to (see the header).
CDbRecSet SourceSet(Am_Slot_Key sourceKey, bool fromPart, Am_Slot_Key partKey, int recordNumber)
{
    // With the flag set, the source is nested inside a record: AddDataRevertRefs passes 5401,
    // true, 5400 and record 1, which gives the channel set held by the first zone.
    if (fromPart) {
        const CDbRecSet holder(DbPart(partKey));
        return CDbRecSet(holder.GetRecord(recordNumber).Get_Object(sourceKey));
    }
    return CDbRecSet(DbPart(sourceKey));
}

// A null item becomes an empty text, so the fixed part has exactly one entry either way and the
// first record stays at list position 2.
Am_Value_List OneItem(const char* item)
{
    Am_Value_List list;
    list.Add(Am_Value(item ? item : ""));
    return list;
}

// The none of the declaration a hidden personality list follows, which the
// list offers first.
const char* NoneOfHidden(Am_Slot_Key fieldKey)
{
    const RecordReference* declared = FindReferenceOfHidden(fieldKey);
    // A field without a declaration gives null here, which OneItem turns into an empty first item.
    return declared ? declared->none : nullptr;
}

} // namespace

std::string MakeSlotKeyName(int firstStringId, int secondStringId)
{
    std::string name = win::LoadString(static_cast<UINT>(firstStringId));
    if (secondStringId != 0)
        name += "-" + win::LoadString(static_cast<UINT>(secondStringId));
    return name;
}

void AddListRecRefSyncInRecords(const CDbRecSet& target, const char* itemFormat, const char* fixedItem,
                                Am_Slot_Key sourceKey, Am_Slot_Key fieldKey, bool flag, int value1, int value2,
                                bool fromPart, Am_Slot_Key partKey)
{
    // The database call expects value1 and value2 before flag, while this wrapper takes flag
    // first; keep the swap when editing the arguments.
    dbQelSetUpListRecRefSyncInRecords(target, SourceSet(sourceKey, fromPart, partKey, 1), fieldKey, itemFormat,
                                      OneItem(fixedItem), value1, value2, flag, nullptr);
}

void AddListRecRefSyncInChildRecords(const CDbRecSet& target, Am_Slot_Key childKey, const char* itemFormat,
                                     const char* fixedItem, Am_Slot_Key sourceKey, Am_Slot_Key fieldKey, bool flag,
                                     int value1, int value2, bool fromPart, Am_Slot_Key partKey)
{
    dbQelSetUpListRecRefSyncInChildRecords(target, childKey, SourceSet(sourceKey, fromPart, partKey, 1), fieldKey,
                                           itemFormat, OneItem(fixedItem), value1, value2,
                                           flag, nullptr);
}

void AddRecordToRecordRef(const CDbRecSet& target, Am_Slot_Key sourceKey, Am_Slot_Key fieldKey, int recordNumber,
                          bool fromPart, Am_Slot_Key partKey)
{
    // recordNumber serves twice: with fromPart it picks the holding record inside SourceSet, and
    // in both cases it is also passed on to the reference set-up. With fromPart and 2, the source
    // set comes from record 2 of the part, and 2 is again the number given for the reference.
    dbQelSetUpReferenceFromRecordToAnotherRecord(target, SourceSet(sourceKey, fromPart, partKey, recordNumber),
                                                 fieldKey, recordNumber, nullptr);
}

void AddRecordToRecordRefByKey(const CDbRecSet& target, Am_Slot_Key partKey, Am_Slot_Key fieldKey,
                               int recordNumber)
{
    // This is the same binding that AddRecordToRecordRef makes when fromPart is false.
    dbQelSetUpReferenceFromRecordToAnotherRecord(target, CDbRecSet(DbPart(partKey)), fieldKey, recordNumber,
                                                 nullptr);
}

void AddRvtPerListSyncInNonRec(const Am_Object& target, Am_Slot_Key fieldKey)
{
    // Here and in the per-record form below, the last argument is a name, where the general list
    // wrappers pass null.
    dbQelSetUpListRecRefSyncInNonRec(target, CDbRecSet(DbPart(kCnvPerPart)), fieldKey, kCnvPerFormat,
                                     OneItem(NoneOfHidden(fieldKey)), 1, 1, true, kBasePerName);
}

void AddRvtPerListSyncInRecords(const CDbRecSet& target, Am_Slot_Key fieldKey)
{
    dbQelSetUpListRecRefSyncInRecords(target, CDbRecSet(DbPart(kCnvPerPart)), fieldKey, kCnvPerFormat,
                                      OneItem(NoneOfHidden(fieldKey)), 1, 1, true, kBasePerName);
}

void AddListRecRefSyncOrFixed(const CDbRecSet& target, const char* itemFormat, const char* fixedItem,
                              Am_Slot_Key sourceKey, Am_Slot_Key fieldKey)
{
    // The choice is made once, at the call. A source set added to the database later does not turn
    // the fixed list into a synchronised one.
    if (CDbRecSet(DbPart(sourceKey)).Valid()) {
        AddListRecRefSyncInRecords(target, itemFormat, fixedItem, sourceKey, fieldKey, true, 1, 1, false, 0);
        return;
    }
    Am_Value_List items;
    items.Add(Am_Value(Am_String(fixedItem)), Am_TAIL, true);
    AddToProtoAndRecords(target, fieldKey, CDbListInfo::Make(items, 1));
}

void AddToProtoAndRecords(const CDbRecSet& set, Am_Slot_Key key, const Am_Object& field)
{
    // The prototype holds the field itself, while each existing record gets its own instance
    // through Create, so that a selection made in one record is not made in a shared object.
    set.GetPrototype().Add_Part(key, field);
    for (int r = 1; r <= set.GetNumberOfRecords(); ++r)
        set.GetRecord(r).Add_Part(key, field.Create());
}

void AddDataRevertRefs(const CDbRecSet& personalities, const DataRevertRefs& refs)
{
    constexpr Am_Slot_Key kZonePart = 5400;
    constexpr Am_Slot_Key kZoneChannels = 5401;
    const CDbRecSet zones(DbPart(kZonePart));
    if (!personalities.Valid() || !zones.Valid())
        return;   // without zones there is nothing to point at; the stored bytes travel as they are
    const Am_Object prototype = personalities.GetPrototype();
    // The zone reference is added before its control is set, because the control call finds the
    // field by its key in the prototype.
    AddToProtoAndRecords(personalities, refs.zoneKey, CDbRecRefIndex::Make(zones, 1));
    udSetCtrlRepSlot(prototype, refs.zoneKey, refs.windowId, refs.zoneCtrlId, refs.dialogId);
    // The channel reference starts on the channels of zone 1, matching the zone reference made
    // above, which also starts at record 1.
    AddRecordToRecordRef(personalities, kZoneChannels, refs.channelKey, 1, true, kZonePart);
    // This has to follow the creation of the reference, since the slot is set on the field found
    // under channelKey in the prototype and in each record.
    SetSlotInProtoAndRecords(personalities, refs.channelKey, SLOT_RECSET_LEVEL, Am_Value(1));
    udSetCtrlRepSlot(prototype, refs.channelKey, refs.windowId, refs.channelCtrlId, refs.dialogId);
    SetFormulaOnRecSetField(personalities, prototype, refs.zoneAliasKey, SLOT_APPLICABLE, refs.zoneAliasApplicable);
    SetFormulaOnRecSetField(personalities, prototype, refs.followerKey, SLOT_APPLICABLE, refs.followerApplicable);
}

void SetSlotInProtoAndRecords(const CDbRecSet& set, Am_Slot_Key fieldKey, Am_Slot_Key slotKey,
                              const Am_Value& value)
{
    if (set.IsNull())
        return;
    // The prototype is written even when the set has no records; the loop below then does nothing.
    set.GetPrototype().Get_Object(fieldKey).Set(slotKey, value);
    const int n = set.GetNumberOfRecords();
    for (int r = 1; r <= n; ++r)
        set.GetRecord(r).Get_Object(fieldKey).Set(slotKey, value);
}

void SetSlotInChildProtoAndRecords(const CDbRecSet& set, Am_Slot_Key childKey, Am_Slot_Key fieldKey,
                                   Am_Slot_Key slotKey, const Am_Value& value)
{
    if (set.IsNull())
        return;
    // Only the child set inside the set's own prototype has its prototype written; child sets in
    // real records are reached record by record. With 3 records of 4 children each, that makes 1 +
    // 12 writes.
    const CDbRecSet protoChildren(set.GetPrototype().Get_Object(childKey));
    protoChildren.GetPrototype().Get_Object(fieldKey).Set(slotKey, value);
    const int n = set.GetNumberOfRecords();
    for (int r = 1; r <= n; ++r) {
        const CDbRecSet children(set.GetRecord(r).Get_Object(childKey));
        const int m = children.GetNumberOfRecords();
        for (int c = 1; c <= m; ++c)
            children.GetRecord(c).Get_Object(fieldKey).Set(slotKey, value);
    }
}

void SelectFixedItemWhereNone(const CDbRecSet& set, Am_Slot_Key fieldKey)
{
    if (set.IsNull())
        return;
    auto select = [fieldKey](const Am_Object& record) {
        const Am_Object field = record.Get_Object(fieldKey);
        // Index 0 means that nothing is selected. A missing field, a field that is not a list and
        // an existing selection are left alone, so this can run over records that already have a
        // choice, but it must come after the lists are made.
        if (field.Valid() && CDbListInfo::Is(field) && field.Get(SLOT_LIST_INDEX).AsInt() == 0)
            CDbListInfo(field).SetIndex(1);
    };
    select(set.GetPrototype());
    const int n = set.GetNumberOfRecords();
    for (int r = 1; r <= n; ++r)
        select(set.GetRecord(r));
}

CDbListInfo MakeAlertToneListInfo(int initialIndex)
{
    Am_Value_List items;
    items.Add(Am_Value("Станд."));
    // Positions count from 1 and the standard tone comes first, so initialIndex 4 selects
    // "Оповещение 3".
    for (int i = 1; i <= 7; ++i)
        items.Add(Am_Value("Оповещение " + std::to_string(i)));
    return CDbListInfo::Make(items, initialIndex, nullptr);
}

bool SelectLtrPerRefInList(const CDbListInfo& list, int n)
{
    return SetListIndexByText(list, win::LoadString(IDS_LTR_PER_REF) + "-" + std::to_string(n));
}

// The format is the one the base-personality lists are built with, so the text searched for
// matches their items; n = 3 looks for "Конвенциональн-3".
bool SelectCnvPerRefInList(const CDbListInfo& list, int n) { return SetListIndexByFormat(list, kCnvPerFormat, n); }

// SelectLtrPerRefInList builds its search text from this string, so the registration belongs
// before its first use.
void RegisterDbAssemblyStrings() { win::RegisterStrings({{IDS_LTR_PER_REF, "Транкинг JX"}}); }
