/*
 * Looks for settings in a codeplug that contradict each other across records and reports the first
 * conflict in a message box. CheckWholeCodeplug runs up to three groups of rules, on knobs and
 * buttons, the emergency filter and Borvik data, each depending on a capability of the current
 * model. A group returns 1 when it passes and 0 after showing its message, and the first 0 ends
 * the check, so one run shows at most one conflict. The rules read fields through small helpers
 * that turn a missing object into empty text, 0 or false. The codeplug itself is not changed.
 */
#include "document/cp_check.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "identity/model_caps.h"
#include "platform/db/db.h"
#include "platform/win/msgbox.h"
#include "platform/win/resources.h"

namespace {

// A key is looked up on the object that holds it: the repeaters (5301) on one site record and the
// ids (5201) on one list record, not on the sets 5300 and 5200.
enum : Am_Slot_Key {
    RADCFG = 4100,
    RADCFG_KNOB_TALKGROUP = 4121,
    RADCFG_OPTNBOARD_TYPE = 4138,
    CNVBTN = 4400,
    CNVBTN_KNOB = 4401,
    LTRBTN = 4500,
    LTRBTN_KNOB = 4501,
    MENU = 4600,
    MENU_ZONE = 4606,
    SIGCFG = 6401,
    SIGCFG_EMER_FILTER = 6439,
    LTRPER = 5100,
    LTRPER_SITE = 5101,
    LTRPER_HOME_RPTR = 5102,
    LTRPER_UNIV_ID_LIST = 5111,
    LTRPER_BORVIK = 5163,
    UNIVID_LISTS = 5200,
    UNIVID_IDS = 5201,
    UNIVID_INTERCONNECT = 5206,
    UNIVID_SIG_ENABLE = 5209,
    UNIVID_SIG_SQUELCH = 5210,
    LTRSITE = 5300,
    LTRSITE_RPTR = 5301,
    RPTR_ASSIGNED = 5313,
    RPTR_INTERCONNECT = 5316,
    RPTR_CORRECTION = 5321,
    RPTR_COMPRESSION = 5322,
    RPTR_EXPANSION = 5323,
};

// The button fields in check order, with the strings that name them.
struct ButtonRow {
    Am_Slot_Key cnv;
    Am_Slot_Key ltr;
    UINT name;
};
// Each row pairs the same button in the conventional and the JX set, for example 4412 and 4512,
// both named by text 9281. The row order decides which button is reported when several break a
// rule.
const ButtonRow kButtons[] = {
    {4402, 4502, 9282}, {4403, 4503, 9283}, {4404, 4504, 9186}, {4405, 4505, 9187}, {4406, 4506, 9188},
    {4407, 4507, 9189}, {4408, 4508, 9190}, {4409, 4509, 9191}, {4410, 4510, 9280}, {4411, 4511, 9091},
    {4412, 4512, 9281}, {4413, 4513, 9101}, {4414, 4514, 9184}, {4415, 4515, 9102},
};

constexpr UINT kGroupCnv = 9238, kGroupLtr = 9239;
constexpr UINT kFunctionZone = 32053, kFunctionPrevious = 32102;
constexpr UINT kFrontButton2Short = 9281;
constexpr UINT kCompression = 9259, kExpansion = 9260, kCorrection = 9311, kInterconnect = 9465;

// The placeholders are filled by position, so a reworded text must keep their number, order and
// types. 32053 and 32102 are also compared with the buttons' values and must match those texts
// exactly.
const win::StringEntry kStrings[] = {
    {IDS_CHECK_KNOBS_DIFFER, "В меню конвенциональных кнопок и кнопок транкинга JX должна быть выбрана одна и та же "
                             "функция поворотной ручки!"},
    {IDS_CHECK_ZONE_MENU, "\"В разделе Пункты меню -> Меню верхнего уровня нельзя активировать опцию \"Зона\", если в "
                          "поле Поворотная ручка выбрана опция \"Выбор зоны (фиксир.)\"."},
    {IDS_CHECK_ZONE_BUTTON, "%s - %s нельзя назначить в качестве \"Зона\", если в поле Поворотная ручка выбрана опция "
                            "\"Выбор зоны (фиксир.)\"."},
    {IDS_CHECK_FIXED_CHANNEL_BUTTON,
     "%s - %s нельзя назначить в качестве \"%s\", если в поле Поворотная ручка выбрана опция \"Выбр. канал "
     "(фиксир.)\" и в разделе Конфигурация радиостанции -> Базов. не активирована опция \"Назначение разг. групп для "
     "повор. ручки\"."},
    {IDS_CHECK_KNOB_TALKGROUP, "\"В разделе Конфигурация радиостанции -> Базов. нельзя активировать опцию \"Назначение "
                               "разг. групп для повор. ручки\", \nесли в поле Поворотная ручка выбрана опция \"Выбор "
                               "зоны (фиксир.)\"."},
    {IDS_CHECK_BORVIK_OFF, "Для ретранслятора - %d (сайт LTR - %d) в поле \"%s\" должна быть установлена опция "
                           "\"Выкл.\", когда ретранслятор выбран в качестве базового ретранслятора персональности LTR "
                           "- %d, для которой активирована \"Передача данных (Borvik)\"!"},
    {IDS_CHECK_BORVIK_NO, "Для ретранслятора - %d (сайт LTR - %d) в поле \"%s\" должна быть установлена опция "
                          "\"Нет\", когда ретранслятор выбран в качестве базового ретранслятора персональности LTR "
                          "- %d, для которой активирована \"Передача данных (Borvik)\"!  "},
    {IDS_CHECK_EMER_FILTER, "Экстренный фильтр функциональной платы может быть активирован, \nтолько если данная модель "
                            "поддерживает функциональную плату и в поле \nТип функциональной платы выбрана опция "
                            "Продвинутый интерфейс или Продвин. и голосовая память."},
    {kGroupCnv, "Конвенциональные кнопки"},
    {kGroupLtr, "Кнопки транкинга JX"},
    {kFunctionZone, "Зона"},
    {kFunctionPrevious, "Предыдущ. канал/группа или зона"},
    {9282, "Верхняя кнопка - коротк. нажатие"},
    {9283, "Верхняя кнопка - длит. нажатие"},
    {9186, "Боковая кнопка 1 - коротк. нажатие"},
    {9187, "Боковая кнопка 1 - длит. нажатие"},
    {9188, "Боковая кнопка 2 - коротк. нажатие"},
    {9189, "Боковая кнопка 2 - длит. нажатие"},
    {9190, "Боковая кнопка 3 - коротк. нажатие"},
    {9191, "Боковая кнопка 3 - длит. нажатие"},
    {9280, "Передн. кнопка 1 - коротк. нажатие"},
    {9091, "Передн. кнопка 1 - длит. нажатие"},
    {9281, "Передн. кнопка 2 - коротк. нажатие"},
    {9101, "Передн. кнопка 2 - длит. нажатие"},
    {9184, "Передн. кнопка 3 - коротк. нажатие"},
    {9102, "Передн. кнопка 3 - длит. нажатие"},
    {kCompression, "Тип сжатия"},
    {kExpansion, "Тип расширения"},
    {kCorrection, "Выбор коррекции"},
    {kInterconnect, "Интерконнект"},
};

std::string Str(UINT id)
{
    // One missing id registers the whole table, so the checks work even if nobody called
    // RegisterCpCheckStrings beforehand.
    if (!win::HasString(id))
        RegisterCpCheckStrings();
    return win::LoadString(id);
}

std::string Format(const char* format, ...)
{
    // Longer results are cut to 2047 characters. The arguments are not checked against the format,
    // so strings must be passed as c_str() and numbers as int.
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// Returns 0, the failure result, so that a rule can show its message and fail in one return
// statement.
int Warn(const std::string& text)
{
    win::MessageBox(text, {}, MB_OK | MB_ICONWARNING);
    return 0;
}

// Passes an invalid object on as an empty field, which lets the helpers below be called on parts
// that do not exist.
Am_Object FieldOf(const Am_Object& object, Am_Slot_Key key)
{
    return object.Valid() ? object.Get_Part(key) : Am_Object();
}

std::string ValueText(const Am_Object& object, Am_Slot_Key key)
{
    const Am_Object field = FieldOf(object, key);
    if (!field.Valid())
        return {};
    const Am_Value value = field.Get(SLOT_VALUE);
    return value.Valid() ? value.AsString() : std::string();
}

// A missing field gives 0 and so cannot be told from one that is switched off.
int ValueInt(const Am_Object& object, Am_Slot_Key key)
{
    const Am_Object field = FieldOf(object, key);
    return field.Valid() ? field.Get(SLOT_VALUE).AsInt() : 0;
}

// Reads the position in the field's choice list, not its value. A missing field gives 0, which is
// neither of the knob settings 1 and 2 tested in CheckKnobs.
int Index(const Am_Object& object, Am_Slot_Key key)
{
    const Am_Object field = FieldOf(object, key);
    return field.Valid() ? field.Get(SLOT_LIST_INDEX).AsInt() : 0;
}

bool Flag(const Am_Object& object, Am_Slot_Key key, Am_Slot_Key slot)
{
    const Am_Object field = FieldOf(object, key);
    return field.Valid() && field.Get(slot).AsBool();
}

// Gives an empty object when the set is invalid; callers test the result before relying on it.
Am_Object Record(const Am_Object& setObject, int n)
{
    const CDbRecSet set(setObject);
    return set.Valid() ? set.GetRecord(n) : Am_Object();
}

// Rules 1 to 6.
int CheckKnobs(const Am_Object& root)
{
    const Am_Object cnv = root.Get_Part(CNVBTN);
    const Am_Object ltr = root.Get_Part(LTRBTN);
    const Am_Object radcfg = root.Get_Part(RADCFG);
    // Index 1 stands for the fixed channel choice and 2 for the fixed zone choice, as the messages
    // below show. Reordering the knob's choice list would change what these rules test.
    const int cnvKnob = Index(cnv, CNVBTN_KNOB);
    const int ltrKnob = Index(ltr, LTRBTN_KNOB);
    const int talkgroup = ValueInt(radcfg, RADCFG_KNOB_TALKGROUP);
    const std::string zone = Str(kFunctionZone);
    const std::string previous = Str(kFunctionPrevious);

    // Stops at the first button set to the zone function. If both 4402 and 4406 hold it, the
    // message names the short press of the top button and the other is found on a later run.
    auto zoneButton = [&](const Am_Object& set, bool conventional, UINT group) {
        for (const ButtonRow& row : kButtons)
            if (ValueText(set, conventional ? row.cnv : row.ltr) == zone)
                return Warn(Format(Str(IDS_CHECK_ZONE_BUTTON).c_str(), Str(group).c_str(), Str(row.name).c_str()));
        return 1;
    };
    // The knob is tested first because zoneButton shows its message itself and must not run for
    // another knob setting.
    if (cnvKnob == 2 && zoneButton(cnv, true, kGroupCnv) == 0)
        return 0;
    if (ltrKnob == 2 && zoneButton(ltr, false, kGroupLtr) == 0)
        return 0;
    // Of the buttons, this rule looks at the short press of front button 2 alone. A talkgroup
    // setting other than 0 lifts the ban; a missing one counts as 0.
    if (cnvKnob == 1 && talkgroup == 0 && ValueText(cnv, 4412) == previous)
        return Warn(Format(Str(IDS_CHECK_FIXED_CHANNEL_BUTTON).c_str(), Str(kGroupCnv).c_str(),
                           Str(kFrontButton2Short).c_str(), previous.c_str()));
    if (ltrKnob == 1 && talkgroup == 0 && ValueText(ltr, 4512) == previous)
        return Warn(Format(Str(IDS_CHECK_FIXED_CHANNEL_BUTTON).c_str(), Str(kGroupLtr).c_str(),
                           Str(kFrontButton2Short).c_str(), previous.c_str()));
    // Comes after the rules for each button set, so with knobs 2 and 1 and a zone button in the
    // conventional set, the button is reported first and the mismatch on a later run.
    if (cnvKnob != ltrKnob)
        return Warn(Str(IDS_CHECK_KNOBS_DIFFER));
    // Both knobs are equal from here on. With both at 2, an active zone menu item is reported
    // before an active talkgroup setting.
    if (cnvKnob == 2 && ltrKnob == 2) {
        if (ValueInt(root.Get_Part(MENU), MENU_ZONE) != 0)
            return Warn(Str(IDS_CHECK_ZONE_MENU));
        if (talkgroup != 0)
            return Warn(Str(IDS_CHECK_KNOB_TALKGROUP));
    }
    return 1;
}

// Rule 7.
int CheckEmergencyFilter(const Am_Object& root)
{
    const Am_Object sigcfg = root.Get_Part(SIGCFG);
    const Am_Object filter = FieldOf(sigcfg, SIGCFG_EMER_FILTER);
    // A filter that is missing, not applicable or switched off passes. Validity is tested first so
    // that slots are read from an existing field only.
    if (!filter.Valid() || !filter.Get(SLOT_APPLICABLE).AsBool() || !filter.Get(SLOT_VALUE).AsBool())
        return 1;
    const Am_Object radcfg = root.Get_Part(RADCFG);
    const std::string type = ValueText(radcfg, RADCFG_OPTNBOARD_TYPE);
    const bool typeApplies = Flag(radcfg, RADCFG_OPTNBOARD_TYPE, SLOT_APPLICABLE);
    // A matching board text does not count while the type field is not applicable. The two texts
    // are compared literally, so renaming the choices in the field would make this rule fail.
    if (!typeApplies || (type != "Продвинутый интерфейс" && type != "Продвин. и голосовая память")) {
        // Calls the message box directly because this conflict is shown with the error icon, while
        // Warn uses the warning icon.
        win::MessageBox(Str(IDS_CHECK_EMER_FILTER), {}, MB_OK | MB_ICONERROR);
        return 0;
    }
    return 1;
}

// Rules 8 to 17.
int CheckBorvik(const Am_Object& root)
{
    const CDbRecSet personalities(root.Get_Part(LTRPER));
    const Am_Object sites = root.Get_Part(LTRSITE);
    const Am_Object lists = root.Get_Part(UNIVID_LISTS);
    // Records count from 1, and i is also the personality number in the messages. A missing
    // personality set skips the loop and passes.
    for (int i = 1; personalities.Valid() && i <= personalities.GetNumberOfRecords(); ++i) {
        const Am_Object per = personalities.GetRecord(i);
        // 8
        if (ValueInt(per, LTRPER_BORVIK) == 0)
            continue;
        // 9: a site reference that names no site counts as none.
        const int siteIndex = Index(per, LTRPER_SITE);
        // The list index serves directly as the site's record number, unlike the index of the
        // universal ID list in rule 17, which is one higher than its record.
        const Am_Object site = Record(sites, siteIndex);
        if (!Flag(per, LTRPER_SITE, SLOT_VALID) || !site.Valid())
            return Warn(Format("Для персональности LTR - %d не выбран сайт системы!", i));
        // 10
        const int home = ValueInt(per, LTRPER_HOME_RPTR);
        // The home repeater is found by the field's value, not its list index: value 5 selects
        // record 5 of this site. The site is known to exist here because rule 9 has already
        // returned otherwise.
        const Am_Object repeater = Record(site.Get_Part(LTRSITE_RPTR), home);
        if (!Flag(per, LTRPER_HOME_RPTR, SLOT_VALID) || !repeater.Valid())
            return Warn(Format("Для персональности LTR - %d не выбран базовый ретранслятор!", i));
        // 11
        if (ValueInt(repeater, RPTR_ASSIGNED) == 0)
            return Warn(Format("В сайте LTR - %d не назначен базовый ретранслятор персональности LTR - %d!",
                               siteIndex, i));
        // 12 to 15
        if (ValueText(repeater, RPTR_COMPRESSION) != "Выкл.")
            return Warn(Format(Str(IDS_CHECK_BORVIK_OFF).c_str(), home, siteIndex, Str(kCompression).c_str(), i));
        if (ValueText(repeater, RPTR_EXPANSION) != "Выкл.")
            return Warn(Format(Str(IDS_CHECK_BORVIK_OFF).c_str(), home, siteIndex, Str(kExpansion).c_str(), i));
        // Correction has its own message because its off choice is called "Нет", not "Выкл.".
        if (ValueText(repeater, RPTR_CORRECTION) != "Нет")
            return Warn(Format(Str(IDS_CHECK_BORVIK_NO).c_str(), home, siteIndex, Str(kCorrection).c_str(), i));
        if (ValueInt(repeater, RPTR_INTERCONNECT) != 0)
            return Warn(Format(Str(IDS_CHECK_BORVIK_OFF).c_str(), home, siteIndex, Str(kInterconnect).c_str(), i));
        // 16
        if (!Flag(per, LTRPER_UNIV_ID_LIST, SLOT_VALID))
            return Warn(Format("Для персональности LTR - %d не выбран список универсальных ID!", i));
        // 17: index 1 is the list's fixed entry "Нет".
        const int listNumber = Index(per, LTRPER_UNIV_ID_LIST) - 1;
        // Index 3 gives list 2, whereas index 1 gives 0, meaning no list to examine. The loop then
        // goes on, since later personalities still need checking.
        if (listNumber < 1)
            continue;
        const Am_Object list = Record(lists, listNumber);
        // A list record that does not exist yields an invalid set, so the loop below is skipped
        // and the rule passes.
        const CDbRecSet ids(list.Valid() ? list.Get_Part(UNIVID_IDS) : Am_Object());
        for (int n = 1; ids.Valid() && n <= ids.GetNumberOfRecords(); ++n) {
            const Am_Object id = ids.GetRecord(n);
            // One of the three settings on a single id is enough to reject the list. The message
            // names the list, not the id.
            if (ValueInt(id, UNIVID_INTERCONNECT) != 0 || ValueInt(id, UNIVID_SIG_ENABLE) != 0 ||
                ValueInt(id, UNIVID_SIG_SQUELCH) != 0)
                return Warn(Format("Для персональности транкинга JX - %d активирована передача данных Borvik, \n "
                                   "поэтому для этой персональности нельзя назначить список универсальных ID - %d с "
                                   "активацией interconnect, sigEnable или sigsquelch!",
                                   i, listNumber));
        }
    }
    return 1;
}

} // namespace

// Visible outside this file so that the texts can also be registered ahead of the first check.
void RegisterCpCheckStrings() { win::RegisterStrings(kStrings, std::size(kStrings)); }

int CheckWholeCodeplug(const Am_Object& root)
{
    // Without a codeplug there is nothing to contradict, so the check passes with no message.
    if (!root.Valid())
        return 1;
    const ModelCaps& caps = CurrentModelCaps();
    // The capability is tested first, so a model without it skips the group and gets no message
    // about settings it does not offer. The order of the groups decides which conflict is reported
    // first.
    if (caps.fixedZoneCapable && CheckKnobs(root) == 0)
        return 0;
    if (caps.emerFilterCapable && CheckEmergencyFilter(root) == 0)
        return 0;
    if (caps.borvikCapable && CheckBorvik(root) == 0)
        return 0;
    return 1;
}
