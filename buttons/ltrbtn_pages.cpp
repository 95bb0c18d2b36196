// The three pages of a portable radio's JX buttons: knob and top button,
// side buttons, front buttons, each list bound to its field of part 4500.
#include "buttons/ltrbtn_windows.h"

#include <map>

IMPLEMENT_DYNAMIC(CLtrBtnTopPage, CBtnPressPage)
IMPLEMENT_DYNAMIC(CLtrBtnSidePage, CBtnPressPage)
IMPLEMENT_DYNAMIC(CLtrBtnFrontPage, CBtnPressPage)

const std::vector<BtnPageControl>* FindLtrBtnPageControls(UINT dialogId)
{
    static const std::map<UINT, std::vector<BtnPageControl>> controls = {
        {IDD_LTRBTN_TOP, {{4338, 4501}, {4340, 4502}, {4342, 4503}}},
        {IDD_LTRBTN_SIDE, {{4356, 4504}, {4358, 4505}, {4360, 4506}, {4362, 4507}, {4364, 4508}, {4366, 4509}}},
        {IDD_LTRBTN_FRONT, {{4344, 4510}, {4346, 4511}, {4348, 4512}, {4350, 4513}, {4352, 4514}, {4354, 4515}}},
    };
    auto it = controls.find(dialogId);
    return it == controls.end() ? nullptr : &it->second;
}
