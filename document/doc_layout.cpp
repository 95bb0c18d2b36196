// The codeplug layout factory: the read-only and read-write regions, the
// layout of each block from the feature that owns it, block names and the
// region sizes of an identified image.
#include "document/doc_blocks.h"
#include "document/doc_commands.h"
#include "document/doc_versions.h"
#include "document/tavik_doc.h"

#include "identity/mdf_db.h"
#include "platform/win/msgbox.h"
#include "platform/win/resources.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

constexpr Am_Slot_Key kMdfPart = 4300;
constexpr Am_Slot_Key kRadCfgPart = 4100;
// A field inside the kRadCfgPart part, not a part of its own; ListIndex takes the two keys
// together.
constexpr Am_Slot_Key kKeypadCfg = 4109;

void ShowOk(const std::string& text) { win::MessageBox(text, {}, MB_OK); }

// Reads the list position currently chosen in the live database, so a block choice based on it can
// change as the database is edited.
int ListIndex(Am_Slot_Key part, Am_Slot_Key field)
{
    return DbPart(part).Get_Object(field).Get(SLOT_LIST_INDEX).AsInt();
}

// The read-write blocks, in the order the region lists them.
const CcgBlockID kRwOrder[] = {
    {1, 0}, {1, 1}, {1, 2}, {1, 3}, {3, 0}, {2, 7}, {3, 1}, {3, 2}, {1, 4}, {1, 5}, {1, 7}, {1, 6}, {2, 1}, {2, 0},
    {2, 4}, {2, 5}, {2, 6}, {4, 0}, {4, 1}, {4, 3}, {4, 2}, {4, 4}, {4, 5}, {4, 6}, {6, 2}, {6, 3}, {6, 4}, {6, 5},
    {6, 6}, {6, 0}, {2, 3}, {6, 1}, {2, 2}, {5, 0}, {5, 1}, {5, 3}, {5, 4}, {5, 5}, {5, 6}, {5, 2}, {4, 7},
};

} // namespace

// Builds the configuration, then the read-only region, then the read-write region behind it. A
// version outside 1..GetMaxVersion() yields null. The version is a signed char, so a byte such as
// 200 arrives as -56 and is refused. The finished layout passes to the caller.
CcgCpLayout* CTavikDoc::CreateCodeplugLayout(const GUID&, signed char version, unsigned char modelIndex,
                                             const std::string& configName)
{
    if (version > GetMaxVersion() || version <= 0)
        return nullptr;
    auto* config = new CcgConfigLayout(configName, 0, 0, 1);
    auto layout = std::make_unique<CcgCpLayout>(version, modelIndex, CodeplugTotalSize(), config, 2);
    // This region has to be added first: the size the layout then reports for it becomes the start
    // address of the read-write region.
    if (CcgRegionLayout* ro = BuildRoRegionLayout(version, modelIndex))
        layout->AddReadOnlyRegionLayout(ro);
    const long roSize = layout->GetReadOnlyRegionMaxSize();
    if (CcgRegionLayout* rw = BuildRwRegionLayout(version, modelIndex, roSize))
        layout->AddReadWriteRegionLayout(rw);

    // The messages below only inform: the layout is returned in each of these cases. The size
    // check sits in the last branch because it needs a read-write region to measure.
    if (!layout->HasReadOnlyRegion()) {
        ShowOk("Не задана схема области только для чтения блока параметров. Она может быть пустой, т. е. без блоков.");
    } else if (!layout->HasReadWriteRegion()) {
        ShowOk("Не задана схема области чтения и записи блока параметров. Она может быть пустой, т. е. без блоков.");
    } else {
        // The configuration must learn the region's size before it is asked whether the minimum is
        // met.
        config->SetRwRegionSize(layout->GetReadWriteRegion()->GetMaxPossibleSize());
        if (!config->IsRwRegionSizeAtLeastMinRequired()) {
            char text[64];
            std::snprintf(text, sizeof text, "Наименьший размер области чтения и записи: %d", config->RwRegionMinimumSize());
            ShowOk(text);
        }
    }
    return layout.release();
}

// Lays out blocks (0,0) and (0,1) from address 0. The end address is inclusive, so a size of 128
// gives 0..127. A bad size is reported, but the region is still built and returned.
CcgRegionLayout* CTavikDoc::BuildRoRegionLayout(int version, int modelIndex)
{
    const int size = RoRegionSize();
    if (size < 3)
        ShowOk("Размер области только для чтения должен быть не меньше 3: 2 байта на размер и 1 байт на контрольную сумму");
    if (size - 1 < 0)
        ShowOk("ОШИБКА - Начальный адрес должен быть меньше конечного");
    auto* region = new CcgRegionLayout(0, size - 1, CcgLayoutOptions(0), 1);
    for (const CcgBlockID id : {CcgBlockID(0, 0), CcgBlockID(0, 1)})
        if (!region->DoesBlockExist(id))
            region->AddBlockLayout(BuildBlockLayout(id, version, modelIndex, 0));
    return region;
}

// The start address comes from the caller because this region follows the read-only one. Which
// blocks go in depends on the document's current mode, so a layout built before a mode change may
// hold a different set.
CcgRegionLayout* CTavikDoc::BuildRwRegionLayout(int version, int modelIndex, long start)
{
    const int size = RwRegionSize();
    if (size < 0)
        ShowOk("Размер области чтения и записи не может быть отрицательным");
    // Compares the inclusive end with the start. With start 128, size 0 gives end 127 and the
    // message; size 1 gives end 128 and passes.
    if (static_cast<unsigned long>(start + size - 1) < static_cast<unsigned long>(start))
        ShowOk("ОШИБКА - Начальный адрес должен быть меньше конечного");
    auto* region = new CcgRegionLayout(start, start + size - 1, CcgLayoutOptions(0), 0);

    // The blocks of the mode, in the region's order.
    for (const CcgBlockID& id : GetRwRegionBlocks(GetDocMode()))
        if (!region->DoesBlockExist(id))
            region->AddBlockLayout(BuildBlockLayout(id, version, modelIndex, 0));
    return region;
}

// Filters kRwOrder through one predicate, so the result keeps the region's order whatever is left
// out. Normal mode asks about features in use or the model's abilities, where other modes often
// take the block outright.
std::vector<CcgBlockID> CTavikDoc::GetRwRegionBlocks(int mode)
{
    const ModelCaps& caps = CurrentModelCaps();
    const bool normal = mode == UDC_MODE_NORMAL;
    const bool all = mode == UDC_MODE_ALL_BLOCKS;
    const bool mobile = caps.portable == 0;
    const bool display = caps.displayType > 0;
    const bool noHead = ModelHasNoControlHead();
    // A model limit of exactly 1 does not count as having these blocks; the limit must be at least
    // 2.
    const bool ltr = IncludeLtrBlocks(mode) && GetModelMaxLtrPers() > 1;

    auto wanted = [&](const CcgBlockID& id) -> bool {
        const unsigned b = id.GetByteOffset(), k = id.GetBitNumber();
        switch (b * 10 + k) {
        // Each label is the byte offset times ten plus the bit number, so block (2,7) is case 27.
        // The bit numbers in kRwOrder stay below 8, which keeps two ids from sharing a label.
        case 10: case 11: case 12: case 14: case 21: case 20:
            return true;
        case 13: case 16:
            return display;
        case 30: case 27:
            return mobile;
        case 31:
            // The all-blocks mode ignores the missing control head but still requires a mobile
            // radio.
            return all ? mobile : mobile && !noHead;
        case 32:
            return normal ? caps.editModeCapable != 0 : true;
        case 15: case 17:
            // In normal mode the database choices decide, and they are not read at all when there
            // is no control head. Other modes fall through to the model capabilities below.
            if (normal)
                return !noHead && (ListIndex(kMdfPart, MDF_ERGOTYPE) >= 3 || ListIndex(kRadCfgPart, kKeypadCfg) > 1);
            return caps.micKeypadCfg > 0 || mobile;
        case 24: case 26: case 47:
            return all || !noHead;
        case 25:
            return normal ? IncludeOptnBoardBlock() : true;
        case 40:
            return normal ? IncludeCallListBlock() : display;
        case 41:
            return normal ? IncludeZuvCallBlock() : true;
        case 43:
            return normal ? IncludeDtmfCallBlock() : true;
        case 42:
            return normal ? IncludePilvanCallBlock() : true;
        case 44: case 45:
            return normal ? caps.zuvMsgStatusCapable != 0 : true;
        case 46:
            return normal ? caps.oneTouchCapable != 0 : true;
        case 62:
            if (normal)
                return HasAnySignallingSystems() && !noHead;
            // Reached outside normal mode only: the block is in for the all-blocks mode and out
            // for any other.
            return all;
        case 63:
            return normal ? IsZuvCapable() : true;
        case 64:
            return normal ? IsPilvanCapable() : true;
        case 65:
            return normal ? IsDtmfCapable() : true;
        case 66:
            return normal ? ModelIsMainErgo() : true;
        case 60: case 23:
            return IncludeCnvBlocks(mode);
        case 61:
            return IncludeCnvBlocks(mode) && display;
        case 22: case 50: case 51: case 53: case 54: case 55: case 56:
            return ltr;
        case 52:
            return ltr && display;
        }
        // An id without a case is left out silently, so a new entry in kRwOrder also needs a case
        // above.
        return false;
    };
    std::vector<CcgBlockID> blocks;
    for (const CcgBlockID& id : kRwOrder)
        if (wanted(id))
            blocks.push_back(id);
    return blocks;
}

// Finds the block's table row and calls its layout builder. A mobile radio uses the row's mobile
// builder if there is one and the common builder otherwise. An id without a row and a builder that
// returns null end alike: a message and a null result.
CcgBlockLayout* CTavikDoc::BuildBlockLayout(const CcgBlockID& id, int version, int modelIndex, unsigned lastArg)
{
    CcgBlockLayout* layout = nullptr;
    if (const DocBlockRow* row = FindDocBlock(id)) {
        const BlockLayoutFn fn = (CurrentModelCaps().portable == 0 && row->mobileLayout) ? row->mobileLayout
                                                                                          : row->layout;
        layout = fn(*this, id, version, modelIndex, lastArg);
    }
    if (!layout) {
        char text[96];
        std::snprintf(text, sizeof text, "Блок с ID ByteOffset %d, bitNum %d не поддерживается\n",
                      static_cast<int>(id.GetByteOffset()), static_cast<int>(id.GetBitNumber()));
        ShowOk(text);
    }
    return layout;
}

// Refuses in two ways that callers must tell apart: an unknown version returns null, while the
// Chinese parameter block throws the int -5. Both show their message first.
CcgCpLayout* CTavikDoc::AppCreateLayoutForUnpack(unsigned char version, unsigned char modelIndex,
                                                 const std::string& configName)
{
    if (version == kUnknownCodeplugVersion) {
        win::MessageBox(DocString(IDS_UNSUPPORTED_CP_VERSION), {}, MB_OK | MB_ICONERROR | MB_TASKMODAL);
        return nullptr;
    }
    // Bits 3..0 of byte 3 of the model properties: the language set; 3 is
    // the Chinese parameter block.
    if (ReadImageBits(*this, CcgBlockID(0, 1), 3, 3, 4) == 3) {
        win::MessageBox(kChineseBlockText, {}, MB_OK);
        throw -5;
    }
    // The cast turns bytes of 128 and above negative, and CreateCodeplugLayout then rejects them
    // with null.
    return CreateCodeplugLayout(GetCurUUID(), static_cast<signed char>(version), modelIndex, configName);
}

// A registered string wins over the text in the block table. An id with no table row gives an
// empty name.
std::string CTavikDoc::AppGetBlockName(const CcgBlockID& id) const
{
    const DocBlockRow* row = FindDocBlock(id);
    if (!row)
        return {};
    return win::HasString(row->nameId) ? win::LoadString(row->nameId) : std::string(row->name);
}

// Takes the region sizes from the loaded image and notes whether it came from a radio. The layout
// builders read these sizes, so this has to run before a layout is built for the image.
void CTavikDoc::UpdateRegionSizesFromImage()
{
    const CcgBlockID info(0, 0);
    auto byteAt = [&](unsigned byte) -> unsigned {
        unsigned index = 0;
        // A byte the image does not hold counts as 0, so an absent size field gives a total of 0
        // and a negative read-write size.
        return GetImageIndex(info, byte, index) ? GetByte(index) : 0u;
    };
    RoRegionSize() = 128;
    // High byte first: bytes 4 and 0 give 4 * 256 + 0 = 1024, which leaves 1024 - 128 = 896 for
    // the read-write region.
    CodeplugTotalSize() = static_cast<int>(byteAt(62) * 256 + byteAt(63));
    // The read-write region runs to the end of the image: an image packed
    // for this codeplug is as long as bytes 62-63 say (what the radio reads
    // and what the image's own length records).
    RwRegionSize() = CodeplugTotalSize() - RoRegionSize();
    // Must be stored before the next line reads it back to decide whether the codeplug came from a
    // radio.
    SetCallingFileType(GetQelCallingAppInfo().fileType);
    const bool fromRadio = GetCallingFileType() == kFileTypeRadio;
    SetModelCpFromRadio(fromRadio ? 1 : 0);
    if (fromRadio)
        CheckRadioFeatureMarker();
}

// Returns 1 or throws the int -6; there is no other failure value. The sizes and the file type are
// already stored in the document when it throws.
int CTavikDoc::AppReadRegionSizes()
{
    UpdateRegionSizesFromImage();
    // The size the radio information records is the image's own on every
    // road: a radio is read to that size, and a file that says otherwise is
    // damaged (saved again it would be cut or padded to the size it names).
    const size_t length = GetImage().GetSize();
    // A recorded size of 1024 with an image of 1000 bytes fails here, and so does one of 1100
    // bytes: the match must be exact.
    if (CodeplugTotalSize() != static_cast<int>(length)) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "размер, записанный в сведениях о радиостанции (%d байт), не совпадает с длиной образа (%u байт).",
                      CodeplugTotalSize(), static_cast<unsigned>(length));
        win::MessageBox(cgDamagedImageText(text), {}, MB_OK | MB_ICONERROR);
        throw -6;
    }
    return 1;
}
