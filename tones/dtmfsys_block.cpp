// DTMF systems: block (6,5), one 22-byte entry per system.
#include "tones/dtmf.h"
#include "tones/dtmf_code.h"
#include "tones/tones.h"
#include "tones/tones_notes.h"

#include "common/doc_state.h"
#include "identity/block_xfer.h"
#include "identity/model_caps.h"

#include <vector>

namespace {

constexpr unsigned kEntryBytes = 22;
constexpr Am_Slot_Key kMdfPart = 4300;
constexpr Am_Slot_Key kMdfCallAlert = 4313;
constexpr Am_Slot_Key kMdfCallAlertVoice = 4314;

enum class Kind { Num, Str, Char };
struct LayoutField {
    unsigned key;
    unsigned byte;
    unsigned bits;   // numeric: length in bits; string: characters
    unsigned msb;
    Kind kind;
};
const LayoutField kLayout[] = {
    {9045, 0, 1, 5, Kind::Num},  {9105, 0, 1, 4, Kind::Num},  {9106, 0, 1, 2, Kind::Num},
    {9044, 0, 2, 1, Kind::Num},  {9063, 1, 2, 7, Kind::Num},  {9065, 1, 1, 5, Kind::Num},
    {9064, 1, 1, 4, Kind::Num},  {9066, 1, 1, 3, Kind::Num},  {9107, 1, 1, 2, Kind::Num},
    {9108, 1, 2, 1, Kind::Num},  {9049, 2, 8, 7, Kind::Num},  {9052, 3, 8, 7, Kind::Num},
    {9042, 6, 8, 7, Kind::Str},  {9043, 10, 8, 7, Kind::Str}, {9556, 14, 8, 7, Kind::Num},
    {9517, 15, 8, 7, Kind::Num}, {9160, 16, 8, 7, Kind::Num}, {9555, 17, 16, 7, Kind::Num},
    {9639, 19, 0, 7, Kind::Char}, {9371, 19, 4, 3, Kind::Num},
};

#define XF(unpack, pack) unpack, pack, #unpack, #pack

bool Decodes(int index) { return index == 2 || index == 4; }

int ModelCallAlertTypes()
{
    const Am_Object mdf = DbPart(kMdfPart);
    int count = 1;
    if (Decodes(mdf.Get_Object(kMdfCallAlert).Get(SLOT_LIST_INDEX).AsInt()))
        ++count;
    if (Decodes(mdf.Get_Object(kMdfCallAlertVoice).Get(SLOT_LIST_INDEX).AsInt()))
        ++count;
    return count;
}

// Values of the loaded systems the window cannot offer.
void NoteLoadFaults(const std::string& blockName)
{
    const CDbRecSet systems(DbPart(DTMFSYS_RECSET));
    if (!systems.Valid())
        return;
    const int callAlertTypes = ModelCallAlertTypes();
    std::vector<std::string> faults;
    auto note = [&](int r, Am_Slot_Key key) { NoteTonesFault(faults, systems, r, key); };
    for (int r = 1; r <= systems.GetNumberOfRecords(); ++r) {
        const Am_Object sys = systems.GetRecord(r);
        for (Am_Slot_Key key : {DTMFSYS_PRIMARY_ID, DTMFSYS_GROUP_ID})
            if (!IsDtmfId(sys.Get_Object(key).Get(SLOT_VALUE).AsString()))
                note(r, key);
        const int ackType = sys.Get_Object(DTMFSYS_ACK_TYPE).Get(SLOT_LIST_INDEX).AsInt();
        if (ackType < 1 || ackType > 3)
            note(r, DTMFSYS_ACK_TYPE);
        const int alert = sys.Get_Object(DTMFSYS_CA_TYPE).Get(SLOT_LIST_INDEX).AsInt();
        if (alert < 1 || alert > callAlertTypes)
            note(r, DTMFSYS_CA_TYPE);
        for (Am_Slot_Key key : {DTMFSYS_DELAY, DTMFSYS_ACK_PRETIME})
            if (sys.Get_Object(key).Get(SLOT_VALUE).AsInt() > 4500)
                note(r, key);
        const double reset = sys.Get_Object(DTMFSYS_RESET_TIME).Get(SLOT_VALUE).AsDouble();
        if (reset < 0.2 - 1e-9 || reset > 33.0 + 1e-9)
            note(r, DTMFSYS_RESET_TIME);
    }
    NoteLoadFields(blockName, faults);

    // The calls are unpacked before the systems: their system pointers are
    // judged now.
    const CDbRecSet calls(DbPart(DTMFCALL_RECSET));
    std::vector<std::string> pointers;
    for (int r = 1; calls.Valid() && r <= calls.GetNumberOfRecords(); ++r) {
        const int sys = calls.GetRecord(r).Get_Object(DTMFCALL_SYS_PTR).Get(SLOT_LIST_INDEX).AsInt();
        if (sys < 1 || sys > systems.GetNumberOfRecords())
            NoteTonesFault(pointers, calls, r, DTMFCALL_SYS_PTR);
    }
    NoteLoadFields(DtmfString(IDS_DTMFCALL), pointers);
}

} // namespace

CcgBlockLayout* BuildDtmfSysBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    RegisterDtmfStrings();
    auto* entry = new CcgEntryLayout;
    auto* block = new CcgOneDimBlockLayout(id.GetAbsoluteBitNum(), entry, BLOCK_FMT_4, UNIT_TYPE_BYTES, 1, kEntryBytes,
                                           doc.AppGetBlockName(id), lastArg);
    CcgEntryBuilder builder(entry, kEntryBytes * 8, id, CcgEntryBuilder::CHECK_ALL);
    for (const LayoutField& f : kLayout) {
        CcgFieldLayout* field = nullptr;
        switch (f.kind) {
        case Kind::Num: field = new CcgNumFieldLayout(f.byte, f.bits, f.msb); break;
        case Kind::Str: field = new CcgStrFieldLayout(f.byte, f.msb, CG_CHAR_TYPE_NIBBLE, f.bits); break;
        case Kind::Char: field = new CcgCharFieldLayout(f.byte, f.msb, CG_CHAR_TYPE_NIBBLE); break;
        }
        builder.Add(f.key, field, DtmfString(static_cast<int>(f.key)));
    }
    builder.Finish();
    return block;
}

int TransferDtmfSysBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                         CcgXchgInfo* info)
{
    CBlockTransfer x(doc, id, layout, direction);
    x->Add(9045, DTMFSYS_PTT_SIDETONE);
    x->Add(9105, DTMFSYS_SHORT_PTT_SIDETONE);
    x->Add(9106, DTMFSYS_DISPLAY_DEC_ID);
    x->Add(9044, DTMFSYS_PTT_ID_TYPE, XF(UnpackIntInc, PackListToIndex), 0);
    x->Add(9042, DTMFSYS_PRIMARY_ID, XF(unpackDtmfPrimaryID, packDtmfPrimaryID), 0);
    x->Add(9556, DTMFSYS_TONE_DURATION, XF(unpackDtmfTxTone, packDtmfTxTone), 0);
    x->Add(9517, DTMFSYS_TONE_INTERVAL, XF(unpackDtmfTxTone, packDtmfTxTone), 0);
    x->Add(9555, DTMFSYS_RESET_TIME, XF(unpackDtmfResetDur, packDtmfResetDur), 0);
    x->Add(9108, DTMFSYS_AUTO_RESET_TMR_TYPE, XF(UnpackIntInc, PackListToIndex), 0);
    x->Add(9107, DTMFSYS_CA_TONE_AUTO_RESET);
    x->Add(9066, DTMFSYS_RINDO_LED);
    x->Add(9064, DTMFSYS_CA_LED);
    x->Add(9065, DTMFSYS_RINDO_DEC);
    x->Add(9063, DTMFSYS_CA_TYPE, XF(UnpackIntInc, PackListToIndex), 0);
    x->Add(9049, DTMFSYS_DELAY, XF(UnpackNumericMultiple, PackNumericDivide), 25);
    x->Add(9371, DTMFSYS_ACK_TYPE, XF(UnpackAckType, PackAckType), 0);
    x->Add(9052, DTMFSYS_ACK_PRETIME, XF(UnpackNumericMultiple, PackNumericDivide), 25);
    x->Add(9639, DTMFSYS_ACK_DIGIT, XF(UnpackAckDigit, PackAckDigit), 0);
    x->Add(9043, DTMFSYS_GROUP_ID, XF(unpackDtmfPrimaryID, packDtmfPrimaryID), 0);
    x->Add(9160, DTMFSYS_FIXED_RETRY_TIME, XF(UnpackNumericDivide, PackDoubleMultiple), 10);
    const int result = x.Run(DTMFSYS_RECSET, BLOCK_DIM_ONE, {}, 0, 0, info);
    if (result && x.IsUnpack() && doc.GetUnpackedBlock(id)) {
        NoteLoadFaults(doc.AppGetBlockName(id));
    }
    return result;
}
