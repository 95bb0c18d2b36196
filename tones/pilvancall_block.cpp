// Pilvan calls: block (4,2), one 22-byte entry per call, and the pack
// function of tone B.
#include "tones/pilvan.h"
#include "tones/tone_blocks.h"
#include "tones/tones.h"
#include "tones/tones_notes.h"

#include "common/doc_state.h"
#include "common/pack_lib.h"
#include "common/xfer_text.h"
#include "identity/block_xfer.h"
#include "identity/model_caps.h"

#include <vector>

namespace {

// Moves Pilvan calls between their 22-byte block entries and the record set. The layout says where
// each field lies in an entry, the transfer ties the same numeric field ids to record slots and
// conversion functions, and a check notes loaded values that are out of range. A field has to
// appear in both the layout and the transfer under one id.
constexpr unsigned kEntryBytes = 22;
constexpr unsigned kNameKey = 9103;
constexpr unsigned kNameChars = 14;

// Each row gives field id, byte offset, width and highest bit. Byte 2 is shared: 9112 takes bit 4
// and 9092 bits 3 to 0. The name starts at byte 8 and its 14 characters end the entry at 22.
const ToneField kLayout[] = {
    {9090, 0, 8, 7}, {9089, 1, 8, 7}, {9112, 2, 1, 4}, {9092, 2, 4, 3}, {9094, 4, 16, 7}, {9095, 6, 16, 7},
    {kNameKey, 8, kNameChars, 7, ToneFieldKind::Str, CG_CHAR_TYPE_BYTE},
};

// Passes each function together with its own name as text, so the two cannot disagree.
#define XF(unpack, pack) unpack, pack, #unpack, #pack

} // namespace

// Tone B packs as tones C and D of a system do: 0 while it does not apply.
TAVIK_PACK_FN(PackFreqB) { return PackToneFreq(xform, first, second, doc, entryNo); }

CcgBlockLayout* BuildPilvanCallBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    RegisterPilvanStrings();
    return BuildToneBlockLayout(doc, id, lastArg, {BLOCK_FMT_6, kEntryBytes, CcgEntryBuilder::CHECK_OVERLAP, PilvanString},
                                kLayout);
}

int TransferPilvanCallBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                            CcgXchgInfo* info)
{
    // The personality is packed from PILVANCALL_BASE_PER_INDEX, which has to be brought up to date
    // from the shown text first.
    if (direction == UDC_PACK)
        PreparePilvanCallForPack();
    CBlockTransfer x(doc, id, layout, direction);
    x->Add(9090, PILVANCALL_SYS_PTR, XF(UnpackIntInc, PackListToIndex), 0);
    x->Add(9089, PILVANCALL_BASE_PER_INDEX, nullptr, PackReferenceCode, "", "PackReferenceCode", 0);
    x->Add(9112, PILVANCALL_STRIP_EKTO_NEMRA);
    x->Add(9092, PILVANCALL_CALL_FORMAT, XF(UnpackIntInc, PackListToIndex), 0);
    // The factor 10 stores tenths of a hertz: 1357.5 Hz becomes 13575, which fits the 16-bit
    // field.
    x->Add(9094, PILVANCALL_TONE_A_FREQ, XF(UnpackNumericDivide, PackDoubleMultiple), 10);
    x->Add(9095, PILVANCALL_TONE_B_FREQ, XF(UnpackNumericDivide, PackFreqB), 10);
    if (CurrentModelCaps().russianSupport)
        x->Add(kNameKey, PILVANCALL_NAME, XF(UnpackStringForRussianSupportAlias, PackStringForRussianSupportAlias), 0);
    else
        x->Add(kNameKey, PILVANCALL_NAME);
    return RunToneTransfer(x, doc, id, PILVANCALL_RECSET, info, NotePilvanCallLoadFaults);
}

void NotePilvanCallLoadFaults(const std::string& blockName)
{
    const CDbRecSet calls(DbPart(PILVANCALL_RECSET));
    if (!calls.Valid())
        return;
    std::vector<std::string> faults;
    auto note = [&](int r, Am_Slot_Key key) { NoteTonesFault(faults, calls, r, key); };
    const int n = calls.GetNumberOfRecords();
    for (int r = 1; r <= n; ++r) {
        const Am_Object call = calls.GetRecord(r);
        const int format = call.Get_Object(PILVANCALL_CALL_FORMAT).Get(SLOT_LIST_INDEX).AsInt();
        // The format list has two entries, counted from 1.
        if (format < 1 || format > 2)
            note(r, PILVANCALL_CALL_FORMAT);
        const double a = call.Get_Object(PILVANCALL_TONE_A_FREQ).Get(SLOT_VALUE).AsDouble();
        // Written as a negated range test so that NaN counts as a fault too.
        if (!(a >= kPilvanToneMinHz && a <= kPilvanToneMaxHz))
            note(r, PILVANCALL_TONE_A_FREQ);
        // Tone B is stored as 0 with a long tone.
        const double b = call.Get_Object(PILVANCALL_TONE_B_FREQ).Get(SLOT_VALUE).AsDouble();
        if (b != 0.0 && !(b >= kPilvanToneMinHz && b <= kPilvanToneMaxHz))
            note(r, PILVANCALL_TONE_B_FREQ);
    }
    NoteLoadFields(blockName, faults);
}
