// Advanced Zuv emergency settings: block (4,7) layout and transfer, and the
// cycle-delay codec. Bits 7-6 of byte 0 and bytes 4-10 of the entry hold no
// field and keep what the radio has.
#include "common/custom_range.h"
#include "common/doc_state.h"
#include "common/write_refusal.h"
#include "identity/block_xfer.h"
#include "platform/win/msgbox.h"
#include "platform/win/resources.h"
#include "signalling/sigcfg_block.h"
#include "signalling/sigcfg_db.h"
#include "signalling/signalling.h"

#include <cstdio>

namespace {

constexpr unsigned kEntrySize = 11;

void Tell(const std::string& text) { win::MessageBox(text, {}, MB_OK | MB_ICONWARNING); }

// A radio write refuses an emergency PTT ID the radio does not accept while
// the field applies (a file keeps it as it is).
bool PttIdWritable(const CudcQelDoc& doc)
{
    if (!IsRadioWrite(doc))
        return true;
    const Am_Object id = EmerField(EMER_PTT_ID);
    if (!id.Valid() || !FieldSlotTrue(id, SLOT_APPLICABLE) || FieldSlotTrue(id, SLOT_VALID))
        return true;
    return RadioWriteAllowed({UnwritableValueLine(win::LoadString(IDS_EMER), win::LoadString(2792),
                                                  HexId(id.Get(SLOT_VALUE).AsLong()), "0001-EEED")});
}

} // namespace

const std::vector<EmerLayoutField>& GetEmerLayoutFields()
{
    static const std::vector<EmerLayoutField> fields = {
        {2791, 0, 1, 5, EMER_PTT_ID_EN},   {2790, 0, 1, 4, EMER_MODE},        {2793, 0, 2, 3, EMER_DEC_QUEUE},
        {2787, 0, 1, 1, EMER_REM_MON_DEC}, {2786, 0, 1, 0, EMER_REM_MON_ENC}, {2792, 1, 16, 7, EMER_PTT_ID},
        {2789, 3, 4, 7, EMER_TX_CYC_DELAY}, {2788, 3, 4, 3, EMER_TX_CYCLES},
    };
    return fields;
}

TAVIK_UNPACK_FN(UnpackEmerTxCycDelCustomRange)
{
    const int code = GetCgFieldValue(xform->GetCgKey(), entry);
    Am_Value_List out;
    out.Add(code == 0 ? Am_Value(Am_String(kRangeOffText)) : Am_Value(5 * code), Am_TAIL, false);
    // Codes 13-15 have no entry: the value stays out of range, and goes back
    // unchanged unless the user sets another.
    if (code > 12)
        Tell(win::LoadString(IDS_EMER) + "-" + win::LoadString(2789) + ": " + std::to_string(5 * code) +
             " с вне диапазона (5-60 с).");
    return out;
}

TAVIK_PACK_FN(PackEmerTxCycDelCustomRange)
{
    const Am_Value v = first.Get_Object(xform->GetDbKey()).Get(SLOT_VALUE);
    Am_Value_List out;
    out.Add(Am_Value(v.IsString() ? 0L : v.AsLong() / 5), Am_TAIL, false);
    return out;
}

CcgBlockLayout* BuildEmerBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    RegisterSigCfgStrings();
    auto* entry = new CcgEntryLayout;
    auto* block = new CcgOneDimBlockLayout(id.GetAbsoluteBitNum(), entry, BLOCK_FMT_4, UNIT_TYPE_BYTES, 0, kEntrySize,
                                           doc.AppGetBlockName(id), lastArg);
    CcgEntryBuilder builder(entry, kEntrySize * 8, id, CcgEntryBuilder::CHECK_OVERLAP);
    for (const EmerLayoutField& f : GetEmerLayoutFields())
        builder.Add(f.cgKey, new CcgNumFieldLayout(f.byte, f.bits, f.msb), win::LoadString(f.cgKey));
    builder.Finish();
    return block;
}

int TransferEmerBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                      CcgXchgInfo*)
{
    if (direction == UDC_PACK && !PttIdWritable(doc))
        return 0;
    CBlockTransfer x(doc, id, layout, direction);
    x->Add(2791, EMER_PTT_ID_EN);
    x->Add(2790, EMER_MODE, UnpackIntInc, PackListToIndex, "UnpackIntInc", "PackListToIndex", 0);
    x->Add(2793, EMER_DEC_QUEUE);
    x->Add(2787, EMER_REM_MON_DEC);
    x->Add(2786, EMER_REM_MON_ENC);
    x->Add(2792, EMER_PTT_ID);
    x->Add(2789, EMER_TX_CYC_DELAY, UnpackEmerTxCycDelCustomRange, PackEmerTxCycDelCustomRange,
           "UnpackEmerTxCycDelCustomRange", "PackEmerTxCycDelCustomRange", 0);
    x->Add(2788, EMER_TX_CYCLES);
    return x.Run(EMER_OBJ);
}
