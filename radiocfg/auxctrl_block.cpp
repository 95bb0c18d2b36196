// Auxiliary control: block (3,0) and the duration codes.
#include "radiocfg/auxctrl.h"
#include "radiocfg/block_rows.h"

#include "common/xfer_text.h"
#include "identity/model_caps.h"

#include <iterator>

namespace {

// Describes the block's bytes and moves them to and from the object's fields. The rows lie end to
// end: the first output takes bytes 0 to 32 and the second 33 to 65, which accounts for the 66
// bytes passed to the layout. IDs are copied plainly, durations go through the two conversion
// functions, and messages are converted when the model has Russian support.
const CgFieldRow kLayout[] = {
    {2491, 0, 7, 16},      {2492, 2, 7, 16},  {2560, 4, 7, 8},  {2561, 5, 7, 112, 14}, {2562, 19, 7, 112, 14},
    {2494, 33, 7, 16},     {2493, 35, 7, 16}, {2571, 37, 7, 8}, {2572, 38, 7, 112, 14}, {2573, 52, 7, 112, 14},
};
const XchgRow kIds[] = {
    XCHG_PLAIN(2491, AUXCTRL_1_ON_ID),
    XCHG_PLAIN(2492, AUXCTRL_1_OFF_ID),
    XCHG_PLAIN(2494, AUXCTRL_2_ON_ID),
    XCHG_PLAIN(2493, AUXCTRL_2_OFF_ID),
    XCHG_FNS(2560, AUXCTRL_1_DURATION, UnpackAuxCtrlMomDurCustomRange, PackAuxCtrlMomDurCustomRange, 0),
    XCHG_FNS(2571, AUXCTRL_2_DURATION, UnpackAuxCtrlMomDurCustomRange, PackAuxCtrlMomDurCustomRange, 0),
};
const struct {
    unsigned cgKey;
    Am_Slot_Key dbKey;
} kMessages[] = {{2561, AUXCTRL_1_ON_MSG}, {2562, AUXCTRL_1_OFF_MSG}, {2572, AUXCTRL_2_ON_MSG},
                 {2573, AUXCTRL_2_OFF_MSG}};

// The transfer functions return a list even for a single value.
Am_Value_List One(const Am_Value& v)
{
    Am_Value_List list;
    list.Add(v);
    return list;
}

} // namespace

TAVIK_UNPACK_FN(UnpackAuxCtrlMomDurCustomRange)
{
    // Code 0 gives the toggle text, and code 10 gives 1000 ms.
    const int v = GetCgFieldValue(xform ? xform->GetCgKey() : 0, entry);
    return One(v == 0 ? Am_Value(kAuxCtrlToggleText) : Am_Value(v * 100));
}

TAVIK_PACK_FN(PackAuxCtrlMomDurCustomRange)
{
    const Am_Value value = first.Valid() && xform ? first.Get_Object(xform->GetDbKey()).Get(SLOT_VALUE) : Am_Value();
    // A text is taken as the toggle without comparing it; numbers are divided by 100, so 20000 ms
    // packs to 200.
    if (value.IsString())
        return One(Am_Value(0L));
    return One(Am_Value(value.AsLong() / 100));
}

CcgBlockLayout* BuildAuxCtrlBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    RegisterAuxCtrlStrings();
    return BuildRowsBlockLayout(doc, id, 1, 66, kLayout, std::size(kLayout), lastArg);
}

int TransferAuxCtrlBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                         CcgXchgInfo*)
{
    CBlockTransfer x(doc, id, layout, direction);
    AddXchgRows(x, kIds, std::size(kIds));
    // The same choice covers both directions, so a message is unpacked and packed by a matching
    // pair.
    const bool russian = CurrentModelCaps().russianSupport != 0;
    for (const auto& m : kMessages) {
        if (russian)
            x->Add(m.cgKey, m.dbKey, UnpackAuxOnOffMsgForRussian, PackAuxOnOffMsgForRussian,
                   "UnpackAuxOnOffMsgForRussian", "PackAuxOnOffMsgForRussian", 0);
        else
            x->Add(m.cgKey, m.dbKey);
    }
    return x.Run(AUXCTRL_OBJ);
}
