// The mobile button slot table and the four formulas that keep the press
// lists and the two presses of each key consistent.
#include "buttons/btn_lists.h"
#include "buttons/mobbtn.h"

#include "common/db_utils.h"
#include "common/doc_state.h"
#include "identity/model_caps.h"
#include "radiocfg/radiocfg.h"

namespace {

// Keeps a table of button fields that links the short press of a key with its long press, and
// rebuilds the fields' choice lists from it. FillBtnSlotTable must run before
// AttachBtnConstraints, which walks the filled list to install the formulas. From then on
// RadBtnConstraints, sitting on the conventional object, refreshes lists and model-dependent
// flags, while buttonSelectFcnConstraint on a field looks up the partner press in the table and
// adjusts the field's own choice to it.
constexpr UINT IDS_NONE = 32000;        // "Не назначено"
constexpr UINT IDS_CHANNEL_3 = 32029;   // "Выбор канала 3"
constexpr UINT IDS_CHANNEL_4 = 32030;   // "Выбор канала 4"

constexpr Am_Slot_Key kMK1Short = 7409;
constexpr Am_Slot_Key kMK2Short = 7411;
constexpr Am_Slot_Key kMK3Short = 7413;
constexpr Am_Slot_Key kMK4Short = 7415;
// Conventional keys 7425 to 7430 and JX keys 7464 to 7469 share this array; MicApplicabilityFn
// picks the owning object by comparing with 7440.
constexpr Am_Slot_Key kMicFields[] = {7425, 7426, 7427, 7428, 7429, 7430, 7464, 7465, 7466, 7467, 7468, 7469};
constexpr Am_Slot_Key kP3P4Fields[] = {7405, 7406, 7407, 7408};

Am_Object SlotField(const CBtnSlot& slot)
{
    return DbPart(slot.mode == kMobBtnModeLtr ? MOBBTN_LTR_OBJ : MOBBTN_CNV_OBJ).Get_Object(slot.slot);
}

// The two formulas called in here receive this formula's context, so what they read through it
// becomes an input of this one too: a change of the microphone keypad runs the whole function
// again, list rebuild included.
Am_Value RadBtnConstraintsFn(Am_Constraint_Context& cc, Am_Object& self)
{
    theBtnSlotTable.RebuildAllSlotFcnLists();
    if (ModelIsFourChannel())
        isMobCnvMK3BtnShortSetToChannel(cc, self);
    for (Am_Slot_Key key : {kMK1Short, kMK2Short})
        if (const Am_Object field = self.Get_Object(key); field.Valid())
            field.Set(SLOT_EDITABLE, Am_Value(false));
    const bool applies = !ModelIsMobilePlainHead();
    for (Am_Slot_Key key : kP3P4Fields)
        if (const Am_Object field = self.Get_Object(key); field.Valid())
            SetApplicableConst(field, applies);
    MicBtnApplicabilityFromMicKeypadConstraint(cc, self);
    return Am_Value(true);
}

// The partner's value is read through the context and the field's own value is not, so it is a
// change of the other press that brings this field into line.
Am_Value ButtonSelectFcnFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Slot_Key paired = theBtnSlotTable.GetPairedSlot(self.Get_Key());
    if (paired == 0)
        return Am_Value(true);
    const CDbListInfo list(self);
    if (!list.Valid())
        return Am_Value(true);
    const std::string own = self.Get(SLOT_VALUE).AsString();
    const std::string other = self.Get_Sibling(cc, paired).Get(cc, SLOT_VALUE).AsString();
    const std::string forced = theBtnFcnTable.GetPairedFcnName(other);
    // A partner whose function has a counterpart wins: this field takes that counterpart whatever
    // it held before.
    if (!forced.empty()) {
        SetListIndexByText(list, forced);
        return Am_Value(true);
    }
    // Here the partner demands nothing. A function that itself needs a counterpart falls back to
    // IDS_NONE, unless the partner already holds that counterpart.
    const std::string needed = theBtnFcnTable.GetPairedFcnName(own);
    if (!needed.empty() && needed != other)
        SetListIndexByText(list, LoadResString(IDS_NONE).str());
    return Am_Value(true);
}

// True while the MK3 short press selects channel 3. Otherwise, also when the MK3 field is missing,
// an MK4 short press set to channel 4 is cleared to IDS_NONE. Only MK3 is read through the
// context.
Am_Value MK3ShortSetToChannelFn(Am_Constraint_Context& cc, Am_Object&)
{
    const Am_Object buttons = DbPart(MOBBTN_CNV_OBJ);
    const Am_Object mk3 = buttons.Get_Object(kMK3Short);
    if (mk3.Valid() && mk3.Get(cc, SLOT_VALUE).AsString() == LoadResString(IDS_CHANNEL_3).str())
        return Am_Value(true);
    const Am_Object mk4 = buttons.Get_Object(kMK4Short);
    if (mk4.Valid() && mk4.Get(SLOT_VALUE).AsString() == LoadResString(IDS_CHANNEL_4).str())
        mk4.Set(SLOT_VALUE, Am_Value(LoadResString(IDS_NONE).str()));
    return Am_Value(false);
}

Am_Value MicApplicabilityFn(Am_Constraint_Context& cc, Am_Object&)
{
    const Am_Object keypad = DbPart(RADCFG_OBJ).Get_Object(RADCFG_MIC_KEYPAD_CFG);
    // A missing keypad field counts as index 0, so the microphone fields then apply; index 1
    // switches them off except on a main ergo model.
    const int index = keypad.Valid() ? keypad.Get(cc, SLOT_LIST_INDEX).AsInt() : 0;
    const bool applies = index != 1 || ModelIsMainErgo();
    for (Am_Slot_Key key : kMicFields) {
        const Am_Object field = DbPart(key >= 7440 ? MOBBTN_LTR_OBJ : MOBBTN_CNV_OBJ).Get_Object(key);
        if (field.Valid())
            SetApplicableConst(field, applies);
    }
    return Am_Value(true);
}

// A null object is skipped, so AttachBtnConstraints can walk the whole table even if the database
// lacks some of the fields.
void Install(const Am_Object& object, const Am_Formula& formula)
{
    if (!object.Valid())
        return;
    object.Set(SLOT_MAINTAIN, formula);
    object.Set_Single_Constraint_Mode(SLOT_MAINTAIN, false);
}

} // namespace

Am_Formula RadBtnConstraints(RadBtnConstraintsFn, "RadBtnConstraints");
Am_Formula buttonSelectFcnConstraint(ButtonSelectFcnFn, "buttonSelectFcnConstraint");
Am_Formula isMobCnvMK3BtnShortSetToChannel(MK3ShortSetToChannelFn, "isMobCnvMK3BtnShortSetToChannel");
Am_Formula MicBtnApplicabilityFromMicKeypadConstraint(MicApplicabilityFn,
                                                      "MicBtnApplicabilityFromMicKeypadConstraint");

CBtnSlotTable::CBtnSlotTable() = default;
CBtnSlotTable::~CBtnSlotTable() = default;

// Links one direction only; the caller adds the partner with the keys swapped. Adding a key twice
// replaces its map entries but leaves two entries in m_list.
void CBtnSlotTable::AddSlot(Am_Slot_Key slot, Am_Slot_Key paired, int kind, int radioForm, int mode, int press)
{
    const CBtnSlot entry{slot, paired, kind, radioForm, mode, press};
    m_list.push_back(entry);
    m_pairs.insert_or_assign(slot, paired);
    m_byKey.insert_or_assign(slot, entry);
}

void CBtnSlotTable::FillBtnSlotTable()
{
    // Only the list needs clearing before a refill, since the maps overwrite their entries by key.
    m_list.clear();
    struct Key {
        Am_Slot_Key shortKey;
        Am_Slot_Key longKey;   // 0: a single press
        int kind;
    };
    // Per mode: the short presses of the keys in order, then their long
    // presses.
    auto addKeys = [this](int mode, std::initializer_list<Key> keys) {
        for (const Key& k : keys)
            AddSlot(k.shortKey, k.longKey, k.kind, 1, mode, kMobBtnPressShort);
        for (const Key& k : keys)
            if (k.longKey != 0)
                AddSlot(k.longKey, k.shortKey, k.kind, 1, mode, kMobBtnPressLong);
    };
    constexpr int P = kMobBtnKindP, M = kMobBtnKindMic, K = kMobBtnKindMK;
    // This call appends 7401, 7403, 7405, 7407 and then 7402, 7404, 7406, 7408; 7401 and 7402 name
    // each other as partner.
    addKeys(kMobBtnModeCnv, {{7401, 7402, P}, {7403, 7404, P}, {7405, 7406, P}, {7407, 7408, P}});
    addKeys(kMobBtnModeCnv, {{7409, 0, K}, {7411, 0, K}, {7413, 7414, K}, {7415, 7416, K}});
    addKeys(kMobBtnModeCnv, {{7425, 7426, M}, {7427, 7428, M}, {7429, 7430, M}});
    addKeys(kMobBtnModeCnv, {{7431, 7432, P}, {7433, 7434, P}, {7435, 7436, P}});
    addKeys(kMobBtnModeLtr, {{7440, 7441, P}, {7442, 7443, P}, {7444, 7445, P}, {7446, 7447, P}});
    addKeys(kMobBtnModeLtr, {{7464, 7465, M}, {7466, 7467, M}, {7468, 7469, M}});
    addKeys(kMobBtnModeLtr, {{7470, 7471, P}, {7472, 7473, P}, {7474, 7475, P}});
}

CBtnSlot CBtnSlotTable::GetSlotInfo(Am_Slot_Key slot) const
{
    auto it = m_byKey.find(slot);
    return it == m_byKey.end() ? CBtnSlot{} : it->second;
}

// Returns 0 both for an unknown key and for a single press: 7413 gives 7414, but 7409 gives 0.
Am_Slot_Key CBtnSlotTable::GetPairedSlot(Am_Slot_Key slot) const
{
    auto it = m_pairs.find(slot);
    return it == m_pairs.end() ? 0 : it->second;
}

void CBtnSlotTable::RebuildSlotFcnList(const CBtnSlot& slot) const
{
    const Am_Object field = SlotField(slot);
    // A field still holding a code (the JX fields of a radio without JX) is
    // not a list: it keeps its code and gets no choices.
    if (!field.Valid() || !CDbListInfo::Is(field))
        return;
    // The text is saved before the list is replaced, because the same index may name another
    // function in the new list.
    const std::string text = field.Get(SLOT_VALUE).AsString();
    const Am_Value_List choices =
        theBtnFcnTable.GetApplicableFcnList(slot.radioForm, slot.mode, slot.press, slot.kind, slot.slot);
    field.Set(SLOT_CHOICE_LIST, choices);
    // A function no longer offered stays the field's value.
    if (!SetListIndexByText(CDbListInfo(field), text) && !text.empty())
        field.Set(SLOT_VALUE, Am_Value(text));
}

void CBtnSlotTable::RebuildAllSlotFcnLists() const
{
    for (const CBtnSlot& slot : m_list)
        RebuildSlotFcnList(slot);
}

void CBtnSlotTable::AttachBtnConstraints() const
{
    Install(DbPart(MOBBTN_CNV_OBJ), RadBtnConstraints);
    for (const CBtnSlot& slot : m_list)
        Install(SlotField(slot), buttonSelectFcnConstraint);
}

// False when the code has no name, which leaves the field untouched, or when the field's list does
// not offer that name.
bool SelectBtnFcnByCode(const CDbListInfo& field, int code)
{
    const std::string text = theBtnFcnTable.GetFcnNameFromCode(code);
    if (text.empty())
        return false;
    return SetListIndexByText(field, text);
}
