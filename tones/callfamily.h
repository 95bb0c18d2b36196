// The base-personality and name formulas that the Pilvan and the DTMF calls
// share: one family member per feature, over that feature's keys.
//
// The base personality of a call is held in four fields: the display list
// the user picks from ("Без базового" and the transmitting conventional
// personalities), the parallel list of their aliases, the unfiltered list of
// every conventional personality (kept by the record-reference sync) and the
// stored 0-based number (255 for none).
#pragma once

#include "platform/db/db.h"

#include <string>

struct CallFamilyKeys {
    Am_Slot_Key setKey;        // the call record set
    Am_Slot_Key displayKey;    // the display list
    Am_Slot_Key aliasKey;      // the alias list
    Am_Slot_Key allKey;        // the unfiltered list
    Am_Slot_Key indexKey;      // the stored number
    Am_Slot_Key curPerSlot;    // formula slot on the display list
    Am_Slot_Key curRvtSlot;    // formula slot on the unfiltered list
    Am_Slot_Key nameKey;       // the call name
    const char* nameFormat;    // "Pilvan Call %d"
    const char* packErrorPrefix;   // "Ошибка преобразования упаковки вызова Pilvan: "
};

extern const CallFamilyKeys kPilvanCallFamily;
extern const CallFamilyKeys kDtmfCallFamily;

extern Am_Formula makePilvanRvtPerIndexList;
extern Am_Formula getPilvanCurPerIndex;
extern Am_Formula getPilvanCurRvtPerIndex;
extern Am_Formula getPilvanCallAliasRecName;
extern Am_Formula makeDtmfRvtPerIndexList;
extern Am_Formula getDtmfCurPerIndex;
extern Am_Formula getDtmfCurRvtPerIndex;
extern Am_Formula getDTMFCallAliasRecName;

// The base-personality fields of a new call prototype: the alias list (one
// blank entry, not editable), then the display list ("Без базового").
void AddCallBasePerFields(Am_Object& call, const CallFamilyKeys& keys);

// The base-personality formulas of a family.
struct CallBasePerFormulas {
    const Am_Formula& indexList;         // the display list's entries
    const Am_Formula& curPer;            // on the display list (curPerSlot)
    const Am_Formula& curRvt;            // on the unfiltered list (curRvtSlot)
    const Am_Formula& applicable;        // of the display list
    const Am_Formula& aliasApplicable;   // of the alias list
};
// The constraint phase of the base personality of every call: the
// unfiltered list follows the conventional personalities, the formulas go
// onto the prototype and, where a record keeps its own, onto every record.
void SetupCallBasePerConstraints(const CDbRecSet& calls, const CallFamilyKeys& keys, const CallBasePerFormulas& f);

// The number read from the display text: 0-based personality number, 255
// for "Без базового"; Empty and Unrecognised texts store 255. An empty text
// chose nothing, which the pack of the stored number refuses by name; an
// unrecognised one is reported, once per run, with the feature's message.
enum class CallBasePerText { Ok, Empty, Unrecognised };
CallBasePerText CallBasePerIndexFromText(Am_Slot_Key displayKey, const std::string& text, int& index);
// Sets the stored number of every call.
void PrepareCallBasePerForPack(const CallFamilyKeys& keys);

// The systems (the record set `systems`) of the database the call field
// belongs to: its own database while it is one, else the current one.
CDbRecSet CallSystemsOf(const Am_Object& self, Am_Slot_Key systems);

// After a load: a call whose stored number names no personality the display
// list offers shows "Без базового" and keeps the stored number until the
// user chooses; each such call is noted under blockName for the report after
// the open.
void FixupCallBasePerAfterLoad(const CallFamilyKeys& keys, const std::string& blockName);
