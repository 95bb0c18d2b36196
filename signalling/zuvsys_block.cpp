// Zuv systems: block (6,3) layout and transfer (one entry per system, 25
// bytes, 30 with the extended fields of later codeplug versions), and the
// group-ID and DOS auto-mute codecs.
#include "common/custom_range.h"
#include "common/doc_state.h"
#include "common/load_notes.h"
#include "common/write_refusal.h"
#include "common/xfer_text.h"
#include "identity/block_xfer.h"
#include "identity/model_caps.h"
#include "platform/win/resources.h"
#include "signalling/signalling.h"
#include "signalling/zuvsys_db.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Describes where each field of a Zuv system sits in its packed entry and moves the values between
// the entries and the record set. BuildZuvSysBlockLayout turns kLayout into the block layout, and
// TransferZuvSysBlock registers the fields of kRegistrations with a CBlockTransfer and runs it in
// either direction. Both depend on ModelCpVerHasExtFields, so layout and transfer agree on the
// entry size. Before a pack the primary IDs are checked; after a successful unpack
// NoteStoredValues collects the values that fall outside their lists or ranges.
constexpr long kGroupIdBase = 0xE000;

// Place of one field in the entry. Bit 7 is the top bit of a byte and a field runs downwards from
// msb: key 9044 at byte 0, msb 1, with 2 bits takes bits 1 and 0.
struct LayoutField {
    unsigned cgKey;
    unsigned byte;
    unsigned msb;
    unsigned bits;
    // Left out of the 25-byte layout. This can hold for a bit inside the first 25 bytes too, as
    // for key 2264 in byte 23.
    bool extendedOnly;
};

const LayoutField kLayout[] = {
    {9045, 0, 5, 1, false},  {9105, 0, 4, 1, false},  {9046, 0, 3, 1, false},  {9106, 0, 2, 1, false},
    {9044, 0, 1, 2, false},  {9063, 1, 7, 2, false},  {9065, 1, 5, 1, false},  {9064, 1, 4, 1, false},
    {9066, 1, 3, 1, false},  {9107, 1, 2, 1, false},  {9108, 1, 1, 2, false},  {9049, 2, 7, 8, false},
    {9052, 3, 7, 8, false},  {9057, 4, 7, 8, false},  {9042, 6, 7, 16, false}, {9043, 8, 7, 16, false},
    {9160, 10, 7, 8, false}, {9161, 11, 7, 8, false}, {9162, 12, 7, 8, false}, {9163, 13, 7, 8, false},
    {9164, 14, 7, 8, false}, {9056, 15, 7, 8, false}, {9050, 16, 7, 8, false}, {9053, 17, 7, 8, false},
    {9054, 18, 7, 8, false}, {9072, 19, 7, 8, false}, {9073, 20, 7, 8, false}, {9172, 21, 7, 8, false},
    {9847, 22, 7, 1, false}, {9848, 22, 6, 1, false}, {9850, 22, 5, 1, false}, {9047, 22, 4, 1, false},
    {9055, 22, 3, 1, false}, {9165, 22, 2, 1, false}, {9070, 22, 1, 2, false}, {2777, 23, 6, 2, false},
    {2779, 23, 4, 1, false}, {2776, 23, 3, 1, false}, {2264, 23, 2, 1, true},  {9852, 23, 1, 1, false},
    {9851, 23, 0, 1, false}, {2780, 24, 7, 4, false}, {2778, 24, 3, 4, false}, {2266, 25, 7, 8, true},
    {2267, 26, 7, 8, true},  {9855, 27, 0, 1, true},
};

// Condition under which a field is transferred. A field marked extendedOnly in kLayout needs one
// that also tests for the extended entry, as Rtt and Ltr do; otherwise the transfer would ask for
// a field the short layout lacks.
enum class When { Always, MsgStatus, Rtt, EmerDec, RemMon, Ltr };

bool Holds(When when)
{
    const ModelCaps& caps = CurrentModelCaps();
    // Request-to-talk and the PTT-ID mute exist only in the extended entry:
    // their transfers need both the capability and that entry.
    const bool extended = ModelCpVerHasExtFields();
    switch (when) {
    case When::Always: return true;
    case When::MsgStatus: return caps.zuvMsgStatusCapable != 0;
    case When::Rtt: return caps.zuvRttCapable != 0 && extended;
    case When::EmerDec: return ModelIsEmerDecCapable();
    case When::RemMon: return IsZuvSysRemMonAvailable();
    case When::Ltr: return caps.ltrCapable != 0 && extended;
    }
    return false;
}

struct Registration {
    unsigned cgKey;
    Am_Slot_Key slot;
    CudcUnpackFn unpack;
    CudcPackFn pack;
    const char* unpackName;
    const char* packName;
    // Handed to the conversion pair. For the scaled fields it fits the steps set in zuvsys_db.cpp:
    // 25 for the delays, 10 for the monitor timers. The delays need scaling because their 4500 ms
    // would not fit 8 bits, while 4500 / 25 = 180 does.
    CudcXchgParam param;
    When when;
};

// The names are made from the function identifiers themselves, so name and function cannot drift
// apart.
#define XFER(u, p) u, p, #u, #p
// Four nulls: without an unpack function TransferZuvSysBlock uses the short Add, which takes only
// key and slot.
#define COPY nullptr, nullptr, nullptr, nullptr

const Registration kRegistrations[] = {
    {9044, 6502, XFER(UnpackIntInc, PackListToIndex), 0, When::Always},
    {9106, 6503, COPY, 0, When::Always},
    {9046, 6504, COPY, 0, When::Always},
    {9105, 6505, COPY, 0, When::Always},
    {9045, 6506, COPY, 0, When::Always},
    {9108, 6513, XFER(UnpackIntInc, PackListToIndex), 0, When::Always},
    {9107, 6514, COPY, 0, When::Always},
    {9066, 6515, COPY, 0, When::Always},
    {9064, 6516, COPY, 0, When::Always},
    {9065, 6517, COPY, 0, When::Always},
    {9063, 6518, XFER(UnpackIntInc, PackListToIndex), 0, When::Always},
    {9049, 6525, XFER(UnpackNumericMultiple, PackNumericDivide), 25, When::Always},
    {9052, 6526, XFER(UnpackNumericMultiple, PackNumericDivide), 25, When::Always},
    {9042, 6507, COPY, 0, When::Always},
    {9043, 6508, XFER(UnpackVariableID, PackVariableID), 0, When::Always},
    {9160, 6532, XFER(UnpackNumericDivide, PackDoubleMultiple), 10, When::Always},
    {9161, 6536, COPY, 0, When::Always},
    {9162, 6537, COPY, 0, When::Always},
    {9163, 6538, COPY, 0, When::Always},
    {9164, 6539, COPY, 0, When::Always},
    {9057, 6520, XFER(UnpackDosAutoMuteDurCustomRange, PackDosAutoMuteDurCustomRange), 0, When::Always},
    {9056, 6521, XFER(UnpackNumericMultiple, PackNumericDivide), 25, When::Always},
    {9050, 6528, COPY, 0, When::Always},
    {9053, 6529, XFER(UnpackNumericMultiple, PackNumericDivide), 25, When::Always},
    {9054, 6540, COPY, 0, When::Always},
    {9072, 6530, XFER(UnpackNumericMultiple, PackNumericDivide), 25, When::Always},
    {9073, 6541, COPY, 0, When::Always},
    {9172, 6542, COPY, 0, When::Always},
    {9070, 6531, XFER(UnpackIntInc, PackListToIndex), 0, When::Always},
    {9165, 6543, COPY, 0, When::Always},
    {9055, 6522, XFER(UnpackIntInc, PackListToIndex), 0, When::Always},
    {9047, 6509, COPY, 0, When::Always},
    {9847, 6550, COPY, 0, When::MsgStatus},
    {9848, 6551, COPY, 0, When::MsgStatus},
    {9850, 6552, COPY, 0, When::MsgStatus},
    {9851, 6553, COPY, 0, When::MsgStatus},
    {9852, 6554, XFER(UnpackBool, PackZeroForBoolIfNonapplicable), 0, When::MsgStatus},
    {2264, 6545, COPY, 0, When::Rtt},
    {2266, 6546, XFER(UnpackZeroToInfinite, PackStrForZeroCustomRange), 0, When::Rtt},
    {2267, 6547, XFER(UnpackZeroToInfinite, PackStrForZeroCustomRange), 0, When::Rtt},
    {2776, 6510, COPY, 0, When::EmerDec},
    {2777, 6560, XFER(UnpackIntInc, PackListToIndex), 0, When::RemMon},
    {2779, 6562, COPY, 0, When::RemMon},
    {2780, 6563, XFER(UnpackNumericPlus1Multiple, PackNumericDivideMinus1), 10, When::RemMon},
    {2778, 6561, XFER(UnpackNumericPlus1Multiple, PackNumericDivideMinus1), 10, When::RemMon},
    {9855, 6533, COPY, 0, When::Ltr},
};

#undef XFER
#undef COPY

std::string SystemName(int record) { return win::LoadString(IDS_ZUVSYS) + "-" + std::to_string(record); }

// A radio write refuses a primary ID the radio does not accept (a file keeps
// it as it is).
bool PrimaryIdsWritable(const CudcQelDoc& doc)
{
    if (!IsRadioWrite(doc))
        return true;
    const CDbRecSet set(DbPart(ZUVSYS_RECSET));
    std::vector<std::string> lines;
    for (int r = 1; r <= set.GetNumberOfRecords(); ++r) {
        const Am_Object id = set.GetRecord(r).Get_Object(ZUVSYS_PRIMARY_ID);
        // A missing verdict counts as acceptable; only an explicit false puts the record on the
        // list.
        const Am_Value valid = id.Get(SLOT_VALID);
        if (!valid.Valid() || valid.AsBool())
            continue;
        lines.push_back(UnwritableValueLine(SystemName(r), win::LoadString(9042), HexId(id.Get(SLOT_VALUE).AsLong()),
                                            "0001-DEEE"));
    }
    // All records are gone through first, so the user sees every refused ID at once and not just
    // the first.
    return RadioWriteAllowed(lines);
}

// After an unpack: a group ID stored below 0xE000 loads negative, as an
// invalid field; a stored code past its list (or a value past its range)
// loads as it is: the list shows no choice, the code survives a save and a
// write unchanged until the user picks a value. A code past its list is
// never one the radio means; a range value counts only where the field
// applies (the radio keeps anything in the others). Each such field goes
// into the one report of the load.
void NoteStoredValues()
{
    const CDbRecSet set(DbPart(ZUVSYS_RECSET));
    std::vector<std::string> fields;
    for (int r = 1; r <= set.GetNumberOfRecords(); ++r) {
        const Am_Object record = set.GetRecord(r);
        // The group ID is tested by its sign alone and skipped in the loop below, so it cannot be
        // listed twice.
        if (record.Get_Object(ZUVSYS_GROUP_ID).Get(SLOT_VALUE).AsLong() < 0)
            fields.push_back(LoadNoteName(ZUVSYS_GROUP_ID, r));
        for (const Registration& reg : kRegistrations) {
            if (!Holds(reg.when) || reg.slot == ZUVSYS_GROUP_ID)
                continue;
            const Am_Object field = record.Get_Object(reg.slot);
            if (!field.Valid())
                continue;
            // A field without this slot counts as applicable, so its range is still tested.
            const Am_Value applies = field.Get(SLOT_APPLICABLE);
            bool outside = false;
            if (CDbListInfo::Is(field)) {
                const CDbListInfo list(field);
                // List indexes start at 1, so an index equal to the count is the last entry.
                // Repeater access shows how a code can go past it: its two bits hold four codes,
                // its list has two entries.
                outside = list.GetIndex() > list.GetCount();
            } else if (CDbRange::Is(field) && (!applies.Valid() || applies.AsBool())) {
                // IsValueInRange gives 0 for a value outside and otherwise a nonzero result, such
                // as the index the DOS range returns.
                outside = CDbRange(field).IsValueInRange(field.Get(SLOT_VALUE)) == 0;
            }
            if (outside)
                fields.push_back(LoadNoteName(reg.slot, r));
        }
    }
    NoteLoadFields(win::LoadString(IDS_ZUVSYS), fields);
}

Am_Value_List One(const Am_Value& v)
{
    Am_Value_List out;
    out.Add(v, Am_TAIL, false);
    return out;
}

} // namespace

// Removes the base from the stored code: 0xE111 loads as 273, while 0x1234 (4660) loads as 4660 -
// 57344 = -52684. The negative number is kept so that packing restores the same code.
TAVIK_UNPACK_FN(UnpackVariableID)
{
    return One(Am_Value(static_cast<long>(GetCgFieldValue(xform->GetCgKey(), entry)) - kGroupIdBase));
}

// Exact inverse of UnpackVariableID, also for negative numbers: -52684 + 57344 gives 4660 again.
TAVIK_PACK_FN(PackVariableID)
{
    return One(Am_Value(static_cast<int>(first.Get_Object(xform->GetDbKey()).Get(SLOT_VALUE).AsLong() + kGroupIdBase)));
}

// Code 0 becomes the "off" text, any other code a number of milliseconds: 20 gives 500. Codes
// above 180 exceed the range's 4500 and are left for NoteStoredValues to report.
TAVIK_UNPACK_FN(UnpackDosAutoMuteDurCustomRange)
{
    const int code = GetCgFieldValue(xform->GetCgKey(), entry);
    return One(code == 0 ? Am_Value(Am_String(kRangeOffText)) : Am_Value(code * 25));
}

TAVIK_PACK_FN(PackDosAutoMuteDurCustomRange)
{
    const Am_Value v = first.Get_Object(xform->GetDbKey()).Get(SLOT_VALUE);
    // Any text packs as 0, not just the "off" text. The division cuts off the remainder, so 510
    // would be stored as 20 and load again as 500.
    return One(Am_Value(v.IsString() ? 0L : v.AsLong() / 25));
}

CcgBlockLayout* BuildZuvSysBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    // Must come first: the builder below is given each field's name through LoadString.
    RegisterZuvSysStrings();
    const bool extended = ModelCpVerHasExtFields();
    const unsigned entrySize = extended ? 30 : 25;
    auto* entry = new CcgEntryLayout;
    auto* block = new CcgOneDimBlockLayout(id.GetAbsoluteBitNum(), entry, BLOCK_FMT_4, UNIT_TYPE_BYTES, 1, entrySize,
                                           doc.AppGetBlockName(id), lastArg);
    // The builder counts in bits, so it gets 240 or 200 here, while the block layout above takes
    // the size in bytes.
    CcgEntryBuilder builder(entry, entrySize * 8, id, CcgEntryBuilder::CHECK_ALL);
    for (const LayoutField& f : kLayout)
        if (extended || !f.extendedOnly)
            builder.Add(f.cgKey, new CcgNumFieldLayout(f.byte, f.bits, f.msb), win::LoadString(f.cgKey));
    builder.Finish();
    return block;
}

int TransferZuvSysBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                        CcgXchgInfo*)
{
    // Checked before the transfer object exists, so a refused write ends with 0 and no field has
    // been packed.
    if (direction == UDC_PACK && !PrimaryIdsWritable(doc))
        return 0;
    CBlockTransfer x(doc, id, layout, direction);
    for (const Registration& r : kRegistrations) {
        if (!Holds(r.when)) {
            // The field remains in the database whatever the model; the transfer is told that this
            // block holds no value for it.
            x->NotStored(r.slot);
            continue;
        }
        if (r.unpack)
            x->Add(r.cgKey, r.slot, r.unpack, r.pack, r.unpackName, r.packName, r.param);
        else
            x->Add(r.cgKey, r.slot);
    }
    const int result = x.Run(ZUVSYS_RECSET, BLOCK_DIM_ONE);
    // Needs the freshly loaded records, so it runs after the transfer and is skipped when that
    // failed.
    if (x.IsUnpack() && result) {
        NoteStoredValues();
    }
    return result;
}
