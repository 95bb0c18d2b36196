// Blocks written as tables.
#include "radiocfg/block_rows.h"

#include "platform/win/resources.h"

// Turns field tables into an entry layout and exchange rows into registrations on a transfer. Each
// field row becomes a numeric or text layout that the builder adds in table order, and Finish runs
// after the last row. The builder takes the entry size in bits, so an entry of 7 bytes is passed
// as 56.
CcgBlockLayout* BuildRowsBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int intArg, unsigned entrySize,
                                     const CgFieldRow* rows, std::size_t count, unsigned lastArg)
{
    auto* entry = new CcgEntryLayout;
    auto* block = new CcgOneDimBlockLayout(id.GetAbsoluteBitNum(), entry, BLOCK_FMT_4, UNIT_TYPE_BYTES, intArg,
                                           entrySize, doc.AppGetBlockName(id), lastArg);
    CcgEntryBuilder builder(entry, entrySize * 8, id);
    for (std::size_t i = 0; i < count; ++i) {
        const CgFieldRow& row = rows[i];
        // A text row leaves its bits unused, since its length comes from chars.
        CcgFieldLayout* field = row.chars > 0
                                    ? static_cast<CcgFieldLayout*>(new CcgStrFieldLayout(row.byte, row.msb, 8, row.chars))
                                    : new CcgNumFieldLayout(row.byte, row.bits, row.msb);
        builder.Add(row.cgKey, field, win::LoadString(row.cgKey));
    }
    builder.Finish();
    return block;
}

void AddXchgRow(CBlockTransfer& x, const XchgRow& row, CudcXchgParam param)
{
    // Only unpack is tested, so a pack function given without it is not registered.
    if (!row.unpack)
        x->Add(row.cgKey, row.dbKey);
    else
        x->Add(row.cgKey, row.dbKey, row.unpack, row.pack, row.unpackName, row.packName, param);
}
