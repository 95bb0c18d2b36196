// Radio information: the layouts of codeplug blocks (0,0) "Информация о
// радиостанции" (identity, band, power limits, region, first programming)
// and (1,0) "Учетная информация" (latest programming), their transfers with
// RadInfoPart (6301), and the pack and unpack functions only these blocks use.
#pragma once

#include <utility>
#include <vector>

#include "common/pack_lib.h"
#include "identity/block_xfer.h"

// (0,0): one entry of 82 bytes. Bytes 74 and 75 (transmit-power limits) are
// laid out only when the codeplug version has the extended fields.
CcgBlockLayout* BuildRadInfoBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                        unsigned lastArg);
// (1,0): one entry of 9 bytes, filled completely.
CcgBlockLayout* BuildRadInfoTrackBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                             unsigned lastArg);

// Exchanges (0,0) and 6301. The transmit-power limits are exchanged on
// mobile radios whose version lays them out. Nonzero on success.
int TransferRadInfoBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b = 0,
                         int c = 0, CcgXchgInfo* info = nullptr);
// Exchanges (1,0) and 6301. An ordinary pack (direction 1) first makes the
// latest programming source "Прграммир. радиостанции"; every pack writes the
// local date and time of the moment into the database and the block.
int TransferRadInfoTrackBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b = 0,
                              int c = 0, CcgXchgInfo* info = nullptr);

// The latest programming source (6328) := list index 3.
void StampLatestPgmSource();

// What a pack stamps into the radio information (the latest programming
// source, date and time), kept before a write so that a write that did not
// complete can take it back.
struct ProgrammingStamp {
    Am_Value sourceIndex;
    std::vector<std::pair<Am_Slot_Key, Am_Value>> values;
};
ProgrammingStamp SaveProgrammingStamp();
void RestoreProgrammingStamp(const ProgrammingStamp& stamp);

// ---- Pack and unpack functions
TAVIK_UNPACK_FN(UnpackBaseFreq);    // raw x 0.025 MHz (double)
TAVIK_PACK_FN(PackBaseFreq);        // MHz x 40 (long)
// Raw limit (raised to a multiple of 10) in 5 kHz steps above the base raw of
// field 9138 of the same entry; low band in real arithmetic, other bands in
// whole MHz (double).
TAVIK_UNPACK_FN(UnpackBandFreq);
// (limit - base) / 5 x 1000, the base being the field named by the parameter (long).
TAVIK_PACK_FN(PackBandFreq);
TAVIK_UNPACK_FN(UnpackRegionalId);  // 255: 1, else code + 2 (int)
TAVIK_PACK_FN(PackRegionalId);      // index 1: 255, else index - 2 (int)
TAVIK_UNPACK_FN(TxpowerUnpack);     // watts = raw^2 / 625 rounded (int)
TAVIK_PACK_FN(TxpowerPack);         // raw = 25 x sqrt(watts) rounded (int)
// The local clock, stored into the field and returned as the codeplug text:
// year "%u", month, day, hour and minute "%02u".
TAVIK_PACK_FN(PackDateYear);
TAVIK_PACK_FN(PackDateMonth);
TAVIK_PACK_FN(PackDateDay);
TAVIK_PACK_FN(PackTimeHour);
TAVIK_PACK_FN(PackTimeMinute);
