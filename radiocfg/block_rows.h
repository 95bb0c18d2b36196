// Blocks of the radio configuration written as tables: the fields of an
// entry (codeplug key, byte, most significant bit, length; or a text of
// one-byte characters) and the exchanges of a transfer (codeplug key,
// database key, the function pair or a plain copy). One loop turns each
// table into a layout or into registrations.
#pragma once

#include "identity/block_xfer.h"

#include <cstddef>

// One field of an entry: numeric (chars 0) or a text of `chars` one-byte
// characters (character type 8) starting at `byte`.
struct CgFieldRow {
    unsigned cgKey;
    unsigned byte;
    unsigned msb;
    unsigned bits;
    unsigned chars = 0;
};

// A one-dimensional block of entries of entrySize bytes named by the
// document, its fields the rows added in order through the layout checks (a
// fault is shown and the build goes on). Field names come from the string
// table.
CcgBlockLayout* BuildRowsBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int intArg, unsigned entrySize,
                                     const CgFieldRow* rows, std::size_t count, unsigned lastArg);

// One exchange: a plain copy when unpack is null.
struct XchgRow {
    unsigned cgKey;
    Am_Slot_Key dbKey;
    CudcUnpackFn unpack;
    CudcPackFn pack;
    const char* unpackName;
    const char* packName;
    unsigned long param;
};
#define XCHG_PLAIN(cg, db) {cg, db, nullptr, nullptr, nullptr, nullptr, 0}
#define XCHG_FNS(cg, db, u, p, param) {cg, db, u, p, #u, #p, param}

void AddXchgRow(CBlockTransfer& x, const XchgRow& row, CudcXchgParam param);
inline void AddXchgRows(CBlockTransfer& x, const XchgRow* rows, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        AddXchgRow(x, rows[i], rows[i].param);
}
