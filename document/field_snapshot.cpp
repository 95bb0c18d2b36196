/*
 * Records the fields of an object tree and later writes back those that differ. Take walks the
 * tree through the recursive Keep, which fills one flat list with handles to the fields, their
 * values and three states. GiveBack goes through that list, not the tree, and empties it, so one
 * Take serves one GiveBack.
 */
#include "document/field_snapshot.h"

#include "platform/am/am_slots.h"
#include "platform/db/db_fields.h"
#include "platform/db/db_recset.h"

namespace {

// The order must match the states array that Keep fills, because GiveBack pairs the two by index.
constexpr Am_Slot_Key kStates[] = {SLOT_APPLICABLE, SLOT_VALID, SLOT_EDITABLE};

// A state slot the field does not hold reads as true.
bool State(const Am_Object& field, Am_Slot_Key slot)
{
    const Am_Value v = field.Get(slot);
    return !v.Exists() || v.AsBool();
}

} // namespace

void CFieldSnapshot::Take(const Am_Object& root)
{
    m_fields.clear();
    if (root.Valid())
        Keep(root);
}

void CFieldSnapshot::Keep(const Am_Object& object)
{
    for (Am_Slot_Key key : object.Get_Part_Keys()) {
        const Am_Object part = object.Get_Part(key);
        if (!part.Valid())
            continue;
        if (CDbRecSet::Is(part)) {
            const CDbRecSet set(part);
            // Records are numbered from 1, and each is walked like any other object.
            for (int r = 1; r <= set.GetNumberOfRecords(); ++r)
                Keep(set.GetRecord(r));
        } else if (CDbListInfo::Is(part) || part.Has_Slot(SLOT_VALUE)) {
            const bool list = CDbListInfo::Is(part);
            const Am_Value value = list ? Am_Value(part.Get(SLOT_LIST_INDEX).AsInt()) : part.Get(SLOT_VALUE);
            m_fields.push_back({part, value, list,
                                {State(part, SLOT_APPLICABLE), State(part, SLOT_VALID), State(part, SLOT_EDITABLE)}});
            // A plain field may own further parts, so it is walked too; a list is kept by its
            // index alone.
            if (!list)
                Keep(part);
        } else {
            Keep(part);
        }
    }
}

int CFieldSnapshot::GiveBack()
{
    int given = 0;
    for (const Kept& k : m_fields) {
        // A field may have been destroyed since Take; it is passed over.
        if (!k.field.Valid())
            continue;
        bool changed = false;
        const Am_Slot_Key slot = k.list ? SLOT_LIST_INDEX : SLOT_VALUE;
        if (!k.field.Get_Constraint(slot).Valid()) {
            const Am_Value now = k.list ? Am_Value(k.field.Get(slot).AsInt()) : k.field.Get(slot);
            // Types are compared first, so a value whose type changed counts as changed.
            if (now.type() != k.value.type() || !(now == k.value)) {
                k.field.Set(slot, k.value);
                changed = true;
            }
        }
        for (int i = 0; i < 3; ++i) {
            if (k.field.Get_Constraint(kStates[i]).Valid() || State(k.field, kStates[i]) == k.states[i])
                continue;
            k.field.Set(kStates[i], Am_Value(k.states[i]));
            changed = true;
        }
        if (changed)
            ++given;
    }
    m_fields.clear();
    return given;
}
