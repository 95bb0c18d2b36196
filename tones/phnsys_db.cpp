// Phone systems: the slot-key names, the record set 5700 and the formulas
// that keep the access types, the dial types and the base channel in step.
#include "tones/phone.h"
#include "tones/phone_windows.h"
#include "tones/tones.h"

#include "common/cap_formulas.h"
#include "common/custom_range.h"
#include "common/db_assembly.h"
#include "common/db_utils.h"
#include "common/doc_state.h"
#include "common/formula_install.h"
#include "identity/model_caps.h"
#include "platform/db/db_user_set.h"
#include "platform/ud/ud_xchg.h"

#include <cstdlib>

namespace {

// Defines the phone-system record set and keeps each record consistent by formulas. DefinePhnSysDb
// builds the prototype and wraps it in the set, SetupPhnSysConstraints adds the references to
// other record sets, and FixupPhnSysFormulasAfterLoad installs the formulas that work on all these
// fields, so the three must run in that order. From then on a change of access type rewrites the
// dial-type list, and a change of base personality passes on to the JX-only list, the group and
// the alias. Several formulas do their real work by setting slots of self and return just true.
constexpr Am_Slot_Key kMdfPart = 4300, kMdfErgoType = 4312;
constexpr Am_Slot_Key kLtrPerPart = 5100;
// The group set that SetupPhnSysConstraints ties PHNSYS_BASE_GRP to; getRevPerAlias reads field
// 5134 from the chosen record of such a set.
constexpr Am_Slot_Key kLtrGroupSet = 5133;
constexpr Am_Slot_Key kLtrGroupAlias = 5134;

// Positions matter here: makeLiveDialList tests the 1-based entry number, and
// makePhnAccDeaccTypeList drops the third entry when there is no numeric keypad. A new type has to
// go at the end, and both formulas need a case for it.
const char* const kAccessTypes[] = {"Авто без задержки", "Авто с задержкой", "Ручн."};
const char* const kDialTypes[] = {"Буферный", "Ручной"};
const char* const kToneRanges[] = {"Таймер", "Непрерывн."};
// Eight entries are as many as the 3-bit field 2747 of the block entry can tell apart.
const char* const kDeaccDelays[] = {"Выкл.", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5"};

Am_Object Bool(bool value) { return qelBoolObj.Create().Set(SLOT_VALUE, value); }
Am_Object Int(int value) { return qelIntObj.Create().Set(SLOT_VALUE, value); }
// Milliseconds in steps of 25: pauses and delays 0-4500, tones 25-6400.
Am_Object Ms(int min, int def)
{
    // A minimum of 0 selects the pause range, any other minimum the tone range. From 25 to 6400 in
    // steps of 25 there are 256 values, exactly what the 8-bit tone fields of the block can hold.
    return MakeStdRangeObj(Am_Value(min), Am_Value(min == 0 ? 4500 : 6400), Am_Value(def), Am_Value(25), 0, 1);
}

// Pairs each slot key with the string id from which RegisterPhnSysSlotKeys makes its name. Keys
// with a literal name, and the base group, are registered there one by one.
const std::pair<Am_Slot_Key, int> kKeyNames[] = {
    {PHNSYS_ACC_DEACC_TYPE, 9503}, {PHNSYS_DIAL_TYPE, 9340},   {PHNSYS_EKTO_REQD, 9504},
    {PHNSYS_EKTO_REMOVE, 9505},    {PHNSYS_DEACC_DELAY, 2747}, {PHNSYS_IGNORE_BUSY_LOCKOUT, 9502},
    {PHNSYS_ACCESS_CODE, 9500},    {PHNSYS_DEACCESS_CODE, 9501}, {PHNSYS_TONE_RANGE, 9511},
    {PHNSYS_PTT_SIDETONE, 9045},   {PHNSYS_SHORT_PTT_SIDETONE, 9105}, {PHNSYS_CANCEL_ACC_DEACC_TONE, 9512},
    {PHNSYS_TX_PAUSE, 9513},       {PHNSYS_PAUSE_DUR, 9514},   {PHNSYS_DELAY, 9515},
    {PHNSYS_TONE_DUR, 9516},       {PHNSYS_TONE_INTERVAL, 9517}, {PHNSYS_BASE_GRP_ALIAS, 2737},
    {PHNSYS_BASE_PER, 2729},
};

// A missing field counts as invalid. Reading through cc makes the calling formula run again when
// the field's validity changes.
bool Valid(Am_Constraint_Context& cc, const Am_Object& field)
{
    return field.Valid() && field.Get(cc, SLOT_VALID).AsBool();
}

// A slot without a value reads as an empty string, so the formulas can compare texts without
// testing for existence first.
std::string Text(const Am_Value& v) { return v.Exists() ? v.AsString() : std::string(); }

// Defines a global formula from a lambda and passes its name along as text. The body is taken as
// __VA_ARGS__ because the preprocessor splits arguments at commas even inside braces, as in a list
// of two choices.
#define PHN_FORMULA(name, ...)                                                                                    \
    Am_Formula name([]([[maybe_unused]] Am_Constraint_Context& cc, Am_Object& self) -> Am_Value __VA_ARGS__, #name)

} // namespace

// ---- Base-personality texts

int PhnBasePerJxNumber(const std::string& text)
{
    // The texts are single-byte Cyrillic, where "Транкинг JX-" begins with 0xD2 and takes 12
    // bytes. The length test keeps the offset below inside the string.
    if (text.empty() || static_cast<unsigned char>(text[0]) != 0xD2 || text.size() < 12)
        return 0;
    // "Транкинг JX-7" gives 7, which PreparePhnSysForPack stores as index 6. A text that ends
    // right after the prefix gives 0, so the caller gets -1 and stores "none".
    return std::atoi(text.c_str() + 12);
}

// ---- Formulas

PHN_FORMULA(bAccDeaccValid, {
    for (char c : Text(self.Get(cc, SLOT_VALUE)))
        if (!((c >= '0' && c <= '9') || c == '*' || c == '#'))
            return false;
    return true;
});

// A model whose control head is not decided yet (no ergotype) offers the
// automatic types without asking the keypad, which would report the
// unknown ergotype on every record.
PHN_FORMULA(makePhnAccDeaccTypeList, {
    const int ergo = DbPart(kMdfPart).Get_Object(kMdfErgoType).Get(cc, SLOT_LIST_INDEX).AsInt();
    if (ergo >= 1 && ergo <= 5 && radioHasNumericKeypad(cc, self).AsBool())
        return MakeTextValueList({kAccessTypes[0], kAccessTypes[1], kAccessTypes[2]});
    if (self.Get(SLOT_LIST_INDEX).AsInt() > 2)
        CDbListInfo(self).RemoveSelection();
    return MakeTextValueList({kAccessTypes[0], kAccessTypes[1]});
});

// Offers the dial types that fit the access type of the same record. An entry number alone does
// not name a dial type: entry 1 is "Буферный" for the automatic types but "Ручной" for manual
// access, so the text has to be looked at.
PHN_FORMULA(makeLiveDialList, {
    const int a = self.Get_Sibling(cc, PHNSYS_ACC_DEACC_TYPE).Get(cc, SLOT_LIST_INDEX).AsInt();
    switch (a) {
    // Both dial types are open here. Coming from manual access, the selection is entry 1 with the
    // text "Ручной"; in the two-entry list that text is entry 2, so the index must be moved or the
    // choice would turn into "Буферный". Coming from delayed access, entry 1 is right already.
    case 1: {
        // Read without cc: the formula changes this field's selection itself and must not depend
        // on it.
        const bool live = Text(self.Get(SLOT_VALUE)) == kDialTypes[1];
        const Am_Value_List list = MakeTextValueList({kDialTypes[0], kDialTypes[1]});
        if (live)
            self.Set(SLOT_LIST_INDEX, 2);
        return list;
    }
    // Delayed access leaves just "Буферный", so an earlier entry 2 has to be pulled back to 1.
    case 2:
        self.Set(SLOT_LIST_INDEX, 1);
        return MakeTextValueList({kDialTypes[0]});
    case 3:
        self.Set(SLOT_LIST_INDEX, 1);
        return MakeTextValueList({kDialTypes[1]});
    // Index 0 means that no access type is selected; there is nothing to offer, and the dial-type
    // selection is left as it is.
    default:
        return Am_Value_List();
    }
});

// The JX-only list stands on the JX personality the base personality names,
// on "Нет" when it names none.
PHN_FORMULA(phnGetLtrPerRecRefIndexFromRevPerListObj, {
    const int r = HiddenEntry(cc, self);
    CDbListInfo(self).SetIndex(r);
    return r;
});

// "Без базового", then the JX personalities; the choice stays on its
// personality, and goes to "Без базового" when that one is deleted.
PHN_FORMULA(phnMakeRevPerList, {
    ShownChoicesBuilder builder(cc, self);
    builder.None();
    if (CurrentModelCaps().ltrCapable)
        builder.All(PHNSYS_LTR_PER);
    const ShownChoices choices = builder.Done();
    const int idx = ShownReference(cc, self).Entry(choices);
    NoteShownRecords(self, choices);
    const CDbListInfo own(self);
    if (idx < 0) {
        // A negative entry leaves the selection alone and renews just the texts.
        self.Set(SLOT_CHOICE_LIST, choices.texts);
    } else if (idx == 0) {
        own.RemoveSelection();
        self.Set(SLOT_CHOICE_LIST, choices.texts);
    } else {
        // Entry 1 exists in the old and the new list, since the "none" entry is added first.
        // Standing on it during the swap keeps the index from pointing past a list that became
        // shorter: when a choice moves from entry 4 to 3, the index goes 4, 1, then 3 once the new
        // texts are in.
        own.SetIndex(1);
        self.Set(SLOT_CHOICE_LIST, choices.texts);
        own.SetIndex(idx);
    }
    return true;
});

// The group applies when the base personality names a group set. While the personality is invalid
// or unselected the present answer is kept, read without cc so that the slot does not depend on
// itself. PreparePhnSysRecRefForPack relies on this slot and stores group index 0 when it is
// false.
PHN_FORMULA(phnRvtGrpApplicable, {
    const Am_Object per = self.Get_Sibling(cc, PHNSYS_BASE_PER);
    if (Valid(cc, per) && per.Get(cc, SLOT_LIST_INDEX).AsInt() > 0)
        return NamedGroups(cc, self).Valid();
    return self.Get(SLOT_APPLICABLE).AsBool();
});

// A base personality that names no JX personality counts as no base channel.
PHN_FORMULA(phnMaintainRecSetInRvtGrpRecRef, {
    const int c = self.Get(SLOT_LIST_INDEX).AsInt();
    const CDbRecRefIndex ref(self);
    const CDbRecSet groups = NamedGroups(cc, self);
    if (groups.Valid()) {
        // The group chosen follows its identity through the group set's edits.
        FollowGroupReference(self, groups, c);
        // The same test as in phnRvtGrpApplicable, so the two writers of this slot agree.
        self.Set(SLOT_APPLICABLE, true);
    } else {
        // Without a group set an old index would point at a group of a personality no longer
        // chosen.
        if (ref.Valid())
            ref.SetIndex(0);
        self.Set(SLOT_APPLICABLE, false);
    }
    return true;
});

// Fills the read-only alias beside the base channel with the alias of the chosen group. The text
// is cleared first, so each early return after that leaves it empty; on a radio without a display
// it is not touched at all.
PHN_FORMULA(getRevPerAlias, {
    if (!radioHasDisplay(cc, self).AsBool())
        return true;
    self.Set(SLOT_VALUE, std::string());
    const Am_Object per = self.Get_Sibling(cc, PHNSYS_BASE_PER);
    const Am_Object grp = self.Get_Sibling(cc, PHNSYS_BASE_GRP);
    if (!Valid(cc, per) || !Valid(cc, grp))
        return true;
    const int index = per.Get(cc, SLOT_LIST_INDEX).AsInt();
    if (index >= 1 && index == DeclaredNoneEntry(per, CDbListInfo(per).GetChoices())) {
        // A single space marks "none" as chosen, while an empty text means that no alias could be
        // found. The test for index >= 1 keeps a list without a selection from passing as "none".
        self.Set(SLOT_VALUE, std::string(" "));
        return true;
    }
    const CDbRecSet groups = NamedGroups(cc, grp);
    const int gi = grp.Get(cc, SLOT_LIST_INDEX).AsInt();
    if (groups.Valid() && gi >= 1 && gi <= groups.GetNumberOfRecords(cc))
        self.Set(SLOT_VALUE, Text(groups.GetRecord(cc, gi).Get_Object(kLtrGroupAlias).Get(cc, SLOT_VALUE)));
    return true;
});

// ---- Phases

void RegisterPhnSysSlotKeys(int, int)
{
    // The strings must be in before names are made from their ids. DefinePhnSysDb and
    // BuildPhnSysBlockLayout make the same call, so it has to tolerate repetition.
    RegisterPhoneStrings();
    Am_Register_Slot_Key(PHNSYS_RECSET, MakeSlotKeyName(IDS_PHNSYS, 0));
    for (const auto& [key, id] : kKeyNames)
        Am_Register_Slot_Key(key, MakeSlotKeyName(IDS_PHNSYS, id));
    Am_Register_Slot_Key(PHNSYS_LTR_PER, "Тел. сист.-Только перс. LTR");
    Am_Register_Slot_Key(PHNSYS_BASE_PER_TYPE, "Тел. сист.-Тип перс. - только БП");
    Am_Register_Slot_Key(PHNSYS_BASE_PER_INDEX, "Тел. сист.-Указатель перс. - только БП");
    Am_Register_Slot_Key(PHNSYS_BASE_GRP, MakeSlotKeyName(IDS_PHNSYS, 2727));
    Am_Register_Slot_Key(PHNSYS_BASE_GRP_INDEX, "Тел. сист.-Указатель группы тел. баз. канала - только БП");
}

Am_Object DefinePhnSysDb()
{
    RegisterPhoneStrings();
    Am_Object sys = qelValueHolder.Create("Прототип тел. системы");
    for (Am_Slot_Key key : {PHNSYS_ACCESS_CODE, PHNSYS_DEACCESS_CODE}) {
        Am_Object code = qelStringObj.Create().Set(SLOT_VALUE, std::string());
        // Each code has eight nibbles in the block entry, bytes 6 to 9 for access and 10 to 13 for
        // deaccess.
        code.Set(SLOT_MAX_LENGTH, 8);
        sys.Add_Part(key, code);
    }
    sys.Add_Part(PHNSYS_DIAL_TYPE, MakeTextListInfo(kDialTypes, 1));
    sys.Add_Part(PHNSYS_DEACC_DELAY, MakeTextListInfo(kDeaccDelays, 3));
    sys.Add_Part(PHNSYS_IGNORE_BUSY_LOCKOUT, Bool(false));
    sys.Add_Part(PHNSYS_EKTO_REQD, Bool(true));
    sys.Add_Part(PHNSYS_EKTO_REMOVE, Bool(false));
    sys.Add_Part(PHNSYS_ACC_DEACC_TYPE, MakeTextListInfo(kAccessTypes, 1));
    sys.Add_Part(PHNSYS_PTT_SIDETONE, Bool(true));
    sys.Add_Part(PHNSYS_SHORT_PTT_SIDETONE, Bool(false));
    sys.Add_Part(PHNSYS_CANCEL_ACC_DEACC_TONE, Bool(true));
    sys.Add_Part(PHNSYS_TONE_RANGE, MakeTextListInfo(kToneRanges, 1));
    sys.Add_Part(PHNSYS_TX_PAUSE, Ms(0, 1000));
    sys.Add_Part(PHNSYS_PAUSE_DUR, Ms(0, 100));
    sys.Add_Part(PHNSYS_DELAY, Ms(0, 500));
    sys.Add_Part(PHNSYS_TONE_DUR, Ms(25, 100));
    sys.Add_Part(PHNSYS_TONE_INTERVAL, Ms(25, 50));
    Am_Object alias = qelStringObj.Create().Set(SLOT_VALUE, std::string());
    alias.Set(SLOT_EDITABLE, false);
    alias.Set(SLOT_MAX_LENGTH, GetModelMaxAliasLen());
    alias.Set(SLOT_RECSET_LEVEL, 1);
    sys.Add_Part(PHNSYS_BASE_GRP_ALIAS, alias);
    // Type 0 stands for no base personality; FixupPhnSysAfterLoad then shows the "none" text
    // whatever the index holds.
    sys.Add_Part(PHNSYS_BASE_PER_TYPE, Int(0));
    sys.Add_Part(PHNSYS_BASE_PER_INDEX, Int(0));
    sys.Add_Part(PHNSYS_BASE_GRP_INDEX, Int(0));
    // Starts with the "none" entry alone; phnMakeRevPerList adds the personalities once it is
    // installed.
    const CDbListInfo basePer = CDbListInfo::Make(MakeTextValueList({DeclaredNone(PHNSYS_BASE_PER)}), 1, nullptr);
    basePer.Set(SLOT_RECSET_LEVEL, 1);
    sys.Add_Part(PHNSYS_BASE_PER, basePer);
    // The codes the codeplug stores for the base personality and group shown.
    for (Am_Slot_Key key : {PHNSYS_BASE_PER_TYPE, PHNSYS_BASE_PER_INDEX, PHNSYS_BASE_GRP_INDEX})
        dbNoteDerivedFrom(sys.Get_Object(key), {PHNSYS_BASE_PER, PHNSYS_BASE_GRP});

    for (Am_Slot_Key key : {PHNSYS_ACCESS_CODE, PHNSYS_DEACCESS_CODE}) {
        const Am_Object code = sys.Get_Part(key);
        // In single-constraint mode the formula replaces whatever computed the slot before. With
        // the mode switched off again, a later plain Set does not remove the formula.
        code.Set_Single_Constraint_Mode(SLOT_VALID, true);
        code.Set(SLOT_VALID, bAccDeaccValid);
        code.Set_Single_Constraint_Mode(SLOT_VALID, false);
    }

    const CDbRecSet systems = CDbRecSet::Make(1, 4, sys);
    systems.Set(SLOT_RECSET_LEVEL, 1);
    const std::pair<Am_Slot_Key, std::pair<UINT, UINT>> controls[] = {
        {PHNSYS_ACCESS_CODE, {6028, IDD_PHNSYS_CONNECT}},   {PHNSYS_DEACCESS_CODE, {6029, IDD_PHNSYS_CONNECT}},
        {PHNSYS_DIAL_TYPE, {6019, IDD_PHNSYS_CONNECT}},     {PHNSYS_IGNORE_BUSY_LOCKOUT, {6003, IDD_PHNSYS_CONNECT}},
        {PHNSYS_EKTO_REQD, {6001, IDD_PHNSYS_CONNECT}},     {PHNSYS_EKTO_REMOVE, {6002, IDD_PHNSYS_CONNECT}},
        {PHNSYS_ACC_DEACC_TYPE, {6004, IDD_PHNSYS_CONNECT}}, {PHNSYS_TONE_RANGE, {6020, IDD_PHNSYS_TONE}},
        {PHNSYS_PTT_SIDETONE, {6006, IDD_PHNSYS_TONE}}, {PHNSYS_SHORT_PTT_SIDETONE, {6007, IDD_PHNSYS_TONE}},
        {PHNSYS_CANCEL_ACC_DEACC_TONE, {6008, IDD_PHNSYS_TONE}}, {PHNSYS_TX_PAUSE, {6027, IDD_PHNSYS_TONE}},
        {PHNSYS_PAUSE_DUR, {6009, IDD_PHNSYS_TONE}},    {PHNSYS_DELAY, {6017, IDD_PHNSYS_TONE}},
        {PHNSYS_TONE_DUR, {6025, IDD_PHNSYS_TONE}},     {PHNSYS_TONE_INTERVAL, {6026, IDD_PHNSYS_TONE}},
    };
    // A control number counts only together with its dialog: 6006 is a check box on the tone page
    // and a combo box on the connection page.
    for (const auto& [field, at] : controls)
        udSetCtrlRepSlot(sys, field, ID_FUNC_PHNSYS, at.first, at.second);
    // The same condition decides whether CPhnSysPSheet adds the base-channel page, so these
    // controls are bound only where that page can appear.
    if (CurrentModelCaps().ltrCapable) {
        udSetCtrlRepSlot(sys, PHNSYS_BASE_PER, ID_FUNC_PHNSYS, 9640, IDD_PHNSYS_BASE);
        udSetCtrlRepSlot(sys, PHNSYS_BASE_GRP_ALIAS, ID_FUNC_PHNSYS, 9633, IDD_PHNSYS_BASE);
    }
    return systems;
}

void SetupPhnSysConstraints()
{
    const CDbRecSet rs(DbPart(PHNSYS_RECSET));
    if (!rs.Valid())
        return;
    // The texts must match those that FixupPhnSysAfterLoad builds and PhnBasePerJxNumber parses;
    // another prefix length would break the fixed offset of 12.
    AddListRecRefSyncInRecords(rs, "Транкинг JX-%d", "Нет", kLtrPerPart, PHNSYS_LTR_PER, true, 1, 1, false, 0);
    SetSlotInProtoAndRecords(rs, PHNSYS_LTR_PER, SLOT_RECSET_LEVEL, Am_Value(1));
    // Has to come before the calls below, which set slots on the field this reference provides.
    // That is also why its control is bound here and not in DefinePhnSysDb.
    AddRecordToRecordRef(rs, kLtrGroupSet, PHNSYS_BASE_GRP, 1, true, kLtrPerPart);
    SetSlotInProtoAndRecords(rs, PHNSYS_BASE_GRP, SLOT_RECSET_LEVEL, Am_Value(1));
    if (CurrentModelCaps().ltrCapable)
        udSetCtrlRepSlot(rs.GetPrototype(), PHNSYS_BASE_GRP, ID_FUNC_PHNSYS, 9646, IDD_PHNSYS_BASE);
}

void FixupPhnSysFormulasAfterLoad()
{
    const CDbRecSet rs(DbPart(PHNSYS_RECSET));
    if (!rs.Valid())
        return;
    const Am_Object proto = rs.GetPrototype();
    const struct {
        Am_Slot_Key field;
        const Am_Formula* formula;
    } lists[] = {{PHNSYS_ACC_DEACC_TYPE, &makePhnAccDeaccTypeList}, {PHNSYS_DIAL_TYPE, &makeLiveDialList}};
    // The formula is set on the prototype's field, from which the records inherit it. Leaving
    // single-constraint mode afterwards keeps it in place when a choice list is set directly.
    for (const auto& l : lists) {
        const Am_Object field = proto.Get_Part(l.field);
        field.Set(SLOT_CHOICE_LIST, *l.formula);
        field.Set_Single_Constraint_Mode(SLOT_CHOICE_LIST, false);
    }
    const struct {
        Am_Slot_Key field;
        Am_Slot_Key slot;
        const Am_Formula* formula;
    } installs[] = {
        {PHNSYS_BASE_GRP_ALIAS, SLOT_APPLICABLE, &displayApplicable},
        {PHNSYS_BASE_GRP_ALIAS, SLOT_MAINTAIN, &getRevPerAlias},
        {PHNSYS_BASE_PER, SLOT_MAINTAIN, &phnMakeRevPerList},
        {PHNSYS_LTR_PER, SLOT_REC_REF_SOURCE, &phnGetLtrPerRecRefIndexFromRevPerListObj},
        {PHNSYS_BASE_GRP, SLOT_APPLICABLE, &phnRvtGrpApplicable},
        {PHNSYS_BASE_GRP, SLOT_MAINTAIN_REC_REF_RECSET, &phnMaintainRecSetInRvtGrpRecRef},
    };
    // Unlike the two list formulas, these are handed the record set as well as the prototype.
    for (const auto& i : installs)
        SetFormulaOnRecSetField(rs, proto, i.field, i.slot, *i.formula);
}
