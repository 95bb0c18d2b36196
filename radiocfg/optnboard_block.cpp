// Option-board data: block (2,5), one row of four-bit digits per record; the
// row length is the document's option-board digit count.
#include "radiocfg/optnboard.h"

#include "common/doc_state.h"
#include "identity/block_xfer.h"
#include "platform/win/resources.h"

// Describes the option-board block as rows of four-bit digits and moves them between the codeplug
// and the text of each record. The number is both the field key and the string id of its name, so
// layout and transfer must use the same one.
constexpr unsigned kOptnBoardDataKey = 9571;   // "Данные функциональной платы"

CcgBlockLayout* BuildOptnBoardBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    // Comes before LoadString below, which looks up a text registered here.
    RegisterOptnBoardStrings();
    auto* entry = new CcgEntryLayout;
    auto* block = new CcgTwoDimBlockLayout(id.GetAbsoluteBitNum(), entry, BLOCK_FMT_8, UNIT_TYPE_BITS, 1,
                                           OptnBoardEntryWidth(), 4, doc.AppGetBlockName(id), lastArg);
    // The builder fills the entry that the block already points to, so Finish has to run before
    // the block is returned.
    CcgEntryBuilder builder(entry, 4, id);
    builder.Add(kOptnBoardDataKey, new CcgCharFieldLayout(0, 7, 4), win::LoadString(kOptnBoardDataKey));
    builder.Finish();
    return block;
}

int TransferOptnBoardBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                           CcgXchgInfo* info)
{
    CBlockTransfer x(doc, id, layout, direction);
    x->Add(kOptnBoardDataKey, OPTNBOARD_TEXT);
    // Rows map to records of the set counting from 1.
    return x.Run(OPTNBOARD_TEXT, BLOCK_DIM_TWO, {}, OPTNBOARD_RECORDS, 1, info);
}
