// Model properties: the object MdfPart and its slot-key names.
#include "identity/mdf_db.h"

#include "common/db_assembly.h"
#include "platform/db/db.h"
#include "platform/win/resources.h"

#include <algorithm>
#include <iterator>

namespace {

// Keeps one table of field descriptions and derives from it the slot-key names, the database
// object and the registered texts of the model properties. RegisterMdfStrings walks the table
// itself, while RegisterMdfSlotKeys and DefineMdfDb walk their own key lists and look up each key
// with FindField, so a new field needs a table row and an entry in both lists. MakeField turns a
// row into an integer, flag or list object holding its initial value. The table is constant, and
// GetMdfFields hands it out in layout order.
const char* const kModes[] = {"Нет", "Только декод.", "Только код.", "Декод. и код."};
const char* const kDecodeOnly[] = {"Нет", "Только декод."};
// An item's position is its stored code, and the list index is one higher: "Главн." at offset 3
// has code 3 and index 4. Inserting an item anywhere but at the end would change the meaning of
// the codes after it.
const char* const kErgoTypes[] = {"Базов.", "Популярн.", "Предпочт.", "Главн.", "Без ПУ"};
const char* const kDisplays[] = {"Нет", "1 строка, 14 симв.", "Полн. графич."};
const char* const kScanPriorities[] = {"Нет", "Одиночн.", "Двойн."};
const char* const kRadioForms[] = {"Мобильная", "Портативная"};
const char* const kCharSizes[] = {"ASCII", "Unicode"};
const char* const kLanguages[] = {"Нет", "Группа 1"};
const char* const kRptrAccess[] = {"Нет", "Авто", "Ручн.", "Авто и ручн."};

// Fills the last two members of a row, the items and their count, from one argument. It needs a
// real array, because std::size does not accept a pointer.
#define LIST(items) items, static_cast<int>(std::size(items))
#define NOLIST nullptr, 0

using F = MdfFieldInfo;
// A field takes the bits from msb down to msb - bits + 1 of its byte: {4, 5, 2} is bits 5 and 4 of
// byte 4. The initial value of a List row is a 1-based index, so the 2 of MDF_RADIO_FORM selects
// "Портативная", which is stored as code 1. A row can be wider than its list needs, as with the 4
// bits for the five ergotypes.
const MdfFieldInfo kFields[] = {
    {0, 7, 8, 9383, "Макс. число зон/каналов", MDF_MAX_ZONES, F::Int, 16, NOLIST},
    {1, 7, 1, 2263, "Поддержка запроса на разговор Zuv", MDF_ZUV_RTT, F::Bool, 0, NOLIST},
    {1, 6, 1, 2262, "Поддержка передачи статуса/сообщений Zuv", MDF_ZUV_MSG_STATUS, F::Bool, 0, NOLIST},
    {1, 5, 1, 9386, "Поддержка сигналинга Zuv LTR", MDF_ZUV_LTR, F::Bool, 0, NOLIST},
    {1, 4, 1, 9388, "Поддержка сигналинга DTMF", MDF_DTMF, F::Bool, 1, NOLIST},
    {1, 3, 1, 9387, "Поддержка сигналинга Pilvan", MDF_PILVAN, F::Bool, 1, NOLIST},
    {1, 2, 1, 9402, "Поддержка конв. Zuv", MDF_ZUV_CNV, F::Bool, 1, NOLIST},
    {1, 1, 1, 9385, "Поддержка режима LTR", MDF_LTR_CAPABLE, F::Bool, 0, NOLIST},
    {1, 0, 1, 9384, "Поддержка конвенционального режима", MDF_CNV_CAPABLE, F::Bool, 1, NOLIST},
    {2, 7, 4, 9395, "Эрготип", MDF_ERGOTYPE, F::List, 2, LIST(kErgoTypes)},
    {2, 3, 4, 9394, "Тип дисплея", MDF_DISPLAY, F::List, 1, LIST(kDisplays)},
    {3, 7, 2, 9404, "Тип приоритета сканирования", MDF_SCAN_PRIORITY, F::List, 1, LIST(kScanPriorities)},
    {3, 5, 1, 9392, "Тип моб./порт. радиостанции", MDF_RADIO_FORM, F::List, 2, LIST(kRadioForms)},
    {3, 4, 1, 9393, "Размер символа", MDF_CHAR_SIZE, F::List, 1, LIST(kCharSizes)},
    {3, 3, 4, 9403, "Языковой набор", MDF_LANGUAGE, F::List, 1, LIST(kLanguages)},
    {4, 7, 1, 2268, "Поддержка вызова одним нажимом", MDF_ONE_TOUCH, F::Bool, 0, NOLIST},
    {4, 6, 1, 9398, "Режим работы выбороч. блокир. радиост.", MDF_SEL_RAD_INHIBIT, F::List, 1, LIST(kDecodeOnly)},
    {4, 5, 2, 9397, "Режим работы Rindo", MDF_RINDO, F::List, 1, LIST(kModes)},
    {4, 3, 2, 9396, "Режим работы опов. о вызове с голос. перед.", MDF_CALL_ALERT_VOICE, F::List, 1,
     LIST(kDecodeOnly)},
    {4, 1, 2, 9391, "Режим работы оповещ. о вызове", MDF_CALL_ALERT, F::List, 1, LIST(kModes)},
    {5, 7, 2, 9399, "Режим работы проверки радиост.", MDF_RADIO_CHECK, F::List, 1, LIST(kModes)},
    {5, 5, 2, 2796, "Режим работы дист. мониторинга", MDF_REMOTE_MONITOR, F::List, 1, LIST(kModes)},
    {5, 3, 2, 9401, "Режим работы PTT ID", MDF_PTT_ID, F::List, 3, LIST(kModes)},
    {5, 1, 2, 9400, "Режим работы экстр. режима", MDF_EMERGENCY, F::List, 1, LIST(kModes)},
    {6, 7, 5, 9648, "Макс. число персональностей JX", MDF_MAX_LTR_PERS, F::Int, 15, NOLIST},
    {6, 2, 1, 2775, "Поддержка режима редактирования", MDF_EDIT_MODE, F::Bool, 0, NOLIST},
    {6, 1, 2, 9241, "Режим работы доступа к ретрансл.", MDF_RPTR_ACCESS, F::List, 1, LIST(kRptrAccess)},
    {7, 7, 8, 9650, "Макс. число конвенц. персональностей", MDF_MAX_CNV_PERS, F::Int, 16, NOLIST},
    {8, 7, 1, 57386, "700MHz Reband Capable", MDF_REBAND_700, F::Bool, 0, NOLIST},
    {8, 5, 1, 57388, "Русский", MDF_RUSSIAN, F::Bool, 0, NOLIST},
    {8, 4, 1, 57381, "Применимые данные Borvik", MDF_BORVIK, F::Bool, 0, NOLIST},
    {8, 3, 1, 57374, "Разнос каналов только 12,5 кГц", MDF_NARROWBAND, F::Bool, 0, NOLIST},
    {8, 2, 1, 57375, "Поддержка экстренного фильтра", MDF_EMER_FILTER, F::Bool, 0, NOLIST},
    {8, 1, 1, 57362, "Выберите зону для фиксации поворотной ручки", MDF_FIXED_ZONE, F::Bool, 0, NOLIST},
    {8, 0, 1, 9857, "Поддержка AOBA", MDF_AOBA, F::Bool, 0, NOLIST},
};

#undef LIST
#undef NOLIST

// The order in which the fields are added to the object.
const Am_Slot_Key kDefineOrder[] = {
    4301, 4302, 4303, 4304, 4305, 4306, 4307, 4324, 4325, 4326, 4328, 4327,
    4331, 4334, 4333, 4332, 4335, 4308, 4309, 4310, 4311, 4312, 4321, 4313,
    4314, 4315, 4316, 4317, 4318, 4319, 4320, 4322, 4323, 4330, 4336,
};

// The order in which the slot keys get their names (after 4300).
const Am_Slot_Key kNameOrder[] = {
    4301, 4304, 4305, 4303, 4302, 4307, 4306, 4324, 4325, 4326, 4328, 4312,
    4311, 4308, 4309, 4310, 4321, 4313, 4314, 4315, 4316, 4317, 4318, 4319,
    4320, 4322, 4323, 4330, 4327, 4331, 4334, 4332, 4333, 4335, 4336,
};

// Linear search by slot key. The keys have a gap at 4329, and a key without a row gives nullptr,
// which both callers skip.
const MdfFieldInfo* FindField(Am_Slot_Key slot)
{
    for (const MdfFieldInfo& f : kFields)
        if (f.slot == slot)
            return &f;
    return nullptr;
}

Am_Object MakeField(const MdfFieldInfo& f)
{
    // The initial value is read according to the kind: a plain number, a flag (nonzero is true) or
    // a 1-based list index.
    switch (f.kind) {
    case MdfFieldInfo::Int:
        return qelIntObj.Create().Set(SLOT_VALUE, f.initial);
    case MdfFieldInfo::Bool:
        return qelBoolObj.Create().Set(SLOT_VALUE, f.initial != 0);
    case MdfFieldInfo::List: {
        Am_Value_List items;
        for (int i = 0; i < f.itemCount; ++i)
            items.Add(Am_Value(f.items[i]));
        CDbListInfo list = CDbListInfo::Make(items, f.initial, nullptr);
        // The display type is the one list whose SLOT_EDITABLE is set here; the other lists keep
        // what CDbListInfo::Make gave them.
        if (f.slot == MDF_DISPLAY)
            list.Set(SLOT_EDITABLE, false);
        return list;
    }
    }
    // Reached only if kind holds none of the three enumerators; the result is then an empty
    // object.
    return Am_Object();
}

} // namespace

// The pointer refers to the static table, so it stays valid for the whole run and must not be
// freed. count is overwritten.
const MdfFieldInfo* GetMdfFields(std::size_t& count)
{
    count = std::size(kFields);
    return kFields;
}

// The part key takes the block text directly, while a field's name is composed from the block id
// and the field's cgKey. Both arguments are ignored.
void RegisterMdfSlotKeys(int, int)
{
    Am_Register_Slot_Key(MDF_PART, win::LoadString(IDS_MDF_BLOCK));
    for (Am_Slot_Key key : kNameOrder)
        if (const MdfFieldInfo* f = FindField(key))
            Am_Register_Slot_Key(key, MakeSlotKeyName(IDS_MDF_BLOCK, static_cast<int>(f->cgKey)));
}

// Parts are added in kDefineOrder, which differs from the layout order: MDF_CNV_CAPABLE comes
// second here but ninth in the table. Code that needs the layout order must use GetMdfFields
// instead.
Am_Object DefineMdfDb()
{
    Am_Object holder = qelValueHolder.Create("Свойства модели");
    for (Am_Slot_Key key : kDefineOrder)
        if (const MdfFieldInfo* f = FindField(key))
            holder.Add_Part(key, MakeField(*f));
    return holder;
}

// cgKey serves as the string id too, so changing one in the table moves both the codeplug field
// key and the id its text is registered under.
void RegisterMdfStrings()
{
    win::RegisterString(IDS_MDF_BLOCK, "Свойства модели");
    for (const MdfFieldInfo& f : kFields)
        win::RegisterString(f.cgKey, f.name);
}
