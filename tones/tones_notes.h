// Values of a loaded codeplug that a window cannot offer (a code past its
// list, a frequency outside its range, a reference past the records) are
// kept and shown invalid. The block transfers note them (common/load_notes.h);
// the document tells the notes of one load in one message.
#pragma once

#include "common/load_notes.h"
#include "platform/db/db.h"

#include <initializer_list>
#include <string>
#include <vector>

// Adds field `key` of record r of the set to a block's faults ("name (r)");
// the document's report after the open leaves out those it names itself.
void NoteTonesFault(std::vector<std::string>& faults, const CDbRecSet& set, int r, Am_Slot_Key key);

// ---- What the Pilvan and the DTMF systems are judged by alike

// The number of call-alert types the model offers ("Нет" and the kinds it
// decodes); a stored type past them is noted.
int ToneCallAlertTypes();
// Notes those of the delays (milliseconds) of system r that are past 4500.
void NoteLongDelays(std::vector<std::string>& faults, const CDbRecSet& systems, int r,
                    std::initializer_list<Am_Slot_Key> delays);
// The calls are unpacked before their systems: once the systems are, the
// calls whose system pointer names none of them are noted under the calls'
// block name.
void NoteCallSystemPointers(Am_Slot_Key callSetKey, Am_Slot_Key pointerKey, int systems,
                            const std::string& callBlockName);
