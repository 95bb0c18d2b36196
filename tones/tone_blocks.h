// What the blocks of the tone systems and calls share: an entry laid out
// from a table of its fields, and the end of a transfer, which judges after
// an unpack what was read.
#pragma once

#include "identity/block_xfer.h"
#include "platform/cg/cg.h"

#include <cstddef>
#include <string>

enum class ToneFieldKind { Num, Str, Char };

// One field of an entry: a number of `bits` bits, a text of `bits`
// characters or one character, starting at bit `msb` of byte `byte`.
struct ToneField {
    unsigned key;
    unsigned byte;
    unsigned bits;
    unsigned msb;
    ToneFieldKind kind = ToneFieldKind::Num;
    unsigned charType = CG_CHAR_TYPE_NIBBLE;   // of a text or a character
};

// The shape of a block of one entry per record.
struct ToneBlockShape {
    BlockFmt format;
    unsigned entryBytes;
    unsigned checks;       // CcgEntryBuilder::Checks of the fields
    std::string (*name)(int id);   // the field names of the messages
};

// A one-dimensional block whose entry holds the fields of the table, added
// in its order.
CcgBlockLayout* BuildToneBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, unsigned lastArg,
                                     const ToneBlockShape& shape, const ToneField* fields, std::size_t count);
template <std::size_t N>
CcgBlockLayout* BuildToneBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, unsigned lastArg,
                                     const ToneBlockShape& shape, const ToneField (&fields)[N])
{
    return BuildToneBlockLayout(doc, id, lastArg, shape, fields, N);
}

// Runs the registrations over the record set under setKey; after an unpack
// of a block the image holds, `note` judges what was read (it gets the
// block's name).
int RunToneTransfer(CBlockTransfer& x, CudcQelDoc& doc, const CcgBlockID& id, Am_Slot_Key setKey,
                    CcgXchgInfo* info, void (*note)(const std::string& blockName));
