// The block transfer dispatcher: the identity blocks first on the first
// unpack of a freshly built database, the owning feature's transfer of every
// block, and the alias coding after the two alias blocks.
#include "document/doc_blocks.h"
#include "document/doc_call_trace.h"
#include "document/tavik_doc.h"

#include "common/xfer_text.h"
#include "identity/mdf_block.h"
#include "ltr/ltrsite_expimp.h"
#include "signalling/signalling.h"
#include "platform/win/msgbox.h"

#include <new>
#include <string>

namespace {

const CcgBlockID kZoneAliasBlock(1, 3);
const CcgBlockID kCnvPerAliasBlock(6, 1);

} // namespace

CudcQelExpImp* CTavikDoc::CreateExpImp() { return new (std::nothrow) CLTRSiteExpImp(); }

int CTavikDoc::TransferBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                             CcgXchgInfo* info)
{
    int result = 0;
    if (DbJustCreated() == 1 && OpenInProgress() == 1 && direction == UDC_UNPACK) {
        result = TransferIdentityBlocks(id, layout, direction, b, c, info);
        if (result == 0)
            return 0;
    }
    if (const DocBlockRow* row = FindDocBlock(id)) {
        const bool mobile = CurrentModelCaps().portable == 0;
        if (row->docTransfer)
            result = (this->*(row->docTransfer))(id, layout, direction, b, c, info);
        else if (mobile && row->mobileTransfer)
            result = row->mobileTransfer(*this, id, layout, direction, b, c, info);
        else
            result = row->transfer(*this, id, layout, direction, b, c, info);
    }
    if (id == kZoneAliasBlock)
        ConvertAliasesAfterTransfer(5400, 5403, direction);
    else if (id == kCnvPerAliasBlock)
        ConvertAliasesAfterTransfer(4200, 4207, direction);
    return result;
}

void CTavikDoc::ConvertAliasesAfterTransfer(Am_Slot_Key partKey, Am_Slot_Key aliasKey, int direction)
{
    // After every unpack, and after every pack that put the aliases into the
    // radio's coding (the flag is set), the database holds cp1251 again.
    const bool converted = udcIsUnpackDirection(direction) || g_bAliasConversionActive != 0;
    if (CurrentModelCaps().russianSupport != 0 && converted) {
        const CDbRecSet set(DbPart(partKey));
        const auto limit = static_cast<std::size_t>(GetModelMaxAliasLen());
        const int n = set.GetNumberOfRecords();
        for (int r = 1; r <= n; ++r) {
            const Am_Object field = set.GetRecord(r).Get_Object(aliasKey);
            const std::string text = field.Get(SLOT_VALUE).AsString();
            if (!text.empty())
                field.Set(SLOT_VALUE, Am_Value(CyrillicAliasFromRadio(text, limit)));
        }
    }
    g_bAliasConversionActive = 0;
}

int CTavikDoc::TransferIdentityBlocks(const CcgBlockID&, CcgCpLayout* layout, int direction, int b, int c,
                                      CcgXchgInfo* info)
{
    // Stops at the first identity block that fails: a failed block is not
    // followed by constraints over a half-filled database.
    NoteDocCall("TransferIdentityBlocks");
    int result = TAVIK_DOC_CALL(TransferMdfBlock)(*this, CcgBlockID(0, 1), layout, direction, b, c, info);
    if (result)
        result = TransferRadInfoBlock(CcgBlockID(0, 0), layout, direction, b, c, info);
    if (result)
        result = TransferRadInfoTrackBlock(CcgBlockID(1, 0), layout, direction, b, c, info);
    if (result && !ModelHasNoControlHead())
        result = TransferSigCfgBlock(CcgBlockID(6, 2), layout, direction, b, c, info);
    DbJustCreated() = 0;
    OpenInProgress() = 0;
    if (result && GetQelCallingAppInfo().direction == UDC_UNPACK)
        SetupDocConstraints();
    return result;
}
