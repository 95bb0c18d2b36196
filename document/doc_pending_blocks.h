// Blocks of the features that are not built yet, and how the document carries
// them through unchanged.
//
// A pending feature's layout builder gives no layout and its transfer
// exchanges nothing (<folder>/<folder>_pending.cpp). So that opening a file
// or reading a radio, then saving or writing, loses none of its blocks, the
// document keeps each such block that the opened or read image holds whole
// (header, row counts and entries, exactly as they stood in the image) and
// every pack puts it back at its place in the read-write region, with the
// image's directory, sizes and checksum made right. The layouts give such a
// block a layout of the shape its header tells, without fields, and no
// "not supported" message. A new codeplug has nothing to carry.
//
// doc_pending_blocks.cpp holds the one list of pending block ids.
#pragma once

#include "platform/cg/cg.h"

#include <map>
#include <string>
#include <vector>

// Whether the block belongs to a feature that is not built yet (the button
// blocks (2,2) and (2,3) only on a mobile radio).
bool IsPendingFeatureBlock(const CcgBlockID& id);
// Every pending block id for the radio in use, in block-id order.
std::vector<CcgBlockID> GetPendingFeatureBlocks();

// A block layout of the carried block's shape (format, dimension, unit,
// entry size, entries per row) without fields, named `name`: it places the
// block in a region and lets an image holding it be split. The layout passes
// to the caller.
CcgBlockLayout* MakeCarriedBlockLayout(const CcgPackedBlock& block, const std::string& name);

// The pending blocks a document carries, each whole as its image held it,
// with the codeplug version of that image.
class CDocCarriedBlocks {
public:
    void Clear();
    bool IsEmpty() const { return m_blocks.empty(); }
    // Keeps the image's block whole; false (nothing kept) when the image
    // holds no such block of the read-write region.
    bool Take(const CcgQelUp& image, const CcgBlockID& id, int version);
    // The carried block, or null.
    const CcgPackedBlock* Find(const CcgBlockID& id) const;
    // The ids carried, in block-id order.
    std::vector<CcgBlockID> GetIds() const;
    // The codeplug version of the image the blocks came from.
    int GetVersion() const { return m_version; }

private:
    std::map<CcgBlockID, CcgPackedBlock> m_blocks;
    int m_version = 0;
};
