// The Zuv calls (part 6101): up to 255 calls, each a name, the Zuv system it
// is sent on, the kind of call with its individual, fleet or group ID, an
// optional base personality (conventional or JX) with its JX group, the
// name-ID tone, the acknowledgement and Ekto / Nemra options and the
// remote-monitor settings. Block (4,1) holds one entry per call.
//
// The base personality is shown in 6105 as "Без базового",
// "Конвенциональн-n" or "Транкинг JX-n"; the codeplug keeps it as a type
// (6109: 0 conventional or none, 1 JX), a 0-based index (6119, 255 none) and
// a 0-based JX group (6108). The after-load and before-pack steps convert.
#pragma once

#include "platform/db/db.h"
#include "platform/win/wintypes.h"

#include <string>
#include <vector>

constexpr Am_Slot_Key ZUVCALL_RECSET = 6101;
constexpr UINT IDS_ZUVCALL = 9079;   // "Вызов Zuv"

enum ZuvCallField : Am_Slot_Key {
    ZUVCALL_NAME = 6102,
    ZUVCALL_SYS = 6103,              // reference into the Zuv systems (6501)
    ZUVCALL_BASE_PER_ALIAS = 6104,
    ZUVCALL_BASE_PER = 6105,         // the displayed base personality
    ZUVCALL_BASE_GRP = 6106,         // JX group: a reference with Zuv on LTR, else a list
    ZUVCALL_LTR_PER_MIRROR = 6107,   // JX personalities (Zuv on LTR)
    ZUVCALL_GRP_INDEX = 6108,        // codeplug only
    ZUVCALL_PER_TYPE = 6109,         // codeplug only
    ZUVCALL_ACK = 6110,
    ZUVCALL_STRIP_EKTO_NEMRA = 6111,
    ZUVCALL_TONE = 6112,
    ZUVCALL_ID_TYPE = 6113,
    ZUVCALL_INDIV_ID = 6115,
    ZUVCALL_FLEET_ID = 6116,
    ZUVCALL_GROUP_ID = 6117,
    ZUVCALL_BASE_PER_ALL = 6118,     // every conventional personality
    ZUVCALL_PER_INDEX = 6119,        // codeplug only
    ZUVCALL_CNV_PER_MIRROR = 6120,   // conventional personalities (Zuv on LTR)
    ZUVCALL_REM_MON_TYPE = 6130,
    ZUVCALL_REM_MON_RX_MULT = 6131,
    ZUVCALL_REM_MON_TX_MULT = 6132,
    ZUVCALL_REM_MON_GLOBAL = 6133,
};
// Formula slots of 6118 and 6105 (no fields of their own).
constexpr Am_Slot_Key ZUVCALL_CUR_RVT_PER_SLOT = 6125;
constexpr Am_Slot_Key ZUVCALL_CUR_PER_SLOT = 6126;

// ID type list indexes of 6113.
enum ZuvCallIdType : int { ZUVCALL_INDIVIDUAL = 1, ZUVCALL_GROUP = 2, ZUVCALL_FLEET = 3, ZUVCALL_ALL = 4 };

constexpr long kZuvCallIndivIdMax = 0xDFFF;
constexpr long kZuvCallDefaultIndivId = 0x1111;
constexpr long kZuvCallDefaultFleetId = 1;
constexpr long kZuvCallDefaultGroupId = 0x11;
constexpr int kZuvCallMax = 255;

void RegisterZuvCallStrings();
// "Вызов Zuv-n": the call in messages.
std::string ZuvCallName(int record);

// ---- Formulas of the record set
extern Am_Formula bCallFormatApplicable;
extern Am_Formula bIndivIdApplicable;
extern Am_Formula bGrpIdApplicable;
extern Am_Formula bFleetIdApplicable;
extern Am_Formula bIndivIdValid;
extern Am_Formula bGroupIdValid;
extern Am_Formula bFleetIdValid;
extern Am_Formula bAckExpectedApplicable;
extern Am_Formula bCallAlsApplicable;
extern Am_Formula bStripEktoNemraApplicable;
extern Am_Formula isRemMonEncEnabled;
extern Am_Formula getZUVCallAliasRecName;

// ---- The base personality
// Models without Zuv on LTR: conventional personalities that transmit.
extern Am_Formula makeZuvRvtPerIndexList;
extern Am_Formula getZuvCurRvtPerIndex;
extern Am_Formula getZuvCurPerIndex;
// Models with Zuv on LTR: conventional and JX personalities and a JX group.
extern Am_Formula getCnvPerRecRefIndexFromPerListObj;
extern Am_Formula getLtrPerRecRefIndexFromPerListObj;
extern Am_Formula makeRevPerList;
extern Am_Formula getCallPerAlias;
extern Am_Formula rvtGrpApplicable;
extern Am_Formula maintainRecSetInRvtGrpRecRef;
extern Am_Formula bCheckForRxOnlyCnvPersCall;

// The set-ups of the constraint phase.
void SetupZuvCallBasePersConstraints();
void SetupZuvCallLtrRecRefs();
void SetupZuvCallLtrFormulas();
void SetZuvCallCtrlRepSlots(const Am_Object& prototype);

// The before-pack steps (run by the pack of block (4,1)); each returns the
// numbers of the calls it had to change, reported to the user once.
std::vector<int> PrepareZuvCallForPack();
std::vector<int> PrepareZuvCallRecRefForPack();
