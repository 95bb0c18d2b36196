// Block (4,6) "Вызов одним нажатием": eight 3-byte entries, the call type in
// byte 0 (0 none, 1 Zuv message, 2 Zuv status) and the zero-based message or
// status number in bytes 1-2.
//
// The number is read into the temporary index (the after-load fix-up points
// the reference at it; until then a change of type does not move the
// number) and written from the reference alone, so that what
// the technician chose is what the radio gets. Only while the database has
// no set for the call's type (nothing to point at) is the stored number
// written back as it was read. A message or status call with none chosen
// is refused at the save: the stored 0 would be the first record.
#include "buttons/onetouch.h"

#include "buttons/buttons.h"
#include "common/doc_state.h"
#include "common/pack_lib.h"
#include "radiocfg/block_rows.h"

#include <iterator>
#include <vector>

namespace {

const CgFieldRow kLayout[] = {{2696, 0, 7, 8}, {2697, 1, 7, 16}};

Am_Value_List One(int v)
{
    Am_Value_List list;
    list.Add(Am_Value(v), Am_TAIL, false);
    return list;
}

} // namespace

// The stored number into the temporary index; the reference starts on 1.
TAVIK_UNPACK_FN(unpackOneTouchNumber)
{
    Am_Value_List values;
    values.Add(Am_Value(GetCgFieldValueChecked(entry, xform)), Am_TAIL, false);
    values.Add(Am_Value(1), Am_TAIL, false);
    return values;
}

TAVIK_PACK_FN(packOneTouchNumber)
{
    const int type = first.Get_Object(ONETOUCH_TYPE).Get(SLOT_LIST_INDEX).AsInt();
    if (type != 2 && type != 3)
        return One(0);
    const Am_Object number = first.Get_Object(ONETOUCH_NUMBER);
    const int index = CDbRecRefIndex(number).GetIndex();
    if (!OneTouchTargetSet(type).Valid()) {
        // The stored number goes back as read, unless the user cleared it.
        if (index == 0 && number.Valid())
            return PackChosenCode(number, index, first, xform ? xform->GetCgKey() : 2697);
        return One(first.Get_Object(ONETOUCH_TEMP_INDEX).Get(SLOT_VALUE).AsInt() & 0xFFFF);
    }
    if (index > 0x10000)
        return One(0);
    // No message or status chosen: the radio has no code for it (0 is the
    // first record's).
    return PackChosenCode(number, index, first, xform ? xform->GetCgKey() : 2697);
}

CcgBlockLayout* BuildOneTouchBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    RegisterOneTouchStrings();
    return BuildRowsBlockLayout(doc, id, 1, 3, kLayout, std::size(kLayout), lastArg);
}

int TransferOneTouchBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                          CcgXchgInfo* info)
{
    CBlockTransfer x(doc, id, layout, direction);
    const Am_Object calls = DbPart(ONETOUCH_RECSET);
    if (x.IsUnpack() && calls.Valid())
        calls.Set(ONETOUCH_SLOT_SWITCHING, false);   // until the fix-up
    x->Add(2696, ONETOUCH_TYPE, UnpackIntInc, PackListToIndex, "UnpackIntInc", "PackListToIndex", 0);
    x->Add(2697, std::vector<Am_Slot_Key>{ONETOUCH_TEMP_INDEX, ONETOUCH_NUMBER}, unpackOneTouchNumber,
           packOneTouchNumber, "unpackOneTouchNumber", "packOneTouchNumber", 0);
    return x.Run(ONETOUCH_RECSET, BLOCK_DIM_ONE, {}, 0, 0, info);
}
