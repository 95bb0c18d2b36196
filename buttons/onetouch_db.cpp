// The one-touch record set: names, the eight records with their four fields,
// and the two helper lists a number may point at.
#include "buttons/onetouch.h"

#include "buttons/buttons.h"
#include "common/db_assembly.h"
#include "common/db_utils.h"
#include "identity/model_caps.h"
#include "platform/ud/ud_xchg.h"
#include "platform/win/resources.h"

// Builds the database part for one-touch calls and supplies its names and messages. Strings are
// registered before anything else, because slot names and the type list are made from string ids.
// DefineOneTouchDb then assembles a prototype record, creates the calls from it and hangs the
// unassigned list and the switching flag on the finished set, where the formulas look for them.
const char kOneTouchLoadReportText[] =
    "Некоторые вызовы одним нажатием, записанные в блоке параметров, указывают на несуществующий тип, "
    "сообщение или статус. Для них выбрано \"Не назначено\".";

// Ends in a colon because ReleaseCallsOfDeletedRecords appends the names of the calls, each after
// a line break.
const char kOneTouchReleasedText[] =
    "Сообщение или статус Zuv, на которые указывали вызовы одним нажатием, удалены. Для этих вызовов выбрано "
    "\"Не назначено\":";

namespace {

const win::StringEntry kStrings[] = {
    {2700, "Настройка вызова одним нажатием"},
    {2696, "Тип вызова одним нажатием"},
    {2697, "Номер вызова одним нажатием"},
    {2746, "Врем. указатель вызова одним нажимом"},
    {2695, "Текст"},
    {2698, "Указатель иниц. вызова одним нажимом "},
    {2699, "Неназнач. RecRef вызова одним нажимом"},
    {2701, "Вызов одним нажатием"},
    {2702, "Не назначено"},
    {2703, "Сообщение"},
    {2704, "Статус"},
};

const struct {
    Am_Slot_Key key;
    int nameId;
} kNames[] = {{7502, 2696}, {7503, 2697}, {7507, 2746}, {7504, 2695}, {7505, 2698}, {7506, 2699}};

CDbRecSet OneBoolList(const char* name, Am_Slot_Key key, int records)
{
    Am_Object holder = qelValueHolder.Create(name);
    holder.Add_Part(key, qelBoolObj.Create());
    return CDbRecSet::Make(records, records, holder);
}

} // namespace

// Called from several entry points, so whichever runs first finds the strings in place.
void RegisterOneTouchStrings()
{
    win::RegisterMissingStrings(kStrings);
}

void RegisterOneTouchSlotKeys(int, int)
{
    RegisterOneTouchStrings();
    Am_Register_Slot_Key(ONETOUCH_RECSET, win::LoadString(IDS_ONETOUCH));
    for (const auto& n : kNames)
        Am_Register_Slot_Key(n.key, MakeSlotKeyName(IDS_ONETOUCH, n.nameId));
}

Am_Object DefineOneTouchDb()
{
    RegisterOneTouchStrings();
    const CDbRecSet unassigned = OneBoolList("Неназнач. список", ONETOUCH_UNASSIGNED_REF, 1);
    Am_Object prototype = qelValueHolder.Create("Наб. зап. вызова одним нажимом");
    // The order of the ids fixes the type indexes 1, 2 and 3 that the formulas and the block code
    // test for; the list starts on 1.
    CDbListInfo type = MakeListInfoFromStringIds(1, {2702, 2703, 2704});
    type.Set(SLOT_RECSET_LEVEL, 1);
    const CDbRecSet initList = OneBoolList("Список указ. иниц. вызова одним нажимом", ONETOUCH_INIT_PTR, 1);
    // The limit is raised before the records are added: the one existing record plus 16 makes 17.
    initList.SetMaxRecords(17);
    initList.AddRecordsAtEnd(16);
    prototype.Add_Part(ONETOUCH_TYPE, type);
    prototype.Add_Part(ONETOUCH_NUMBER, CDbRecRefIndex::Make(initList, 1));
    prototype.Add_Part(ONETOUCH_TEMP_INDEX, qelIntObj.Create());
    prototype.Add_Part(ONETOUCH_TEXT,
                       qelStringObj.Create().Set(SLOT_VALUE, "").Set(SLOT_EDITABLE, false).Set(SLOT_MAX_LENGTH, 14));
    if (CurrentModelCaps().oneTouchCapable)
        udSetCtrlRepSlot(prototype, ONETOUCH_NUMBER, 33900, 2, 7004);
    CDbRecSet calls = CDbRecSet::Make(kOneTouchCalls, kOneTouchCalls, prototype);
    calls.Set(ONETOUCH_SLOT_UNASSIGNED_LIST, Am_Value(static_cast<const Am_Object&>(unassigned)));
    // Stays off until SetupOneTouchConstraints or the after-load fix-up turns it on, so a type
    // change before that leaves the number alone.
    calls.Set(ONETOUCH_SLOT_SWITCHING, false);
    return calls;
}
