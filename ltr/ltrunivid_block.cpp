// Universal-ID lists: blocks (5,3) (one row per list, one 2-byte entry per
// ID) and (5,4) (one row of alias characters per ID, lists in order).
#include "ltr/ltrunivid.h"

#include "common/doc_state.h"
#include "common/xfer_text.h"
#include "identity/block_xfer.h"
#include "identity/model_caps.h"
#include "ltr/ltr.h"
#include "ltr/ltr_resources.h"
#include "ltr/ltr_xfer.h"

namespace {

// Block (5,3): the fields of an entry, bits numbered 7..0 from the most
// significant, and the database field each goes to.
struct UnivIdField {
    unsigned byte;
    unsigned msb;
    unsigned bits;
    unsigned key;
    Am_Slot_Key slot;
};
const UnivIdField kUnivIdFields[] = {
    {0, 7, 8, 9463, LTRUNIVID_RX_ID},          // 255 off, 1 .. 250 the ID
    {1, 7, 1, 9464, LTRUNIVID_DATA_ONLY},     {1, 6, 1, 2713, LTRUNIVID_SIG_ENABLE},
    {1, 5, 1, 2714, LTRUNIVID_SIG_SQUELCH},   {1, 3, 1, 9577, LTRUNIVID_TX_INHIBIT},
    {1, 2, 1, 9457, LTRUNIVID_CALL_LIGHT},    {1, 1, 1, 9458, LTRUNIVID_TRANSPONDER},
    {1, 0, 1, 9459, LTRUNIVID_INTERCONNECT},
};
constexpr unsigned kUnivIdEntrySize = 2;
constexpr unsigned kAliasKey = 9285;   // "Имя (Псевдоним)"

} // namespace

CcgBlockLayout* BuildLTRUnivIDBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    auto* entry = new CcgEntryLayout;
    auto* block = new CcgTwoDimBlockLayout(id.GetAbsoluteBitNum(), entry, BLOCK_FMT_18, UNIT_TYPE_BYTES, 1,
                                           kLtrIdsPerList, kUnivIdEntrySize, doc.AppGetBlockName(id), lastArg);
    CcgEntryBuilder builder(entry, kUnivIdEntrySize * 8, id,
                            CcgEntryBuilder::CHECK_OUTSIDE | CcgEntryBuilder::CHECK_OVERLAP);
    for (const UnivIdField& f : kUnivIdFields)
        builder.Add(f.key, new CcgNumFieldLayout(f.byte, f.bits, f.msb), LtrString(f.key));
    return block;
}

int TransferLTRUnivIDBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                           CcgXchgInfo* info)
{
    CBlockTransfer x(doc, id, layout, direction);
    x->Add(kUnivIdFields[0].key, kUnivIdFields[0].slot, unpackListIndexOrDisabledFor255,
           packListIndexOr255ForDisabled, "unpackListIndexOrDisabledFor255", "packListIndexOr255ForDisabled", 0);
    for (const UnivIdField& f : kUnivIdFields)
        if (f.slot != LTRUNIVID_RX_ID)
            x->Add(f.key, f.slot);
    const int result = x.Run(LTRUNIVID_ITEM_RECSET, BLOCK_DIM_TWO, {}, LTRUNIVID_RECSET, 0, info);
    if (result && x.IsUnpack() && doc.GetUnpackedBlock(id)) {
        // A stored ID past the list (251 .. 254) shows "Выкл." while the
        // stored ID goes back as read: the document marks the field invalid
        // and names it after the open.
        FitLoadedListIndexes(CDbRecSet(DbPart(LTRUNIVID_RECSET)), LTRUNIVID_ITEM_RECSET, {LTRUNIVID_RX_ID});
        // An ID stored as 0 reads as "Выкл." and goes back as 0 until set.
        NoteStoredCodesReadAsValues(*doc.GetUnpackedBlock(id), CDbRecSet(DbPart(LTRUNIVID_RECSET)),
                                    LTRUNIVID_ITEM_RECSET, {{kUnivIdFields[0].key, LTRUNIVID_RX_ID, 0}});
    }
    return result;
}

CcgBlockLayout* BuildLTRUnivIDAliasBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int,
                                               unsigned lastArg)
{
    auto* entry = new CcgEntryLayout;
    auto* block = new CcgTwoDimBlockLayout(id.GetAbsoluteBitNum(), entry, BLOCK_FMT_18, UNIT_TYPE_BYTES, 1,
                                           static_cast<unsigned char>(GetModelMaxAliasLen()), 1,
                                           doc.AppGetBlockName(id), lastArg);
    CcgEntryBuilder builder(entry, 8, id, CcgEntryBuilder::CHECK_OUTSIDE | CcgEntryBuilder::CHECK_OVERLAP);
    builder.Add(kAliasKey, new CcgCharFieldLayout(0, 7, CG_CHAR_TYPE_BYTE), LtrString(kAliasKey));
    return block;
}

int TransferLTRUnivIDAliasBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int,
                                int, CcgXchgInfo* info)
{
    if (direction == UDC_PACK)
        CopyChildAliasesToFlatRecs(LTRUNIVID_RECSET, LTRUNIVID_ITEM_RECSET, LTRUNIVID_ALIAS, LTRUNIVID_ALIAS_RECSET,
                                   LTRUNIVID_ALIAS_CP);
    CBlockTransfer x(doc, id, layout, direction);
    x->Add(kAliasKey, LTRUNIVID_ALIAS_CP);
    return x.Run(LTRUNIVID_ALIAS_CP, BLOCK_DIM_TWO, {}, LTRUNIVID_ALIAS_RECSET, 1, info);
}
