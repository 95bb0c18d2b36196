// Signalling configuration: block (6,2) layout and transfer, the
// open-microphone codec, and the revert-personality conversions after load
// and before pack.
#include "common/custom_range.h"
#include "common/doc_state.h"
#include "common/formula_install.h"
#include "common/pack_lib.h"
#include "common/per_ref.h"
#include "common/xfer_text.h"
#include "identity/block_xfer.h"
#include "identity/model_caps.h"
#include "platform/win/msgbox.h"
#include "platform/win/resources.h"
#include "signalling/sigcfg_block.h"
#include "signalling/sigcfg_db.h"
#include "signalling/sigcfg_formulas.h"
#include "signalling/signalling.h"

#include <iterator>
#include <string>

const char* const kSigCfgUnrecognisedRevertText =
    "Ошибка преобразования упаковки конфигурации сигналинга: нераспознаваемый тип персональности";

namespace {

constexpr unsigned kEntrySize = 16;
// The first two keys are parts of the database root. The group key below is looked up inside one
// JX personality record.
constexpr Am_Slot_Key kJxPerPart = 5100;
constexpr Am_Slot_Key kCnvPerPart = 4200;
constexpr Am_Slot_Key kJxGroups = 5133;

// The conditions under which a row of the two tables below counts. They are tested at every call
// against the current model, so no result may be kept across a change of model.
enum class When { Always, ThirdFamilyMain, MsgStatus, ZuvLtr };

// The final return covers a value outside the enumerators. A new condition needs its own case, or
// its rows would silently drop out of the layout and the transfer.
bool Holds(When when)
{
    switch (when) {
    case When::Always: return true;
    // The call-stack bits are laid out and transferred on one condition: a
    // third-family codeplug of a radio with the call stack.
    case When::ThirdFamilyMain: return ModelCpVerIsThirdFamily() && ModelIsMainErgo();
    case When::MsgStatus: return CurrentModelCaps().zuvMsgStatusCapable != 0;
    case When::ZuvLtr: return CurrentModelCaps().zuvLtrCapable != 0;
    }
    return false;
}

// The place of a field in the entry. msb is the number of its highest bit within the byte, and the
// field runs down from there: {9034, 9, 3, 7} takes bits 7 to 5 of byte 9, and {9031, 9, 3, 2}
// takes bits 2 to 0 of the same byte.
struct LayoutField {
    unsigned cgKey;
    unsigned byte;
    unsigned bits;
    unsigned msb;
    When when;
};

// A key must be laid out whenever kRegistrations transfers it, so a row's condition may be wider
// than that of its registration but not narrower. Keys 32104 and 32105 are wider: their bits are
// always laid out but transferred only with the LTR capability. Rows must not share bits, since
// the builder is asked to check for overlap.
const LayoutField kLayout[] = {
    {2800, 0, 1, 7, When::ThirdFamilyMain},
    {2739, 0, 1, 6, When::Always},
    {2258, 0, 1, 5, When::MsgStatus},
    {2257, 0, 1, 4, When::MsgStatus},
    {2255, 0, 1, 3, When::MsgStatus},
    {9152, 0, 1, 2, When::Always},
    {9153, 0, 1, 1, When::Always},
    {9154, 0, 1, 0, When::Always},
    {9147, 1, 8, 7, When::Always},
    {9148, 2, 8, 7, When::Always},
    {9150, 3, 8, 7, When::Always},
    {9151, 4, 8, 7, When::Always},
    {9157, 5, 8, 7, When::Always},
    {9149, 6, 8, 7, When::Always},
    {2256, 7, 8, 7, When::MsgStatus},
    {2799, 8, 1, 0, When::ThirdFamilyMain},
    {9034, 9, 3, 7, When::Always},
    {9031, 9, 3, 2, When::Always},
    {9895, 10, 1, 7, When::Always},
    {9040, 10, 1, 6, When::Always},
    {9041, 10, 1, 5, When::Always},
    {9685, 10, 1, 4, When::Always},
    {9036, 10, 1, 3, When::Always},
    {9037, 10, 1, 2, When::Always},
    {9038, 10, 1, 1, When::Always},
    {9158, 10, 1, 0, When::Always},
    {9035, 11, 8, 7, When::Always},
    {9032, 12, 8, 7, When::Always},
    {9033, 13, 8, 7, When::Always},
    {9039, 14, 8, 7, When::Always},
    {32105, 15, 4, 7, When::Always},
    {32104, 15, 3, 2, When::Always},
};

// Ties a codeplug key to its database slot and converters. The converter names are passed on to
// the transfer along with the function pointers.
struct Registration {
    unsigned cgKey;
    Am_Slot_Key slot;
    CudcUnpackFn unpack;   // null: a plain copy
    CudcPackFn pack;
    const char* unpackName;
    const char* packName;
    When when;
};

// Writes each converter name once and derives its text from it, so pointer and name cannot drift
// apart. PLAIN fills the same four members with nulls.
#define XFER(u, p) u, p, #u, #p
#define PLAIN nullptr, nullptr, nullptr, nullptr

// The revert personality takes three rows: its index 9039 is transferred for every model, its type
// 32104 and the group 32105 only with the LTR capability. The visible personality and group lists
// have no row of their own; the fixup and prepare functions below convert between them and these
// codes.
const Registration kRegistrations[] = {
    {9154, SIGCFG_RC_ENC, PLAIN, When::Always},
    {9153, SIGCFG_CA_ENC, PLAIN, When::Always},
    {9152, SIGCFG_SC_ENC, PLAIN, When::Always},
    {2739, SIGCFG_BASIC_SC, PLAIN, When::Always},
    {9147, SIGCFG_CA_TONE_TAG, XFER(UnpackToneTag, PackToneTag), When::Always},
    {9148, SIGCFG_SC_TONE_TAG, XFER(UnpackToneTag, PackToneTag), When::Always},
    {9150, SIGCFG_RC_MENU_TMR, XFER(UnpackDisabledForZeroCustomRange, PackStrForZeroCustomRange), When::Always},
    {9151, SIGCFG_AUTO_RST_TMR, PLAIN, When::Always},
    {9157, SIGCFG_TX_WAIT_TIME, PLAIN, When::Always},
    {9149, SIGCFG_POLITE_WAIT_TMR, XFER(UnpackDisabledForZeroCustomRange, PackStrForZeroCustomRange), When::Always},
    {9031, SIGCFG_EMER_TYPE, XFER(UnpackIntInc, PackListToIndex), When::Always},
    {2799, SIGCFG_CALL_STACK, PLAIN, When::ThirdFamilyMain},
    {2800, SIGCFG_CALL_STACK_ICON, PLAIN, When::ThirdFamilyMain},
    {9034, SIGCFG_EMER_OPEN_MIC_DUR, XFER(UnpackEmerOpenMicDurCustomRange, PackEmerOpenMicDurCustomRange),
     When::Always},
    {9158, SIGCFG_EMER_SILENT, PLAIN, When::Always},
    {9038, SIGCFG_EMER_ACK_ALERT, PLAIN, When::Always},
    {9037, SIGCFG_EMER_ALERT, PLAIN, When::Always},
    {9036, SIGCFG_EMER_LED, PLAIN, When::Always},
    {9685, SIGCFG_EMER_AUX_TONE, PLAIN, When::Always},
    {9041, SIGCFG_EMER_STICKY_ALERT, PLAIN, When::Always},
    {9040, SIGCFG_EMER_STICKY, PLAIN, When::Always},
    {9895, SIGCFG_EMER_OB_FILTER, PLAIN, When::Always},
    {9035, SIGCFG_EMER_LONG_PRESS, XFER(UnpackDisabledForZeroCustomRange, PackStrForZeroCustomRange), When::Always},
    {9032, SIGCFG_EMER_IMPOL_RETRIES, XFER(UnpackInfiniteFor255CustomRange, PackStrFor255CustomRange), When::Always},
    {9033, SIGCFG_EMER_POL_RETRIES, XFER(UnpackInfiniteFor255CustomRange, PackStrFor255CustomRange), When::Always},
    {2258, SIGCFG_ZUV_POWERUP_STATUS, XFER(UnpackBool, packZeroForNonApplBool), When::MsgStatus},
    {2257, SIGCFG_ZUV_STATUS_ENC, PLAIN, When::MsgStatus},
    {2255, SIGCFG_ZUV_MSG_ENC, PLAIN, When::MsgStatus},
    {2256, SIGCFG_ZUV_MSG_TONE_TAG, XFER(UnpackToneTag, PackToneTag), When::MsgStatus},
    {9039, SIGCFG_EMER_RVT_PER_INDEX, PLAIN, When::Always},
    {32104, SIGCFG_EMER_RVT_PER_TYPE, PLAIN, When::ZuvLtr},
    {32105, SIGCFG_EMER_RVT_GRP_INDEX, nullptr, PackReferenceCode, "", "PackReferenceCode", When::ZuvLtr},
};

#undef XFER
#undef PLAIN

void Tell(const std::string& text) { win::MessageBox(text, {}, MB_OK | MB_ICONWARNING); }

// Makes no validity check, so the caller must know that the configuration object and the field
// exist.
int IntOf(Am_Slot_Key key) { return SigCfgField(key).Get(SLOT_VALUE).AsInt(); }

// The number of groups of JX personality n (0 when it does not exist).
int JxGroupCount(int n)
{
    // Record numbers start at 1 while the codeplug index starts at 0, so callers pass the stored
    // index plus one.
    const Am_Object record = CDbRecSet(DbPart(kJxPerPart)).GetRecord(n);
    const CDbRecSet groups(record.Get_Object(kJxGroups));
    return groups.Valid() ? groups.GetNumberOfRecords() : 0;
}

} // namespace

// Drops the rows whose condition fails and strips the condition from the rest.
// BuildSigCfgBlockLayout lays out exactly this list.
std::vector<SigCfgLayoutField> GetSigCfgLayoutFields()
{
    std::vector<SigCfgLayoutField> fields;
    for (const LayoutField& f : kLayout)
        if (Holds(f.when))
            fields.push_back({f.cgKey, f.byte, f.bits, f.msb});
    return fields;
}

std::vector<unsigned> GetSigCfgTransferKeys()
{
    std::vector<unsigned> keys;
    for (const Registration& r : kRegistrations)
        if (Holds(r.when))
            keys.push_back(r.cgKey);
    return keys;
}

// The field is three bits wide, so the codes run from 0 to 7: code 3 becomes 60 and code 7 becomes
// 140, while code 0 becomes the off text instead of a number.
TAVIK_UNPACK_FN(UnpackEmerOpenMicDurCustomRange)
{
    const int code = GetCgFieldValue(xform->GetCgKey(), entry);
    Am_Value_List out;
    out.Add(code == 0 ? Am_Value(Am_String(kRangeOffText)) : Am_Value(20 * code), Am_TAIL, false);
    return out;
}

// The reverse step: a text value can only be the off entry and packs as 0, and 60 packs as 3. The
// division drops a remainder, so 50 would pack as 2; only multiples of 20 survive a round trip.
TAVIK_PACK_FN(PackEmerOpenMicDurCustomRange)
{
    const Am_Value v = first.Get_Object(xform->GetDbKey()).Get(SLOT_VALUE);
    Am_Value_List out;
    out.Add(Am_Value(v.IsString() ? 0L : v.AsLong() / 20), Am_TAIL, false);
    return out;
}

CcgBlockLayout* BuildSigCfgBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    // Field keys double as string ids, so the names must be registered before LoadString is called
    // for each field below.
    RegisterSigCfgStrings();
    auto* entry = new CcgEntryLayout;
    // The block receives the entry while it is still empty. The builder then fills that same entry
    // through its pointer, and Finish has to come after the last Add.
    auto* block = new CcgOneDimBlockLayout(id.GetAbsoluteBitNum(), entry, BLOCK_FMT_4, UNIT_TYPE_BYTES, 0, kEntrySize,
                                           doc.AppGetBlockName(id), lastArg);
    CcgEntryBuilder builder(entry, kEntrySize * 8, id,
                            CcgEntryBuilder::CHECK_OVERLAP | CcgEntryBuilder::CHECK_TOTAL);
    for (const SigCfgLayoutField& f : GetSigCfgLayoutFields())
        builder.Add(f.cgKey, new CcgNumFieldLayout(f.byte, f.bits, f.msb), win::LoadString(f.cgKey));
    builder.Finish();
    return block;
}

// Registers the fields the model has, then runs the transfer in the given direction. Loading does
// not convert the codes to list choices here; the two fixup functions do that separately.
int TransferSigCfgBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                        CcgXchgInfo*)
{
    // The stored codes must be brought up to date from the visible lists before Run copies them;
    // otherwise the pack would write the codes of an earlier choice. The group is prepared only
    // where its code is transferred.
    if (direction == UDC_PACK) {
        PrepareSigCfgForPack();
        if (CurrentModelCaps().zuvLtrCapable)
            PrepareSigCfgRecRefForPack();
    }
    CBlockTransfer x(doc, id, layout, direction);
    for (const Registration& r : kRegistrations) {
        // A field the model lacks is declared as not stored rather than just skipped, so the
        // transfer knows of its slot.
        if (!Holds(r.when)) {
            x->NotStored(r.slot);
            continue;
        }
        // Either converter is enough to take this branch: the group row 32105 has a pack function
        // but no unpack function.
        if (r.unpack || r.pack)
            x->Add(r.cgKey, r.slot, r.unpack, r.pack, r.unpackName, r.packName, 0);
        else
            x->Add(r.cgKey, r.slot);
    }
    return x.Run(SIGCFG_OBJ);
}

// Checks the loaded revert personality against the personalities present.
// FixupSigCfgRecRefAfterLoad reads the same type and index, so it belongs after this step, which
// may reset them.
void FixupSigCfgAfterLoad()
{
    const Am_Object o = DbPart(SIGCFG_OBJ);
    if (!o.Valid())
        return;
    const PerRefUser& user = GetPerRefUser(PerRefFeature::EmerRevert);
    // A stored type no list shows keeps its codes (reported once).
    if (FixupPerRefAfterLoad({o}, user) > 0)
        return;
    const int type = IntOf(SIGCFG_EMER_RVT_PER_TYPE);
    const int index = IntOf(SIGCFG_EMER_RVT_PER_INDEX);
    if (index == kPerRefNoneIndex)
        return;
    // A personality past those of the codeplug: no revert personality.
    const int count = CDbRecSet(DbPart(type == 1 ? kJxPerPart : kCnvPerPart)).GetNumberOfRecords();
    // Stored indexes start at 0: with three personalities 0 to 2 are good and 3 is reset. With
    // none at all, every index other than the "none" value is reset.
    if (index >= count) {
        // The message is put together before the reset because it quotes the old type and index.
        Tell(win::LoadString(9039) + ": " + PerRefTextFromCodes(user, type, index) +
             " нет в кодплаге. Выбрано \"" + DeclaredNone(SIGCFG_EMER_RVT_PER) + "\".");
        // Type, index and list choice change together. If the list kept another choice, the next
        // pack would derive the codes from it again.
        SigCfgField(SIGCFG_EMER_RVT_PER_TYPE).Set(SLOT_VALUE, 0);
        SigCfgField(SIGCFG_EMER_RVT_PER_INDEX).Set(SLOT_VALUE, kPerRefNoneIndex);
        const CDbListInfo revert(SigCfgField(SIGCFG_EMER_RVT_PER));
        revert.SetIndex(DeclaredNoneEntry(revert, revert.GetChoices()));
    }
}

// Turns the stored group number, counted from 0, into the list position. While the field applies,
// positions are counted from 1, so a stored 2 selects 3; otherwise the number is used as it
// stands.
void FixupSigCfgRecRefAfterLoad()
{
    const Am_Object group = SigCfgField(SIGCFG_EMER_RVT_GRP);
    if (!group.Valid())
        return;
    const int g = IntOf(SIGCFG_EMER_RVT_GRP_INDEX);
    const int index = FieldSlotTrue(group, SLOT_APPLICABLE) ? g + 1 : g;
    // A group past the groups of the JX revert personality is kept as read:
    // the list holds the stored number, which it cannot show, reads invalid
    // until another group is chosen, and goes back to the radio as it came;
    // the document's message after the load names it with the other values
    // kept as read. Choosing group 1 here would show one group and write
    // another.
    if (IntOf(SIGCFG_EMER_RVT_PER_TYPE) == 1 && IntOf(SIGCFG_EMER_RVT_PER_INDEX) != kPerRefNoneIndex) {
        const int groups = JxGroupCount(IntOf(SIGCFG_EMER_RVT_PER_INDEX) + 1);
        // With four groups, 0 to 3 pass and 4 is noted. A personality without groups gives no
        // limit to compare with and is passed over. The noted value is the list position set
        // below, not the raw number.
        if (groups > 0 && (g < 0 || g >= groups))
            dbNoteLoadedValue(group, SLOT_LIST_INDEX, Am_Value(index));
    }
    group.Set(SLOT_LIST_INDEX, index);
}

// Derives the codes from what the list shows. TransferSigCfgBlock calls it for each pack, whatever
// the model.
void PrepareSigCfgForPack()
{
    const Am_Object o = DbPart(SIGCFG_OBJ);
    if (!o.Valid())
        return;
    const PerRefUser& user = GetPerRefUser(PerRefFeature::EmerRevert);
    if (PerRefBeforePack(o, user) == PerRefParse::Unrecognised) {
        // A text no list holds is stored as no revert personality, and said so.
        Tell(std::string(kSigCfgUnrecognisedRevertText) + "\n" + win::LoadString(9039) + ": \"" +
             o.Get_Object(SIGCFG_EMER_RVT_PER).Get(SLOT_VALUE).AsString() + "\" -> \"" + DeclaredNone(SIGCFG_EMER_RVT_PER) + "\"");
        // Type 0 with the "none" index is the same pair the load fixup writes. Only the codes
        // change here; the text in the list stays as it is.
        o.Get_Object(SIGCFG_EMER_RVT_PER_TYPE).Set(SLOT_VALUE, 0);
        o.Get_Object(SIGCFG_EMER_RVT_PER_INDEX).Set(SLOT_VALUE, kPerRefNoneIndex);
    }
}

void PrepareSigCfgRecRefForPack()
{
    const Am_Object group = SigCfgField(SIGCFG_EMER_RVT_GRP);
    if (!group.Valid())
        return;
    const int index = group.Get(SLOT_LIST_INDEX).AsInt();
    // Undoes the shift made on load: position 3 is stored as 2. A field that does not apply, or a
    // position of 0, is stored as 0, so the code never becomes negative.
    const int g = FieldSlotTrue(group, SLOT_APPLICABLE) && index > 0 ? index - 1 : 0;
    SigCfgField(SIGCFG_EMER_RVT_GRP_INDEX).Set(SLOT_VALUE, g);
}
