// DTMF calls: block (4,3), one 23-byte entry per call.
#include "tones/dtmf.h"
#include "tones/dtmf_code.h"
#include "tones/tones.h"
#include "tones/tones_notes.h"

#include "common/doc_state.h"
#include "common/xfer_text.h"
#include "identity/block_xfer.h"
#include "identity/model_caps.h"

#include <vector>

namespace {

constexpr unsigned kEntryBytes = 23;

#define XF(unpack, pack) unpack, pack, #unpack, #pack

void NoteLoadFaults(const std::string& blockName)
{
    const CDbRecSet calls(DbPart(DTMFCALL_RECSET));
    if (!calls.Valid())
        return;
    std::vector<std::string> faults;
    auto note = [&](int r, Am_Slot_Key key) { NoteTonesFault(faults, calls, r, key); };
    for (int r = 1; r <= calls.GetNumberOfRecords(); ++r) {
        const Am_Object call = calls.GetRecord(r);
        if (!IsDtmfId(call.Get_Object(DTMFCALL_CALL_ID).Get(SLOT_VALUE).AsString()))
            note(r, DTMFCALL_CALL_ID);
    }
    NoteLoadFields(blockName, faults);
}

} // namespace

CcgBlockLayout* BuildDtmfCallBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    RegisterDtmfStrings();
    auto* entry = new CcgEntryLayout;
    auto* block = new CcgOneDimBlockLayout(id.GetAbsoluteBitNum(), entry, BLOCK_FMT_6, UNIT_TYPE_BYTES, 1, kEntryBytes,
                                           doc.AppGetBlockName(id), lastArg);
    CcgEntryBuilder builder(entry, kEntryBytes * 8, id, CcgEntryBuilder::CHECK_OVERLAP);
    builder.Add(9098, new CcgNumFieldLayout(0, 8, 7), DtmfString(9098));
    builder.Add(9089, new CcgNumFieldLayout(1, 8, 7), DtmfString(9089));
    builder.Add(9111, new CcgNumFieldLayout(2, 1, 5), DtmfString(9111));
    builder.Add(9112, new CcgNumFieldLayout(2, 1, 4), DtmfString(9112));
    builder.Add(9099, new CcgStrFieldLayout(4, 7, CG_CHAR_TYPE_NIBBLE, 8), DtmfString(9099));
    builder.Add(9103, new CcgStrFieldLayout(9, 7, CG_CHAR_TYPE_BYTE, 14), DtmfString(9103));
    return block;
}

int TransferDtmfCallBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                          CcgXchgInfo* info)
{
    if (direction == UDC_PACK)
        PrepareDtmfCallForPack();
    CBlockTransfer x(doc, id, layout, direction);
    if (CurrentModelCaps().russianSupport)
        x->Add(9103, DTMFCALL_NAME, XF(UnpackStringForRussianSupportAlias, PackStringForRussianSupportAlias), 0);
    else
        x->Add(9103, DTMFCALL_NAME);
    x->Add(9098, DTMFCALL_SYS_PTR, XF(UnpackIntInc, PackListToIndex), 0);
    x->Add(9089, DTMFCALL_BASE_PER_INDEX);
    x->Add(9112, DTMFCALL_STRIP_EKTO_NEMRA);
    x->Add(9111, DTMFCALL_WAIT_ACK);
    x->Add(9099, DTMFCALL_CALL_ID, XF(unpackDtmfPrimaryID, packDtmfPrimaryID), 0);
    const int result = x.Run(DTMFCALL_RECSET, BLOCK_DIM_ONE, {}, 0, 0, info);
    if (result && x.IsUnpack() && doc.GetUnpackedBlock(id)) {
        NoteLoadFaults(doc.AppGetBlockName(id));
    }
    return result;
}
