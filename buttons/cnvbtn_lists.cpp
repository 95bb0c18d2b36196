// The functions a conventional button press may carry on this radio model,
// the conventional function code table, and the list helpers the button
// formulas and other features use.
#include "buttons/btn_lists.h"
#include "buttons/btn_pairing.h"

#include "identity/model_caps.h"

namespace {

// The voice-storage row: not offered on a radio with AOBA support.
bool VoiceStorage() { return CurrentModelCaps().aobaCapable == 0; }

// The list of one press: rows whose condition holds, in order. A row gives
// the long-press items and the short-press items (empty: nothing).
Am_Value_List BuildCnvPressList(bool longPress, int kind, bool radioCall, bool emergency)
{
    const ModelCaps& caps = CurrentModelCaps();
    const bool homeChanBtn = ModelHasHomeChanBtn();
    Am_Value_List list = MakeRowList(longPress, {
        {true, {{kBtnNone, 0}}, {{kBtnNone, 0}}},
        {emergency && (kind == kBtnKindTop || caps.aobaCapable != 0), {{kBtnEmerOff, 0}}, {{kBtnEmerOn, 0}}},
        {true, {{kBtnSirenOff, 0}}, {{kBtnSirenOn, 0}}},
        {true, {{kBtnContMonitor, 0}}, {{kBtnMonitor, 0}}},
        {true, {{kBtnVolume, 0}}, {{kBtnVolume, 0}}},
        {true, {{kBtnBattery, 0}}, {{kBtnBattery, 0}}},
        {true, {{kBtnNuisance, 0}}, {{kBtnScan, 0}}},
        {true, {{"Выс./низк. мощность", 0}}, {{"Выс./низк. мощность", 0}}},
        {true, {{"Вкл./выкл. блокировки клавиатуры", 0}}, {}},
        {true, {{"Ретранслятор/прямая связь", 0}}, {{"Ретранслятор/прямая связь", 0}}},
        {true, {{"Перекл. между выс./норм. ШП", 0}}, {{"Перекл. между выс./норм. ШП", 0}}},
        {true, {{"Функц. плата вкл./выкл.", 0}}, {{"Функц. плата вкл./выкл.", 0}}},
        {true, {{"Телефонный режим", 0}}, {{"Телефонный режим", 0}}},
        {true, {{"Быстрый набор (память)", 0}}, {{"Быстрый набор (память)", 0}}},
        {radioCall, {{"Радиовызов", 0}}, {{"Радиовызов", 0}}},
        {VoiceStorage(),
         {{"Заверш. воспр. из голос. памяти", 0}, {kBtnRecord, 0}, {"Удаление из  голос. памяти", 0}},
         {{"Заверш. воспр. из голос. памяти", 0}, {kBtnPlay, 0}, {"Удаление из  голос. памяти", 0}}},
        {true, {{"Свет. индикация", 0}}, {{"Свет. индикация", 0}}},
        {homeChanBtn, {{nullptr, 32100}}, {{nullptr, 32100}}},
        {homeChanBtn && ModelIsMainErgoLtr(), {{nullptr, 9856}}, {{nullptr, 9856}}},
        {caps.zuvMsgStatusCapable != 0, {{nullptr, 32034}, {nullptr, 32035}}, {{nullptr, 32034}, {nullptr, 32035}}},
        {true, {{"Зона", 0}}, {{"Зона", 0}}},
    });
    AppendBtnModelRows(list, longPress);
    return list;
}

} // namespace

// ---- List helpers

int SetListIndexFromValue(const Am_Value_List& list, const std::string& text)
{
    const long position = list.Index_Of(Am_Value(text));
    return position < 0 ? -1 : static_cast<int>(position) + 1;
}

CString GetListCurrentText(const Am_Object& field)
{
    // The selected item as the field shows it (908 follows 906 and 907). The
    // index itself is not read: inside a press's list formula that would run
    // the press's pending index formula against the old list first.
    const CDbListInfo list(field);
    if (list.IsNull())
        return CString();
    const Am_Value value = field.Get(SLOT_VALUE);
    if (!value.IsString() || value.Text().empty())
        return CString();
    if (SetListIndexFromValue(list.GetChoices(), value.Text()) < 1)
        return CString();
    return CString(value.Text());
}

// ---- Builders

Am_Value_List MakeCnvBtnLongPressList(int kind, bool radioCall, bool emergency)
{
    return BuildCnvPressList(true, kind, radioCall, emergency);
}

Am_Value_List MakeCnvBtnShortPressList(int kind, bool radioCall, bool emergency)
{
    return BuildCnvPressList(false, kind, radioCall, emergency);
}

// ---- Code table

Am_Value_List MakeCnvBtnFcnCodeList()
{
    const BtnText e{"", 0};
    return MakeTextList({
        {kBtnNone, 0},                                   // 0
        {kBtnEmerOn, 0},
        {kBtnEmerOff, 0},
        {kBtnSirenOn, 0},
        {kBtnSirenOff, 0},
        {kBtnMonitor, 0},                                // 5
        {kBtnContMonitor, 0},
        {kBtnVolume, 0},
        {kBtnBattery, 0},
        {kBtnScan, 0},
        {kBtnNuisance, 0},                               // 10
        {"Выс./низк. мощность", 0},
        {"Вкл./выкл. блокировки клавиатуры", 0},
        {"Ретранслятор/прямая связь", 0},
        {"Перекл. между выс./норм. ШП", 0},
        {"Функц. плата вкл./выкл.", 0},                  // 15
        {"Телефонный режим", 0},
        {"Быстрый набор (память)", 0},
        {"Радиовызов", 0},
        {"Сканирование всех групп", 0},
        {"Заверш. воспр. из голос. памяти", 0},          // 20
        {kBtnRecord, 0},
        {kBtnPlay, 0},
        {"Удаление из  голос. памяти", 0},
        {"Свет. индикация", 0},
        e, e, e, e, e, e, e, e, e,                       // 25-33
        {nullptr, 32034},                                // 34
        {nullptr, 32035},
        e, e, e, e, e, e, e, e, e,                       // 36-44
        {nullptr, IDS_BTN_PREVIOUS},                     // 45
        e, e, e, e, e, e,                                // 46-51
        {nullptr, 32100},                                // 52
        {"Зона", 0},
        e, e, e, e, e,                                   // 54-58
        {nullptr, 32103},                                // 59
        {nullptr, 32060},
        {nullptr, 32061},
        {nullptr, 9856},
        {nullptr, 57358},
        {nullptr, 57349},                                // 64
        {nullptr, 57350},
        {nullptr, 57351},
        {nullptr, 57352},                                // 67
        {nullptr, 57353},
        {nullptr, 57354},
        {nullptr, 57355},                                // 70
        {nullptr, 57356},
    });
}
