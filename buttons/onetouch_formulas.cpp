// The formulas of a one-touch call: a change of type moves the number to the
// first record of the type's set, and the text shows the chosen message or
// status (and follows its edits). The after-load fix-up points every number
// at its stored record; a type or number the codeplug cannot name loads as
// "Не назначено", its type marked invalid until the technician chooses one,
// with one report.
#include "buttons/onetouch.h"

#include "buttons/buttons.h"
#include "buttons/mobbtn.h"
#include "common/doc_state.h"
#include "common/formula_install.h"
#include "platform/win/msgbox.h"
#include "platform/win/resources.h"

#include <string>

namespace {

// The record set holding a field of a record (null on the prototype).
CDbRecSet CallsOf(const Am_Object& field)
{
    const Am_Object set = field.Get_Owner().Get_Owner();
    return CDbRecSet::Is(set) ? CDbRecSet(set) : CDbRecSet();
}

bool Switching(const CDbRecSet& calls) { return calls.Valid() && calls.Get(ONETOUCH_SLOT_SWITCHING).AsBool(); }

CDbRecSet UnassignedList(const CDbRecSet& calls)
{
    if (!calls.Valid())
        return CDbRecSet();
    const Am_Object list = calls.Get(ONETOUCH_SLOT_UNASSIGNED_LIST).AsObject();
    return CDbRecSet::Is(list) ? CDbRecSet(list) : CDbRecSet();
}

void SwitchWithin(const CDbRecSet& calls, int type, int index, const Am_Object& number)
{
    CDbRecSet target;
    bool applies = true;
    switch (type) {
    case 1:
        target = UnassignedList(calls);
        index = 1;
        applies = false;
        break;
    case 2:
    case 3: target = OneTouchTargetSet(type); break;
    default: return;
    }
    udChangeRecSetForRecRefObj(number, target, index);
    number.Set(SLOT_APPLICABLE, applies);
}

Am_Value getOneTouchRecSetFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const int type = self.Get(cc, SLOT_LIST_INDEX).AsInt();
    const CDbRecSet calls = CallsOf(self);
    if (Switching(calls)) {
        SwitchWithin(calls, type, 1, self.Get_Sibling(ONETOUCH_NUMBER));
        // A call reset by the load is valid again once a type is chosen.
        self.Set(SLOT_VALID, true);
    }
    return true;
}

// The text of the call whose number field is self, from its type and number
// (read through the context, as is the chosen record's text).
Am_Value SetOTAliasNameFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const int type = self.Get_Sibling(ONETOUCH_TYPE).Get(cc, SLOT_LIST_INDEX).AsInt();
    const int number = self.Get(cc, SLOT_LIST_INDEX).AsInt();
    const Am_Object text = self.Get_Sibling(ONETOUCH_TEXT);
    if (type == 1) {
        text.Set(SLOT_VALUE, "");
        text.Set(SLOT_APPLICABLE, false);
        return true;
    }
    if (type != 2 && type != 3)
        return false;
    const CDbRecSet set = OneTouchTargetSet(type);
    const Am_Object record = set.Valid() ? set.GetRecord(number) : Am_Object();
    if (record.Valid()) {
        const Am_Value value = record.Get_Object(type == 2 ? ZUVMSG_TEXT : ZUVSTATUS_TEXT).Get(cc, SLOT_VALUE);
        text.Set(SLOT_VALUE, value);
        text.Set(SLOT_APPLICABLE, true);
    }
    return true;
}

} // namespace

Am_Formula getOneTouchRecSet(getOneTouchRecSetFn, "getOneTouchRecSet");
Am_Formula SetOTAliasName(SetOTAliasNameFn, "SetOTAliasName");

namespace {

// A call whose message or status was deleted: its number still points into
// the set of its type, at no record.
bool LostItsRecord(const Am_Object& record)
{
    const int type = record.Get_Object(ONETOUCH_TYPE).Get(SLOT_LIST_INDEX).AsInt();
    const CDbRecSet target = OneTouchTargetSet(type);
    const CDbRecRefIndex number(record.Get_Object(ONETOUCH_NUMBER));
    return target.Valid() && number.Valid() && number.GetIndex() == 0 && number.GetRecSet() == target;
}

// Every call whose message or status was deleted goes to "Не назначено";
// one message names them all.
void ReleaseCallsOfDeletedRecords(const CDbRecSet& calls)
{
    std::string names;
    for (int n = 1; n <= calls.GetNumberOfRecords(); ++n) {
        const Am_Object record = calls.GetRecord(n);
        if (!LostItsRecord(record))
            continue;
        record.Get_Object(ONETOUCH_TYPE).Set(SLOT_LIST_INDEX, 1);
        SwitchWithin(calls, 1, 1, record.Get_Object(ONETOUCH_NUMBER));
        names += "\n" + win::LoadString(kOneTouchCallNameId) + " " + std::to_string(n);
    }
    if (!names.empty())
        win::MessageBox(kOneTouchReleasedText + names, {}, MB_OK | MB_ICONWARNING);
}

Am_Value getOneTouchAliasFn(Am_Constraint_Context& cc, Am_Object& self)
{
    self.Get_Sibling(ONETOUCH_TYPE).Get(cc, SLOT_LIST_INDEX);
    const int number = self.Get(cc, SLOT_LIST_INDEX).AsInt();
    const CDbRecSet calls = CallsOf(self);
    if (number == 0 && Switching(calls) && LostItsRecord(self.Get_Owner()))
        ReleaseCallsOfDeletedRecords(calls);
    return SetOTAliasName(cc, self);
}

} // namespace

Am_Formula getOneTouchAlias(getOneTouchAliasFn, "getOneTouchAlias");

CDbRecSet OneTouchTargetSet(int type)
{
    if (type != 2 && type != 3)
        return CDbRecSet();
    const Am_Object set = DbPart(type == 2 ? ZUVMSG_RECSET : ZUVSTATUS_RECSET);
    return CDbRecSet::Is(set) ? CDbRecSet(set) : CDbRecSet();
}

void SwitchOneTouchRecRefSet(int type, int index, const Am_Object& number)
{
    SwitchWithin(CDbRecSet(DbPart(ONETOUCH_RECSET)), type, index, number);
}

void SetupOneTouchConstraints()
{
    const CDbRecSet calls(DbPart(ONETOUCH_RECSET));
    if (!calls.Valid())
        return;
    const Am_Object prototype = calls.GetPrototype();
    SetFormulaOnRecSetField(calls, prototype, ONETOUCH_TYPE, SLOT_MAINTAIN, getOneTouchRecSet);
    SetFormulaOnRecSetField(calls, prototype, ONETOUCH_NUMBER, SLOT_MAINTAIN, getOneTouchAlias);
    // From now on a type change moves the number; an unpack stops it until
    // the fix-up has placed the stored numbers.
    calls.Set(ONETOUCH_SLOT_SWITCHING, true);
}

void FixupOneTouchAfterLoad()
{
    const CDbRecSet calls(DbPart(ONETOUCH_RECSET));
    if (!calls.Valid())
        return;
    int unnamed = 0;
    for (int n = 1; n <= calls.GetNumberOfRecords(); ++n) {
        const Am_Object record = calls.GetRecord(n);
        const Am_Object type = record.Get_Object(ONETOUCH_TYPE);
        const Am_Object number = record.Get_Object(ONETOUCH_NUMBER);
        const int t = type.Get(SLOT_LIST_INDEX).AsInt();
        const int stored = record.Get_Object(ONETOUCH_TEMP_INDEX).Get(SLOT_VALUE).AsInt();
        const CDbRecSet target = OneTouchTargetSet(t);
        bool named = t == 1;
        if (t == 2 || t == 3)
            // Without the message or status set in this database the stored
            // number cannot be judged and stays as read.
            named = !target.Valid() || (stored >= 0 && stored < target.GetNumberOfRecords());
        if (!named) {
            ++unnamed;
            type.Set(SLOT_LIST_INDEX, 1);
            SwitchWithin(calls, 1, 1, number);
            type.Set(SLOT_VALID, false);   // shown as invalid until a type is chosen
            dbNoteToldAtLoad(type);          // told by the message below, with
            dbNoteToldAtLoad(record.Get_Object(ONETOUCH_TEMP_INDEX)); // the number it stored
            continue;
        }
        if (target.Valid() || t == 1)
            SwitchWithin(calls, t, stored + 1, number);
    }
    calls.Set(ONETOUCH_SLOT_SWITCHING, true);
    if (unnamed > 0) {
        win::MessageBox(kOneTouchLoadReportText, {}, MB_OK | MB_ICONWARNING);
        MarkServedDocumentModified();
    }
}
