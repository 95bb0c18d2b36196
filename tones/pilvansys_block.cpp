// Pilvan systems: block (6,4), one 19-byte entry per system, and the pack
// function of the tones C and D.
#include "tones/pilvan.h"
#include "tones/tone_blocks.h"
#include "tones/tones.h"
#include "tones/tones_notes.h"

#include "common/doc_state.h"
#include "common/pack_lib.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

// Lays out the entry of a Pilvan system, moves its fields between the block and the records of
// PILVANSYS_RECSET, and notes loaded values that are out of range. TransferPilvanSysBlock
// registers the fields with their conversions and leaves the run to RunToneTransfer, which calls
// NotePilvanSysLoadFaults after a successful unpack. The keys in the layout table and in the
// registrations must agree, since they tie a place in the entry to a record slot.
constexpr unsigned kEntryBytes = 19;

// The columns are key, byte, bits and top bit. Byte 1 is full: 9063 takes bits 7 and 6, four flags
// take bits 5 to 2 and 9108 takes bits 1 and 0, so widening one overlaps its neighbour. A 16-bit
// tone such as 9378 at byte 6 also fills byte 7.
const ToneField kLayout[] = {
    {9045, 0, 1, 5},  {9373, 0, 1, 4},  {9063, 1, 2, 7},  {9065, 1, 1, 5},  {9064, 1, 1, 4},  {9066, 1, 1, 3},
    {9366, 1, 1, 2},  {9108, 1, 2, 1},  {9049, 2, 8, 7},  {9052, 3, 8, 7},  {9378, 6, 16, 7}, {9379, 8, 16, 7},
    {9380, 10, 16, 7}, {9381, 12, 16, 7}, {9370, 14, 8, 7}, {9372, 15, 8, 7}, {9382, 16, 16, 7}, {9371, 18, 4, 3},
};

// Expands to four arguments, the two conversions and then their names as text, so the names cannot
// drift from the functions passed.
#define XF(unpack, pack) unpack, pack, #unpack, #pack

bool OutsideToneRange(const Am_Object& field, bool zeroAllowed)
{
    const double hz = field.Get(SLOT_VALUE).AsDouble();
    if (zeroAllowed && hz == 0.0)
        return false;
    // Written as a negated in-range test so that NaN, which fails both comparisons, counts as
    // outside.
    return !(hz >= kPilvanToneMinHz && hz <= kPilvanToneMaxHz);
}

} // namespace

TAVIK_PACK_FN(PackToneFreq)
{
    const Am_Object field = first.Get_Object(xform->GetDbKey(0));
    // A record without the field yields an empty list, which is not the same as packing a 0.
    if (!field.Valid())
        return Am_Value_List();
    // Stays 0 when the tone does not apply. Otherwise the parameter scales the frequency: with 10,
    // a tone of 288.5 is packed as 2885.
    long value = 0;
    if (IsFieldApplicable(field))
        value = static_cast<long>(ScaleDoubleToInteger(GetSlotDouble(xform->GetDbKey(0), first),
                                                       static_cast<double>(xform->GetParam())));
    Am_Value_List list;
    list.Add(Am_Value(value));
    return list;
}

CcgBlockLayout* BuildPilvanSysBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    // The strings must be there before the layout is built, because PilvanString is called for the
    // name of each field as it is added.
    RegisterPilvanStrings();
    return BuildToneBlockLayout(doc, id, lastArg, {BLOCK_FMT_4, kEntryBytes, CcgEntryBuilder::CHECK_OVERLAP, PilvanString},
                                kLayout);
}

int TransferPilvanSysBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                           CcgXchgInfo* info)
{
    CBlockTransfer x(doc, id, layout, direction);
    x->AddEach({{9045, PILVANSYS_PTT_SIDETONE}, {9373, PILVANSYS_SHORT_PTT_SIDETONE}, {9064, PILVANSYS_CA_LED},
                {9066, PILVANSYS_RINDO_LED}, {9366, PILVANSYS_CA_TONE_AUTO_RESET}, {9372, PILVANSYS_LONG_TONE_DUR},
                {9382, PILVANSYS_THRESHOLD}});
    // List indexes count from 1 while the stored numbers count from 0, so the two bits of 9108
    // cover the indexes 1 to 4.
    x->AddEach({{9370, PILVANSYS_CALL_FORMAT}, {9371, PILVANSYS_ACK_TYPE}, {9108, PILVANSYS_AUTO_RESET_TMR_TYPE}},
               XF(UnpackIntInc, PackListToIndex));
    // Stored in steps of 25: 500 is kept as 20. A byte reaches 255, that is 6375, which is above
    // the 4500 the fields allow, so a loaded delay can be too long.
    x->AddEach({{9049, PILVANSYS_DELAY}, {9052, PILVANSYS_ACK_PRETIME}}, XF(UnpackNumericMultiple, PackNumericDivide),
               25);
    // Stored in tenths: 903.2 is kept as 9032.
    x->AddEach({{9378, PILVANSYS_TONE_A_FREQ}, {9379, PILVANSYS_TONE_B_FREQ}},
               XF(UnpackNumericDivide, PackDoubleMultiple), 10);
    // Tones C and D are written as 0 where the format has none.
    x->AddEach({{9380, PILVANSYS_TONE_C_FREQ}, {9381, PILVANSYS_TONE_D_FREQ}}, XF(UnpackNumericDivide, PackToneFreq),
               10);
    x->Add(9065, PILVANSYS_RINDO_DEC, XF(UnpackBool, PackZeroForBoolIfNonapplicable), 0);
    x->Add(9063, PILVANSYS_CA_TYPE, XF(UnpackIntInc, PackZeroForListInfoIfNonapplicable), 0);
    return RunToneTransfer(x, doc, id, PILVANSYS_RECSET, info, NotePilvanSysLoadFaults);
}

void NotePilvanSysLoadFaults(const std::string& blockName)
{
    const CDbRecSet systems(DbPart(PILVANSYS_RECSET));
    if (!systems.Valid())
        return;
    const int callAlertTypes = ToneCallAlertTypes();
    std::vector<std::string> faults;
    auto note = [&](int r, Am_Slot_Key key) { NoteTonesFault(faults, systems, r, key); };
    const int n = systems.GetNumberOfRecords();
    for (int r = 1; r <= n; ++r) {
        const Am_Object sys = systems.GetRecord(r);
        const int format = sys.Get_Object(PILVANSYS_CALL_FORMAT).Get(SLOT_LIST_INDEX).AsInt();
        // The upper bound comes from the field's own list, so adding a call format needs no change
        // here.
        if (format < 1 || format > CDbListInfo(sys.Get_Object(PILVANSYS_CALL_FORMAT)).GetCount())
            note(r, PILVANSYS_CALL_FORMAT);
        const int alert = sys.Get_Object(PILVANSYS_CA_TYPE).Get(SLOT_LIST_INDEX).AsInt();
        if (alert < 1 || alert > callAlertTypes)
            note(r, PILVANSYS_CA_TYPE);
        const int autoReset = sys.Get_Object(PILVANSYS_AUTO_RESET_TMR_TYPE).Get(SLOT_LIST_INDEX).AsInt();
        if (autoReset < 1 || autoReset > 4)
            note(r, PILVANSYS_AUTO_RESET_TMR_TYPE);
        // The acknowledge list is defined with one entry, so an index other than 1 has no text to
        // show.
        if (sys.Get_Object(PILVANSYS_ACK_TYPE).Get(SLOT_LIST_INDEX).AsInt() != 1)
            note(r, PILVANSYS_ACK_TYPE);
        if (OutsideToneRange(sys.Get_Object(PILVANSYS_TONE_A_FREQ), false))
            note(r, PILVANSYS_TONE_A_FREQ);
        if (OutsideToneRange(sys.Get_Object(PILVANSYS_TONE_B_FREQ), false))
            note(r, PILVANSYS_TONE_B_FREQ);
        // Tones C and D go back as read only while the call format uses
        // them; otherwise the save writes 0 (PackToneFreq) and there is
        // nothing kept to name. Each tone's code field carries the tone's
        // applicability from the start; its frequency gets it after the open.
        const std::pair<Am_Slot_Key, Am_Slot_Key> tones[] = {{PILVANSYS_TONE_C_FREQ, PILVANSYS_TONE_C_CODE},
                                                             {PILVANSYS_TONE_D_FREQ, PILVANSYS_TONE_D_CODE}};
        for (const auto& [freq, code] : tones)
            if (IsFieldApplicable(sys.Get_Object(code)) && OutsideToneRange(sys.Get_Object(freq), true))
                note(r, freq);
        NoteLongDelays(faults, systems, r, {PILVANSYS_DELAY, PILVANSYS_ACK_PRETIME});
        const int duration = sys.Get_Object(PILVANSYS_LONG_TONE_DUR).Get(SLOT_VALUE).AsInt();
        // Mirrors the range the field is defined with, 3 to 33 in steps of 3: 9 passes, 10 and 36
        // are noted.
        if (duration < 3 || duration > 33 || duration % 3 != 0)
            note(r, PILVANSYS_LONG_TONE_DUR);
    }
    NoteLoadFields(blockName, faults);

    // Runs once after the loop, with the number of systems as the limit for the system pointers of
    // the calls.
    NoteCallSystemPointers(PILVANCALL_RECSET, PILVANCALL_SYS_PTR, n, PilvanString(IDS_PILVANCALL));
}
