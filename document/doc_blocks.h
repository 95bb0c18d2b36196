// The block table of the codeplug: the 43 block ids, each with its name, the
// function that lays it out and the function that transfers it, both of the
// feature that owns the block. (2,2) and (2,3) have one pair for portable and
// one for mobile radios. Nineteen transfers are reached through virtual
// operations of the document.
#pragma once

#include "document/tavik_doc.h"
#include "identity/block_xfer.h"

#include <cstddef>

using DocTransferMember = int (CTavikDoc::*)(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                              CcgXchgInfo* info);

struct DocBlockRow {
    unsigned byte;
    unsigned bit;
    unsigned nameId;
    const char* name;
    BlockLayoutFn layout;
    BlockLayoutFn mobileLayout;          // null: the same for both forms
    BlockTransferFn transfer;
    BlockTransferFn mobileTransfer;      // null: the same for both forms
    DocTransferMember docTransfer;       // the document's own operation, or null

    CcgBlockID Id() const { return CcgBlockID(byte, bit); }
};

const DocBlockRow* GetDocBlockTable(std::size_t& count);
// The row of a block id, or null for an id outside the table.
const DocBlockRow* FindDocBlock(const CcgBlockID& id);
