// Universal-ID lists: the slot-key names, the list record set 5200 with its
// four IDs per list, the flat alias record set 5211, and the alias formulas.
#include "ltr/ltrunivid.h"

#include "common/cap_formulas.h"
#include "common/db_assembly.h"
#include "common/doc_state.h"
#include "identity/model_caps.h"
#include "ltr/ltr.h"
#include "ltr/ltr_fields.h"
#include "ltr/ltr_resources.h"
#include "ltr/ltrper_db.h"
#include "platform/db/db.h"
#include "platform/ud/ud_xchg.h"
#include "platform/udc/udc_xchg.h"

namespace {

// Builds the database side of the universal-ID lists: a record set of lists, each with a nested
// set of four IDs, and a separate flat set for the aliases. The flat set is filled from the nested
// aliases just before packing, so it needs room for the IDs of all lists. The constraint setup
// works on the ID prototype inside the finished database, so the lists must be defined and in
// place before it runs.
constexpr UINT kUnivIdWindow = 35008;
constexpr UINT kUnivIdGrid = 5514;   // alias column 1, ID column 2
constexpr int kMaxId = 250;

const LtrKeyName kUnivIdKeyNames[] = {
    {5200, IDS_LTRUNIVID_BLOCK, 0},      {5201, IDS_LTRUNIVID_ITEMS, 0},      {5202, IDS_LTRUNIVID_ITEMS, 9589},
    {5203, IDS_LTRUNIVID_ITEMS, 9463},   {5207, IDS_LTRUNIVID_ITEMS, 9577},   {5204, IDS_LTRUNIVID_OPTIONS, 9457},
    {5206, IDS_LTRUNIVID_OPTIONS, 9459}, {5205, IDS_LTRUNIVID_OPTIONS, 9458}, {5208, IDS_LTRUNIVID_OPTIONS, 9464},
    {5209, IDS_LTRUNIVID_OPTIONS, 2713}, {5210, IDS_LTRUNIVID_OPTIONS, 2714},
};

// Goes from the list prototype to its nested ID set and on to that set's prototype. A formula
// installed on a prototype is passed on to its instances, so it need not be set record by record.
Am_Object IdPrototype()
{
    const CDbRecSet lists(DbPart(LTRUNIVID_RECSET));
    return CDbRecSet(lists.GetPrototype().Get_Part(LTRUNIVID_ITEM_RECSET)).GetPrototype();
}

} // namespace

// A model with 50 lists gives 50 * 4 = 200 alias records.
int GetLtrUnivIdAliasMax() { return GetModelMaxLtrPers() * kLtrIdsPerList; }

void RegisterLTRUnivIDSlotKeys(int, int)
{
    RegisterLtrKeyNames(kUnivIdKeyNames);
}

void RegisterLTRUnivIDAliasSlotKeys(int, int)
{
    const LtrKeyName names[] = {{LTRUNIVID_ALIAS_RECSET, IDS_LTRUNIVID_ALIAS_BLOCK, 0},
                                {LTRUNIVID_ALIAS_CP, IDS_LTRUNIVID_ALIAS_BLOCK, 9285}};
    RegisterLtrKeyNames(names);
}

Am_Object DefineLTRUnivIDDb()
{
    Am_Value_List ids;
    // "Выкл." takes position 0, so position n holds ID n: 250 is at position 250, and the list has
    // 251 entries.
    ids.Add(Am_Value("Выкл."));
    for (int id = 1; id <= kMaxId; ++id)
        ids.Add(Am_Value(id));

    Am_Object item = qelValueHolder.Create("Унив. ID LTR");
    item.Add_Part(LTRUNIVID_RX_ID, CDbListInfo::Make(ids, 1, nullptr));
    item.Add_Part(LTRUNIVID_ALIAS, LtrNewAliasField());
    item.Add_Part(LTRUNIVID_CALL_LIGHT, LtrBool(false));
    item.Add_Part(LTRUNIVID_INTERCONNECT, LtrBool(false));
    item.Add_Part(LTRUNIVID_TRANSPONDER, LtrBool(false));
    item.Add_Part(LTRUNIVID_TX_INHIBIT, LtrBool(false));
    item.Add_Part(LTRUNIVID_DATA_ONLY, LtrBool(false));
    item.Add_Part(LTRUNIVID_SIG_ENABLE, LtrBool(true));
    item.Add_Part(LTRUNIVID_SIG_SQUELCH, LtrBool(false));
    // The column numbers must agree with GetLtrUnivIdColumns, where the alias is column 1 and the
    // ID column 2.
    udSetCtrlRepSlot(item, LTRUNIVID_ALIAS, kUnivIdWindow, 1, kUnivIdGrid);
    udSetCtrlRepSlot(item, LTRUNIVID_RX_ID, kUnivIdWindow, 2, kUnivIdGrid);

    Am_Object list = qelValueHolder.Create("Список унив. ID LTR");
    // The item must have all its parts by now: an instance gets its parts when it is created, and
    // a part added to the prototype later does not reach existing instances.
    const CDbRecSet items = CDbRecSet::Make(kLtrIdsPerList, kLtrIdsPerList, item);
    udcSetRecordWord(items, "пункт");
    list.Add_Part(LTRUNIVID_ITEM_RECSET, items);
    return CDbRecSet::Make(1, GetModelMaxLtrPers(), list);
}

Am_Object DefineLTRUnivIDAliasDb()
{
    Am_Object alias = qelValueHolder.Create("Псевдоним унив. ID LTR");
    alias.Add_Part(LTRUNIVID_ALIAS_CP, LtrNewAliasField());
    // Room for every ID of the model's most lists: a fixed smaller table
    // would leave aliases out of the codeplug.
    return CDbRecSet::Make(0, GetLtrUnivIdAliasMax(), alias);
}

void SetupLTRUnivIDConstraints()
{
    const Am_Object alias = IdPrototype().Get_Object(LTRUNIVID_ALIAS);
    if (!alias.Valid())
        return;
    Am_Edit_Scope scope;
    // With single-constraint mode off, a later plain write to the slot stores its value but leaves
    // the formula installed; with it on, the write would remove the formula.
    alias.Set(SLOT_APPLICABLE, displayApplicable).Set_Single_Constraint_Mode(SLOT_APPLICABLE, false);
    alias.Set(SLOT_EDITABLE, displayApplicable);
    alias.Set(SLOT_VALID, bIsAliasTooLong).Set_Single_Constraint_Mode(SLOT_VALID, false);
}
