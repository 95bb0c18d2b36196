// The formulas of the signalling configuration (6401) and of the advanced
// Zuv emergency settings (7700): when a field applies, the model-dependent
// encoder defaults, the emergency revert personality with its alias and
// group lists, and the ranges of their own (open microphone, retries,
// transmit-cycle delay).
//
// The revert personality is shown in 6433 as "Без базового",
// "Конвенциональн-n" or "Транкинг JX-n"; the codeplug keeps it as a type
// (6460: 0 conventional, 1 JX) and a 0-based index (6463, 255 none), and a
// JX personality's group as a 0-based index (6461) shown in 6462. The
// formulas keep 6460 and 6463 in step with the selection while the user
// edits; the transfer converts after load and before pack.
#pragma once

#include "platform/db/db.h"

#include <string>

// ---- Formulas installed when 6401 is built
extern Am_Formula bRcTotApplicable;
extern Am_Formula bEmerApplicable;
extern Am_Formula bEmerOpenMicApplicable;
extern Am_Formula bEmerStickyAlertApplicable;
extern Am_Formula bEmerFilterGreyApplicable;
extern Am_Formula getMinValForEmerImpolRetriesCutstomRange;
extern Am_Formula getMinValForEmerPolRetriesCutstomRange;

// ---- Constraint phase
extern Am_Formula getDefaultScEnc;
extern Am_Formula getDefaultCaEnc;
extern Am_Formula getDefaultRadCheckEnc;
extern Am_Formula bAutoRstTmrApplicable;
extern Am_Formula bSigCfgBasicRindoApplicable;
extern Am_Formula bSigCfgCallStackIconApplicable;
// The value of 6452 ("Кодирование статуса Zuv"), taken from the database
// root; the Zuv systems' status fields use it too.
extern Am_Formula bSigCfgStatusEncodeEnabled;

// ---- After open, new or read: the revert personality
extern Am_Formula getCurEmerRvtPerIndex;
extern Am_Formula makePerIndexList;
extern Am_Formula getSigCfgRvtPerIndex;
extern Am_Formula getCurPerIndex;
extern Am_Formula revertPersonalityIndexChanged;
extern Am_Formula bEmerRvtPerAliasApplicable;
extern Am_Formula makePerAlsList;
extern Am_Formula bEmerRvtGrpIndexEnabled;
extern Am_Formula getSigCfgRvtGrpList;
extern Am_Formula bEmerStickyApplicable;

// ---- Ranges of 6401
CDbRange MakeEmerOpenMicDurRange();
CDbRange MakeEmerImpolRetriesRange();
CDbRange MakeEmerPolRetriesRange();

// ---- The advanced Zuv emergency settings (7700)
extern Am_Formula bEmerModeAppplicable;
extern Am_Formula bEmerPTTIdEnApplicable;
extern Am_Formula bEmerPTTIdApplicable;
extern Am_Formula bEmerPTTIdValid;
extern Am_Formula bEmerTxCycApplicable;
extern Am_Formula bEmerTxCycDelApplicable;
extern Am_Formula bEmerRemMonEncApplicable;
CDbRange makeEmerTxCycDelCustomRange();

