// JX personalities: the pack and unpack functions of blocks (5,0) and (5,1),
// the steps around their transfers, and the formulas the constraint phase
// installs.
#pragma once

#include "common/pack_lib.h"
#include "platform/db/db.h"

#include <string>
#include <vector>

// Text of the refused pack of an invalid home repeater (ends with "…").
extern const char* const kLtrHomeRptrPackErrorText;

// Home repeater: the selected repeater number - 1; without a valid selection
// the message above and no value (the block fails, nothing is written).
TAVIK_PACK_FN(packLtrHomeRptr);
// Zone of the home data channel (mobile models): the zone's number - 1.
// Neither the zone nor the channel (written with the groups, from
// PrepareLTRPerForPack) has a code for "none": while either applies with
// nothing chosen the pack refuses, naming the field and the personality.
TAVIK_PACK_FN(packLtrDataRevertZone);
// Option-board pointer: value - 1, or 255 for "Выкл." or while it does not
// apply. One codeplug key: the enable flag is written by its own
// registration only.
TAVIK_PACK_FN(packLtrPerOptionBoardCfgIndex);
// Access rate: list index + 1 (2 "200" .. 15 "1500"); a rate stored as 0
// goes back as 0 while the field shows "600", the rate 0 counts as, and the
// user has not set it (NoteLTRPerCodesReadAsValues).
TAVIK_PACK_FN(packIndexPlusOne);
// Access rate: stored 2 .. 15 give index 1 .. 14 and stored 0 the default
// "600"; anything else gives index 0, which the transfer fits and reports.
TAVIK_UNPACK_FN(unpackIndexMinusOne);
// After the unpack of (5,0): the personalities whose access rate is stored
// as 0; after the unpack of (5,1): the groups whose receive, transmit or
// inhibit IDs are. Each 0 is a valid value (the rate "600", ID 1, "Выкл."),
// not a value kept as read: the field reads valid, is named in no message,
// and the 0 goes back on a save until the user sets the field
// (NoteStoredCodesReadAsValues).
void NoteLTRPerCodesReadAsValues(const CcgUpStdBlock& block);
void NoteLTRGroupCodesReadAsValues(const CcgUpStdBlock& block);

// FixupLTRPerRefsAfterLoad (ltr.h), after the blocks of the image are
// unpacked: the site, home repeater and universal-ID list of every
// personality from the numbers (5,0) stored (the sites and lists are
// unpacked after the personalities). A number that names nothing loads as
// the field's "none" or first choice, and the fields concerned are reported
// once.
// Before a pack of (5,1) on mobile radios: the home data channel of every
// personality into field 5162 of each of its groups (channel k as k - 1; no
// channel, or one that does not apply, as 0).
void PrepareLTRPerForPack();

// ---- Formulas
extern Am_Formula ltrPerRxHssSysApplicable;
extern Am_Formula ltrPerTxHssSysApplicable;
extern Am_Formula LTRoptnBoardFldsApplicable;
extern Am_Formula ltrPerTxPwrLvlApplicable;
extern Am_Formula makeLtrPerTxPwrLvlList;
extern Am_Formula makeHomeRptrList;
extern Am_Formula bLTRDataRevertZoneIndexChange;
extern Am_Formula bLTRDataRevertZoneChannelChange;
extern Am_Formula bLTRDataBorvikZUV;
extern Am_Formula bLTRDataBorvikPhone;
extern Am_Formula bLTRDataBorvikScanList;
extern Am_Formula bLTRDataBorvikDummy;
extern Am_Formula trackRxHighId;
extern Am_Formula trackRxLowId;
extern Am_Formula trackTxInhibitHighId;
extern Am_Formula trackTxInhibitLowId;
