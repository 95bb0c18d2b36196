// The advanced Zuv emergency settings: the object EMER_OBJ (7700), its slot
// names and formulas. The emergency page of the signalling-configuration
// window shows five of its fields; the remote-monitor switches and the
// decode-queue size are only kept and transferred.
#include "common/custom_range.h"
#include "common/db_assembly.h"
#include "common/doc_state.h"
#include "identity/model_caps.h"
#include "platform/ud/ud_xchg.h"
#include "platform/win/resources.h"
#include "signalling/sigcfg_db.h"
#include "signalling/sigcfg_formulas.h"
#include "signalling/sigcfg_windows.h"
#include "signalling/signalling.h"

namespace {

struct KeyName {
    Am_Slot_Key key;
    int nameId;
};

// Id 0 marks the object itself. The other ids are the codeplug keys of block (4,7), whose
// registered strings also name the fields.
const KeyName kKeyNames[] = {
    {EMER_OBJ, 0},           {EMER_PTT_ID_EN, 2791}, {EMER_MODE, 2790},         {EMER_DEC_QUEUE, 2793},
    {EMER_REM_MON_DEC, 2787}, {EMER_REM_MON_ENC, 2786}, {EMER_PTT_ID, 2792}, {EMER_TX_CYC_DELAY, 2789},
    {EMER_TX_CYCLES, 2788},
};

// Turning single-constraint mode off after the formula is installed lets the formula stay when a
// plain value is later set in the slot. With the mode on, that value would replace the formula.
void Set(const Am_Object& field, Am_Slot_Key slot, const Am_Formula& formula)
{
    field.Set(slot, formula);
    field.Set_Single_Constraint_Mode(slot, false);
}

} // namespace

void RegisterEmerSlotKeys(int, int)
{
    // The strings come first because the slot names below are made from their ids.
    RegisterSigCfgStrings();
    for (const KeyName& k : kKeyNames)
        Am_Register_Slot_Key(k.key, MakeSlotKeyName(IDS_EMER, k.nameId));
}

// Builds the object with its starting values and returns it unattached. The formulas are left to
// SetupEmerConstraints, which looks the object up in the database and so can work only after it
// has been added there.
Am_Object DefineEmerDb()
{
    RegisterSigCfgStrings();
    Am_Value_List modes;
    modes.Add(Am_Value(Am_String("Сигнал")), Am_TAIL, false);
    modes.Add(Am_Value(Am_String("Сигнал/Вызов")), Am_TAIL, false);
    const Am_Object mode = CDbListInfo::Make(modes, 1);
    const Am_Object cycles = MakeStdRangeObj(Am_Value(1), Am_Value(10), Am_Value(1), Am_Value(1), 0, 1);
    // The limits 0 to 3 match the two bits that key 2793 has in the block layout.
    const Am_Object queue = MakeStdRangeObj(Am_Value(0), Am_Value(3), Am_Value(1), Am_Value(1), 0, 1);
    // 4369 is 1111 in hexadecimal, which fills the four characters allowed.
    const Am_Object pttId = qelLongObj.Create().Set(SLOT_VALUE, 4369L).Set(SLOT_MAX_LENGTH, 4);

    Am_Object o = qelValueHolder.Create("Продвин. Zuv");
    o.Add_Part(EMER_PTT_ID_EN, qelBoolObj.Create().Set(SLOT_VALUE, false));
    o.Add_Part(EMER_MODE, mode);
    o.Add_Part(EMER_REM_MON_DEC, qelBoolObj.Create().Set(SLOT_VALUE, false));
    o.Add_Part(EMER_REM_MON_ENC, qelBoolObj.Create().Set(SLOT_VALUE, false));
    o.Add_Part(EMER_PTT_ID, pttId);
    o.Add_Part(EMER_TX_CYCLES, cycles);
    o.Add_Part(EMER_TX_CYC_DELAY, makeEmerTxCycDelCustomRange());
    o.Add_Part(EMER_DEC_QUEUE, queue);

    // Without an emergency mode the parts still exist with their values; only the ties to the
    // page's controls are left out.
    if (ModelHasEmerMode()) {
        udSetCtrlRepSlot(o, EMER_MODE, ID_FUNC_SIGCFG, 9822, IDD_SIGCFG_EMER);
        udSetCtrlRepSlot(o, EMER_PTT_ID, ID_FUNC_SIGCFG, 9730, IDD_SIGCFG_EMER);
        udSetCtrlRepSlot(o, EMER_TX_CYCLES, ID_FUNC_SIGCFG, 9749, IDD_SIGCFG_EMER);
        udSetCtrlRepSlot(o, EMER_TX_CYC_DELAY, ID_FUNC_SIGCFG, 9753, IDD_SIGCFG_EMER);
    }
    return o;
}

// Does nothing when the database has no such object.
void SetupEmerConstraints()
{
    const Am_Object o = DbPart(EMER_OBJ);
    if (!o.Valid())
        return;
    const Am_Object mode = o.Get_Object(EMER_MODE);
    // Single-constraint mode is switched on first so that the new formula replaces one already in
    // the slot; Set then switches it off again.
    mode.Set_Single_Constraint_Mode(SLOT_APPLICABLE, true);
    Set(mode, SLOT_APPLICABLE, bEmerModeAppplicable);
    Set(o.Get_Object(EMER_PTT_ID_EN), SLOT_APPLICABLE, bEmerPTTIdEnApplicable);
    const Am_Object pttId = o.Get_Object(EMER_PTT_ID);
    Set(pttId, SLOT_APPLICABLE, bEmerPTTIdApplicable);
    // This is the one field here that gets a validity formula. The block's pack step reads the
    // slot and refuses a radio write while the ID applies but is not valid.
    pttId.Set_Single_Constraint_Mode(SLOT_VALID, true);
    Set(pttId, SLOT_VALID, bEmerPTTIdValid);
    Set(o.Get_Object(EMER_TX_CYCLES), SLOT_APPLICABLE, bEmerTxCycApplicable);
    Set(o.Get_Object(EMER_TX_CYC_DELAY), SLOT_APPLICABLE, bEmerTxCycDelApplicable);
    Set(o.Get_Object(EMER_REM_MON_DEC), SLOT_APPLICABLE, bEmerRemMonEncApplicable);
    const Am_Object enc = o.Get_Object(EMER_REM_MON_ENC);
    // A plain value taken from the model at this moment, not a formula: it does not follow a later
    // change of model until this function runs again.
    enc.Set(SLOT_APPLICABLE, ModelIsRemoteMonitorEncCapable());
    enc.Set_Single_Constraint_Mode(SLOT_APPLICABLE, false);
}
