// The menu object MENU_OBJ: its names, its 49 switches with their defaults
// and the check boxes of the top-level page they are tied to.
#include "buttons/menu.h"

#include "buttons/buttons.h"
#include "common/db_assembly.h"
#include "conventional/cnvper_db.h"
#include "identity/model_caps.h"
#include "platform/ud/ud_xchg.h"
#include "platform/win/resources.h"

namespace {

// Defines the menu switches from one table that feeds the string table, the slot keys and the
// database object alike. RegisterMenuSlotKeys names the keys, while DefineMenuDb creates one bool
// part per row, fixes applicability where it depends on the model alone, and ties the top-level
// switches to their check boxes. Both first call RegisterMenuStrings, because they rely on the
// names. SetupMenuConstraints adds applicability formulas to 42 of the 49 switches.
struct MenuField {
    Am_Slot_Key key;
    unsigned nameId;
    const char* text;
    // Starting value of the switch: the top-level menus 4601 to 4613 start on, while 4614 and the
    // submenu options start off.
    bool on;
};

// In the order the names are registered and the fields are added.
const MenuField kFields[] = {
    {4601, 9200, "Меню Сканирование", true},
    {4602, 9687, "Меню Сканирование всех групп", true},
    {4603, 9198, "Меню Программир. списки", true},
    {4604, 9197, "Меню Телефон", true},
    {4605, 9196, "Меню Радиовызов", true},
    {4606, 9195, "Меню Зона", true},
    {4607, 9194, "Меню Доп. функции", true},
    {4608, 9193, "Меню Ретранслятор/прямая связь", true},
    {4609, 9240, "Меню Редакт.", true},
    {4610, 9201, "Меню Аудио/Звук", true},
    {4611, 9192, "Меню Голосовая память", true},
    {4612, 2691, "Меню Сообщения Zuv", true},
    {4613, 2688, "Меню Статус Zuv ", true},
    // Stored 0 on every write and read 0 on every read: off from the start.
    {4614, 2692, "Прямой канал меню", false},
    {4617, 9224, "Опция подменю Громкость оповещения", false},
    {4618, 9223, "Опция подменю Выкл. тона", false},
    {4619, 9222, "Опция подменю Тон идентиф. имени", false},
    {4620, 9221, "Опция подменю Тон идентиф. вызова", false},
    {4621, 9220, "Опция подменю Оповещ. с нараст. громк.", false},
    {4622, 9219, "Опция подменю Звук клавиатуры", false},
    {4623, 9218, "Опция подменю Компандирование", false},
    {4624, 2690, "Опция подменю Тон идентиф. сообщ. Zuv", false},
    {4626, 9203, "Опция подменю Список скан.", false},
    {4627, 9202, "Опция подменю Список телефонов", false},
    {4628, 9229, "Опция подменю Список радиовызовов", false},
    {4636, 9205, "Опция подменю Телефонный вызов", false},
    {4637, 9204, "Опция подменю Автонабор посл. номера", false},
    {4641, 9209, "Опция подменю Rindo", false},
    {4642, 9208, "Опция подменю Оповещ. о вызове", false},
    {4643, 9207, "Опция подменю Проверка радиост.", false},
    {4645, 2785, "Опция подменю Дист. мониторинг", false},
    {4644, 2798, "Опция подменю Стек вызовов", false},
    {4651, 9226, "Опция подменю Воспр. из голос. пам.", false},
    {4652, 9227, "Опция подменю Удал. из голос. пам.", false},
    {4653, 9225, "Опция подменю Голос. запись", false},
    {4654, 9228, "Опция подменю Голосовая памятка", false},
    {4655, 9230, "Опция подменю Запись всех входящих", false},
    {4656, 2764, "Опция подменю Автоответчик", false},
    {4657, 2765, "Опция подменю Скрытый режим автоотв.", false},
    {4661, 9216, "Опция подменю Шумоподавление", false},
    {4662, 9215, "Опция подменю Уровень мощности", false},
    {4663, 9214, "Опция подменю Часы", false},
    {4664, 9213, "Опция подменю Напоминание", false},
    {4665, 9212, "Опция подменю Функц. плата", false},
    {4666, 9211, "Опция подменю Выкл. подсветки", false},
    {4667, 9210, "Опция подменю Когда доступно", false},
    {4668, 9217, "Опция подменю Номер версии ПО", false},
    {4671, 2753, "Опция подменю Запирание радиост.", false},
    {4670, 2689, "Подменю Доп. функции язык. режима", false},
};

// The top-level switches shown on the first page of the menu sheet.
const struct {
    Am_Slot_Key key;
    unsigned control;
} kTopControls[] = {
    {4601, 4382}, {4602, 4381}, {4603, 4400}, {4604, 4380}, {4605, 4379}, {4606, 4378},
    {4607, 4377}, {4608, 4376}, {4609, 4383}, {4610, 4412}, {4611, 4413},
};

// A switch whose applicability is fixed now, from the capabilities of the
// model being built; later writes leave it.
void FixApplicable(const Am_Object& field, bool applies)
{
    // Switches 4612 and 4613 get their applicability here, since SetupMenuConstraints has no
    // formula for them; the value comes from the model that is current at build time.
    field.Set(SLOT_APPLICABLE, Am_Value(applies));
    field.Set_Single_Constraint_Mode(SLOT_APPLICABLE, false);
}

} // namespace

void RegisterMenuStrings()
{
    // Slot keys, the database object and the layout of block (2,4) each ask for the strings, so
    // repeated calls stop here.
    if (!win::FirstStringRegistration(kFields))
        return;
    if (!win::HasString(IDS_MENU))
        win::RegisterString(IDS_MENU, "Пункты меню");
    // An id that already has a text keeps it, so a name registered elsewhere first wins over the
    // one in kFields.
    for (const MenuField& f : kFields)
        if (!win::HasString(f.nameId))
            win::RegisterString(f.nameId, f.text);
}

bool IsZuvMsgStatusCapable() { return CurrentModelCaps().zuvMsgStatusCapable != 0; }

void RegisterMenuSlotKeys(int, int)
{
    RegisterMenuStrings();
    // Reads the text of IDS_MENU back from the string table, so it depends on the registration
    // above.
    Am_Register_Slot_Key(MENU_OBJ, win::LoadString(IDS_MENU));
    // The key name is built from two string ids, the menu's and the field's: 9688 and 9200 for key
    // 4601.
    for (const MenuField& f : kFields)
        Am_Register_Slot_Key(f.key, MakeSlotKeyName(IDS_MENU, static_cast<int>(f.nameId)));
}

Am_Object DefineMenuDb()
{
    RegisterMenuStrings();
    Am_Object holder = qelValueHolder.Create("Меню");
    for (const MenuField& f : kFields) {
        Am_Object field = qelBoolObj.Create().Set(SLOT_VALUE, f.on);
        // The edit menu's applicability is a plain value computed once from the model;
        // SetupMenuConstraints installs no formula over it.
        if (f.key == MENU_EDIT)
            field.Set(SLOT_APPLICABLE, Am_Value(ModelIsEditModeCapable()));
        else if (f.key == MENU_ZUV_MESSAGES || f.key == MENU_ZUV_STATUS)
            FixApplicable(field, IsZuvMsgStatusCapable());
        holder.Add_Part(f.key, field);
    }
    // Ties 11 of the 49 switches to controls, after the loop above has added the parts these keys
    // refer to. Switches 4612 to 4614 and the submenu options get no control here.
    for (const auto& c : kTopControls)
        udSetCtrlRepSlot(holder, c.key, ID_FUNC_MENU, c.control, IDD_MENU_TOP);
    return holder;
}
