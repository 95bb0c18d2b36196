// Model properties: block (0,1) layout and transfer.
#include "identity/mdf_block.h"

#include "common/pack_lib.h"
#include "identity/block_xfer.h"
#include "identity/mdf_db.h"
#include "identity/model_caps.h"
#include "platform/win/resources.h"

namespace {

// Registration order of the transfer: plain copies, then the list fields,
// then the language flag.
const unsigned kPlainKeys[] = {9383, 9386,  9402,  9385,  9384,  9388,  9387,  2262,  2263, 2268,
                               9857, 2775, 57362, 57374, 57375, 57381, 57386, 9648, 9650};
const unsigned kListKeys[] = {9395, 9394, 9392, 9393, 9403, 9391, 9396, 9397,
                              9398, 9399, 2796, 9400, 9241, 9401, 9404};
constexpr unsigned kRussianKey = 57388;

// Linear search of the field table for the database slot paired with a codeplug key. A key without
// a row yields 0, which the transfer would register unchecked, so keep the key lists and the table
// in step.
Am_Slot_Key SlotOf(unsigned cgKey)
{
    std::size_t n = 0;
    const MdfFieldInfo* fields = GetMdfFields(n);
    for (std::size_t i = 0; i < n; ++i)
        if (fields[i].cgKey == cgKey)
            return fields[i].slot;
    return 0;
}

} // namespace

// Builds the layout from the same table that SlotOf searches. The version and model arguments are
// ignored; the entry length comes from ModelCpVerHasLongMdfEntry instead.
CcgBlockLayout* BuildMdfBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    const unsigned entrySize = ModelCpVerHasLongMdfEntry() ? 14 : 9;
    auto* entry = new CcgEntryLayout;
    auto* block = new CcgOneDimBlockLayout(id.GetAbsoluteBitNum(), entry, BLOCK_FMT_4, UNIT_TYPE_BYTES, 0, entrySize,
                                           doc.AppGetBlockName(id), lastArg);
    // The builder takes the entry size in bits, the block layout above in bytes: 9 bytes give 72
    // bits, 14 give 112.
    CcgEntryBuilder builder(entry, entrySize * 8, id, CcgEntryBuilder::CHECK_OUTSIDE | CcgEntryBuilder::CHECK_OVERLAP);
    std::size_t n = 0;
    const MdfFieldInfo* fields = GetMdfFields(n);
    for (std::size_t i = 0; i < n; ++i) {
        const MdfFieldInfo& f = fields[i];
        builder.Add(f.cgKey, new CcgNumFieldLayout(f.byte, f.bits, f.msb), win::LoadString(f.cgKey));
    }
    builder.Finish();
    return block;
}

// One set of registrations serves unpack, pack and survey, since only CBlockTransfer looks at the
// direction. The framework's last three values are dropped, so Run uses its defaults: a single
// dimension, no parents and no exchange info.
int TransferMdfBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                     CcgXchgInfo*)
{
    CBlockTransfer x(doc, id, layout, direction);
    for (unsigned key : kPlainKeys)
        x->Add(key, SlotOf(key));
    for (unsigned key : kListKeys)
        x->Add(key, SlotOf(key), unpackNRecCgValToIndex, packNRecCgValFromIndex, "unpackNRecCgValToIndex",
               "packNRecCgValFromIndex", 0);
    x->Add(kRussianKey, SlotOf(kRussianKey));
    return x.Run(MDF_PART);
}
