// Record-reference synchronisation helpers.
#include "platform/db/db_sync.h"

#include "platform/db/db_access.h"
#include "platform/db/db_internal.h"
#include "platform/win/msgbox.h"

using namespace db_internal;

namespace {

// Every caller passes (1, 1, true); other values are noted, not refused.
void CheckArguments(const char* helper, int a, int b, bool c) {
    if (a != 1 || b != 1 || !c)
        win::Log(std::string(helper) + ": аргументы " + std::to_string(a) + ", " + std::to_string(b) + ", " +
                 (c ? "true" : "false") + " вместо 1, 1, true");
}

// True when model, the field just synchronised on a record prototype, can
// stand for a new field of a record: a list synchronised with refSet that
// selects and shows nothing (an instance of it then reads like a field made
// afresh).
bool CanInstantiate(const Am_Object& model, const CDbRecSet& refSet) {
    static const Am_Value empty("");
    if (!CDbListInfo::Is(model) || model.Get(SLOT_LIST_INDEX).AsInt() != 0 || model.Get(SLOT_VALUE) != empty)
        return false;
    if (model.Get_Constraint(SLOT_CHOICE_LIST) != SyncChoicesFormula()) return false;
    CDbRecRefIndex ref(model.Get_Part(SLOT_REC_REF_INDEX));
    return ref.Valid() && ref.Is_Slot_Local(SLOT_REC_REF_RECSET) && ref.GetRecSet() == refSet &&
           ref.Get(SLOT_LIST_INDEX).AsInt() == 0 && !ref.Get_Object(SLOT_REC_REF_TARGET).Valid();
}

// Makes the field key of obj a list synchronised with refSet. model, when
// valid, is the synchronised field of the prototype obj was made from: a
// record without the field gets an instance of it (its items, format and
// choices formula read the prototype's) with a reference of its own.
void MakeSynced(const Am_Object& obj, Am_Slot_Key key, const CDbRecSet& refSet, const char* format,
                const Am_Value_List& fixed, const char* name, const Am_Object& model = Am_Object()) {
    if (!obj.Valid() || !refSet.Valid()) return;
    Am_Object field = obj.Get_Part(key);
    if (!field.Valid() && model.Valid()) {
        field = model.Create(name);
        obj.Add_Part(key, field);
        // The reference names its set itself, like one made on its own: a
        // later re-pointing of the prototype's reference leaves it alone.
        field.Get_Part(SLOT_REC_REF_INDEX).Set(SLOT_REC_REF_RECSET, Am_Object(refSet));
        return;
    }
    if (!field.Valid()) {
        field = CDbListInfo::Make(Am_Value_List(), 0, name);
        obj.Add_Part(key, field);
    } else if (!CDbListInfo::Is(field)) {
        CDbListInfo::Attach(field);
    }
    const int stored = field.Get(SLOT_LIST_INDEX).AsInt();
    const int fixedCount = static_cast<int>(fixed.Length());
    // Every field of a set gets the same format: one shared text (texts are
    // values, copied on write) rather than a new one per field.
    static Am_Value lastFormat;
    const char* text = format ? format : "%d";
    if (!lastFormat.IsString() || lastFormat.Text() != text) lastFormat = Am_Value(text);
    field.Set(SLOT_REC_REF_FIXED_ITEMS, fixed).Set(SLOT_REC_REF_FORMAT, lastFormat);

    CDbRecRefIndex ref(field.Get_Part(SLOT_REC_REF_INDEX));
    if (!ref.Valid() || !ref.Is_Slot_Local(SLOT_REC_REF_RECSET) || ref.GetRecSet() != refSet) {
        // A reference of its own (not one inherited by a later Create).
        Am_Object fresh = CDbRecRefIndex::Make(refSet, 0);
        field.Add_Part(SLOT_REC_REF_INDEX, fresh);
        ref = CDbRecRefIndex(fresh);
    }
    if (field.Get_Constraint(SLOT_CHOICE_LIST) != SyncChoicesFormula())
        field.Set(SLOT_CHOICE_LIST, SyncChoicesFormula());
    // A selection made before the synchronisation names a record when it lies
    // past the fixed items.
    if (stored > fixedCount) {
        if (field.Get(SLOT_LIST_INDEX).AsInt() != stored) field.Set(SLOT_LIST_INDEX, stored);
        if (ref.GetIndex() != stored - fixedCount) ref.Set(SLOT_LIST_INDEX, stored - fixedCount);
    }
}

// The synchronised field of proto that records without the field may be
// given instances of, or null.
Am_Object ModelField(const Am_Object& proto, Am_Slot_Key key, const CDbRecSet& refSet) {
    Am_Object field = proto.Get_Part(key);
    return CanInstantiate(field, refSet) ? field : Am_Object();
}

} // namespace

void dbQelSetUpListRecRefSyncInRecords(const CDbRecSet& holder, const CDbRecSet& refSet, Am_Slot_Key fieldKey,
                                       const char* format, const Am_Value_List& fixedItems, int a, int b, bool c,
                                       const char* name) {
    CheckArguments("dbQelSetUpListRecRefSyncInRecords", a, b, c);
    if (!holder.Valid() || !refSet.Valid()) return;
    Am_Edit_Scope scope;
    const Am_Object proto = holder.GetPrototype();
    MakeSynced(proto, fieldKey, refSet, format, fixedItems, name);
    const Am_Object model = ModelField(proto, fieldKey, refSet);
    const int n = holder.GetNumberOfRecords();
    for (int i = 1; i <= n; ++i) MakeSynced(holder.GetRecord(i), fieldKey, refSet, format, fixedItems, name, model);
}

void dbQelSetUpListRecRefSyncInChildRecords(const CDbRecSet& holder, Am_Slot_Key childKey, const CDbRecSet& refSet,
                                            Am_Slot_Key fieldKey, const char* format,
                                            const Am_Value_List& fixedItems, int a, int b, bool c, const char* name) {
    CheckArguments("dbQelSetUpListRecRefSyncInChildRecords", a, b, c);
    if (!holder.Valid() || !refSet.Valid()) return;
    Am_Edit_Scope scope;
    auto syncChildSet = [&](const CDbRecSet& child) {
        if (!child.Valid()) return;
        const Am_Object proto = child.GetPrototype();
        MakeSynced(proto, fieldKey, refSet, format, fixedItems, name);
        const Am_Object model = ModelField(proto, fieldKey, refSet);
        const int m = child.GetNumberOfRecords();
        for (int j = 1; j <= m; ++j) MakeSynced(child.GetRecord(j), fieldKey, refSet, format, fixedItems, name, model);
    };
    syncChildSet(CDbRecSet(holder.GetPrototype().Get_Part(childKey)));
    const int n = holder.GetNumberOfRecords();
    for (int i = 1; i <= n; ++i) syncChildSet(CDbRecSet(holder.GetRecord(i).Get_Part(childKey)));
}

void dbQelSetUpListRecRefSyncInNonRec(const Am_Object& object, const CDbRecSet& refSet, Am_Slot_Key fieldKey,
                                      const char* format, const Am_Value_List& fixedItems, int a, int b, bool c,
                                      const char* name) {
    CheckArguments("dbQelSetUpListRecRefSyncInNonRec", a, b, c);
    if (!object.Valid() || !refSet.Valid()) return;
    Am_Edit_Scope scope;
    MakeSynced(object, fieldKey, refSet, format, fixedItems, name);
}

void dbQelSetUpListRecRefSyncInNonRec(const Am_Object& object, Am_Slot_Key refSetKey, Am_Slot_Key fieldKey,
                                      const char* format, const Am_Value_List& fixedItems, int a, int b, bool c,
                                      const char* name) {
    Am_Object top = object;
    while (top.Get_Owner().Valid()) top = top.Get_Owner();
    CDbRecSet set(top.Get_Part(refSetKey));
    if (!set.Valid()) set = CDbRecSet(dbGetPathMap().GetRoot().Get_Part(refSetKey));
    dbQelSetUpListRecRefSyncInNonRec(object, set, fieldKey, format, fixedItems, a, b, c, name);
}

void dbQelSetUpReferenceFromRecordToAnotherRecord(const CDbRecSet& holder, const CDbRecSet& refSet,
                                                  Am_Slot_Key fieldKey, int n, const char* name) {
    if (!holder.Valid() || !refSet.Valid()) return;
    Am_Edit_Scope scope;
    auto install = [&](const Am_Object& obj, const Am_Object& protoRef) -> Am_Object {
        Am_Object field = obj.Get_Part(fieldKey);
        int index = n;
        if (field.Valid()) {
            int stored = field.Get(SLOT_LIST_INDEX).AsInt();
            if (stored > 0 && stored <= refSet.GetNumberOfRecords()) index = stored;
        }
        CDbRecRefIndex ref(field);
        if (ref.Valid() && ref.Is_Slot_Local(SLOT_REC_REF_RECSET)) {
            ref.ChangeRecSet(refSet, index);
            return ref;
        }
        Am_Object fresh = protoRef.Valid() ? protoRef.Create() : Am_Object(CDbRecRefIndex::Make(refSet, index, name));
        obj.Add_Part(fieldKey, fresh);
        CDbRecRefIndex(fresh).ChangeRecSet(refSet, index);
        return fresh;
    };
    Am_Object protoRef = install(holder.GetPrototype(), Am_Object());
    const int count = holder.GetNumberOfRecords();
    for (int i = 1; i <= count; ++i) install(holder.GetRecord(i), protoRef);
}
