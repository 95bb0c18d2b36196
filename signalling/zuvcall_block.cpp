// Zuv calls: block (4,1) layout and transfer (one 21-byte entry per call, 22
// with remote-monitor encoding), the call-ID codec, and the conversions of
// the base personality and JX group between the display fields and the
// codeplug-only type, index and group after a load and before a pack.
#include "signalling/signalling.h"
#include "signalling/zuvcall_db.h"

#include "common/doc_state.h"
#include "common/formula_install.h"
#include "common/load_notes.h"
#include "common/pack_lib.h"
#include "common/per_ref.h"
#include "common/write_refusal.h"
#include "common/xfer_text.h"
#include "conventional/conventional.h"
#include "identity/block_xfer.h"
#include "identity/model_caps.h"
#include "platform/db/db_user_set.h"
#include "platform/win/msgbox.h"
#include "platform/win/resources.h"
#include "signalling/zuvsys_db.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr unsigned kEntryBytes = 21;
constexpr unsigned kRemMonEntryBytes = 22;
constexpr unsigned kIdKey = 9176;
constexpr unsigned kNameKey = 9103;
constexpr unsigned kNameChars = 14;
constexpr long kAllCallId = 0xFFFF;
constexpr long kFleetFlag = 0xE0;
constexpr Am_Slot_Key kJxGroupSet = 5133;

struct LayoutField {
    unsigned key;
    unsigned byte;
    unsigned msb;
    unsigned bits;
};
const LayoutField kLayout[] = {
    {9086, 0, 7, 8}, {9089, 1, 7, 8}, {9111, 2, 5, 1}, {9112, 2, 4, 1}, {9110, 2, 3, 4},
    {2712, 3, 7, 4}, {2735, 3, 2, 3}, {kIdKey, 4, 7, 16}, {9088, 6, 7, 8},
};
const LayoutField kRemMonLayout[] = {{2784, 21, 5, 1}, {2782, 21, 4, 2}, {2783, 21, 2, 2}, {2781, 21, 0, 1}};

#define XF(unpack, pack) unpack, pack, #unpack, #pack

void Tell(const std::string& text) { win::MessageBox(text, {}, MB_OK | MB_ICONWARNING); }

std::string Join(const std::vector<int>& records)
{
    std::string text;
    for (int r : records)
        text += (text.empty() ? "" : ", ") + ZuvCallName(r);
    return text;
}

Am_Value_List Values(std::initializer_list<Am_Value> values)
{
    Am_Value_List out;
    for (const Am_Value& v : values)
        out.Add(v, Am_TAIL, false);
    return out;
}

bool Applies(const Am_Object& field)
{
    const Am_Value v = field.Get(SLOT_APPLICABLE);
    return !v.Valid() || v.AsBool();
}

CDbRecSet Calls() { return CDbRecSet(DbPart(ZUVCALL_RECSET)); }

// An individual ID from 0xE000 would be read back by a radio as a group or
// fleet call: a file keeps it as it is, a radio write refuses it, naming the
// calls. An ID of 0 reads invalid in its window but goes anywhere as it is.
bool IndividualIdsWritable(const CudcQelDoc& doc)
{
    if (!IsRadioWrite(doc))
        return true;
    const CDbRecSet calls = Calls();
    std::vector<std::string> lines;
    for (int r = 1; calls.Valid() && r <= calls.GetNumberOfRecords(); ++r) {
        const Am_Object id = calls.GetRecord(r).Get_Object(ZUVCALL_INDIV_ID);
        if (!Applies(id))
            continue;
        const long v = id.Get(SLOT_VALUE).AsLong();
        if (v < 0 || v > kZuvCallIndivIdMax)
            lines.push_back(UnwritableValueLine(ZuvCallName(r), win::LoadString(9173), HexId(v), "0001-DFFF"));
    }
    return RadioWriteAllowed(lines);
}

// A base personality the load could not show reads invalid while nothing is
// chosen; any choice makes it valid.
Am_Formula bZuvCallBasePerChosen([](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
    return self.Get(cc, SLOT_LIST_INDEX).AsInt() > 0;
}, "bZuvCallBasePerChosen");

// The display text of a stored type and index: type 0 is conventional (index
// 255 none), type 1 JX; any other type is unknown.
std::string TextFromCodes(int type, int index)
{
    if (type == 0 && index == kPerRefNoneIndex)
        return DeclaredNone(ZUVCALL_BASE_PER);
    char text[48];
    if (type == 0 || type == 1) {
        std::snprintf(text, sizeof text, type == 0 ? kPerRefCnvFormat : kPerRefJxFormat, index + 1);
        return text;
    }
    return kPerRefUnknownText;
}

} // namespace

TAVIK_UNPACK_FN(UnpackZuvCallId)
{
    const long v = static_cast<long>(GetCgFieldValue(xform->GetCgKey(), entry));
    if (v == kAllCallId)
        return Values({Am_Value(kZuvCallDefaultIndivId), Am_Value(kZuvCallDefaultFleetId),
                       Am_Value(kZuvCallDefaultGroupId)});
    const long individual = (v & 0xF000) == 0xE000 ? kZuvCallDefaultIndivId : v;
    return Values({Am_Value(individual), Am_Value((v >> 8) & 0xF), Am_Value(v & 0xFF)});
}

TAVIK_PACK_FN(PackZuvCallId)
{
    const Am_Object individual = first.Get_Object(xform->GetDbKey(0));
    const Am_Object fleet = first.Get_Object(xform->GetDbKey(1));
    const Am_Object group = first.Get_Object(xform->GetDbKey(2));
    long v = kAllCallId;
    if (Applies(individual))
        v = individual.Get(SLOT_VALUE).AsLong();
    else if (Applies(group))
        v = ((fleet.Get(SLOT_VALUE).AsLong() | kFleetFlag) << 8) | group.Get(SLOT_VALUE).AsLong();
    else if (Applies(fleet))
        v = (fleet.Get(SLOT_VALUE).AsLong() << 8) | 0xE0FF;
    return Values({Am_Value(v)});
}

std::vector<int> PrepareZuvCallForPack()
{
    const PerRefUser& user = GetPerRefUser(PerRefFeature::ZuvCall);
    const CDbRecSet calls = Calls();
    std::vector<int> changed;
    Am_Edit_Scope scope;
    for (int r = 1; calls.Valid() && r <= calls.GetNumberOfRecords(); ++r) {
        const Am_Object call = calls.GetRecord(r);
        int type = 0;
        int index = kPerRefNoneIndex;
        const std::string text = call.Get_Object(ZUVCALL_BASE_PER).Get(SLOT_VALUE).AsString();
        if (PerRefCodesFromText(user, text, type, index) == PerRefParse::Unrecognised) {
            // A text that cannot be read packs as no base personality.
            type = 0;
            index = kPerRefNoneIndex;
            changed.push_back(r);
        }
        call.Get_Object(ZUVCALL_PER_TYPE).Set(SLOT_VALUE, type);
        call.Get_Object(ZUVCALL_PER_INDEX).Set(SLOT_VALUE, index);
    }
    if (!changed.empty())
        Tell("Ошибка преобразования упаковки вызова Zuv: нераспознаваемый тип персональности. "
             "Записано \"" + std::string(DeclaredNone(ZUVCALL_BASE_PER)) + "\": " + Join(changed));
    return changed;
}

std::vector<int> PrepareZuvCallRecRefForPack()
{
    std::vector<int> changed;
    if (!CurrentModelCaps().zuvLtrCapable)
        return changed;   // the group is a plain list: nothing to convert
    const CDbRecSet calls = Calls();
    Am_Edit_Scope scope;
    for (int r = 1; calls.Valid() && r <= calls.GetNumberOfRecords(); ++r) {
        const Am_Object call = calls.GetRecord(r);
        const Am_Object group = call.Get_Object(ZUVCALL_BASE_GRP);
        int index = 0;
        if (group.Valid() && Applies(group)) {
            index = group.Get(SLOT_LIST_INDEX).AsInt() - 1;
            if (index < 0) {
                // No group chosen: the first one, said; since the user's
                // edit, the pack refuses it by name instead.
                index = 0;
                if (!dbIsSetByUser(group))
                    changed.push_back(r);
            }
        }
        call.Get_Object(ZUVCALL_GRP_INDEX).Set(SLOT_VALUE, index);
    }
    if (!changed.empty())
        Tell("Вызов Zuv: базовая группа не выбрана, записана первая группа: " + Join(changed));
    return changed;
}

void FixupZuvCallAfterLoad()
{
    // Codes past their lists (a system past the systems, a tone past
    // "Оповещение 7", an ID type past "Общий вызов") stay as read: the
    // unpack noted them, they read invalid and go back unchanged.
    const CDbRecSet calls = Calls();
    std::vector<std::string> unknown;
    Am_Edit_Scope scope;
    for (int r = 1; calls.Valid() && r <= calls.GetNumberOfRecords(); ++r) {
        const Am_Object call = calls.GetRecord(r);
        const CDbListInfo display(call.Get_Object(ZUVCALL_BASE_PER));
        if (!display.Valid())
            continue;
        const int type = call.Get_Object(ZUVCALL_PER_TYPE).Get(SLOT_VALUE).AsInt();
        const int index = call.Get_Object(ZUVCALL_PER_INDEX).Get(SLOT_VALUE).AsInt();
        const std::string text = TextFromCodes(type, index);
        const int position = display.GetIndexForValue(Am_Value(Am_String(text)), false, true);
        if (position > 0) {
            display.SetIndex(position);
            continue;
        }
        // A type the radio does not know, or a personality that is not
        // there: nothing is selected and the field reads invalid until a
        // choice is made; the stored codes go back as read.
        InstallFormula(display, SLOT_VALID, bZuvCallBasePerChosen, true);
        display.RemoveSelection();
        unknown.push_back(LoadNoteName(ZUVCALL_BASE_PER, r));
    }
    NoteLoadFields(win::LoadString(IDS_ZUVCALL), unknown);
}

void FixupZuvCallRecRefAfterLoad()
{
    if (!CurrentModelCaps().zuvLtrCapable)
        return;   // the group is a plain list
    const CDbRecSet calls = Calls();
    Am_Edit_Scope scope;
    for (int r = 1; calls.Valid() && r <= calls.GetNumberOfRecords(); ++r) {
        const Am_Object call = calls.GetRecord(r);
        const CDbRecRefIndex group(call.Get_Object(ZUVCALL_BASE_GRP));
        if (!group.Valid())
            continue;
        const int stored = call.Get_Object(ZUVCALL_GRP_INDEX).Get(SLOT_VALUE).AsInt();
        const bool applies = Applies(group);
        const int index = applies ? stored + 1 : stored;
        if (!applies || group.SetIndex(index))
            continue;
        // A group the personality does not have: kept as read, invalid.
        dbNoteLoadedValue(group, SLOT_LIST_INDEX, Am_Value(index));
        group.Set(SLOT_LIST_INDEX, Am_Value(index));
    }
}

CcgBlockLayout* BuildZuvCallBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    RegisterZuvCallStrings();
    const bool remMon = ModelIsRemoteMonitorEncCapable();
    const unsigned entrySize = remMon ? kRemMonEntryBytes : kEntryBytes;
    auto* entry = new CcgEntryLayout;
    auto* block = new CcgOneDimBlockLayout(id.GetAbsoluteBitNum(), entry, BLOCK_FMT_6, UNIT_TYPE_BYTES, 1, entrySize,
                                           doc.AppGetBlockName(id), lastArg);
    CcgEntryBuilder builder(entry, entrySize * 8, id, CcgEntryBuilder::CHECK_ALL);
    for (const LayoutField& f : kLayout)
        builder.Add(f.key, new CcgNumFieldLayout(f.byte, f.bits, f.msb), win::LoadString(f.key));
    builder.Add(kNameKey, new CcgStrFieldLayout(7, 7, CG_CHAR_TYPE_BYTE, kNameChars), win::LoadString(kNameKey));
    if (remMon)
        for (const LayoutField& f : kRemMonLayout)
            builder.Add(f.key, new CcgNumFieldLayout(f.byte, f.bits, f.msb), win::LoadString(f.key));
    builder.Finish();
    return block;
}

int TransferZuvCallBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                         CcgXchgInfo* info)
{
    if (direction == UDC_PACK) {
        if (!IndividualIdsWritable(doc))
            return 0;
        PrepareZuvCallForPack();
        PrepareZuvCallRecRefForPack();
    }
    CBlockTransfer x(doc, id, layout, direction);
    x->Add(9086, ZUVCALL_SYS, XF(UnpackIntInc, PackListToIndex), 0);
    x->Add(9089, ZUVCALL_PER_INDEX);
    x->Add(2735, ZUVCALL_PER_TYPE);
    x->Add(2712, ZUVCALL_GRP_INDEX, nullptr, PackReferenceCode, "", "PackReferenceCode", 0);
    x->Add(9112, ZUVCALL_STRIP_EKTO_NEMRA);
    x->Add(9111, ZUVCALL_ACK, XF(unpackToBool, packZeroForNonApplBool), 0);
    x->Add(9110, ZUVCALL_ID_TYPE, XF(UnpackIntInc, PackListToIndex), 0);
    x->Add(kIdKey, std::vector<Am_Slot_Key>{ZUVCALL_INDIV_ID, ZUVCALL_FLEET_ID, ZUVCALL_GROUP_ID},
           XF(UnpackZuvCallId, PackZuvCallId), 0);
    x->Add(9088, ZUVCALL_TONE, XF(UnpackToneTag, PackToneTag), 0);
    if (CurrentModelCaps().russianSupport)
        x->Add(kNameKey, ZUVCALL_NAME, XF(UnpackStringForRussianSupportAlias, PackStringForRussianSupportAlias), 0);
    else
        x->Add(kNameKey, ZUVCALL_NAME);
    if (ModelIsRemoteMonitorEncCapable()) {
        x->Add(2784, ZUVCALL_REM_MON_GLOBAL);
        x->Add(2782, ZUVCALL_REM_MON_RX_MULT, XF(UnpackIntInc, PackListToIndex), 0);
        x->Add(2783, ZUVCALL_REM_MON_TX_MULT, XF(UnpackIntInc, PackListToIndex), 0);
        x->Add(2781, ZUVCALL_REM_MON_TYPE, XF(UnpackIntInc, PackListToIndex), 0);
    }
    return x.Run(ZUVCALL_RECSET, BLOCK_DIM_ONE, {}, 0, 0, info);
}
