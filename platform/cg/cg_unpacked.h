// The unpacked image: an image read and checked against its format, and
// split by a layout into blocks, entries and fields that the unpack functions
// read. CcgQelUpCp is the image base of a codeplug document (the hooks the
// document overrides); CcgQelUpImpData the base of export/import objects.
#pragma once

#include "platform/cg/cg_cp_layout.h"
#include "platform/cg/cg_image.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Export and import information handed with a block to the converter (the
// converter's own kinds derive from it).
class CcgXchgInfo {
public:
    virtual ~CcgXchgInfo() = default;
};

// Import map entry of a two-dimensional block: its rows belong to the records
// that the import made from the block of its first dimension.
class CcgTwoDimImportInfo : public CcgXchgInfo {
public:
    explicit CcgTwoDimImportInfo(const CcgBlockID& firstDimBlock) : m_first(firstDimBlock) {}
    const CcgBlockID& GetFirstDimBlockID() const { return m_first; }

private:
    CcgBlockID m_first;
};

// One unpacked field of an entry.
class CcgUpField {
public:
    virtual ~CcgUpField() = default;
    const CcgFieldLayout* GetLayout() const { return m_layout; }
    CcgFieldLayout::Kind GetKind() const { return m_layout->GetKind(); }
    // A numeric field's value as a signed 32-bit number; a character field's
    // code; a text field's leading decimal number (BCD digits), else 0.
    virtual int32_t GetData() const = 0;

protected:
    explicit CcgUpField(const CcgFieldLayout* layout) : m_layout(layout) {}

private:
    const CcgFieldLayout* m_layout;
};

class CcgNumField : public CcgUpField {
public:
    CcgNumField(const CcgFieldLayout* layout, uint32_t value) : CcgUpField(layout), m_value(value) {}
    int32_t GetData() const override { return static_cast<int32_t>(m_value); }
    uint32_t GetValue() const { return m_value; }

private:
    uint32_t m_value;
};

class CcgCharField : public CcgUpField {
public:
    CcgCharField(const CcgFieldLayout* layout, uint16_t value) : CcgUpField(layout), m_value(value) {}
    int32_t GetData() const override { return m_value; }
    uint16_t GetValue() const { return m_value; }

private:
    uint16_t m_value;
};

class CcgStrField : public CcgUpField {
public:
    CcgStrField(const CcgFieldLayout* layout, std::string value) : CcgUpField(layout), m_value(std::move(value)) {}
    // The text may be a password: wiped before its memory is given back.
    ~CcgStrField() override;
    int32_t GetData() const override;
    const std::string& GetValue() const { return m_value; }

private:
    std::string m_value;
};

// One entry: its fields by codeplug field key, and its raw bytes.
class CcgUpEntry {
public:
    CcgUpEntry(const CcgEntryLayout* layout, std::string raw, unsigned row, unsigned number);
    CcgUpEntry(const CcgUpEntry&) = delete;
    CcgUpEntry& operator=(const CcgUpEntry&) = delete;

    bool HasKey(unsigned key) const { return GetField(key) != nullptr; }
    // The field under the key, or null.
    const CcgUpField* GetField(unsigned key) const;
    bool Lookup(unsigned key, const CcgUpField*& field) const;

    size_t GetCount() const { return m_count; }
    const CcgUpField* GetFieldAt(size_t i) const { return m_fields[i]; }
    unsigned GetKeyAt(size_t i) const { return m_layout->GetKeyAt(i); }

    // The entry's bytes as the image held them (bits outside every field too).
    const std::string& GetRawBytes() const { return m_raw; }
    // 1-based row (two-dimensional) or record number (one-dimensional), and
    // 1-based place within the row (1 for one-dimensional blocks).
    unsigned GetRowNumber() const { return m_row; }
    unsigned GetEntryNumber() const { return m_number; }

private:
    const CcgEntryLayout* m_layout;
    // The fields live in one array per kind, each sized once (so the fields
    // keep their places), rather than in one allocation per field.
    std::vector<CcgNumField> m_nums;
    std::vector<CcgCharField> m_chars;
    std::vector<CcgStrField> m_strs;
    // In the layout's order; null when absent. Most entries hold a field or
    // a few (a character of a name is an entry): those are kept in place.
    static constexpr size_t kFewFields = 4;
    const CcgUpField* m_few[kFewFields] = {};
    std::vector<const CcgUpField*> m_many;
    const CcgUpField** m_fields = m_few;
    size_t m_count = 0;
    std::string m_raw;
    unsigned m_row;
    unsigned m_number;
};

// One unpacked block.
class CcgUpStdBlock {
public:
    CcgUpStdBlock(const CcgBlockLayout* layout, int dim, unsigned entriesPerRow);
    CcgUpStdBlock(const CcgUpStdBlock&) = delete;
    CcgUpStdBlock& operator=(const CcgUpStdBlock&) = delete;

    CcgBlockID GetBlockID() const { return m_layout->GetBlockID(); }
    const CcgBlockLayout* GetLayout() const { return m_layout; }
    int GetDim() const { return m_dim; }
    // The block's kind: 1 for a readable standard block.
    int GetStatus() const { return 1; }
    int GetBlockKind() const { return GetStatus(); }

    // Every entry (for 2-D blocks the used entries of all rows, row by row).
    size_t GetNumEntries() const { return m_entries.size(); }
    const CcgUpEntry* GetEntry(size_t i) const { return i < m_entries.size() ? m_entries[i].get() : nullptr; }
    const CcgUpEntry* GetFirstEntry() const { return GetEntry(0); }

    // 2-D: rows, the entries a row uses, and entry j (0-based) of row r (0-based).
    size_t GetNumRows() const { return m_rowStart.size(); }
    unsigned GetEntriesPerRow() const { return m_perRow; }
    size_t GetRowEntryCount(size_t row) const;
    const CcgUpEntry* GetRowEntry(size_t row, size_t j) const;

    // 2-D: row r (0-based) whole as the image held it, in the layout's row
    // size, where the bits past its used entries are not all zero (a pack
    // of the row gives them back while the row uses as many entries); null
    // for any other row, and where the image's rows have another shape than
    // the layout's.
    const std::string* GetRowBytes(size_t row) const;

    // Building (used by CcgQelUp).
    void AddEntry(std::unique_ptr<CcgUpEntry> entry) { m_entries.push_back(std::move(entry)); }
    void BeginRow() { m_rowStart.push_back(m_entries.size()); }
    void SetRowBytes(size_t row, std::string bytes);

private:
    const CcgBlockLayout* m_layout;
    int m_dim;
    unsigned m_perRow;
    std::vector<std::unique_ptr<CcgUpEntry>> m_entries;
    std::vector<size_t> m_rowStart;
    std::map<size_t, std::string> m_rowBytes;   // only the rows with bits past their entries
};

// Where a block lies in an image, as its header tells.
struct CcgImageBlockInfo {
    CcgBlockID id;
    unsigned headerAddress = 0; // 0 for blocks of the read-only region
    unsigned dataAddress = 0;
    int fmt = 0;
    int dim = 1;
    int unit = 0;
    unsigned count = 0;         // 1-D entries, 2-D rows
    unsigned entriesPerRow = 1;
    unsigned entrySize = 0;     // in its unit
    unsigned entryBits = 0;
    std::vector<uint8_t> rowUsed;
};

class CcgQelUp {
public:
    CcgQelUp() = default;
    virtual ~CcgQelUp();
    CcgQelUp(const CcgQelUp&) = delete;
    CcgQelUp& operator=(const CcgQelUp&) = delete;

    // Takes an image and checks its format: sizes, checksums, directory,
    // block headers. On a fault the image is not kept, `error` tells why
    // (a text for the user) and the answer is false.
    bool LoadImage(std::vector<uint8_t> bytes, std::string& error);
    bool HasImage() const { return m_loaded; }

    // Splits the loaded image into unpacked blocks for the layout: every block
    // of the layout that the image holds. False, with nothing kept, when a
    // block does not fit its layout (another shape, a field reaching past its
    // entry).
    bool UnpackImage(const CcgCpLayout& layout, std::string& error);

    // The unpacked block, or null when the image does not hold it.
    const CcgUpStdBlock* GetUnpackedBlock(const CcgBlockID& id) const;
    // Image index of byte `byte` of the block's data (the first entry of a
    // one-dimensional block); false when the image holds no such byte.
    bool GetImageIndex(const CcgBlockID& id, unsigned byte, unsigned& index) const;
    bool GetImageIndex(const CcgBlockID& id, unsigned byte, int& index) const;
    // Where the image holds a block (false when it does not).
    bool GetBlockInfo(const CcgBlockID& id, CcgImageBlockInfo& info) const;
    // A block of the read-write region whole, as the image holds it: header,
    // row counts and entries up to its last byte (CcgPackedBlock::
    // FromImageBytes takes it back). False when the image holds no such block.
    bool GetBlockBytes(const CcgBlockID& id, std::vector<uint8_t>& bytes) const;

    const CcgQelImage& GetImage() const { return m_image; }
    const CcgQelImage* GetQelImage() const { return &m_image; }
    uint8_t GetByte(size_t index) const { return m_image.GetByte(index); }
    bool GetBytes(size_t start, size_t count, uint8_t* out) const { return m_image.GetBytes(start, count, out); }
    const CcgTypeControlBlock& GetTypeControlBlock() const { return m_tcb; }
    const CcgVectorBlock& GetVectorBlock() const { return m_vectors; }

    // The block's display name (the document gives it; empty by default).
    virtual std::string AppGetBlockName(const CcgBlockID& id) const;

    // Where a read-only region ends and the read-write region starts in the
    // images this object reads (a codeplug: 128 and 128).
    virtual unsigned GetMinimumStartOfRoRegion() const { return 0; }
    virtual unsigned GetMinimunSizeOfRoRegion() const { return cgfmt::kRoRegionSize; }
    virtual unsigned GetStartOfRwRegion() const { return cgfmt::kRoRegionSize; }

    // Records that an import placed from the entries of a block (record
    // numbers in entry order), so that a later block whose rows belong to
    // them finds them.
    std::vector<int>& ImportedRecords(const CcgBlockID& id) const { return m_imported[id]; }
    const std::vector<int>* FindImportedRecords(const CcgBlockID& id) const;

    // Forgets the image and the unpacked blocks.
    void ClearImage();
    // Exchanges the image and its unpacked blocks with another's.
    void SwapImage(CcgQelUp& other) noexcept;

private:
    bool ParseRoRegion(std::string& error);
    bool ParseRwRegion(std::string& error);
    std::unique_ptr<CcgUpStdBlock> UnpackBlock(const CcgBlockLayout& layout, const CcgImageBlockInfo& info,
                                               std::string& error) const;

    CcgQelImage m_image;
    bool m_loaded = false;
    CcgTypeControlBlock m_tcb;
    CcgVectorBlock m_vectors;
    std::map<CcgBlockID, CcgImageBlockInfo> m_rwBlocks;
    std::map<CcgBlockID, std::unique_ptr<CcgUpStdBlock>> m_unpacked;
    mutable std::map<CcgBlockID, std::vector<int>> m_imported;
};

// Image base of a codeplug document: the hooks through which the framework
// asks the document about an image it unpacks. Defaults are those of an
// image base that knows no radio.
class CcgQelUpCp : public CcgQelUp {
public:
    CcgQelUpCp();
    ~CcgQelUpCp() override;

    // Transfers one unpacked block into the database; nonzero on success.
    virtual int AppUnpackBlock(const CcgBlockID& id, int b, int c, CcgXchgInfo* info);
    // Identifies the loaded image: its version, or 255.
    virtual int AppGetImageVersion();
    // Reads the region sizes from the loaded image; nonzero on success.
    virtual int AppReadRegionSizes();
    // Format version of codeplug files ("03.00").
    virtual std::string AppGetFormatVersion() const;
    // Called after the database is built, before the first block is unpacked.
    virtual int AppInitToAcceptUnpackedData();
    // The layout for an image of this version and model (null refuses it; the
    // layout passes to the caller).
    virtual CcgCpLayout* AppCreateLayoutForUnpack(unsigned char version, unsigned char modelIndex,
                                                  const std::string& configName);

    // The layout the image was unpacked with (owned here).
    CcgCpLayout* GetUnpackLayout() const { return m_unpackLayout.get(); }
    void SetUnpackLayout(CcgCpLayout* layout) { m_unpackLayout.reset(layout); }

    // Version and model of the image last identified or chosen.
    unsigned char GetImageVersionByte() const { return m_versionByte; }
    void SetImageVersionByte(unsigned char v) { m_versionByte = v; }
    unsigned char GetModelIndexByte() const { return m_modelByte; }
    void SetModelIndexByte(unsigned char m) { m_modelByte = m; }

    // Checks an image and makes it ready to unpack, before anything of it
    // reaches a database: loads and checks the image, identifies it
    // (AppGetImageVersion), reads its region sizes, asks for the layout and
    // splits the image by it. A refusal the hooks did not report themselves
    // is shown as an error box; false leaves the unpacked image empty. An
    // integer thrown by AppCreateLayoutForUnpack is passed on.
    bool PrepareUnpack(std::vector<uint8_t> image, const std::string& configName, std::string* error = nullptr);
    // Unpacks every block of the layout the image holds through
    // AppUnpackBlock, read-only region first, in layout order; stops at the
    // first failure. `infos` gives a block its import information.
    bool UnpackBlocks(int b, int c, const std::map<CcgBlockID, CcgXchgInfo*>* infos = nullptr);

    // Exchanges the image, its layout, version and model with another's.
    void SwapImage(CcgQelUpCp& other) noexcept;

    // The blocks as the pack right after the load made them, for the
    // codeplug version it packed: a later pack of that version leaves out a
    // block the image did not hold while it packs the same, and keeps a block
    // the image held that the layout left out then and still leaves out.
    struct LoadedPack {
        int version = -1;                                     // -1: nothing remembered
        std::map<CcgBlockID, std::vector<uint8_t>> blocks;    // serialized, as packed then
        std::vector<CcgBlockID> layoutBlocks;                 // the pack layout's blocks then
    };
    LoadedPack& GetLoadedPack() { return m_loadedPack; }
    const LoadedPack& GetLoadedPack() const { return m_loadedPack; }
    // The read-write blocks of the loaded image, in the image's order.
    std::vector<CcgBlockID> GetImageBlockOrder() const;

private:
    LoadedPack m_loadedPack;
    std::unique_ptr<CcgCpLayout> m_unpackLayout;
    unsigned char m_versionByte = 0;
    unsigned char m_modelByte = 0;
};

// Image base of export and import objects: an image with no read-only
// region, its read-write region at 0.
class CcgQelUpImpData : public CcgQelUpCp {
public:
    unsigned GetMinimumStartOfRoRegion() const override { return 0; }
    unsigned GetMinimunSizeOfRoRegion() const override { return 0; }
    unsigned GetStartOfRwRegion() const override { return 0; }
};

// The text of a refused image, for a message box.
std::string cgDamagedImageText(const std::string& detail);
