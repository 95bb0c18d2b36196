/*
 * Holds the layout tree of a codeplug: the codeplug layout owns a configuration and up to two
 * regions, a region owns its blocks, and a block owns its entry layout. Lookups by block id go
 * through the regions, the read-only one first, and return borrowed pointers. The space map
 * combines recorded block sizes with the read-write region to tell how full that region is, so it
 * has to learn of each change of region.
 */
#include "platform/cg/cg_block_layout.h"

#include "platform/cg/cg_cp_layout.h"
#include "platform/cg/cg_image.h"

// Absolute bit 13 becomes id (1,5); a number above 55 is accepted here but leaves an id that is
// not valid. A unit other than UNIT_TYPE_BITS is stored as bytes, and a null entry becomes an
// empty layout, so GetEntryLayout has an object to return.
CcgBlockLayout::CcgBlockLayout(unsigned absBitNum, CcgEntryLayout* entry, int fmt, int unit, int intArg,
                               unsigned entrySize, const std::string& name, unsigned passThrough)
    : m_id(CcgBlockID::FromAbsoluteBitNum(absBitNum)), m_entry(entry ? entry : new CcgEntryLayout), m_fmt(fmt),
      m_unit(unit == UNIT_TYPE_BITS ? UNIT_TYPE_BITS : UNIT_TYPE_BYTES), m_intArg(intArg), m_entrySize(entrySize),
      m_name(name), m_passThrough(passThrough)
{
}

CcgOneDimBlockLayout::CcgOneDimBlockLayout(unsigned absBitNum, CcgEntryLayout* entry, int blockFmt, int unitType,
                                           int intArg, unsigned entrySize, const std::string& name,
                                           unsigned passThrough)
    : CcgBlockLayout(absBitNum, entry, blockFmt, unitType, intArg, entrySize, name, passThrough)
{
}

CcgTwoDimBlockLayout::CcgTwoDimBlockLayout(unsigned absBitNum, CcgEntryLayout* entry, int blockFmt, int unitType,
                                           int intArg, unsigned char entriesPerRow, unsigned short entrySize,
                                           const std::string& name, unsigned passThrough)
    : CcgBlockLayout(absBitNum, entry, blockFmt, unitType, intArg, entrySize, name, passThrough),
      m_entriesPerRow(entriesPerRow)
{
}

// ---------------------------------------------------------------------------

CcgRegionLayout::CcgRegionLayout(long start, long end, const CcgLayoutOptions& options, int readOnly)
    : m_start(start), m_end(end), m_options(options), m_readOnly(readOnly)
{
}

bool CcgRegionLayout::AddBlockLayout(CcgBlockLayout* block)
{
    // Ownership is taken before the checks, so a refused block is deleted on return and the caller
    // must not touch it after false.
    std::unique_ptr<CcgBlockLayout> owned(block);
    if (!block || DoesBlockExist(block->GetBlockID()))
        return false;
    m_blocks.push_back(std::move(owned));
    return true;
}

bool CcgRegionLayout::DoesBlockExist(const CcgBlockID& id) const { return GetBlockLayout(id) != nullptr; }

// The blocks are held by pointer, so a result stays good when later additions make the vector
// grow.
const CcgBlockLayout* CcgRegionLayout::GetBlockLayout(const CcgBlockID& id) const
{
    for (const auto& b : m_blocks)
        if (b->GetBlockID() == id)
            return b.get();
    return nullptr;
}

int CcgRegionLayout::GetMaxPossibleSize() const
{
    // The end address is inclusive: start 0 and end 1023 give 1024 bytes. An end before the start
    // gives 0.
    const long size = m_end - m_start + 1;
    return size > 0 ? static_cast<int>(size) : 0;
}

// ---------------------------------------------------------------------------

CcgConfigLayout::CcgConfigLayout(const std::string& name, int reserved1, int exportImage, int reserved2)
    : m_name(name), m_reserved1(reserved1), m_export(exportImage), m_reserved2(reserved2)
{
}

int CcgConfigLayout::RwRegionMinimumSize() const { return static_cast<int>(cgfmt::kRwHeaderFixedSize); }

bool CcgConfigLayout::IsRwRegionSizeAtLeastMinRequired() const { return m_rwSize >= RwRegionMinimumSize(); }

// ---------------------------------------------------------------------------

size_t CcgCpSpaceMap::GetBlockSize(const CcgBlockID& id) const
{
    // A block without a recorded size reads as 0, the same as one recorded with size 0.
    auto it = m_sizes.find(id);
    return it == m_sizes.end() ? 0 : it->second;
}

size_t CcgCpSpaceMap::GetRwUsedBytes() const
{
    size_t used = cgfmt::kRwHeaderFixedSize;
    for (const auto& [id, size] : m_sizes) {
        // Sizes of blocks outside the read-write region are left out; with no region set, every
        // recorded size counts.
        if (m_rw && !m_rw->DoesBlockExist(id))
            continue;
        // Blocks of 10 and 20 bytes add 34 to the fixed header size.
        used += size + 2; // the block and its vector
    }
    return used;
}

int CcgCpSpaceMap::GetFreeSpacePercent() const
{
    if (!m_rw || m_rw->GetMaxPossibleSize() <= 0)
        return 0;
    const double capacity = m_rw->GetMaxPossibleSize();
    const double used = static_cast<double>(GetRwUsedBytes());
    // An overfull region answers 0, never a negative percentage.
    if (used >= capacity)
        return 0;
    // The fraction is cut off: 995 used of 1000 gives 0, so 0 can also mean nearly full.
    return static_cast<int>((capacity - used) * 100.0 / capacity);
}

// ---------------------------------------------------------------------------

CcgCpLayout::CcgCpLayout(int version, int modelIndex, int totalSize, CcgConfigLayout* config, int access)
    : m_version(version), m_modelIndex(modelIndex), m_totalSize(totalSize),
      m_config(config ? config : new CcgConfigLayout("", 0, 0, 1)), m_access(access)
{
}

// The layout owns a copy, so setting the region size later leaves the caller's configuration as it
// was.
CcgCpLayout::CcgCpLayout(int version, int modelIndex, int totalSize, const CcgConfigLayout& config, int access)
    : CcgCpLayout(version, modelIndex, totalSize, new CcgConfigLayout(config), access)
{
}

// Replacing a region deletes the old one with its blocks, so block pointers taken from it earlier
// become invalid.
void CcgCpLayout::AddReadOnlyRegionLayout(CcgRegionLayout* region) { m_ro.reset(region); }

void CcgCpLayout::AddReadWriteRegionLayout(CcgRegionLayout* region)
{
    // The region, the size in the configuration and the space map's pointer must change together,
    // or the map would go on using a deleted region. Null clears the region and sets the size to
    // 0.
    m_rw.reset(region);
    m_config->SetRwRegionSize(region ? region->GetMaxPossibleSize() : 0);
    m_space.SetRwRegion(region);
}

const CcgBlockLayout* CcgCpLayout::GetBlockLayout(const CcgBlockID& id) const
{
    // AddBlockLayout refuses a repeated id only within one region; if both regions hold the id,
    // the read-only block wins.
    if (m_ro)
        if (const CcgBlockLayout* b = m_ro->GetBlockLayout(id))
            return b;
    if (m_rw)
        return m_rw->GetBlockLayout(id);
    return nullptr;
}

CcgPackOptions CcgCpLayout::GetPackOptions(const CcgBlockID& id) const
{
    CcgPackOptions options;
    // The regions are tried in the same order as in GetBlockLayout, so the options belong to the
    // block found there. An id in neither region returns the options with their defaults.
    if (m_ro && m_ro->DoesBlockExist(id)) {
        options.known = true;
        options.readOnly = true;
        options.regionFlags = m_ro->GetOptions().GetFlags();
    } else if (m_rw && m_rw->DoesBlockExist(id)) {
        options.known = true;
        options.regionFlags = m_rw->GetOptions().GetFlags();
    }
    return options;
}

std::vector<const CcgBlockLayout*> CcgCpLayout::GetAllBlocks() const
{
    std::vector<const CcgBlockLayout*> all;
    // Read-only blocks come before read-write ones, and an id held by both regions is listed
    // twice.
    for (const CcgRegionLayout* r : {m_ro.get(), m_rw.get()})
        if (r)
            for (size_t i = 0; i < r->GetBlockCount(); ++i)
                all.push_back(r->GetBlockAt(i));
    return all;
}
