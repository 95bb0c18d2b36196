// Scan lists: up to sixteen lists (5800) of exactly sixteen members (5820).
// A member names a conventional personality, a JX personality with one of
// its talk groups or all of them, the selected channel, or nothing; a list
// names the personality it transmits on while scanning and carries its scan
// options. The codeplug keeps the lists in block (2,1) and the members in
// block (2,0).
//
// Personalities are chosen in display lists ("Конвенциональн-3",
// "Транкинг JX-2", "Выбранная" ...); two companion lists per record follow
// the personality record sets, and hidden fields hold the codes the
// codeplug stores. The formulas keep the three in step.
#pragma once

#include "common/pack_lib.h"
#include "platform/db/db.h"

#include <string>
#include <vector>

constexpr Am_Slot_Key SCAN_RECSET = 5800;
constexpr Am_Slot_Key SCAN_MEM_RECSET = 5820;
constexpr int kScanMaxLists = 16;
constexpr int kScanMembersPerList = 16;

// Scan-list and member fields.
enum : Am_Slot_Key {
    SCAN_PRIORITY1 = 5801,
    SCAN_PRIORITY2 = 5802,
    SCAN_PRIORITY_INTERVAL = 5803,   // ms, 500..7750 step 250
    SCAN_EKTO_TYPE = 5804,
    SCAN_EKTO_LOCKOUT = 5805,
    SCAN_NUISANCE_DELETE = 5806,
    SCAN_USER_PROG = 5807,
    SCAN_TALKBACK = 5808,
    SCAN_TX_ALIAS = 5809,
    SCAN_TX_PER = 5810,              // the transmit personality (display list)
    SCAN_TX_CNV_PER = 5811,          // its conventional companion
    SCAN_TX_LTR_PER = 5812,          // its JX companion
    SCAN_TX_PER_TYPE_CP = 5813,      // codeplug only
    SCAN_TX_PER_INDEX_CP = 5814,     // codeplug only
    SCAN_TX_GROUP = 5815,            // a reference to a group of the JX transmit personality
    SCAN_TX_GROUP_CP = 5816,         // codeplug only
    SCAN_ACTIVITY_SEARCH = 5817,     // ms, 25..2500 step 25
    SCAN_SIG_TYPE = 5818,
    SCAN_SIG_WAIT = 5819,            // ms, 50..6375 step 25
    // Member fields.
    SCAN_MEM_ALIAS = 5821,
    SCAN_MEM_PER = 5822,             // the member personality (display list)
    SCAN_MEM_CNV_PER = 5823,
    SCAN_MEM_LTR_PER = 5824,
    SCAN_MEM_PER_TYPE_CP = 5825,     // codeplug only
    SCAN_MEM_PER_INDEX_CP = 5826,    // codeplug only
    SCAN_MEM_GROUP = 5827,           // "Все группы", "Группа-1" ...
    SCAN_MEM_GROUP_CP = 5828,        // codeplug only: the stored group + 1
    SCAN_MEM_ALL_GROUPS = 5829,      // codeplug only: scans all groups
};

// The codes only the codeplug holds, which the program works out from the
// personality and the group a list or a member shows (the list's before the
// pack, the member's all-groups flag by its formula): none is set by the
// user, and each is set anew once the user sets what it follows.
inline constexpr Am_Slot_Key kScanListCodes[] = {SCAN_TX_PER_TYPE_CP, SCAN_TX_PER_INDEX_CP, SCAN_TX_GROUP_CP};
inline constexpr Am_Slot_Key kScanMemberCodes[] = {SCAN_MEM_PER_TYPE_CP, SCAN_MEM_PER_INDEX_CP, SCAN_MEM_GROUP_CP,
                                                   SCAN_MEM_ALL_GROUPS};

// What the formulas read of the other features.
constexpr Am_Slot_Key kScanCnvPerPart = 4200;
constexpr Am_Slot_Key kScanCnvPerAlias = 4207;
constexpr Am_Slot_Key kScanLtrPerPart = 5100;
constexpr Am_Slot_Key kScanLtrGroupSet = 5133;
constexpr Am_Slot_Key kScanLtrGroupAlias = 5134;
constexpr Am_Slot_Key kScanMdfPart = 4300;
constexpr Am_Slot_Key kScanMdfLtrCapable = 4303;
constexpr Am_Slot_Key kScanMdfPriorityCap = 4321;

// The fixed texts of the personality lists (their nones, "Не назначено"
// and "Все группы", are those of the reference declarations).
extern const char* const kScanSelectedText;     // "Выбранная"
extern const char* const kScanLastActiveText;   // "Последняя активная"
extern const char* const kScanNoneText;         // "Нет"
extern const char* const kScanGroupFormat;      // "Группа-%d"
extern const char* const kScanEktoTypes[4];     // also the signalling types

// String ids of the field names.
constexpr int IDS_SCAN = 9521;                  // "Сканирование"
constexpr int IDS_SCAN_MEM = 9672;              // "Пункт списка сканирования"
constexpr int IDS_SCAN_BLOCK = 9540;            // "Инф. о списке сканирования"
constexpr int IDS_SCAN_WINDOW = 9538;           // "Список сканирования"
void RegisterScanStrings();

// ---- Formulas (installed by SetupScanConstraints)
extern Am_Formula scanPriorityOneApplicable;
extern Am_Formula scanPriorityTwoApplicable;
extern Am_Formula priorSampleTimeApplicable;
extern Am_Formula scanGrpApplicable;
extern Am_Formula makeScanPerList;
extern Am_Formula makeScanPerListTbl;
extern Am_Formula getCnvPerRecRefIndexFromScanPerListObj;
extern Am_Formula getLtrPerRecRefIndexFromScanPerListObj;
extern Am_Formula getScanPerAlias;
extern Am_Formula maintainScanRecSetInRvtGrpRecRef;
extern Am_Formula maintainScanRecSetInRvtGrpRecRefTbl;

// ---- Before a pack (called by the block transfers on a save or a write)
void PrepareScanForPack();
void PrepareScanMemForPack();
void PrepareScanRecRefForPack();
void PrepareScanMemRecRefForPack();

// The three scan times: the value divided by the parameter; a code outside
// its range that the user has not touched since the load is packed back as
// it was.
TAVIK_PACK_FN(packScanTime);

// ---- Codes kept through a load
// Where a list or member loaded with codes that name nothing it can show (a
// personality type or pointer it does not know, a group past the groups of
// its personality, a time code outside its range), the record remembers what
// the load showed; while that is still what it shows, the pack writes the
// stored codes back unchanged.
void MarkScanLoadedState(const Am_Object& record);
bool IsScanLoadedStateUntouched(const Am_Object& record);
void ClearScanLoadedState(const Am_Object& record);
// The stored code and the value it loaded as, for a time field of a list.
void MarkScanTimeCode(const Am_Object& record, Am_Slot_Key fieldKey, int code);
