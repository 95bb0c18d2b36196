// The formulas of the conventional button presses (4402-4415): for each
// button the two list formulas and the two index formulas that keep its
// short and long press paired.
//
// The top button's lists follow the emergency mode of the model
// capabilities; its list formulas select the function left by an unpack and
// put the default ("Индикатор аккумулятора" short, "Непрерывный мониторинг"
// long) in place of a function the model does not offer. The side and front
// buttons follow the emergency mode of the model properties and keep their
// chosen function selected when their lists are rebuilt ("Не назначено" when
// it is no longer offered); their unpacked functions are selected after open.
#include "buttons/btn_lists.h"
#include "buttons/btn_pairing.h"
#include "buttons/buttons.h"

namespace {

constexpr BtnDef kTop = MakeBtnDef(BtnMode::Cnv, 4402, kBtnKindTop);
constexpr BtnDef kSide1 = MakeBtnDef(BtnMode::Cnv, 4404, kBtnKindSide);
constexpr BtnDef kSide2 = MakeBtnDef(BtnMode::Cnv, 4406, kBtnKindSide);
constexpr BtnDef kSide3 = MakeBtnDef(BtnMode::Cnv, 4408, kBtnKindSide);
constexpr BtnDef kFront1 = MakeBtnDef(BtnMode::Cnv, 4410, kBtnKindFront);
constexpr BtnDef kFront2 = MakeBtnDef(BtnMode::Cnv, 4412, kBtnKindFront, true);
constexpr BtnDef kFront3 = MakeBtnDef(BtnMode::Cnv, 4414, kBtnKindFront);

} // namespace

DEFINE_BTN_FORMULAS(TopBtn, kTop)
DEFINE_BTN_FORMULAS(SideBtn1, kSide1)
DEFINE_BTN_FORMULAS(SideBtn2, kSide2)
DEFINE_BTN_FORMULAS(SideBtn3, kSide3)
DEFINE_BTN_FORMULAS(FrontBtn1, kFront1)
DEFINE_BTN_FORMULAS(FrontBtn2, kFront2)
DEFINE_BTN_FORMULAS(FrontBtn3, kFront3)
