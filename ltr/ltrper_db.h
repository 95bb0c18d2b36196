// JX personalities: the record set 5100 of LTR operating profiles (site and
// home repeater, timers, power, scanning, signalling, option board), each
// with 1 to 16 talk groups (5133), and the flat record set 5155 through which
// the group aliases travel to and from the codeplug.
#pragma once

#include "platform/am/am.h"

constexpr Am_Slot_Key LTRPER_RECSET = 5100;
constexpr Am_Slot_Key LTRPER_GROUP_ALIAS_RECSET = 5155;
constexpr int kLtrMaxGroups = 16;

// Fields of a JX personality.
enum : Am_Slot_Key {
    LTRPER_SITE = 5101,
    LTRPER_HOME_RPTR = 5102,
    LTRPER_UNMUTE_RULE = 5103,
    LTRPER_TOT = 5104,
    LTRPER_TX_POWER = 5105,
    LTRPER_TX_READY_TONE = 5106,
    LTRPER_SCAN_ALL_GROUPS = 5107,
    LTRPER_PRIORITY_GROUP_SCAN = 5108,
    LTRPER_OPTNBOARD_ENABLE = 5109,
    LTRPER_ACCESS_RATE = 5110,
    LTRPER_UNIVID_LIST = 5111,
    LTRPER_SCAN_LIST = 5112,
    LTRPER_NONPRIORITY_AUTOSCAN = 5114,
    LTRPER_PHONE_SYS = 5115,
    LTRPER_RX_HSS_SYS_CP = 5118,
    LTRPER_RX_SIG_SYS = 5119,
    LTRPER_TX_HSS_SYS_CP = 5120,
    LTRPER_TX_SIG_SYS = 5121,
    LTRPER_OPTNBOARD_CFG = 5128,
    LTRPER_GROUP_RECSET = 5133,
    LTRPER_DATA_ZONE_ALIAS = 5157,
    LTRPER_DATA_ZONE = 5158,
    LTRPER_DATA_CHAN_ALIAS = 5159,
    LTRPER_DATA_CHAN = 5160,
    LTRPER_DATA_CHAN_DUMMY = 5161,
    LTRPER_BORVIK_DATA = 5163,
    LTRPER_BORVIK_DUMMY = 5164,
};

// Fields of a talk group.
enum : Am_Slot_Key {
    LTRGRP_ALIAS = 5134,
    LTRGRP_RX_ID_LOW = 5135,
    LTRGRP_RX_ID_HIGH = 5136,
    LTRGRP_TX_INH_ID_LOW = 5137,
    LTRGRP_TX_INH_ID_HIGH = 5138,
    LTRGRP_TX_ID = 5139,
    LTRGRP_CALL_LIGHT = 5143,
    LTRGRP_INTERCONNECT = 5144,
    LTRGRP_TRANSPONDER = 5145,
    LTRGRP_AUTOSCAN = 5146,
    LTRGRP_SCAN_TALKBACK = 5147,
    LTRGRP_DATA_ONLY = 5148,
    LTRGRP_SIG_ENABLE = 5152,
    LTRGRP_SIG_SQUELCH = 5153,
    LTRGRP_DATA_CHAN_CP = 5162,
    LTRGRP_ALIAS_CP = 5156,   // the alias of a flat alias record (5155)
};

// The alias of a new group or universal ID: 14 hyphens, whatever the
// model's alias length.
extern const char* const kLtrNewAlias;

// The most flat group-alias records the codeplug can hold: one per group of
// the model's most personalities.
int GetLtrGroupAliasMax();
