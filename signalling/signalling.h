// Signalling configuration and Zuv data signalling: the radio-wide signalling
// configuration and emergency settings, Zuv systems, calls, messages and
// statuses.
//
// What the codeplug document calls of this feature, phase by phase. The
// layout builders and transfers take the document and the block id;
// a layout builder returns a new block layout (null: the block is not
// supported), a transfer returns nonzero on success.
#pragma once

#include "identity/block_xfer.h"
#include "platform/db/db.h"

class CUiDoc;

// ---- Model tests of the Zuv systems
// Remote monitor on a Zuv system: (remote-monitor decode or the emergency
// mode) on a mobile radio.
bool IsZuvSysRemMonAvailable();
bool ModelIsLtrCapable();
bool ModelIsZuvCnvCapable();

// ---- Formulas the Zuv messages and statuses and the Pilvan and DTMF calls
// share with the Zuv calls
// The alias choices beside a call's base personality (slot 906): one item
// of 14 blanks, then the alias of each conventional personality that is not
// receive only, in record order.
extern Am_Formula makeRvtPerAlsList;
// The same list keeping the receive-only personalities; while the aliases
// are converted for a transfer it returns the field's present choices.
extern Am_Formula makeRvtPerAlsListAlt;
// Where the conventional personalities are, has their record set make the
// two alias lists once for every field the formulas above sit on (a
// database's set-up calls it before it installs them).
void InstallSharedCnvPerAliasLists();
// The Zuv system of a call, message or status applies: a Zuv model that
// shows or decodes IDs or has radio calls, with radio-call encode, and at
// least one Zuv system record.
extern Am_Formula bZuvSysApplicable;

// ---- Slot-key names (the two values of the database build are not read)
void RegisterEmerSlotKeys(int a, int b);
void RegisterSigCfgSlotKeys(int a, int b);
void RegisterZuvCallSlotKeys(int a, int b);
void RegisterZuvMsgSlotKeys(int a, int b);
void RegisterZuvStatusSlotKeys(int a, int b);
void RegisterZuvSysSlotKeys(int a, int b);

// ---- Database objects, each hung from the root under its part key
Am_Object DefineEmerDb();                      // 7700
Am_Object DefineSigCfgDb();                    // 6401
Am_Object DefineZuvCallDb();                   // 6101
Am_Object DefineZuvMsgDb();                    // 7315
Am_Object DefineZuvStatusDb();                 // 7330
Am_Object DefineZuvSysDb();                    // 6501

// ---- Window representations
void RegisterSigCfgWinReps(CUiDoc& doc);
void RegisterZuvCallWinReps(CUiDoc& doc);
void RegisterZuvCallTblWinReps(CUiDoc& doc);
void RegisterZuvMsgWinReps(CUiDoc& doc);
void RegisterZuvMsgTblWinReps(CUiDoc& doc);
void RegisterZuvStatusWinReps(CUiDoc& doc);
void RegisterZuvStatusTblWinReps(CUiDoc& doc);
void RegisterZuvSysWinReps(CUiDoc& doc);
void RegisterZuvSysTblWinReps(CUiDoc& doc);

// ---- Block layouts and transfers
// (4,7)
CcgBlockLayout* BuildEmerBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                     unsigned lastArg);
int TransferEmerBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                      CcgXchgInfo* info);
// (6,2)
CcgBlockLayout* BuildSigCfgBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                       unsigned lastArg);
int TransferSigCfgBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                        CcgXchgInfo* info);
// (4,1)
CcgBlockLayout* BuildZuvCallBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                        unsigned lastArg);
int TransferZuvCallBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                         CcgXchgInfo* info);
// (4,4)
CcgBlockLayout* BuildZuvMsgBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                       unsigned lastArg);
int TransferZuvMsgBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                        CcgXchgInfo* info);
// (4,5)
CcgBlockLayout* BuildZuvStatusBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                          unsigned lastArg);
int TransferZuvStatusBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                           CcgXchgInfo* info);
// (6,3)
CcgBlockLayout* BuildZuvSysBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int version, int modelIndex,
                                       unsigned lastArg);
int TransferZuvSysBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                        CcgXchgInfo* info);

// ---- Constraints, after-open set-ups, after-load fix-ups, before-pack steps
void SetupSigCfgConstraints();            // the signalling-configuration formulas
void SetupZuvSysConstraints();            // the Zuv system formulas
void SetupZuvCallConstraints();           // the Zuv call formulas and references
void SetupZuvMsgConstraints();            // the Zuv message formulas and references
void SetupZuvStatusConstraints();         // the Zuv status formulas and references
void SetupEmerConstraints();              // the emergency formulas
void SetupSigCfgAfterOpen();              // the emergency-revert list formulas, after every new or open
void FixupZuvCallAfterLoad();             // every Zuv call's base-personality text
void FixupZuvMsgAfterLoad();              // every Zuv message's base-personality text
void FixupZuvStatusAfterLoad();           // every Zuv status's base-personality text
void FixupSigCfgAfterLoad();              // the emergency-revert personality text
void FixupZuvCallRecRefAfterLoad();       // the base-group references of the Zuv calls (JX models)
void FixupZuvMsgRecRefAfterLoad();        // the base-group references of the Zuv messages (JX models)
void FixupZuvStatusRecRefAfterLoad();     // the base-group references of the Zuv statuses (JX models)
void FixupSigCfgRecRefAfterLoad();        // the emergency-revert group index
