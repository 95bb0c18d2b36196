// The call list: record set 6001, one entry per Zuv, Pilvan and DTMF call,
// kept in step with the three call sets by formulas; the radio holds at most
// 255 entries, so a full list freezes the call sets' maxima.
#include "tones/calllist.h"
#include "tones/tones.h"

#include "common/db_assembly.h"
#include "common/doc_state.h"
#include "platform/win/msgbox.h"

#include <algorithm>
#include <vector>

namespace {

// Mirrors the calls of three separate sets in one list, through two layers of formulas.
// SetupCallListAfterOpen hangs one update formula per call set on the list part; each runs when
// its set's record list changes, reads the set's last edit and appends or deletes entries to
// match. Every entry appended that way carries a contents formula of its own, which copies the
// call's number and alias as they change. The table kKinds ties set, alias slot, type text and
// formula together. After each such edit the list's limits are pinned to its new count and the
// call sets' maxima are worked out again, in that order.
constexpr int kMaxEntries = 255;

// The position in this table matters: the formulas and the AddCallListRec functions below pick
// their kind by index 0, 1 or 2. The type texts must stay equal to those the block's transfer
// knows, or a pack of the list is refused.
const CallKind kKinds[] = {
    {CALLLIST_ZUV_CALLS, 6102, "Zuv", 255, &updateZuvCallContents},
    {CALLLIST_PILVAN_CALLS, 6202, "Pilvan", 30, &updatePilvanCallContents},
    {CALLLIST_DTMF_CALLS, 6701, "DTMF", 30, &updateDtmfCallContents},
};

// A slot without a value reads as empty text, so an alias that was never set needs no check at the
// callers.
std::string Text(const Am_Value& v) { return v.Exists() ? v.AsString() : std::string(); }

Am_Object TextField()
{
    Am_Object field = qelStringObj.Create().Set(SLOT_VALUE, std::string());
    field.Set(SLOT_EDITABLE, false);
    return field;
}

CDbRecSet CallList() { return CDbRecSet(DbPart(CALLLIST_RECSET)); }

// Appends one entry for call n of the set. Returns an empty object when either set is missing or
// the list refuses the record. When the call itself cannot be found the entry is still made, with
// its type but without name or number, and its contents formula then does nothing.
Am_Object AddEntry(const CallKind& kind, const CDbRecSet& calls, int n)
{
    const CDbRecSet list = CallList();
    if (!list.Valid() || !calls.Valid() || !list.AddRecordsAtEnd(1))
        return Am_Object();
    const Am_Object entry = list.GetRecord(list.GetNumberOfRecords());
    const Am_Object call = calls.GetRecord(n);
    if (call.Valid()) {
        entry.Get_Object(CALLLIST_NAME).Set(SLOT_VALUE, Text(call.Get_Object(kind.aliasKey).Get(SLOT_VALUE)));
        entry.Get_Object(CALLLIST_POINTER).Set(SLOT_VALUE, call.Get(SLOT_RECORD_NUMBER).AsInt());
    }
    entry.Get_Object(CALLLIST_TYPE).Set(SLOT_VALUE, std::string(kind.typeText));
    // The reference is stored before the formula, because the formula finds its call through it
    // and reads it without registering a dependency: a reference set later would not make it run
    // again.
    entry.Set(CALLLIST_CALL_REF, Am_Value(call));
    entry.Set(CALLLIST_CONTENTS, *kind.contents);
    entry.Set_Single_Constraint_Mode(CALLLIST_CONTENTS, false);
    return entry;
}

// The entry follows its call's number and alias; once the call is deleted it
// yields its own position, which the list's deletion pass removes.
Am_Value Contents(const CallKind& kind, Am_Constraint_Context& cc, Am_Object& self)
{
    // The entry's own slots are read without the constraint context, so the formula depends on the
    // call alone and not on the entry it writes to.
    const Am_Value ref = self.Get(CALLLIST_CALL_REF);
    const Am_Object call = ref.Exists() ? ref.AsObject() : Am_Object();
    if (!call.Valid())
        return 0;
    // Number, deletion flag and alias are read through the context, so a change to one of them
    // runs the formula again. If call 3 becomes call 2, the entry's pointer follows to 2.
    const int number = call.Get(cc, SLOT_RECORD_NUMBER).AsInt();
    if (call.Get(cc, SLOT_RECORD_DELETED).AsBool())
        return self.Get(SLOT_RECORD_NUMBER).AsInt();
    const std::string alias = Text(call.Get_Object(kind.aliasKey).Get(cc, SLOT_VALUE));
    self.Get_Object(CALLLIST_POINTER).Set(SLOT_VALUE, number);
    self.Get_Object(CALLLIST_NAME).Set(SLOT_VALUE, alias);
    return 0;
}

// Entries whose call has been deleted, found by the call they mirror (a
// renumbered call may already carry the type and number of a deleted one),
// are removed from the highest position down so that no entry moves under
// the pass.
void DeleteEntriesOfDeletedCalls(const CDbRecSet& list)
{
    // Collected in full before anything is deleted, since the count is needed for the new minimum.
    std::vector<int> positions;
    for (int i = list.GetNumberOfRecords(); i >= 1; --i) {
        const Am_Value ref = list.GetRecord(i).Get(CALLLIST_CALL_REF);
        const Am_Object call = ref.Exists() ? ref.AsObject() : Am_Object();
        if (call.Valid() && call.Get(SLOT_RECORD_DELETED).AsBool())
            positions.push_back(i);
    }
    // The last update left the minimum equal to the count, so it has to come down first to make
    // room for the deletions: with 10 entries and 2 deleted calls it drops to 8.
    list.SetMinRecords(list.GetNumberOfRecords() - static_cast<int>(positions.size()));
    // With positions 7 and 3, removing 7 leaves 3 where it was. A failed deletion is reported and
    // the pass goes on with the next one.
    for (int position : positions)
        if (!list.DeleteRecords(position, 1))
            win::MessageBox("Не удалось удалить запись вызова", {}, MB_OK);
}

Am_Value UpdateList(const CallKind& kind, Am_Constraint_Context& cc, Am_Object& self)
{
    const CDbRecSet calls(DbPart(kind.setKey));
    const CDbRecSet list(self);
    if (!calls.Valid() || !list.Valid())
        return 0;
    // Read only to register the dependency; the value is dropped. Without this line the formula
    // would not run again when calls are added or deleted.
    calls.Get(cc, SLOT_RECORD_LIST);
    const int number = list.GetNumberOfRecords();
    const Am_Value editValue = calls.Get(SLOT_LAST_EDIT);
    const Am_Object edit = editValue.Exists() ? editValue.AsObject() : Am_Object();
    if (!edit.Valid())
        return 0;
    switch (edit.Get(SLOT_EDIT_KIND).AsInt()) {
    case 1:
    case 3: {
        const int count = edit.Get(SLOT_EDIT_COUNT).AsInt();
        const int first = edit.Get(SLOT_EDIT_FIRST).AsInt();
        const int wanted = number + count;
        // The maximum still equals the old count from the previous update and must be raised
        // before appending. With 10 entries and 3 calls added from number 5, it becomes 13 and
        // calls 5, 6 and 7 are appended at the end, whatever their kind.
        list.SetMaxRecords(wanted);
        for (int n = first; n < first + count; ++n)
            AddEntry(kind, calls, n);
        // Counted again instead of using the wanted number, as an append may have been refused;
        // the limits then still match what the list really holds.
        const int now = list.GetNumberOfRecords();
        list.SetMinRecords(now);
        list.SetMaxRecords(now);
        LimitCallRecMaxCounts();
        break;
    }
    case 2: {
        DeleteEntriesOfDeletedCalls(list);
        const int now = list.GetNumberOfRecords();
        // Here too the count is read after the pass, so an entry that could not be deleted stays
        // within the limits.
        list.SetMinRecords(now);
        list.SetMaxRecords(now);
        LimitCallRecMaxCounts();
        break;
    }
    default:
        break;
    }
    return 0;
}

// The index is pasted into the lambda as a constant, so the lambda captures nothing; the formula's
// name doubles as its text.
#define CALL_FORMULA(name, fn, i)                                                                                 \
    Am_Formula name([](Am_Constraint_Context& cc, Am_Object& self) { return fn(kKinds[i], cc, self); }, #name)

} // namespace

// The first three formulas sit on single entries, the last three on the list itself. Each index
// must name the same kind in both groups.
CALL_FORMULA(updateZuvCallContents, Contents, 0);
CALL_FORMULA(updatePilvanCallContents, Contents, 1);
CALL_FORMULA(updateDtmfCallContents, Contents, 2);
CALL_FORMULA(updateCallListForZuvCall, UpdateList, 0);
CALL_FORMULA(updateCallListForPilvanCall, UpdateList, 1);
CALL_FORMULA(updateCallListForDtmfCall, UpdateList, 2);

void LimitCallRecMaxCounts()
{
    const CDbRecSet list = CallList();
    if (!list.Valid())
        return;
    // With 250 entries the room is 5: a Zuv set of 100 calls gets the maximum 105, a Pilvan set of
    // 28 gets 30, its own limit. With no room left each maximum equals the set's count, so nothing
    // can be added.
    const int room = std::max(0, kMaxEntries - list.GetNumberOfRecords());
    for (const CallKind& kind : kKinds) {
        const CDbRecSet calls(DbPart(kind.setKey));
        if (calls.Valid())
            calls.SetMaxRecords(std::min(kind.maxCalls, calls.GetNumberOfRecords() + room));
    }
}

// These three only append the entry. They leave the limits of the list and of the call sets alone,
// so a caller has to see to both.
Am_Object AddCallListRecForZuvCall(const CDbRecSet& calls, int n) { return AddEntry(kKinds[0], calls, n); }
Am_Object AddCallListRecForPilvanCall(const CDbRecSet& calls, int n) { return AddEntry(kKinds[1], calls, n); }
Am_Object AddCallListRecForDtmfCall(const CDbRecSet& calls, int n) { return AddEntry(kKinds[2], calls, n); }

void RegisterCallListSlotKeys(int, int)
{
    RegisterPhoneStrings();
    Am_Register_Slot_Key(CALLLIST_RECSET, MakeSlotKeyName(9104, 0));
    const std::pair<Am_Slot_Key, int> names[] = {
        {CALLLIST_NAME, 9103},     {CALLLIST_TYPE, 9183},      {CALLLIST_POINTER, 9279},
        {CALLLIST_CONTENTS, 9603}, {CALLLIST_CALL_REF, 9596},  {CALLLIST_UPDATE_ZUV, 9604},
        {CALLLIST_UPDATE_PILVAN, 9605}, {CALLLIST_UPDATE_DTMF, 9606},
    };
    for (const auto& [key, id] : names)
        Am_Register_Slot_Key(key, MakeSlotKeyName(9078, id));
}

// The template holds only the three fields; the call reference and the contents formula are added
// to each entry by AddEntry.
Am_Object DefineCallListDb()
{
    Am_Object entry = qelValueHolder.Create("Список вызовов");
    entry.Add_Part(CALLLIST_NAME, TextField());
    entry.Add_Part(CALLLIST_TYPE, TextField());
    entry.Add_Part(CALLLIST_POINTER, qelIntObj.Create().Set(SLOT_VALUE, 0));
    return CDbRecSet::Make(0, kMaxEntries, entry);
}

// Needs the list part to exist already; without it no formula is installed and the list does not
// follow the calls.
void SetupCallListAfterOpen()
{
    const Am_Object list = DbPart(CALLLIST_RECSET);
    if (!list.Valid())
        return;
    const std::pair<Am_Slot_Key, const Am_Formula*> formulas[] = {
        {CALLLIST_UPDATE_ZUV, &updateCallListForZuvCall},
        {CALLLIST_UPDATE_PILVAN, &updateCallListForPilvanCall},
        {CALLLIST_UPDATE_DTMF, &updateCallListForDtmfCall},
    };
    for (const auto& [key, formula] : formulas) {
        list.Set(key, *formula);
        list.Set_Single_Constraint_Mode(key, false);
    }
}
