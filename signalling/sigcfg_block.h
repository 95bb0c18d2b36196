// Block (6,2) of the signalling configuration: one 16-byte entry. Bits of a
// field that a model does not have are not laid out and come back from the
// radio as they were read.
#pragma once

#include "common/pack_lib.h"

#include <vector>

extern const char* const kSigCfgUnrecognisedRevertText;

struct SigCfgLayoutField {
    unsigned cgKey;
    unsigned byte;
    unsigned bits;
    unsigned msb;
};
// The fields the present model lays out, in layout order.
std::vector<SigCfgLayoutField> GetSigCfgLayoutFields();
// The codeplug keys the present model transfers, in registration order.
std::vector<unsigned> GetSigCfgTransferKeys();

// Open-microphone duration: code 0 is "Выкл.", code c is 20 c seconds.
TAVIK_UNPACK_FN(UnpackEmerOpenMicDurCustomRange);
TAVIK_PACK_FN(PackEmerOpenMicDurCustomRange);

// Before a pack: the display texts of the revert personality (6433) and
// group (6462) into their codeplug fields 6460, 6463 and 6461.
void PrepareSigCfgForPack();
void PrepareSigCfgRecRefForPack();

// Block (4,7) of the advanced Zuv emergency settings: one 11-byte entry.
struct EmerLayoutField {
    unsigned cgKey;
    unsigned byte;
    unsigned bits;
    unsigned msb;
    Am_Slot_Key slot;
};
const std::vector<EmerLayoutField>& GetEmerLayoutFields();

// Cycle delay: code 0 is "Выкл.", code c is 5 c seconds.
TAVIK_UNPACK_FN(UnpackEmerTxCycDelCustomRange);
TAVIK_PACK_FN(PackEmerTxCycDelCustomRange);
