// Capability formulas: named constraint formulas that answer what the radio
// model and a few radio-wide settings allow (display, keypad, option board,
// voice storage, the signalling systems, the decode and encode of radio
// check, selective calls, call alert, emergency and PTT ID), and three that
// check and cut alias and message texts.
//
// The formulas read the model properties (part 4300), the radio
// configuration (4100), the radio information (6301) and the signalling
// configuration (6401) of the database the object they sit on belongs to, so
// that they recompute when those fields change. The part and its field are
// found without a dependency; the slot itself (value 908, list index 907,
// valid 800, applicable 801) is read through the context. Formulas called
// inside another formula with the caller's context add their dependencies to
// the caller's.
//
// Index conventions: the operation-mode lists hold the mode value + 1 (1
// none, 2 decode only, 3 encode only, 4 both); ergotype 1 Plain, 2 Popular,
// 3 Preferred, 4 Main, 5 no control head; display type, scan priority and
// repeater access: 1 none; band 4 is 800 MHz.
#pragma once

#include "platform/am/am.h"

// ---- Capability flags of the model properties (bool)
extern Am_Formula bCnvCapblApplicable;      // 4302
extern Am_Formula bLtrCapblApplicable;      // 4303
extern Am_Formula bZuvLtrCapApplicable;     // 4304
extern Am_Formula bZuvCnvCapApplicable;     // 4305
extern Am_Formula bPilvanCapApplicable;     // 4306
extern Am_Formula bDtmfCapApplicable;       // 4307

// ---- List-index tests (bool)
extern Am_Formula radioHasDisplay;                   // 4311 > 1
extern Am_Formula bDispApplicable;                   // 4311 > 1
extern Am_Formula bScanPriorityApplicable;           // 4321 > 1
extern Am_Formula bPlainApplicable;                  // 4312 == 1
extern Am_Formula bPopularApplicable;                // 4312 == 2
extern Am_Formula bPreferredApplicable;              // 4312 == 3
extern Am_Formula bRptrAccsCapApplicable;            // 4320 != 1
extern Am_Formula bRadCheckDecCapApplicable;         // 4317 decodes
extern Am_Formula bRadCheckEncCapApplicable;         // 4317 encodes
extern Am_Formula bSelRadInhDecCapApplicable;        // 4316 decodes
extern Am_Formula bRindoDecCapApplicable;            // 4315 decodes
extern Am_Formula bRindoEncCapApplicable;            // 4315 encodes
extern Am_Formula bCallAlertDecCapApplicable;        // 4313 decodes
extern Am_Formula bCallAlertEncCapApplicable;        // 4313 encodes
extern Am_Formula bCallAlertwVoiceDecCapApplicable;  // 4314 decodes
extern Am_Formula bEmerDecCapApplicable;             // 4318 decodes
extern Am_Formula bPttIdDecCapApplicable;            // 4319 decodes
extern Am_Formula bPttIdEncCapApplicable;            // 4319 encodes
extern Am_Formula is800MhzRadio;                     // 6301/6314 == 4

// ---- Composed formulas (bool): the OR of their members, every member
// evaluated so that the formula depends on all their inputs.
extern Am_Formula displayApplicable;                         // radioHasDisplay
extern Am_Formula keypadApplicable;                          // radioHasKeypad
extern Am_Formula bZuvCapApplicable;                         // Zuv on conventional or JX
extern Am_Formula bCallAlertOrCallAlertwVoiceDecCapApplicable;
extern Am_Formula bCallDecCapApplicable;                     // Rindo or call alert (with voice) decode
extern Am_Formula bCallEncCapApplicable;                     // Rindo or call alert encode
extern Am_Formula bCallCapApplicable;
extern Am_Formula bRadCallDecCapApplicable;                  // radio check or call decode
extern Am_Formula bRadCallEncCapApplicable;                  // radio check or call encode
extern Am_Formula bRadCallEncCapOrDisplayApplicable;
extern Am_Formula bRadCallCapApplicable;
extern Am_Formula bDtmfEncCapApplicable;                     // radio call or PTT ID encode
extern Am_Formula bDtmfDecCapApplicable;                     // radio call or PTT ID decode
// Radio call or PTT ID encode, the emergency mode of the model (read from
// the model capabilities, no dependency), or repeater access.
extern Am_Formula bZuvHssEncOprtCapApplicable;

// ---- Formulas with rules of their own
// By ergotype: Plain no, Popular with the keypad configuration index 2,
// Preferred and Main yes, no control head no. Another ergotype shows
// "Неизвестный эрготип." and answers false.
extern Am_Formula radioHasKeypad;
// By ergotype (read without dependency) and radio form: Main at keypad
// index 1; Popular and Preferred, and Plain on a mobile radio, at index 2.
extern Am_Formula radioHasNumericKeypad;
// The keypad configuration index when that field applies and is valid, else 0 (int).
extern Am_Formula nKeypadType;
// The option-board type is not "Нет".
extern Am_Formula optnBoardFeatureApplicable;
// The option board holds voice storage, or the radio is of the Main ergotype.
extern Am_Formula voiceStorageApplicable;
// On slot 801 of phone-system index fields: by the keypad configuration text
// (always on the Main ergotype); keeps its own value while the keypad field
// does not apply or is not valid.
extern Am_Formula phoneSysIndexApplicable;
// The selective-call encoder switch of the signalling configuration when it
// applies and is valid, else false.
extern Am_Formula bSigCfgScEncEnApplicable;
extern Am_Formula bAlwaysFalse;
// Text checks on slot 800 of the text field they check: a longer text is cut
// to the model's alias length (14 for aux-control messages) and written back;
// allowed are 0x20..0x7E except the grave accent, and with Russian support
// the capitals 0xC0..0xDF. bPersAliasValid and bAuxCtrlMsgValid refuse an
// empty text, bIsAliasTooLong accepts it. A refused text makes slot 800 false.
extern Am_Formula bPersAliasValid;
extern Am_Formula bIsAliasTooLong;
extern Am_Formula bAuxCtrlMsgValid;

// The text shown for an ergotype the keypad formulas do not know.
extern const char* const kUnknownErgoTypeText;   // "Неизвестный эрготип."
