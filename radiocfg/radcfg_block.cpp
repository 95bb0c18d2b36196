// Radio configuration: the layout of codeplug block (1,1) and its transfer
// with the object 4100.
//
// The block is one entry of 32, 50 or 64 bytes by codeplug version family;
// the longer entries add fields (password, TX power, home channels, display
// lines). A registration is made only when its field is in the entry at
// hand, so a codeplug of an older family opens and saves.
#include "radiocfg/radcfg_block.h"

#include "common/doc_state.h"
#include "common/xfer_text.h"
#include "identity/model_caps.h"
#include "radiocfg/radcfg_db.h"
#include "radiocfg/radcfg_pack.h"
#include "platform/win/resources.h"

#include <iterator>
#include <string>

namespace {

// ---- Layout

struct LayoutRow {
    unsigned cgKey;
    unsigned byte;
    unsigned msb;
    unsigned bits;
    RadCfgEntryFamily from;   // the shortest entry that holds the field
};
constexpr RadCfgEntryFamily ALL = RadCfgEntryFamily::Short;
constexpr RadCfgEntryFamily EXT = RadCfgEntryFamily::Extended;
constexpr RadCfgEntryFamily THIRD = RadCfgEntryFamily::Third;
constexpr unsigned kPasswordKey = 2748;   // the one text field: bytes 38-44

const LayoutRow kLayout[] = {
    {9338, 0, 7, 1, ALL},   {9353, 0, 6, 1, ALL},   {9245, 0, 5, 1, ALL},   {9351, 0, 4, 1, ALL},
    {9350, 0, 3, 1, ALL},   {9359, 0, 1, 1, ALL},   {9336, 0, 0, 1, ALL},   {9337, 1, 7, 1, ALL},
    {9352, 1, 6, 1, ALL},   {2716, 1, 5, 1, EXT},   {9362, 1, 4, 1, ALL},   {9360, 1, 3, 4, ALL},
    {9343, 2, 7, 2, ALL},   {9858, 2, 4, 1, ALL},   {9550, 2, 3, 1, ALL},   {9335, 2, 2, 1, ALL},
    {9549, 2, 1, 1, ALL},   {2705, 2, 0, 1, EXT},   {9346, 3, 7, 1, ALL},   {9348, 3, 6, 1, ALL},
    {9347, 3, 5, 1, ALL},   {9344, 3, 4, 1, ALL},   {9251, 3, 3, 1, ALL},   {9355, 3, 2, 1, ALL},
    {9365, 3, 1, 1, ALL},   {57360, 3, 0, 1, ALL},  {9356, 4, 7, 8, ALL},   {9341, 5, 7, 8, ALL},
    {9342, 6, 7, 8, ALL},   {9680, 7, 7, 1, ALL},   {9681, 7, 6, 1, ALL},   {9361, 7, 5, 6, ALL},
    {9345, 8, 7, 8, ALL},   {9358, 9, 7, 8, ALL},   {9349, 10, 7, 8, ALL},  {2694, 11, 7, 1, EXT},
    {9368, 11, 6, 1, ALL},  {9364, 11, 5, 1, ALL},  {9363, 11, 4, 5, ALL},  {9390, 12, 7, 4, ALL},
    {2706, 12, 3, 2, EXT},  {9405, 12, 1, 1, ALL},  {9406, 12, 0, 1, ALL},  {9369, 13, 7, 8, ALL},
    {9407, 14, 7, 8, ALL},  {9408, 15, 7, 8, ALL},  {9409, 16, 7, 8, ALL},  {9410, 17, 7, 8, ALL},
    {9253, 18, 7, 8, ALL},  {9252, 19, 7, 8, ALL},  {9249, 20, 7, 8, ALL},  {9263, 21, 7, 8, ALL},
    {9545, 22, 7, 16, ALL}, {9546, 24, 7, 8, ALL},  {9265, 25, 7, 8, ALL},  {9264, 26, 7, 8, ALL},
    {2763, 27, 7, 8, ALL},  {2722, 28, 4, 5, ALL},  {2723, 29, 4, 5, ALL},  {57383, 30, 7, 1, ALL},
    {57361, 30, 6, 1, ALL}, {57348, 30, 5, 1, ALL}, {2828, 30, 4, 5, ALL},  {57385, 31, 7, 1, ALL},
    {2707, 32, 7, 8, EXT},  {2708, 33, 7, 8, EXT},  {9705, 34, 7, 8, EXT},  {9707, 35, 7, 8, EXT},
    {2725, 36, 5, 1, EXT},  {2724, 36, 4, 5, EXT},  {2524, 37, 5, 2, EXT},  {2827, 37, 3, 2, EXT},
    {2749, 37, 1, 1, EXT},  {2726, 37, 0, 1, EXT},  {kPasswordKey, 38, 7, 56, EXT},
    {9710, 45, 7, 8, EXT},  {9712, 46, 7, 8, EXT},  {2755, 50, 7, 8, THIRD}, {2756, 51, 7, 8, THIRD},
    {2757, 52, 7, 8, THIRD}, {2758, 53, 7, 8, THIRD}, {2759, 54, 2, 1, THIRD}, {2760, 54, 1, 1, THIRD},
    {2761, 54, 0, 1, THIRD},
};

bool InFamily(RadCfgEntryFamily from, RadCfgEntryFamily family)
{
    return static_cast<int>(from) <= static_cast<int>(family);
}

// True when the entry of the family holds the codeplug field.
bool EntryHolds(unsigned cgKey, RadCfgEntryFamily family)
{
    for (const LayoutRow& row : kLayout)
        if (row.cgKey == cgKey)
            return InFamily(row.from, family);
    return false;
}

// ---- Transfer

enum class When { Always, Portable, Mobile, ExtFields, HomeChanBtn, HomeChan, MainErgo };

struct XferRow {
    When when;
    unsigned cgKey;
    Am_Slot_Key dbKey;
    CudcUnpackFn unpack;   // null: a plain copy
    CudcPackFn pack;
    const char* unpackName;
    const char* packName;
    unsigned long param;
};
#define PLAIN nullptr, nullptr, nullptr, nullptr, 0
#define FNS(u, p, param) u, p, #u, #p, param

// The parameter of the two home-channel rows is the address of the
// document's home channel number.
constexpr unsigned long kHomeChan1 = 1;
constexpr unsigned long kHomeChan2 = 2;

const XferRow kXfer[] = {
    {When::Portable, 9335, 4173, PLAIN},
    {When::Portable, 57361, 4121, PLAIN},
    {When::Always, 9338, 4103, PLAIN},
    {When::Always, 9550, 4102, PLAIN},
    {When::Always, 9344, 4111, PLAIN},
    {When::Always, 9346, 4112, PLAIN},
    {When::Always, 9348, 4113, PLAIN},
    {When::Always, 9347, 4114, PLAIN},
    {When::Always, 9355, 4115, PLAIN},
    {When::ExtFields, 2749, 4163, PLAIN},
    {When::ExtFields, 2748, 4164, PLAIN},
    {When::HomeChanBtn, 2694, 4116, PLAIN},
    {When::Always, 9350, 4133, PLAIN},
    {When::Always, 9351, 4134, PLAIN},
    {When::Always, 9362, 4135, PLAIN},
    {When::Always, 9353, 4137, PLAIN},
    {When::Always, 9359, 4172, PLAIN},
    {When::Always, 9336, 4171, PLAIN},
    {When::Always, 9337, 4170, PLAIN},
    {When::Always, 9549, 4101, PLAIN},
    {When::Mobile, 2716, 4106, PLAIN},
    {When::Mobile, 2705, 4107, PLAIN},
    {When::Mobile, 2726, 4110, FNS(AlwaysUnpackZero, AlwaysPackZero, 0)},
    {When::Always, 9364, 4104, PLAIN},
    {When::Always, 9405, 4126, PLAIN},
    {When::Always, 9406, 4128, PLAIN},
    {When::Always, 9858, 4129, FNS(UnpackOppositeOfCp, PackOppositeOfUI, 0)},
    {When::Always, 9368, 4117, PLAIN},
    {When::Always, 9251, 4130, PLAIN},
    {When::Always, 9245, 4132, PLAIN},
    {When::Always, 57360, 4186, PLAIN},
    {When::Always, 57383, 4187, PLAIN},
    {When::Always, 57385, 4188, PLAIN},
    {When::Always, 9341, 4174, PLAIN},
    {When::Always, 9342, 4175, PLAIN},
    {When::Always, 9345, 4176, PLAIN},
    {When::Always, 9358, 4177, PLAIN},
    {When::Always, 9407, 4178, PLAIN},
    {When::Always, 9408, 4179, PLAIN},
    {When::Always, 9409, 4180, PLAIN},
    {When::Always, 9410, 4181, PLAIN},
    {When::Always, 9253, 4182, PLAIN},
    {When::Always, 9249, 4139, PLAIN},
    {When::Always, 9680, 4185, PLAIN},
    {When::Always, 9681, 4184, PLAIN},
    {When::Always, 9252, 4131, PLAIN},
    {When::Always, 9545, 4140, PLAIN},
    {When::Always, 9546, 4141, PLAIN},
    {When::Mobile, 2707, 4150, FNS(RadCfgTxpowerUnpack, RadCfgTxpowerPack, 0)},
    {When::Mobile, 2708, 4151, FNS(RadCfgTxpowerUnpack, RadCfgTxpowerPack, 0)},
    {When::Mobile, 2724, 4154, FNS(EmerMicGainUnpack, micGainPack, 0)},
    {When::Portable, 2828, 4154, FNS(EmerMicGainUnpack, micGainPack, 0)},
    {When::Always, 2722, 4152, FNS(micGainUnpack, micGainPack, 0)},
    {When::Always, 2723, 4153, FNS(AccGainUnpack, micGainPack, 0)},
    {When::Portable, 9352, 4136, FNS(unpackNRecCgValToIndex, packNRecCgValFromIndex, 0)},
    {When::Mobile, 2706, 4124, FNS(unpackNRecCgValToIndex, packNRecCgValFromIndex, 0)},
    {When::Mobile, 2725, 4155, FNS(unpackNRecCgValToIndex, packNRecCgValFromIndex, 0)},
    {When::Always, 9343, 4118, FNS(unpackNRecCgValToIndex, packNRecCgValFromIndex, 0)},
    {When::Always, 9361, 4108, FNS(unpackIntMultiplyByInt, packIntDivideByInt, 500)},
    {When::Always, 9363, 4123, FNS(unpackIntMultiplyByInt, packIntDivideByInt, 250)},
    {When::Always, 9263, 4183, FNS(unpackIntMultiplyByInt, packIntDivideByInt, 25)},
    {When::Always, 9265, 4142, FNS(unpackDivideByStepIntoDouble, packDoubleMultByInt, 4)},
    {When::Always, 9264, 4143, FNS(unpackDivideByStepIntoDouble, packDoubleMultByInt, 4)},
    {When::Always, 9356, 4119, FNS(unpackRxLowBattAlert, packRxLowBattAlert, 0)},
    {When::Always, 9369, 4120, FNS(unpackVolOffset, packVolOffset, 0)},
    {When::Mobile, 9360, 4109, FNS(unpackMobileKeypadCfg, packMobileKeypadCfg, 0)},
    {When::Mobile, 2524, 4165, FNS(unpackNRecCgValToIndex, packNRecCgValFromIndex, 0)},
    {When::Mobile, 2827, 4166, FNS(unpackNRecCgValToIndex, packNRecCgValFromIndex, 0)},
    {When::Portable, 9360, 4109, FNS(unpackKeypadCfg, packKeypadCfg, 0)},
    {When::Always, 9365, 4105, FNS(UnpackBool, PackZeroForBoolIfNonapplicable, 0)},
    {When::HomeChan, 9705, 4146, FNS(UnpackRefToCnvPer, PackRefToCnvPer, 0)},
    {When::HomeChan, 9707, 4148, FNS(unpackCpNumberPlusOneAndStoreValue, packIndexMinusOne, kHomeChan1)},
    {When::HomeChan, 9710, 4196, FNS(UnpackRefToCnvPer, PackRefToCnvPer, 0)},
    {When::HomeChan, 9712, 4198, FNS(unpackCpNumberPlusOneAndStoreValue, packIndexMinusOne, kHomeChan2)},
    {When::MainErgo, 2755, 4156, FNS(unpackNRecCgValToIndex, packNRecCgValFromIndex, 0)},
    {When::MainErgo, 2756, 4157, FNS(unpackNRecCgValToIndex, packNRecCgValFromIndex, 0)},
    {When::MainErgo, 2757, 4158, FNS(unpackNRecCgValToIndex, packNRecCgValFromIndex, 0)},
    {When::MainErgo, 2758, 4159, FNS(unpackNRecCgValToIndex, packNRecCgValFromIndex, 0)},
    {When::MainErgo, 2759, 4160, PLAIN},
    {When::MainErgo, 2760, 4161, PLAIN},
    {When::MainErgo, 2761, 4162, PLAIN},
    {When::Always, 9349, 4138, FNS(unpackOpnBoardType, packOpnBoardType, 0)},
    {When::Always, 57348, 4190, FNS(UnpackBool, PackZeroForBoolIfNonapplicable, 0)},
};
#undef PLAIN
#undef FNS

bool Holds(When when)
{
    const bool portable = CurrentModelCaps().portable == 1;
    switch (when) {
    case When::Always: return true;
    case When::Portable: return portable;
    case When::Mobile: return !portable;
    case When::ExtFields: return ModelCpVerHasExtFields();
    case When::HomeChanBtn: return ModelHasHomeChanBtn();
    case When::HomeChan: return ModelHasHomeChan();
    case When::MainErgo: return ModelIsMainErgo();
    }
    return false;
}

CudcXchgParam ParamOf(const XferRow& row)
{
    TavikDocState& state = CurrentDocState();
    if (row.param == kHomeChan1 && row.unpack == unpackCpNumberPlusOneAndStoreValue && row.dbKey == 4148)
        return reinterpret_cast<CudcXchgParam>(&state.homeChanNumber1);
    if (row.param == kHomeChan2 && row.unpack == unpackCpNumberPlusOneAndStoreValue && row.dbKey == 4198)
        return reinterpret_cast<CudcXchgParam>(&state.homeChanNumber2);
    return row.param;
}

} // namespace

RadCfgEntryFamily GetRadCfgEntryFamily()
{
    if (ModelCpVerIsThirdFamily())
        return RadCfgEntryFamily::Third;
    if (ModelCpVerHasExtFields())
        return RadCfgEntryFamily::Extended;
    return RadCfgEntryFamily::Short;
}

unsigned GetRadCfgEntrySize(RadCfgEntryFamily family)
{
    switch (family) {
    case RadCfgEntryFamily::Third: return 64;
    case RadCfgEntryFamily::Extended: return 50;
    case RadCfgEntryFamily::Short: break;
    }
    return 32;
}

CcgBlockLayout* BuildRadCfgBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    RegisterRadCfgStrings();
    const RadCfgEntryFamily family = GetRadCfgEntryFamily();
    const unsigned entrySize = GetRadCfgEntrySize(family);
    auto* entry = new CcgEntryLayout;
    auto* block = new CcgOneDimBlockLayout(id.GetAbsoluteBitNum(), entry, BLOCK_FMT_4, UNIT_TYPE_BYTES, 0, entrySize,
                                           doc.AppGetBlockName(id), lastArg);
    CcgEntryBuilder builder(entry, entrySize * 8, id);
    for (const LayoutRow& row : kLayout) {
        if (!InFamily(row.from, family))
            continue;
        CcgFieldLayout* field = row.cgKey == kPasswordKey
                                    ? static_cast<CcgFieldLayout*>(new CcgStrFieldLayout(row.byte, row.msb, 8, 7))
                                    : new CcgNumFieldLayout(row.byte, row.bits, row.msb);
        builder.Add(row.cgKey, field, win::LoadString(row.cgKey));
    }
    builder.Finish();
    return block;
}

int TransferRadCfgBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                        CcgXchgInfo*)
{
    const RadCfgEntryFamily family = GetRadCfgEntryFamily();
    CBlockTransfer x(doc, id, layout, direction);
    for (const XferRow& row : kXfer) {
        if (!Holds(row.when) || !EntryHolds(row.cgKey, family))
            continue;
        if (!row.unpack)
            x->Add(row.cgKey, row.dbKey);
        else
            x->Add(row.cgKey, row.dbKey, row.unpack, row.pack, row.unpackName, row.packName, ParamOf(row));
    }
    return x.Run(RADCFG_OBJ);
}
