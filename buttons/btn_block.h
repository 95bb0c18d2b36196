// What the two portable button blocks share: block (2,3) "Конвенциональные
// кнопки" and block (2,2) "Кнопки транкинга JX" hold, in one 15-byte entry,
// the rotary knob's code and the function code of each of the fourteen
// presses (the position of the function's text in the mode's code table
// minus 1).
//
// A load leaves each press on the first item of its list and keeps the
// decoded function text on the press field for the press's formulas; after
// the load the fields are settled: every press shows its stored function,
// or its default when this radio cannot offer it, and the technician is told
// once which presses show another function. The stored code of such a press
// goes back to the block unchanged until the press is given a function. Everything a load leaves lives on the fields
// of the document's own button objects, so another codeplug never sees it.
#pragma once

#include "buttons/btn_lists.h"
#include "common/doc_state.h"
#include "common/pack_lib.h"
#include "common/xfer_text.h"
#include "identity/block_xfer.h"

#include <string>

// Private slot of the knob and of each press field: the code the last load
// found in the block; -1 or absent when nothing was loaded or the load has
// been settled.
constexpr Am_Slot_Key SLOT_BTN_LOADED_CODE = 4497;

constexpr unsigned kBtnKnobCgKey = 9284;
constexpr unsigned kBtnFront2ShortCgKey = 9281;
constexpr int kBtnPressCount = 14;

// One press of a block: its codeplug key (the field is part + 2 + its place)
// and its unpack function.
struct BtnPressXfer {
    unsigned cgKey;
    CudcUnpackFn unpack;
    const char* unpackName;
};

// One of the two blocks.
struct BtnBlockDef {
    Am_Slot_Key partKey;                      // 4400 or 4500
    const BtnPressXfer* presses;              // the fourteen presses in byte order
    CudcPackFn pack;
    const char* packName;
    int firstLocation;                        // button location code of the top short press
    int knobDefault;                          // knob index a bad knob code loads to
};

// The layout of either block: one 15-byte entry, fifteen 8-bit fields in
// byte order under the keys of the knob and the presses.
CcgBlockLayout* BuildBtnBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, unsigned lastArg);
// The transfer of either block in a direction; nonzero on success.
int TransferBtnBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction,
                     const BtnBlockDef& block);

// The unpack of one press of the block of partKey: reads its code, keeps the
// code and its function text on the press field, returns list index 1.
Am_Value_List UnpackBtnPress(Am_Slot_Key partKey, const CcgUpEntry* entry, const cgDbXchgTransform* xform);
// The pack of one press: the code of the press's selected function (0 when
// nothing is selected or the function has no code), after the programming
// check; packInapplicable false: a press that does not apply packs 0.
Am_Value_List PackBtnPress(Am_Slot_Key partKey, const cgDbXchgTransform* xform, const Am_Object& object,
                           bool packInapplicable);

// The function text a press code loads as: the code table's text; on a
// listed Latin-American radio an empty text of front button 2's short press
// is "Не назначено".
std::string DecodeBtnPress(Am_Slot_Key partKey, unsigned cgKey, int code);

// Settles what the last load left on the button objects of the document in
// use (see above) and shows the one report; nothing when nothing was loaded.
void SettleLoadedButtons();

TAVIK_PACK_FN(packButtons);
TAVIK_PACK_FN(packLtrButtons);
