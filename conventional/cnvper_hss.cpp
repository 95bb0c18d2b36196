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
#include "platform/win/msgbox.h"

#include <cstring>
#include <string>

namespace {

constexpr Am_Slot_Key kMdfPart = 4300;
constexpr Am_Slot_Key kRadCfgPart = 4100;
constexpr Am_Slot_Key kRadCfgObType = 4138;

const char* const kNone = "Нет";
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

// The kind and number of a system text: "Нет" gives SYS_NONE; a system text
// its kind and its number (1..255 after the whole prefix). False for any
// other text.
bool ParseSystemText(const std::string& text, int& kind, int& number)
{
    if (text == kNone) {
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

// The kind a text names by its first character ("ZUV-", "Pilvan-", "DTMF-",
// or the "Н" of "Нет"), -1 for another.
int KindByFirstChar(const std::string& text)
{
    if (text.empty())
        return -1;
    for (int k = SYS_ZUV; k <= SYS_DTMF; ++k)
        if (text[0] == PrefixOf(k)[0])
            return k;
    if (text[0] == kNone[0])
        return SYS_NONE;
    return -1;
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
    bool dtmfOffered = false;
    Am_Value_List choices;
    const Am_Object dtmf = self.Get_Sibling(side.dtmf);
    if (dtmf.Valid()) {
        choices = dtmf.Get(cc, SLOT_CHOICE_LIST).AsList();
        dtmfOffered = true;
        if (side.dtmfNeedsDecoder) {
            const Am_Object function = self.Get_Sibling(CNVPER_OPTNBOARD_FN);
            const bool applicable = function.Get(SLOT_APPLICABLE).AsBool();
            const bool on = function.Get(cc, SLOT_VALUE).AsBool();
            const std::string type =
                CnvPerRootPart(self, kRadCfgPart).Get_Object(kRadCfgObType).Get(cc, SLOT_VALUE).AsString();
            dtmfOffered = applicable && on && type == "Простой декодер";
        }
    }
    if (!dtmfOffered)
        choices = Am_Value_List();
    Am_Value_List zuvChoices;
    Am_Value_List pilvanChoices;
    if (const Am_Object zuv = self.Get_Sibling(side.zuv); zuv.Valid())
        zuvChoices = zuv.Get(cc, SLOT_CHOICE_LIST).AsList();
    if (const Am_Object pilvan = self.Get_Sibling(side.pilvan); pilvan.Valid())
        pilvanChoices = pilvan.Get(cc, SLOT_CHOICE_LIST).AsList();
    const Am_Value_List list = JoinListsWithoutFirst({kNone}, {&choices, &zuvChoices, &pilvanChoices});
    // A system deleted leaves the personality with "Нет".
    const ShownReference reference(cc, self);
    int index = 0;
    if (self.Get(SLOT_VALID).AsBool()) {
        switch (KindByFirstChar(self.Get(SLOT_VALUE).AsString())) {
        case SYS_DTMF:
            index = dtmfOffered ? reference.Entry(side.dtmf, list) : 0;
            break;
        case SYS_ZUV:
            index = reference.Entry(side.zuv, list);
            break;
        case SYS_PILVAN:
            index = reference.Entry(side.pilvan, list);
            break;
        case SYS_NONE:
            index = 1;
            break;
        default:
            break;
        }
    }
    if (index >= 0)
        self.Set(SLOT_LIST_INDEX, Am_Value(index));
    return Am_Value(list);
}

// The hidden reference of one kind follows the display list: "Нет" unless
// the list names a system of that kind.
Am_Value HssRefIndex(Am_Constraint_Context& cc, Am_Object& self, Am_Slot_Key displayKey, int kind)
{
    int index = self.Get(SLOT_VALID).AsBool() ? self.Get(SLOT_LIST_INDEX).AsInt() : 0;
    const Am_Object display = self.Get_Sibling(displayKey);
    const bool applicable = display.Get(cc, SLOT_APPLICABLE).AsBool();
    const bool valid = display.Get(cc, SLOT_VALID).AsBool();
    if (display.Valid() && applicable && valid) {
        display.Get(cc, SLOT_LIST_INDEX);
        const std::string text = display.Get(SLOT_VALUE).AsString();
        int k = 0;
        int number = 0;
        if (!text.empty())
            index = 1;
        if (ParseSystemText(text, k, number) && k == kind)
            index = number + 1;
    }
    CDbListInfo(self).SetIndex(index);
    return index;
}

// The codeplug text and applicability a pack uses: the display list's when
// it has a selection, else the text as loaded (a system the document does
// not have stays as the radio had it).
struct HssPair {
    Am_Slot_Key text;
    Am_Slot_Key list;
};
const HssPair kHssPairs[] = {{4227, 4228}, {4229, 4230}, {5118, 5119}, {5120, 5121}};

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

#define HSS_REF_FORMULA(name, display, kind)                                                                       \
    Am_Formula name([](Am_Constraint_Context& cc, Am_Object& self) { return HssRefIndex(cc, self, display, kind); }, \
                    #name);
HSS_REF_FORMULA(getCnvPerZuvSysRecRefIndexFromRxHssObj, CNVPER_RX_HSS, SYS_ZUV)
HSS_REF_FORMULA(getCnvPerDtmfSysRecRefIndexFromRxHssObj, CNVPER_RX_HSS, SYS_DTMF)
HSS_REF_FORMULA(getCnvPerPilvanSysRecRefIndexFromRxHssObj, CNVPER_RX_HSS, SYS_PILVAN)
HSS_REF_FORMULA(getCnvPerZuvSysRecRefIndexFromTxHssObj, CNVPER_TX_HSS, SYS_ZUV)
HSS_REF_FORMULA(getCnvPerDtmfSysRecRefIndexFromTxHssObj, CNVPER_TX_HSS, SYS_DTMF)
HSS_REF_FORMULA(getCnvPerPilvanSysRecRefIndexFromTxHssObj, CNVPER_TX_HSS, SYS_PILVAN)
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
    if (!ParseSystemText(value, kind, number)) {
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
        return Values({Am_Value(Am_String(kNone))});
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
