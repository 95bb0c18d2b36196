// JX personalities: the slot-key names, the personality record set 5100 with
// its group record set 5133, and the flat group-alias record set 5155.
#include "ltr/ltrper_db.h"

#include "common/custom_range.h"
#include "common/db_assembly.h"
#include "identity/model_caps.h"
#include "ltr/ltr.h"
#include "ltr/ltr_fields.h"
#include "ltr/ltr_resources.h"
#include "platform/db/db.h"
#include "platform/db/db_user_set.h"
#include "platform/ud/ud_xchg.h"
#include "platform/udc/udc_xchg.h"

#include <iterator>

// Defines the record sets behind the JX personalities and registers the names of their slot keys.
// DefineLTRPerDb builds a personality prototype that contains its own group record set, while
// DefineLTRPerGroupAliasDb builds a separate flat table that carries group aliases between those
// groups and the codeplug. The prototypes hold the defaults for new records, and a loaded list
// code without a matching choice falls back to them. Sizes and some properties come from the
// current model's capabilities when the sets are built, so the model must be known by then. Fields
// that refer to other parts of the database are added later, in the constraint phase.
const char* const kLtrNewAlias = "--------------";

namespace {

constexpr UINT kLtrPerWindow = 35010;
constexpr UINT kLtrPerMainPage = 5500;   // site and home repeater
constexpr UINT kLtrGroupGrid = 5501;     // the group grid
constexpr UINT kHomeRptrCtrl = 4500;
// Stored IDs 251 .. 254 have no choice in the lists and load as the default; 255 is the off code
// of the inhibit IDs.
constexpr int kMaxId = 250;

// Slot-key names in registration order.
const LtrKeyName kPerKeyNames[] = {
    {5100, IDS_LTRPER_BLOCK, 0},     {5101, IDS_LTRPER_BLOCK, 9444},  {5102, IDS_LTRPER_BLOCK, 9445},
    {5103, IDS_LTRPER_BLOCK, 9288},  {5128, IDS_LTRPER_BLOCK, 9027},  {5109, IDS_LTRPER_BLOCK, 9334},
    {5104, IDS_LTRPER_BLOCK, 9287},  {5105, IDS_LTRPER_BLOCK, 9286},  {5106, IDS_LTRPER_BLOCK, 9446},
    {5107, IDS_LTRPER_BLOCK, 9447},  {5108, IDS_LTRPER_BLOCK, 9448},  {5110, IDS_LTRPER_BLOCK, 9853},
    {5163, IDS_LTRPER_BLOCK, 57376}, {5164, IDS_LTRPER_BLOCK, 57384}, {5133, IDS_LTRGRP_BLOCK, 0},
    {5134, IDS_LTRGRP_BLOCK, 9285},  {5135, IDS_LTRGRP_BLOCK, 9452},  {5136, IDS_LTRGRP_BLOCK, 9453},
    {5137, IDS_LTRGRP_BLOCK, 9454},  {5138, IDS_LTRGRP_BLOCK, 9455},  {5139, IDS_LTRGRP_BLOCK, 9456},
    {5143, IDS_LTRGRP_BLOCK, 9457},  {5144, IDS_LTRGRP_BLOCK, 9459},  {5145, IDS_LTRGRP_BLOCK, 9458},
    {5146, IDS_LTRGRP_BLOCK, 9460},  {5147, IDS_LTRGRP_BLOCK, 9461},  {5148, IDS_LTRGRP_BLOCK, 9462},
    {5152, IDS_LTRGRP_BLOCK, 2713},  {5153, IDS_LTRGRP_BLOCK, 2714},  {5111, IDS_LTRPER_BLOCK, 9449},
    {5118, IDS_LTRPER_BLOCK, 9598},  {5119, IDS_LTRPER_BLOCK, 9300},  {5120, IDS_LTRPER_BLOCK, 9599},
    {5121, IDS_LTRPER_BLOCK, 9301},  {5112, IDS_LTRPER_BLOCK, 9314},  {5114, IDS_LTRPER_BLOCK, 2721},
    {5115, IDS_LTRPER_BLOCK, 9315},  {5157, IDS_LTRPER_BLOCK, 9859},  {5158, IDS_LTRPER_BLOCK, 9860},
    {5159, IDS_LTRPER_BLOCK, 9861},  {5160, IDS_LTRPER_BLOCK, 9862},  {5161, IDS_LTRPER_BLOCK, 9863},
};
const char* const kDataChanCpName = "Указатель баз. канала данных перс. LTR - только БП";   // 5162

// In these text tables the position is the list index, counted from 1, so inserting or reordering
// a text changes what a stored index means.
const char* const kUnmuteRules[] = {"Станд. откр./станд. закр.", "Откр. И/станд. закр.", "Откр. И/закр. ИЛИ"};
const char* const kTimeOuts[] = {"Без огранич.", "15", "30", "45", "60", "90", "120", "180"};
// makeLtrPerTxPwrLvlList builds its choices from the same two texts and compares the field's value
// with the first, so a changed wording must be changed there too.
const char* const kTxPowers[] = {"Низк.", "Выс."};
// The stored field has 4 bits, 16 codes for 14 rates; a code without a rate loads as the default.
const char* const kAccessRates[] = {"200", "300", "400",  "500",  "600",  "700",  "800",
                                    "900", "1000", "1100", "1200", "1300", "1400", "1500"};
const char* const kOff = "Выкл.";

// IDs 1 .. 250, after "Выкл." when withOff is set.
CDbListInfo IdList(bool withOff)
{
    Am_Value_List list;
    // The extra entry shifts the numbers by one: ID 10 has index 10 without it and index 11 with
    // it. TrackInhibit depends on "Выкл." being index 1.
    if (withOff)
        list.Add(Am_Value(kOff));
    for (int id = 1; id <= kMaxId; ++id)
        list.Add(Am_Value(id));
    // Index 1 is the default: ID 1 in a plain list, "Выкл." in an inhibit list.
    return CDbListInfo::Make(list, 1, nullptr);
}

// An alias of the home data channel or its zone: shown, never typed.
Am_Object DataAliasField()
{
    // Empty until a formula of the data revert constraints copies in the alias of the chosen zone
    // or channel.
    return qelStringObj.Create()
        .Set(SLOT_VALUE, Am_Value(std::string()))
        .Set(SLOT_EDITABLE, false)
        .Set(SLOT_MAX_LENGTH, GetModelMaxAliasLen())
        .Set(SLOT_RECSET_LEVEL, 1);
}

// Builds the record that new groups start from. The ID pairs begin equal, 1 and 1 or both off, so
// the tracking formulas have nothing to correct in a new group.
Am_Object MakeGroupPrototype()
{
    Am_Object group = qelValueHolder.Create("Группа LTR");
    // This alias is not part of the group block (5,1): a pack copies it into the flat set 5155,
    // whose field 5156 is what block (5,2) transfers.
    group.Add_Part(LTRGRP_ALIAS, LtrNewAliasField());
    group.Add_Part(LTRGRP_RX_ID_LOW, IdList(false));
    group.Add_Part(LTRGRP_RX_ID_HIGH, IdList(false));
    group.Add_Part(LTRGRP_TX_INH_ID_LOW, IdList(true));
    group.Add_Part(LTRGRP_TX_INH_ID_HIGH, IdList(true));
    group.Add_Part(LTRGRP_TX_ID, IdList(false));
    group.Add_Part(LTRGRP_CALL_LIGHT, LtrBool(false));
    group.Add_Part(LTRGRP_INTERCONNECT, LtrBool(false));
    group.Add_Part(LTRGRP_TRANSPONDER, LtrBool(false));
    group.Add_Part(LTRGRP_AUTOSCAN, LtrBool(false));
    group.Add_Part(LTRGRP_SCAN_TALKBACK, LtrBool(true));
    group.Add_Part(LTRGRP_DATA_ONLY, LtrBool(false));
    group.Add_Part(LTRGRP_SIG_ENABLE, LtrBool(false));
    group.Add_Part(LTRGRP_SIG_SQUELCH, LtrBool(false));
    // A plain number, not a reference; the group block transfers it on mobile radios only.
    group.Add_Part(LTRGRP_DATA_CHAN_CP, qelIntObj.Create().Set(SLOT_VALUE, 0));
    // The home data channel of the group's personality, as the codeplug
    // stores it in every group.
    dbNoteDerivedFrom(group.Get_Object(LTRGRP_DATA_CHAN_CP), {LTRPER_DATA_ZONE, LTRPER_DATA_CHAN});
    return group;
}

} // namespace

// For a model with 10 personalities this gives 10 * 16 = 160 records.
int GetLtrGroupAliasMax() { return GetModelMaxLtrPers() * kLtrMaxGroups; }

void RegisterLTRPerSlotKeys(int, int)
{
    // A row joins a key to a block name and a field name; a 0 for the field marks the record set
    // itself, as for 5100 and 5133.
    RegisterLtrKeyNames(kPerKeyNames);
    Am_Register_Slot_Key(LTRGRP_DATA_CHAN_CP, kDataChanCpName);
}

void RegisterLTRPerGroupAliasSlotKeys(int, int)
{
    // The field name 9285 also serves the alias inside a group (5134); the different block name
    // tells the two keys apart.
    const LtrKeyName names[] = {{LTRPER_GROUP_ALIAS_RECSET, IDS_LTRGRP_ALIAS_BLOCK, 0},
                                {LTRGRP_ALIAS_CP, IDS_LTRGRP_ALIAS_BLOCK, 9285}};
    RegisterLtrKeyNames(names);
}

// The table may be empty, because its rows are only a transfer form: CopyChildAliasesToFlatRecs
// fills it before a pack, and an unpack refuses more rows than there are groups.
Am_Object DefineLTRPerGroupAliasDb()
{
    Am_Object alias = qelValueHolder.Create("Псевдоним группы LTR");
    alias.Add_Part(LTRGRP_ALIAS_CP, LtrNewAliasField());
    // Room for every group of the model's most personalities: a fixed
    // smaller table would leave aliases out of the codeplug.
    return CDbRecSet::Make(0, GetLtrGroupAliasMax(), alias, nullptr);
}

Am_Object DefineLTRPerDb()
{
    Am_Object groupProto = MakeGroupPrototype();
    // A personality keeps at least one group and at most 16, the number of entries the layout of
    // block (5,1) gives it.
    const CDbRecSet groups = CDbRecSet::Make(1, kLtrMaxGroups, groupProto, "RecSet группы LTR");
    udcSetRecordWord(groups, "группа");
    const Am_Slot_Key gridKeys[] = {LTRGRP_ALIAS,         LTRGRP_RX_ID_LOW,      LTRGRP_RX_ID_HIGH,
                                    LTRGRP_TX_INH_ID_LOW, LTRGRP_TX_INH_ID_HIGH, LTRGRP_TX_ID};
    // The control number is the position in gridKeys plus one, alias 1 to transmit ID 6, so the
    // order of the array must match the columns of the grid.
    for (std::size_t i = 0; i < std::size(gridKeys); ++i)
        udSetCtrlRepSlot(groupProto, gridKeys[i], kLtrPerWindow, static_cast<UINT>(i + 1), kLtrGroupGrid);

    // A single repeater gives the field a choice to start with; makeHomeRptrList later supplies
    // the assigned repeaters of the chosen site.
    Am_Value_List oneRepeater;
    oneRepeater.Add(Am_Value(1));
    Am_Object borvik = LtrBool(false);
    // Borvik data applies only on models that support it, whatever else
    // the personality holds.
    borvik.Set(SLOT_APPLICABLE, CurrentModelCaps().borvikCapable != 0)
        .Set_Single_Constraint_Mode(SLOT_APPLICABLE, false);

    // Site, universal-ID list, scan list, phone system, signalling systems and the home data zone
    // and channel are missing here on purpose: the constraint phase adds them, so code that may
    // run earlier has to test for them, as PrototypeHas does.
    Am_Object per = qelValueHolder.Create("Персональность LTR");
    per.Add_Part(LTRPER_HOME_RPTR, CDbListInfo::Make(oneRepeater, 1, nullptr));
    per.Add_Part(LTRPER_UNMUTE_RULE, LtrTextList(kUnmuteRules, 1));
    per.Add_Part(LTRPER_GROUP_RECSET, groups);
    per.Add_Part(LTRPER_OPTNBOARD_CFG,
                 MakeDisabledFor255Range(Am_Value(1), Am_Value(kOff), "Disabled for 255 Specialized Range"));
    // Index 5 is "60".
    per.Add_Part(LTRPER_TOT, LtrTextList(kTimeOuts, 5));
    // Index 2 is "Выс.", the same index ltrPerTxPwrLvlApplicable forces when it fixes the power.
    per.Add_Part(LTRPER_TX_POWER, LtrTextList(kTxPowers, 2));
    per.Add_Part(LTRPER_TX_READY_TONE, LtrBool(true));
    per.Add_Part(LTRPER_SCAN_ALL_GROUPS, LtrBool(true));
    per.Add_Part(LTRPER_PRIORITY_GROUP_SCAN, LtrBool(true));
    per.Add_Part(LTRPER_OPTNBOARD_ENABLE, LtrBool(false));
    // Index 5 is "600".
    per.Add_Part(LTRPER_ACCESS_RATE, LtrTextList(kAccessRates, 5));
    per.Add_Part(LTRPER_BORVIK_DATA, borvik);
    // No layout field stores this one; it exists to carry the bLTRDataBorvikDummy formula.
    per.Add_Part(LTRPER_BORVIK_DUMMY, LtrBool(true));
    // Each string stands for two stored fields, the system type and its pointer, such as 9322 and
    // 9323 for receive. PrepareHssSysFieldsForPack brings both strings up to date before a pack.
    per.Add_Part(LTRPER_RX_HSS_SYS_CP, qelStringObj.Create().Set(SLOT_VALUE, Am_Value(std::string())));
    per.Add_Part(LTRPER_TX_HSS_SYS_CP, qelStringObj.Create().Set(SLOT_VALUE, Am_Value(std::string())));
    // The codeplug's forms of the signalling systems shown.
    dbNoteDerivedFrom(per.Get_Object(LTRPER_RX_HSS_SYS_CP), {LTRPER_RX_SIG_SYS});
    dbNoteDerivedFrom(per.Get_Object(LTRPER_TX_HSS_SYS_CP), {LTRPER_TX_SIG_SYS});
    // Carries the formula that writes the channel alias below; no layout field stores it.
    per.Add_Part(LTRPER_DATA_CHAN_DUMMY, LtrBool(false));
    per.Add_Part(LTRPER_DATA_ZONE_ALIAS, DataAliasField());
    per.Add_Part(LTRPER_DATA_CHAN_ALIAS, DataAliasField());
    per.Add_Part(LTRPER_NONPRIORITY_AUTOSCAN, LtrBool(false));

    // At least one personality remains; the upper limit is the model's, the same figure that sizes
    // the flat alias table.
    const CDbRecSet set = CDbRecSet::Make(1, GetModelMaxLtrPers(), per, "RecSet перс. LTR");
    set.InstallChildRecDeletionDependencyBecauseParentIsDeleted(LTRPER_GROUP_RECSET);
    // Only the home repeater is bound here; the site control on the same page waits until
    // SetupLTRPerRecRefSyncs has added the site field.
    udSetCtrlRepSlot(per, LTRPER_HOME_RPTR, kLtrPerWindow, kHomeRptrCtrl, kLtrPerMainPage);
    return set;
}
