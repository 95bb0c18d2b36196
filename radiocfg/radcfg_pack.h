// Radio configuration: the pack and unpack functions of block (1,1) that the
// shared library does not offer. Each pair converts one field of the radio
// configuration (4100) to the number its codeplug field stores and back; a
// refused value shows the function's message and returns an empty list,
// which fails the block transfer.
#pragma once

#include "common/pack_lib.h"

// Receiver low-battery alert interval (4119, hybrid range "Выкл." or 5..635):
// stored value / 5, "Выкл." stored as 0.
TAVIK_PACK_FN(packRxLowBattAlert);
TAVIK_UNPACK_FN(unpackRxLowBattAlert);

// Alert-tone volume offset (4120, "-50" .. "+50"): the signed offset byte
// (206 .. 246, 0, 10 .. 50).
TAVIK_PACK_FN(packVolOffset);
TAVIK_UNPACK_FN(unpackVolOffset);

// Microphone keypad configuration (4109) on portable and mobile radios:
// stored codes 0 .. 4, packed from the selected text.
TAVIK_PACK_FN(packKeypadCfg);
TAVIK_UNPACK_FN(unpackKeypadCfg);
TAVIK_PACK_FN(packMobileKeypadCfg);
TAVIK_UNPACK_FN(unpackMobileKeypadCfg);

// Microphone gains (4152, 4153, 4154): the codeplug counts steps of 1.5 dB.
TAVIK_UNPACK_FN(micGainUnpack);       // 0 reads 25.5
TAVIK_UNPACK_FN(AccGainUnpack);       // 0 reads 28.5
TAVIK_UNPACK_FN(EmerMicGainUnpack);   // 0 reads 28.5 on portables, 0.0 on mobiles
TAVIK_PACK_FN(micGainPack);

// TX power levels (4150, 4151): 25 x the square root of the power, rounded
// (an exact half down).
TAVIK_PACK_FN(RadCfgTxpowerPack);
TAVIK_UNPACK_FN(RadCfgTxpowerUnpack);

// Option-board type (4138): codes 0, 3 .. 7 by the model's branch.
TAVIK_PACK_FN(packOpnBoardType);
TAVIK_UNPACK_FN(unpackOpnBoardType);

// The inverted bit of "С возвр. на последн. активн. канал" (4129).
TAVIK_PACK_FN(PackOppositeOfUI);
TAVIK_UNPACK_FN(UnpackOppositeOfCp);

// The messages of the refusals.
extern const char* const kRxLowBattPackFailText;
extern const char* const kVolOffsetPackFailText;
extern const char* const kVolOffsetUnpackFailText;
extern const char* const kKeypadPackFailText;
extern const char* const kKeypadUnpackFailText;
extern const char* const kMicGainPackFailText;
extern const char* const kOptnBoardPackFailText;
extern const char* const kOptnBoardUnpackFailText;
// Shown once when a stored option-board code is read as "Нет" by the model.
extern const char* const kOptnBoardCodeDroppedText;
