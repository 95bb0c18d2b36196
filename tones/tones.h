// Pilvan tone signalling, DTMF, phone and call lists: Pilvan systems and
// calls, DTMF systems and calls, phone systems and the phone list, the call
// list and the call stack.
//
// What the codeplug document calls of this feature, phase by phase. The
// layout builders and transfers take the document and the block id;
// a layout builder returns a new block layout (null: the block is not
// supported), a transfer returns nonzero on success.
#pragma once

#include "identity/block_xfer.h"
#include "platform/db/db.h"

class CUiDoc;

// Appends one call-list record (6001) for call record number recordNumber of
// the call set and returns it.
Am_Object AddCallListRecForZuvCall(const CDbRecSet& calls, int recordNumber);
Am_Object AddCallListRecForPilvanCall(const CDbRecSet& calls, int recordNumber);
Am_Object AddCallListRecForDtmfCall(const CDbRecSet& calls, int recordNumber);

// ---- Slot-key names (the two values of the database build are not read)
void RegisterCallListSlotKeys(int a, int b);
void RegisterCallStackSlotKeys(int a, int b);
void RegisterDtmfCallSlotKeys(int a, int b);
void RegisterDtmfSysSlotKeys(int a, int b);
void RegisterPhnSysSlotKeys(int a, int b);
void RegisterPhoneListCpSlotKeys(int a, int b);
void RegisterPhoneListSlotKeys(int a, int b);
void RegisterPilvanCallSlotKeys(int a, int b);
void RegisterPilvanSysSlotKeys(int a, int b);

// ---- Database objects, each hung from the root under its part key
Am_Object DefineCallListDb();                  // 6001
Am_Object DefineCallStackDb();                 // 7800
Am_Object DefineDtmfCallDb();                  // 6700
Am_Object DefineDtmfSysDb();                   // 5600
Am_Object DefinePhnSysDb();                    // 5700
Am_Object DefinePhoneListCpDb();               // 5723
Am_Object DefinePhoneListDb();                 // 5719
Am_Object DefinePilvanCallDb();                // 6201
Am_Object DefinePilvanSysDb();                 // 4900

// ---- Window representations
void RegisterCallListWinReps(CUiDoc& doc);
void RegisterDtmfCallWinReps(CUiDoc& doc);
void RegisterDtmfCallTblWinReps(CUiDoc& doc);
void RegisterDtmfSysWinReps(CUiDoc& doc);
void RegisterDtmfSysTblWinReps(CUiDoc& doc);
void RegisterPhnSysWinReps(CUiDoc& doc);
void RegisterPhnSysTblWinReps(CUiDoc& doc);
void RegisterPhoneListWinReps(CUiDoc& doc);
void RegisterPilvanCallWinReps(CUiDoc& doc);
void RegisterPilvanCallTblWinReps(CUiDoc& doc);
void RegisterPilvanSysWinReps(CUiDoc& doc);
void RegisterPilvanSysTblWinReps(CUiDoc& doc);

// ---- Block layouts and transfers
// (4,0)
CcgBlockLayout* BuildCallListBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                         unsigned lastArg);
int TransferCallListBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                          CcgXchgInfo* info);
// (6,6)
CcgBlockLayout* BuildCallStackBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                          unsigned lastArg);
int TransferCallStackBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                           CcgXchgInfo* info);
// (4,3)
CcgBlockLayout* BuildDtmfCallBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                         unsigned lastArg);
int TransferDtmfCallBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                          CcgXchgInfo* info);
// (6,5)
CcgBlockLayout* BuildDtmfSysBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                        unsigned lastArg);
int TransferDtmfSysBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                         CcgXchgInfo* info);
// (1,7)
CcgBlockLayout* BuildPhnSysBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                       unsigned lastArg);
int TransferPhnSysBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                        CcgXchgInfo* info);
// (1,6)
CcgBlockLayout* BuildPhoneListAliasBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                               unsigned lastArg);
int TransferPhoneListAliasBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                CcgXchgInfo* info);
// (1,5)
CcgBlockLayout* BuildPhoneListNumberBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                                unsigned lastArg);
int TransferPhoneListNumberBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                                 CcgXchgInfo* info);
// (4,2)
CcgBlockLayout* BuildPilvanCallBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                           unsigned lastArg);
int TransferPilvanCallBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                            CcgXchgInfo* info);
// (6,4)
CcgBlockLayout* BuildPilvanSysBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                          unsigned lastArg);
int TransferPilvanSysBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                           CcgXchgInfo* info);

// ---- Constraints, after-open set-ups, after-load fix-ups, before-pack steps
void SetupPhnSysConstraints();            // the JX personality list of the phone systems
void SetupPilvanCallConstraints();        // the Pilvan call formulas
void SetupDtmfSysConstraints();           // the DTMF system formulas
void SetupDtmfCallConstraints();          // the DTMF call formulas
void SetupCallListAfterOpen();            // the call-list formulas, after every new or open (call-list models)
void SetupPilvanSysAfterOpen();           // the Pilvan system formulas, after every new or open (Pilvan models)
void FixupDtmfCallsAfterLoad();           // DTMF calls naming no offered personality show "Без базового", noted
void FixupPhoneListAfterLoad();           // the phone list from the stored codeplug-side list
void FixupPhnSysFormulasAfterLoad();      // the phone-system list and record formulas
void FixupPhnSysAfterLoad();              // every phone system's base-personality text
void FixupPhnSysRecRefAfterLoad();        // the phone systems' base-group references (JX models)
void FixupPhoneListCountAfterLoad();      // the phone list's record-count formula
void PreparePhoneListForPack();           // rebuilds the codeplug-side phone list before a save or a write

// ---- Formulas the document installs
extern Am_Formula updateZuvCallContents;                       // slot 6012 of a call-list record for a Zuv call
extern Am_Formula updatePilvanCallContents;                    // slot 6012 of a call-list record for a Pilvan call
extern Am_Formula updateDtmfCallContents;                      // slot 6012 of a call-list record for a DTMF call
