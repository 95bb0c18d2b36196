// Block (6,1): the aliases of the conventional personalities, one character
// per byte, GetModelMaxAliasLen bytes per personality.
//
// Radios with Russian support store the Cyrillic capitals А..Я (cp1251
// 0xC0..0xDF) as 0x80..0x9F. The characters are moved on their way into and
// out of the image, for every kind of pack and unpack, and the database
// always keeps cp1251: nothing is rewritten before a pack.
#include "conventional/conventional.h"

#include "common/doc_state.h"
#include "conventional/cnvper_db.h"
#include "identity/model_caps.h"
#include "platform/win/resources.h"

namespace {

constexpr unsigned kAliasKey = 9285;   // "Имя (Псевдоним)"

bool Russian() { return CurrentModelCaps().russianSupport != 0; }

Am_Value_List OneChar(unsigned char c)
{
    Am_Value_List list;
    list.Add(Am_Value(static_cast<int>(c)), Am_TAIL, true);
    return list;
}

} // namespace

unsigned char CnvPerAliasCharToRadio(unsigned char c)
{
    return Russian() && c >= 0xC0 && c <= 0xDF ? static_cast<unsigned char>(c - 0x40) : c;
}

unsigned char CnvPerAliasCharFromRadio(unsigned char c)
{
    return Russian() && c >= 0x80 && c <= 0x9F ? static_cast<unsigned char>(c + 0x40) : c;
}

TAVIK_PACK_FN(packCnvPerAliasChar)
{
    const std::string alias = first.Get_Object(xform->GetDbKey()).Get(SLOT_VALUE).AsString();
    const std::size_t at = entryNo >= 1 ? entryNo - 1u : 0u;
    return OneChar(CnvPerAliasCharToRadio(at < alias.size() ? static_cast<unsigned char>(alias[at]) : 0));
}

TAVIK_UNPACK_FN(unpackCnvPerAliasChar)
{
    return OneChar(CnvPerAliasCharFromRadio(static_cast<unsigned char>(GetCgFieldValueChecked(xform->GetCgKey(0), entry))));
}

CcgBlockLayout* BuildCnvPerAliasBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    RegisterCnvPerStrings();
    const auto perRow = static_cast<unsigned char>(GetModelMaxAliasLen());
    auto* entry = new CcgEntryLayout;
    auto* block = new CcgTwoDimBlockLayout(id.GetAbsoluteBitNum(), entry, BLOCK_FMT_18, UNIT_TYPE_BYTES, 1, perRow, 1,
                                           doc.AppGetBlockName(id), lastArg);
    CcgEntryBuilder builder(entry, 8, id, CcgEntryBuilder::CHECK_ALL);
    builder.Add(kAliasKey, new CcgCharFieldLayout(0, 7, 8), win::LoadString(kAliasKey));
    builder.Finish();
    return block;
}

int TransferCnvPerAliasBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                             CcgXchgInfo* info)
{
    if (Russian() && direction == UDC_PACK)
        g_bAliasConversionActive = 1;
    CBlockTransfer x(doc, id, layout, direction);
    x->Add(kAliasKey, CNVPER_ALIAS, unpackCnvPerAliasChar, packCnvPerAliasChar, "unpackCnvPerAliasChar",
           "packCnvPerAliasChar", 0);
    return x.Run(CNVPER_ALIAS, BLOCK_DIM_TWO, {}, CNVPER_RECSET, 1, info);
}
