// Pilvan calls: the applicability and tone formulas of the call fields.
#include "tones/pilvan.h"
#include "tones/callfamily.h"

#include "common/cap_formulas.h"
#include "common/doc_state.h"

namespace {

// Decides when the Pilvan call fields and the Pilvan systems apply, and derives a call's tone
// codes and frequencies from each other. The formulas hand their constraint context on to the
// capability formulas and sibling reads they use, so a change in what was read makes them run
// again. SystemsOf supplies the system records that bPilvanSysApplicable counts.
CDbRecSet SystemsOf(const Am_Object& self) { return CallSystemsOf(self, PILVANSYS_RECSET); }

#define CALL_FORMULA(name, ...)                                                                                   \
    Am_Formula name([]([[maybe_unused]] Am_Constraint_Context& cc, Am_Object& self) -> Am_Value __VA_ARGS__, #name)

} // namespace

CALL_FORMULA(bPilvanCallAlsApplicable, {
    const bool display = bDispApplicable(cc, self).AsBool();
    const bool encode = bCallEncCapApplicable(cc, self).AsBool();
    return display && encode;
});

// The conditions go into locals before they are combined, so no short circuit skips a read and
// loses its dependency. An invalid record set counts as 0 systems and gives false.
CALL_FORMULA(bPilvanSysApplicable, {
    const bool pilvan = bPilvanCapApplicable(cc, self).AsBool();
    const bool display = bDispApplicable(cc, self).AsBool();
    const bool encode = bCallEncCapApplicable(cc, self).AsBool();
    const bool radCall = bRadCallEncCapApplicable(cc, self).AsBool();
    const CDbRecSet systems = SystemsOf(self);
    const int count = systems.Valid() ? systems.GetNumberOfRecords(cc) : 0;
    return pilvan && (display || encode) && radCall && count >= 1;
});

// Only format index 1 lets tone B apply; with encoding on, index 2 already gives false.
CALL_FORMULA(bFreqBApplicable, {
    const bool encode = bCallEncCapApplicable(cc, self).AsBool();
    const int format = self.Get_Sibling(cc, PILVANCALL_CALL_FORMAT).Get(cc, SLOT_LIST_INDEX).AsInt();
    return encode && format == 1;
});

CALL_FORMULA(getToneAFreqFromCode, { return PilvanFreqFromCode(cc, self, PILVANCALL_TONE_A_CODE); });
CALL_FORMULA(getToneBFreqFromCode, { return PilvanFreqFromCode(cc, self, PILVANCALL_TONE_B_CODE); });
CALL_FORMULA(getToneACodeIndexFromFreq, { return PilvanCodeIndexFromFreq(cc, self, PILVANCALL_TONE_A_FREQ); });
CALL_FORMULA(getToneBCodeIndexFromFreq, { return PilvanCodeIndexFromFreq(cc, self, PILVANCALL_TONE_B_FREQ); });
