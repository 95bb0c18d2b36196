// Phone systems: block (1,7), one entry per system, and the conversions of
// the base channel between the lists the user edits and the type, index and
// group index the block stores.
#include "tones/dtmf_code.h"
#include "tones/phone.h"
#include "tones/tones.h"

#include "common/doc_state.h"
#include "common/formula_install.h"
#include "common/pack_lib.h"
#include "identity/block_xfer.h"
#include "identity/model_caps.h"
#include "platform/win/msgbox.h"

#include <cstdio>
#include <cstdlib>

int PhnBasePerJxNumber(const std::string& text);

namespace {

#define XF(unpack, pack) unpack, pack, #unpack, #pack

constexpr int kTypeNone = 0, kTypeCnv = 1, kTypeJx = 2;
constexpr int kIndexNone = 255;
const char* const kEmptyText = "Ошибка преобразования упаковки телефонной системы: пустая строка!";

// The base channel is carried only by the longer entry of the later
// codeplug versions, and only JX models give it a meaning: both the layout
// and the registrations follow this one condition.
bool HasBaseChannel() { return ModelCpVerHasExtFields() && CurrentModelCaps().ltrCapable; }

std::string Format(const char* format, int n)
{
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

unsigned char FirstByte(const std::string& t) { return t.empty() ? 0 : static_cast<unsigned char>(t[0]); }

// Turns the base-personality text of every record into the stored type and
// index. A record without a selection whose stored value the list cannot
// show (a conventional personality, an unknown type) keeps its codes; one
// whose personality went away stores "none", and the user is told once.
bool PreparePhnSysForPack()
{
    const CDbRecSet systems(DbPart(PHNSYS_RECSET));
    if (!systems.Valid())
        return true;
    bool empty = false;
    Am_Edit_Scope scope;
    for (int r = 1; r <= systems.GetNumberOfRecords(); ++r) {
        const Am_Object sys = systems.GetRecord(r);
        const Am_Value value = sys.Get_Object(PHNSYS_BASE_PER).Get(SLOT_VALUE);
        const std::string t = value.Exists() ? value.AsString() : std::string();
        const int storedType = sys.Get_Object(PHNSYS_BASE_PER_TYPE).Get(SLOT_VALUE).AsInt();
        int type = kTypeNone, index = kIndexNone;
        switch (FirstByte(t)) {
        case 0xC1:
            break;
        case 0xCA:
            type = kTypeCnv;
            index = t.size() >= 15 ? std::atoi(t.c_str() + 15) - 1 : -1;
            break;
        case 0xD2:
            type = kTypeJx;
            index = PhnBasePerJxNumber(t) - 1;
            break;
        default:
            if (storedType != kTypeNone && storedType != kTypeJx)
                continue;   // kept as read
            if (t.empty())
                empty = true;
            break;
        }
        if (index < 0 || index > 254) {   // a text with no number
            type = kTypeNone;
            index = kIndexNone;
        }
        sys.Get_Object(PHNSYS_BASE_PER_TYPE).Set(SLOT_VALUE, type);
        sys.Get_Object(PHNSYS_BASE_PER_INDEX).Set(SLOT_VALUE, index);
    }
    if (empty)
        win::MessageBox(kEmptyText, {}, MB_OK);
    return !empty;
}

void PreparePhnSysRecRefForPack()
{
    const CDbRecSet systems(DbPart(PHNSYS_RECSET));
    if (!systems.Valid())
        return;
    Am_Edit_Scope scope;
    for (int r = 1; r <= systems.GetNumberOfRecords(); ++r) {
        const Am_Object sys = systems.GetRecord(r);
        const Am_Object grp = sys.Get_Object(PHNSYS_BASE_GRP);
        const int index = grp.Valid() && grp.Get(SLOT_APPLICABLE).AsBool() ? grp.Get(SLOT_LIST_INDEX).AsInt() - 1 : 0;
        sys.Get_Object(PHNSYS_BASE_GRP_INDEX).Set(SLOT_VALUE, index < 0 ? 0 : index);
    }
}

} // namespace

CcgBlockLayout* BuildPhnSysBlockLayout(const CudcQelDoc& doc, const CcgBlockID& id, int, int, unsigned lastArg)
{
    RegisterPhoneStrings();
    const unsigned entryBytes = ModelCpVerHasExtFields() ? 24 : 20;
    auto* entry = new CcgEntryLayout;
    auto* block = new CcgOneDimBlockLayout(id.GetAbsoluteBitNum(), entry, BLOCK_FMT_4, UNIT_TYPE_BYTES, 1, entryBytes,
                                           doc.AppGetBlockName(id), lastArg);
    CcgEntryBuilder builder(entry, entryBytes * 8, id);
    auto num = [&](unsigned key, unsigned byte, unsigned bits, unsigned msb) {
        builder.Add(key, new CcgNumFieldLayout(byte, bits, msb), PhoneString(static_cast<int>(key)));
    };
    auto str = [&](unsigned key, unsigned byte) {
        builder.Add(key, new CcgStrFieldLayout(byte, 7, CG_CHAR_TYPE_NIBBLE, 8), PhoneString(static_cast<int>(key)));
    };
    num(9045, 0, 1, 5);
    num(9541, 0, 1, 4);
    num(9515, 2, 8, 7);
    str(9500, 6);
    str(9501, 10);
    num(9516, 14, 8, 7);
    num(9517, 15, 8, 7);
    num(2747, 16, 3, 7);
    num(9505, 16, 1, 4);
    num(9512, 16, 1, 3);
    num(9502, 16, 1, 2);
    num(9504, 16, 1, 1);
    num(9340, 16, 1, 0);
    num(9503, 17, 2, 6);
    num(9511, 17, 1, 4);
    num(9514, 18, 8, 7);
    num(9513, 19, 8, 7);
    if (HasBaseChannel()) {
        num(2727, 20, 4, 6);
        num(2728, 20, 3, 2);
        num(2729, 21, 8, 7);
    }
    builder.Finish();
    return block;
}

int TransferPhnSysBlock(CudcQelDoc& doc, const CcgBlockID& id, CcgCpLayout* layout, int direction, int, int,
                        CcgXchgInfo* info)
{
    const bool base = HasBaseChannel();
    if (direction == UDC_PACK) {
        PreparePhnSysForPack();
        if (base)
            PreparePhnSysRecRefForPack();
    }
    CBlockTransfer x(doc, id, layout, direction);
    x->Add(9045, PHNSYS_PTT_SIDETONE);
    x->Add(9541, PHNSYS_SHORT_PTT_SIDETONE);
    x->Add(9505, PHNSYS_EKTO_REMOVE);
    x->Add(9512, PHNSYS_CANCEL_ACC_DEACC_TONE);
    x->Add(9502, PHNSYS_IGNORE_BUSY_LOCKOUT);
    x->Add(9504, PHNSYS_EKTO_REQD);
    if (base) {
        x->Add(2728, PHNSYS_BASE_PER_TYPE);
        x->Add(2729, PHNSYS_BASE_PER_INDEX);
        x->Add(2727, PHNSYS_BASE_GRP_INDEX, nullptr, PackReferenceCode, "", "PackReferenceCode", 0);
    } else {
        // The base personality the window shows is made of these three.
        for (const Am_Slot_Key key :
             {PHNSYS_BASE_PER, PHNSYS_BASE_PER_TYPE, PHNSYS_BASE_PER_INDEX, PHNSYS_BASE_GRP_INDEX})
            x->NotStored(key);
    }
    x->Add(9340, PHNSYS_DIAL_TYPE, XF(unpackRecCgValToIndex, packDialTypeField), 0);
    x->AddEach({{9503, PHNSYS_ACC_DEACC_TYPE}, {9511, PHNSYS_TONE_RANGE}, {2747, PHNSYS_DEACC_DELAY}},
               XF(unpackRecCgValToIndex, packRecCgValFromIndex));
    x->AddEach({{9515, PHNSYS_DELAY}, {9514, PHNSYS_PAUSE_DUR}, {9513, PHNSYS_TX_PAUSE}},
               XF(UnpackNumericMultiple, PackNumericDivide), 25);
    x->Add(9516, PHNSYS_TONE_DUR, XF(UnpackNumericPlus1Multiple, PackNumericDivideMinus1), 25);
    x->Add(9517, PHNSYS_TONE_INTERVAL, XF(UnpackNumericPlus1Multiple, PackNumericDivideMinus1), 25);
    x->Add(9500, PHNSYS_ACCESS_CODE, XF(unpackDtmfPrimaryID, packDtmfPrimaryID), 0);
    x->Add(9501, PHNSYS_DEACCESS_CODE, XF(unpackDtmfPrimaryID, packDtmfPrimaryID), 0);
    return x.Run(PHNSYS_RECSET, BLOCK_DIM_ONE, {}, 0, 0, info);
}

// Rebuilds the base-personality text of every record from its stored type
// and index. A text the list does not hold (a conventional personality, an
// unknown type) leaves the list without a selection; the stored codes stay
// and are written back unchanged until the user picks a personality.
void FixupPhnSysAfterLoad()
{
    const CDbRecSet systems(DbPart(PHNSYS_RECSET));
    if (!systems.Valid())
        return;
    Am_Edit_Scope scope;
    for (int r = 1; r <= systems.GetNumberOfRecords(); ++r) {
        const Am_Object sys = systems.GetRecord(r);
        const int t = sys.Get_Object(PHNSYS_BASE_PER_TYPE).Get(SLOT_VALUE).AsInt();
        const int d = sys.Get_Object(PHNSYS_BASE_PER_INDEX).Get(SLOT_VALUE).AsInt();
        std::string text;
        if (t == kTypeNone)
            text = DeclaredNone(PHNSYS_BASE_PER);
        else if (t == kTypeJx)
            text = Format("Транкинг JX-%d", d + 1);
        const CDbListInfo list(sys.Get_Object(PHNSYS_BASE_PER));
        const int index = text.empty() ? 0 : list.GetIndexForValue(Am_Value(text), false, true);
        if (index > 0)
            list.SetIndex(index);
        else
            list.RemoveSelection();
    }
}

void FixupPhnSysRecRefAfterLoad()
{
    const CDbRecSet systems(DbPart(PHNSYS_RECSET));
    if (!systems.Valid())
        return;
    Am_Edit_Scope scope;
    for (int r = 1; r <= systems.GetNumberOfRecords(); ++r) {
        const Am_Object sys = systems.GetRecord(r);
        const CDbRecRefIndex ref(sys.Get_Object(PHNSYS_BASE_GRP));
        if (ref.Valid())
            ref.SetIndex(sys.Get_Object(PHNSYS_BASE_GRP_INDEX).Get(SLOT_VALUE).AsInt() + 1);
    }
}
