// Block layouts. A one-dimensional block holds entries of one entry layout:
// one per record of a record set, or a single entry for an object. A
// two-dimensional block holds rows of a fixed number of entries: one row per
// parent record, whose entries are child records, the characters of a text
// field, or nibbles.
#pragma once

#include "platform/cg/cg_block_id.h"
#include "platform/cg/cg_entry_layout.h"

#include <memory>
#include <string>

// Block formats. 4 and 6 are one-dimensional, 8, 18, 21 and 23
// two-dimensional; the format is recorded in the image, and an image whose
// block has another format than its layout gives it is refused.
enum BlockFmt : int {
    BLOCK_FMT_4 = 4,
    BLOCK_FMT_6 = 6,
    BLOCK_FMT_8 = 8,
    BLOCK_FMT_18 = 18,
    BLOCK_FMT_21 = 21,
    BLOCK_FMT_23 = 23,
};

// Whether a format byte is one of the formats above.
inline bool cgIsKnownBlockFmt(int fmt)
{
    return fmt == BLOCK_FMT_4 || fmt == BLOCK_FMT_6 || fmt == BLOCK_FMT_8 || fmt == BLOCK_FMT_18 ||
           fmt == BLOCK_FMT_21 || fmt == BLOCK_FMT_23;
}

// Unit of the entry size: bytes, or bits (nibble entries).
enum UnitType : int {
    UNIT_TYPE_BYTES = 0,
    UNIT_TYPE_BITS = 1,
};

// Dimension of a block as the converter is told it.
enum BlockDim : int {
    BLOCK_DIM_ONE = 1,
    BLOCK_DIM_TWO = 2,
};

class CcgBlockLayout {
public:
    virtual ~CcgBlockLayout() = default;
    CcgBlockLayout(const CcgBlockLayout&) = delete;
    CcgBlockLayout& operator=(const CcgBlockLayout&) = delete;

    virtual int GetDim() const = 0;

    CcgBlockID GetBlockID() const { return m_id; }
    unsigned GetAbsoluteBitNum() const { return m_id.GetAbsoluteBitNum(); }
    CcgEntryLayout* GetEntryLayout() { return m_entry.get(); }
    const CcgEntryLayout* GetEntryLayout() const { return m_entry.get(); }
    int GetBlockFmt() const { return m_fmt; }
    int GetUnitType() const { return m_unit; }
    // The integer argument (1 for record sets as the layouts pass it); kept,
    // recorded nowhere, no behaviour.
    int GetIntArg() const { return m_intArg; }
    unsigned GetPassThrough() const { return m_passThrough; }
    const std::string& GetName() const { return m_name; }

    // Entry size in its unit, in bits and in whole bytes.
    unsigned GetEntrySize() const { return m_entrySize; }
    unsigned GetEntrySizeInBits() const { return m_unit == UNIT_TYPE_BITS ? m_entrySize : m_entrySize * 8; }
    unsigned GetEntrySizeInBytes() const { return (GetEntrySizeInBits() + 7) / 8; }
    // Entries of one row (1 for a one-dimensional block).
    virtual unsigned GetEntriesPerRow() const { return 1; }

protected:
    CcgBlockLayout(unsigned absBitNum, CcgEntryLayout* entry, int fmt, int unit, int intArg, unsigned entrySize,
                   const std::string& name, unsigned passThrough);

private:
    CcgBlockID m_id;
    std::unique_ptr<CcgEntryLayout> m_entry;
    int m_fmt;
    int m_unit;
    int m_intArg;
    unsigned m_entrySize;
    std::string m_name;
    unsigned m_passThrough;
};

class CcgOneDimBlockLayout : public CcgBlockLayout {
public:
    // The entry layout passes to the block layout (null gives an empty one).
    CcgOneDimBlockLayout(unsigned absBitNum, CcgEntryLayout* entry, int blockFmt, int unitType, int intArg,
                         unsigned entrySize, const std::string& name, unsigned passThrough = 0);

    int GetDim() const override { return BLOCK_DIM_ONE; }
};

class CcgTwoDimBlockLayout : public CcgBlockLayout {
public:
    CcgTwoDimBlockLayout(unsigned absBitNum, CcgEntryLayout* entry, int blockFmt, int unitType, int intArg,
                         unsigned char entriesPerRow, unsigned short entrySize, const std::string& name,
                         unsigned passThrough = 0);

    int GetDim() const override { return BLOCK_DIM_TWO; }
    unsigned GetEntriesPerRow() const override { return m_entriesPerRow; }

private:
    unsigned m_entriesPerRow;
};
