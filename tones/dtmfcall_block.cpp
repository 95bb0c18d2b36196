// DTMF calls: block (4,3), one 23-byte entry per call.
#include "tones/dtmf.h"
#include "tones/dtmf_code.h"
#include "tones/tone_blocks.h"
#include "tones/tones.h"
#include "tones/tones_notes.h"

#include "common/doc_state.h"
#include "common/xfer_text.h"
#include "identity/model_caps.h"

#include <vector>

namespace {

// Moves DTMF calls between the codeplug's 23-byte entries and the DTMFCALL_RECSET records.
// BuildDtmfCallBlockLayout places the fields in an entry, and TransferDtmfCallBlock ties the same
// field numbers to record slots with their conversions. A field therefore needs both a row in
// kLayout and an Add call. The name ends the entry: 14 one-byte characters from byte 9 fill bytes
// 9 to 22.
constexpr unsigned kEntryBytes = 23;

// Strings: `bits` is the number of characters.
const ToneField kLayout[] = {
    {9098, 0, 8, 7}, {9089, 1, 8, 7}, {9111, 2, 1, 5}, {9112, 2, 1, 4},
    {9099, 4, 8, 7, ToneFieldKind::Str, CG_CHAR_TYPE_NIBBLE}, {9103, 9, 14, 7, ToneFieldKind::Str, CG_CHAR_TYPE_BYTE},
};

#define XF(unpack, pack) unpack, pack, #unpack, #pack

// Lists the loaded calls whose ID fails IsDtmfId. Records count from 1, so the loop includes the
// last number.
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
    return BuildToneBlockLayout(doc, id, lastArg, {BLOCK_FMT_6, kEntryBytes, CcgEntryBuilder::CHECK_OVERLAP, DtmfString},
                                kLayout);
}

int TransferDtmfCallBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                          CcgXchgInfo* info)
{
    // Has to run before the transfer, because field 9089 is packed from DTMFCALL_BASE_PER_INDEX
    // and not from the personality shown.
    if (direction == UDC_PACK)
        PrepareDtmfCallForPack();
    CBlockTransfer x(doc, id, layout, direction);
    // Both branches bind the same field and slot; only the character conversion depends on the
    // model.
    if (CurrentModelCaps().russianSupport)
        x->Add(9103, DTMFCALL_NAME, XF(UnpackStringForRussianSupportAlias, PackStringForRussianSupportAlias), 0);
    else
        x->Add(9103, DTMFCALL_NAME);
    x->Add(9098, DTMFCALL_SYS_PTR, XF(UnpackIntInc, PackListToIndex), 0);
    x->Add(9089, DTMFCALL_BASE_PER_INDEX, nullptr, PackReferenceCode, "", "PackReferenceCode", 0);
    x->Add(9112, DTMFCALL_STRIP_EKTO_NEMRA);
    x->Add(9111, DTMFCALL_WAIT_ACK);
    x->Add(9099, DTMFCALL_CALL_ID, XF(unpackDtmfPrimaryID, packDtmfPrimaryID), 0);
    return RunToneTransfer(x, doc, id, DTMFCALL_RECSET, info, NoteLoadFaults);
}
