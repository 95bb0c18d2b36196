// The two button objects of a mobile radio: "КонвКнопкаМоб" (part 4400) and
// "КнопкаLtrМоб" (part 4500), one integer field per press of each key and
// per infrared key, with their display names and their controls.
#include "buttons/btn_lists.h"
#include "buttons/buttons.h"
#include "buttons/mobbtn.h"

#include "common/db_assembly.h"
#include "identity/model_caps.h"
#include "platform/ud/ud_xchg.h"
#include "platform/win/resources.h"

namespace {

// Besides naming the block, this number serves RegisterObjectKeys as the first half of each
// conventional slot key name, so a change here renames those keys too.
constexpr UINT IDS_CNVBTN = 9238;   // "Конвенциональные кнопки"
constexpr UINT IDS_LTRBTN = 9239;   // "Кнопки транкинга JX"
constexpr UINT ID_FUNC_CNVBTN = 34002;
constexpr UINT ID_FUNC_LTRBTN = 34003;

using G = MobBtnGroup;

// Each row holds slot, name id, name and byte in the block. The order is relied on: Transfer takes
// row 2n as the short and row 2n+1 as the long press of a key, and PackLSP computes the short slot
// as 7401 + 2(n-1), so P3 gives 7405.
const std::vector<MobBtnField> kCnvP = {
    {7401, 2652, "Функция коротк. нажатия P1 КОНВ", 0}, {7402, 2653, "Функция длит. нажатия P1 КОНВ", 1},
    {7403, 2654, "Функция коротк. нажатия P2 КОНВ", 2}, {7404, 2655, "Функция длит. нажатия P2 КОНВ", 3},
    {7405, 2656, "Функция коротк. нажатия P3 КОНВ", 4}, {7406, 2657, "Функция длит. нажатия P3 КОНВ", 5},
    {7407, 2658, "Функция коротк. нажатия P4 КОНВ", 6}, {7408, 2659, "Функция длит. нажатия P4 КОНВ", 7},
};
// The rows are not plain pairs, because MK1 and MK2 have a short press only. Transfer therefore
// picks rows 0, 1, 2 and 4 as short and 3 and 5 as long, and BuildLayout places bytes 9 and 11 by
// hand between the first rows. Inserting a row would shift both.
const std::vector<MobBtnField> kCnvMK = {
    {7409, 2674, "Функция коротк. нажатия MK1 КОНВ", 8},  {7411, 2676, "Функция коротк. нажатия MK2 КОНВ", 10},
    {7413, 2678, "Функция коротк. нажатия MK3 КОНВ", 12}, {7414, 2679, "Функция длит. нажатия MK3 КОНВ", 13},
    {7415, 2680, "Функция коротк. нажатия MK4 КОНВ", 14}, {7416, 2685, "Функция длит. нажатия MK4 КОНВ", 15},
};
// Short and long alternate; Transfer reads rows 0, 2, 4 and then 1, 3, 5, so it needs all six rows
// in this order.
const std::vector<MobBtnField> kCnvMic = {
    {7425, 2660, "Функция коротк. нажатия Mic А КОНВ", 16}, {7426, 2661, "Функция длит. нажатия Mic А КОНВ", 17},
    {7427, 2662, "Функция коротк. нажатия Mic В КОНВ", 18}, {7428, 2663, "Функция длит. нажатия Mic В КОНВ", 19},
    {7429, 2664, "Функция коротк. нажатия Mic С КОНВ", 20}, {7430, 2665, "Функция длит. нажатия Mic С КОНВ", 21},
};
// Bytes 8-13 are also claimed by kCnvMK. Both tables have their own slots, but BuildLayout and
// Transfer use just one of the two, chosen by ModelIsMainErgo, so a byte is not laid out twice.
const std::vector<MobBtnField> kCnvF = {
    {7431, 2813, "Функция коротк. нажатия F1 КОНВ", 8},  {7432, 2814, "Функция длит. нажатия F1 КОНВ", 9},
    {7433, 2815, "Функция коротк. нажатия F2 КОНВ", 10}, {7434, 2816, "Функция длит. нажатия F2 КОНВ", 11},
    {7435, 2817, "Функция коротк. нажатия F3 КОНВ", 12}, {7436, 2818, "Функция длит. нажатия F3 КОНВ", 13},
};
// Transfer adds these without a pack function, and no rebuild row or control tie names them, so
// their fields are not turned into choice lists here.
const std::vector<MobBtnField> kCnvIR = {
    {7417, 2666, "Дист. ИК-управление 1 КОНВ", 22}, {7418, 2667, "Дист. ИК-управление 2 КОНВ", 23},
    {7419, 2668, "Дист. ИК-управление 3 КОНВ", 24}, {7420, 2669, "Дист. ИК-управление 4 КОНВ", 25},
    {7421, 2670, "Дист. ИК-управление 5 КОНВ", 26}, {7422, 2671, "Дист. ИК-управление 6 КОНВ", 27},
    {7423, 2672, "Дист. ИК-управление 7 КОНВ", 28}, {7424, 2673, "Дист. ИК-управление 8 КОНВ", 29},
};
// PackLSP finds the JX partner of a conventional P key by the same step from 7440: key 3 gives
// 7444, compared with 7405. The slots must stay consecutive, short before long.
const std::vector<MobBtnField> kLtrP = {
    {7440, 2630, "Функция коротк. нажатия P1 LTR", 0}, {7441, 2631, "Функция длит. нажатия P1 LTR", 1},
    {7442, 2632, "Функция коротк. нажатия P2 LTR", 2}, {7443, 2633, "Функция длит. нажатия P2 LTR", 3},
    {7444, 2634, "Функция коротк. нажатия P3 LTR", 4}, {7445, 2635, "Функция длит. нажатия P3 LTR", 5},
    {7446, 2636, "Функция коротк. нажатия P4 LTR", 6}, {7447, 2637, "Функция длит. нажатия P4 LTR", 7},
};
const std::vector<MobBtnField> kLtrMic = {
    {7464, 2638, "Функция коротк. нажатия Mic А LTR", 16}, {7465, 2639, "Функция длит. нажатия Mic А LTR", 17},
    {7466, 2640, "Функция коротк. нажатия Mic В LTR", 18}, {7467, 2641, "Функция длит. нажатия Mic В LTR", 19},
    {7468, 2642, "Функция коротк. нажатия Mic С LTR", 20}, {7469, 2643, "Функция длит. нажатия Mic С LTR", 21},
};
const std::vector<MobBtnField> kLtrF = {
    {7470, 2819, "Функция коротк. нажатия F1 LTR", 8},  {7471, 2820, "Функция длит. нажатия F1 LTR", 9},
    {7472, 2821, "Функция коротк. нажатия F2 LTR", 10}, {7473, 2822, "Функция длит. нажатия F2 LTR", 11},
    {7474, 2823, "Функция коротк. нажатия F3 LTR", 12}, {7475, 2824, "Функция длит. нажатия F3 LTR", 13},
};
const std::vector<MobBtnField> kLtrIR = {
    {7456, 2644, "Дист. ИК-управление 1 LTR", 22}, {7457, 2645, "Дист. ИК-управление 2 LTR", 23},
    {7458, 2646, "Дист. ИК-управление 3 LTR", 24}, {7459, 2647, "Дист. ИК-управление 4 LTR", 25},
    {7460, 2648, "Дист. ИК-управление 5 LTR", 26}, {7461, 2649, "Дист. ИК-управление 6 LTR", 27},
    {7462, 2650, "Дист. ИК-управление 7 LTR", 28}, {7463, 2651, "Дист. ИК-управление 8 LTR", 29},
};
// GetMobBtnFields returns references, so "no fields" needs an object that outlives the call.
const std::vector<MobBtnField> kNone;

// MK1 and MK2 long: laid out in the conventional block, no field.
const win::StringEntry kExtraStrings[] = {
    {2675, "Функция длит. нажатия MK1 КОНВ"},
    {2677, "Функция длит. нажатия MK2 КОНВ"},
};

constexpr G kCnvGroups[] = {G::P, G::MK, G::Mic, G::F, G::IR};
// The MK keys are left out because they have no JX fields; listing them would merely walk the
// empty table.
constexpr G kLtrGroups[] = {G::P, G::Mic, G::F, G::IR};

// Keys are registered for both the MK and the F fields whatever the model, so the names do not
// depend on the radio at hand.
void RegisterObjectKeys(bool ltr)
{
    RegisterMobBtnStrings();
    const int set = static_cast<int>(ltr ? IDS_LTRBTN : IDS_CNVBTN);
    // Second number 0 marks the object itself; its fields use their name ids there, for example
    // 9238 with 2652 for the short press of P1.
    Am_Register_Slot_Key(ltr ? MOBBTN_LTR_OBJ : MOBBTN_CNV_OBJ, MakeSlotKeyName(set, 0));
    auto each = [&](G group) {
        for (const MobBtnField& f : GetMobBtnFields(ltr, group))
            Am_Register_Slot_Key(f.slot, MakeSlotKeyName(set, static_cast<int>(f.nameId)));
    };
    if (ltr)
        for (G g : kLtrGroups) each(g);
    else
        for (G g : kCnvGroups) each(g);
}

// Builds one integer part for each field of each group, MK and F alike. The list rebuild goes
// through both sets without asking the model, so all these parts have to exist.
Am_Object MakeObject(bool ltr)
{
    RegisterMobBtnStrings();
    const Am_Object holder = qelValueHolder.Create(ltr ? "КнопкаLtrМоб" : "КонвКнопкаМоб");
    auto each = [&](G group) {
        for (const MobBtnField& f : GetMobBtnFields(ltr, group))
            holder.Add_Part(f.slot, qelIntObj.Create().Set(SLOT_VALUE, Am_Value(0)));
    };
    if (ltr)
        for (G g : kLtrGroups) each(g);
    else
        for (G g : kCnvGroups) each(g);
    return holder;
}

// Pairs a field's slot with the control that shows it; the window and dialog are common to a whole
// group and passed once to Tie.
struct CtrlTie {
    Am_Slot_Key field;
    UINT ctrl;
};

void Tie(const Am_Object& object, UINT window, UINT dialog, std::initializer_list<CtrlTie> ties)
{
    for (const CtrlTie& t : ties)
        udSetCtrlRepSlot(object, t.field, window, t.ctrl, dialog);
}

} // namespace

// The returned reference is to a table of this file, so callers may keep it. Rows come in table
// order, which BuildLayout and Transfer index by position.
const std::vector<MobBtnField>& GetMobBtnFields(bool ltr, MobBtnGroup group)
{
    switch (group) {
    case G::P: return ltr ? kLtrP : kCnvP;
    case G::MK: return ltr ? kNone : kCnvMK;
    case G::Mic: return ltr ? kLtrMic : kCnvMic;
    case G::F: return ltr ? kLtrF : kCnvF;
    case G::IR: return ltr ? kLtrIR : kCnvIR;
    }
    // Reached only by a group value outside the cases above; the caller then gets an empty table
    // to loop over.
    return kNone;
}

// Called at the start of layout, transfer, key registration and object creation, so any of them
// may come first.
void RegisterMobBtnStrings()
{
    RegisterBtnStrings();
    RegisterMobBtnFcnStrings();
    // The address of kCnvGroups is the key of this check, and the array is also the list walked.
    // It serves both passes, since MK in the JX pass yields the empty table. A text already
    // present under an id is kept.
    if (win::FirstStringRegistration(&kCnvGroups))
        for (bool ltr : {false, true})
            for (G g : kCnvGroups)
                for (const MobBtnField& f : GetMobBtnFields(ltr, g))
                    if (!win::HasString(f.nameId))
                        win::RegisterString(f.nameId, f.name);
    win::RegisterMissingStrings(kExtraStrings);
}

void RegisterMobileCnvBtnSlotKeys(int, int) { RegisterObjectKeys(false); }
void RegisterMobileLtrBtnSlotKeys(int, int) { RegisterObjectKeys(true); }

Am_Object DefineMobileCnvBtnDb()
{
    const Am_Object object = MakeObject(false);
    // The short presses of MK1 and MK2 are marked not editable on the fields just made, before the
    // controls are tied to them.
    for (Am_Slot_Key key : {7409, 7411})
        object.Get_Object(key).Set(SLOT_EDITABLE, Am_Value(false));
    SetMobileCnvBtnCtrlRepSlots(object);
    return object;
}

Am_Object DefineMobileLtrBtnDb()
{
    const Am_Object object = MakeObject(true);
    SetMobileLtrBtnCtrlRepSlots(object);
    return object;
}

// Ties fields to controls dialog by dialog. Control numbers are unique only within a dialog: 4327
// is the short press of P4 in 9013 and of Mic В in 9010, so a tie needs the right dialog number.
void SetMobileCnvBtnCtrlRepSlots(const Am_Object& object)
{
    Tie(object, ID_FUNC_CNVBTN, 9013,
        {{7401, 2397}, {7402, 2400}, {7403, 2403}, {7404, 2405}, {7405, 2408}, {7406, 2406}, {7407, 4327},
         {7408, 4328}});
    // The MK page is tied only on a radio without a display, whereas the block chooses MK bytes by
    // ModelIsMainErgo; the two conditions are separate.
    if (!ModelHasDisplay())
        Tie(object, ID_FUNC_CNVBTN, 9012,
            {{7409, 2392}, {7411, 4318}, {7413, 4323}, {7414, 4324}, {7415, 4325}, {7416, 4326}});
    Tie(object, ID_FUNC_CNVBTN, 9010, {{7425, 2396}, {7426, 4319}, {7427, 4327}, {7428, 4328}, {7429, 4329}, {7430, 4330}});
    if (ModelIsMainErgo())
        Tie(object, ID_FUNC_CNVBTN, 9022,
            {{7431, 2412}, {7432, 2417}, {7433, 2416}, {7434, 2418}, {7435, 2419}, {7436, 2420}});
}

// Follows the conventional setup without an MK page. Here too a control number recurs: 2437
// belongs to Mic А in dialog 9019 and to F3 in 9023.
void SetMobileLtrBtnCtrlRepSlots(const Am_Object& object)
{
    Tie(object, ID_FUNC_LTRBTN, 9014,
        {{7440, 2411}, {7441, 2413}, {7442, 2417}, {7443, 2420}, {7444, 2424}, {7445, 2425}, {7446, 2429},
         {7447, 2430}});
    Tie(object, ID_FUNC_LTRBTN, 9019, {{7464, 2437}, {7465, 2439}, {7466, 2465}, {7467, 2443}, {7468, 2444}, {7469, 2448}});
    if (ModelIsMainErgo())
        Tie(object, ID_FUNC_LTRBTN, 9023,
            {{7470, 2433}, {7471, 2434}, {7472, 2435}, {7473, 2436}, {7474, 2437}, {7475, 2438}});
}
