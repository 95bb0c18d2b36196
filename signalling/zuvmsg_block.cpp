// Zuv messages and statuses in the codeplug: block (4,4), one 19-byte entry
// per message with its text at byte 5, and block (4,5), one 18-byte entry per
// status with its text at byte 4; and the conversions between the base
// personality the technician sees and the type, index and group codes the
// radio stores.
#include "signalling/zuvmsg.h"

#include "common/doc_state.h"
#include "common/formula_install.h"
#include "common/load_notes.h"
#include "common/pack_lib.h"
#include "common/per_ref.h"
#include "common/xfer_text.h"
#include "identity/block_xfer.h"
#include "identity/model_caps.h"
#include "platform/udc/udc_xchg.h"
#include "platform/win/msgbox.h"
#include "platform/win/resources.h"
#include "signalling/signalling.h"

#include <string>
#include <vector>

namespace {

constexpr unsigned kTextKey = 9103;
constexpr unsigned kTextChars = 14;
constexpr unsigned kToneKey = 9088;

struct LayoutField {
    unsigned key;
    unsigned byte;
    unsigned msb;
    unsigned bits;
};
// The numeric fields of both entries; the tone only in a message entry.
const LayoutField kLayout[] = {
    {9086, 0, 7, 8}, {9089, 1, 7, 8}, {9111, 2, 5, 1}, {9112, 2, 4, 1}, {2712, 3, 7, 4}, {2735, 3, 2, 3},
};
const LayoutField kToneLayout = {kToneKey, 4, 7, 8};

#define XF(unpack, pack) unpack, pack, #unpack, #pack

bool ZuvLtr() { return CurrentModelCaps().zuvLtrCapable != 0; }

const PerRefUser& UserOf(const ZuvMsgKeys& keys)
{
    return GetPerRefUser(&keys == &kZuvStatusKeys ? PerRefFeature::ZuvStatus : PerRefFeature::ZuvMessage);
}

// A record as the tree names it ("Сообщение Zuv 1 «Zuv Msg 1 »").
std::string RecordName(const ZuvMsgKeys& keys, const Am_Object& record, int number)
{
    const std::string name = udcRecordName(record);
    return name.empty() ? win::LoadString(keys.nameId) + " " + std::to_string(number) : name;
}

CcgBlockLayout* BuildLayout(const ZuvMsgKeys& keys, const CudcQelDoc& doc, const CcgBlockID& id, unsigned lastArg)
{
    RegisterZuvMsgStrings();
    auto* entry = new CcgEntryLayout;
    auto* block = new CcgOneDimBlockLayout(id.GetAbsoluteBitNum(), entry, BLOCK_FMT_6, UNIT_TYPE_BYTES, 1,
                                           keys.entryBytes, doc.AppGetBlockName(id), lastArg);
    CcgEntryBuilder builder(entry, keys.entryBytes * 8, id, CcgEntryBuilder::CHECK_ALL);
    for (const LayoutField& f : kLayout)
        builder.Add(f.key, new CcgNumFieldLayout(f.byte, f.bits, f.msb), win::LoadString(f.key));
    if (keys.tone != 0)
        builder.Add(kToneLayout.key, new CcgNumFieldLayout(kToneLayout.byte, kToneLayout.bits, kToneLayout.msb),
                    win::LoadString(kToneLayout.key));
    builder.Add(kTextKey, new CcgStrFieldLayout(keys.textByte, 7, CG_CHAR_TYPE_BYTE, kTextChars),
                win::LoadString(kTextKey));
    builder.Finish();
    return block;
}

// After a load: the values the record set holds as the radio had them but
// cannot show (a tone past the list, a text with characters the model does
// not allow), as the load report names them.
std::vector<std::string> StoredValueNotes(const ZuvMsgKeys& keys)
{
    const CDbRecSet set = ZuvMsgRecSet(keys);
    std::vector<std::string> fields;
    for (int r = 1; set.Valid() && r <= set.GetNumberOfRecords(); ++r) {
        const Am_Object record = set.GetRecord(r);
        if (keys.tone != 0) {
            const CDbListInfo tone(record.Get_Object(keys.tone));
            if (tone.GetIndex() < 1 || tone.GetIndex() > tone.GetCount())
                fields.push_back(LoadNoteName(keys.tone, r));
        }
        const Am_Value valid = record.Get_Object(keys.text).Get(SLOT_VALID);
        if (valid.Valid() && !valid.AsBool())
            fields.push_back(LoadNoteName(keys.text, r));
    }
    return fields;
}

int Transfer(const ZuvMsgKeys& keys, CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction,
             CcgXchgInfo* info)
{
    if (direction == UDC_PACK) {
        PrepareZuvBasePerForPack(keys);
        if (ZuvLtr())
            PrepareZuvGroupForPack(keys);
    }
    CBlockTransfer x(doc, id, layout, direction);
    if (CurrentModelCaps().russianSupport)
        x->Add(kTextKey, keys.text, XF(UnpackStringForRussianSupportAlias, PackStringForRussianSupportAlias), 0);
    else
        x->Add(kTextKey, keys.text);
    x->Add(9086, keys.sysPtr, XF(UnpackIntInc, PackListToIndex), 0);
    x->Add(9112, keys.ekto);
    x->Add(9111, keys.ack);
    x->Add(9089, keys.perIndex);
    if (ZuvLtr()) {
        x->Add(2735, keys.type);
        x->Add(2712, keys.grpIndex, nullptr, PackReferenceCode, "", "PackReferenceCode", 0);
    }
    if (keys.tone != 0)
        x->Add(kToneKey, keys.tone, XF(UnpackToneTag, PackToneTag), 0);
    const int result = x.Run(keys.set, BLOCK_DIM_ONE, {}, 0, 0, info);
    if (result && x.IsUnpack() && doc.GetUnpackedBlock(id)) {
        if (const CDbRecSet set = ZuvMsgRecSet(keys); set.Valid())
            set.Set(SLOT_ZUV_UNPACKED, true);
    }
    return result;
}

} // namespace

// ---- Before pack

int PrepareZuvBasePerForPack(const ZuvMsgKeys& keys)
{
    const CDbRecSet set = ZuvMsgRecSet(keys);
    if (!set.Valid())
        return 0;
    const PerRefUser& user = UserOf(keys);
    std::vector<std::string> changed;
    Am_Edit_Scope scope;
    for (int r = 1; r <= set.GetNumberOfRecords(); ++r) {
        const Am_Object record = set.GetRecord(r);
        const std::string text = record.Get_Object(keys.basePer).Get(SLOT_VALUE).AsString();
        int type = 0;
        int index = kPerRefNoneIndex;
        // An empty text stores none; a text that names no personality too,
        // and the technician is told: never a negative index or another
        // personality than the one chosen.
        if (PerRefCodesFromText(user, text, type, index) == PerRefParse::Unrecognised) {
            type = 0;
            index = kPerRefNoneIndex;
            changed.push_back(RecordName(keys, record, r) + ": \"" + text + "\"");
        }
        record.Get_Object(keys.type).Set(SLOT_VALUE, type);
        record.Get_Object(keys.perIndex).Set(SLOT_VALUE, index);
    }
    if (!changed.empty()) {
        std::string message = std::string(keys.packError) + "\nЗаписано \"" + DeclaredNone(keys.basePer) + "\":";
        for (const std::string& line : changed)
            message += "\n" + line;
        win::MessageBox(message, {}, MB_OK | MB_ICONWARNING);
    }
    return static_cast<int>(changed.size());
}

int PrepareZuvGroupForPack(const ZuvMsgKeys& keys)
{
    const CDbRecSet set = ZuvMsgRecSet(keys);
    if (!set.Valid())
        return 0;
    Am_Edit_Scope scope;
    for (int r = 1; r <= set.GetNumberOfRecords(); ++r) {
        const Am_Object record = set.GetRecord(r);
        const Am_Object group = record.Get_Object(keys.group);
        // A group a delete took, or nothing chosen where the group applies,
        // is refused by name with the save's other refusals
        // (PackReferenceCode).
        if (ReferenceLostItsRecord(group))
            continue;
        const bool applies = group.Valid() && group.Get(SLOT_APPLICABLE).AsBool();
        record.Get_Object(keys.grpIndex).Set(SLOT_VALUE, applies ? group.Get(SLOT_LIST_INDEX).AsInt() - 1 : 0);
    }
    return 0;
}

// ---- After load

int FixupZuvBasePerAfterLoad(const ZuvMsgKeys& keys)
{
    const CDbRecSet set = ZuvMsgRecSet(keys);
    if (!set.Valid() || !set.Get(SLOT_ZUV_UNPACKED).AsBool())
        return 0;
    const PerRefUser& user = UserOf(keys);
    std::vector<std::string> unknown;
    {
        Am_Edit_Scope scope;
        for (int r = 1; r <= set.GetNumberOfRecords(); ++r) {
            const Am_Object record = set.GetRecord(r);
            const CDbListInfo per(record.Get_Object(keys.basePer));
            if (!per.Valid())
                continue;
            const int type = record.Get_Object(keys.type).Get(SLOT_VALUE).AsInt();
            const int index = record.Get_Object(keys.perIndex).Get(SLOT_VALUE).AsInt();
            // Only types 0 (conventional or none) and 1 (JX) mean anything.
            bool known = type == user.cnvType || type == user.jxType;
            const std::string text = PerRefTextFromCodes(user, type, index, known ? &known : nullptr);
            const int position = known ? per.GetIndexForValue(Am_Value(text)) : 0;
            if (position > 0) {
                per.SetIndex(position);
                per.Set(SLOT_VALID, true);
                continue;
            }
            // Codes the radio cannot mean here: no base personality, the
            // field marked invalid until the technician chooses one.
            per.SetIndex(DeclaredNoneEntry(per, per.GetChoices()));
            per.Set(SLOT_VALID, false);
            unknown.push_back(LoadNoteName(keys.basePer, r));
        }
    }
    // Named in the one report of the load, with the other kept values; the
    // stored codes go back as read until a personality is chosen.
    const std::vector<std::string> kept = StoredValueNotes(keys);
    NoteLoadFields(win::LoadString(keys.nameId), unknown);
    NoteLoadFields(win::LoadString(keys.nameId), kept);
    return static_cast<int>(unknown.size());
}

int FixupZuvGroupAfterLoad(const ZuvMsgKeys& keys)
{
    const CDbRecSet set = ZuvMsgRecSet(keys);
    if (!set.Valid() || !set.Get(SLOT_ZUV_UNPACKED).AsBool())
        return 0;
    int past = 0;
    {
        Am_Edit_Scope scope;
        for (int r = 1; r <= set.GetNumberOfRecords(); ++r) {
            const Am_Object record = set.GetRecord(r);
            const CDbRecRefIndex group(record.Get_Object(keys.group));
            if (!group.Valid() || !group.Get(SLOT_APPLICABLE).AsBool())
                continue;
            const int stored = record.Get_Object(keys.grpIndex).Get(SLOT_VALUE).AsInt();
            const CDbRecSet groups(group.Get_Object(SLOT_REC_REF_RECSET));
            const int count = groups.Valid() ? groups.GetNumberOfRecords() : 0;
            if (stored >= 0 && stored < count) {
                group.SetIndex(stored + 1);
                continue;
            }
            // A group the personality does not have: kept as read and
            // invalid, named in the report of the load.
            dbNoteLoadedValue(group, SLOT_LIST_INDEX, Am_Value(stored + 1));
            group.Set(SLOT_LIST_INDEX, Am_Value(stored + 1));
            ++past;
        }
    }
    return past;
}

// ---- What the document calls

CcgBlockLayout* BuildZuvMsgBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    return BuildLayout(kZuvMsgKeys, doc, id, lastArg);
}
CcgBlockLayout* BuildZuvStatusBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    return BuildLayout(kZuvStatusKeys, doc, id, lastArg);
}
int TransferZuvMsgBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                        CcgXchgInfo* info)
{
    return Transfer(kZuvMsgKeys, doc, id, layout, direction, info);
}
int TransferZuvStatusBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                           CcgXchgInfo* info)
{
    return Transfer(kZuvStatusKeys, doc, id, layout, direction, info);
}

int PrepareZuvMsgForPack() { return PrepareZuvBasePerForPack(kZuvMsgKeys); }
int PrepareZuvMsgRecRefForPack() { return PrepareZuvGroupForPack(kZuvMsgKeys); }
int PrepareZuvStatusForPack() { return PrepareZuvBasePerForPack(kZuvStatusKeys); }
int PrepareZuvStatusRecRefForPack() { return PrepareZuvGroupForPack(kZuvStatusKeys); }
void FixupZuvMsgAfterLoad() { FixupZuvBasePerAfterLoad(kZuvMsgKeys); }
void FixupZuvStatusAfterLoad() { FixupZuvBasePerAfterLoad(kZuvStatusKeys); }
void FixupZuvMsgRecRefAfterLoad() { FixupZuvGroupAfterLoad(kZuvMsgKeys); }
void FixupZuvStatusRecRefAfterLoad() { FixupZuvGroupAfterLoad(kZuvStatusKeys); }
