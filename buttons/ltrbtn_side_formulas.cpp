// The formulas of the JX side button presses (4504-4509): for each of the
// three side buttons the two list formulas and the two index formulas that
// keep its short and long press paired.
//
// The lists follow the emergency mode of the model properties (the emergency
// items only on a radio with AOBA support) and offer "Радиовызов" only on a
// radio with a display that can call. A list formula selects the function
// left by an unpack, keeps the chosen function when the list is rebuilt, and
// puts the press's default in place of a function the list does not offer.
// Besides the pairs of the other buttons, a side button pairs "Мониторинг"
// with "Непрерывный мониторинг" (neither is offered, but a codeplug may hold
// them); on side button 1 a long "Непрерывный мониторинг" does not pull
// "Мониторинг" onto the short press.
#include "buttons/btn_lists.h"
#include "buttons/btn_pairing.h"
#include "buttons/buttons.h"

namespace {

constexpr BtnDef SideButton(Am_Slot_Key shortKey, const char* shortDefault, const char* longDefault,
                            bool contMonitorRule)
{
    BtnDef button = MakeBtnDef(BtnMode::Ltr, shortKey, kBtnKindSide);
    button.shortFallback = shortDefault;
    button.longFallback = longDefault;
    button.monitorRules = true;
    button.contMonitorRule = contMonitorRule;
    return button;
}

constexpr BtnDef kSide1 = SideButton(4504, "Сканирование всех групп", kBtnNone, false);
constexpr BtnDef kSide2 = SideButton(4506, kBtnScan, kBtnNuisance, true);
constexpr BtnDef kSide3 = SideButton(4508, kBtnVolume, kBtnNone, true);

} // namespace

DEFINE_BTN_FORMULAS(SideLtrBtn1, kSide1)
DEFINE_BTN_FORMULAS(SideLtrBtn2, kSide2)
DEFINE_BTN_FORMULAS(SideLtrBtn3, kSide3)
