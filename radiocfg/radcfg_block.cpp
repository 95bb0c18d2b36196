// Radio configuration: the layout of codeplug block (1,1) and its transfer
// with the object 4100.
//
// The block is one entry of 32, 50 or 64 bytes by codeplug version family;
// the longer entries add fields (password, TX power, home channels, display
// lines). A registration is made only when its field is in the entry at
// hand, so a codeplug of an older family opens and saves; a field left out
// cannot be edited on that radio.
#include "radiocfg/radcfg_block.h"

#include "radiocfg/block_rows.h"

#include "common/doc_state.h"
#include "common/xfer_text.h"
#include "identity/model_caps.h"
#include "radiocfg/radcfg_db.h"
#include "radiocfg/radcfg_pack.h"

#include <iterator>
#include <string>
#include <vector>

namespace {

// ---- Layout

struct LayoutRow {
    // Key, byte offset, highest bit and width in bits. {9360, 1, 3, 4} covers bits 3 down to 0 of
    // byte 1, and {9545, 22, 7, 16} covers bytes 22 and 23.
    CgFieldRow field;
    // Longer entries hold the field as well, at the same position.
    RadCfgEntryFamily from;   // the shortest entry that holds the field
};
constexpr RadCfgEntryFamily ALL = RadCfgEntryFamily::Short;
constexpr RadCfgEntryFamily EXT = RadCfgEntryFamily::Extended;
constexpr RadCfgEntryFamily THIRD = RadCfgEntryFamily::Third;
// Seven characters of eight bits make the 56 bits of its row, and the object's string field 4164
// is limited to the same seven.
constexpr unsigned kPasswordKey = 2748;   // the one text field: bytes 38-44

// Offsets are fixed across the families, so a longer entry extends a shorter one and also uses
// bits the shorter one leaves free, such as byte 1 bit 5 for 2716. When adding a row, check that
// its bits do not overlap a neighbour and that it ends inside the entry size of its family.
const LayoutRow kLayout[] = {
    {{9338, 0, 7, 1}, ALL},   {{9353, 0, 6, 1}, ALL},   {{9245, 0, 5, 1}, ALL},   {{9351, 0, 4, 1}, ALL},
    {{9350, 0, 3, 1}, ALL},   {{9359, 0, 1, 1}, ALL},   {{9336, 0, 0, 1}, ALL},   {{9337, 1, 7, 1}, ALL},
    {{9352, 1, 6, 1}, ALL},   {{2716, 1, 5, 1}, EXT},   {{9362, 1, 4, 1}, ALL},   {{9360, 1, 3, 4}, ALL},
    {{9343, 2, 7, 2}, ALL},   {{9858, 2, 4, 1}, ALL},   {{9550, 2, 3, 1}, ALL},   {{9335, 2, 2, 1}, ALL},
    {{9549, 2, 1, 1}, ALL},   {{2705, 2, 0, 1}, EXT},   {{9346, 3, 7, 1}, ALL},   {{9348, 3, 6, 1}, ALL},
    {{9347, 3, 5, 1}, ALL},   {{9344, 3, 4, 1}, ALL},   {{9251, 3, 3, 1}, ALL},   {{9355, 3, 2, 1}, ALL},
    {{9365, 3, 1, 1}, ALL},   {{57360, 3, 0, 1}, ALL},  {{9356, 4, 7, 8}, ALL},   {{9341, 5, 7, 8}, ALL},
    {{9342, 6, 7, 8}, ALL},   {{9680, 7, 7, 1}, ALL},   {{9681, 7, 6, 1}, ALL},   {{9361, 7, 5, 6}, ALL},
    {{9345, 8, 7, 8}, ALL},   {{9358, 9, 7, 8}, ALL},   {{9349, 10, 7, 8}, ALL},  {{2694, 11, 7, 1}, EXT},
    {{9368, 11, 6, 1}, ALL},  {{9364, 11, 5, 1}, ALL},  {{9363, 11, 4, 5}, ALL},  {{9390, 12, 7, 4}, ALL},
    {{2706, 12, 3, 2}, EXT},  {{9405, 12, 1, 1}, ALL},  {{9406, 12, 0, 1}, ALL},  {{9369, 13, 7, 8}, ALL},
    {{9407, 14, 7, 8}, ALL},  {{9408, 15, 7, 8}, ALL},  {{9409, 16, 7, 8}, ALL},  {{9410, 17, 7, 8}, ALL},
    {{9253, 18, 7, 8}, ALL},  {{9252, 19, 7, 8}, ALL},  {{9249, 20, 7, 8}, ALL},  {{9263, 21, 7, 8}, ALL},
    {{9545, 22, 7, 16}, ALL}, {{9546, 24, 7, 8}, ALL},  {{9265, 25, 7, 8}, ALL},  {{9264, 26, 7, 8}, ALL},
    {{2763, 27, 7, 8}, ALL},  {{2722, 28, 4, 5}, ALL},  {{2723, 29, 4, 5}, ALL},  {{57383, 30, 7, 1}, ALL},
    {{57361, 30, 6, 1}, ALL}, {{57348, 30, 5, 1}, ALL}, {{2828, 30, 4, 5}, ALL},  {{57385, 31, 7, 1}, ALL},
    {{2707, 32, 7, 8}, EXT},  {{2708, 33, 7, 8}, EXT},  {{9705, 34, 7, 8}, EXT},  {{9707, 35, 7, 8}, EXT},
    {{2725, 36, 5, 1}, EXT},  {{2724, 36, 4, 5}, EXT},  {{2524, 37, 5, 2}, EXT},  {{2827, 37, 3, 2}, EXT},
    {{2749, 37, 1, 1}, EXT},  {{2726, 37, 0, 1}, EXT},  {{kPasswordKey, 38, 7, 56, 7}, EXT},
    {{9710, 45, 7, 8}, EXT},  {{9712, 46, 7, 8}, EXT},  {{2755, 50, 7, 8}, THIRD}, {{2756, 51, 7, 8}, THIRD},
    {{2757, 52, 7, 8}, THIRD}, {{2758, 53, 7, 8}, THIRD}, {{2759, 54, 2, 1}, THIRD}, {{2760, 54, 1, 1}, THIRD},
    {{2761, 54, 0, 1}, THIRD},
};

// Relies on the enumerators growing with the entry length. An Extended row is in a Third entry (1
// <= 2), while a Third row is not in an Extended one (2 <= 1 fails).
bool InFamily(RadCfgEntryFamily from, RadCfgEntryFamily family)
{
    return static_cast<int>(from) <= static_cast<int>(family);
}

// True when the entry of the family holds the codeplug field.
bool EntryHolds(unsigned cgKey, RadCfgEntryFamily family)
{
    for (const LayoutRow& row : kLayout)
        if (row.field.cgKey == cgKey)
            return InFamily(row.from, family);
    // A key without a layout row counts as absent, so a transfer row for it is never registered
    // with the block.
    return false;
}

// ---- Transfer

enum class When { Always, Portable, Mobile, ExtFields, HomeChanBtn, HomeChan, MainErgo };

// Ties a codeplug field to a slot of the object. The condition speaks of the radio model, while
// the presence of the field in the entry is checked separately through EntryHolds.
struct XferRow {
    When when;
    // Codeplug key, database key, the pair of conversion functions and their parameter.
    XchgRow xchg;
};
#define PLAIN(cg, db) XCHG_PLAIN(cg, db)
#define FNS(cg, db, u, p, param) XCHG_FNS(cg, db, u, p, param)

// The parameter of the two home-channel rows is the address of the
// document's home channel number.
constexpr unsigned long kHomeChan1 = 1;
// These two numbers are just selectors; ParamOf swaps them for the real addresses at transfer
// time.
constexpr unsigned long kHomeChan2 = 2;

const XferRow kXfer[] = {
    {When::Portable, PLAIN(9335, 4173)},
    {When::Portable, PLAIN(57361, 4121)},
    {When::Always, PLAIN(9338, 4103)},
    {When::Always, PLAIN(9550, 4102)},
    {When::Always, PLAIN(9344, 4111)},
    {When::Always, PLAIN(9346, 4112)},
    {When::Always, PLAIN(9348, 4113)},
    {When::Always, PLAIN(9347, 4114)},
    {When::Always, PLAIN(9355, 4115)},
    {When::ExtFields, PLAIN(2749, 4163)},
    {When::ExtFields, PLAIN(2748, 4164)},
    {When::HomeChanBtn, PLAIN(2694, 4116)},
    {When::Always, PLAIN(9350, 4133)},
    {When::Always, PLAIN(9351, 4134)},
    {When::Always, PLAIN(9362, 4135)},
    {When::Always, PLAIN(9353, 4137)},
    {When::Always, PLAIN(9359, 4172)},
    {When::Always, PLAIN(9336, 4171)},
    {When::Always, PLAIN(9337, 4170)},
    {When::Always, PLAIN(9549, 4101)},
    {When::Mobile, PLAIN(2716, 4106)},
    {When::Mobile, PLAIN(2705, 4107)},
    {When::Mobile, FNS(2726, 4110, AlwaysUnpackZero, AlwaysPackZero, 0)},
    {When::Always, PLAIN(9364, 4104)},
    {When::Always, PLAIN(9405, 4126)},
    {When::Always, PLAIN(9406, 4128)},
    {When::Always, FNS(9858, 4129, UnpackOppositeOfCp, PackOppositeOfUI, 0)},
    {When::Always, PLAIN(9368, 4117)},
    {When::Always, PLAIN(9251, 4130)},
    {When::Always, PLAIN(9245, 4132)},
    {When::Always, PLAIN(57360, 4186)},
    {When::Always, PLAIN(57383, 4187)},
    {When::Always, PLAIN(57385, 4188)},
    {When::Always, PLAIN(9341, 4174)},
    {When::Always, PLAIN(9342, 4175)},
    {When::Always, PLAIN(9345, 4176)},
    {When::Always, PLAIN(9358, 4177)},
    {When::Always, PLAIN(9407, 4178)},
    {When::Always, PLAIN(9408, 4179)},
    {When::Always, PLAIN(9409, 4180)},
    {When::Always, PLAIN(9410, 4181)},
    {When::Always, PLAIN(9253, 4182)},
    {When::Always, PLAIN(9249, 4139)},
    {When::Always, PLAIN(9680, 4185)},
    {When::Always, PLAIN(9681, 4184)},
    {When::Always, PLAIN(9252, 4131)},
    {When::Always, PLAIN(9545, 4140)},
    {When::Always, PLAIN(9546, 4141)},
    {When::Mobile, FNS(2707, 4150, RadCfgTxpowerUnpack, RadCfgTxpowerPack, 0)},
    {When::Mobile, FNS(2708, 4151, RadCfgTxpowerUnpack, RadCfgTxpowerPack, 0)},
    {When::Mobile, FNS(2724, 4154, EmerMicGainUnpack, micGainPack, 0)},
    {When::Portable, FNS(2828, 4154, EmerMicGainUnpack, micGainPack, 0)},
    {When::Always, FNS(2722, 4152, micGainUnpack, micGainPack, 0)},
    {When::Always, FNS(2723, 4153, AccGainUnpack, micGainPack, 0)},
    {When::Portable, FNS(9352, 4136, unpackNRecCgValToIndex, packNRecCgValFromIndex, 0)},
    {When::Mobile, FNS(2706, 4124, unpackNRecCgValToIndex, packNRecCgValFromIndex, 0)},
    {When::Mobile, FNS(2725, 4155, unpackNRecCgValToIndex, packNRecCgValFromIndex, 0)},
    {When::Always, FNS(9343, 4118, unpackNRecCgValToIndex, packNRecCgValFromIndex, 0)},
    {When::Always, FNS(9361, 4108, unpackIntMultiplyByInt, packIntDivideByInt, 500)},
    {When::Always, FNS(9363, 4123, unpackIntMultiplyByInt, packIntDivideByInt, 250)},
    {When::Always, FNS(9263, 4183, unpackIntMultiplyByInt, packIntDivideByInt, 25)},
    {When::Always, FNS(9265, 4142, unpackDivideByStepIntoDouble, packDoubleMultByInt, 4)},
    {When::Always, FNS(9264, 4143, unpackDivideByStepIntoDouble, packDoubleMultByInt, 4)},
    {When::Always, FNS(9356, 4119, unpackRxLowBattAlert, packRxLowBattAlert, 0)},
    {When::Always, FNS(9369, 4120, unpackVolOffset, packVolOffset, 0)},
    {When::Mobile, FNS(9360, 4109, unpackMobileKeypadCfg, packMobileKeypadCfg, 0)},
    {When::Mobile, FNS(2524, 4165, unpackNRecCgValToIndex, packNRecCgValFromIndex, 0)},
    {When::Mobile, FNS(2827, 4166, unpackNRecCgValToIndex, packNRecCgValFromIndex, 0)},
    {When::Portable, FNS(9360, 4109, unpackKeypadCfg, packKeypadCfg, 0)},
    {When::Always, FNS(9365, 4105, UnpackBool, PackZeroForBoolIfNonapplicable, 0)},
    {When::HomeChan, FNS(9705, 4146, UnpackRefToCnvPer, PackRefToCnvPer, 0)},
    {When::HomeChan, FNS(9707, 4148, unpackCpNumberPlusOneAndStoreValue, packIndexMinusOne, kHomeChan1)},
    {When::HomeChan, FNS(9710, 4196, UnpackRefToCnvPer, PackRefToCnvPer, 0)},
    {When::HomeChan, FNS(9712, 4198, unpackCpNumberPlusOneAndStoreValue, packIndexMinusOne, kHomeChan2)},
    {When::MainErgo, FNS(2755, 4156, unpackNRecCgValToIndex, packNRecCgValFromIndex, 0)},
    {When::MainErgo, FNS(2756, 4157, unpackNRecCgValToIndex, packNRecCgValFromIndex, 0)},
    {When::MainErgo, FNS(2757, 4158, unpackNRecCgValToIndex, packNRecCgValFromIndex, 0)},
    {When::MainErgo, FNS(2758, 4159, unpackNRecCgValToIndex, packNRecCgValFromIndex, 0)},
    {When::MainErgo, PLAIN(2759, 4160)},
    {When::MainErgo, PLAIN(2760, 4161)},
    {When::MainErgo, PLAIN(2761, 4162)},
    {When::Always, FNS(9349, 4138, unpackOpnBoardType, packOpnBoardType, 0)},
    {When::Always, FNS(57348, 4190, UnpackBool, PackZeroForBoolIfNonapplicable, 0)},
};
#undef PLAIN
#undef FNS

// Decides from the capability state in force whether a row suits the radio, without regard to the
// entry length.
bool Holds(When when)
{
    const bool portable = CurrentModelCaps().portable == 1;
    switch (when) {
    case When::Always: return true;
    case When::Portable: return portable;
    // Whatever is not exactly portable == 1 counts as mobile, so precisely one of the two
    // conditions holds.
    case When::Mobile: return !portable;
    case When::ExtFields: return ModelCpVerHasExtFields();
    case When::HomeChanBtn: return ModelHasHomeChanBtn();
    case When::HomeChan: return ModelHasHomeChan();
    case When::MainErgo: return ModelIsMainErgo();
    }
    // Reached just for a value outside the enumeration, which then registers nothing.
    return false;
}

// The table is constant, but the home channel numbers live in the state of the current document,
// so their addresses can be taken only when a transfer is set up.
CudcXchgParam ParamOf(const XchgRow& row)
{
    TavikDocState& state = CurrentDocState();
    // The rows are recognised by their unpack function, not by their key. A new row using this
    // function must therefore carry one of the two selectors, and whatever is not kHomeChan1 gets
    // the second number.
    if (row.unpack == unpackCpNumberPlusOneAndStoreValue)
        return reinterpret_cast<CudcXchgParam>(row.param == kHomeChan1 ? &state.homeChanNumber1
                                                                        : &state.homeChanNumber2);
    // Other rows pass their parameter on unchanged, such as the scale 500 of 9361.
    return row.param;
}

} // namespace

// Picks the family that both the layout and the transfer of the block use. The capability state
// must be the same for both, or the keys registered would not match the entry.
RadCfgEntryFamily GetRadCfgEntryFamily()
{
    // Tested first, so a version that also reports extended fields still gets the longest entry.
    if (ModelCpVerIsThirdFamily())
        return RadCfgEntryFamily::Third;
    if (ModelCpVerHasExtFields())
        return RadCfgEntryFamily::Extended;
    return RadCfgEntryFamily::Short;
}

// The size is set by the format and not derived from the rows: the last Extended field sits in
// byte 46 of 50 and the last Third one in byte 54 of 64.
unsigned GetRadCfgEntrySize(RadCfgEntryFamily family)
{
    switch (family) {
    case RadCfgEntryFamily::Third: return 64;
    case RadCfgEntryFamily::Extended: return 50;
    // Leaves the switch for the 32 below. With no default label, a compiler can warn when a new
    // family is not handled here.
    case RadCfgEntryFamily::Short: break;
    }
    return 32;
}

// Filters the rows by family and hands them over with the fixed entry size, so a shorter entry
// never gets a field beyond its end.
CcgBlockLayout* BuildRadCfgBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    // The field keys double as string ids, so their texts must be registered before the layout is
    // built.
    RegisterRadCfgStrings();
    const RadCfgEntryFamily family = GetRadCfgEntryFamily();
    std::vector<CgFieldRow> rows;
    for (const LayoutRow& row : kLayout)
        if (InFamily(row.from, family))
            rows.push_back(row.field);
    return BuildRowsBlockLayout(doc, id, 0, GetRadCfgEntrySize(family), rows.data(), rows.size(), lastArg);
}

// Goes through the whole table once per call, for either direction, and then runs the transfer on
// the single object RADCFG_OBJ.
int TransferRadCfgBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                        CcgXchgInfo*)
{
    const RadCfgEntryFamily family = GetRadCfgEntryFamily();
    CBlockTransfer x(doc, id, layout, direction);
    for (const XferRow& row : kXfer) {
        // Both tests are needed. On a mobile with a Short entry, the row for 2716 passes Holds but
        // fails EntryHolds, since the field starts with the Extended family.
        if (Holds(row.when) && EntryHolds(row.xchg.cgKey, family))
            AddXchgRow(x, row.xchg, ParamOf(row.xchg));
        else
            x->NotStored(row.xchg.dbKey);
    }
    // Run comes last because it works from the rows registered above; its result is returned as it
    // is.
    return x.Run(RADCFG_OBJ);
}
