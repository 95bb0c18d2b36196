/*
 * Packs blocks and lays them out as one binary image. A CcgPackedBlock is either filled entry by
 * entry or row by row and serialized behind a header, or taken whole from image bytes by
 * FromImageBytes and written back unchanged. cgBuildImage puts the read-write blocks in order,
 * checks that they fit, fills the read-only region, and then writes the directory and the blocks.
 * Each region's checksum is worked out after the bytes it covers are in place, so a new step that
 * changes a region belongs before it.
 */
#include "platform/cg/cg_image.h"

#include "platform/cg/cg_bits.h"

#include <array>
#include <cstdio>
#include <algorithm>
#include <cstring>

namespace {

// Each entry is the remainder of one byte value under the reflected CRC-32 polynomial. For 0x80,
// seven shifts give 1 and the eighth gives 0xEDB88320.
std::array<uint32_t, 256> MakeCrcTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
        table[i] = c;
    }
    return table;
}

std::string Format(const char* fmt, unsigned a, unsigned b = 0, unsigned c = 0)
{
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, a, b, c);
    return buf;
}

} // namespace

// The value is inverted on the way in and out, so the result of one call can be passed as crc to
// continue over the next piece of data. With a size of 0 crc comes back unchanged.
uint32_t cgCrc32(const uint8_t* data, size_t size, uint32_t crc)
{
    static const std::array<uint32_t, 256> table = MakeCrcTable();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

bool CcgQelImage::GetBytes(size_t start, size_t count, uint8_t* out) const
{
    // Subtracting instead of adding start and count keeps the test free of overflow: of 10 bytes,
    // start 8 and count 3 fail because only 2 remain.
    if (start > m_bytes.size() || count > m_bytes.size() - start)
        return false;
    if (count)
        std::memcpy(out, m_bytes.data() + start, count);
    return true;
}

int CcgTypeControlBlock::GetSetOrder(const CcgBlockID& id) const
{
    const unsigned n = id.GetAbsoluteBitNum();
    // 0 means the block has no place in the set; real orders start at 1, as cgBuildImage writes
    // them.
    return id.IsValid() && n < CcgBlockID::kCount ? m_order[n] : 0;
}

void CcgTypeControlBlock::SetSetOrder(const CcgBlockID& id, int order)
{
    const unsigned n = id.GetAbsoluteBitNum();
    if (id.IsValid() && n < CcgBlockID::kCount)
        m_order[n] = static_cast<uint8_t>(order);
}

void CcgTypeControlBlock::Clear() { std::memset(m_order, 0, sizeof m_order); }

unsigned CcgVectorBlock::GetVector(int setOrder) const
{
    // Orders count from 1, so order 1 is the first address, and the 0 of an absent block yields
    // address 0.
    if (setOrder < 1 || setOrder > static_cast<int>(m_addr.size()))
        return 0;
    return m_addr[setOrder - 1];
}

// Only these two blocks have a fixed place in the read-only region; cgBuildImage refuses any other
// block there.
bool cgRoBlockAddress(const CcgBlockID& id, unsigned& address)
{
    if (id == CcgBlockID(0, 0)) {
        address = cgfmt::kRoBlock00Address;
        return true;
    }
    if (id == CcgBlockID(0, 1)) {
        address = cgfmt::kRoBlock01Address;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------

CcgPackedBlock::CcgPackedBlock(const CcgBlockLayout& layout)
    : m_id(layout.GetBlockID()), m_fmt(layout.GetBlockFmt()), m_unit(layout.GetUnitType()), m_dim(layout.GetDim()),
      m_entrySize(layout.GetEntrySize()), m_entryBits(layout.GetEntrySizeInBits()),
      m_entryBytes(layout.GetEntrySizeInBytes()), m_perRow(layout.GetEntriesPerRow())
{
}

// Accepts a block only if its header is consistent and its length is exactly what the header
// implies. The entries are not unpacked: the bytes are kept whole, and m_data stays empty.
std::optional<CcgPackedBlock> CcgPackedBlock::FromImageBytes(std::vector<uint8_t> bytes)
{
    using namespace cgfmt;
    if (bytes.size() < kBlockHeaderSize || bytes[0] > CcgBlockID::kMaxAbsoluteBitNum)
        return std::nullopt;
    const uint8_t* h = bytes.data();
    CcgPackedBlock b;
    b.m_id = CcgBlockID::FromAbsoluteBitNum(h[0]);
    b.m_fmt = h[1];
    // Dimension and unit type share a byte, the dimension in the high nibble: 0x21 gives dimension
    // 2 and unit type 1.
    b.m_dim = h[2] >> 4;
    b.m_unit = h[2] & 0x0F;
    const size_t count = cgGetBE16(h + 3);
    b.m_entrySize = cgGetBE16(h + 6);
    if ((b.m_dim != BLOCK_DIM_ONE && b.m_dim != BLOCK_DIM_TWO) ||
        (b.m_unit != UNIT_TYPE_BYTES && b.m_unit != UNIT_TYPE_BITS))
        return std::nullopt;
    b.m_entryBits = b.m_unit == UNIT_TYPE_BITS ? b.m_entrySize : b.m_entrySize * 8;
    // Rounded up to whole bytes: an entry of 12 bits takes 2 bytes in memory.
    b.m_entryBytes = (b.m_entryBits + 7) / 8;
    size_t size = kBlockHeaderSize;
    if (b.m_dim == BLOCK_DIM_TWO) {
        b.m_perRow = h[5];
        // One byte per row for its used count, then the rows, each padded to a whole byte: 3 rows
        // of 5 entries of 12 bits take 3 + 3 * 8 = 27 bytes after the header.
        size += count + count * cgBytesForBits(size_t(b.m_perRow) * b.m_entryBits);
        // The exact length is compared only further down, so the row counts must be known to be
        // present before they are copied.
        if (bytes.size() < kBlockHeaderSize + count)
            return std::nullopt;
        b.m_used.assign(h + kBlockHeaderSize, h + kBlockHeaderSize + count);
        for (uint8_t used : b.m_used)
            if (used > b.m_perRow)
                return std::nullopt;
    } else {
        // In a one-dimensional block this byte repeats the low byte of the entry size.
        if (h[5] != (b.m_entrySize & 0xFF))
            return std::nullopt;
        b.m_perRow = 1;
        b.m_count = count;
        size += cgBytesForBits(count * b.m_entryBits);
    }
    if (bytes.size() != size)
        return std::nullopt;
    // The move waits until here because h points into bytes.
    b.m_verbatim = std::move(bytes);
    return b;
}

// In memory an entry takes whole bytes even when its size is in bits; SerializeTo packs them
// together. A longer initial value is cut, a shorter one leaves zeros behind it. The resize can
// move m_data, so pointers into it do not outlive the next call.
size_t CcgPackedBlock::AddEntry(const std::string* initial)
{
    const size_t index = m_count++;
    m_data.resize(m_count * m_entryBytes, 0);
    if (initial && !initial->empty()) {
        const size_t n = initial->size() < m_entryBytes ? initial->size() : m_entryBytes;
        std::memcpy(EntryData(index), initial->data(), n);
    }
    return index;
}

void CcgPackedBlock::AddRow()
{
    m_used.push_back(0);
    // Room for the full row is taken at once, zeroed, so unused entries are 0 and every row has
    // the same length.
    m_data.resize(m_used.size() * size_t(m_perRow) * m_entryBytes, 0);
}

bool CcgPackedBlock::AddRowEntry(const std::string* initial, size_t* index)
{
    // Only the last row can grow, so a row must be filled before the next AddRow.
    if (m_used.empty() || m_used.back() >= m_perRow)
        return false;
    // The index is taken before the count goes up, so it names the new entry.
    const size_t i = RowEntryIndex(m_used.size() - 1, m_used.back());
    ++m_used.back();
    if (initial && !initial->empty()) {
        const size_t n = initial->size() < m_entryBytes ? initial->size() : m_entryBytes;
        std::memcpy(EntryData(i), initial->data(), n);
    }
    if (index)
        *index = i;
    return true;
}

// The base is a complete packed row, with its padding. SerializeTo lays the row's used entries
// over it, so the bits of the unused entries survive from the base.
bool CcgPackedBlock::SetRowBase(size_t row, const std::string& bytes)
{
    if (m_dim != BLOCK_DIM_TWO || row >= m_used.size() ||
        bytes.size() != cgBytesForBits(size_t(m_perRow) * m_entryBits))
        return false;
    if (m_rowBase.size() <= row)
        m_rowBase.resize(m_used.size());
    m_rowBase[row] = bytes;
    return true;
}

// This must agree with what SerializeTo writes, because cgBuildImage uses it both for the space
// check and to step to the next block. Ten entries of 12 bits make 120 bits, so 15 bytes after the
// header.
size_t CcgPackedBlock::GetSerializedSize() const
{
    if (IsVerbatim())
        return m_verbatim.size();
    if (m_dim == BLOCK_DIM_TWO) {
        const size_t rowBytes = cgBytesForBits(size_t(m_perRow) * m_entryBits);
        return cgfmt::kBlockHeaderSize + m_used.size() + m_used.size() * rowBytes;
    }
    return cgfmt::kBlockHeaderSize + cgBytesForBits(m_count * m_entryBits);
}

// The buffer must hold GetSerializedSize() bytes.
void CcgPackedBlock::SerializeTo(uint8_t* out) const
{
    if (IsVerbatim()) {
        std::memcpy(out, m_verbatim.data(), m_verbatim.size());
        return;
    }
    const size_t count = GetCount();
    out[0] = static_cast<uint8_t>(m_id.GetAbsoluteBitNum());
    out[1] = static_cast<uint8_t>(m_fmt);
    out[2] = static_cast<uint8_t>((m_dim << 4) | (m_unit & 0x0F));
    cgPutBE16(out + 3, static_cast<unsigned>(count));
    out[5] = static_cast<uint8_t>(m_dim == BLOCK_DIM_TWO ? m_perRow : m_entrySize);
    cgPutBE16(out + 6, m_entrySize);
    uint8_t* p = out + cgfmt::kBlockHeaderSize;
    // Entries of whole bytes look the same in memory and in the image and are copied in one go;
    // others are packed bit by bit, so 12-bit entries start at bits 0, 12, 24 and so on.
    const bool aligned = (m_entryBits % 8) == 0;
    if (m_dim == BLOCK_DIM_TWO) {
        if (!m_used.empty())   // a block of no rows has no row counts
            std::memcpy(p, m_used.data(), m_used.size());
        p += m_used.size();
        const size_t rowBytes = cgBytesForBits(size_t(m_perRow) * m_entryBits);
        for (size_t r = 0; r < count; ++r, p += rowBytes) {
            // A row with a base starts as its base, and only its used
            // entries go over it; any other row is its entries, all of
            // them (the unused ones are 0).
            const bool based = r < m_rowBase.size() && !m_rowBase[r].empty();
            const size_t entries = based ? m_used[r] : m_perRow;
            if (based)
                std::memcpy(p, m_rowBase[r].data(), rowBytes);
            else if (!aligned)
                std::memset(p, 0, rowBytes);
            if (aligned) {
                if (entries)
                    std::memcpy(p, EntryData(RowEntryIndex(r, 0)), entries * m_entryBytes);
            } else {
                for (size_t j = 0; j < entries; ++j)
                    cgCopyBits(p, j * m_entryBits, EntryData(RowEntryIndex(r, j)), 0, m_entryBits);
            }
        }
        return;
    }
    const size_t dataBytes = cgBytesForBits(m_count * m_entryBits);
    if (aligned) {
        if (dataBytes)
            std::memcpy(p, m_data.data(), dataBytes);
    } else {
        // Cleared first so that the spare bits of the last byte are 0 whatever the buffer held.
        std::memset(p, 0, dataBytes);
        for (size_t i = 0; i < m_count; ++i)
            cgCopyBits(p, i * m_entryBits, EntryData(i), 0, m_entryBits);
    }
}

// ---------------------------------------------------------------------------

namespace {

// The read-write blocks to place, in their order (see cgBuildImage).
std::vector<const CcgPackedBlock*> RwBlocksInOrder(const CcgRegionLayout* ro, const CcgRegionLayout& rw,
                                                   const std::map<CcgBlockID, const CcgPackedBlock*>& blocks,
                                                   const std::vector<CcgBlockID>* order)
{
    // The default order is the region's own, limited to blocks that have packed data.
    std::vector<CcgBlockID> ids;
    for (size_t i = 0; i < rw.GetBlockCount(); ++i) {
        const CcgBlockID id = rw.GetBlockAt(i)->GetBlockID();
        auto it = blocks.find(id);
        if (it != blocks.end() && it->second)
            ids.push_back(id);
    }
    if (order) {
        auto has = [](const std::vector<CcgBlockID>& v, const CcgBlockID& id) {
            return std::find(v.begin(), v.end(), id) != v.end();
        };
        std::vector<CcgBlockID> placed;
        // Names without data and repeated names are skipped, so no block is placed twice.
        for (const CcgBlockID& id : *order) {
            auto it = blocks.find(id);
            if (it == blocks.end() || !it->second || has(placed, id))
                continue;
            // A verbatim block that neither region lists is still placed, but only when the order
            // names it.
            const bool kept = it->second->IsVerbatim() && !(ro && ro->DoesBlockExist(id));
            if (has(ids, id) || kept)
                placed.push_back(id);
        }
        for (size_t k = 0; k < ids.size(); ++k) {
            if (has(placed, ids[k]))
                continue;
            auto at = placed.begin();
            // A block the order leaves out goes right behind its nearest predecessor in the
            // region's order, or to the front if it is the region's first. With region order A, B,
            // C and a given order C, A, the result is C, A, B.
            for (size_t j = k; j-- > 0;) {
                auto before = std::find(placed.begin(), placed.end(), ids[j]);
                if (before != placed.end()) {
                    at = before + 1;
                    break;
                }
            }
            placed.insert(at, ids[k]);
        }
        ids = std::move(placed);
    }
    std::vector<const CcgPackedBlock*> out;
    for (const CcgBlockID& id : ids)
        out.push_back(blocks.at(id));
    return out;
}

} // namespace

// On failure error holds the text. The early checks leave image as it was, but a failure in the
// read-only region leaves it partly filled, so it is to be used only when the result is true.
bool cgBuildImage(const CcgCpLayout& layout, const std::map<CcgBlockID, const CcgPackedBlock*>& blocks,
                  std::vector<uint8_t>& image, std::string& error, const std::vector<CcgBlockID>* order,
                  const std::vector<uint8_t>* readOnlyRegion)
{
    using namespace cgfmt;
    const CcgRegionLayout* ro = layout.GetReadOnlyRegion();
    const CcgRegionLayout* rw = layout.GetReadWriteRegion();
    const unsigned roSize = ro ? static_cast<unsigned>(ro->GetMaxPossibleSize()) : 0;
    if (ro && roSize < kRoTrailerSize) {
        error = "Область только для чтения меньше 3 байт.";
        return false;
    }
    // Without a read-write region the start equals the read-only size, so the next check passes.
    const long rwStart = rw ? rw->GetStart() : roSize;
    if (rwStart < static_cast<long>(roSize)) {
        error = "Область чтения-записи начинается внутри области только для чтения.";
        return false;
    }
    const size_t rwCapacity = rw ? static_cast<size_t>(rw->GetMaxPossibleSize()) : 0;

    // The read-write blocks in the region's order, and the space they take.
    std::vector<const CcgPackedBlock*> rwBlocks;
    size_t used = 0;
    if (rw) {
        rwBlocks = RwBlocksInOrder(ro, *rw, blocks, order);
        for (const CcgPackedBlock* b : rwBlocks)
            used += b->GetSerializedSize();
        // The directory grows with the number of blocks: each adds a 2-byte address to the fixed
        // part.
        used += kRwHeaderFixedSize + 2 * rwBlocks.size();
        if (used > rwCapacity) {
            error = Format("Данные не помещаются в блок параметров: нужно %u байт, доступно %u.",
                           static_cast<unsigned>(used), static_cast<unsigned>(rwCapacity));
            return false;
        }
    }
    // An export image ends with its last block; any other image covers the whole region, whose
    // unused tail is set to the filler.
    size_t length = rw ? rwStart + (layout.GetConfig().IsExportImage() ? used : rwCapacity) : roSize;
    if (length > kMaxImageSize) {
        error = Format("Образ блока параметров длиннее %u байт.", kMaxImageSize);
        return false;
    }
    image.assign(length, 0);
    if (rw && rwStart + used < length)
        std::memset(image.data() + rwStart + used, kFiller, length - rwStart - used);

    // The read-only region: what it held before, the blocks at their
    // places, then size and checksum.
    if (ro) {
        // Old content is taken over only when its size matches exactly; otherwise the bytes stay
        // 0. The trailer is left out because it is worked out anew below.
        if (readOnlyRegion && readOnlyRegion->size() == roSize)
            std::memcpy(image.data(), readOnlyRegion->data(), roSize - kRoTrailerSize);
        for (size_t i = 0; i < ro->GetBlockCount(); ++i) {
            const CcgBlockID id = ro->GetBlockAt(i)->GetBlockID();
            auto it = blocks.find(id);
            if (it == blocks.end() || !it->second)
                continue;
            const CcgPackedBlock& b = *it->second;
            unsigned address = 0;
            // Blocks here lie as bare entry bytes without a header, so nothing could tell a reader
            // of rows or of several entries. A verbatim block has no unpacked entry to copy.
            if (!cgRoBlockAddress(id, address) || b.GetDim() != BLOCK_DIM_ONE || b.GetCount() > 1 ||
                b.IsVerbatim()) {
                error = "Блок " + id.ToString() + " не может лежать в области только для чтения.";
                return false;
            }
            // The entry has to end before the trailer, which would otherwise overwrite it.
            if (address + b.GetEntrySizeInBytes() > roSize - kRoTrailerSize) {
                error = "Блок " + id.ToString() + " не помещается в область только для чтения.";
                return false;
            }
            if (b.GetCount() == 1)
                std::memcpy(image.data() + address, b.EntryData(0), b.GetEntrySizeInBytes());
        }
        // The length goes in before the sum, which covers it.
        cgPutBE16(image.data() + roSize - kRoTrailerSize, static_cast<unsigned>(length));
        unsigned sum = 0;
        for (unsigned i = 0; i + 1 < roSize; ++i)
            sum += image[i];
        // Makes all bytes of the region add up to 0 modulo 256: a sum of 0x1234 gives 0xCC, as
        // 0x34 + 0xCC = 0x100. A low byte of 0 gives 0.
        image[roSize - 1] = static_cast<uint8_t>(0x100 - (sum & 0xFF));
    }

    if (!rw)
        return true;

    // The read-write region: directory, blocks, CRC.
    uint8_t* base = image.data() + rwStart;
    base[0] = kRwMagic0;
    base[1] = kRwMagic1;
    base[2] = kDirectoryVersion;
    base[3] = static_cast<uint8_t>(rwBlocks.size());
    cgPutBE16(base + 4, static_cast<unsigned>(used));
    size_t offset = kRwHeaderFixedSize + 2 * rwBlocks.size();
    for (size_t s = 0; s < rwBlocks.size(); ++s) {
        const CcgPackedBlock& b = *rwBlocks[s];
        // The type control area is indexed by block id and holds the block's place counted from 1,
        // which leaves 0 for blocks that are absent.
        base[kTypeControlOffset + b.GetBlockID().GetAbsoluteBitNum()] = static_cast<uint8_t>(s + 1);
        // Addresses count from the start of the image, not of the region, hence rwStart.
        cgPutBE16(base + kVectorOffset + 2 * s, static_cast<unsigned>(rwStart + offset));
        b.SerializeTo(base + offset);
        offset += b.GetSerializedSize();
    }
    // The CRC is computed before it is stored, over the used bytes only; the filler does not
    // count. A check must therefore treat these four bytes as they were beforehand, still 0.
    cgPutBE32(base + 6, cgCrc32(base, used));
    return true;
}
