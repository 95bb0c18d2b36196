// The Zuv data-signalling systems (part 6501): one to four records, each a
// system's own and group identity, PTT ID and side tones, the signalling it
// decodes, the DOS (speaker auto-mute) parameters, the transmit timing,
// request-to-talk, message and status handling and remote monitor. Block
// (6,3) holds one entry per system.
#pragma once

#include "common/pack_lib.h"
#include "platform/db/db.h"
#include "platform/win/wintypes.h"

constexpr Am_Slot_Key ZUVSYS_RECSET = 6501;
constexpr UINT IDS_ZUVSYS = 9029;   // "Система Zuv"

enum ZuvSysField : Am_Slot_Key {
    ZUVSYS_PTT_ID_TYPE = 6502,
    ZUVSYS_DISP_DEC_ID = 6503,
    ZUVSYS_EKTO_TX = 6504,
    ZUVSYS_SHORT_SIDE_TONE = 6505,
    ZUVSYS_SIDE_TONE = 6506,
    ZUVSYS_PRIMARY_ID = 6507,
    ZUVSYS_GROUP_ID = 6508,
    ZUVSYS_RAD_CHECK_DEC = 6509,
    ZUVSYS_EMER_DEC = 6510,
    ZUVSYS_AUTO_RST_TMR_TYPE = 6513,
    ZUVSYS_CA_AUTO_RST_TONE = 6514,
    ZUVSYS_SC_LED = 6515,
    ZUVSYS_CA_LED = 6516,
    ZUVSYS_SC_DEC = 6517,
    ZUVSYS_CA_TYPE = 6518,
    ZUVSYS_DOS_AUTO_MUTE = 6520,
    ZUVSYS_DOS_CARRIER_LOSS = 6521,
    ZUVSYS_DOS_CRITERIA = 6522,
    ZUVSYS_DELAY = 6525,
    ZUVSYS_ACK_PRE_DELAY = 6526,
    ZUVSYS_PREAMBLE_SYNC = 6528,
    ZUVSYS_SEQ_DELAY = 6529,
    ZUVSYS_RPTR_DELAY = 6530,
    ZUVSYS_RPTR_ACCESS = 6531,
    ZUVSYS_RETRY_WAIT = 6532,
    ZUVSYS_PTT_ID_MUTE = 6533,
    ZUVSYS_RTT_ENABLE = 6545,
    ZUVSYS_RTT_WAIT_TMR = 6546,
    ZUVSYS_RTT_RST_TMR = 6547,
    ZUVSYS_MSG_DEC = 6550,
    ZUVSYS_MSG_AUTO_RST_TONE = 6551,
    ZUVSYS_MSG_LED = 6552,
    ZUVSYS_STATUS_AUTO_RST = 6553,
    ZUVSYS_STATUS_POLL = 6554,
    ZUVSYS_REM_MON_TYPE = 6560,
    ZUVSYS_REM_MON_TMR = 6561,
    ZUVSYS_EMER_REM_MON = 6562,
    ZUVSYS_EMER_REM_MON_TMR = 6563,
};

// The largest primary ID (0xDEEE) and group ID (0xEEE) the radio accepts.
constexpr long kZuvSysPrimaryIdMax = 57070;
constexpr long kZuvSysGroupIdMax = 3822;

// The DOS auto-mute range: "Выкл.", then 25 .. 4500 ms in steps of 25.
CDbRange MakeDosAutoMuteDurCustomRange();

// Group ID: stored as 0xE000 + the ID.
TAVIK_UNPACK_FN(UnpackVariableID);
TAVIK_PACK_FN(PackVariableID);
// DOS auto-mute: 0 is "Выкл.", a code c is 25 c ms.
TAVIK_UNPACK_FN(UnpackDosAutoMuteDurCustomRange);
TAVIK_PACK_FN(PackDosAutoMuteDurCustomRange);

void RegisterZuvSysStrings();
