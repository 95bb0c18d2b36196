// The whole-codeplug check that runs before a save or a write: rules over
// fields of several features that no single field's constraints can see —
// the rotary knob against the button and menu functions on models whose
// knob can be fixed to a zone, the option-board emergency filter, and what
// JX personalities with Borvik data transmission need of their sites,
// repeaters and universal-ID lists. The first rule that fails shows its
// message; the check changes nothing.
#pragma once

#include "platform/am/am.h"
#include "platform/win/wintypes.h"

constexpr UINT IDS_CHECK_KNOBS_DIFFER = 57363;
constexpr UINT IDS_CHECK_ZONE_MENU = 57364;
constexpr UINT IDS_CHECK_ZONE_BUTTON = 57365;
constexpr UINT IDS_CHECK_FIXED_CHANNEL_BUTTON = 57366;
constexpr UINT IDS_CHECK_KNOB_TALKGROUP = 57367;
constexpr UINT IDS_CHECK_BORVIK_OFF = 57377;
constexpr UINT IDS_CHECK_BORVIK_NO = 57378;
constexpr UINT IDS_CHECK_EMER_FILTER = 9896;
// Registers the messages and the names they are filled with.
void RegisterCpCheckStrings();

// 1 when every rule holds, 0 after the first failing rule's message. Reads
// the database under root and the current model capabilities.
int CheckWholeCodeplug(const Am_Object& root);
