// The formulas of the Zuv systems: which fields of a system apply, and the
// validity of its two identities.
#pragma once

#include "platform/am/am.h"

extern Am_Formula bZuvSysIdSentBeforePttApplicable;
extern Am_Formula bSideToneApplicable;
extern Am_Formula bZuvSysScDecEnApplicable;
extern Am_Formula bZuvSysCaDecEnApplicable;
extern Am_Formula bZuvSysCawVoiceDecEnApplicable;
extern Am_Formula bZuvSysRadCheckDecEnApplicable;
extern Am_Formula bZuvSysCallDecEnApplicable;
extern Am_Formula bDispDecIdApplicable;
extern Am_Formula bAutoRstTmrTypeApplicable;
extern Am_Formula bSysGrpIdApplicable;
extern Am_Formula bFixedRetriesWaitTimeApplicable;
extern Am_Formula bDosApplicable;
extern Am_Formula bRptrAccsPretmApplicable;
extern Am_Formula bPrimaryIdValid;
extern Am_Formula bGrpIdValid;
extern Am_Formula bZuvSysMsgDecodeEnabled;
extern Am_Formula bRTTEnabled;
extern Am_Formula bRTTCapable;
extern Am_Formula bRemMonTypeApplicable;
extern Am_Formula bRemMonTimeBaseApplicable;
extern Am_Formula bEmerRemMonApplicable;
extern Am_Formula bEmerRemMonTimeBaseApplicable;
