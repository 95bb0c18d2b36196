// Signalling systems of a personality: the receive and transmit lists of the
// conventional personalities ("Нет", "ZUV-n", "Pilvan-n", "DTMF-n"), their
// hidden references into the system record sets, the codeplug form (a
// system type and index) and the steps that the conventional and JX
// personalities share around a load and a pack; and the small transfer
// functions the personality, site and call transfers share.
#include "conventional/conventional.h"

#include "common/doc_state.h"
#include "common/formula_install.h"
#include "common/per_ref.h"
#include "conventional/cnvper_db.h"
#include "conventional/cnvper_formulas.h"
#include "ltr/ltrper_db.h"
#include "platform/win/msgbox.h"

#include <cstring>
#include <string>

namespace {

constexpr Am_Slot_Key kMdfPart = 4300;
constexpr Am_Slot_Key kRadCfgPart = 4100;
constexpr Am_Slot_Key kRadCfgObType = 4138;

const char* const kZuvPrefix = "ZUV-";
const char* const kPilvanPrefix = "Pilvan-";
const char* const kDtmfPrefix = "DTMF-";
const char* const kPackFault = "Неправильная система HSS. Упаковка отменена";
const char* const kUnpackFault = "Неправильная система HSS. Распаковка отменена.";

enum SystemKind : int { SYS_NONE = 0, SYS_ZUV = 1, SYS_PILVAN = 2, SYS_DTMF = 3 };

const char* PrefixOf(int kind)
{
    switch (kind) {
    case SYS_ZUV:
        return kZuvPrefix;
    case SYS_PILVAN:
        return kPilvanPrefix;
    case SYS_DTMF:
        return kDtmfPrefix;
    default:
        return nullptr;
    }
}

// The codeplug text of a system choice and the display list it comes from.
struct HssPair {
    Am_Slot_Key text;
    Am_Slot_Key list;
};
const HssPair kHssPairs[] = {{CNVPER_RX_HSS_TEXT, CNVPER_RX_HSS},
                             {CNVPER_TX_HSS_TEXT, CNVPER_TX_HSS},
                             {LTRPER_RX_HSS_SYS_CP, LTRPER_RX_SIG_SYS},
                             {LTRPER_TX_HSS_SYS_CP, LTRPER_TX_SIG_SYS}};

// The none of the display list whose choice the codeplug text holds: the
// text "no system" is written as that list shows it.
std::string NoneOfText(Am_Slot_Key textKey)
{
    for (const HssPair& p : kHssPairs)
        if (p.text == textKey)
            if (const char* none = DeclaredNone(p.list))
                return none;
    return std::string();
}

// The kind and number of a system text: the none gives SYS_NONE; a system
// text its kind and its number (1..255 after the whole prefix). False for
// any other text.
bool ParseSystemText(const std::string& text, const std::string& none, int& kind, int& number)
{
    if (text == none) {
        kind = SYS_NONE;
        number = 0;
        return true;
    }
    for (int k = SYS_ZUV; k <= SYS_DTMF; ++k) {
        const char* prefix = PrefixOf(k);
        if (text.compare(0, std::strlen(prefix), prefix) != 0)
            continue;
        if (!PerRefNumberAfterPrefix(text, prefix, number))
            return false;
        kind = k;
        return true;
    }
    return false;
}

Am_Value_List Values(std::initializer_list<Am_Value> values)
{
    Am_Value_List list;
    for (const Am_Value& v : values)
        list.Add(v, Am_TAIL, true);
    return list;
}

// The receive or transmit list of a conventional personality.
struct HssSide {
    Am_Slot_Key zuv;
    Am_Slot_Key dtmf;
    Am_Slot_Key pilvan;
    bool dtmfNeedsDecoder;   // the receive side offers DTMF systems only with the simple decoder
};
const HssSide kRxSide = {CNVPER_RX_ZUV_REF, CNVPER_RX_DTMF_REF, CNVPER_RX_PILVAN_REF, true};
const HssSide kTxSide = {CNVPER_TX_ZUV_REF, CNVPER_TX_DTMF_REF, CNVPER_TX_PILVAN_REF, false};


Am_Value MakeHssList(Am_Constraint_Context& cc, Am_Object& self, const HssSide& side)
{
    bool dtmfOffered = self.Get_Sibling(side.dtmf).Valid();
    if (dtmfOffered && side.dtmfNeedsDecoder) {
        const Am_Object function = self.Get_Sibling(CNVPER_OPTNBOARD_FN);
        const bool applicable = function.Get(SLOT_APPLICABLE).AsBool();
        const bool on = function.Get(cc, SLOT_VALUE).AsBool();
        const std::string type =
            CnvPerRootPart(self, kRadCfgPart).Get_Object(kRadCfgObType).Get(cc, SLOT_VALUE).AsString();
        dtmfOffered = applicable && on && type == "Простой декодер";
    }
    ShownChoicesBuilder builder(cc, self);
    builder.None();
    if (dtmfOffered)
        builder.All(side.dtmf);
    builder.All(side.zuv).All(side.pilvan);
    const ShownChoices choices = builder.Done();
    // A system deleted leaves the personality with its none.
    const int index = ShownReference(cc, self).Entry(choices);
    NoteShownRecords(self, choices);
    if (index >= 0)
        self.Set(SLOT_LIST_INDEX, Am_Value(index));
    return Am_Value(choices.texts);
}

// The hidden reference of one kind follows the display list: its system
// when the list names one of its kind, "Нет" when it names anything else.
Am_Value HssRefIndex(Am_Constraint_Context& cc, Am_Object& self)
{
    const int index = HiddenEntry(cc, self);
    CDbListInfo(self).SetIndex(index);
    return index;
}

// The codeplug text and applicability a pack uses: the display list's when
// it has a selection, else the text as loaded (a system the document does
// not have stays as the radio had it).
void CopyListToText(const Am_Object& record, Am_Slot_Key listKey, Am_Slot_Key textKey)
{
    const Am_Object list = record.Get_Object(listKey);
    const Am_Object text = record.Get_Object(textKey);
    if (!list.Valid() || !text.Valid())
        return;
    if (list.Get(SLOT_LIST_INDEX).AsInt() > 0)
        text.Set(SLOT_VALUE, Am_Value(Am_String(list.Get(SLOT_VALUE).AsString())));
    text.Set(SLOT_APPLICABLE, Am_Value(list.Get(SLOT_APPLICABLE).AsBool()));
}

} // namespace

// ---- Formulas

Am_Formula makeCnvPerRxHssList([](Am_Constraint_Context& cc, Am_Object& self) { return MakeHssList(cc, self, kRxSide); },
                               "makeCnvPerRxHssList");
Am_Formula makeCnvPerTxHssList([](Am_Constraint_Context& cc, Am_Object& self) { return MakeHssList(cc, self, kTxSide); },
                               "makeCnvPerTxHssList");

// Each hidden list's declaration names the display list it follows.
#define HSS_REF_FORMULA(name) Am_Formula name(HssRefIndex, #name);
HSS_REF_FORMULA(getCnvPerZuvSysRecRefIndexFromRxHssObj)
HSS_REF_FORMULA(getCnvPerDtmfSysRecRefIndexFromRxHssObj)
HSS_REF_FORMULA(getCnvPerPilvanSysRecRefIndexFromRxHssObj)
HSS_REF_FORMULA(getCnvPerZuvSysRecRefIndexFromTxHssObj)
HSS_REF_FORMULA(getCnvPerDtmfSysRecRefIndexFromTxHssObj)
HSS_REF_FORMULA(getCnvPerPilvanSysRecRefIndexFromTxHssObj)
#undef HSS_REF_FORMULA

// ---- Steps around a load and a pack

void FixupHssSysListsAfterLoad(Am_Slot_Key setKey, Am_Slot_Key storedA, Am_Slot_Key listA, Am_Slot_Key storedB,
                               Am_Slot_Key listB, Am_Slot_Key flagKey)
{
    if (!DbPart(kMdfPart).Get_Object(flagKey).Get(SLOT_VALUE).AsBool())
        return;
    const CDbRecSet set(DbPart(setKey));
    if (!set.Valid())
        return;
    for (int r = 1; r <= set.GetNumberOfRecords(); ++r) {
        const Am_Object record = set.GetRecord(r);
        for (const auto& [stored, listKey] : {std::pair{storedA, listA}, std::pair{storedB, listB}}) {
            const CDbListInfo list(record.Get_Object(listKey));
            if (!list.Valid())
                continue;
            const Am_Value text = record.Get_Object(stored).Get(SLOT_VALUE);
            if (text.AsString().empty())
                continue;   // no codeplug text (a personality the image did not hold): the list stays
            list.Set(SLOT_LIST_INDEX, Am_Value(list.GetIndexForValue(text, false, true)));
        }
    }
}

void PrepareHssSysFieldsForPack(Am_Slot_Key setKey, Am_Slot_Key listA, Am_Slot_Key storedA, Am_Slot_Key listB,
                                Am_Slot_Key storedB)
{
    const CDbRecSet set(DbPart(setKey));
    if (!set.Valid())
        return;
    for (int r = 1; r <= set.GetNumberOfRecords(); ++r) {
        CopyListToText(set.GetRecord(r), listA, storedA);
        CopyListToText(set.GetRecord(r), listB, storedB);
    }
}

// ---- Transfer functions

TAVIK_PACK_FN(packRecHssSys)
{
    const Am_Slot_Key textKey = xform->GetDbKey();
    const Am_Object text = first.Get_Object(textKey);
    // The text as loaded names the system by its number: once the system
    // the list named is deleted it would name another one.
    if (!text.Valid() || RefuseLostReference(xform, first))
        return Am_Value_List();
    bool applicable = text.Get(SLOT_APPLICABLE).AsBool();
    std::string value = text.Get(SLOT_VALUE).AsString();
    for (const HssPair& p : kHssPairs) {
        const Am_Object list = p.text == textKey ? first.Get_Object(p.list) : Am_Object();
        if (!list.Valid())
            continue;
        applicable = list.Get(SLOT_APPLICABLE).AsBool();
        if (list.Get(SLOT_LIST_INDEX).AsInt() > 0)
            value = list.Get(SLOT_VALUE).AsString();
    }
    if (!applicable || value.empty())
        return Values({Am_Value(0), Am_Value(255)});
    int kind = 0;
    int number = 0;
    if (!ParseSystemText(value, NoneOfText(textKey), kind, number)) {
        udcRefusePack(kPackFault);
        return Am_Value_List();
    }
    if (kind == SYS_NONE)
        return Values({Am_Value(0), Am_Value(255)});
    return Values({Am_Value(kind), Am_Value(number - 1)});
}

TAVIK_UNPACK_FN(unpackRecHssSys)
{
    const int type = GetCgFieldValueChecked(xform->GetCgKey(0), entry);
    const int index = GetCgFieldValueChecked(xform->GetCgKey(1), entry);
    if (type == SYS_NONE)
        return Values({Am_Value(Am_String(NoneOfText(xform->GetDbKey())))});
    const char* prefix = PrefixOf(type);
    if (prefix == nullptr) {
        udcRefusePack(kUnpackFault);
        return Am_Value_List();
    }
    return Values({Am_Value(Am_String(prefix + std::to_string(index + 1)))});
}

TAVIK_UNPACK_FN(unpackToBool) { return Values({Am_Value(GetCgFieldValueChecked(xform->GetCgKey(0), entry) != 0)}); }

TAVIK_PACK_FN(packUnmuteMuteType)
{
    const Am_Object field = first.Get_Object(xform->GetDbKey());
    if (!field.Valid())
        return Am_Value_List();
    if (!field.Get(SLOT_APPLICABLE).AsBool())
        return Values({Am_Value(0)});
    const int index = field.Get(SLOT_LIST_INDEX).AsInt();
    return Values({Am_Value(index == 1 ? 0 : index)});
}

TAVIK_UNPACK_FN(unpackUnmuteMuteType)
{
    const int value = GetCgFieldValueChecked(xform->GetCgKey(0), entry);
    return Values({Am_Value(value == 0 ? 1 : value)});
}
