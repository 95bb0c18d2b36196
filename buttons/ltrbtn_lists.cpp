// The functions a JX button press may carry on this radio model, and the JX
// function code table.
#include "buttons/btn_lists.h"
#include "buttons/btn_pairing.h"

#include "identity/model_caps.h"

namespace {

// Builds the function lists a JX button press can offer from one table, in which a row holds a
// condition and a set of items per press. The long and short press makers differ only in the flag
// they pass, so a function and its counterpart on the other press stay together in one row. A
// separate maker derives the JX code table from the conventional one.
Am_Value_List BuildLtrPressList(bool longPress, int kind, bool radioCall, bool emergencyEncode)
{
    const ModelCaps& caps = CurrentModelCaps();
    const bool homeChanBtn = ModelHasHomeChanBtn();
    // The emergency row needs emergencyEncode and either the top button or aobaCapable, so a front
    // button on a model with aobaCapable 0 goes without it. The keyboard lock row has an item for
    // just one press, and rows with null text give a string number instead.
    Am_Value_List list = MakeRowList(longPress, {
        {true, {{kBtnNone, 0}}, {{kBtnNone, 0}}},
        {emergencyEncode && (kind == kBtnKindTop || caps.aobaCapable != 0), {{kBtnEmerOff, 0}}, {{kBtnEmerOn, 0}}},
        {true, {{kBtnSirenOff, 0}}, {{kBtnSirenOn, 0}}},
        {true, {{kBtnVolume, 0}}, {{kBtnVolume, 0}}},
        {true, {{kBtnBattery, 0}}, {{kBtnBattery, 0}}},
        {true, {{kBtnNuisance, 0}}, {{kBtnScan, 0}}},
        {true, {{"Выс./низк. мощность", 0}}, {{"Выс./низк. мощность", 0}}},
        {true, {{"Вкл./выкл. блокировки клавиатуры", 0}}, {}},
        {true, {{"Функц. плата вкл./выкл.", 0}}, {{"Функц. плата вкл./выкл.", 0}}},
        {true, {{"Телефонный режим", 0}}, {{"Телефонный режим", 0}}},
        {true, {{"Быстрый набор (память)", 0}}, {{"Быстрый набор (память)", 0}}},
        {radioCall, {{"Радиовызов", 0}}, {{"Радиовызов", 0}}},
        {true, {{"Сканирование всех групп", 0}}, {{"Сканирование всех групп", 0}}},
        {true, {{"Заверш. воспр. из голос. памяти", 0}}, {{"Заверш. воспр. из голос. памяти", 0}}},
        {true, {{kBtnRecord, 0}}, {{kBtnPlay, 0}}},
        {true, {{"Удаление из  голос. памяти", 0}}, {{"Удаление из  голос. памяти", 0}}},
        {true, {{"Свет. индикация", 0}}, {{"Свет. индикация", 0}}},
        {caps.zuvMsgStatusCapable != 0, {{nullptr, 32034}, {nullptr, 32035}}, {{nullptr, 32034}, {nullptr, 32035}}},
        {true, {{"Зона", 0}}, {{"Зона", 0}}},
        {homeChanBtn, {{nullptr, 32100}, {nullptr, 9856}}, {{nullptr, 32100}, {nullptr, 9856}}},
        {true, {{nullptr, 32101}}, {{nullptr, 32101}}},
    });
    AppendBtnModelRows(list, longPress);
    return list;
}

} // namespace

Am_Value_List MakeLtrBtnLongPressList(int kind, bool radioCall, bool emergencyEncode)
{
    return BuildLtrPressList(true, kind, radioCall, emergencyEncode);
}

Am_Value_List MakeLtrBtnShortPressList(int kind, bool radioCall, bool emergencyEncode)
{
    return BuildLtrPressList(false, kind, radioCall, emergencyEncode);
}

Am_Value_List MakeLtrFrontBtn2ShortPressList(int kind, bool radioCall, bool emergencyEncode)
{
    return MakeLtrBtnShortPressList(kind, radioCall, emergencyEncode);
}

Am_Value_List MakeLtrBtnFcnCodeList()
{
    // The same table as the conventional one, with code 56 given to
    // "Вкл./выкл. ШП для сигналинга".
    Am_Value_List list = MakeCnvBtnFcnCodeList();
    // Replaces the entry at position 56 and leaves the other codes where they were. String 32101
    // is also a row of the press lists, so both spell the function alike.
    list.Set_Nth(56, Am_Value(LoadResString(32101).str()));
    return list;
}
