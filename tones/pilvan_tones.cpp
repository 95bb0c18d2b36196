// The Pilvan tone table and the two rules that keep a tone's code and
// frequency fields in step.
#include "tones/pilvan.h"

#include <cmath>

// Holds the tone table and converts between a code's 1-based list index, its frequency in tenths
// and its frequency in hertz. On top of that sit two rules that read the sibling field through the
// constraint context: one finds the code index for a frequency, the other the frequency for a
// code. A frequency that matches no row gives kPilvanToneOutside, and a code without a row leaves
// the frequency as it was, so the pair settles instead of chasing itself.
const char* const kPilvanToneOutsideCode = " ";

namespace {

// Whole tenths let a frequency be compared exactly: 2885 is 288.5 Hz.
struct Tone {
    const char* code;
    int tenths;   // frequency in tenths of a hertz
};

// A row's position is its list index, so a row inserted in the middle shifts the meaning of every
// later index. For example, CZ is the eighth row, so index 8 is 346.7 Hz. The rows rise by
// frequency and none repeats, so a frequency has at most one code.
const Tone kTones[kPilvanToneCount] = {
    {"138", 2885},  {"108", 2965},  {"139", 3047},  {"109", 3130},  {"140", 3217},  {"110", 3305},
    {"141", 3396},  {"CZ", 3467},   {"111", 3490},  {"142", 3586},  {"CA", 3589},   {"112", 3685},
    {"CB", 3715},   {"143", 3786},  {"DZ", 3846},   {"113", 3890},  {"DA", 3981},   {"144", 3998},
    {"114", 4108},  {"DB", 4121},   {"145", 4221},  {"EZ", 4266},   {"115", 4337},  {"EA", 4416},
    {"146", 4457},  {"EB", 4571},   {"116", 4579},  {"147", 4705},  {"FZ", 4732},   {"117", 4835},
    {"FA", 4898},   {"148", 4968},  {"FB", 5070},   {"118", 5105},  {"B7", 5175},   {"149", 5246},
    {"GZ", 5248},   {"C7", 5325},   {"119", 5390},  {"GA", 5433},   {"A7", 5475},   {"150", 5539},
    {"GB", 5623},   {"B8", 5625},   {"120", 5691},  {"C8", 5775},   {"HZ", 5821},   {"151", 5848},
    {"A1", 5925},   {"121", 6009},  {"HA", 6026},   {"B1", 6075},   {"152", 6174},  {"C9", 6225},
    {"HB", 6237},   {"122", 6345},  {"A9", 6375},   {"JZ", 6457},   {"153", 6519},  {"B0", 6525},
    {"C0", 6675},   {"JA", 6683},   {"123", 6699},  {"A0", 6825},   {"154", 6883},  {"JB", 6918},
    {"B9", 6975},   {"124", 7073},  {"C1", 7125},   {"KZ", 7167},   {"155", 7268},  {"A8", 7275},
    {"KA", 7413},   {"125", 7468},  {"A2", 7575},   {"156", 7674},  {"C2", 7725},   {"B2", 7875},
    {"126", 7885},  {"LZ", 7943},   {"A3", 8025},   {"157", 8102},  {"C3", 8175},   {"LA", 8222},
    {"127", 8325},  {"A4", 8475},   {"LB", 8511},   {"158", 8555},  {"C4", 8625},   {"B4", 8775},
    {"128", 8790},  {"MZ", 8810},   {"A5", 8925},   {"159", 9032},  {"C5", 9075},   {"MA", 9120},
    {"B5", 9225},   {"129", 9281},  {"A6", 9375},   {"MB", 9441},   {"C6", 9525},   {"160", 9537},
    {"B6", 9675},   {"130", 9799},  {"161", 10069}, {"131", 10347}, {"162", 10632}, {"189", 10924},
    {"190", 11225}, {"191", 11534}, {"192", 11852}, {"193", 12178}, {"194", 12514}, {"195", 12858},
    {"196", 13212}, {"197", 13576}, {"198", 13950}, {"199", 14334}, {"170", 14729}, {"171", 15135},
    {"172", 15552}, {"173", 15980}, {"174", 16420}, {"175", 16872}, {"176", 17337}, {"177", 17815},
    {"178", 18305}, {"179", 18810}, {"200", 19302}, {"201", 19891}, {"202", 20438}, {"203", 20945},
    {"204", 21556}, {"205", 22122}, {"206", 22717}, {"207", 23346}, {"208", 24010}, {"209", 24682},
};

bool Applies(const Am_Object& field, Am_Constraint_Context& cc)
{
    // Valid comes first so that a missing sibling is never read. Reading through cc makes the
    // calling formula run again when either slot changes.
    return field.Valid() && field.Get(cc, SLOT_APPLICABLE).AsBool() && field.Get(cc, SLOT_VALID).AsBool();
}

// What the slot held before its formula computes: an instance that has not
// computed it yet holds what its prototype does.
Am_Value OwnValue(const Am_Object& self, Am_Slot_Key slot)
{
    // Read without the constraint context, so the formula does not come to depend on the slot it
    // is computing.
    const Am_Value own = self.Get(slot);
    return own.Valid() ? own : self.Get_Prototype().Get(slot);
}

} // namespace

const char* PilvanToneCode(int i) { return i >= 1 && i <= kPilvanToneCount ? kTones[i - 1].code : kPilvanToneOutsideCode; }

int PilvanToneTenths(int i) { return i >= 1 && i <= kPilvanToneCount ? kTones[i - 1].tenths : 0; }

double PilvanToneHz(int i) { return PilvanToneTenths(i) / 10.0; }

Am_Value_List MakePilvanToneCodeList()
{
    // Appending in table order keeps the list index equal to the index PilvanToneCode takes. The
    // blank entry goes last, one past the rows.
    Am_Value_List list;
    for (const Tone& t : kTones)
        list.Add(Am_Value(t.code), Am_TAIL, false);
    list.Add(Am_Value(kPilvanToneOutsideCode), Am_TAIL, false);
    return list;
}

int PilvanToneIndexForHz(double hz)
{
    // llround has no usable result for NaN or infinity, so these leave early.
    if (!std::isfinite(hz))
        return kPilvanToneOutside;
    // 288.5 gives 2885 and matches row 1. 288.55 gives 2885.5, which is half a step from its
    // rounded value and is refused. 746.5 is on the grid as 7465, but no row holds it, so the loop
    // below finds nothing.
    const double tenths = hz * 10.0;
    const long long rounded = std::llround(tenths);
    // Only a value on the 0.1 Hz grid (within float noise) is a table tone.
    if (std::fabs(tenths - static_cast<double>(rounded)) > 1e-6)
        return kPilvanToneOutside;
    for (int i = 1; i <= kPilvanToneCount; ++i)
        if (kTones[i - 1].tenths == rounded)
            return i;
    return kPilvanToneOutside;
}

// A frequency outside the range (a tone stored as 0, or a value the range
// does not hold) is kept and shown invalid.
Am_Formula bPilvanToneFreqValid(
    [](Am_Constraint_Context& cc, Am_Object& self) -> Am_Value {
        const Am_Value value = self.Get(cc, SLOT_VALUE);
        if (!value.Valid())
            return false;
        const double hz = value.AsDouble();
        // The tiny margin keeps the limits themselves valid when float noise pushes a value just
        // past them.
        return hz >= kPilvanToneMinHz - 1e-9 && hz <= kPilvanToneMaxHz + 1e-9;
    },
    "bPilvanToneFreqValid");

CDbRange MakePilvanToneFreqField(double defaultHz)
{
    CDbRange field = CDbRange::Make(Am_Value(kPilvanToneMinHz), Am_Value(kPilvanToneMaxHz), Am_Value(defaultHz),
                                    Am_Value(0.1), 1, 1, nullptr, 0);
    // Replaces the validity of the range field with the rule above; both use the same two limits.
    field.Set(SLOT_VALID, bPilvanToneFreqValid);
    // With single-constraint mode off, a formula set on this slot later joins this one instead of
    // replacing it.
    field.Set_Single_Constraint_Mode(SLOT_VALID, false);
    return field;
}

int PilvanCodeIndexFromFreq(Am_Constraint_Context& cc, const Am_Object& codeField, Am_Slot_Key freqKey)
{
    const Am_Object freq = codeField.Get_Sibling(cc, freqKey);
    // A frequency that is missing, not applicable or invalid must not pick a code.
    if (!Applies(freq, cc))
        return kPilvanToneOutside;
    const Am_Value value = freq.Get(cc, SLOT_VALUE);
    if (!value.Valid())
        return kPilvanToneOutside;
    return PilvanToneIndexForHz(value.AsDouble());
}

Am_Value PilvanFreqFromCode(Am_Constraint_Context& cc, const Am_Object& freqField, Am_Slot_Key codeKey)
{
    const Am_Object code = freqField.Get_Sibling(cc, codeKey);
    if (Applies(code, cc)) {
        const int c = code.Get(cc, SLOT_LIST_INDEX).AsInt();
        // Index 8 gives 346.7 Hz, and looking that up again gives 8, so the loop stops. The blank
        // entry lies beyond the last row and falls through, which keeps a frequency typed by hand,
        // such as 300.0.
        if (c >= 1 && c <= kPilvanToneCount)
            return Am_Value(PilvanToneHz(c));
    }
    return OwnValue(freqField, SLOT_VALUE);
}
