// The phone list: blocks (1,5) (numbers, sixteen 4-bit code characters a
// row) and (1,6) (aliases, one byte a character), each with the version row
// first and one row per entry.
#include "tones/phone.h"
#include "tones/tones.h"

#include "identity/block_xfer.h"
#include "identity/model_caps.h"

namespace {

// Lays out the two phone-list blocks and moves their rows to or from the PHONELISTCP record set.
// The two builders share one helper and differ in unit, element count and size, key and character
// type; the two transfers share another and differ in key and field. A block's layout and its
// transfer must name the field by the same key, hence the shared constants. Texts pass through
// here in codeplug form; phonelist_db.cpp converts them.
constexpr unsigned kNumberKey = 9575, kAliasKey = 9601;

CcgBlockLayout* BuildRows(const CudcQelDoc& doc, const CcgBlockID& id, unsigned lastArg, int unit, unsigned elements,
                          unsigned elementSize, unsigned key, int charType)
{
    RegisterPhoneStrings();
    auto* entry = new CcgEntryLayout;
    auto* block = new CcgTwoDimBlockLayout(id.GetAbsoluteBitNum(), entry, BLOCK_FMT_18, unit, 1,
                                           static_cast<unsigned char>(elements),
                                           static_cast<unsigned short>(elementSize), doc.AppGetBlockName(id), lastArg);
    // The entry size is wanted in bits whatever the block's unit: a 4-bit number element gives 4,
    // a 1-byte alias element gives 8.
    const unsigned bits = unit == UNIT_TYPE_BITS ? elementSize : elementSize * 8;
    CcgEntryBuilder builder(entry, bits, id);
    builder.Add(key, new CcgCharFieldLayout(0, 7, charType), PhoneString(static_cast<int>(key)));
    builder.Finish();
    return block;
}

int TransferRows(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, CcgXchgInfo* info,
                 unsigned key, Am_Slot_Key field)
{
    CBlockTransfer x(doc, id, layout, direction);
    x->Add(key, field);
    // Both blocks use the same record set, each for its own field, so a number and its alias meet
    // in one record.
    return x.Run(field, BLOCK_DIM_TWO, {}, PHONELISTCP_RECSET, 1, info);
}

} // namespace

CcgBlockLayout* BuildPhoneListNumberBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int,
                                                unsigned lastArg)
{
    // Sixteen elements of 4 bits make a row of 64 bits, or eight bytes.
    return BuildRows(doc, id, lastArg, UNIT_TYPE_BITS, 16, 4, kNumberKey, CG_CHAR_TYPE_NIBBLE);
}

CcgBlockLayout* BuildPhoneListAliasBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int,
                                               unsigned lastArg)
{
    return BuildRows(doc, id, lastArg, UNIT_TYPE_BYTES, static_cast<unsigned>(GetModelMaxAliasLen()), 1, kAliasKey,
                     CG_CHAR_TYPE_BYTE);
}

int TransferPhoneListNumberBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                                 CcgXchgInfo* info)
{
    return TransferRows(doc, id, layout, direction, info, kNumberKey, PHONELISTCP_NUMBER);
}

int TransferPhoneListAliasBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                                CcgXchgInfo* info)
{
    return TransferRows(doc, id, layout, direction, info, kAliasKey, PHONELISTCP_ALIAS);
}
