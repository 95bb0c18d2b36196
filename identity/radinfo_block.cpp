// Radio information: blocks (0,0) and (1,0), layouts and transfers.
#include "identity/radinfo_block.h"

#include "common/doc_state.h"
#include "identity/block_xfer.h"
#include "identity/model_caps.h"
#include "identity/radinfo_db.h"
#include "platform/win/resources.h"
#include "platform/win/services.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Places the fields of blocks (0,0) and (1,0) at fixed bytes by means of tables, builds the block
// layouts from them, and exchanges the fields with the RadInfoPart object in both directions. The
// field number joins the two steps: the layout adds a field under it, and the transfer pairs the
// same number with a database slot, plus conversion functions where the two forms differ. For
// (0,0) both steps consult the current model capabilities, so the document's record has to be
// current for both. Packing (1,0) also changes the database, and the programming stamp functions
// let a caller take that back.
enum class Enc { Text, Bcd, U8, U16 };

// One row places one field in the entry. The width of U8 and U16 follows from the encoding, so
// chars is 0 there; for Bcd it counts digits, two to a byte, so the 4 digits at byte 33 fill bytes
// 33 and 34.
struct FieldSpec {
    unsigned byte;
    Enc enc;
    unsigned chars;   // Text, Bcd: characters
    // Serves both as the layout key and as the id of the string that names the field, so a new row
    // also needs a text in RegisterRadInfoStrings.
    unsigned key;
};

// (0,0) in layout order; bytes 74 and 75 are added for versions with the
// extended fields only.
const FieldSpec kInfoFields[] = {
    {0, Enc::Text, 10, 9114},  {12, Enc::Text, 16, 9115}, {30, Enc::Bcd, 2, 9141},  {31, Enc::Bcd, 2, 9144},
    {32, Enc::U8, 0, 9117},    {33, Enc::Bcd, 4, 9128},   {35, Enc::Bcd, 2, 9129},  {36, Enc::Bcd, 2, 9130},
    {37, Enc::Bcd, 2, 9137},   {38, Enc::Bcd, 2, 9142},   {39, Enc::U8, 0, 9122},   {40, Enc::U16, 0, 9138},
    {42, Enc::U16, 0, 9123},   {44, Enc::U16, 0, 9124},   {46, Enc::Text, 16, 9140}, {62, Enc::U16, 0, 9590},
    {64, Enc::Text, 10, 9591},
};
const FieldSpec kTxPowerFields[] = {{74, Enc::U8, 0, 2709}, {75, Enc::U8, 0, 2710}};
// Kept apart from the main table so that it can follow the optional power rows and the fields stay
// in ascending byte order; byte 81 is the last of the entry.
const FieldSpec kRegionField = {81, Enc::U8, 0, 9592};

// The rows cover bytes 0 to 8 without a gap, the year taking bytes 3 and 4, so kTrackEntrySize has
// to change together with them.
const FieldSpec kTrackFields[] = {
    {0, Enc::Bcd, 2, 9145}, {1, Enc::Bcd, 2, 9146}, {2, Enc::U8, 0, 9119}, {3, Enc::Bcd, 4, 9133},
    {5, Enc::Bcd, 2, 9134}, {6, Enc::Bcd, 2, 9135}, {7, Enc::Bcd, 2, 9136}, {8, Enc::Bcd, 2, 9143},
};

constexpr unsigned kInfoEntrySize = 82;
constexpr unsigned kTrackEntrySize = 9;
constexpr unsigned kBaseFreqKey = 9138;
// One-based position of the low band in the list BandItems builds; an item inserted before it
// there would break the choice made in UnpackBandFreq.
constexpr int kLowBandIndex = 1;
constexpr int kRegionNotProgrammed = 255;

// Each field starts at bit 7, the top bit of its byte. The new object is handed on through the
// entry builder, and nothing here deletes it.
CcgFieldLayout* MakeFieldLayout(const FieldSpec& f)
{
    switch (f.enc) {
    case Enc::Text:
        return new CcgStrFieldLayout(f.byte, 7, CG_CHAR_TYPE_BYTE, f.chars);
    case Enc::Bcd:
        return new CcgStrFieldLayout(f.byte, 7, CG_CHAR_TYPE_NIBBLE, f.chars);
    case Enc::U8:
        return new CcgNumFieldLayout(f.byte, 8, 7);
    case Enc::U16:
        return new CcgNumFieldLayout(f.byte, 16, 7);
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return nullptr;
}

// The entry goes to the block while it is still empty, and the builder fills it afterwards through
// the same pointer.
CcgBlockLayout* BuildLayout(const CudcQelDoc& doc, const CcgBlockID& id, unsigned lastArg, unsigned entrySize,
                            const std::vector<FieldSpec>& fields)
{
    auto* entry = new CcgEntryLayout;
    auto* block = new CcgOneDimBlockLayout(id.GetAbsoluteBitNum(), entry, BLOCK_FMT_4, UNIT_TYPE_BYTES, 0, entrySize,
                                           doc.AppGetBlockName(id), lastArg);
    // The builder takes the entry size in bits where the block took bytes: 82 bytes become 656
    // bits, 9 bytes become 72.
    CcgEntryBuilder builder(entry, entrySize * 8, id);
    for (const FieldSpec& f : fields)
        builder.Add(f.key, MakeFieldLayout(f), win::LoadString(f.key));
    builder.Finish();
    return block;
}

// Transmit-power limits are exchanged on mobile radios, and only where the
// layout holds them: older versions have no such fields.
bool ExchangesTxPower() { return CurrentModelCaps().portable == 0 && ModelCpVerHasExtFields(); }

Am_Value_List One(const Am_Value& v)
{
    Am_Value_List list;
    list.Add(v);
    return list;
}

// The field of the first object that a pack function writes for.
Am_Object DbField(const cgDbXchgTransform* xform, const Am_Object& first)
{
    return first.Get_Object(xform->GetDbKey());
}

// Formats one part of the clock and gives the same text to the database field and to the block, so
// the two agree after a pack. The buffer is ample: an unsigned value needs at most ten digits and
// the terminator.
Am_Value_List PackClockPart(const cgDbXchgTransform* xform, const Am_Object& first, const char* format,
                            unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    DbField(xform, first).Set(SLOT_VALUE, Am_Value(text));
    return One(Am_Value(text));
}

} // namespace

CcgBlockLayout* BuildRadInfoBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    std::vector<FieldSpec> fields(std::begin(kInfoFields), std::end(kInfoFields));
    // The version comes from the current capability record, not from the version parameter, which
    // is ignored. Portables get these two fields as well, although the transfer exchanges them on
    // mobiles only.
    if (ModelCpVerHasExtFields())
        fields.insert(fields.end(), std::begin(kTxPowerFields), std::end(kTxPowerFields));
    fields.push_back(kRegionField);
    return BuildLayout(doc, id, lastArg, kInfoEntrySize, fields);
}

CcgBlockLayout* BuildRadInfoTrackBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    return BuildLayout(doc, id, lastArg, kTrackEntrySize,
                       std::vector<FieldSpec>(std::begin(kTrackFields), std::end(kTrackFields)));
}

int TransferRadInfoBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                         CcgXchgInfo*)
{
    // A row without functions uses the plain exchange; the others name an unpack and a pack
    // function, and the last argument is the parameter handed to them.
    CBlockTransfer x(doc, id, layout, direction);
    x->Add(9114, RADINFO_SERIAL);
    x->Add(9115, RADINFO_MODEL);
    x->Add(9141, RADINFO_ORIG_MAIN_VER);
    x->Add(9144, RADINFO_ORIG_ADD_VER);
    x->Add(9117, RADINFO_ORIG_SOURCE_LIST, UnpackIntInc, PackListToIndex, "UnpackIntInc", "PackListToIndex", 0);
    x->Add(9128, RADINFO_ORIG_YEAR);
    x->Add(9129, RADINFO_ORIG_MONTH);
    x->Add(9130, RADINFO_ORIG_DAY);
    x->Add(9137, RADINFO_ORIG_HOUR);
    x->Add(9142, RADINFO_ORIG_MINUTE);
    x->Add(9122, RADINFO_BAND, UnpackIntInc, PackListToIndex, "UnpackIntInc", "PackListToIndex", 0);
    x->Add(kBaseFreqKey, RADINFO_BASE_FREQ, UnpackBaseFreq, PackBaseFreq, "UnpackBaseFreq", "PackBaseFreq", 0);
    // The parameter names the slot PackBandFreq subtracts as the base. UnpackBandFreq ignores it
    // and takes the raw base from the entry, but it reads the band from the database, so the band
    // row has to stay ahead of both limits.
    x->Add(9123, RADINFO_LOWER_LIMIT, UnpackBandFreq, PackBandFreq, "UnpackBandFreq", "PackBandFreq",
           RADINFO_BASE_FREQ);
    x->Add(9124, RADINFO_UPPER_LIMIT, UnpackBandFreq, PackBandFreq, "UnpackBandFreq", "PackBandFreq",
           RADINFO_BASE_FREQ);
    x->Add(9590, RADINFO_CP_SIZE);
    x->Add(9591, RADINFO_CHASSIS);
    x->Add(9140, RADINFO_PART_NUMBER);
    // Keys 2709 and 2710 exist in the layout only for versions with the extended fields, so adding
    // them unconditionally would name fields an older layout lacks.
    if (ExchangesTxPower()) {
        x->Add(2709, RADINFO_MIN_TX_POWER, TxpowerUnpack, TxpowerPack, "TxpowerUnpack", "TxpowerPack", 0);
        x->Add(2710, RADINFO_MAX_TX_POWER, TxpowerUnpack, TxpowerPack, "TxpowerUnpack", "TxpowerPack", 0);
    }
    x->Add(9592, RADINFO_REGION, UnpackRegionalId, PackRegionalId, "UnpackRegionalId", "PackRegionalId", 0);
    return x.Run(RADINFO_PART);
}

int TransferRadInfoTrackBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                              CcgXchgInfo*)
{
    // The pack right after a load only looks at what a save would write: the
    // stamp is a save's or a write's.
    if (direction == UDC_PACK && !doc.IsRememberingLoadedPack())
        StampLatestPgmSource();
    CBlockTransfer x(doc, id, layout, direction);
    x->Add(9119, RADINFO_LATEST_SOURCE_LIST, UnpackIntInc, PackListToIndex, "UnpackIntInc", "PackListToIndex", 0);
    x->Add(9145, RADINFO_LATEST_MAIN_VER);
    x->Add(9146, RADINFO_LATEST_ADD_VER);
    // The date and time rows convert one way only: unpacking takes the stored text, while packing
    // ignores the field's old value and takes the clock.
    x->Add(9133, RADINFO_LATEST_YEAR, UnpackString, PackDateYear, "UnpackString", "PackDateYear", 0);
    x->Add(9134, RADINFO_LATEST_MONTH, UnpackString, PackDateMonth, "UnpackString", "PackDateMonth", 0);
    x->Add(9135, RADINFO_LATEST_DAY, UnpackString, PackDateDay, "UnpackString", "PackDateDay", 0);
    x->Add(9136, RADINFO_LATEST_HOUR, UnpackString, PackTimeHour, "UnpackString", "PackTimeHour", 0);
    x->Add(9143, RADINFO_LATEST_MINUTE, UnpackString, PackTimeMinute, "UnpackString", "PackTimeMinute", 0);
    return x.Run(RADINFO_PART);
}

void StampLatestPgmSource()
{
    // The index is one-based, so 3 selects the third item of SourceItems. It has to be set before
    // the transfer runs, because the block's source byte is packed from this list.
    DbPart(RADINFO_PART).Get_Object(RADINFO_LATEST_SOURCE_LIST).Set(SLOT_LIST_INDEX, 3);
}

namespace {

// Has to name the same slots that the clock pack functions write; one left out would keep the new
// time after a write that did not complete.
constexpr Am_Slot_Key kStampedFields[] = {RADINFO_LATEST_YEAR, RADINFO_LATEST_MONTH, RADINFO_LATEST_DAY,
                                          RADINFO_LATEST_HOUR, RADINFO_LATEST_MINUTE};

} // namespace

// Has to be called before the pack, which overwrites these slots. Without a valid RadInfoPart the
// stamp comes back with no values, and RestoreProgrammingStamp takes that as nothing to restore.
ProgrammingStamp SaveProgrammingStamp()
{
    const Am_Object info = DbPart(RADINFO_PART);
    ProgrammingStamp stamp;
    if (!info.Valid())
        return stamp;
    stamp.sourceIndex = info.Get_Object(RADINFO_LATEST_SOURCE_LIST).Get(SLOT_LIST_INDEX);
    for (Am_Slot_Key key : kStampedFields)
        stamp.values.emplace_back(key, info.Get_Object(key).Get(SLOT_VALUE));
    return stamp;
}

void RestoreProgrammingStamp(const ProgrammingStamp& stamp)
{
    const Am_Object info = DbPart(RADINFO_PART);
    // An empty stamp also carries no source index, so it must not reach the assignments below.
    if (!info.Valid() || stamp.values.empty())
        return;
    info.Get_Object(RADINFO_LATEST_SOURCE_LIST).Set(SLOT_LIST_INDEX, stamp.sourceIndex);
    for (const auto& [key, value] : stamp.values)
        info.Get_Object(key).Set(SLOT_VALUE, value);
}

// ---- Pack and unpack functions

TAVIK_UNPACK_FN(UnpackBaseFreq)
{
    // One raw step is 25 kHz, so 15000 gives 375 MHz.
    return One(Am_Value(GetCgFieldValueChecked(entry, xform) * 0.025));
}

TAVIK_PACK_FN(PackBaseFreq)
{
    // Whole 25 kHz steps: a product a binary fraction short of a step counts
    // as that step (137.025 MHz is 5481, not 5480).
    return One(Am_Value(static_cast<long>(ScaleDoubleToInteger(GetSlotDouble(xform->GetDbKey(), first), 40.0))));
}

TAVIK_UNPACK_FN(UnpackBandFreq)
{
    // Raises the limit to a whole 50 kHz, ten steps of 5 kHz: 5603 becomes 5610, while 5600 stays.
    long raw = GetCgFieldValueChecked(entry, xform);
    if (raw % 10 != 0)
        raw += 10 - raw % 10;
    const long baseRaw = GetCgFieldValue(kBaseFreqKey, entry);
    const int band = DbPart(RADINFO_PART).Get_Object(RADINFO_BAND).Get(SLOT_LIST_INDEX).AsInt();
    if (band == kLowBandIndex)
        return One(Am_Value(baseRaw * 0.025 + raw * 0.005));
    // Integer division drops the fraction of each term separately. Base 15000 gives 375 and limit
    // 5600 gives 28, together 403 MHz; the low band branch above keeps its fractions instead.
    return One(Am_Value(static_cast<double>(baseRaw * 25 / 1000 + raw * 5 / 1000)));
}

TAVIK_PACK_FN(PackBandFreq)
{
    const double base = GetSlotDouble(static_cast<Am_Slot_Key>(xform->GetParam()), first);
    // With base 375 and limit 403 MHz the difference of 28 times 200 gives 5600, the raw value
    // UnpackBandFreq turns back into 403.
    const double limit = GetSlotDouble(xform->GetDbKey(), first);
    // (limit - base) / 5 x 1000 in whole 5 kHz steps, kept to the step.
    return One(Am_Value(static_cast<long>(ScaleDoubleToInteger(limit - base, 200.0))));
}

TAVIK_UNPACK_FN(UnpackRegionalId)
{
    const int code = GetCgFieldValueChecked(entry, xform);
    // List positions start at 1, and the first is the region not programmed. Codes 0 to 7
    // therefore take positions 2 to 9.
    return One(Am_Value(code == kRegionNotProgrammed ? 1 : code + 2));
}

TAVIK_PACK_FN(PackRegionalId)
{
    const int index = DbField(xform, first).Get(SLOT_LIST_INDEX).AsInt();
    return One(Am_Value(index == 1 ? kRegionNotProgrammed : index - 2));
}

TAVIK_UNPACK_FN(TxpowerUnpack)
{
    // Raw 255 gives 65025 / 625 = 104.04, so 104 W. Neighbouring raw values can share a wattage:
    // 25 and 26 both give 1.
    const double raw = GetCgFieldValueChecked(entry, xform);
    return One(Am_Value(static_cast<int>(std::lround(raw * raw / 625.0))));
}

TAVIK_PACK_FN(TxpowerPack)
{
    const double watts = static_cast<double>(GetSlotLong(xform->GetDbKey(), first));
    // The square root of a negative number is not a number and has no meaningful rounding, so
    // negative watts count as 0. 104 W gives 254.95, rounded to 255, the largest value the
    // one-byte field holds.
    return One(Am_Value(static_cast<int>(std::lround(25.0 * std::sqrt(watts < 0 ? 0.0 : watts)))));
}

// The moment of a save or a write goes out whole, whatever the codeplug held:
// no part of it is the stored one because it packs as it did at the open.
const udcConstantPacks kClockPacks{PackDateYear, PackDateMonth, PackDateDay, PackTimeHour, PackTimeMinute};

TAVIK_PACK_FN(PackDateYear) { return PackClockPart(xform, first, "%u", win::Clock().LocalTime().wYear); }
TAVIK_PACK_FN(PackDateMonth) { return PackClockPart(xform, first, "%02u", win::Clock().LocalTime().wMonth); }
TAVIK_PACK_FN(PackDateDay) { return PackClockPart(xform, first, "%02u", win::Clock().LocalTime().wDay); }
TAVIK_PACK_FN(PackTimeHour) { return PackClockPart(xform, first, "%02u", win::Clock().LocalTime().wHour); }
TAVIK_PACK_FN(PackTimeMinute) { return PackClockPart(xform, first, "%02u", win::Clock().LocalTime().wMinute); }
