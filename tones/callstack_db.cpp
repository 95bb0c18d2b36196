// The call stack: record set 7800 and block (6,6). The application never
// shows the stack; every transfer writes and reads zeros, so that each
// write to the radio clears it.
#include "tones/phone.h"
#include "tones/tones.h"

#include "common/db_assembly.h"
#include "common/pack_lib.h"
#include "identity/block_xfer.h"
#include "identity/model_caps.h"

namespace {

constexpr unsigned kEntryBytes = 9;

struct StackField {
    Am_Slot_Key slot;
    bool boolean;
    unsigned byte, bits, msb;
};
// The codeplug field key of each is its string id (2802..2807).
const StackField kFields[] = {
    {CALLSTACK_CALL_TYPE, false, 0, 4, 7}, {CALLSTACK_STATUS, true, 0, 1, 3},   {CALLSTACK_VALID, true, 0, 1, 0},
    {CALLSTACK_PER_PTR, false, 1, 8, 7},   {CALLSTACK_ID, false, 3, 16, 7},     {CALLSTACK_TIME_STAMP, false, 5, 16, 7},
};
unsigned FieldKey(const StackField& f) { return f.slot - CALLSTACK_RECSET + 2801; }

} // namespace

void RegisterCallStackSlotKeys(int, int)
{
    RegisterPhoneStrings();
    Am_Register_Slot_Key(CALLSTACK_RECSET, MakeSlotKeyName(2801, 0));
    for (const StackField& f : kFields)
        Am_Register_Slot_Key(f.slot, MakeSlotKeyName(static_cast<int>(FieldKey(f)), 0));
}

Am_Object DefineCallStackDb()
{
    Am_Object entry = qelValueHolder.Create("Блок стека вызовов");
    for (const StackField& f : kFields) {
        if (f.boolean)
            entry.Add_Part(f.slot, qelBoolObj.Create().Set(SLOT_VALUE, false));
        else
            entry.Add_Part(f.slot, qelIntObj.Create().Set(SLOT_VALUE, 0));
    }
    return CDbRecSet::Make(1, GetModelMaxCallStackEntries(), entry);
}

CcgBlockLayout* BuildCallStackBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    auto* entry = new CcgEntryLayout;
    auto* block = new CcgOneDimBlockLayout(id.GetAbsoluteBitNum(), entry, BLOCK_FMT_4, UNIT_TYPE_BYTES, 1, kEntryBytes,
                                           doc.AppGetBlockName(id), lastArg);
    if (ModelCpVerIsThirdFamily()) {
        CcgEntryBuilder builder(entry, kEntryBytes * 8, id, CcgEntryBuilder::CHECK_OVERLAP);
        for (const StackField& f : kFields)
            builder.Add(FieldKey(f), new CcgNumFieldLayout(f.byte, f.bits, f.msb), PhoneString(FieldKey(f)));
    }
    return block;
}

int TransferCallStackBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                           CcgXchgInfo* info)
{
    CBlockTransfer x(doc, id, layout, direction);
    // Outside the third family the entries carry no fields: their bytes go
    // back as read.
    for (const StackField& f : kFields)
        if (ModelCpVerIsThirdFamily())
            x->Add(FieldKey(f), f.slot, AlwaysUnpackZero, AlwaysPackZero, "AlwaysUnpackZero", "AlwaysPackZero", 0);
    return x.Run(CALLSTACK_RECSET, BLOCK_DIM_ONE, {}, 0, 0, info);
}
