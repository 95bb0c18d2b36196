// Control head: block (3,1), one entry of seven bytes.
#include "radiocfg/block_rows.h"
#include "radiocfg/ctrlhead.h"

#include <iterator>

namespace {

// Ties the two control head slots to their bits in the seven-byte entry. The layout rows give the
// positions and the exchange rows name the same codeplug keys, so a key changed in one table must
// change in the other.
const CgFieldRow kLayout[] = {{2627, 0, 3, 4}, {2629, 2, 2, 1}};
const XchgRow kXchg[] = {
    XCHG_FNS(2627, CTRLHEAD_KIND, unpackCtrlHeadKind, packRecCgValFromIndex, 0),
    XCHG_PLAIN(2629, CTRLHEAD_BACKLIGHT),
};

} // namespace

CcgBlockLayout* BuildCtrlHeadBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    // Must come first, because the layout builder loads each field name by its key.
    RegisterCtrlHeadStrings();
    return BuildRowsBlockLayout(doc, id, 0, 7, kLayout, std::size(kLayout), lastArg);
}

int TransferCtrlHeadBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                          CcgXchgInfo*)
{
    CBlockTransfer x(doc, id, layout, direction);
    AddXchgRows(x, kXchg, std::size(kXchg));
    return x.Run(CTRLHEAD_OBJ);
}
