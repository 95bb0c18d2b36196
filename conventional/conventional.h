// Conventional personalities, zones and scan lists: personalities and their
// aliases, personality assignment to zones and channels, scan lists and
// their members.
//
// What the codeplug document calls of this feature, phase by phase. The
// layout builders and transfers take the document and the block id;
// a layout builder returns a new block layout (null: the block is not
// supported), a transfer returns nonzero on success.
#pragma once

#include "common/pack_lib.h"
#include "identity/block_xfer.h"
#include "platform/db/db.h"

#include <string>

class CDocument;
class CUiDoc;

// For every record of the set, when the model-properties flag under flagKey
// is set: the list indexes of the display lists listA and listB from their
// stored companions storedA and storedB.
void FixupHssSysListsAfterLoad(Am_Slot_Key setKey, Am_Slot_Key storedA, Am_Slot_Key listA, Am_Slot_Key storedB,
                               Am_Slot_Key listB, Am_Slot_Key flagKey);

// ---- Transfer functions shared with the LTR personalities and sites
// A registration with parameter 1 works on child records: the pack functions
// then read their field from the second object (an LTR site's repeater).
// Expansion type: two codeplug fields (expansion type, companding) from one
// list field; pack (index - 1, 1 for full expansion (index 2) else 0),
// unpack index := the first field's value + 1.
TAVIK_PACK_FN(packExpansionType);
TAVIK_UNPACK_FN(unpackExpansionType);
// Channel spacing: the same value into both codeplug fields: 1 on a radio
// of 12.5 kHz spacing only (the model's flag or the document's copy of it),
// else 3 on an 800 MHz radio, else the list index (1 12.5, 2 20, 3 25 or
// 25/30 kHz). Unpack: index 1 on the 800, 220 and 700 MHz bands and on a
// 12.5-kHz-only model, else the first field's value.
TAVIK_PACK_FN(packChanBwSel);
TAVIK_UNPACK_FN(unpackChanBwSel);

// ---- Pack and unpack functions of block (6,0)
// Frequencies: a step code (0 2.5, 1 3.125, 2 5, 3 6.25 kHz; the first of
// 6.25, 5, 2.5, 3.125 that divides the distance) and a 16-bit count of steps
// above the radio's base frequency (25 kHz units: the identity block's, see
// CnvPerBaseFreqRaw). False for a frequency below the base, off every step,
// or too far above it.
bool CnvFrequencyToSteps(double mhz, int baseRaw, int& stepCode, int& count);
double CnvFrequencyFromSteps(int baseRaw, int stepCode, int count);
// The identified model's base frequency, or for a codeplug made from
// scratch the radio information's that its identity block is packed from.
int CnvPerBaseFreqRaw();
TAVIK_PACK_FN(packCnvFreq);
TAVIK_UNPACK_FN(unpackCnvFreq);
TAVIK_PACK_FN(packTxInhOnBusy);               // 0 when receive-only, else index - 1
TAVIK_PACK_FN(packNemraInvert);               // parameter: the code-type field; 0 unless Nemra
TAVIK_PACK_FN(packTalkaroundEn);
TAVIK_PACK_FN(packTalkaroundState);
TAVIK_PACK_FN(packRevBurstToc);
TAVIK_UNPACK_FN(unpackRevBurstToc);
// Squelch code (parameter 0 receive, 1 transmit): tone x 10, or the Nemra
// code's octal value + 2048.
TAVIK_PACK_FN(packSqCode);
TAVIK_UNPACK_FN(unpackSqCode);
int NemraCodeFromText(const std::string& text);
TAVIK_PACK_FN(packPowerLevel);
TAVIK_PACK_FN(packCnvPerOptionBoardCfgIndex);
// Data-revert channel (mobile radios): channel n of the zone is stored as
// n - 1; a personality whose channel reference is empty is refused.
TAVIK_PACK_FN(packDataRevertChannel);

// Personality aliases in block (6,1), one character per entry: with Russian
// support the capitals 0xC0..0xDF go to the radio as 0x80..0x9F and come
// back; other bytes, and every byte without Russian support, pass as they are.
unsigned char CnvPerAliasCharToRadio(unsigned char c);
unsigned char CnvPerAliasCharFromRadio(unsigned char c);
TAVIK_PACK_FN(packCnvPerAliasChar);
TAVIK_UNPACK_FN(unpackCnvPerAliasChar);

// Signalling systems ("Нет", "ZUV-n", "Pilvan-n", "DTMF-n" <-> system type
// 0..3 and index n - 1; "Нет" and a system that does not apply pack as
// (0, 255)). The parameter is the personality record set.
TAVIK_PACK_FN(packRecHssSys);
TAVIK_UNPACK_FN(unpackRecHssSys);
// Before a pack: the codeplug texts (and their applicability) of every record
// from the display lists; a list without a selection keeps the loaded text.
void PrepareHssSysFieldsForPack(Am_Slot_Key setKey, Am_Slot_Key listA, Am_Slot_Key storedA, Am_Slot_Key listB,
                                Am_Slot_Key storedB);
// Codeplug value != 0.
TAVIK_UNPACK_FN(unpackToBool);
// Unmute/mute rule: 0 when not applicable, else the index with 1 packed as
// 0; unpack 0 as index 1, else the value.
TAVIK_PACK_FN(packUnmuteMuteType);
TAVIK_UNPACK_FN(unpackUnmuteMuteType);

// ---- Slot-key names (the two values of the database build are not read)
void RegisterAliasListSlotKeys(int a, int b);
void RegisterCnvPerSlotKeys(int a, int b);
void RegisterPerAsgnmtSlotKeys(int a, int b);
void RegisterScanSlotKeys(int a, int b);

// ---- Database objects, each hung from the root under its part key
Am_Object DefineAliasListDb();                 // 5501
Am_Object DefineCnvPerDb();                    // 4200
Am_Object DefinePerAsgnmtDb();                 // 5400
Am_Object DefineScanDb();                      // 5800

// ---- Window representations
void RegisterCnvPerWinReps(CUiDoc& doc);
void RegisterCnvPerTblWinReps(CUiDoc& doc);
void RegisterPerAsgnmtWinReps(CUiDoc& doc);
void RegisterScanWinReps(CUiDoc& doc);
void RegisterScanTblWinReps(CUiDoc& doc);

// ---- The personality-assignment wizard (command 33911) on the database in
// use; the document whose zones it rebuilds is marked modified. True when
// the zones were rebuilt.
bool RunPerAsgnmtWizard(CDocument* doc);

// ---- Block layouts and transfers
// (6,1)
CcgBlockLayout* BuildCnvPerAliasBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                            unsigned lastArg);
int TransferCnvPerAliasBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                             CcgXchgInfo* info);
// (6,0)
CcgBlockLayout* BuildCnvPerBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                       unsigned lastArg);
int TransferCnvPerBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                        CcgXchgInfo* info);
// (1,2)
CcgBlockLayout* BuildPerAsgnmtBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                          unsigned lastArg);
int TransferPerAsgnmtBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                           CcgXchgInfo* info);
// (1,3)
CcgBlockLayout* BuildPerAsgnmtZoneAliasBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                                   unsigned lastArg);
int TransferPerAsgnmtZoneAliasBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                    CcgXchgInfo* info);
// (2,1)
CcgBlockLayout* BuildScanBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                     unsigned lastArg);
int TransferScanBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                      CcgXchgInfo* info);
// (2,0)
CcgBlockLayout* BuildScanMemBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                        unsigned lastArg);
int TransferScanMemBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                         CcgXchgInfo* info);

// ---- Constraints, after-open set-ups, after-load fix-ups, before-pack steps
void SetupCnvPerRecRefSyncs();            // the list references of the conventional personalities
void SetupCnvPerConstraints();            // the conventional-personality formulas
void SetupPerAsgnmtRecRefSyncs();         // the personality-assignment references
void SetupPerAsgnmtConstraints();         // the personality-assignment formulas
void SetupScanRecRefSyncs();              // the scan-list references
void SetupScanConstraints();              // the scan-list formulas
void SetupCnvPerRecRefIndex();            // the data-revert zone and channel references (mobile radios)
void FixupPerAsgnmtZoneAfterLoad();       // the JX personality of every JX zone from its first channel
void FixupPerAsgnmtAfterLoad();           // every channel's personality text from its stored type and pointer
void FixupScanAfterLoad();                // every scan list's transmit personality text
void FixupScanMemAfterLoad();             // every scan member's personality text
void FixupPerAsgnmtRecRefAfterLoad();     // every channel's group index
void FixupScanRecRefAfterLoad();          // every scan list's transmit group reference
void FixupScanMemRecRefAfterLoad();       // every scan member's group list
void FixupCnvPerAfterLoad();              // the data-revert channel references (mobile radios)
// Whether the channels of all zones number at most 255 (a save or write of
// more is refused); of the zone record set given, or of the database in use.
bool CheckPerAsgnmtChannelTotal(const Am_Object& zoneRecSet);
bool CheckPerAsgnmtChannelTotal();

// ---- Formulas the document installs
extern Am_Formula cnvPerTxPwrLvlApplicable;                    // applicability (801) of the power level 4223
extern Am_Formula makeCnvPerTxPwrLvlList;                      // choices (906) of the power level 4223
extern Am_Formula updateSysAllGrpScan;                         // value (908) of the scan-member field 5829
