/*
 * Reads a codeplug image into entries whose fields can be looked up by key. LoadImage checks the
 * read-only region, then the directory and the block headers of the read-write region, and keeps a
 * table of where the read-write blocks lie. UnpackImage matches that table against a layout and
 * cuts the blocks into entries, which GetUnpackedBlock then serves by block id. PrepareUnpack runs
 * these steps in order with the application's hooks between them, and UnpackBlocks afterwards
 * hands the unpacked blocks to AppUnpackBlock. Unpacked blocks and entries point into the layout,
 * so it has to live as long as they do.
 */
#include "platform/cg/cg_unpacked.h"

#include "platform/cg/cg_bits.h"
#include "platform/win/codepage.h"
#include "platform/win/msgbox.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// The format may use up to three %u places; arguments it does not name are ignored. The result is
// cut at 255 bytes.
std::string Fmt(const char* fmt, unsigned a = 0, unsigned b = 0, unsigned c = 0)
{
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, a, b, c);
    return buf;
}

std::string BlockText(const CcgBlockID& id) { return id.ToString(); }

// Bytes of a read-write block's entries (after its header and row counts).
uint64_t DataBytes(const CcgImageBlockInfo& info)
{
    // Two-dimensional rows are each filled up to a whole byte, one-dimensional entries run on
    // without gaps. With 3-bit entries, 2 rows of 3 take 2 * 2 = 4 bytes, while 6 entries in one
    // dimension take 18 bits, so 3 bytes.
    return info.dim == 2 ? uint64_t(info.count) * cgBytesForBits(uint64_t(info.entriesPerRow) * info.entryBits)
                         : cgBytesForBits(uint64_t(info.count) * info.entryBits);
}

} // namespace

std::string cgDamagedImageText(const std::string& detail)
{
    return "Блок параметров повреждён или имеет неизвестный формат: " + detail;
}

// ---------------------------------------------------------------------------

CcgStrField::~CcgStrField() { win::WipeText(m_value); }

// Gives the leading decimal digits as a number: "12ab" is 12, an empty text is 0.
int32_t CcgStrField::GetData() const
{
    const char* s = m_value.c_str();
    // strtol would also skip blanks and take a sign; this test makes " 12" and "-5" give 0.
    if (*s < '0' || *s > '9')
        return 0;
    return static_cast<int32_t>(std::strtol(s, nullptr, 10));
}

// Works in two passes: first it counts the fields of each kind that the raw bytes hold, then it
// reads them into one array per kind. m_fields has one slot per layout field, in layout order,
// pointing into those arrays. A memberwise copy of an entry would therefore still point into the
// source.
CcgUpEntry::CcgUpEntry(const CcgEntryLayout* layout, std::string raw, unsigned row, unsigned number)
    : m_layout(layout), m_raw(std::move(raw)), m_row(row), m_number(number)
{
    // Counted in whole bytes, so the padding of the last byte passes as held: a 12-bit entry
    // arrives as 2 bytes and counts as 16 bits. UnpackBlock compares the fields with the exact bit
    // length before it gets here.
    const size_t bits = m_raw.size() * 8;
    const auto* data = reinterpret_cast<const uint8_t*>(m_raw.data());
    const size_t count = layout->GetCount();
    // A field the entry does not hold (past its bytes) stays absent.
    auto held = [&](const CcgFieldLayout* f) { return f->GetEndBit() <= bits; };
    // An entry that holds every field (nearly all do) has the layout's
    // counts; a short one counts those it holds.
    size_t nums = layout->GetCountOf(CcgFieldLayout::kNumeric);
    size_t chars = layout->GetCountOf(CcgFieldLayout::kChar);
    size_t strs = layout->GetCountOf(CcgFieldLayout::kString);
    // With fields ending at bits 8, 16 and 24 and 2 raw bytes, the third field is neither counted
    // nor read.
    if (layout->GetMaxEndBit() > bits) {
        nums = chars = strs = 0;
        for (size_t i = 0; i < count; ++i) {
            const CcgFieldLayout* f = layout->GetFieldAt(i);
            if (!held(f))
                continue;
            switch (f->GetKind()) {
            case CcgFieldLayout::kNumeric: ++nums; break;
            case CcgFieldLayout::kString: ++strs; break;
            case CcgFieldLayout::kChar: ++chars; break;
            }
        }
    }
    // Reserved to the exact counts: no array grows below, so the pointers
    // into them stay valid.
    m_nums.reserve(nums);
    m_chars.reserve(chars);
    m_strs.reserve(strs);
    // m_many supplies the slots when there are more than kFewFields fields; otherwise m_fields
    // stays as it was set up.
    if (count > kFewFields) {
        m_many.assign(count, nullptr);
        m_fields = m_many.data();
    }
    m_count = count;
    for (size_t i = 0; i < count; ++i) {
        const CcgFieldLayout* f = layout->GetFieldAt(i);
        if (!held(f))
            continue;
        switch (f->GetKind()) {
        case CcgFieldLayout::kNumeric:
            // The address of the new element goes into the slot, which is why the reserved counts
            // must match this loop exactly. The cast is unchecked and relies on GetKind naming the
            // real layout class.
            m_fields[i] = &m_nums.emplace_back(f, static_cast<const CcgNumFieldLayout*>(f)->Read(data));
            break;
        case CcgFieldLayout::kString:
            m_fields[i] = &m_strs.emplace_back(f, static_cast<const CcgStrFieldLayout*>(f)->Read(data));
            break;
        case CcgFieldLayout::kChar:
            m_fields[i] = &m_chars.emplace_back(f, static_cast<const CcgCharFieldLayout*>(f)->Read(data));
            break;
        }
    }
}

const CcgUpField* CcgUpEntry::GetField(unsigned key) const
{
    // Null has two causes: the layout does not know the key, or the entry is too short to hold the
    // field.
    const int i = m_layout->IndexOf(key);
    return i < 0 ? nullptr : m_fields[static_cast<size_t>(i)];
}

// On false the caller's pointer has been overwritten with null; it does not keep its earlier
// value.
bool CcgUpEntry::Lookup(unsigned key, const CcgUpField*& field) const
{
    field = GetField(key);
    return field != nullptr;
}

CcgUpStdBlock::CcgUpStdBlock(const CcgBlockLayout* layout, int dim, unsigned entriesPerRow)
    : m_layout(layout), m_dim(dim), m_perRow(entriesPerRow)
{
}

// Entries of all rows lie in one array, and m_rowStart holds the index of each row's first entry.
// A row ends where the next one starts, the last at the end of the array: starts 0, 2, 2 with 5
// entries give rows of 2, 0 and 3.
size_t CcgUpStdBlock::GetRowEntryCount(size_t row) const
{
    if (row >= m_rowStart.size())
        return 0;
    const size_t end = row + 1 < m_rowStart.size() ? m_rowStart[row + 1] : m_entries.size();
    return end - m_rowStart[row];
}

const CcgUpEntry* CcgUpStdBlock::GetRowEntry(size_t row, size_t j) const
{
    // Covers a row out of range too, since its count is 0 and no j is below that.
    if (j >= GetRowEntryCount(row))
        return nullptr;
    return m_entries[m_rowStart[row] + j].get();
}

// Null when nothing was kept for the row: UnpackBlock stores a row's bytes when the row has the
// layout's shape and something other than zero bits lies past its used entries.
const std::string* CcgUpStdBlock::GetRowBytes(size_t row) const
{
    auto it = m_rowBytes.find(row);
    return it == m_rowBytes.end() ? nullptr : &it->second;
}

void CcgUpStdBlock::SetRowBytes(size_t row, std::string bytes) { m_rowBytes[row] = std::move(bytes); }

// ---------------------------------------------------------------------------

CcgQelUp::~CcgQelUp() = default;

// Drops the bytes together with everything derived from them, so no table can describe an image
// that is gone. The parse functions add to these tables and count on finding them empty.
void CcgQelUp::ClearImage()
{
    m_image.SetBytes({});
    m_loaded = false;
    m_tcb.Clear();
    m_vectors.Clear();
    m_rwBlocks.clear();
    m_unpacked.clear();
    m_imported.clear();
}

// Exchanges the same members that ClearImage resets. A member added to one belongs in the other as
// well, or two objects would end up with mixed state.
void CcgQelUp::SwapImage(CcgQelUp& other) noexcept
{
    std::swap(m_image, other.m_image);
    std::swap(m_loaded, other.m_loaded);
    std::swap(m_tcb, other.m_tcb);
    std::swap(m_vectors, other.m_vectors);
    m_rwBlocks.swap(other.m_rwBlocks);
    m_unpacked.swap(other.m_unpacked);
    m_imported.swap(other.m_imported);
}

std::string CcgQelUp::AppGetBlockName(const CcgBlockID&) const { return {}; }

const std::vector<int>* CcgQelUp::FindImportedRecords(const CcgBlockID& id) const
{
    auto it = m_imported.find(id);
    // Null says that no list is kept for the block, which differs from a list that is empty.
    return it == m_imported.end() ? nullptr : &it->second;
}

// The previous image is lost even when the new one is refused. m_loaded is set last, after both
// regions have passed.
bool CcgQelUp::LoadImage(std::vector<uint8_t> bytes, std::string& error)
{
    ClearImage();
    m_image.SetBytes(std::move(bytes));
    if (!ParseRoRegion(error) || !ParseRwRegion(error)) {
        // ParseRwRegion fills the tables as it goes, so a failure halfway leaves some blocks
        // entered; this removes them.
        ClearImage();
        return false;
    }
    m_loaded = true;
    return true;
}

bool CcgQelUp::ParseRoRegion(std::string& error)
{
    using namespace cgfmt;
    const unsigned ro = GetMinimunSizeOfRoRegion();
    // Without a read-only region there is no recorded size or checksum to compare with.
    if (ro == 0)
        return true;
    const auto& b = m_image.GetBytes();
    // The first test keeps the offset of the trailer, ro - kRoTrailerSize, from wrapping below
    // zero.
    if (ro < kRoTrailerSize || b.size() < ro) {
        error = cgDamagedImageText(Fmt("образ короче области только для чтения (%u байт).",
                                       static_cast<unsigned>(b.size())));
        return false;
    }
    unsigned sum = 0;
    for (unsigned i = 0; i < ro; ++i)
        sum += b[i];
    // The checksum byte brings the sum of the whole region to a multiple of 256. If the other
    // bytes sum to 0x1234, it has to be 0xCC, as 0x34 + 0xCC = 0x100.
    if ((sum & 0xFF) != 0) {
        error = cgDamagedImageText("неверная контрольная сумма области только для чтения.");
        return false;
    }
    // In a region of 128 bytes the size stands at offsets 125 and 126 and the checksum at 127.
    const unsigned size = cgGetBE16(b.data() + ro - kRoTrailerSize);
    if (size != b.size()) {
        error = cgDamagedImageText(Fmt("размер, записанный в образе (%u байт), не совпадает с его длиной (%u байт).",
                                       size, static_cast<unsigned>(b.size())));
        return false;
    }
    return true;
}

// Checks from the outside in: directory header, CRC, type-control block, vectors, then each
// block's header and extent. Each step reads bytes whose bounds an earlier step has checked, so
// the order matters.
bool CcgQelUp::ParseRwRegion(std::string& error)
{
    using namespace cgfmt;
    const auto& b = m_image.GetBytes();
    const size_t start = GetStartOfRwRegion();
    if (b.size() < start + kRwHeaderFixedSize) {
        error = cgDamagedImageText("образ обрывается перед каталогом блоков.");
        return false;
    }
    const uint8_t* base = b.data() + start;
    // An erased read-write region (a radio whose codeplug was never written)
    // holds no blocks.
    if (base[0] == kFiller && base[1] == kFiller)
        return true;
    if (base[0] != kRwMagic0 || base[1] != kRwMagic1) {
        error = cgDamagedImageText("нет каталога блоков.");
        return false;
    }
    if (base[2] != kDirectoryVersion) {
        error = cgDamagedImageText(Fmt("неизвестная версия каталога блоков (%u).", base[2]));
        return false;
    }
    const unsigned n = base[3];
    // Bytes in use from the start of the region, directory included; filler after them is outside
    // the CRC, and blocks may not reach into it.
    const size_t used = cgGetBE16(base + 4);
    // The fixed part plus a 2-byte vector per block: 10 blocks give 66 + 20 = 86.
    const size_t header = kRwHeaderFixedSize + 2 * size_t(n);
    // used >= header also keeps used - 10 below from wrapping.
    if (n > CcgBlockID::kCount || used < header || start + used > b.size()) {
        error = cgDamagedImageText("каталог блоков указывает за пределы образа.");
        return false;
    }
    static const uint8_t zeros[4] = {0, 0, 0, 0};
    // The CRC is taken as if its own field, bytes 6 to 9, were zero: the bytes before it, four
    // zeros, then the rest up to used, each call continuing from the last result.
    uint32_t crc = cgCrc32(base, 6);
    crc = cgCrc32(zeros, 4, crc);
    crc = cgCrc32(base + 10, used - 10, crc);
    if (crc != cgGetBE32(base + 6)) {
        error = cgDamagedImageText("неверная контрольная сумма области чтения-записи.");
        return false;
    }

    // Type-control block: each set order 1..n exactly once.
    std::vector<int> idOfOrder(n + 1, -1);
    unsigned present = 0;
    for (unsigned a = 0; a < kTypeControlSize; ++a) {
        const unsigned order = base[kTypeControlOffset + a];
        if (order == 0)
            continue;
        // The range test must come first, as idOfOrder has just n + 1 places.
        if (order > n || idOfOrder[order] >= 0) {
            error = cgDamagedImageText("каталог блоков противоречив.");
            return false;
        }
        idOfOrder[order] = static_cast<int>(a);
        m_tcb.SetSetOrder(CcgBlockID::FromAbsoluteBitNum(a), static_cast<int>(order));
        ++present;
    }
    // No order occurs twice and none exceeds n, so n of them fill all of 1..n. The loop below
    // relies on this: idOfOrder[s] is no longer -1 for any s.
    if (present != n) {
        error = cgDamagedImageText("каталог блоков противоречив.");
        return false;
    }

    // Vector block and block headers.
    std::vector<unsigned> vectors(n);
    std::vector<std::pair<size_t, size_t>> spans;
    for (unsigned s = 1; s <= n; ++s) {
        // The vector of order 3 is at 66 + 2 * 2 = 70 from the region's start. The address it
        // holds counts from the start of the image, not of the region.
        const size_t addr = cgGetBE16(base + kVectorOffset + 2 * (s - 1));
        vectors[s - 1] = static_cast<unsigned>(addr);
        const CcgBlockID id = CcgBlockID::FromAbsoluteBitNum(static_cast<unsigned>(idOfOrder[s]));
        // The header must lie behind the directory and fit whole into the used part before its
        // bytes are read.
        if (addr < start + header || addr + kBlockHeaderSize > start + used) {
            error = cgDamagedImageText("каталог указывает на блок " + BlockText(id) + " за пределами образа.");
            return false;
        }
        const uint8_t* h = b.data() + addr;
        CcgImageBlockInfo info;
        info.id = id;
        info.headerAddress = static_cast<unsigned>(addr);
        info.fmt = h[1];
        // Dimension and unit share a byte: 0x21 is two dimensions with sizes in bits.
        info.dim = h[2] >> 4;
        info.unit = h[2] & 0x0F;
        info.count = cgGetBE16(h + 3);
        info.entrySize = cgGetBE16(h + 6);
        // Unit 1 gives the size in bits, unit 0 in bytes: a size of 5 is 5 bits or 40 bits.
        info.entryBits = info.unit == 1 ? info.entrySize : info.entrySize * 8;
        // Header byte 5 depends on the dimension. In two dimensions it is the entries per row; in
        // one it repeats the low byte of the entry size, so a size of 300 (0x012C) needs 0x2C
        // there.
        if (h[0] != id.GetAbsoluteBitNum() || (info.dim != 1 && info.dim != 2) || info.unit > 1 ||
            (info.dim == 1 && h[5] != (info.entrySize & 0xFF))) {
            error = cgDamagedImageText("заголовок блока " + BlockText(id) + " не совпадает с каталогом.");
            return false;
        }
        if (!cgIsKnownBlockFmt(info.fmt)) {
            error = cgDamagedImageText("блок " + BlockText(id) + Fmt(" имеет неизвестный формат %u.", unsigned(info.fmt)));
            return false;
        }
        uint64_t dataBytes;
        size_t rowCounts = 0;
        if (info.dim == 2) {
            info.entriesPerRow = h[5];
            // One byte per row stands between header and data and tells how many entries the row
            // uses.
            rowCounts = info.count;
            dataBytes = uint64_t(info.count) * cgBytesForBits(uint64_t(info.entriesPerRow) * info.entryBits);
        } else {
            info.entriesPerRow = 1;
            dataBytes = cgBytesForBits(uint64_t(info.count) * info.entryBits);
        }
        // Needs 64 bits: 65535 rows of 255 entries of 65535 bytes come to about 1.1e12. The row
        // counts are read after this end has been checked.
        const uint64_t end = uint64_t(addr) + kBlockHeaderSize + rowCounts + dataBytes;
        if (end > start + used) {
            error = cgDamagedImageText("блок " + BlockText(id) + " выходит за пределы образа.");
            return false;
        }
        if (info.dim == 2) {
            info.rowUsed.assign(h + kBlockHeaderSize, h + kBlockHeaderSize + rowCounts);
            // The limit keeps UnpackBlock from reading a row's entries on into the following row.
            for (uint8_t u : info.rowUsed)
                if (u > info.entriesPerRow) {
                    error = cgDamagedImageText("строка блока " + BlockText(id) + " длиннее, чем допускает блок.");
                    return false;
                }
        }
        info.dataAddress = static_cast<unsigned>(addr + kBlockHeaderSize + rowCounts);
        spans.emplace_back(addr, static_cast<size_t>(end));
        m_rwBlocks[id] = std::move(info);
    }
    // Once sorted by start, comparing neighbours is enough to find any overlap. Ends are
    // exclusive: 100-120 followed by 120-140 passes, 100-120 followed by 118-140 is refused.
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); ++i)
        if (spans[i].first < spans[i - 1].second) {
            error = cgDamagedImageText("блоки образа перекрываются.");
            return false;
        }
    m_vectors.SetVectors(std::move(vectors));
    return true;
}

bool CcgQelUp::GetBlockInfo(const CcgBlockID& id, CcgImageBlockInfo& info) const
{
    auto it = m_rwBlocks.find(id);
    if (it != m_rwBlocks.end()) {
        info = it->second;
        return true;
    }
    unsigned address = 0;
    const unsigned ro = GetMinimunSizeOfRoRegion();
    if (!m_loaded || ro == 0 || !cgRoBlockAddress(id, address))
        return false;
    // A read-only block has no header to take a shape from, so id, place and a count of 1 are
    // filled in and the rest stays at its defaults.
    info = CcgImageBlockInfo();
    info.id = id;
    info.dataAddress = address;
    info.count = 1;
    return true;
}

// Copies header, row counts and data in one piece, the form CcgPackedBlock::FromImageBytes takes.
// Read-only blocks give false, as they have no header.
bool CcgQelUp::GetBlockBytes(const CcgBlockID& id, std::vector<uint8_t>& bytes) const
{
    auto it = m_rwBlocks.find(id);
    if (!m_loaded || it == m_rwBlocks.end())
        return false;
    const CcgImageBlockInfo& info = it->second;
    const uint64_t end = info.dataAddress + DataBytes(info);
    if (end > m_image.GetSize())
        return false;
    const auto& all = m_image.GetBytes();
    bytes.assign(all.begin() + info.headerAddress, all.begin() + static_cast<size_t>(end));
    return true;
}

// Cuts one block into entries after checking that its shape fits the layout. A headerAddress of 0
// marks a read-only block; read-write headers lie behind the directory and so never at 0.
std::unique_ptr<CcgUpStdBlock> CcgQelUp::UnpackBlock(const CcgBlockLayout& layout, const CcgImageBlockInfo& info,
                                                     std::string& error) const
{
    const CcgBlockID id = layout.GetBlockID();
    if (info.dim != layout.GetDim()) {
        error = cgDamagedImageText("блок " + BlockText(id) + " не соответствует разметке блока параметров.");
        return nullptr;
    }
    // A read-write block records its format; one the layout does not give
    // the block is no block of ours (saved again it would change format).
    if (info.headerAddress != 0 && info.fmt != layout.GetBlockFmt()) {
        error = cgDamagedImageText("блок " + BlockText(id) + Fmt(" имеет неизвестный формат %u.", unsigned(info.fmt)));
        return nullptr;
    }
    // An entry longer than its layout holds bytes no field describes, which a
    // save could not give back: the image is not ours to rewrite.
    if (info.headerAddress != 0 && info.entryBits > layout.GetEntrySizeInBits()) {
        error = cgDamagedImageText(Fmt("записи блока ", 0) + BlockText(id) +
                                   Fmt(" длиннее, чем предусматривает его разметка (%u бит вместо %u).",
                                       info.entryBits, static_cast<unsigned>(layout.GetEntrySizeInBits())));
        return nullptr;
    }
    const CcgEntryLayout& entry = *layout.GetEntryLayout();
    // An entry shorter than the layout's is accepted as long as it holds every field. If the last
    // field ends at bit 24 of a 32-bit layout, image entries of 24 bits pass and entries of 16
    // bits are refused.
    for (size_t i = 0; i < entry.GetCount(); ++i)
        if (entry.GetFieldAt(i)->GetEndBit() > info.entryBits) {
            error = cgDamagedImageText(Fmt("поле %u блока ", entry.GetKeyAt(i)) + BlockText(id) +
                                       " выходит за пределы записи.");
            return nullptr;
        }

    const uint8_t* data = m_image.Data() + info.dataAddress;
    const size_t bits = info.entryBits;
    const size_t entryBytes = cgBytesForBits(bits);
    auto block = std::make_unique<CcgUpStdBlock>(&layout, info.dim, info.entriesPerRow);
    // Moves an entry from any bit position to the start of its own bytes. Entry 1 of a 12-bit
    // one-dimensional block starts at bit 12, in the middle of a byte, and becomes 2 bytes whose
    // last 4 bits are 0.
    auto rawAt = [&](const uint8_t* from, size_t bitPos) {
        std::string raw(entryBytes, '\0');
        cgCopyBits(reinterpret_cast<uint8_t*>(&raw[0]), 0, from, bitPos, bits);
        return raw;
    };
    if (info.dim == 2) {
        const size_t rowBytes = cgBytesForBits(size_t(info.entriesPerRow) * bits);
        // Rows of the layout's shape keep what lies past their entries.
        const bool shaped = bits == layout.GetEntrySizeInBits() && info.entriesPerRow == layout.GetEntriesPerRow();
        for (size_t r = 0; r < info.count; ++r) {
            block->BeginRow();
            const uint8_t* row = data + r * rowBytes;
            // Row and entry numbers handed to the entry count from 1.
            for (size_t j = 0; j < info.rowUsed[r]; ++j)
                block->AddEntry(std::make_unique<CcgUpEntry>(&entry, rawAt(row, j * bits), unsigned(r + 1),
                                                             unsigned(j + 1)));
            // Looks at the bits from the end of the used entries to the end of the row, padding
            // included: with 2 of 4 12-bit entries used, bits 24 to 47. The row is kept whole, as
            // CcgPackedBlock::SetRowBase expects it.
            if (shaped && !cgBitsAreZero(row, info.rowUsed[r] * bits, rowBytes * 8))
                block->SetRowBytes(r, std::string(reinterpret_cast<const char*>(row), rowBytes));
        }
    } else {
        // In one dimension the entry's index becomes the row, and the number within the row is 1.
        for (size_t i = 0; i < info.count; ++i)
            block->AddEntry(std::make_unique<CcgUpEntry>(&entry, rawAt(data, i * bits), unsigned(i + 1), 1u));
    }
    return block;
}

// Goes by the layout's blocks: one the image lacks is skipped, and one the layout does not name
// stays in the table without being unpacked. A single failure discards all blocks unpacked so far.
bool CcgQelUp::UnpackImage(const CcgCpLayout& layout, std::string& error)
{
    m_unpacked.clear();
    if (!m_loaded) {
        error = cgDamagedImageText("нет образа.");
        return false;
    }
    const CcgRegionLayout* roRegion = layout.GetReadOnlyRegion();
    const unsigned ro = GetMinimunSizeOfRoRegion();
    for (const CcgBlockLayout* b : layout.GetAllBlocks()) {
        const CcgBlockID id = b->GetBlockID();
        CcgImageBlockInfo info;
        if (roRegion && roRegion->DoesBlockExist(id)) {
            unsigned address = 0;
            if (ro == 0 || !cgRoBlockAddress(id, address))
                continue;
            // With no header to read, the shape comes from the layout itself.
            info.id = id;
            info.dim = b->GetDim();
            info.dataAddress = address;
            info.count = 1;
            info.entryBits = b->GetEntrySizeInBits();
            // The entry must end before the size and checksum. In a 128-byte region block (0,1),
            // at 91, can take up to 34 bytes, as 91 + 34 = 125.
            if (info.dim != BLOCK_DIM_ONE || address + b->GetEntrySizeInBytes() > ro - cgfmt::kRoTrailerSize) {
                error = cgDamagedImageText("блок " + BlockText(id) + " выходит за пределы области только для чтения.");
                m_unpacked.clear();
                return false;
            }
        } else {
            auto it = m_rwBlocks.find(id);
            if (it == m_rwBlocks.end())
                continue;
            info = it->second;
        }
        std::unique_ptr<CcgUpStdBlock> up = UnpackBlock(*b, info, error);
        if (!up) {
            m_unpacked.clear();
            return false;
        }
        m_unpacked[id] = std::move(up);
    }
    return true;
}

const CcgUpStdBlock* CcgQelUp::GetUnpackedBlock(const CcgBlockID& id) const
{
    auto it = m_unpacked.find(id);
    return it == m_unpacked.end() ? nullptr : it->second.get();
}

// Turns a byte offset within a block's data into an offset in the image. For read-write blocks it
// counts from behind the header and row counts. On false the index is left unchanged.
bool CcgQelUp::GetImageIndex(const CcgBlockID& id, unsigned byte, unsigned& index) const
{
    if (!m_loaded)
        return false;
    auto it = m_rwBlocks.find(id);
    if (it != m_rwBlocks.end()) {
        const CcgImageBlockInfo& info = it->second;
        if (byte >= DataBytes(info))
            return false;
        index = info.dataAddress + byte;
        return true;
    }
    unsigned address = 0;
    const unsigned ro = GetMinimunSizeOfRoRegion();
    if (ro == 0 || !cgRoBlockAddress(id, address))
        return false;
    // A read-only block ends where its entry ends, or else where the next
    // fixed place (or the region's trailer) begins.
    unsigned limit = id == CcgBlockID(0, 0) ? cgfmt::kRoBlock01Address : ro - cgfmt::kRoTrailerSize;
    // Once unpacked, the block's real entry size narrows the limit. For (0,1) with a 20-byte entry
    // in a 128-byte region it is min(125, 111) = 111, so byte 19 gives 110 and byte 20 fails.
    if (const CcgUpStdBlock* up = GetUnpackedBlock(id))
        limit = std::min(limit, address + up->GetLayout()->GetEntrySizeInBytes());
    // The second test matters for block (0,0) in a region too short to reach address 91.
    if (address + byte >= limit || address + byte >= ro - cgfmt::kRoTrailerSize)
        return false;
    index = address + byte;
    return true;
}

bool CcgQelUp::GetImageIndex(const CcgBlockID& id, unsigned byte, int& index) const
{
    unsigned u = 0;
    if (!GetImageIndex(id, byte, u))
        return false;
    index = static_cast<int>(u);
    return true;
}

// ---------------------------------------------------------------------------

CcgQelUpCp::CcgQelUpCp() = default;
CcgQelUpCp::~CcgQelUpCp() = default;

// Zero counts as failure in UnpackBlocks, so with this default the run stops at the first unpacked
// block.
int CcgQelUpCp::AppUnpackBlock(const CcgBlockID&, int, int, CcgXchgInfo*) { return 0; }
// PrepareUnpack narrows the result to a byte; 255 is the largest value that survives.
int CcgQelUpCp::AppGetImageVersion() { return 255; }
int CcgQelUpCp::AppReadRegionSizes() { return 1; }
std::string CcgQelUpCp::AppGetFormatVersion() const { return "03.00"; }
int CcgQelUpCp::AppInitToAcceptUnpackedData() { return 1; }
// The caller takes ownership of the returned layout. Null makes PrepareUnpack refuse the image
// without a message.
CcgCpLayout* CcgQelUpCp::AppCreateLayoutForUnpack(unsigned char, unsigned char, const std::string&)
{
    return nullptr;
}

// The version and region hooks run after LoadImage, when the image bytes are in place, and the
// layout is made last because it depends on the version byte. On false neither an image nor a
// layout remains.
bool CcgQelUpCp::PrepareUnpack(std::vector<uint8_t> image, const std::string& configName, std::string* error)
{
    SetUnpackLayout(nullptr);
    m_loadedPack = LoadedPack();
    std::string why;
    // An empty text shows no message box but still goes into *error, so false with an empty error
    // means the reason was not given here.
    auto refuse = [&](const std::string& text) {
        if (!text.empty())
            win::MessageBox(text, {}, win::MB_OK | win::MB_ICONERROR);
        if (error)
            *error = text;
        ClearImage();
        SetUnpackLayout(nullptr);
        return false;
    };
    if (!LoadImage(std::move(image), why))
        return refuse(why);
    const int version = AppGetImageVersion();
    m_versionByte = static_cast<unsigned char>(version);
    if (!AppReadRegionSizes())
        return refuse(cgDamagedImageText("размеры областей не читаются."));
    std::unique_ptr<CcgCpLayout> layout(AppCreateLayoutForUnpack(m_versionByte, m_modelByte, configName));
    if (!layout)
        return refuse({}); // the document has said why
    if (!UnpackImage(*layout, why))
        return refuse(why);
    // The unpacked blocks already point to this layout, so the same object is handed over; a copy
    // would leave them pointing at a destroyed one.
    SetUnpackLayout(layout.release());
    return true;
}

// Lists the read-write blocks by their set order, in the form cgBuildImage takes as its order
// argument, so that a rebuilt image can keep its arrangement.
std::vector<CcgBlockID> CcgQelUpCp::GetImageBlockOrder() const
{
    std::vector<std::pair<int, CcgBlockID>> ordered;
    for (unsigned a = 0; a < CcgBlockID::kCount; ++a) {
        const CcgBlockID id = CcgBlockID::FromAbsoluteBitNum(a);
        if (const int order = GetTypeControlBlock().GetSetOrder(id))
            ordered.emplace_back(order, id);
    }
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<CcgBlockID> ids;
    for (const auto& [order, id] : ordered)
        ids.push_back(id);
    return ids;
}

// The layout has to move along with the unpacked blocks, which point into it. Swapping the owning
// pointers leaves the layout objects at their addresses.
void CcgQelUpCp::SwapImage(CcgQelUpCp& other) noexcept
{
    CcgQelUp::SwapImage(other);
    std::swap(m_loadedPack, other.m_loadedPack);
    m_unpackLayout.swap(other.m_unpackLayout);
    std::swap(m_versionByte, other.m_versionByte);
    std::swap(m_modelByte, other.m_modelByte);
}

// Passes the blocks on in the layout's order, with b and c unchanged. It stops at the first hook
// that returns 0, and what earlier calls did is not undone here.
bool CcgQelUpCp::UnpackBlocks(int b, int c, const std::map<CcgBlockID, CcgXchgInfo*>* infos)
{
    const CcgCpLayout* layout = GetUnpackLayout();
    if (!layout || !AppInitToAcceptUnpackedData())
        return false;
    for (const CcgBlockLayout* block : layout->GetAllBlocks()) {
        const CcgBlockID id = block->GetBlockID();
        // The layout may name blocks that the image does not contain.
        if (!GetUnpackedBlock(id))
            continue;
        // The hook gets null both when no map was given and when the map has no entry for the
        // block.
        CcgXchgInfo* info = nullptr;
        if (infos) {
            auto it = infos->find(id);
            if (it != infos->end())
                info = it->second;
        }
        if (!AppUnpackBlock(id, b, c, info))
            return false;
    }
    return true;
}
