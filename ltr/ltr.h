// JX (LTR) trunking: JX personalities and their groups, sites and repeaters,
// universal-ID lists, and the aliases of groups and universal IDs.
//
// What the codeplug document calls of this feature, phase by phase. The
// layout builders and transfers take the document and the block id;
// a layout builder returns a new block layout (null: the block is not
// supported), a transfer returns nonzero on success.
#pragma once

#include "identity/block_xfer.h"
#include "platform/db/db.h"

class CUiDoc;

// ---- Slot-key names (the two values of the database build are not read)
void RegisterLTRPerSlotKeys(int a, int b);
void RegisterLTRPerGroupAliasSlotKeys(int a, int b);
void RegisterLTRSiteSlotKeys(int a, int b);
void RegisterLTRUnivIDAliasSlotKeys(int a, int b);
void RegisterLTRUnivIDSlotKeys(int a, int b);

// ---- Database objects, each hung from the root under its part key
Am_Object DefineLTRPerDb();                    // 5100
Am_Object DefineLTRPerGroupAliasDb();          // 5155
Am_Object DefineLTRSiteDb();                   // 5300
Am_Object DefineLTRUnivIDAliasDb();            // 5211
Am_Object DefineLTRUnivIDDb();                 // 5200

// ---- Window representations
void RegisterLTRPerWinReps(CUiDoc& doc);
void RegisterLTRPerTblWinReps(CUiDoc& doc);
void RegisterLTRSiteWinReps(CUiDoc& doc);
void RegisterLTRSiteTblWinReps(CUiDoc& doc);
void RegisterLTRUnivIDWinReps(CUiDoc& doc);

// ---- Block layouts and transfers
// (5,0)
CcgBlockLayout* BuildLTRPerBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                       unsigned lastArg);
int TransferLTRPerBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                        CcgXchgInfo* info);
// (5,1)
CcgBlockLayout* BuildLTRPerGroupBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                            unsigned lastArg);
int TransferLTRPerGroupBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                             CcgXchgInfo* info);
// (5,2)
CcgBlockLayout* BuildLTRPerGroupAliasBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                                 unsigned lastArg);
int TransferLTRPerGroupAliasBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                  CcgXchgInfo* info);
// (5,3)
CcgBlockLayout* BuildLTRUnivIDBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                          unsigned lastArg);
int TransferLTRUnivIDBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                           CcgXchgInfo* info);
// (5,4)
CcgBlockLayout* BuildLTRUnivIDAliasBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                               unsigned lastArg);
int TransferLTRUnivIDAliasBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                CcgXchgInfo* info);
// (5,5)
CcgBlockLayout* BuildLTRSiteRptrBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                            unsigned lastArg);
int TransferLTRSiteRptrBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                             CcgXchgInfo* info);
// (5,6)
CcgBlockLayout* BuildLTRSiteSystemBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                              unsigned lastArg);
int TransferLTRSiteSystemBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                               CcgXchgInfo* info);

// ---- Constraints, after-open set-ups, after-load fix-ups, before-pack steps
void SetupLTRSiteRanges();                // the defaults of the first site and the band-dependent repeater frequency ranges
void SetupLTRSiteConstraints();           // the site formulas
void SetupLTRUnivIDConstraints();         // the universal-ID formulas
void SetupLTRPerRecRefSyncs();            // the JX personality references (JX capable models)
void SetupLTRPerConstraints();            // the JX personality and group formulas (JX capable models)
void SetupLTRPerBorvikZuvConstraints();   // Borvik applicability of 5119 and 5121
void SetupLTRPerBorvikPhoneConstraints(); // Borvik applicability of 5115
void SetupLTRPerBorvikScanConstraints();  // Borvik applicability of 5112
void SetupLTRPerBorvikDummyConstraints(); // Borvik applicability of 5164
void SetupLTRPerDataRevertConstraints();  // the JX data-revert references (mobile JX radios)
void FixupLTRPerAfterLoad();              // the home data channel references (mobile JX radios)
void FixupLTRPerRefsAfterLoad();          // site, home repeater, universal-ID list (JX radios)
