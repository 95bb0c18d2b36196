// The call list: block (4,0), two bytes per entry (the signalling type as a
// 4-bit code and the call's number - 1).
#include "tones/calllist.h"
#include "tones/tones.h"

#include "common/doc_state.h"
#include "common/pack_lib.h"
#include "identity/block_xfer.h"
#include "platform/udc/udc_xchg.h"
#include "platform/win/msgbox.h"

#include <string>

namespace {

#define XF(unpack, pack) unpack, pack, #unpack, #pack

constexpr unsigned kEntryBytes = 2;
constexpr unsigned kTypeKey = 9183, kPointerKey = 9279;
const char* const kBadTypeText = "Неправильный тип сигналинга в БД";
const char* const kSigTypes[] = {"Zuv", "Pilvan", "DTMF"};
// What a reserved type code (0, 4-15) loads as; such an entry goes back with
// its stored code, as the pack cannot make one.
const char* const kReservedType = "Зарезервировано";

// The code of a type text (1..3), 0 for any other text.
int SigTypeCode(const std::string& text)
{
    for (int i = 0; i < 3; ++i)
        if (text == kSigTypes[i])
            return i + 1;
    return 0;
}

// Whether every entry names a known signalling type or the reserved type it
// was read with; a pack is refused before any byte is written otherwise.
// Refuses, by record, every entry whose signalling type names no type;
// false when there is one.
bool AllTypesKnown()
{
    bool known = true;
    const CDbRecSet list(DbPart(CALLLIST_RECSET));
    for (int r = 1; list.Valid() && r <= list.GetNumberOfRecords(); ++r) {
        const Am_Object record = list.GetRecord(r);
        const std::string type = record.Get_Object(CALLLIST_TYPE).Get(SLOT_VALUE).AsString();
        if (SigTypeCode(type) == 0 && type != kReservedType) {
            CudcRefusal refusal = CudcRefusal::Because(record, kTypeKey, kBadTypeText);
            refusal.type = MB_OK;
            udcRefuse(refusal);
            known = false;
        }
    }
    return known;
}

} // namespace

TAVIK_PACK_FN(PackSigType)
{
    const Am_Object field = first.Get_Object(CALLLIST_TYPE);
    const int code = field.Valid() ? SigTypeCode(field.Get(SLOT_VALUE).AsString()) : 0;
    Am_Value_List out;
    if (code == 0)
        return out;   // fails the block; the transfer has told the user
    out.Add(Am_Value(code), Am_TAIL, false);
    return out;
}

TAVIK_UNPACK_FN(UnpackSigType)
{
    const int code = GetCgFieldValue(kTypeKey, entry);
    Am_Value_List out;
    out.Add(Am_Value(std::string(code >= 1 && code <= 3 ? kSigTypes[code - 1] : kReservedType)), Am_TAIL, false);
    return out;
}

CcgBlockLayout* BuildCallListBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    RegisterPhoneStrings();
    auto* entry = new CcgEntryLayout;
    auto* block = new CcgOneDimBlockLayout(id.GetAbsoluteBitNum(), entry, BLOCK_FMT_4, UNIT_TYPE_BYTES, 1, kEntryBytes,
                                           doc.AppGetBlockName(id), lastArg);
    CcgEntryBuilder builder(entry, kEntryBytes * 8, id);
    builder.Add(kTypeKey, new CcgNumFieldLayout(0, 4, 3), PhoneString(kTypeKey));
    builder.Add(kPointerKey, new CcgNumFieldLayout(1, 8, 7), PhoneString(kPointerKey));
    builder.Finish();
    return block;
}

int TransferCallListBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                          CcgXchgInfo* info)
{
    CBlockTransfer x(doc, id, layout, direction);
    if (!x.IsUnpack() && !AllTypesKnown())
        return 0;
    x->Add(kTypeKey, CALLLIST_TYPE, XF(UnpackSigType, PackSigType), 0);
    x->Add(kPointerKey, CALLLIST_POINTER, XF(UnpackNumericPlus, PackNumericMinus), 1);
    return x.Run(CALLLIST_RECSET, BLOCK_DIM_ONE, {}, 0, 0, info);
}
