// Dynamic radio state: the object 4700, its names and formulas.
#include "radiocfg/dynrad.h"

#include "common/cap_formulas.h"
#include "common/db_assembly.h"
#include "common/doc_state.h"
#include "identity/model_caps.h"
#include "platform/ud/ud_xchg.h"
#include "platform/win/resources.h"

#include <iterator>

namespace {

// Defines the dynamic radio state object: its strings, slot names, starting values, links to
// window controls and the formulas that say when a field is valid or applies. MakeField creates
// each part and DefineDynRadDb collects them in a holder. SetupDynRadConstraints later finds that
// object through DbPart, so it has an effect only once the object is in place there. The password
// depends on its enable switch, which in turn depends on the keypad, display and model.
constexpr unsigned IDS_DYNRAD = 9411;   // "Динамич. радиостанция"

// Most ids are codeplug keys, because the block layout loads its field names by key. Alert
// disabling has an id of its own, 9561, since it is one field here but two, 9542 and 9543, in the
// codeplug.
const win::StringEntry kStrings[] = {
    {IDS_DYNRAD, "Динамич. радиостанция"},
    {9250, "Состояние сканирования"},
    {9266, "Состояние непрер. мониторинга"},
    {9268, "Статус блокировки радиостанции"},
    {9271, "Вкл. отображения RTC"},
    {9272, "Вкл. функц. платы"},
    {9267, "Зона блокировки радиостанции"},
    {9269, "Канал блокировки радиостанции"},
    {9270, "Формат отображения RTC"},
    {9274, "Последняя зона"},
    {9273, "Последний канал"},
    {9354, "Оповещение с нараст. громкостью"},
    {9367, "Фикс. громкость тона оповещ."},
    {9262, "Тон оповещ. о нажатии клавиши"},
    {9561, "Выкл. оповещений"},
    {9542, "Звук. сигнализация вкл."},
    {9543, "СД-индикация/подсветка вкл."},
    {9390, "Выбор языка"},
    {2752, "Пароль на вкл. р/станции"},
    {2751, "Разр. пароля на вкл. р/станции"},
    {2730, "Яркость подсветки"},
    {57359, "Статус обновления часов"},
    {2717, "Состояние внеш. сигнала"},
    {2718, "Сохр. посл. подтверждение статуса"},
    {9600, "Динамич. сканирование всех групп"},
    {2732, "Тип персональности блокир. радиост."},
    {2754, "Попытки ввода пароля"},
    {2731, "Группа LTR блокировки радиостанции "},
};

// Names in the order they are registered: field and string.
const struct {
    Am_Slot_Key key;
    unsigned nameId;
} kNames[] = {
    {4701, 9250}, {4702, 9266}, {4703, 9268}, {4709, 9270}, {4704, 9271}, {4705, 9272}, {4716, 9390},
    {4715, 9561}, {4707, 9267}, {4708, 9269}, {4710, 9274}, {4711, 9273}, {4712, 9354}, {4713, 9367},
    {4714, 9262}, {4718, 2751}, {4717, 2752}, {4719, 2730}, {4731, 57359},
};

// Each key listed here needs a case in MakeField, or an empty object would be added as its part.
const Am_Slot_Key kDefineOrder[] = {4716, 4715, 4718, 4717, 4701, 4702, 4703, 4709, 4704, 4705,
                                    4707, 4708, 4710, 4711, 4712, 4714, 4713, 4731, 4719};

Am_Value_List Items(std::initializer_list<const char*> texts)
{
    Am_Value_List items;
    for (const char* t : texts)
        items.Add(Am_Value(t));
    return items;
}

// Makes one field with its type and starting value, and returns an empty object for a key it does
// not know.
Am_Object MakeField(Am_Slot_Key key)
{
    switch (key) {
    // The run-time state starts as every read sets it (a write stores it
    // fixed: the option-board enable on, the last zone and channel 0).
    case DYNRAD_SCAN_STATE:
    case DYNRAD_MONITOR_STATE:
    case DYNRAD_LOCK_STATE:
    case DYNRAD_FIXED_ALERT_VOLUME:
    case DYNRAD_PASSWORD_ENABLE:
    case DYNRAD_CLOCK_STATUS: return qelBoolObj.Create().Set(SLOT_VALUE, false);
    case DYNRAD_OPTNBOARD_ENABLE:
    case DYNRAD_RTC_ENABLE:
    case DYNRAD_ESCALATING_ALERT:
    case DYNRAD_KEYPRESS_TONE: return qelBoolObj.Create().Set(SLOT_VALUE, true);
    case DYNRAD_LOCK_ZONE:
    case DYNRAD_LOCK_CHANNEL:
    case DYNRAD_LAST_ZONE:
    case DYNRAD_LAST_CHANNEL: return qelIntObj.Create().Set(SLOT_VALUE, 0);
    case DYNRAD_RTC_FORMAT: return qelIntObj.Create().Set(SLOT_VALUE, 1);
    case DYNRAD_DISABLE_ALERTS:
        return CDbListInfo::Make(Items({"Нет", "Подсветка/СД", "Звук", "Подсветка/СД/Звук"}), 1);
    case DYNRAD_LANGUAGE: {
        Am_Value_List languages = Items({"Английский", "Испанский", "Португальский", "Французский (Канада)"});
        // Added last so that the other languages keep indexes 1 to 4. Without it, stored code 4
        // has no item in this list.
        if (CurrentModelCaps().russianSupport)
            languages.Add(Am_Value("Русский"));
        return CDbListInfo::Make(languages, 1);
    }
    case DYNRAD_PASSWORD: {
        Am_Object field = qelLongObj.Create().Set(SLOT_VALUE, 0L);
        // Single mode is on while the formula goes in, so that it takes the place of a constraint
        // already on the slot, and off afterwards so that others can be set beside it.
        field.Set_Single_Constraint_Mode(SLOT_VALID, true);
        field.Set(SLOT_VALID, bRadLockValid);
        field.Set_Single_Constraint_Mode(SLOT_VALID, false);
        // Four characters fit the largest password the validity formula accepts, 9999.
        return field.Set(SLOT_MAX_LENGTH, 4);
    }
    case DYNRAD_BRIGHTNESS: return CDbListInfo::Make(Items({"Выкл.", "Низк.", "Средн.", "Выс."}), 2);
    default: return Am_Object();
    }
}

Am_Value bRadLockValidFn(Am_Constraint_Context& cc, Am_Object& self)
{
    const long v = self.Get(cc, SLOT_VALUE).AsLong();
    // Both ends are allowed: 0 and 9999 are valid, -1 and 10000 are not.
    return v >= 0 && v <= 9999;
}

Am_Value RadLockApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    // Both slots are read through the context, so a change to either one recomputes the result. A
    // switch that is on but does not apply still leaves the password inapplicable.
    const Am_Object enable = self.Get_Sibling(DYNRAD_PASSWORD_ENABLE);
    const bool on = enable.Get(cc, SLOT_VALUE).AsBool();
    const bool applies = enable.Get(cc, SLOT_APPLICABLE).AsBool();
    return on && applies;
}

Am_Value RadLockEnableApplicableFn(Am_Constraint_Context& cc, Am_Object& self)
{
    // Called before the other tests so that its dependencies are recorded even when those are
    // false. The model checks take no context and record none.
    const bool numeric = radioHasNumericKeypad(cc, self).AsBool();
    return numeric && ModelHasDisplay() && CurrentModelCaps().portable == 1;
}

// Sets a fixed applicability, skipping a field that does not exist. With singleFirst the value
// replaces the constraints already on the slot, and in either case the slot is left in
// multiple-constraint mode.
void InstallApplicable(const Am_Object& field, const Am_Value& value, bool singleFirst)
{
    if (!field.Valid())
        return;
    if (singleFirst)
        field.Set_Single_Constraint_Mode(SLOT_APPLICABLE, true);
    field.Set(SLOT_APPLICABLE, value);
    field.Set_Single_Constraint_Mode(SLOT_APPLICABLE, false);
}

// The same steps for a formula, which keeps the slot up to date after set-up instead of fixing it
// once.
void InstallApplicable(const Am_Object& field, const Am_Formula& formula, bool singleFirst)
{
    if (!field.Valid())
        return;
    if (singleFirst)
        field.Set_Single_Constraint_Mode(SLOT_APPLICABLE, true);
    field.Set(SLOT_APPLICABLE, formula);
    field.Set_Single_Constraint_Mode(SLOT_APPLICABLE, false);
}

} // namespace

Am_Formula bRadLockValid(bRadLockValidFn, "bRadLockValid");
Am_Formula RadLockApplicable(RadLockApplicableFn, "RadLockApplicable");
Am_Formula RadLockEnableApplicable(RadLockEnableApplicableFn, "RadLockEnableApplicable");

void RegisterDynRadStrings() { win::RegisterStrings(kStrings, std::size(kStrings)); }

void RegisterDynRadSlotKeys(int, int)
{
    // The names below are loaded from these strings, so they have to be registered first.
    RegisterDynRadStrings();
    Am_Register_Slot_Key(DYNRAD_OBJ, win::LoadString(IDS_DYNRAD));
    for (const auto& n : kNames)
        Am_Register_Slot_Key(n.key, MakeSlotKeyName(IDS_DYNRAD, static_cast<int>(n.nameId)));
}

Am_Object DefineDynRadDb()
{
    RegisterDynRadStrings();
    Am_Object holder = qelValueHolder.Create("Динамич. радиостанция");
    // The parts must exist before the loop further down attaches controls to them by key.
    for (Am_Slot_Key key : kDefineOrder)
        holder.Add_Part(key, MakeField(key));
    const struct {
        Am_Slot_Key key;
        unsigned control, page;
    } ctrls[] = {{4716, 4431, 4507}, {4715, 4454, 4507}, {4718, 4427, 2520}, {4717, 4429, 2520}, {4719, 2413, 4508}};
    for (const auto& c : ctrls)
        udSetCtrlRepSlot(holder, c.key, IDW_RADCFG_WINDOW, c.control, c.page);
    return holder;
}

void SetupDynRadConstraints()
{
    // Without the object there is nothing to constrain, and the set-up ends quietly.
    const Am_Object dynrad = DbPart(DYNRAD_OBJ);
    if (!dynrad.Valid())
        return;
    InstallApplicable(dynrad.Get_Object(DYNRAD_LANGUAGE), displayApplicable, true);
    InstallApplicable(dynrad.Get_Object(DYNRAD_PASSWORD_ENABLE), RadLockEnableApplicable, false);
    InstallApplicable(dynrad.Get_Object(DYNRAD_PASSWORD), RadLockApplicable, false);
    // Worked out once, at this call, unlike the formulas above, so a change of model shows here
    // only when the set-up runs again.
    InstallApplicable(dynrad.Get_Object(DYNRAD_BRIGHTNESS), Am_Value(ModelIsMobileMenuHead()), false);
}
