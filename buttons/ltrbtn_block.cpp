// Block (2,2) "Кнопки транкинга JX" of a portable radio: the rotary knob and
// the function codes of the fourteen JX presses, laid out and transferred as
// block (2,3) is. A JX press packs its selected function whether or not it
// applies; a press whose code names no function loads as "Не назначено".
#include "buttons/btn_block.h"

#include "buttons/buttons.h"
#include "platform/udc/udc_xchg.h"

namespace {

Am_Value_List UnpackLtr(const CcgUpEntry* entry, const cgDbXchgTransform* xform)
{
    return UnpackBtnPress(LTRBTN_OBJ, entry, xform);
}

} // namespace

TAVIK_UNPACK_FN(unpackLtrTopShortButtons) { return UnpackLtr(entry, xform); }
TAVIK_UNPACK_FN(unpackLtrTopLongButtons) { return UnpackLtr(entry, xform); }
TAVIK_UNPACK_FN(unpackLtrSideBtn1ShortButtons) { return UnpackLtr(entry, xform); }
TAVIK_UNPACK_FN(unpackLtrSideBtn1LongButtons) { return UnpackLtr(entry, xform); }
TAVIK_UNPACK_FN(unpackLtrSideBtn2ShortButtons) { return UnpackLtr(entry, xform); }
TAVIK_UNPACK_FN(unpackLtrSideBtn2LongButtons) { return UnpackLtr(entry, xform); }
TAVIK_UNPACK_FN(unpackLtrSideBtn3ShortButtons) { return UnpackLtr(entry, xform); }
TAVIK_UNPACK_FN(unpackLtrSideBtn3LongButtons) { return UnpackLtr(entry, xform); }
TAVIK_UNPACK_FN(unpackLtrFrontBtn1ShortButtons) { return UnpackLtr(entry, xform); }
TAVIK_UNPACK_FN(unpackLtrFrontBtn1LongButtons) { return UnpackLtr(entry, xform); }
TAVIK_UNPACK_FN(unpackLtrFrontBtn2ShortButtons) { return UnpackLtr(entry, xform); }
TAVIK_UNPACK_FN(unpackLtrFrontBtn2LongButtons) { return UnpackLtr(entry, xform); }
TAVIK_UNPACK_FN(unpackLtrFrontBtn3ShortButtons) { return UnpackLtr(entry, xform); }
TAVIK_UNPACK_FN(unpackLtrFrontBtn3LongButtons) { return UnpackLtr(entry, xform); }

TAVIK_PACK_FN(packLtrButtons) { return PackBtnPress(LTRBTN_OBJ, xform, first, true); }

namespace {
// A JX press is written as its field holds it whether or not it applies.
const udcValuePacks kLtrPack{packLtrButtons};
} // namespace

namespace {

#define BTN_PRESS(key, fn) {key, fn, #fn}
const BtnPressXfer kLtrPresses[kBtnPressCount] = {
    BTN_PRESS(9282, unpackLtrTopShortButtons),       BTN_PRESS(9283, unpackLtrTopLongButtons),
    BTN_PRESS(9186, unpackLtrSideBtn1ShortButtons),  BTN_PRESS(9187, unpackLtrSideBtn1LongButtons),
    BTN_PRESS(9188, unpackLtrSideBtn2ShortButtons),  BTN_PRESS(9189, unpackLtrSideBtn2LongButtons),
    BTN_PRESS(9190, unpackLtrSideBtn3ShortButtons),  BTN_PRESS(9191, unpackLtrSideBtn3LongButtons),
    BTN_PRESS(9280, unpackLtrFrontBtn1ShortButtons), BTN_PRESS(9091, unpackLtrFrontBtn1LongButtons),
    BTN_PRESS(9281, unpackLtrFrontBtn2ShortButtons), BTN_PRESS(9101, unpackLtrFrontBtn2LongButtons),
    BTN_PRESS(9184, unpackLtrFrontBtn3ShortButtons), BTN_PRESS(9102, unpackLtrFrontBtn3LongButtons),
};
#undef BTN_PRESS

// The JX knob starts on its second item, and a bad knob code loads to it.
const BtnBlockDef kLtrBlock = {LTRBTN_OBJ, kLtrPresses, packLtrButtons, "packLtrButtons", kBtnLocationLtrFirst, 2};

} // namespace

CcgBlockLayout* BuildLtrBtnBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    return BuildBtnBlockLayout(doc, id, lastArg);
}

int TransferLtrBtnBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                        CcgXchgInfo*)
{
    return TransferBtnBlock(doc, id, layout, direction, kLtrBlock);
}
