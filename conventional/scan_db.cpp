// Scan lists: the slot-key names, the scan-list record set 5800 with its
// sixteen members per list, the references to the personalities and their
// groups, and the installs of the scan formulas.
#include "conventional/scan_db.h"

#include "common/cap_formulas.h"
#include "common/custom_range.h"
#include "common/db_assembly.h"
#include "common/doc_state.h"
#include "common/formula_install.h"
#include "conventional/conventional.h"
#include "identity/model_caps.h"
#include "platform/db/db_user_set.h"
#include "platform/ud/ud_xchg.h"
#include "platform/win/resources.h"
#include "platform/udc/udc_xchg.h"

// The one entry a list's SCAN_TX_PER holds when DefineScanDb creates it, before the
// makeScanPerList formula is installed.
const char* const kScanSelectedText = "Выбранная";
const char* const kScanLastActiveText = "Последняя активная";
const char* const kScanNoneText = "Нет";
const char* const kScanGroupFormat = "Группа-%d";
// The order carries meaning: the transfer of block (2,1) turns the stored 2-bit value into a list
// index and back. Four texts cover the four values such a field can hold, and moving one would
// change what stored codeplugs show.
const char* const kScanEktoTypes[4] = {"Выкл.", "Неприоритетные каналы", "Приоритетные каналы",
                                       "Приоритетные и неприоритетные каналы"};

namespace {

constexpr UINT kScanWindow = 36006;
constexpr UINT kGenPage = 7004;
constexpr UINT kTxCfgPage = 7003;
constexpr UINT kAdvPage = 7000;
// Stands in the page position for the member ties; their control number is then a grid column.
constexpr UINT kMemberGrid = 6037;

const char* const kCnvPerFormat = "Конвенциональн-%d";
// NamesJx in scan_block.cpp looks for the beginning of this text, up to the number, in the chosen
// personality. Change both together, or a group that cannot be placed after a load is no longer
// counted and reported.
const char* const kLtrPerFormat = "Транкинг JX-%d";

// The strings of the field names (the ids are also the codeplug field keys
// where the blocks carry the fields).
const win::StringEntry kStrings[] = {
    {9521, "Сканирование"},
    {9522, "Время поиска активности при скан. JX"},
    {9523, "Тип сигналинга"},
    {9524, "Время ожидания сигналинга"},
    {9525, "Приоритет 1 (1-й пункт списка скан.)"},
    {9526, "Приоритет 2 (2-й пункт списка скан.)"},
    {9527, "Тип сканирования по Ekto"},
    {9528, "Интервал приор. сканирования"},
    {9529, "Блокировка сканирования по Ekto"},
    {9530, "Удаление мешающего канала"},
    {9531, "Прогр. пользователем"},
    {9534, "Персональность назнач. канала передачи"},
    {9535, "Указатель группы назнач. канала передачи"},
    {9538, "Список сканирования"},
    {9540, "Инф. о списке сканирования"},
    {9666, "Ответ на активном канале"},
    {9668, "Тип назнач. персональности передачи"},
    {9670, "Скан. всех групп системы"},
    {9672, "Пункт списка сканирования"},
    {9673, "Персональность списка скан."},
    {9674, "Назначенный псевдоним передачи"},
    {9676, "Псевдоним списка скан."},
    {9677, "Назначенная персональность передачи"},
    {9432, "Конвенциональная персональность"},
    {9481, "Персональность транкинга JX"},
    {9477, "Тип персональности"},
    {9480, "Указатель персональности"},
    {9485, "Указатель группы"},
    {9285, "Имя (Псевдоним)"},
    {9583, "Персональность"},
    {9484, "Группа "},
};

// Slot-key names: key, first string (0: the fixed text), second string.
struct KeyName {
    Am_Slot_Key key;
    // Ignored, like second, when fixed is set.
    int first;
    // 0 when the name consists of the first string alone, as for 5800.
    int second;
    const char* fixed;
};
// The composed names pair a prefix, IDS_SCAN for a list's fields or IDS_SCAN_MEM for a member's,
// with a field string. 5801, for example, joins IDS_SCAN with 9525.
const KeyName kKeyNames[] = {
    {5800, IDS_SCAN, 0, nullptr},
    {5801, IDS_SCAN, 9525, nullptr},
    {5802, IDS_SCAN, 9526, nullptr},
    {5803, IDS_SCAN, 9528, nullptr},
    {5804, IDS_SCAN, 9527, nullptr},
    {5805, IDS_SCAN, 9529, nullptr},
    {5806, IDS_SCAN, 9530, nullptr},
    {5807, IDS_SCAN, 9531, nullptr},
    {5808, IDS_SCAN, 9666, nullptr},
    {5809, IDS_SCAN, 9674, nullptr},
    {5810, IDS_SCAN, 9677, nullptr},
    {5811, 0, 0, "Скан. только конв. перс."},
    {5812, 0, 0, "Скан. только перс. LTR"},
    {5813, 0, 0, "Тип перс. передачи - только БП"},
    {5814, 0, 0, "Указатель перс. передачи - только БП"},
    {5815, IDS_SCAN, 9535, nullptr},
    {5816, 0, 0, "Указатель группы скан. для передачи - только БП"},
    {5817, IDS_SCAN, 9522, nullptr},
    {5818, IDS_SCAN, 9523, nullptr},
    {5819, IDS_SCAN, 9524, nullptr},
    {5820, 0, 0, "Наб. записей пун. списка скан."},
    {5821, IDS_SCAN_MEM, 9676, nullptr},
    {5822, IDS_SCAN_MEM, 9673, nullptr},
    {5823, IDS_SCAN_MEM, 9432, nullptr},
    {5824, IDS_SCAN_MEM, 9481, nullptr},
    {5825, IDS_SCAN_MEM, 9477, nullptr},
    {5826, IDS_SCAN_MEM, 9480, nullptr},
    {5827, IDS_SCAN_MEM, 9485, nullptr},
    {5828, 0, 0, "Указатель группы списка скан. - только БП"},
    {5829, 0, 0, "Сканирование всех групп - только БП"},
};

// Fields tied to the controls that show them: key, control (a column of the
// member grid), page.
struct CtrlTie {
    Am_Slot_Key key;
    UINT ctrl;
    UINT page;
};
// SCAN_TX_GROUP is left out because DefineScanDb, which applies this table, adds no such part.
// SetupScanRecRefSyncs ties it once the reference is there.
const CtrlTie kListTies[] = {
    {SCAN_PRIORITY_INTERVAL, 6041, kGenPage}, {SCAN_EKTO_TYPE, 6044, kGenPage},
    {SCAN_TX_PER, 6059, kTxCfgPage},          {SCAN_TX_ALIAS, 2378, kTxCfgPage},
    {SCAN_SIG_TYPE, 6035, kAdvPage},          {SCAN_SIG_WAIT, 6052, kAdvPage},
    {SCAN_ACTIVITY_SEARCH, 6054, kAdvPage},
};
// Applied by SetupScanConstraints and not by DefineScanDb, since SCAN_MEM_GROUP is not yet a part
// of the member when the database is defined.
const CtrlTie kMemberTies[] = {
    {SCAN_MEM_PER, 2, kMemberGrid}, {SCAN_MEM_ALIAS, 1, kMemberGrid}, {SCAN_MEM_GROUP, 3, kMemberGrid}};

Am_Object Bool(bool value) { return qelBoolObj.Create().Set(SLOT_VALUE, Am_Value(value)); }
Am_Object Int(int value) { return qelIntObj.Create().Set(SLOT_VALUE, Am_Value(value)); }

// Starts empty and closed to editing; SetupScanConstraints later installs getScanPerAlias on it.
// The level is 1 for a field of a list and 2 for a field of a member.
Am_Object Alias(int level)
{
    return qelStringObj.Create()
        .Set(SLOT_VALUE, Am_Value(std::string()))
        .Set(SLOT_MAX_LENGTH, GetModelMaxAliasLen())
        .Set(SLOT_EDITABLE, false)
        .Set(SLOT_RECSET_LEVEL, level);
}

// A placeholder personality list, so that the field has a text before its formula is installed.
// The level follows the same rule as in Alias.
Am_Object OneTextList(const char* text, int level)
{
    Am_Value_List items;
    items.Add(Am_Value(text));
    return CDbListInfo::Make(items, 1).Set(SLOT_RECSET_LEVEL, level);
}

// Serves both SCAN_EKTO_TYPE and SCAN_SIG_TYPE. Each call builds its own list object, so the two
// fields do not share a selection.
Am_Object TypeList()
{
    Am_Value_List items;
    for (const char* text : kScanEktoTypes)
        items.Add(Am_Value(text));
    return CDbListInfo::Make(items, 4);
}

// Values are milliseconds. The limits and the step must agree with kTimes in scan_block.cpp, which
// divides by the same step when packing and marks stored codes outside its range.
Am_Object Time(int min, int max, int def, int step)
{
    return MakeStdRangeObj(Am_Value(min), Am_Value(max), Am_Value(def), Am_Value(step), 0, 1);
}

// Looked up on each call; the setups below test the result with Valid() and do nothing when the
// document has no scan lists.
CDbRecSet Lists() { return CDbRecSet(DbPart(SCAN_RECSET)); }

} // namespace

// The block layouts load the name of each field by its codeplug key, so a key added to the field
// tables of scan_block.cpp needs a string here too.
void RegisterScanStrings() { win::RegisterStrings(kStrings, std::size(kStrings)); }

void RegisterScanSlotKeys(int, int)
{
    // The strings go in first, because the composed names below are built from their ids.
    RegisterScanStrings();
    for (const KeyName& k : kKeyNames) {
        if (k.fixed)
            Am_Register_Slot_Key(k.key, k.fixed);
        else
            Am_Register_Slot_Key(k.key, MakeSlotKeyName(k.first, k.second));
    }
}

// Builds from the inside out: member prototype, member set, list prototype, list set. It gives
// plain starting values only; the personality and group references come from SetupScanRecRefSyncs
// and the formulas from SetupScanConstraints. Both look for the returned set under SCAN_RECSET.
Am_Object DefineScanDb()
{
    Am_Object member = qelValueHolder.Create("Пункт списка сканирования");
    member.Add_Part(SCAN_MEM_ALIAS, Alias(2));
    // Transferred directly as key 9670. FixupScanMemAfterLoad copies the loaded bit aside, so that
    // a save can restore it while the user has not changed the personality or group.
    member.Add_Part(SCAN_MEM_ALL_GROUPS, Bool(false));
    member.Add_Part(SCAN_MEM_PER_TYPE_CP, Int(0));
    member.Add_Part(SCAN_MEM_PER_INDEX_CP, Int(0));
    // The stored group plus 1 (a stored 0 reads back as 1).
    member.Add_Part(SCAN_MEM_GROUP_CP, Int(1));
    member.Add_Part(SCAN_MEM_PER, OneTextList(DeclaredNone(SCAN_MEM_PER), 2));
    // The codes the codeplug stores for the personality and the group shown.
    for (Am_Slot_Key key : kScanMemberCodes)
        dbNoteDerivedFrom(member.Get_Object(key), {SCAN_MEM_PER, SCAN_MEM_GROUP});
    // Both counts are kScanMembersPerList, the row length MemberRowsFit demands; a loaded block
    // (2,0) with a row of another length is refused.
    const CDbRecSet members = CDbRecSet::Make(kScanMembersPerList, kScanMembersPerList, member);
    members.Set(SLOT_RECSET_LEVEL, 2);
    udcSetRecordWord(members, "пункт");

    Am_Object list = qelValueHolder.Create("Прототип сканирования");
    list.Add_Part(SCAN_MEM_RECSET, members);
    list.Add_Part(SCAN_PRIORITY1, Bool(false));
    list.Add_Part(SCAN_PRIORITY2, Bool(false));
    list.Add_Part(SCAN_NUISANCE_DELETE, Bool(true));
    list.Add_Part(SCAN_USER_PROG, Bool(false));
    list.Add_Part(SCAN_EKTO_LOCKOUT, Bool(true));
    // Codes 2 to 31 at 250 ms each: 2 × 250 = 500 and 31 × 250 = 7750. The default of 2000 is code
    // 8.
    list.Add_Part(SCAN_PRIORITY_INTERVAL, Time(500, 7750, 2000, 250));
    list.Add_Part(SCAN_EKTO_TYPE, TypeList());
    list.Add_Part(SCAN_TX_ALIAS, Alias(1));
    // The starting value depends on the current model: on where ltrCapable is nonzero, off
    // elsewhere.
    list.Add_Part(SCAN_TALKBACK, Bool(CurrentModelCaps().ltrCapable != 0));
    list.Add_Part(SCAN_TX_PER_TYPE_CP, Int(0));
    list.Add_Part(SCAN_TX_PER_INDEX_CP, Int(0));
    // Holds the stored group as it is, without the member code's extra 1: group index 3 is packed
    // as 2, and a loaded 2 selects index 3.
    list.Add_Part(SCAN_TX_GROUP_CP, Int(0));
    list.Add_Part(SCAN_TX_PER, OneTextList(kScanSelectedText, 1));
    // Codes 1 to 100 at 25 ms each; the default of 1050 is code 42.
    list.Add_Part(SCAN_ACTIVITY_SEARCH, Time(25, 2500, 1050, 25));
    list.Add_Part(SCAN_SIG_TYPE, TypeList());
    // Codes 2 to 255 at 25 ms each, the top being the largest value of an 8-bit field: 255 × 25 =
    // 6375.
    list.Add_Part(SCAN_SIG_WAIT, Time(50, 6375, 500, 25));
    // A change of the personality or group counts as setting these codes. Without the link,
    // KeepsCodesAsRead could go on holding a code as read after the user had chosen something
    // else.
    for (Am_Slot_Key key : kScanListCodes)
        dbNoteDerivedFrom(list.Get_Object(key), {SCAN_TX_PER, SCAN_TX_GROUP});

    const CDbRecSet lists = CDbRecSet::Make(1, kScanMaxLists, list);
    lists.Set(SLOT_RECSET_LEVEL, 1);
    lists.InstallChildRecDeletionDependencyBecauseParentIsDeleted(SCAN_MEM_RECSET);
    for (const CtrlTie& t : kListTies)
        udSetCtrlRepSlot(list, t.key, kScanWindow, t.ctrl, t.page);
    return lists;
}

// Adds the reference fields that DefineScanDb leaves out, first on the lists and then on their
// members. SetupScanConstraints puts formulas on these fields, so this belongs before it.
void SetupScanRecRefSyncs()
{
    const CDbRecSet lists = Lists();
    // All or nothing: if either personality set is absent, the references to the other are not
    // added either. The group fields are then not added, which is why FixupScanMemRecRefAfterLoad
    // tests its group for validity.
    if (!lists.Valid() || !CDbRecSet(DbPart(kScanCnvPerPart)).Valid() || !CDbRecSet(DbPart(kScanLtrPerPart)).Valid())
        return;
    AddListRecRefSyncInRecords(lists, kCnvPerFormat, kScanNoneText, kScanCnvPerPart, SCAN_TX_CNV_PER, true, 1, 1,
                               false, 0);
    // Set on the prototype and on the records, because lists can already exist when the reference
    // is added.
    SetSlotInProtoAndRecords(lists, SCAN_TX_CNV_PER, SLOT_RECSET_LEVEL, Am_Value(1));
    AddListRecRefSyncInRecords(lists, kLtrPerFormat, kScanNoneText, kScanLtrPerPart, SCAN_TX_LTR_PER, true, 1, 1,
                               false, 0);
    SetSlotInProtoAndRecords(lists, SCAN_TX_LTR_PER, SLOT_RECSET_LEVEL, Am_Value(1));
    // A list's group is a record reference into the groups of a JX personality, with no entry for
    // none or all. Its indexes therefore start at the first group, unlike the member's.
    AddRecordToRecordRef(lists, kScanLtrGroupSet, SCAN_TX_GROUP, 1, true, kScanLtrPerPart);
    SetSlotInProtoAndRecords(lists, SCAN_TX_GROUP, SLOT_RECSET_LEVEL, Am_Value(1));
    udSetCtrlRepSlot(lists.GetPrototype(), SCAN_TX_GROUP, kScanWindow, 6057, kTxCfgPage);

    AddListRecRefSyncInChildRecords(lists, SCAN_MEM_RECSET, kCnvPerFormat, kScanNoneText, kScanCnvPerPart,
                                    SCAN_MEM_CNV_PER, true, 1, 1, false, 0);
    SetSlotInChildProtoAndRecords(lists, SCAN_MEM_RECSET, SCAN_MEM_CNV_PER, SLOT_RECSET_LEVEL, Am_Value(2));
    AddListRecRefSyncInChildRecords(lists, SCAN_MEM_RECSET, kLtrPerFormat, kScanNoneText, kScanLtrPerPart,
                                    SCAN_MEM_LTR_PER, true, 1, 1, false, 0);
    SetSlotInChildProtoAndRecords(lists, SCAN_MEM_RECSET, SCAN_MEM_LTR_PER, SLOT_RECSET_LEVEL, Am_Value(2));
    // The extra first entry shifts the groups by one: index 1 is what a load selects for all
    // groups, and the first group is index 2. A stored 0 is thus read as code 1 and placed at
    // index 2.
    AddListRecRefSyncInChildRecords(lists, SCAN_MEM_RECSET, kScanGroupFormat, DeclaredNone(SCAN_MEM_GROUP),
                                    kScanLtrGroupSet, SCAN_MEM_GROUP, true, 1, 1, true, kScanLtrPerPart);
    SetSlotInChildProtoAndRecords(lists, SCAN_MEM_RECSET, SCAN_MEM_GROUP, SLOT_RECSET_LEVEL, Am_Value(2));
}

// Connects the fields by formulas: the personality shown feeds the conventional and JX references,
// and further formulas govern the group's record set and which fields apply.
void SetupScanConstraints()
{
    const CDbRecSet lists = Lists();
    if (!lists.Valid())
        return;
    const Am_Object proto = lists.GetPrototype();
    struct Install {
        // True when the field belongs to a member, reached through the list's SCAN_MEM_RECSET.
        bool member;
        Am_Slot_Key field;
        Am_Slot_Key slot;
        const Am_Formula* formula;
    };
    // Lists and members share most formulas. The personality list and the group's record set have
    // a separate Tbl formula for members, so the two must not be swapped between the halves of the
    // table.
    const Install installs[] = {
        {false, SCAN_TX_ALIAS, SLOT_APPLICABLE, &displayApplicable},
        {false, SCAN_TX_ALIAS, SLOT_MAINTAIN, &getScanPerAlias},
        {false, SCAN_TX_PER, SLOT_MAINTAIN, &makeScanPerList},
        {false, SCAN_TX_CNV_PER, SLOT_REC_REF_SOURCE, &getCnvPerRecRefIndexFromScanPerListObj},
        {false, SCAN_TX_LTR_PER, SLOT_REC_REF_SOURCE, &getLtrPerRecRefIndexFromScanPerListObj},
        {false, SCAN_TX_GROUP, SLOT_APPLICABLE, &scanGrpApplicable},
        {false, SCAN_TX_GROUP, SLOT_MAINTAIN_REC_REF_RECSET, &maintainScanRecSetInRvtGrpRecRef},
        {false, SCAN_PRIORITY1, SLOT_APPLICABLE, &scanPriorityOneApplicable},
        {false, SCAN_PRIORITY2, SLOT_APPLICABLE, &scanPriorityTwoApplicable},
        {false, SCAN_PRIORITY_INTERVAL, SLOT_APPLICABLE, &priorSampleTimeApplicable},
        {false, SCAN_USER_PROG, SLOT_APPLICABLE, &displayApplicable},
        {false, SCAN_ACTIVITY_SEARCH, SLOT_APPLICABLE, &bLtrCapblApplicable},
        {true, SCAN_MEM_ALIAS, SLOT_APPLICABLE, &displayApplicable},
        {true, SCAN_MEM_ALIAS, SLOT_MAINTAIN, &getScanPerAlias},
        {true, SCAN_MEM_PER, SLOT_MAINTAIN, &makeScanPerListTbl},
        {true, SCAN_MEM_CNV_PER, SLOT_REC_REF_SOURCE, &getCnvPerRecRefIndexFromScanPerListObj},
        {true, SCAN_MEM_LTR_PER, SLOT_REC_REF_SOURCE, &getLtrPerRecRefIndexFromScanPerListObj},
        {true, SCAN_MEM_GROUP, SLOT_APPLICABLE, &scanGrpApplicable},
        {true, SCAN_MEM_GROUP, SLOT_MAINTAIN_REC_REF_RECSET, &maintainScanRecSetInRvtGrpRecRefTbl},
    };
    // Lives to the end of the function, so it spans all the installs and the member ties after
    // them.
    Am_Edit_Scope scope;
    for (const Install& i : installs) {
        if (i.member)
            SetFormulaOnChildRecSetField(lists, proto, SCAN_MEM_RECSET, i.field, i.slot, *i.formula);
        else
            SetFormulaOnRecSetField(lists, proto, i.field, i.slot, *i.formula);
    }
    // The member set is reached through the list prototype, so the grid columns are tied on the
    // prototype of its members and not record by record.
    const Am_Object memberProto = CDbRecSet(proto.Get_Object(SCAN_MEM_RECSET)).GetPrototype();
    for (const CtrlTie& t : kMemberTies)
        udSetCtrlRepSlot(memberProto, t.key, kScanWindow, t.ctrl, t.page);
}
