// Zuv messages (part 7315, block (4,4), window 33901) and Zuv statuses (part
// 7330, block (4,5), window 33902): up to sixteen preset texts each, sent
// over a Zuv system on a base personality (conventional, JX with a talk
// group, or none); messages also carry a name-identification tone.
//
// The two features are twins: every routine of this folder takes the
// feature's keys (ZuvMsgKeys) and does the same for both.
#pragma once

#include "platform/db/db.h"
#include "platform/win/wintypes.h"

#include <string>

// A slot of the record set (ours): true once its block was unpacked, so
// that the after-load steps convert only codes that came from a radio.
constexpr Am_Slot_Key SLOT_ZUV_UNPACKED = 7345;

// The fields of the two twins (parts 7315 and 7330) that the reference
// declarations name; the features reach them through ZuvMsgKeys.
constexpr Am_Slot_Key ZUVMSG_SYS = 7317;
constexpr Am_Slot_Key ZUVMSG_BASE_PER = 7319;
constexpr Am_Slot_Key ZUVMSG_BASE_PER_ALL = 7323;
constexpr Am_Slot_Key ZUVMSG_PER_TYPE = 7326;
constexpr Am_Slot_Key ZUVMSG_GRP_INDEX = 7327;
constexpr Am_Slot_Key ZUVMSG_BASE_GRP = 7328;
constexpr Am_Slot_Key ZUVMSG_PER_INDEX = 7329;
constexpr Am_Slot_Key ZUVSTATUS_SYS = 7332;
constexpr Am_Slot_Key ZUVSTATUS_BASE_PER = 7334;
constexpr Am_Slot_Key ZUVSTATUS_BASE_PER_ALL = 7337;
constexpr Am_Slot_Key ZUVSTATUS_PER_TYPE = 7340;
constexpr Am_Slot_Key ZUVSTATUS_GRP_INDEX = 7341;
constexpr Am_Slot_Key ZUVSTATUS_BASE_GRP = 7342;
constexpr Am_Slot_Key ZUVSTATUS_PER_INDEX = 7343;

struct ZuvMsgKeys {
    Am_Slot_Key set;          // 7315 / 7330
    Am_Slot_Key text;         // the message text or status designation
    Am_Slot_Key sysPtr;       // Zuv system reference
    Am_Slot_Key alias;        // alias beside the base personality
    Am_Slot_Key basePer;      // base personality (display list)
    Am_Slot_Key ekto;         // "Убрать Ekto / Nemra"
    Am_Slot_Key ack;          // "Ожидание подтверждения"
    Am_Slot_Key tone;         // name-identification tone; 0 for statuses
    Am_Slot_Key all;          // unfiltered conventional list
    Am_Slot_Key curRvtSlot;   // formula slot on `all`
    Am_Slot_Key curPerSlot;   // formula slot on `basePer`
    Am_Slot_Key type;         // hidden: 0 conventional or none, 1 JX
    Am_Slot_Key grpIndex;     // hidden: 0-based group index
    Am_Slot_Key group;        // base group (reference into a JX personality's groups)
    Am_Slot_Key perIndex;     // hidden: 0-based personality index, 255 none
    UINT nameId;              // 2259 "Сообщение Zuv" / 2260 "Статус Zuv"
    const char* prototypeName;
    const char* perIndexName;   // whole slot-key names of the hidden indexes
    const char* grpIndexName;
    const char* recordFormat;   // "Zuv Msg %d " / "Zuv Status %d"
    const char* packError;      // the before-pack message
    UINT window;                // 33901 / 33902
    UINT dialog;                // 3002 / 3003
    unsigned entryBytes;        // 19 / 18
    unsigned textByte;          // 5 / 4
};

extern const ZuvMsgKeys kZuvMsgKeys;
extern const ZuvMsgKeys kZuvStatusKeys;

constexpr UINT IDS_ZUVMSG = 2259;      // "Сообщение Zuv"
constexpr UINT IDS_ZUVSTATUS = 2260;   // "Статус Zuv"
constexpr int kZuvMsgMaxRecords = 16;

// The field texts, block names and messages of both features (once).
void RegisterZuvMsgStrings();

// ---- Formulas (zuvmsg_formulas.cpp), one of each per twin
extern Am_Formula getZuvMsgCurRvtPerIndex;
extern Am_Formula createZuvMsgRvtPerIndexList;
extern Am_Formula getZuvMsgCurPerIndex;
extern Am_Formula maintainMsgRecSetInRvtGrpRecRef;
extern Am_Formula maintainMsgAliasList;
extern Am_Formula getZUVMessageAliasRecName;
extern Am_Formula bCheckForRxOnlyCnvPersMsg;
extern Am_Formula getZuvStatusCurRvtPerIndex;
extern Am_Formula createZuvStatusRvtPerIndexList;
extern Am_Formula getZuvStatusCurPerIndex;
extern Am_Formula maintainStsRecSetInRvtGrpRecRef;
extern Am_Formula maintainStsAliasList;
extern Am_Formula getZUVStatusAliasRecName;
extern Am_Formula bCheckForRxOnlyCnvPersStatus;

// The record set of the feature in the current document, or null.
CDbRecSet ZuvMsgRecSet(const ZuvMsgKeys& keys);

// ---- Before pack and after load (zuvmsg_block.cpp)
// Each returns the number of records it changed or could not read; one
// message names them. The group index of a group chosen, -1 where the group
// applies and nothing is chosen (the pack refuses it by name), 0 where it
// does not apply.
int PrepareZuvBasePerForPack(const ZuvMsgKeys& keys);   // type and index from the display text
int PrepareZuvGroupForPack(const ZuvMsgKeys& keys);     // group index from the base group
int FixupZuvBasePerAfterLoad(const ZuvMsgKeys& keys);   // display text from type and index
int FixupZuvGroupAfterLoad(const ZuvMsgKeys& keys);     // base group from the group index
// The same for each twin, as the transfers run them.
int PrepareZuvMsgForPack();
int PrepareZuvMsgRecRefForPack();
int PrepareZuvStatusForPack();
int PrepareZuvStatusRecRefForPack();
