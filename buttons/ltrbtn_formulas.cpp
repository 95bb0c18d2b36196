// The formulas of the JX top and front button presses (4502, 4503,
// 4510-4515): for each button the two list formulas and the two index
// formulas that keep its short and long press paired.
//
// Every list follows the emergency mode of the model properties; the list
// formulas select the function left by an unpack and put the press's
// fallback in place of a function the model does not offer ("Индикатор
// аккумулятора" on the top short press, "Не назначено" everywhere else).
#include "buttons/btn_lists.h"
#include "buttons/btn_pairing.h"
#include "buttons/buttons.h"

namespace {

constexpr BtnDef kTop = MakeBtnDef(BtnMode::Ltr, 4502, kBtnKindTop);
constexpr BtnDef kFront1 = MakeBtnDef(BtnMode::Ltr, 4510, kBtnKindFront);
constexpr BtnDef kFront2 = MakeBtnDef(BtnMode::Ltr, 4512, kBtnKindFront, true);
constexpr BtnDef kFront3 = MakeBtnDef(BtnMode::Ltr, 4514, kBtnKindFront);

} // namespace

DEFINE_BTN_FORMULAS(TopLtrBtn, kTop)
DEFINE_BTN_FORMULAS(FrontLtrBtn1, kFront1)
DEFINE_BTN_FORMULAS(FrontLtrBtn2, kFront2)
DEFINE_BTN_FORMULAS(FrontLtrBtn3, kFront3)
