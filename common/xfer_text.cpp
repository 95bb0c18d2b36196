// Text, reference, rotary-knob and alias transfers.
#include "common/xfer_text.h"

#include "common/custom_range.h"
#include "common/db_utils.h"
#include "common/formula_install.h"
#include "identity/model_caps.h"
#include "platform/db/db_user_set.h"
#include "platform/udc/udc_xchg.h"
#include "platform/win/msgbox.h"

namespace {

constexpr Am_Slot_Key kCnvBtnObj = 4400;
constexpr Am_Slot_Key kCnvBtnKnob = 4401;
constexpr Am_Slot_Key kLtrBtnObj = 4500;
constexpr Am_Slot_Key kLtrBtnKnob = 4501;

constexpr std::size_t kAuxMessageLength = 14;

const char kListPointerTooLarge[] = "Ошибка: Указатель списка ссылок превышает 256";
const char kKnobRecommendation[] =
    "Рекомендуется, чтобы ручка управления для конвенциональной связи и транкинга JX\n"
    "была запрограммирована на одну и ту же функцию. Текущие настройки не соответствуют этой рекомендации.";

Am_Value_List One(const Am_Value& value)
{
    Am_Value_List list;
    list.Add(value, Am_TAIL);
    return list;
}

// A null transform yields key 0 here and in DbKey. The index i picks among several codeplug keys
// of one transform, as unpackOptionBoardCfgIndex does for its index and flag.
unsigned CgKey(const cgDbXchgTransform* xform, std::size_t i = 0) { return xform ? xform->GetCgKey(i) : 0; }
Am_Slot_Key DbKey(const cgDbXchgTransform* xform) { return xform ? xform->GetDbKey() : 0; }

// Looks up the database field that the transform names inside the object. A failed lookup is
// logged and gives an invalid object, so every caller tests Valid() first and answers with an
// empty list instead of a value.
Am_Object Field(const cgDbXchgTransform* xform, const Am_Object& object)
{
    Am_Object field = object.Valid() ? object.Get_Object(DbKey(xform)) : Am_Object();
    if (!field.Valid())
        win::Log("transfer: " + (xform ? xform->GetPackName() : std::string()) + " finds no field " +
                 std::to_string(DbKey(xform)));
    return field;
}

// Takes the index from the list description when the field has one, and otherwise falls back to
// the raw index slot.
int ListIndexOf(const Am_Object& field)
{
    CDbListInfo list(field);
    return list.Valid() ? list.GetIndex() : field.Get(SLOT_LIST_INDEX).AsInt();
}

// A pack of an int computed from the list index of the field of `object`.
template <typename F>
Am_Value_List PackIndex(const cgDbXchgTransform* xform, const Am_Object& object, F f)
{
    const Am_Object field = Field(xform, object);
    if (!field.Valid())
        return Am_Value_List();
    return One(Am_Value(static_cast<int>(f(ListIndexOf(field)))));
}

// Cuts the text first, then adds shift to each byte within from..to, both ends included. The
// result is never longer than the input, and an empty text comes back as it is.
std::string MapBytes(const std::string& text, std::size_t limit, unsigned char from, unsigned char to, int shift)
{
    if (text.empty())
        return text;
    std::string out = text.substr(0, limit);
    for (char& c : out) {
        // Plain char may be signed, in which case 0xC0 would compare as a negative number and miss
        // the range, so the test is made on the unsigned value.
        const unsigned char b = static_cast<unsigned char>(c);
        if (b >= from && b <= to)
            c = static_cast<char>(b + shift);
    }
    return out;
}

std::size_t AliasLimit() { return static_cast<std::size_t>(GetModelMaxAliasLen()); }

Am_Object Root() { return dbGetPathMap().GetRoot(); }

} // namespace

std::string CyrillicAliasToRadio(const std::string& text, std::size_t limit)
{
    // Moves 0xC1 to 0x81, for example. The cp1251 small letters а..я start at 0xE0, just above the
    // range, and pass unchanged.
    return MapBytes(text, limit, 0xC0, 0xDF, -0x40);
}

std::string CyrillicAliasFromRadio(const std::string& text, std::size_t limit)
{
    return MapBytes(text, limit, 0x80, 0x9F, 0x40);
}

// ---- Off and unlimited texts

namespace {
// The field receives either a string or a long, and that type is what TextAsCode later relies on
// to tell the special code from a number.
Am_Value_List TextOrLong(const CcgUpEntry* entry, const cgDbXchgTransform* xform, int code, const char* text)
{
    const int v = GetCgFieldValue(CgKey(xform), entry);
    if (v == code)
        return One(Am_Value(text));
    return One(Am_Value(static_cast<long>(v)));
}

Am_Value_List TextAsCode(const cgDbXchgTransform* xform, const Am_Object& first, int code)
{
    const Am_Object field = Field(xform, first);
    if (!field.Valid())
        return Am_Value_List();
    const Am_Value value = field.Get(SLOT_VALUE);
    // Any string packs as the special code, whatever its wording. With code 255, a text gives 255
    // and the number 40 gives 40.
    return One(Am_Value(value.IsString() ? code : value.AsInt()));
}
} // namespace

TAVIK_UNPACK_FN(UnpackDisabledForZeroCustomRange) { return TextOrLong(entry, xform, 0, kRangeOffText); }
TAVIK_UNPACK_FN(UnpackZeroToInfinite) { return TextOrLong(entry, xform, 0, kRangeUnlimitedText); }
TAVIK_UNPACK_FN(UnpackInfiniteFor255CustomRange) { return TextOrLong(entry, xform, 255, kRangeUnlimitedText); }
// Serves both texts that stand for zero, off and unlimited, because the wording is not examined.
TAVIK_PACK_FN(PackStrForZeroCustomRange) { return TextAsCode(xform, first, 0); }
TAVIK_PACK_FN(PackStrFor255CustomRange) { return TextAsCode(xform, first, 255); }

// ---- References and special codes

namespace {
// List indexes count from 1 and entry 1 is the none, so the record stored as 0 sits at index 2. A
// stored 4 loads as 6 and packs back as 4; 255 loads as 1 and packs back as 255.
int NoneOrPlusTwo(int v) { return v == 255 ? 1 : v + 2; }
int NoneOrMinusTwo(int index) { return index == 1 ? 255 : index - 2; }
} // namespace

TAVIK_UNPACK_FN(UnpackRefToCnvPer) { return One(Am_Value(NoneOrPlusTwo(GetCgFieldValue(CgKey(xform), entry)))); }
TAVIK_UNPACK_FN(UnpackToneTag) { return One(Am_Value(NoneOrPlusTwo(GetCgFieldValue(CgKey(xform), entry)))); }

TAVIK_UNPACK_FN(unpackList_Index1ForCP255)
{
    return One(Am_Value(NoneOrPlusTwo(GetCgFieldValueChecked(CgKey(xform), entry))));
}

namespace {
// A list whose first entry is its none (stored as 255) and whose others are
// the records (stored from 0): nothing chosen goes by the one rule, refused
// by name where the list applies.
Am_Value_List PackNoneOrRecord(const cgDbXchgTransform* xform, const Am_Object& object)
{
    const Am_Object field = Field(xform, object);
    if (!field.Valid())
        return Am_Value_List();
    const int index = ListIndexOf(field);
    // Index 0 means nothing is selected and must not reach NoneOrMinusTwo, which would turn it
    // into -2.
    if (index == 0)
        return PackChosenCode(field, 0, object, CgKey(xform));
    return One(Am_Value(NoneOrMinusTwo(index)));
}
} // namespace

TAVIK_PACK_FN(PackRefToCnvPer) { return PackNoneOrRecord(xform, first); }
TAVIK_PACK_FN(PackToneTag) { return PackNoneOrRecord(xform, first); }

TAVIK_PACK_FN(packList_Index1ForCP255)
{
    const Am_Object field = Field(xform, first);
    if (!field.Valid())
        return Am_Value_List();
    const int index = field.Get(SLOT_LIST_INDEX).AsInt();
    // Starts as none, so a field that does not apply, an empty selection (0) and the none entry
    // (1) all end as 255 without a branch of their own.
    int code = 255;
    if (IsFieldApplicable(field) && index > 1) {
        // A record past the 255th has no code: written as none it would lose
        // the choice, so the pack is refused by name with the others.
        if (index > 256) {
            CudcRefusal refusal = CudcRefusal::Because(first, CgKey(xform), kListPointerTooLarge);
            refusal.type = MB_OK | MB_ICONERROR;
            udcRefuse(refusal);
            return Am_Value_List();
        }
        // Index 2 gives 0 and index 256 gives 254, the highest code left; 257 would give 255 and
        // read back as none.
        code = index - 2;
    }
    return One(Am_Value(code));
}

TAVIK_UNPACK_FN(unpackListIndexOrDisabledFor255)
{
    const int v = GetCgFieldValueChecked(CgKey(xform), entry);
    // The shift is one here, not two: code 3 loads as index 4, and packListIndexOr255ForDisabled
    // turns 4 back into 3.
    return One(Am_Value(v == 255 ? 1 : v + 1));
}

TAVIK_PACK_FN(packListIndexOr255ForDisabled)
{
    // The field is looked up in the second object, unlike the reference packs above, which use the
    // first. A transform that uses this function must therefore supply the list's owner as its
    // second object.
    return PackIndex(xform, second, [](int index) { return index == 1 ? 255 : index - 1; });
}

TAVIK_UNPACK_FN(unpackListIndex1ForZero)
{
    const int v = GetCgFieldValueChecked(CgKey(xform), entry);
    // Codes 0 and 1 both select the first entry. packListIndex writes the index as it stands, so a
    // 0 loaded here is packed by it as 1.
    return One(Am_Value(v == 0 ? 1 : v));
}

TAVIK_PACK_FN(packListIndex)
{
    return PackIndex(xform, second, [](int index) { return index; });
}

TAVIK_UNPACK_FN(unpackOptionBoardCfgIndex)
{
    const int index = GetCgFieldValueChecked(CgKey(xform, 0), entry);
    const int enabled = GetCgFieldValueChecked(CgKey(xform, 1), entry);
    // The flag outranks the index: flag 0 with index 3 gives the off text, while flag 1 with index
    // 3 gives 4. The off case is a string and the other an int, so a reader of the field must
    // expect both types.
    if (enabled == 0 || index == 255 || index == 254)
        return One(Am_Value(kRangeOffText));
    return One(Am_Value(index + 1));
}

// ---- Rotary knob

namespace {

// The ways in which knob codes map to list indexes. Pack and unpack both switch on
// CurrentKnobPlan, so a new plan needs a case in each; the same index stands for different codes
// under different plans.
enum class KnobPlan { FixedZone, HomeChannel, ListedLatAm, Plain };

KnobPlan CurrentKnobPlan()
{
    const ModelCaps& caps = CurrentModelCaps();
    // The order of the tests matters: a model with the fixed-zone capability takes that plan even
    // if it also has LTR and a display. The listed models are told apart only within the LTR
    // branch.
    if (caps.fixedZoneCapable != 0)
        return KnobPlan::FixedZone;
    if (caps.ltrCapable != 0 && ModelHasDisplay())
        return ModelIsListedLatAm() ? KnobPlan::ListedLatAm : KnobPlan::HomeChannel;
    return KnobPlan::Plain;
}

// The chosen knob function of a button object of the document's root, as text.
std::string KnobText(const Am_Object& root, Am_Slot_Key objectKey, Am_Slot_Key knobKey)
{
    // Without a root the text is empty, so two knobs looked up this way compare as equal and raise
    // no message.
    if (!root.Valid())
        return std::string();
    return root.Get_Part(objectKey).Get_Object(knobKey).Get(SLOT_VALUE).AsString();
}

} // namespace

TAVIK_PACK_FN(packRotaryBtn)
{
    const Am_Object field = Field(xform, first);
    if (!field.Valid())
        return Am_Value_List();
    const int index = ListIndexOf(field);
    // The index itself is the starting code; the plans below replace it where their codes differ
    // from the list order.
    int code = index;
    switch (CurrentKnobPlan()) {
    case KnobPlan::FixedZone:
        // Two codes are written, 1 for the first entry and 3 for any other index. unpackRotaryBtn
        // reads every code but 1 as index 2, so 3 finds its entry again.
        code = index == 1 ? 1 : 3;
        break;
    case KnobPlan::HomeChannel: {
        // The first entry is written as 4 and any other as 2. The unpack takes 1 as well as 4 for
        // the first entry, so a stored 1 is packed back as 4.
        code = index == 1 ? 4 : 2;
        // The knobs are compared during the pack of the LTR knob alone, so packing the
        // conventional one does not repeat the message. It is advice only: the code is returned
        // whether or not the texts agree.
        if (DbKey(xform) == kLtrBtnKnob) {
            const Am_Object root = Root();
            if (KnobText(root, kLtrBtnObj, kLtrBtnKnob) != KnobText(root, kCnvBtnObj, kCnvBtnKnob))
                win::MessageBox(kKnobRecommendation, {}, MB_OK);
        }
        break;
    }
    case KnobPlan::ListedLatAm:
    case KnobPlan::Plain:
        code = index == 1 ? 1 : index;
        break;
    }
    return One(Am_Value(code));
}

TAVIK_UNPACK_FN(unpackRotaryBtn)
{
    const int code = GetCgFieldValueChecked(CgKey(xform), entry);
    int index = code;
    // Must use the same plan as the pack did. Code 2, for example, loads as index 2 under
    // HomeChannel and Plain but as index 1 under ListedLatAm.
    switch (CurrentKnobPlan()) {
    case KnobPlan::FixedZone:
        index = code == 1 ? 1 : 2;
        break;
    case KnobPlan::HomeChannel:
        index = (code == 1 || code == 4) ? 1 : 2;
        break;
    case KnobPlan::ListedLatAm:
        index = 1;
        break;
    case KnobPlan::Plain:
        index = code == 1 ? 1 : code;
        break;
    }
    return One(Am_Value(index));
}

// ---- Alias texts

namespace {
Am_Value_List PackAlias(const cgDbXchgTransform* xform, const Am_Object& first, std::size_t limit)
{
    const Am_Object field = Field(xform, first);
    if (!field.Valid())
        return Am_Value_List();
    // The field found above serves only as a check that it exists; the text is read from the
    // owning object by key. The limit is applied before the bytes are recoded, which keeps the
    // length the same.
    return One(Am_Value(Am_String(CyrillicAliasToRadio(GetSlotString(DbKey(xform), first).str(), limit))));
}

Am_Value_List UnpackAlias(const CcgUpEntry* entry, const cgDbXchgTransform* xform, std::size_t limit)
{
    return One(Am_Value(Am_String(CyrillicAliasFromRadio(GetCgStrFieldValue(CgKey(xform), entry), limit))));
}
} // namespace

TAVIK_PACK_FN(PackStringForRussianSupportAlias) { return PackAlias(xform, first, AliasLimit()); }
TAVIK_UNPACK_FN(UnpackStringForRussianSupportAlias) { return UnpackAlias(entry, xform, AliasLimit()); }
TAVIK_PACK_FN(PackAuxOnOffMsgForRussian) { return PackAlias(xform, first, kAuxMessageLength); }
TAVIK_UNPACK_FN(UnpackAuxOnOffMsgForRussian) { return UnpackAlias(entry, xform, kAuxMessageLength); }

namespace {
// Both write the text the field holds whether or not it applies (a radio
// without a display still keeps its aliases), so a text the user did not
// change keeps its stored bytes, those after a zero included.
const udcValuePacks kAliasPacks{PackStringForRussianSupportAlias, PackAuxOnOffMsgForRussian};
} // namespace

// ---- Record-set routines

namespace {

// Calls f(childRecord) for every child record of every parent record, in
// order; stops when f answers false.
template <typename F>
void ForEachChild(const CDbRecSet& parents, Am_Slot_Key childSetKey, F f)
{
    const int n = parents.GetNumberOfRecords();
    for (int i = 1; i <= n; ++i) {
        const CDbRecSet children(parents.GetRecord(i).Get_Object(childSetKey));
        // A parent without a child set is passed over and uses up no flat record: parents with 2,
        // no and 3 children take flat records 1 to 5.
        if (!children.Valid())
            continue;
        const int m = children.GetNumberOfRecords();
        for (int j = 1; j <= m; ++j)
            if (!f(children.GetRecord(j)))
                return;
    }
}

} // namespace

void CopyFlatAliasesToChildRecs(Am_Slot_Key parentSetKey, Am_Slot_Key childSetKey, Am_Slot_Key childAliasKey,
                                Am_Slot_Key flatSetKey, Am_Slot_Key flatAliasKey)
{
    const Am_Object root = Root();
    const CDbRecSet flat(root.Get_Part(flatSetKey));
    const CDbRecSet parents(root.Get_Part(parentSetKey));
    // An empty flat set returns here too, so the children keep the aliases they have.
    if (!flat.Valid() || !parents.Valid() || flat.GetNumberOfRecords() == 0)
        return;
    const bool russian = CurrentModelCaps().russianSupport != 0;
    const int flatCount = flat.GetNumberOfRecords();
    // Position is the only link between a flat record and its child. Both copy routines count
    // through ForEachChild, and a change of order in one would hand aliases to the wrong children.
    int next = 1;
    ForEachChild(parents, childSetKey, [&](const Am_Object& child) {
        if (next > flatCount)
            return false;
        std::string text = flat.GetRecord(next).Get_Object(flatAliasKey).Get(SLOT_VALUE).AsString();
        // Without Russian support the text is copied as stored, neither cut nor recoded.
        if (russian && !text.empty())
            text = CyrillicAliasFromRadio(text, AliasLimit());
        child.Get_Object(childAliasKey).Set(SLOT_VALUE, Am_Value(text));
        ++next;
        return true;
    });
}

void CopyChildAliasesToFlatRecs(Am_Slot_Key parentSetKey, Am_Slot_Key childSetKey, Am_Slot_Key childAliasKey,
                                Am_Slot_Key flatSetKey, Am_Slot_Key flatAliasKey)
{
    const Am_Object root = Root();
    const CDbRecSet flat(root.Get_Part(flatSetKey));
    const CDbRecSet parents(root.Get_Part(parentSetKey));
    if (!flat.Valid() || !parents.Valid())
        return;

    int children = 0;
    // The first pass only counts, because the flat set must have its final length before the
    // second pass writes into it.
    ForEachChild(parents, childSetKey, [&](const Am_Object&) {
        ++children;
        return true;
    });

    int target = children;
    // With 200 children and a maximum of 190, the log reports 10 aliases left out and the target
    // becomes 190.
    if (target > flat.GetMaxRecords()) {
        win::Log("transfer: " + std::to_string(children - flat.GetMaxRecords()) + " aliases of set " +
                 std::to_string(childSetKey) + " do not fit the " + std::to_string(flat.GetMaxRecords()) +
                 " records of set " + std::to_string(flatSetKey));
        target = flat.GetMaxRecords();
    }
    if (target < flat.GetMinRecords())
        target = flat.GetMinRecords();
    // Only the difference is added or removed, at the end. With 10 records and a target of 7,
    // three records are deleted starting at record 8, and records 1 to 7 stay in place.
    const int present = flat.GetNumberOfRecords();
    if (present < target)
        flat.AddRecordsAtEnd(target - present);
    else if (present > target)
        flat.DeleteRecords(target + 1, present - target);

    const bool russian = CurrentModelCaps().russianSupport != 0;
    // Counted again after the resize, so both loops below are bounded by the records the set
    // really holds and not by the target.
    const int count = flat.GetNumberOfRecords();
    int next = 1;
    ForEachChild(parents, childSetKey, [&](const Am_Object& child) {
        if (next > count)
            return false;
        const Am_Object alias = child.Get_Object(childAliasKey);
        std::string text = alias.Get(SLOT_VALUE).AsString();
        if (russian && !text.empty())
            text = CyrillicAliasToRadio(text, AliasLimit());
        const Am_Object copy = flat.GetRecord(next).Get_Object(flatAliasKey);
        copy.Set(SLOT_VALUE, Am_Value(text));
        dbNoteCopiedFrom(copy, alias);
        ++next;
        return true;
    });
    // Clears what an earlier copy may have left in the records beyond the last child; next still
    // points at the first of them.
    for (; next <= count; ++next)
        flat.GetRecord(next).Get_Object(flatAliasKey).Set(SLOT_VALUE, Am_Value(std::string()));
}

void SetCnvPerListIndexFromNumber(Am_Slot_Key setKey, Am_Slot_Key listFieldKey, Am_Slot_Key numberFieldKey)
{
    const CDbRecSet set(Root().Get_Part(setKey));
    if (!set.Valid())
        return;
    const int n = set.GetNumberOfRecords();
    for (int i = 1; i <= n; ++i) {
        const Am_Object record = set.GetRecord(i);
        const int number = record.Get_Object(numberFieldKey).Get(SLOT_VALUE).AsInt();
        std::string text;
        // Stored numbers count from 0 and the display texts from 1, so 0 looks for
        // "Конвенциональн-1". For 255 the list's declared none is used, or an empty text if it
        // declares none.
        if (number == 255)
            text = DeclaredNone(listFieldKey) ? DeclaredNone(listFieldKey) : "";
        else
            FormatIntegers("Конвенциональн-%d", {number + 1}, text);
        const Am_Object field = record.Get_Object(listFieldKey);
        const CDbListInfo list(field);
        // The entry is found by its text, not computed from the number, so the result does not
        // depend on where the entry stands in the list.
        const int index = list.Valid() ? list.GetIndexForValue(Am_Value(text), false, true) : 0;
        field.Set(SLOT_LIST_INDEX, Am_Value(index));
    }
}
