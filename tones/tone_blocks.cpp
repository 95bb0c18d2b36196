// The entry layouts and transfer ends of the tone blocks.
#include "tones/tone_blocks.h"

// Builds a tone block's layout from a field table and finishes its transfers, so the single blocks
// supply just their tables and registrations. The caller gets a newly allocated block that refers
// to the entry filled here. Fields are added in table order and named through the shape's name
// function, which must be ready before the call.
CcgBlockLayout* BuildToneBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, unsigned lastArg,
                                     const ToneBlockShape& shape, const ToneField* fields, std::size_t count)
{
    auto* entry = new CcgEntryLayout;
    auto* block = new CcgOneDimBlockLayout(id.GetAbsoluteBitNum(), entry, shape.format, UNIT_TYPE_BYTES, 1,
                                           shape.entryBytes, doc.AppGetBlockName(id), lastArg);
    // The builder counts in bits, so a 19-byte entry gives it 152.
    CcgEntryBuilder builder(entry, shape.entryBytes * 8, id, shape.checks);
    for (std::size_t i = 0; i < count; ++i) {
        const ToneField& f = fields[i];
        CcgFieldLayout* field = nullptr;
        switch (f.kind) {
        case ToneFieldKind::Num: field = new CcgNumFieldLayout(f.byte, f.bits, f.msb); break;
        case ToneFieldKind::Str: field = new CcgStrFieldLayout(f.byte, f.msb, f.charType, f.bits); break;
        case ToneFieldKind::Char: field = new CcgCharFieldLayout(f.byte, f.msb, f.charType); break;
        }
        builder.Add(f.key, field, shape.name(static_cast<int>(f.key)));
    }
    builder.Finish();
    return block;
}

int RunToneTransfer(CBlockTransfer& x, CudcQelDoc& doc, const CcgBlockID& id, Am_Slot_Key setKey,
                    CcgXchgInfo* info, void (*note)(const std::string& blockName))
{
    const int result = x.Run(setKey, BLOCK_DIM_ONE, {}, 0, 0, info);
    // The faults are judged only after a successful unpack of a block the document really holds; a
    // pack or a failed run leaves them alone.
    if (result && x.IsUnpack() && doc.GetUnpackedBlock(id))
        note(doc.AppGetBlockName(id));
    return result;
}
