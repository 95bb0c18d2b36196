// Universal-ID lists: each list (5200) holds exactly four universal IDs
// (5201) that a JX personality receives besides its groups, each with its
// options and an alias; the flat record set 5211 carries the aliases to and
// from the codeplug. Blocks (5,3) (one row of four IDs per list) and (5,4)
// (one row of alias characters per ID).
#pragma once

#include "platform/am/am.h"

constexpr Am_Slot_Key LTRUNIVID_RECSET = 5200;
constexpr Am_Slot_Key LTRUNIVID_ALIAS_RECSET = 5211;
constexpr int kLtrIdsPerList = 4;

enum : Am_Slot_Key {
    LTRUNIVID_ITEM_RECSET = 5201,
    LTRUNIVID_ALIAS = 5202,
    LTRUNIVID_RX_ID = 5203,        // "Выкл.", 1 .. 250
    LTRUNIVID_CALL_LIGHT = 5204,
    LTRUNIVID_TRANSPONDER = 5205,
    LTRUNIVID_INTERCONNECT = 5206,
    LTRUNIVID_TX_INHIBIT = 5207,
    LTRUNIVID_DATA_ONLY = 5208,
    LTRUNIVID_SIG_ENABLE = 5209,
    LTRUNIVID_SIG_SQUELCH = 5210,
    LTRUNIVID_ALIAS_CP = 5212,     // the alias of a flat alias record
};

// The most flat alias records the codeplug can hold: four per list of the
// model's most lists.
int GetLtrUnivIdAliasMax();
