// The alias list (part 5501): a database-only list meant to merge the
// aliases of the conventional personalities and of the JX groups. Its
// maintenance formula is not installed by any phase of the document, so the
// list keeps its one empty record; it has no codeplug block.
#include "conventional/aliaslist_db.h"

#include "conventional/conventional.h"

namespace {

struct Name {
    Am_Slot_Key key;
    const char* text;
};
const Name kNames[] = {
    {ALIASLIST_RECSET, "Набор записей списка псевд. - только БД"},
    {ALIASLIST_CNVLTR_RECSET, "Список псевдонимов конв. и LTR - только БД"},
    {ALIASLIST_ALIAS, "Псевд. К/L списка псевдонимов"},
    {ALIASLIST_PER_TYPE, "Тип перс. списка псевд. К/L"},
    {ALIASLIST_PER_INDEX, "Указатель перс. списка псевд. К/L"},
    {ALIASLIST_GROUP_INDEX, "Указатель группы списка псевд. К/L"},
    {ALIASLIST_MAINTAIN, "Поддерж. списка псевд. К/L"},
};

constexpr Am_Slot_Key kCnvPerSet = 4200;
constexpr Am_Slot_Key kCnvPerAlias = 4207;
constexpr Am_Slot_Key kLtrPerSet = 5100;
constexpr Am_Slot_Key kLtrGroupSet = 5133;
constexpr Am_Slot_Key kLtrGroupAlias = 5134;

Am_Object Int() { return qelIntObj.Create().Set(SLOT_VALUE, Am_Value(0)); }

// Rebuilds the list from scratch and returns its new length as the value of the maintenance field.
// Reads that pass cc make the formula depend on those record counts and aliases, so a new source
// must be read the same way to trigger a rebuild.
Am_Value MaintainAliasList(Am_Constraint_Context& cc, Am_Object& self)
{
    const Am_Object owner = self.Get_Owner();
    const CDbRecSet list(owner.Get_Object(ALIASLIST_CNVLTR_RECSET));
    if (!list.Valid())
        return 0;
    // One old record stays as a placeholder, since the set is made with a minimum of one. It sits
    // at position 1 while new entries are added behind it.
    list.DeleteRecords(1, list.GetNumberOfRecords() - 1);
    Am_Object root = owner;
    // Climbs the owners until there is none; the last valid one is the root that holds the
    // personality sets.
    for (Am_Object o = owner.Get_Owner(); o.Valid(); o = o.Get_Owner())
        root = o;
    bool any = false;
    auto append = [&](const std::string& alias, int kind, int per, int group) {
        // An entry that cannot be added is dropped, and any stays false unless at least one
        // addition succeeded.
        if (list.AddRecordsAtEnd(1)) {
            FillAliasListRecord(list.GetRecord(list.GetNumberOfRecords()), alias, kind, per, group);
            any = true;
        }
    };
    const CDbRecSet cnv(root.Get_Part(kCnvPerSet));
    if (cnv.Valid()) {
        const int n = cnv.GetNumberOfRecords(cc);
        for (int i = 1; i <= n; ++i) {
            const std::string alias = cnv.GetRecord(cc, i).Get_Object(kCnvPerAlias).Get(cc, SLOT_VALUE).AsString();
            // Personalities with an empty alias are skipped, so a list position does not equal a
            // personality number; that is why the number is stored. Record 3 gives kind 1,
            // personality 3, group 0.
            if (!alias.empty())
                append(alias, 1, i, 0);
        }
    }
    const CDbRecSet ltr(root.Get_Part(kLtrPerSet));
    if (ltr.Valid()) {
        const int n = ltr.GetNumberOfRecords(cc);
        for (int i = 1; i <= n; ++i) {
            const CDbRecSet groups(ltr.GetRecord(cc, i).Get_Object(kLtrGroupSet));
            const int g = groups.Valid() ? groups.GetNumberOfRecords(cc) : 0;
            for (int j = 1; j <= g; ++j) {
                const std::string alias =
                    groups.GetRecord(cc, j).Get_Object(kLtrGroupAlias).Get(cc, SLOT_VALUE).AsString();
                // Group 2 of record 5 gives kind 2, personality 5, group 2.
                if (!alias.empty())
                    append(alias, 2, i, j);
            }
        }
    }
    if (!any)
        append("<Без псевдонима>", 0, 0, 0);
    // Removes the old placeholder, which must wait until the new entries, or the text for no
    // alias, are in place.
    list.DeleteRecords(1, 1);
    return list.GetNumberOfRecords();
}

} // namespace

Am_Formula maintainAliasListCnvLTR(MaintainAliasList, "maintainAliasListCnvLTR");

void RegisterAliasListSlotKeys(int, int)
{
    for (const Name& n : kNames)
        Am_Register_Slot_Key(n.key, n.text);
}

// The record must have the four parts that DefineAliasListDb gives each entry.
void FillAliasListRecord(const Am_Object& record, const std::string& alias, int kind, int personality, int group)
{
    record.Get_Object(ALIASLIST_ALIAS).Set(SLOT_VALUE, Am_Value(Am_String(alias)));
    record.Get_Object(ALIASLIST_PER_TYPE).Set(SLOT_VALUE, Am_Value(kind));
    record.Get_Object(ALIASLIST_PER_INDEX).Set(SLOT_VALUE, Am_Value(personality));
    record.Get_Object(ALIASLIST_GROUP_INDEX).Set(SLOT_VALUE, Am_Value(group));
}

Am_Object DefineAliasListDb()
{
    Am_Object entry = qelValueHolder.Create("Список псевдонимов конв. и LTR");
    entry.Add_Part(ALIASLIST_ALIAS,
                   qelStringObj.Create().Set(SLOT_VALUE, Am_Value(Am_String(""))).Set(SLOT_MAX_LENGTH, Am_Value(14)));
    entry.Add_Part(ALIASLIST_PER_TYPE, Int());
    entry.Add_Part(ALIASLIST_PER_INDEX, Int());
    entry.Add_Part(ALIASLIST_GROUP_INDEX, Int());
    Am_Object prototype = qelValueHolder.Create("Список псевдонимов");
    // The list and its maintenance field are parts of the same prototype. MaintainAliasList
    // depends on this, as it finds the list through the owner of its own field.
    prototype.Add_Part(ALIASLIST_CNVLTR_RECSET, CDbRecSet::Make(1, 190, entry, "AliasListCnvLTRRecSet"));
    prototype.Add_Part(ALIASLIST_MAINTAIN, Int());
    return CDbRecSet::Make(1, 1, prototype, "AliasListRecSet");
}

void SetupAliasListConstraints()
{
    const CDbRecSet set(DbPart(ALIASLIST_RECSET));
    // A missing set gives an invalid object, so the one test below covers both a missing set and a
    // missing field.
    const Am_Object field = set.Valid() ? set.GetRecord(1).Get_Object(ALIASLIST_MAINTAIN) : Am_Object();
    if (!field.Valid())
        return;
    field.Set(SLOT_VALUE, maintainAliasListCnvLTR);
    field.Set_Single_Constraint_Mode(SLOT_VALUE, false);
}
