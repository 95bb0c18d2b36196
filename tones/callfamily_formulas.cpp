// The base-personality and name formulas of the calls, one family member
// per call feature.
#include "tones/callfamily.h"
#include "signalling/signalling.h"
#include "tones/dtmf.h"
#include "tones/pilvan.h"

#include "common/cap_formulas.h"
#include "common/db_assembly.h"
#include "common/db_utils.h"
#include "common/doc_state.h"
#include "common/formula_install.h"
#include "common/generated_name.h"
#include "common/load_notes.h"
#include "common/per_ref.h"
#include "platform/win/msgbox.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Slot keys of the conventional personality set and of its receive-only field, which every formula
// below that filters or counts personalities goes through.
constexpr Am_Slot_Key kCnvPerSet = 4200;
constexpr Am_Slot_Key kCnvPerRxOnly = 4201;

// Runs as the display list's choice formula, but does more than return texts: it clears choices in
// every call of the family, rebuilds this list and moves this call's selection to the new entry
// number. Reads through cc are what the formula depends on; the plain reads in the loop are not
// tied to it.
Am_Value_List MakeRvtPerIndexList(const CallFamilyKeys& keys, Am_Constraint_Context& cc, Am_Object& self)
{
    // The count is read through cc for its dependency alone, so that adding or deleting a
    // personality rebuilds the list.
    const CDbRecSet personalities(DbPart(kCnvPerSet));
    if (personalities.Valid())
        personalities.GetNumberOfRecords(cc);

    // A call that chose a personality now receive only loses its choice.
    const CDbRecSet calls(DbPart(keys.setKey));
    const int m = calls.Valid() ? calls.GetNumberOfRecords() : 0;
    for (int k = 1; k <= m; ++k) {
        const Am_Object call = calls.GetRecord(k);
        const Am_Object display = call.Get_Object(keys.displayKey);
        const Am_Object personality = ShownRecord(display);
        // A record number of 0 means the personality has left the set. Such a call is skipped
        // here; its reference is settled further down, when the list is rebuilt.
        if (!personality.Valid() || personalities.GetRecordNumber(personality) == 0)
            continue;
        if (!personality.Get_Object(kCnvPerRxOnly).Get(SLOT_VALUE).AsBool())
            continue;
        // Index 0 is "no selection", not "Без базового", which is entry 1. The alias list runs
        // parallel to the display list, so both are cleared together.
        display.Set(SLOT_LIST_INDEX, 0);
        if (const Am_Object alias = call.Get_Object(keys.aliasKey); alias.Valid())
            alias.Set(SLOT_LIST_INDEX, 0);
    }

    // "Без базового", then the personalities that transmit, as the
    // unfiltered list names them.
    const ShownChoices choices =
        ShownChoicesBuilder(cc, self)
            .None()
            .Some(keys.allKey,
                  [&](int i) {
                      const Am_Object rxOnly = personalities.GetRecord(cc, i).Get_Object(kCnvPerRxOnly);
                      const bool value = rxOnly.Get(cc, SLOT_VALUE).AsBool();
                      const bool applicable = rxOnly.Get(cc, SLOT_APPLICABLE).AsBool();
                      const bool valid = rxOnly.Get(cc, SLOT_VALID).AsBool();
                      // A personality is offered only if its receive-only field is applicable,
                      // valid and off. With personalities 1, 2 and 3 where 2 only receives, the
                      // entries are "Без базового", 1, 3: personality 3 is entry 3 here, though
                      // its place in the unfiltered list differs.
                      return applicable && valid && !value;
                  })
            .Done();
    // The call stays on the personality it named, under its number now;
    // "Без базового" once that personality is deleted.
    const int entry = ShownReference(cc, self).Entry(choices);
    // Keep this between its neighbours: the entry above is worked out from what the call named
    // before, and the index set below counts in the new list.
    NoteShownRecords(self, choices);
    // When no entry is found the index stays as it is.
    if (entry > 0)
        self.Set(SLOT_LIST_INDEX, entry);
    return choices.texts;
}

// The unfiltered list follows the personality the call names.
Am_Value GetCurRvtPerIndex(const CallFamilyKeys& keys, Am_Constraint_Context& cc, Am_Object& self)
{
    // Here self is the unfiltered list, and the display list is its sibling. The formula depends
    // on the display index, and its real work is the side effect of moving the other two lists;
    // the returned index is only the slot's value.
    const Am_Object display = self.Get_Sibling(keys.displayKey);
    const int r = display.Valid() ? display.Get(cc, SLOT_LIST_INDEX).AsInt() : 0;
    if (r > 0) {
        // The alias list has the same entries in the same order, so the index carries over
        // unchanged.
        if (const CDbListInfo alias(self.Get_Sibling(keys.aliasKey)); alias.Valid())
            alias.SetIndex(r);
        const CDbListInfo all(self);
        // Entry 1 is "Без базового" in both lists, so it needs no translation through a record.
        if (r == 1) {
            all.SetIndex(1);
        } else {
            const Am_Object personality = ShownRecord(cc, display);
            const CDbRecSet set = RecRefOf(self).GetRecSet();
            const int number = personality.Valid() && set.Valid() ? set.GetRecordNumber(personality) : 0;
            // The unfiltered list puts its fixed items before the records, so a record's entry is
            // the fixed count plus its 1-based number: with one fixed item, personality 3 is entry
            // 4. If the personality can't be found, the selection is left alone.
            if (number > 0)
                all.SetIndex(static_cast<int>(self.Get(SLOT_REC_REF_FIXED_ITEMS).List_Items().size()) + number);
        }
    }
    return r;
}

// The opposite direction to GetCurRvtPerIndex, but it carries over only the loss of a selection. A
// positive index in the unfiltered list moves nothing here, so the two formulas don't keep driving
// each other.
Am_Value GetCurPerIndex(const CallFamilyKeys& keys, Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object all = self.Get_Sibling(keys.allKey);
    const int s = all.Valid() ? all.Get(cc, SLOT_LIST_INDEX).AsInt() : 0;
    // The sync leaves the unfiltered list without a selection when the
    // personality it named is deleted: the call shows and saves what its
    // declaration leaves, "Без базового", which names none and stays.
    if (s == 0 && CDbListInfo(self).GetIndex() != 1 && !SelectNoneForLostRecord(self)) {
        // Reached only when "Без базового" isn't already selected and SelectNoneForLostRecord
        // returned false; the display and alias selections go together.
        CDbListInfo(self).RemoveSelection();
        if (const CDbListInfo alias(self.Get_Sibling(keys.aliasKey)); alias.Valid())
            alias.RemoveSelection();
    }
    return s;
}

// The name follows the family's format, so a Pilvan call gets a name such as "Pilvan Call 3".
Am_Value GetCallAliasRecName(const CallFamilyKeys& keys, Am_Constraint_Context& cc, Am_Object& self)
{
    return FollowGeneratedName(cc, self, keys.nameFormat);
}

// The lambda captures nothing, so keys must name an object at namespace scope, not a local. #name
// gives each formula its variable's name as text.
#define FAMILY_FORMULA(name, fn, keys)                                                                            \
    Am_Formula name([](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value { return fn(keys, cc, self); },    \
                    #name)

} // namespace

// Filled by position, in the order of CallFamilyKeys. The slot keys share one type, so two swapped
// entries would still compile and send formulas to the wrong field.
const CallFamilyKeys kPilvanCallFamily = {
    PILVANCALL_RECSET, PILVANCALL_BASE_PER,      PILVANCALL_BASE_PER_ALIAS, PILVANCALL_BASE_PER_ALL,
    PILVANCALL_BASE_PER_INDEX, PILVANCALL_CUR_PER_SLOT, PILVANCALL_CUR_RVT_PER_SLOT, PILVANCALL_NAME,
    "Pilvan Call %d", "Ошибка преобразования упаковки вызова Pilvan: ",
};

const CallFamilyKeys kDtmfCallFamily = {
    DTMFCALL_RECSET, DTMFCALL_BASE_PER,      DTMFCALL_BASE_PER_ALIAS, DTMFCALL_BASE_PER_ALL,
    DTMFCALL_BASE_PER_INDEX, DTMFCALL_CUR_PER_SLOT, DTMFCALL_CUR_RVT_PER_SLOT, DTMFCALL_NAME,
    "DTMF Call %d", "Ошибка преобразования упаковки вызова DTMF: ",
};

// These stand outside the unnamed namespace because the header declares them extern for other
// sources.
FAMILY_FORMULA(makePilvanRvtPerIndexList, MakeRvtPerIndexList, kPilvanCallFamily);
FAMILY_FORMULA(getPilvanCurPerIndex, GetCurPerIndex, kPilvanCallFamily);
FAMILY_FORMULA(getPilvanCurRvtPerIndex, GetCurRvtPerIndex, kPilvanCallFamily);
FAMILY_FORMULA(getPilvanCallAliasRecName, GetCallAliasRecName, kPilvanCallFamily);
FAMILY_FORMULA(makeDtmfRvtPerIndexList, MakeRvtPerIndexList, kDtmfCallFamily);
FAMILY_FORMULA(getDtmfCurPerIndex, GetCurPerIndex, kDtmfCallFamily);
FAMILY_FORMULA(getDtmfCurRvtPerIndex, GetCurRvtPerIndex, kDtmfCallFamily);
FAMILY_FORMULA(getDTMFCallAliasRecName, GetCallAliasRecName, kDtmfCallFamily);

void AddCallBasePerFields(Am_Object& call, const CallFamilyKeys& keys)
{
    Am_Object alias = MakeTextListInfo({"             "}, 1);
    alias.Set(SLOT_EDITABLE, false);
    call.Add_Part(keys.aliasKey, alias);
    // The new call starts on entry 1, the declared "none" text, so it has a selection before the
    // choice formula first runs.
    call.Add_Part(keys.displayKey, MakeTextListInfo({DeclaredNone(keys.displayKey)}, 1));
}

// The set must be valid on entry, as its prototype is used unchecked. The choice list formula goes
// onto the prototype's display list only, while the two index formulas are also installed on each
// existing record.
void SetupCallBasePerConstraints(const CDbRecSet& calls, const CallFamilyKeys& keys, const CallBasePerFormulas& f)
{
    const Am_Object proto = calls.GetPrototype();
    AddRvtPerListSyncInRecords(calls, keys.allKey);
    InstallFormula(proto.Get_Part(keys.allKey), keys.curRvtSlot, f.curRvt);
    InstallFormula(proto.Get_Part(keys.displayKey), SLOT_CHOICE_LIST, f.indexList);
    InstallFormula(proto.Get_Part(keys.displayKey), keys.curPerSlot, f.curPer);
    SetFormulaOnRecSetField(calls, proto, keys.displayKey, SLOT_APPLICABLE, f.applicable);
    // Comes before makeRvtPerAlsList is put on the alias fields, which draw on these shared lists.
    InstallSharedCnvPerAliasLists();
    SetFormulaOnRecSetField(calls, proto, keys.aliasKey, SLOT_CHOICE_LIST, makeRvtPerAlsList);
    SetFormulaOnRecSetField(calls, proto, keys.aliasKey, SLOT_APPLICABLE, f.aliasApplicable);
    const int n = calls.GetNumberOfRecords();
    for (int r = 1; r <= n; ++r) {
        const Am_Object call = calls.GetRecord(r);
        InstallFormula(call.Get_Part(keys.displayKey), keys.curPerSlot, f.curPer);
        InstallFormula(call.Get_Part(keys.allKey), keys.curRvtSlot, f.curRvt);
    }
}

// index is written only for Ok. For the other two results it keeps what the caller put there, so
// the caller must preset it to the "none" number.
CallBasePerText CallBasePerIndexFromText(Am_Slot_Key displayKey, const std::string& text, int& index)
{
    if (text.empty())
        return CallBasePerText::Empty;
    if (const char* none = DeclaredNone(displayKey); none && text == none) {
        index = kPerRefNoneIndex;
        return CallBasePerText::Ok;
    }
    int number = 0;
    // The text counts from 1 and the stored number from 0: number 12 is stored as 11. The largest
    // accepted, 255, becomes 254, which leaves 255 free to mean "none"; 0 and 256 are
    // unrecognised.
    if (PerRefNumberAfterPrefix(text, "Конвенциональн-", number) && number >= 1 && number <= 255) {
        index = number - 1;
        return CallBasePerText::Ok;
    }
    return CallBasePerText::Unrecognised;
}

void PrepareCallBasePerForPack(const CallFamilyKeys& keys)
{
    const CDbRecSet calls(DbPart(keys.setKey));
    if (!calls.Valid())
        return;
    bool unrecognised = false;
    Am_Edit_Scope scope;
    const int n = calls.GetNumberOfRecords();
    for (int r = 1; r <= n; ++r) {
        const Am_Object call = calls.GetRecord(r);
        const Am_Object display = call.Get_Object(keys.displayKey);
        // Reset for each record, so that an unreadable text can't inherit the number of the call
        // before it.
        int index = kPerRefNoneIndex;
        switch (CallBasePerIndexFromText(keys.displayKey, display.Get(SLOT_VALUE).AsString(), index)) {
        case CallBasePerText::Ok: break;
        // Nothing chosen: the pack of the stored number refuses it by name
        // with the save's other refusals (PackReferenceCode).
        case CallBasePerText::Empty: break;
        case CallBasePerText::Unrecognised: unrecognised = true; break;
        }
        // A text that cannot be read stores "none", never a number below 0
        // or a personality the user did not choose.
        call.Get_Object(keys.indexKey).Set(SLOT_VALUE, index);
    }
    // Shown after the loop, so one message covers however many calls had unreadable texts, and all
    // of them have been stored by then.
    if (unrecognised)
        win::MessageBox(std::string(keys.packErrorPrefix) + "нераспознаваемый тип персональности", {}, MB_OK);
}

CDbRecSet CallSystemsOf(const Am_Object& self, Am_Slot_Key systems)
{
    // A database holds the model properties as a part of its own.
    constexpr Am_Slot_Key kMdfPart = 4300;
    Am_Object top = self;
    // Climbs to the outermost owner; an object without an owner is its own top.
    for (Am_Object o = self.Get_Owner(); o.Valid(); o = o.Get_Owner())
        top = o;
    // The model properties part is what marks the top as a database. For anything else, such as an
    // object not yet placed in one, the current database answers.
    if (top.Valid() && top.Get_Part(kMdfPart).Valid())
        return CDbRecSet(top.Get_Part(systems));
    return CDbRecSet(DbPart(systems));
}

void FixupCallBasePerAfterLoad(const CallFamilyKeys& keys, const std::string& blockName)
{
    const CDbRecSet calls(DbPart(keys.setKey));
    if (!calls.Valid())
        return;
    std::vector<std::string> fixed;
    Am_Edit_Scope scope;
    const int n = calls.GetNumberOfRecords();
    for (int r = 1; r <= n; ++r) {
        const Am_Object call = calls.GetRecord(r);
        const CDbListInfo display(call.Get_Object(keys.displayKey));
        const int stored = call.Get_Object(keys.indexKey).Get(SLOT_VALUE).AsInt();
        // Only a call with no selection and a stored number other than "none" needs fixing; one
        // that already shows an entry, "Без базового" included, is left as loaded.
        if (!display.Valid() || display.GetIndex() > 0 || stored == kPerRefNoneIndex)
            continue;
        display.SetIndex(DeclaredNoneEntry(display, display.GetChoices()));   // "Без базового"
        // The stored number goes back as read: the list reads invalid until
        // the user chooses, and this note is what names it.
        dbNoteKeptAsRead(display);
        dbNoteToldAtLoad(display);
        // One line per call, with its 1-based record number in brackets; they are gathered and
        // handed over as a single note for the block.
        fixed.push_back(Am_Get_Slot_Key_Name(keys.displayKey) + " (" + std::to_string(r) + "), показана как " +
                        DeclaredNone(keys.displayKey));
    }
    if (!fixed.empty())
        NoteLoadFields(blockName, fixed);
}
