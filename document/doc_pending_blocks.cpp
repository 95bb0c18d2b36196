#include "document/doc_pending_blocks.h"

#include <algorithm>
#include <iterator>

namespace {

// The blocks whose features are not built yet; the document carries them
// through unchanged. When a feature is built, remove its block ids here
// together with its <folder>_pending.cpp file: from then on the feature's
// own layout and transfer handle them.
const CcgBlockID kPendingBlocks[] = {
    // Signalling (signalling): Zuv messages, statuses.
    {4, 4}, {4, 5},
};

} // namespace

bool IsPendingFeatureBlock(const CcgBlockID& id)
{
    return std::find(std::begin(kPendingBlocks), std::end(kPendingBlocks), id) != std::end(kPendingBlocks);
}

std::vector<CcgBlockID> GetPendingFeatureBlocks()
{
    std::vector<CcgBlockID> ids;
    for (const CcgBlockID& id : kPendingBlocks)
        ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

CcgBlockLayout* MakeCarriedBlockLayout(const CcgPackedBlock& block, const std::string& name)
{
    const unsigned key = block.GetBlockID().GetAbsoluteBitNum();
    if (block.GetDim() == BLOCK_DIM_TWO)
        return new CcgTwoDimBlockLayout(key, nullptr, block.GetBlockFmt(), block.GetUnitType(), 0,
                                        static_cast<unsigned char>(block.GetEntriesPerRow()),
                                        static_cast<unsigned short>(block.GetEntrySize()), name);
    return new CcgOneDimBlockLayout(key, nullptr, block.GetBlockFmt(), block.GetUnitType(), 0, block.GetEntrySize(),
                                    name);
}

void CDocCarriedBlocks::Clear()
{
    m_blocks.clear();
    m_version = 0;
}

bool CDocCarriedBlocks::Take(const CcgQelUp& image, const CcgBlockID& id, int version)
{
    std::vector<uint8_t> bytes;
    if (!image.GetBlockBytes(id, bytes))
        return false;
    std::optional<CcgPackedBlock> block = CcgPackedBlock::FromImageBytes(std::move(bytes));
    if (!block)
        return false; // cannot happen for a checked image: its reader holds blocks to the same rules
    m_blocks.insert_or_assign(id, std::move(*block));
    m_version = version;
    return true;
}

const CcgPackedBlock* CDocCarriedBlocks::Find(const CcgBlockID& id) const
{
    auto it = m_blocks.find(id);
    return it == m_blocks.end() ? nullptr : &it->second;
}

std::vector<CcgBlockID> CDocCarriedBlocks::GetIds() const
{
    std::vector<CcgBlockID> ids;
    for (const auto& entry : m_blocks)
        ids.push_back(entry.first);
    return ids;
}
