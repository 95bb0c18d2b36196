// The codeplug image and its format (docs/formats.md, "Codeplug image"):
// a read-only region with two blocks at fixed places and the image's size and
// checksum in its last three bytes, then a read-write region that begins with
// a directory (type-control block: block id -> set order; vector block: set
// order -> block address) and a CRC-32, followed by the blocks, each with a
// header that records its shape and record counts.
#pragma once

#include "platform/cg/cg_block_id.h"
#include "platform/cg/cg_cp_layout.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace cgfmt {
constexpr unsigned kRoRegionSize = 128;     // read-only region of a codeplug image
constexpr unsigned kRoTrailerSize = 3;      // image size (2 bytes) and checksum (1 byte)
constexpr unsigned kRoBlock00Address = 0;   // block (0,0)
constexpr unsigned kRoBlock01Address = 91;  // block (0,1)
constexpr uint8_t kRwMagic0 = 0x43;         // 'C'
constexpr uint8_t kRwMagic1 = 0x44;         // 'D'
constexpr uint8_t kDirectoryVersion = 1;
constexpr unsigned kTypeControlOffset = 10; // from the start of the read-write region
constexpr unsigned kTypeControlSize = CcgBlockID::kCount; // 56
constexpr unsigned kVectorOffset = kTypeControlOffset + kTypeControlSize; // 66
constexpr unsigned kRwHeaderFixedSize = kVectorOffset; // directory without vectors
constexpr unsigned kBlockHeaderSize = 8;
constexpr unsigned kMaxImageSize = 0xFFFF;
constexpr uint8_t kFiller = 0xFF; // bytes of the read-write region after the last block
} // namespace cgfmt

// CRC-32 (the common polynomial 0xEDB88320, reflected, initial and final
// value 0xFFFFFFFF), as zlib computes it.
uint32_t cgCrc32(const uint8_t* data, size_t size, uint32_t crc = 0);

// The raw image bytes.
class CcgQelImage {
public:
    CcgQelImage() = default;
    explicit CcgQelImage(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    size_t GetSize() const { return m_bytes.size(); }
    // The byte at the index; 0 beyond the image.
    uint8_t GetByte(size_t index) const { return index < m_bytes.size() ? m_bytes[index] : 0; }
    // Copies count bytes from start; false (nothing copied) when they do not
    // all lie in the image.
    bool GetBytes(size_t start, size_t count, uint8_t* out) const;
    const std::vector<uint8_t>& GetBytes() const { return m_bytes; }
    void SetBytes(std::vector<uint8_t> bytes) { m_bytes = std::move(bytes); }
    const uint8_t* Data() const { return m_bytes.data(); }

private:
    std::vector<uint8_t> m_bytes;
};

// Block id -> set order (1-based place in the vector block; 0 = absent).
class CcgTypeControlBlock {
public:
    int GetSetOrder(const CcgBlockID& id) const;
    void SetSetOrder(const CcgBlockID& id, int order);
    void Clear();

private:
    uint8_t m_order[CcgBlockID::kCount] = {};
};

// Set order -> image address of the block's header.
class CcgVectorBlock {
public:
    // The address for a set order, 0 when there is none.
    unsigned GetVector(int setOrder) const;
    int GetCount() const { return static_cast<int>(m_addr.size()); }
    void SetVectors(std::vector<unsigned> addresses) { m_addr = std::move(addresses); }
    void Clear() { m_addr.clear(); }

private:
    std::vector<unsigned> m_addr;
};

// A block made by the converter from the database, ready to be placed into
// an image. One-dimensional: its entries; two-dimensional: its rows, each
// with the number of entries it uses (the unused ones are zero bits, or
// those of the row's base).
class CcgPackedBlock {
public:
    explicit CcgPackedBlock(const CcgBlockLayout& layout);
    // A block taken whole from an image (header, row counts, entries, down to
    // the bits no entry uses): it is placed back byte for byte and is not
    // filled further. Empty when the bytes are not exactly one block: a
    // header of a known dimension and unit, rows within their length, and
    // as many bytes as the header tells.
    static std::optional<CcgPackedBlock> FromImageBytes(std::vector<uint8_t> bytes);
    // Whether the block was taken whole from an image.
    bool IsVerbatim() const { return !m_verbatim.empty(); }
    // Block format as the header records it.
    int GetBlockFmt() const { return m_fmt; }
    int GetUnitType() const { return m_unit; }
    // Entry size in its unit.
    unsigned GetEntrySize() const { return m_entrySize; }

    CcgBlockID GetBlockID() const { return m_id; }
    int GetDim() const { return m_dim; }
    unsigned GetEntrySizeInBits() const { return m_entryBits; }
    unsigned GetEntrySizeInBytes() const { return m_entryBytes; }
    unsigned GetEntriesPerRow() const { return m_perRow; }

    // One-dimensional: appends an entry holding `initial` (cut or padded with
    // zero bits to the entry) and returns its index.
    size_t AddEntry(const std::string* initial = nullptr);
    // Two-dimensional: starts a row, then appends entries to it (at most the
    // entries per row; false beyond).
    void AddRow();
    bool AddRowEntry(const std::string* initial = nullptr, size_t* index = nullptr);
    // Two-dimensional: what row `row` holds past its used entries, given as
    // the whole row (its bytes as placed in an image); without it those bits
    // are 0. False, and nothing kept, when the bytes are not one row.
    bool SetRowBase(size_t row, const std::string& bytes);

    // 1-D: the number of entries; 2-D: the number of rows.
    size_t GetCount() const { return m_dim == BLOCK_DIM_TWO ? m_used.size() : m_count; }
    size_t GetRowUsed(size_t row) const { return m_used[row]; }
    uint8_t* EntryData(size_t index) { return m_data.data() + index * m_entryBytes; }
    const uint8_t* EntryData(size_t index) const { return m_data.data() + index * m_entryBytes; }
    // Index of entry j of row r in EntryData (2-D).
    size_t RowEntryIndex(size_t row, size_t j) const { return row * m_perRow + j; }

    // Bytes the block takes in a read-write region: header, row counts, data.
    size_t GetSerializedSize() const;
    void SerializeTo(uint8_t* out) const;

private:
    CcgPackedBlock() = default;

    CcgBlockID m_id;
    int m_fmt = 0;
    int m_unit = UNIT_TYPE_BYTES;
    int m_dim = BLOCK_DIM_ONE;
    unsigned m_entrySize = 0;
    unsigned m_entryBits = 0;
    unsigned m_entryBytes = 0;
    unsigned m_perRow = 1;
    size_t m_count = 0;           // 1-D entries
    std::vector<uint8_t> m_used;  // 2-D used entries per row
    std::vector<std::string> m_rowBase; // 2-D: per row, the row's bytes past its entries come from (or empty)
    std::vector<uint8_t> m_data;  // entries, m_entryBytes each (2-D: m_perRow per row)
    std::vector<uint8_t> m_verbatim; // the whole block as an image held it, or empty
};

// Places packed blocks into an image for the layout: the read-only blocks at
// their fixed places with the size and checksum, the read-write blocks in the
// region's order behind the directory. Blocks the layout does not hold are
// left out; blocks of the layout that have no packed block are absent from
// the image. False with a message text when the blocks do not fit.
// With an order (the read-write blocks of an image read before, in its
// order), the read-write blocks keep that order, a block it does not name
// follows the block the region puts before it, and a block taken whole from
// that image (verbatim) goes in although the region does not hold it.
// With the read-only region of an image read before (as long as the
// layout's), the bytes of that region no block covers are those it held
// (the size and checksum are made anew); without it they are 0.
bool cgBuildImage(const CcgCpLayout& layout, const std::map<CcgBlockID, const CcgPackedBlock*>& blocks,
                  std::vector<uint8_t>& image, std::string& error, const std::vector<CcgBlockID>* order = nullptr,
                  const std::vector<uint8_t>* readOnlyRegion = nullptr);

// Fixed place of a block of the read-only region; false for other blocks.
bool cgRoBlockAddress(const CcgBlockID& id, unsigned& address);

// Big-endian helpers.
inline unsigned cgGetBE16(const uint8_t* p) { return (unsigned(p[0]) << 8) | p[1]; }
inline uint32_t cgGetBE32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
inline void cgPutBE16(uint8_t* p, unsigned v)
{
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}
inline void cgPutBE32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}
