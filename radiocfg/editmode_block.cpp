// Edit mode: block (3,2) and the 5 kHz frequency codes.
#include "radiocfg/block_rows.h"
#include "radiocfg/editmode.h"

#include "common/doc_state.h"
#include "platform/win/msgbox.h"

#include <cmath>
#include <iterator>

const char* const kEditModeFreqPackFailText =
    "Ошибка упаковки предела частоты режима редактирования. Упаковка отменена.";

namespace {

const CgFieldRow kLayout[] = {{2770, 0, 5, 14}, {2771, 2, 7, 16}, {2772, 4, 7, 16}, {2773, 6, 7, 16}};
const XchgRow kXchg[] = {
    XCHG_PLAIN(2770, EDITMODE_PASSWORD),
    XCHG_FNS(2771, EDITMODE_LOWER, UnpackFrequencyWith5KHzStep, PackFrequencyWith5KHzStep, 0),
    XCHG_FNS(2772, EDITMODE_UPPER, UnpackFrequencyWith5KHzStep, PackFrequencyWith5KHzStep, 0),
    XCHG_FNS(2773, EDITMODE_TX_OFFSET, UnpackIntDividedByNumIntoDouble, PackDoubleMultipliedByNumIntoInt, 200),
};

// The radio's base frequency (MHz) as the identity block (0,0) gives it: the
// radio information's 6308, which an open or a read unpacks from that block
// before this one and a new codeplug writes into it.
double BaseFrequency() { return DbPart(6301).Get_Object(6308).Get(SLOT_VALUE).AsDouble(); }

Am_Value_List One(const Am_Value& v)
{
    Am_Value_List list;
    list.Add(v);
    return list;
}

} // namespace

TAVIK_PACK_FN(PackFrequencyWith5KHzStep)
{
    const CDbRange range(first.Valid() && xform ? first.Get_Object(xform->GetDbKey()) : Am_Object());
    Am_Value value;
    if (!range.Valid() || !range.GetValue(value) || !value.IsNumber()) {
        udcRefusePack(kEditModeFreqPackFailText);
        return Am_Value_List();
    }
    // In 5 kHz steps from the base, to the nearest step.
    const long long code = std::llround((value.AsDouble() - BaseFrequency()) * 200.0);
    if (code < 0 || code > 65535) {
        // The one message: the converter adds none after a refusal.
        udcRefusePack(kEditModeFreqPackFailText);
        return Am_Value_List();
    }
    return One(Am_Value(static_cast<int>(code)));
}

TAVIK_UNPACK_FN(UnpackFrequencyWith5KHzStep)
{
    const int v = GetCgFieldValueChecked(entry, xform);
    return One(Am_Value(BaseFrequency() + v / 200.0));
}

CcgBlockLayout* BuildEditModeBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    RegisterEditModeStrings();
    return BuildRowsBlockLayout(doc, id, 0, 10, kLayout, std::size(kLayout), lastArg);
}

namespace {
constexpr Am_Slot_Key kLimitKeys[] = {EDITMODE_LOWER, EDITMODE_UPPER};
constexpr unsigned kLimitCgKeys[] = {2771, 2772};
} // namespace

// A write to the radio refuses edit-mode limits the user made invalid while
// they apply (the lower one not below the upper one, or one outside the
// band), naming the limit; a file keeps them, as the user's work in
// progress. Limits read from the codeplug go back as read, whatever the
// checks say of them (the radio held them), until the user changes them.
bool EditModeLimitsWritable(const CudcQelDoc& doc, int direction)
{
    if (direction != UDC_PACK || doc.GetQelCallingAppInfo().direction != UDC_PACK)
        return true;
    const Am_Object part = DbPart(EDITMODE_OBJ);
    for (size_t i = 0; i < std::size(kLimitKeys); ++i) {
        const Am_Object field = part.Valid() ? part.Get_Object(kLimitKeys[i]) : Am_Object();
        if (!field.Valid() || dbHoldsLoadedValue(field))
            continue;
        const Am_Value applicable = field.Get(SLOT_APPLICABLE);
        const Am_Value valid = field.Get(SLOT_VALID);
        if ((!applicable.Valid() || applicable.AsBool()) && valid.Valid() && !valid.AsBool()) {
            // Said with the other refusals of the write, in its one message.
            udcRefusePack("Ошибка упаковки предела частоты режима редактирования (Редакт.: " +
                              win::LoadString(kLimitCgKeys[i]) + "). Упаковка отменена.",
                          MB_OK);
            return false;
        }
    }
    return true;
}

int TransferEditModeBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                          CcgXchgInfo*)
{
    if (!EditModeLimitsWritable(doc, direction))
        return 0;
    CBlockTransfer x(doc, id, layout, direction);
    AddXchgRows(x, kXchg, std::size(kXchg));
    const int done = x.Run(EDITMODE_OBJ);
    // The limits as read: what the write compares them with.
    const Am_Object part = DbPart(EDITMODE_OBJ);
    if (done && direction == UDC_UNPACK && doc.GetUnpackedBlock(id) && part.Valid())
        for (Am_Slot_Key key : kLimitKeys)
            if (const Am_Object field = part.Get_Object(key); field.Valid() && !dbHoldsLoadedValue(field))
                dbNoteLoadedValue(field, SLOT_VALUE, field.Get(SLOT_VALUE));
    return done;
}
