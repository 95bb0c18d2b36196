// Dynamic voice storage: block (2,6), one six-byte entry per message.
#include "radiocfg/block_rows.h"
#include "radiocfg/voicestor.h"

#include <iterator>

namespace {

// The second number is the byte offset and the last the width in bits: 8, 8, 16 and 16 bits at
// offsets 0, 1, 2 and 4 fill the six-byte entry.
const CgFieldRow kLayout[] = {
    {9547, 0, 7, 8}, {9548, 1, 7, 8}, {9276, 2, 7, 16}, {9277, 4, 7, 16},
};
const XchgRow kXchg[] = {
    XCHG_PLAIN(9547, VOICESTOR_DURATION),
    XCHG_PLAIN(9548, VOICESTOR_TYPE),
    XCHG_PLAIN(9276, VOICESTOR_TIME_STAMP),
    XCHG_PLAIN(9277, VOICESTOR_CALLER_ID),
};

} // namespace

CcgBlockLayout* BuildVoiceStorBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    // The layout's field keys are also the string ids of the field names, so the names are
    // registered before the layout is built.
    RegisterVoiceStorStrings();
    return BuildRowsBlockLayout(doc, id, 1, 6, kLayout, std::size(kLayout), lastArg);
}

int TransferVoiceStorBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                           CcgXchgInfo*)
{
    CBlockTransfer x(doc, id, layout, direction);
    AddXchgRows(x, kXchg, std::size(kXchg));
    return x.Run(VOICESTOR_RECSET);
}
