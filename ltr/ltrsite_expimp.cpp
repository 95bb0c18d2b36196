// Export and import of one JX site (".lss" files): the export image's
// layout, its transfers and the checks of an import.
#include "ltr/ltrsite_expimp.h"

#include "common/doc_state.h"
#include "ltr/ltr.h"
#include "ltr/ltr_xfer.h"
#include "ltr/ltrsite.h"
#include "platform/udc/fh_file_handler.h"
#include "platform/win/msgbox.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// The first number is the byte offset and the second the bit number. The layout and transfer
// dispatchers below tell the two blocks apart by the bit number alone.
const CcgBlockID kRptrBlock(5, 5);
const CcgBlockID kSystemBlock(5, 6);
// A frequency is coded as a step and an increment that are meaningful only together with a base
// frequency. The receive and transmit keys alternate, so take care not to pair 9327 with 9328.
constexpr unsigned kRxStepKey = 9327, kRxIncKey = 9329, kTxStepKey = 9326, kTxIncKey = 9328;

// There is one name for the whole program, set and cleared by CLtrSiteImportFile. Two such objects
// must not overlap, because the first one destroyed clears the name for the other.
std::string g_importFileName;

std::string Format(const char* format, double a, int b = 0)
{
    char text[160];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// The result is always false, which lets an import check end with "return Refuse(...)" and hand 0
// to its caller. The file name appears in the message only while a CLtrSiteImportFile object is
// alive.
bool Refuse(const std::string& reason)
{
    const std::string file = CLtrSiteImportFile::Name();
    win::MessageBox("Сайт транкинга JX " + (file.empty() ? std::string() : "из файла «" + file + "» ") +
                        "не импортирован: " + reason,
                    {}, MB_OK | MB_ICONERROR);
    return false;
}

// The pack of the exporting codeplug's base frequency into the system entry.
TAVIK_PACK_FN(packLtrExportBase)
{
    // The value comes from the open codeplug and not from the slot that the exchange is attached
    // to.
    Am_Value_List list;
    list.Add(Am_Value(LtrBaseFreqRaw()));
    return list;
}

Am_Value_List UnpackExpImpFreq(const CcgUpEntry* entry, const cgDbXchgTransform* xform, bool rx)
{
    // The parameter is the address of m_fileBase, passed along by TransferRptrBlock. Step codes
    // count from the exporting codeplug's base, so decoding them against a different one would
    // give other frequencies. The open codeplug's base serves only when the pointer is null or the
    // value is not positive.
    const int* fileBase = xform->GetParamAsPointer<int>();
    return DecodeLtrRptrFreq(entry, xform, rx, fileBase && *fileBase > 0 ? *fileBase : LtrBaseFreqRaw());
}

// The repeater prototype's frequency field of the open codeplug.
CDbRange RepeaterFreqField(bool rx)
{
    // If the site or repeater record set is missing, an invalid range is returned, which
    // OpenCodeplugTakes treats as no limit.
    const CDbRecSet sites(DbPart(LTRSITE_RECSET));
    if (!sites.Valid())
        return CDbRange(Am_Object());
    const CDbRecSet repeaters(sites.GetPrototype().Get_Part(LTRSITE_RPTR_RECSET));
    if (!repeaters.Valid())
        return CDbRange(Am_Object());
    return CDbRange(repeaters.GetPrototype().Get_Object(rx ? LTRSITE_RPTR_RX_FREQ : LTRSITE_RPTR_TX_FREQ));
}

// Whether the open codeplug can hold a repeater frequency: its field takes it
// (the radio's band and grid) and it can be coded from its base.
bool OpenCodeplugTakes(long long hz, bool rx)
{
    // The two outputs are needed only for the call; what counts is whether the frequency can be
    // coded at all from this codeplug's base.
    int code = -1, increment = 0;
    if (!EncodeLtrFreq(hz, LtrBaseFreqRaw(), code, increment))
        return false;
    const CDbRange field = RepeaterFreqField(rx);
    // The field works in MHz while the check gets Hz, so 851012500 is tested as 851.0125.
    return !field.Valid() || field.IsValueInRange(Am_Value(static_cast<double>(hz) / 1e6)) != 0;
}

} // namespace

// This and the transmit version below differ only in the direction flag. TransferRptrBlock passes
// both on together with their names, so a renamed function needs its string changed too.
TAVIK_UNPACK_FN(unpackLtrRxFreqExpImp) { return UnpackExpImpFreq(entry, xform, true); }

TAVIK_UNPACK_FN(unpackLtrTxFreqExpImp) { return UnpackExpImpFreq(entry, xform, false); }

// ---- The import's file name ------------------------------------------------------------------------

CLtrSiteImportFile::CLtrSiteImportFile(const std::filesystem::path& path) { g_importFileName = fhPathText(path); }

// Clearing the name keeps a later refusal from naming a file whose import is already over.
CLtrSiteImportFile::~CLtrSiteImportFile() { g_importFileName.clear(); }

std::string CLtrSiteImportFile::Name() { return g_importFileName; }

// ---- The object ------------------------------------------------------------------------------------

CLTRSiteExpImp::CLTRSiteExpImp(unsigned char version, unsigned char model, CudcQelDoc* doc)
    : CudcQelExpImp(version, model, doc)
{
}

CLTRSiteExpImp::CLTRSiteExpImp() = default;

CLTRSiteExpImp::~CLTRSiteExpImp() = default;

// Without a document the base class supplies the name, so messages can still be built.
std::string CLTRSiteExpImp::AppGetBlockName(const CcgBlockID& id) const
{
    return GetDocument() ? GetDocument()->AppGetBlockName(id) : CudcQelExpImp::AppGetBlockName(id);
}

// The layout is allocated here and handed to the caller. It gets one read/write region with the
// two site blocks; finding a read-only region only shows a message, and the layout is returned all
// the same.
CcgCpLayout* CLTRSiteExpImp::AppCreateLayoutForUnpack(unsigned char version, unsigned char model,
                                                      const std::string& configName)
{
    auto* layout = new CcgCpLayout(version, model, 0xFFFF, new CcgConfigLayout(configName, 0, 1, 1), 2);
    const int roSize = layout->GetReadOnlyRegionMaxSize();
    layout->AddReadWriteRegionLayout(BuildRwRegionLayout(version, model, roSize));
    if (layout->HasReadOnlyRegion())
        win::MessageBox("Схема экспорта не может содержать область только для чтения", {}, MB_OK);
    return layout;
}

// The last argument, the read-only size worked out by the caller, is ignored.
CcgRegionLayout* CLTRSiteExpImp::BuildRwRegionLayout(unsigned char version, unsigned char model, int)
{
    auto* region = new CcgRegionLayout(0, 0xFFFF, CcgLayoutOptions(0), 0);
    // The repeater block is listed before the system block. TransferRptrBlock does not depend on
    // that order, since it brings in the system entry itself when necessary.
    for (const CcgBlockID& id : {kRptrBlock, kSystemBlock})
        if (!region->DoesBlockExist(id))
            region->AddBlockLayout(BuildBlockLayout(id, version, model, 0));
    return region;
}

CcgBlockLayout* CLTRSiteExpImp::BuildBlockLayout(const CcgBlockID& id, int version, int model, unsigned lastArg)
{
    CcgBlockLayout* layout = nullptr;
    if (id.GetBitNumber() == 5)
        layout = BuildRptrBlockLayout(id, version, model, lastArg);
    else if (id.GetBitNumber() == 6)
        layout = BuildSystemBlockLayout(id, version, model, lastArg);
    // This is reached for an unknown bit number, and also when one of the builders returned null
    // because there is no document.
    if (!layout) {
        char text[96];
        std::snprintf(text, sizeof text, "Блок с ID ByteOffset %d, bitNum %d не поддерживается\n",
                      static_cast<int>(id.GetByteOffset()), static_cast<int>(id.GetBitNumber()));
        win::MessageBox(text, {}, MB_OK);
    }
    return layout;
}

// The shared builder takes the document by reference, so a missing document has to be caught here.
CcgBlockLayout* CLTRSiteExpImp::BuildRptrBlockLayout(const CcgBlockID& id, int version, int model, unsigned lastArg)
{
    return GetDocument() ? BuildLTRSiteRptrBlockLayout(*GetDocument(), id, version, model, lastArg) : nullptr;
}

CcgBlockLayout* CLTRSiteExpImp::BuildSystemBlockLayout(const CcgBlockID& id, int version, int model,
                                                       unsigned lastArg)
{
    if (!GetDocument())
        return nullptr;
    // The radio's own entry layout is reused and only the export copy gains a field. It starts at
    // byte 7 and is 16 bits wide, so it covers bytes 7 and 8, the same two that
    // TransferSystemBlock clears after an import.
    CcgBlockLayout* layout = BuildLTRSiteSystemBlockLayout(*GetDocument(), id, version, model, lastArg);
    // The base frequency of the exporting codeplug, in the entry's two
    // unused last bytes.
    if (layout)
        layout->GetEntryLayout()->AddField(kLtrSiteExportBaseKey, new CcgNumFieldLayout(7, 16, 7));
    return layout;
}

// All checks on the file run here, before any block is transferred, and none of them writes to the
// database. A result of 1 accepts the file and 0 refuses it. On success m_fileBase is set, which
// the repeater transfer needs for decoding.
int CLTRSiteExpImp::AppInitToAcceptUnpackedData()
{
    if (!CudcQelExpImp::AppInitToAcceptUnpackedData())
        return 0;
    // Without this reset, a second import through the same object would take its site as already
    // placed and TransferSystemBlock would create no record.
    m_systemImported = false;
    for (unsigned n = 0; n < CcgBlockID::kCount; ++n) {
        // Every possible block ID is tried. The info structure is only filled to learn whether the
        // block is present; its contents are not used.
        const CcgBlockID id = CcgBlockID::FromAbsoluteBitNum(n);
        CcgImageBlockInfo info;
        if (id != kRptrBlock && id != kSystemBlock && GetBlockInfo(id, info))
            return Refuse("файл содержит блок (" + std::to_string(id.GetByteOffset()) + "," +
                          std::to_string(id.GetBitNumber()) + "), которого в файле сайта быть не может.");
    }
    const CcgUpStdBlock* system = GetUnpackedBlock(kSystemBlock);
    const CcgUpStdBlock* repeaters = GetUnpackedBlock(kRptrBlock);
    // The system block has one entry per site, and the repeater block has one row per site with
    // the repeaters as the row's entries. One site therefore means one entry and one row.
    if (!system || !repeaters || system->GetNumEntries() != 1 || repeaters->GetNumRows() != 1)
        return Refuse("файл должен содержать ровно один сайт с его ретрансляторами.");
    const std::size_t count = repeaters->GetRowEntryCount(0);
    if (count != static_cast<std::size_t>(kLtrRepeatersPerSite))
        return Refuse("в сайте " + std::to_string(count) + " ретрансляторов, а должно быть " +
                      std::to_string(kLtrRepeatersPerSite) + ".");
    // A file that carries no base frequency (the last two bytes of the
    // system entry zero, as the site file is laid out elsewhere) takes the
    // open codeplug's.
    m_fileBase = GetCgFieldValue(kLtrSiteExportBaseKey, system->GetFirstEntry());
    if (m_fileBase <= 0)
        m_fileBase = LtrBaseFreqRaw();
    // Every assigned repeater's frequencies must fit the open codeplug.
    for (std::size_t r = 0; r < count; ++r) {
        const CcgUpEntry* entry = repeaters->GetRowEntry(0, r);
        for (const bool rx : {true, false}) {
            // The unassigned mark is tested separately for each direction, so a repeater without a
            // receive frequency still has its transmit frequency checked.
            const int increment = GetCgFieldValue(rx ? kRxIncKey : kTxIncKey, entry);
            if (increment == kLtrUnassignedIncrement)
                continue;
            const int code = GetCgFieldValue(rx ? kRxStepKey : kTxStepKey, entry);
            // The file's base is used here just as in the later unpacking, so the frequency tested
            // is the one that will be stored.
            const long long hz = LtrRptrFreqHz(m_fileBase, code, increment);
            if (!OpenCodeplugTakes(hz, rx))
                return Refuse(Format(rx ? "частота приема %.4f МГц ретранслятора %d не может быть "
                                          "запрограммирована в этом радио (вне его диапазона или сетки частот)."
                                        : "частота передачи %.4f МГц ретранслятора %d не может быть "
                                          "запрограммирована в этом радио (вне его диапазона или сетки частот).",
                                     static_cast<double>(hz) / 1e6, static_cast<int>(r + 1)));
        }
    }
    return 1;
}

// A block with any other bit number is not transferred and yields 0.
int CLTRSiteExpImp::TransferBlock(const CcgBlockID& id, CcgCpLayout* layout, int opType, int, int,
                                  CcgXchgInfo* info)
{
    if (id.GetBitNumber() == 5)
        return TransferRptrBlock(id, layout, opType, info);
    if (id.GetBitNumber() == 6)
        return TransferSystemBlock(id, layout, opType, info);
    return 0;
}

// One method serves both directions, and opType decides. The export packs the repeaters of the
// site set into a two-dimensional block; the import needs an existing site record before it can
// place them.
int CLTRSiteExpImp::TransferRptrBlock(const CcgBlockID& id, CcgCpLayout* layout, int opType, CcgXchgInfo* info)
{
    m_nTransferFlag = 1;
    // The address of m_fileBase is passed, not its value, so this object has to stay alive until
    // the transfer is finished.
    const LtrFreqUnpacks freq{unpackLtrRxFreqExpImp, unpackLtrTxFreqExpImp, "unpackLtrRxFreqExpImp",
                              "unpackLtrTxFreqExpImp", reinterpret_cast<CudcXchgParam>(&m_fileBase)};
    if (!udcIsUnpackDirection(opType)) {
        const CcgBlockLayout* blockLayout = layout ? layout->GetBlockLayout(id) : nullptr;
        if (!blockLayout || !GetDocument())
            return 0;
        CudcDbToCg x(id, layout->GetPackOptions(id), blockLayout, GetDocument(), opType);
        AddLtrSiteRptrXchgs(x, freq);
        // A null block means that packing failed, and nothing is added to the pack database.
        const CcgPackedBlock* block =
            x.CreateBlockForDbObject(LTRSITE_RPTR_RECSET, 0, BLOCK_DIM_TWO, {}, LTRSITE_RECSET, 0, nullptr, info);
        return block ? AddToPackCpDb(id, block) : 0;
    }
    // The site's system entry makes the site record its repeaters go to.
    if (!m_systemImported && !TransferSystemBlock(kSystemBlock, layout, opType, m_systemInfo))
        return 0;
    CudcCgToDb x(GetUnpackedBlock(id), this, GetTransferToDbOpType(), opType);
    AddLtrSiteRptrXchgs(x, freq);
    // The inner braces limit the loading scope to the transfer itself, so it has ended before the
    // list indexes are fitted and reported. If the transfer fails, the result stays 0 and the
    // report is skipped.
    int result = 0;
    {
        // Imported receive frequencies are no edits of the user: the transmit
        // frequencies stay as stored.
        CLtrSiteLoadScope loading;
        result = x.InitDbObjectForBlock(LTRSITE_RPTR_RECSET, 0, BLOCK_DIM_TWO, {}, LTRSITE_RECSET, 0, info);
    }
    if (result)
        ReportDefaultedFields(AppGetBlockName(id),
                              FitLoadedListIndexes(CDbRecSet(DbPart(LTRSITE_RECSET)), LTRSITE_RPTR_RECSET,
                                                   {LTRSITE_RPTR_RX_REF_FREQ, LTRSITE_RPTR_TX_REF_FREQ,
                                                    LTRSITE_RPTR_CORRECTION, LTRSITE_RPTR_COMPRESSION,
                                                    LTRSITE_RPTR_EXPANSION, LTRSITE_RPTR_CHAN_BW}));
    return result;
}

// On import this may be called twice, once from TransferRptrBlock and once for the block itself.
// The first successful call creates the site, and later ones return 1 without adding another.
int CLTRSiteExpImp::TransferSystemBlock(const CcgBlockID& id, CcgCpLayout* layout, int opType, CcgXchgInfo* info)
{
    m_nTransferFlag = 1;
    if (!udcIsUnpackDirection(opType)) {
        const CcgBlockLayout* blockLayout = layout ? layout->GetBlockLayout(id) : nullptr;
        if (!blockLayout || !GetDocument())
            return 0;
        CudcDbToCg x(id, layout->GetPackOptions(id), blockLayout, GetDocument(), opType);
        AddLtrSiteSystemXchgs(x);
        // LTRSITE_AREA only gives the exchange a slot to hang on; packLtrExportBase does not read
        // it. The area itself is not replaced by this line.
        x.Add(kLtrSiteExportBaseKey, LTRSITE_AREA, nullptr, packLtrExportBase, "", "packLtrExportBase", 0);
        const CcgPackedBlock* block =
            x.CreateBlockForDbObject(LTRSITE_RECSET, 0, BLOCK_DIM_ONE, {}, 0, 0, nullptr, info);
        return block ? AddToPackCpDb(id, block) : 0;
    }
    if (m_systemImported)
        return 1;   // already placed before the repeaters
    m_systemInfo = info;
    CudcCgToDb x(GetUnpackedBlock(id), this, GetTransferToDbOpType(), opType);
    AddLtrSiteSystemXchgs(x);
    if (!x.InitDbObjectForBlock(LTRSITE_RECSET, 0, BLOCK_DIM_ONE, {}, 0, 0, info))
        return 0;
    // The flag is set only once the site record exists. After a failure it stays false, so
    // TransferRptrBlock tries again and gives up with 0 if that fails as well.
    m_systemImported = true;
    const CDbRecSet sites(DbPart(LTRSITE_RECSET));
    // The new site keeps its entry's bytes for the codeplug; the base
    // frequency is the file's, not part of the radio's entry.
    if (const std::vector<int>* made = FindImportedRecords(id))
        for (int n : *made) {
            const Am_Object site = sites.GetRecord(n);
            // Only bytes held by the site itself are changed. A record that merely inherits the
            // slot, or holds something other than a string in it, is left alone.
            const Am_Slot_Key rawKey = udcRawSlotKey(id);
            if (!site.Valid() || !site.Is_Slot_Local(rawKey) || !site.Get(rawKey).IsString())
                continue;
            // The text is copied, edited and written back. With nine bytes or more, bytes 7 and 8
            // become zero; with eight, only byte 7; an entry of seven or fewer is unchanged.
            std::string raw = site.Get(rawKey).Text();
            for (std::size_t i = 7; i < raw.size() && i < 9; ++i)
                raw[i] = 0;
            site.Set(rawKey, Am_Value(raw));
        }
    // The 0 stands where the repeater transfer passes LTRSITE_RPTR_RECSET, because these lists
    // belong to the site record and not to a nested set.
    ReportDefaultedFields(AppGetBlockName(id),
                          FitLoadedListIndexes(sites, 0,
                                               {LTRSITE_AREA, LTRSITE_DISCONNECT_WORDS, LTRSITE_DATA_DEV_NARROW,
                                                LTRSITE_DATA_DEV_WIDE}));
    return 1;
}
