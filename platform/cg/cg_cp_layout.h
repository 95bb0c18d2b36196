// The codeplug layout: a read-only region and a read-write region, each an
// ordered list of block layouts, with the configuration they were built for.
#pragma once

#include "platform/cg/cg_block_layout.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CcgLayoutOptions {
public:
    explicit CcgLayoutOptions(int flags = 0) : m_flags(flags) {}
    int GetFlags() const { return m_flags; }

private:
    int m_flags;
};

class CcgRegionLayout {
public:
    // Addresses are image offsets, the end inclusive; readOnly 1 for the
    // read-only region, 0 for the read-write region.
    CcgRegionLayout(long start, long end, const CcgLayoutOptions& options, int readOnly);
    CcgRegionLayout(const CcgRegionLayout&) = delete;
    CcgRegionLayout& operator=(const CcgRegionLayout&) = delete;

    // Adds a block layout at the end and takes ownership. A null layout is
    // ignored; a second layout of an id the region holds is deleted (false).
    bool AddBlockLayout(CcgBlockLayout* block);
    bool DoesBlockExist(const CcgBlockID& id) const;
    const CcgBlockLayout* GetBlockLayout(const CcgBlockID& id) const;

    // end - start + 1, and 0 when the end lies before the start.
    int GetMaxPossibleSize() const;
    long GetStart() const { return m_start; }
    long GetEnd() const { return m_end; }
    bool IsReadOnly() const { return m_readOnly != 0; }
    const CcgLayoutOptions& GetOptions() const { return m_options; }

    size_t GetBlockCount() const { return m_blocks.size(); }
    const CcgBlockLayout* GetBlockAt(size_t i) const { return m_blocks[i].get(); }

private:
    long m_start;
    long m_end;
    CcgLayoutOptions m_options;
    int m_readOnly;
    std::vector<std::unique_ptr<CcgBlockLayout>> m_blocks;
};

class CcgConfigLayout {
public:
    // exportImage 1 for the layout of an export image (no read-only region,
    // the image as long as what it holds).
    CcgConfigLayout(const std::string& name, int reserved1, int exportImage, int reserved2);

    const std::string& GetName() const { return m_name; }
    bool IsExportImage() const { return m_export != 0; }

    // The smallest read-write region that can hold the image directory.
    int RwRegionMinimumSize() const;
    // Whether the read-write region told by SetRwRegionSize is at least that.
    bool IsRwRegionSizeAtLeastMinRequired() const;
    void SetRwRegionSize(int size) { m_rwSize = size; }

private:
    std::string m_name;
    int m_reserved1;
    int m_export;
    int m_reserved2;
    int m_rwSize = 0;
};

// What the converter needs to know of a block's place when it packs it.
struct CcgPackOptions {
    bool known = false;    // the layout holds the block
    bool readOnly = false; // it lies in the read-only region
    int regionFlags = 0;   // the region's layout options
};

// Packed size of every block, so that the free space of the read-write region
// can be told without writing an image.
class CcgCpSpaceMap {
public:
    void SetBlockSize(const CcgBlockID& id, size_t bytes) { m_sizes[id] = bytes; }
    size_t GetBlockSize(const CcgBlockID& id) const;
    void Clear() { m_sizes.clear(); }
    // Bytes the blocks of the read-write region take, with the directory.
    size_t GetRwUsedBytes() const;
    void SetRwRegion(const CcgRegionLayout* rw) { m_rw = rw; }
    // Free share of the read-write region, 0-100 (0 when there is none).
    int GetFreeSpacePercent() const;

private:
    std::map<CcgBlockID, size_t> m_sizes;
    const CcgRegionLayout* m_rw = nullptr;
};

class CcgCpLayout {
public:
    // The configuration passes to the layout (a null one gives a default).
    CcgCpLayout(int version, int modelIndex, int totalSize, CcgConfigLayout* config, int access);
    CcgCpLayout(int version, int modelIndex, int totalSize, const CcgConfigLayout& config, int access);
    CcgCpLayout(const CcgCpLayout&) = delete;
    CcgCpLayout& operator=(const CcgCpLayout&) = delete;

    // The region passes to the layout; a second region of a kind replaces the first.
    void AddReadOnlyRegionLayout(CcgRegionLayout* region);
    void AddReadWriteRegionLayout(CcgRegionLayout* region);

    bool HasReadOnlyRegion() const { return m_ro != nullptr; }
    bool HasReadWriteRegion() const { return m_rw != nullptr; }
    // Largest possible size of the read-only region; 0 when there is none.
    int GetReadOnlyRegionMaxSize() const { return m_ro ? m_ro->GetMaxPossibleSize() : 0; }
    const CcgRegionLayout* GetReadOnlyRegion() const { return m_ro.get(); }
    const CcgRegionLayout* GetReadWriteRegion() const { return m_rw.get(); }

    // The block's layout, or null when neither region holds it.
    const CcgBlockLayout* GetBlockLayout(const CcgBlockID& id) const;
    CcgPackOptions GetPackOptions(const CcgBlockID& id) const;
    CcgCpSpaceMap* GetCpSpaceMap() { return &m_space; }

    // Every block, read-only region first, each region in its order.
    std::vector<const CcgBlockLayout*> GetAllBlocks() const;

    int GetVersion() const { return m_version; }
    int GetModelIndex() const { return m_modelIndex; }
    int GetTotalSize() const { return m_totalSize; }
    int GetAccess() const { return m_access; }
    const CcgConfigLayout& GetConfig() const { return *m_config; }

private:
    int m_version;
    int m_modelIndex;
    int m_totalSize;
    std::unique_ptr<CcgConfigLayout> m_config;
    int m_access;
    std::unique_ptr<CcgRegionLayout> m_ro;
    std::unique_ptr<CcgRegionLayout> m_rw;
    CcgCpSpaceMap m_space;
};
