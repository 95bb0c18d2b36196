// Export and import of one JX site with its twenty repeaters: the object the
// converter document's QelExport and QelImport use for ".lss" files
// (docs/formats.md, "LTR site export file"). Its image holds blocks (5,5)
// and (5,6) in one region from address 0, with the layouts of the codeplug;
// the system entry also keeps, in its two unused last bytes, the base
// frequency of the codeplug the site was exported from, so that an import
// gives the repeaters the same frequencies in a codeplug of another base. A
// file whose base bytes are zero is read with the receiving codeplug's base.
//
// An import is checked whole before anything reaches the database: only the
// two blocks, one site with exactly twenty repeaters, and
// every assigned repeater's frequencies within the receiving radio's band
// and codable from its base. A refusal names the file and leaves the
// codeplug as it was.
#pragma once

#include "common/pack_lib.h"
#include "platform/udc/udc_qel_doc.h"

#include <filesystem>
#include <string>

// Codeplug field key of the exporting codeplug's base frequency (25 kHz
// units) in the system entry of the export image.
constexpr unsigned kLtrSiteExportBaseKey = 9597;

class CLTRSiteExpImp : public CudcQelExpImp {
public:
    // Export: identification bytes 255 and 255 and the document exported.
    CLTRSiteExpImp(unsigned char version, unsigned char model, CudcQelDoc* doc);
    // Import: the document is set by the import.
    CLTRSiteExpImp();
    ~CLTRSiteExpImp() override;

    CcgCpLayout* AppCreateLayoutForUnpack(unsigned char version, unsigned char model,
                                          const std::string& configName) override;
    std::string AppGetBlockName(const CcgBlockID& id) const override;
    // The checks of an import, before the first block is unpacked.
    int AppInitToAcceptUnpackedData() override;
    int TransferBlock(const CcgBlockID& id, CcgCpLayout* layout, int opType, int b, int c,
                      CcgXchgInfo* info) override;

    CcgRegionLayout* BuildRwRegionLayout(unsigned char version, unsigned char model, int roSize);
    // (5,5) or (5,6) by the block id's bit number; any other: the message
    // "Блок с ID ByteOffset %d, bitNum %d не поддерживается" and no layout.
    CcgBlockLayout* BuildBlockLayout(const CcgBlockID& id, int version, int model, unsigned lastArg);
    CcgBlockLayout* BuildRptrBlockLayout(const CcgBlockID& id, int version, int model, unsigned lastArg);
    CcgBlockLayout* BuildSystemBlockLayout(const CcgBlockID& id, int version, int model, unsigned lastArg);
    int TransferRptrBlock(const CcgBlockID& id, CcgCpLayout* layout, int opType, CcgXchgInfo* info);
    int TransferSystemBlock(const CcgBlockID& id, CcgCpLayout* layout, int opType, CcgXchgInfo* info);

    // The exporting codeplug's base frequency (25 kHz units) read by the
    // import's checks; 0 before them.
    int GetFileBaseFreqRaw() const { return m_fileBase; }

private:
    int m_fileBase = 0;
    bool m_systemImported = false;
    CcgXchgInfo* m_systemInfo = nullptr;
};

// The file an import reads, named in the import's refusals; set by the
// import command for the length of the import.
class CLtrSiteImportFile {
public:
    explicit CLtrSiteImportFile(const std::filesystem::path& path);
    ~CLtrSiteImportFile();
    CLtrSiteImportFile(const CLtrSiteImportFile&) = delete;
    CLtrSiteImportFile& operator=(const CLtrSiteImportFile&) = delete;
    // The file's name as a cp1251 text ("" outside an import).
    static std::string Name();
};

// The frequency unpacks of an import: as unpackLtrRxFreq and unpackLtrTxFreq,
// with the base frequency of the file (the parameter points at it).
TAVIK_UNPACK_FN(unpackLtrRxFreqExpImp);
TAVIK_UNPACK_FN(unpackLtrTxFreqExpImp);
