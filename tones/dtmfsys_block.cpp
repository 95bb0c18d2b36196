// DTMF systems: block (6,5), one 22-byte entry per system.
#include "tones/dtmf.h"
#include "tones/dtmf_code.h"
#include "tones/tone_blocks.h"
#include "tones/tones.h"
#include "tones/tones_notes.h"

#include "common/doc_state.h"

#include <vector>

namespace {

// Moves DTMF systems between the codeplug's 22-byte entries and the DTMFSYS_RECSET records. The
// layout table and the Add calls meet through the field numbers, and each group of Add calls picks
// the conversion its fields need. NoteLoadFaults goes to RunToneTransfer and collects loaded
// values outside what the window offers; it reports them and leaves the records as they are.
constexpr unsigned kEntryBytes = 22;
// Each layout row gives the field number, byte, width and highest bit. For example {9063, 1, 2, 7}
// takes bits 7 and 6 of byte 1, 9065 takes bit 5, and {9108, 1, 2, 1} takes bits 1 and 0, so the
// fields of that byte do not overlap.
constexpr ToneFieldKind kNum = ToneFieldKind::Num, kStr = ToneFieldKind::Str, kChar = ToneFieldKind::Char;
// Strings: `bits` is the number of characters.
const ToneField kLayout[] = {
    {9045, 0, 1, 5, kNum},  {9105, 0, 1, 4, kNum},  {9106, 0, 1, 2, kNum},  {9044, 0, 2, 1, kNum},
    {9063, 1, 2, 7, kNum},  {9065, 1, 1, 5, kNum},  {9064, 1, 1, 4, kNum},  {9066, 1, 1, 3, kNum},
    {9107, 1, 1, 2, kNum},  {9108, 1, 2, 1, kNum},  {9049, 2, 8, 7, kNum},  {9052, 3, 8, 7, kNum},
    {9042, 6, 8, 7, kStr},  {9043, 10, 8, 7, kStr}, {9556, 14, 8, 7, kNum}, {9517, 15, 8, 7, kNum},
    {9160, 16, 8, 7, kNum}, {9555, 17, 16, 7, kNum}, {9639, 19, 0, 7, kChar}, {9371, 19, 4, 3, kNum},
};

// Supplies each conversion function together with its name as text, so the two cannot drift apart.
#define XF(unpack, pack) unpack, pack, #unpack, #pack

// Values of the loaded systems the window cannot offer.
void NoteLoadFaults(const std::string& blockName)
{
    const CDbRecSet systems(DbPart(DTMFSYS_RECSET));
    if (!systems.Valid())
        return;
    // The upper limit for the call alert type is not fixed, so it is fetched once before the loop.
    const int callAlertTypes = ToneCallAlertTypes();
    std::vector<std::string> faults;
    auto note = [&](int r, Am_Slot_Key key) { NoteTonesFault(faults, systems, r, key); };
    for (int r = 1; r <= systems.GetNumberOfRecords(); ++r) {
        const Am_Object sys = systems.GetRecord(r);
        for (Am_Slot_Key key : {DTMFSYS_PRIMARY_ID, DTMFSYS_GROUP_ID})
            if (!IsDtmfId(sys.Get_Object(key).Get(SLOT_VALUE).AsString()))
                note(r, key);
        // List indexes count from 1 and this list has three choices, so 0 or 4 is noted.
        const int ackType = sys.Get_Object(DTMFSYS_ACK_TYPE).Get(SLOT_LIST_INDEX).AsInt();
        if (ackType < 1 || ackType > 3)
            note(r, DTMFSYS_ACK_TYPE);
        const int alert = sys.Get_Object(DTMFSYS_CA_TYPE).Get(SLOT_LIST_INDEX).AsInt();
        if (alert < 1 || alert > callAlertTypes)
            note(r, DTMFSYS_CA_TYPE);
        NoteLongDelays(faults, systems, r, {DTMFSYS_DELAY, DTMFSYS_ACK_PRETIME});
        const double reset = sys.Get_Object(DTMFSYS_RESET_TIME).Get(SLOT_VALUE).AsDouble();
        // The limits repeat the range given to DTMFSYS_RESET_TIME in DefineDtmfSysDb and must
        // change with it. The tolerance keeps a value at the limit from being noted because of
        // floating-point rounding, while 0.1 is still caught.
        if (reset < 0.2 - 1e-9 || reset > 33.0 + 1e-9)
            note(r, DTMFSYS_RESET_TIME);
    }
    NoteLoadFields(blockName, faults);
    // The calls' pointers are checked here because the number of loaded systems is known at this
    // point.
    NoteCallSystemPointers(DTMFCALL_RECSET, DTMFCALL_SYS_PTR, systems.GetNumberOfRecords(),
                           DtmfString(IDS_DTMFCALL));
}

} // namespace

CcgBlockLayout* BuildDtmfSysBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    RegisterDtmfStrings();
    return BuildToneBlockLayout(doc, id, lastArg, {BLOCK_FMT_4, kEntryBytes, CcgEntryBuilder::CHECK_ALL, DtmfString}, kLayout);
}

int TransferDtmfSysBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                         CcgXchgInfo* info)
{
    CBlockTransfer x(doc, id, layout, direction);
    x->AddEach({{9045, DTMFSYS_PTT_SIDETONE}, {9105, DTMFSYS_SHORT_PTT_SIDETONE}, {9106, DTMFSYS_DISPLAY_DEC_ID},
                {9107, DTMFSYS_CA_TONE_AUTO_RESET}, {9066, DTMFSYS_RINDO_LED}, {9064, DTMFSYS_CA_LED},
                {9065, DTMFSYS_RINDO_DEC}});
    // The stored fields are two bits wide and hold 0 to 3, while a four-choice list is indexed 1
    // to 4, so a plain copy would not fit.
    x->AddEach({{9044, DTMFSYS_PTT_ID_TYPE}, {9108, DTMFSYS_AUTO_RESET_TMR_TYPE}, {9063, DTMFSYS_CA_TYPE}},
               XF(UnpackIntInc, PackListToIndex));
    x->AddEach({{9042, DTMFSYS_PRIMARY_ID}, {9043, DTMFSYS_GROUP_ID}}, XF(unpackDtmfPrimaryID, packDtmfPrimaryID));
    x->AddEach({{9556, DTMFSYS_TONE_DURATION}, {9517, DTMFSYS_TONE_INTERVAL}}, XF(unpackDtmfTxTone, packDtmfTxTone));
    // The factor matches the step of 25 in both ranges: the top value 4500 becomes 180, which fits
    // the 8-bit field.
    x->AddEach({{9049, DTMFSYS_DELAY}, {9052, DTMFSYS_ACK_PRETIME}}, XF(UnpackNumericMultiple, PackNumericDivide),
               25);
    x->Add(9555, DTMFSYS_RESET_TIME, XF(unpackDtmfResetDur, packDtmfResetDur), 0);
    x->Add(9371, DTMFSYS_ACK_TYPE, XF(UnpackAckType, PackAckType), 0);
    x->Add(9639, DTMFSYS_ACK_DIGIT, XF(UnpackAckDigit, PackAckDigit), 0);
    // The range moves in steps of 0.1, so tenths are stored: 17.0 becomes 170.
    x->Add(9160, DTMFSYS_FIXED_RETRY_TIME, XF(UnpackNumericDivide, PackDoubleMultiple), 10);
    return RunToneTransfer(x, doc, id, DTMFSYS_RECSET, info, NoteLoadFaults);
}
