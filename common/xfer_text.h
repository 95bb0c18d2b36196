// Text, reference, rotary-knob and alias transfers: the shared transfer
// functions whose codeplug values carry a special meaning (the off and
// unlimited texts of hybrid ranges, references into lists whose first entry
// means none, the portable radios' rotary knob, alias texts in the radio's
// Cyrillic coding), and three record-set routines the document runs around a
// transfer.
//
// Alias coding: the database holds aliases in cp1251; the radio codes the
// Cyrillic capitals А..Я (0xC0..0xDF) as 0x80..0x9F. No other byte changes.
#pragma once

#include "common/pack_lib.h"

#include <cstddef>
#include <string>

// The database text of an alias as the radio stores it: cut to `limit`
// characters, 0xC0..0xDF moved to 0x80..0x9F.
std::string CyrillicAliasToRadio(const std::string& text, std::size_t limit);
// The radio's alias as the database holds it: cut to `limit` characters,
// 0x80..0x9F moved to 0xC0..0xDF.
std::string CyrillicAliasFromRadio(const std::string& text, std::size_t limit);

// ---- Off and unlimited texts of hybrid ranges
TAVIK_UNPACK_FN(UnpackDisabledForZeroCustomRange);  // 0: "Выкл.", else v (long)
TAVIK_UNPACK_FN(UnpackZeroToInfinite);              // 0: "Без огранич.", else v (long)
TAVIK_UNPACK_FN(UnpackInfiniteFor255CustomRange);   // 255: "Без огранич.", else v (long)
TAVIK_PACK_FN(PackStrForZeroCustomRange);           // a text: 0, else the value (int)
TAVIK_PACK_FN(PackStrFor255CustomRange);            // a text: 255, else the value (int)

// ---- References and special codes (int results)
TAVIK_UNPACK_FN(UnpackRefToCnvPer);                 // 255: 1, else v + 2
TAVIK_UNPACK_FN(UnpackToneTag);                     // 255: 1, else v + 2
TAVIK_UNPACK_FN(unpackList_Index1ForCP255);         // 255: 1, else v + 2, guarded
TAVIK_PACK_FN(PackRefToCnvPer);                     // index 1: 255, else index - 2
TAVIK_PACK_FN(PackToneTag);                         // index 1: 255, else index - 2
// Not applicable or index 1: 255; index above 256: a message and 255; else
// index - 2.
TAVIK_PACK_FN(packList_Index1ForCP255);
TAVIK_UNPACK_FN(unpackListIndexOrDisabledFor255);   // 255: 1, else v + 1, guarded
TAVIK_PACK_FN(packListIndexOr255ForDisabled);       // second object: index 1: 255, else index - 1
TAVIK_UNPACK_FN(unpackListIndex1ForZero);           // 0: 1, else v, guarded
TAVIK_PACK_FN(packListIndex);                       // second object: the index
// Two codeplug keys, the configuration index and its enable flag: "Выкл."
// when the flag is 0 or the index 254 or 255, else index + 1 (int).
TAVIK_UNPACK_FN(unpackOptionBoardCfgIndex);

// ---- Rotary knob (int results)
TAVIK_PACK_FN(packRotaryBtn);
TAVIK_UNPACK_FN(unpackRotaryBtn);   // guarded

// ---- Alias texts (string results)
TAVIK_PACK_FN(PackStringForRussianSupportAlias);     // limit GetModelMaxAliasLen
TAVIK_UNPACK_FN(UnpackStringForRussianSupportAlias);
TAVIK_PACK_FN(PackAuxOnOffMsgForRussian);            // limit 14
TAVIK_UNPACK_FN(UnpackAuxOnOffMsgForRussian);

// ---- Record-set routines (on the sets hung from the database root in use)
// After a load: hands the flat alias records out, in order, to the child
// records of every parent record (with Russian support each alias is cut to
// the model's alias length and raised from the radio's coding). When the
// flat table holds fewer records than there are children, the children
// beyond it keep their aliases.
void CopyFlatAliasesToChildRecs(Am_Slot_Key parentSetKey, Am_Slot_Key childSetKey, Am_Slot_Key childAliasKey,
                                Am_Slot_Key flatSetKey, Am_Slot_Key flatAliasKey);
// Before a pack: makes the flat alias set as long as there are child
// records and copies every child alias into it, in order (with Russian
// support cut and moved to the radio's coding). The flat set stays within
// its record limits: aliases beyond its maximum are left out (and logged),
// records kept for its minimum get empty aliases.
void CopyChildAliasesToFlatRecs(Am_Slot_Key parentSetKey, Am_Slot_Key childSetKey, Am_Slot_Key childAliasKey,
                                Am_Slot_Key flatSetKey, Am_Slot_Key flatAliasKey);
// After a load: selects in every record the personality display entry
// ("Без базового" for 255, else "Конвенциональн-<n + 1>") that matches the
// stored conventional personality number; 0 (no selection) when absent.
void SetCnvPerListIndexFromNumber(Am_Slot_Key setKey, Am_Slot_Key listFieldKey, Am_Slot_Key numberFieldKey);
