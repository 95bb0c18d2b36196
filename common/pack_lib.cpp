// The shared pack and unpack library.
#include "common/pack_lib.h"

#include "common/formula_install.h"

#include "platform/db/db_user_set.h"
#include "platform/udc/udc_xchg.h"
#include "platform/win/msgbox.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Moves single values between the fields of an unpacked codeplug entry and the fields of database
// objects. A transfer function takes its codeplug key, database key and parameter from the
// registration it is given, reads through the small readers here, and wraps its result in a
// one-value list. Unpack functions either abandon the unpack on an absent codeplug field or read
// it as 0, depending on which reader they call. Pack functions answer an empty list when the
// database field is missing, and list and reference choices end in PackChosenCode, which alone
// decides what happens when nothing is chosen.
const CcgUpField* FindField(unsigned key, const CcgUpEntry* entry)
{
    return entry ? entry->GetField(key) : nullptr;
}

// The type of the value passed in becomes the type of the result, so the casts at the call sites
// to int, long or double are part of what each function delivers and must not be dropped.
Am_Value_List One(const Am_Value& value)
{
    Am_Value_List list;
    list.Add(value, Am_TAIL);
    return list;
}

// The registration's parameter as a positive scale; 0 is taken as 1.
long Scale(const cgDbXchgTransform* xform)
{
    // A null registration is handled like a parameter of 0. Answering 1 keeps the functions that
    // divide by the scale from dividing by zero, but it also means that the adding functions then
    // add 1, not 0.
    const CudcXchgParam p = xform ? xform->GetParam() : 0;
    if (p == 0) {
        win::Log("pack library: a scaling registration with parameter 0, taken as 1");
        return 1;
    }
    return static_cast<long>(p);
}

unsigned CgKey(const cgDbXchgTransform* xform) { return xform ? xform->GetCgKey() : 0; }
Am_Slot_Key DbKey(const cgDbXchgTransform* xform) { return xform ? xform->GetDbKey() : 0; }

// The database field of a pack function; logs a registration that names a
// field the object does not have.
Am_Object PackField(const cgDbXchgTransform* xform, const Am_Object& object)
{
    // An invalid object and a missing field end the same way, as an invalid field plus a log line,
    // so callers only have to test the returned object.
    Am_Object field = object.Valid() ? object.Get_Object(DbKey(xform)) : Am_Object();
    if (!field.Valid())
        win::Log("pack library: " + (xform ? xform->GetPackName() : std::string()) + " finds no field " +
                 std::to_string(DbKey(xform)));
    return field;
}

int ListIndexOf(const Am_Object& field)
{
    // The index counts from 1, with 0 for nothing chosen. A field that is no valid list info is
    // read directly through its index slot.
    CDbListInfo list(field);
    if (list.Valid())
        return list.GetIndex();
    return field.Get(SLOT_LIST_INDEX).AsInt();
}

// The zero-based code of the entry chosen in the list or reference of the
// pack function's field, by the rule of PackChosenCode.
Am_Value_List PackChosenEntry(const cgDbXchgTransform* xform, const Am_Object& object)
{
    const Am_Object field = PackField(xform, object);
    if (!field.Valid())
        return Am_Value_List();
    return PackChosenCode(field, ListIndexOf(field), object, CgKey(xform));
}

// The value (slot 908) of the pack function's field; false when the field
// is missing.
bool PackValue(const cgDbXchgTransform* xform, const Am_Object& object, Am_Value& value, Am_Object* fieldOut = nullptr)
{
    // On false neither value nor fieldOut has been written, so callers must return before using
    // them.
    const Am_Object field = PackField(xform, object);
    if (!field.Valid())
        return false;
    value = field.Get(SLOT_VALUE);
    if (fieldOut)
        *fieldOut = field;
    return true;
}

} // namespace

Am_Value_List PackChosenCode(const Am_Object& field, int index, const Am_Object& record, unsigned cgKey)
{
    // Index 3 gives code 2. Anything below 1, negative indexes included, goes on to the rules for
    // nothing chosen.
    if (index >= 1)
        return One(Am_Value(index - 1));
    // Only a valid slot that says false exempts the field; a slot without a valid value counts as
    // applying and can still lead to a refusal.
    const Am_Value applies = field.Get(SLOT_APPLICABLE);
    if (applies.Valid() && !applies.AsBool())
        return One(Am_Value(0));
    // A reference into a set with no records offers nothing else to choose:
    // it goes out as 0, as it always has.
    const CDbRecRefIndex ref(CDbRecRefIndex::Is(field) ? field : field.Get_Object(SLOT_REC_REF_INDEX));
    // A reference whose record set is not valid is not taken for an empty one and goes on to the
    // refusal.
    if (ref.Valid() && ref.GetRecSet().Valid() && ref.GetRecSet().GetNumberOfRecords() == 0)
        return One(Am_Value(0));
    // The refusal has to come last, after the two cases that may go out as 0. The empty list tells
    // the calling pack function that there is no value.
    udcRefuse(CudcRefusal::NothingChosen(record, cgKey));
    return Am_Value_List();
}

std::string NothingChosenText(unsigned cgKey, const Am_Object& record)
{
    // Builds the same refusal object that PackChosenCode raises, so the text here and the message
    // of a refused pack cannot drift apart.
    return udcRefusalText(CudcRefusal::NothingChosen(record, cgKey));
}

bool RefuseLostReference(const cgDbXchgTransform* xform, const Am_Object& record)
{
    // The registration names the field that holds the code, while the user's choice sits in
    // another field, the shown one. A code field with no declared reference is never refused here.
    const RecordReference* declared = FindReferenceOfCode(DbKey(xform));
    const Am_Object shown = declared && record.Valid() ? record.Get_Object(declared->shown) : Am_Object();
    if (!shown.Valid())
        return false;
    // The user's edit left nothing chosen (a choice another edit made
    // impossible): the same as a record lost.
    const bool emptied = CDbListInfo::Is(shown) && !RecRefOf(shown).Valid() &&
                         shown.Get(SLOT_LIST_INDEX).AsInt() == 0 && IsFieldApplicable(shown) && dbIsSetByUser(shown) &&
                         shown.Get(SLOT_VALUE).AsString().empty();
    // Every part of the emptied test is needed: an unset field that the user did not touch keeps
    // the code from the load, and is refused only if its reference lost its record.
    if (!emptied && !ReferenceLostItsRecord(shown))
        return false;
    // Called for its refusal; the returned list is dropped, and true tells the caller to answer
    // with an empty list of its own.
    PackChosenCode(shown, 0, record, CgKey(xform));
    return true;
}

TAVIK_PACK_FN(PackReferenceCode)
{
    // In a child block the second object is the child record and holds the field; otherwise the
    // first object does.
    const Am_Object& record = second.Valid() ? second : first;
    const Am_Object code = PackField(xform, record);
    // The lost reference is checked before the code is read, because the code field may still hold
    // a number worked out for a record that is gone.
    if (!code.Valid() || RefuseLostReference(xform, record))
        return Am_Value_List();
    const int value = code.Get(SLOT_VALUE).AsInt();
    // No code worked out: the reference has nothing chosen, which the one
    // rule refuses by name where it applies.
    if (value < 0) {
        const RecordReference* declared = FindReferenceOfCode(DbKey(xform));
        const Am_Object shown = declared ? record.Get_Object(declared->shown) : Am_Object();
        if (shown.Valid() && ListIndexOf(shown) == 0)
            return PackChosenCode(shown, 0, record, CgKey(xform));
    }
    // The parameter is read directly and not through Scale, because 0 here means that nothing is
    // subtracted. With parameter 1 a code of 5 goes out as 4, while 0 stays 0 and does not become
    // -1.
    const int less = xform ? static_cast<int>(xform->GetParam()) : 0;
    return One(Am_Value(value > 0 ? value - less : value));
}

// ---- Codeplug-side readers

int GetCgFieldValueChecked(unsigned key, const CcgUpEntry* entry)
{
    // The abort has to leave this function, since the field is dereferenced right after it.
    const CcgUpField* field = FindField(key, entry);
    if (field == nullptr)
        udcAbortUnpackMissingField(key);
    return field->GetData();
}

int GetCgFieldValueChecked(const CcgUpEntry* entry, const cgDbXchgTransform* xform)
{
    return GetCgFieldValueChecked(CgKey(xform), entry);
}

int GetCgFieldValue(unsigned key, const CcgUpEntry* entry)
{
    // An absent field cannot be told from a stored 0 here; use GetCgFieldValueChecked where the
    // difference matters.
    const CcgUpField* field = FindField(key, entry);
    return field ? field->GetData() : 0;
}

void NoteStoredCodesReadAsValues(const CcgUpStdBlock& block, const CDbRecSet& set, Am_Slot_Key childKey,
                                 std::initializer_list<StoredCodeRead> codes)
{
    if (!set.Valid())
        return;
    // Compares the raw stored code with each listed one and notes a match on the database field of
    // the same record. Pairs with no entry or no valid record are skipped.
    auto note = [&](const CcgUpEntry* entry, const Am_Object& record) {
        if (!entry || !record.Valid())
            return;
        for (const StoredCodeRead& c : codes)
            if (GetCgFieldValue(c.key, entry) == c.code)
                dbNoteStoredCode(record.Get_Object(c.field), c.code);
    };
    const int records = set.GetNumberOfRecords();
    if (childKey == 0) {
        // Entries count from 0 and records from 1, so entry 0 belongs to record 1. The loop stops
        // at the shorter of the two, leaving surplus entries or records alone.
        for (int i = 0; i < records && static_cast<std::size_t>(i) < block.GetNumEntries(); ++i)
            note(block.GetEntry(static_cast<std::size_t>(i)), set.GetRecord(i + 1));
        return;
    }
    // Rows pair with parent records, and the entries of a row with that record's children. With
    // two children and a row of three entries, the third entry is ignored; a record without a
    // valid child set is passed over.
    for (int r = 0; r < records && static_cast<std::size_t>(r) < block.GetNumRows(); ++r) {
        const CDbRecSet children(set.GetRecord(r + 1).Get_Part(childKey));
        const std::size_t n = block.GetRowEntryCount(static_cast<std::size_t>(r));
        for (int c = 0; children.Valid() && c < children.GetNumberOfRecords() && static_cast<std::size_t>(c) < n; ++c)
            note(block.GetRowEntry(static_cast<std::size_t>(r), static_cast<std::size_t>(c)), children.GetRecord(c + 1));
    }
}

int GetCgFieldValuePlus(unsigned key, const CcgUpEntry* entry, int n) { return GetCgFieldValue(key, entry) + n; }
int GetCgFieldValueMinus(unsigned key, const CcgUpEntry* entry, int n) { return GetCgFieldValue(key, entry) - n; }
int GetCgFieldValueTimes(unsigned key, const CcgUpEntry* entry, int n) { return GetCgFieldValue(key, entry) * n; }

double GetCgFieldValueDividedAsDouble(unsigned key, const CcgUpEntry* entry, int n)
{
    // Both operands are converted before dividing, which keeps the fraction: 5 by 2 is 2.5.
    return static_cast<double>(GetCgFieldValue(key, entry)) / static_cast<double>(n == 0 ? 1 : n);
}

unsigned char GetCgCharFieldValue(unsigned key, const CcgUpEntry* entry)
{
    // Only the low eight bits survive, so 0x141 reads as 0x41.
    return static_cast<unsigned char>(GetCgFieldValue(key, entry) & 0xFF);
}

std::string GetCgStrFieldValue(unsigned key, const CcgUpEntry* entry)
{
    // The kind must be tested before the cast, because a numeric field is not a CcgStrField and
    // must not be read as one.
    const CcgUpField* field = FindField(key, entry);
    if (field == nullptr || field->GetKind() != CcgFieldLayout::kString)
        return std::string();
    return static_cast<const CcgStrField*>(field)->GetValue();
}

// ---- Database-side readers

namespace {
Am_Value SlotValue(Am_Slot_Key key, const Am_Object& object)
{
    // An invalid object gives a default value, which the typed readers below then convert like any
    // other.
    if (!object.Valid())
        return Am_Value();
    return object.Get_Object(key).Get(SLOT_VALUE);
}
} // namespace

char GetSlotChar(Am_Slot_Key key, const Am_Object& object)
{
    // A text gives its first character, or the null character when it is empty; other values are
    // converted directly.
    const Am_Value v = SlotValue(key, object);
    if (v.IsString())
        return v.Text().empty() ? '\0' : v.Text()[0];
    return v.AsChar();
}

long GetSlotLong(Am_Slot_Key key, const Am_Object& object) { return SlotValue(key, object).AsLong(); }
double GetSlotDouble(Am_Slot_Key key, const Am_Object& object) { return SlotValue(key, object).AsDouble(); }
Am_String GetSlotString(Am_Slot_Key key, const Am_Object& object) { return SlotValue(key, object).AsAmString(); }
long GetSlotLongPlus(Am_Slot_Key key, const Am_Object& object, long n) { return GetSlotLong(key, object) + n; }
long GetSlotLongMinus(Am_Slot_Key key, const Am_Object& object, long n) { return GetSlotLong(key, object) - n; }
long GetSlotLongTimes(Am_Slot_Key key, const Am_Object& object, long n) { return GetSlotLong(key, object) * n; }

long GetSlotLongDivided(Am_Slot_Key key, const Am_Object& object, long n)
{
    // Integer division drops the remainder: 7 by 2 is 3.
    return GetSlotLong(key, object) / (n == 0 ? 1 : n);
}

bool IsFieldApplicable(const Am_Object& field) { return field.Get(SLOT_APPLICABLE).AsBool(); }

long long ScaleDoubleToInteger(double value, double scale)
{
    // Infinity and NaN have no integer form, and converting them would be undefined, so they give
    // 0.
    const double product = value * scale;
    if (!std::isfinite(product))
        return 0;
    // In binary 0.29 x 100 comes out just below 29; the nearest integer is 29 and the gap is far
    // inside the tolerance, so the result is 29. For 7.55 x 10 the gap to the nearest integer is
    // about a half, so the product is cut to 75. The tolerance grows with the size of the product,
    // as rounding errors do.
    const double nearest = std::nearbyint(product);
    // A product off an integer only by the rounding of binary fractions is
    // that integer; any other product goes toward zero.
    const double tolerance = 1e-6 * std::max(1.0, std::fabs(nearest));
    const double whole = std::fabs(product - nearest) <= tolerance ? nearest : std::trunc(product);
    constexpr double kMax = static_cast<double>(std::numeric_limits<long long>::max());
    // The largest long long rounds up to 2^63 as a double, which no longer fits, so equality must
    // be rejected too. Out-of-range products give 0.
    if (whole >= kMax || whole <= -kMax)
        return 0;
    return static_cast<long long>(whole);
}

// ---- List index and zero-based code

TAVIK_UNPACK_FN(unpackRecCgValToIndex)
{
    // Code 0 becomes index 1, since index 0 is kept for nothing chosen. An absent field abandons
    // the unpack.
    return One(Am_Value(GetCgFieldValueChecked(CgKey(xform), entry) + 1));
}

TAVIK_UNPACK_FN(unpackNRecCgValToIndex)
{
    return One(Am_Value(GetCgFieldValueChecked(CgKey(xform), entry) + 1));
}

// Unlike the two functions above, an absent field reads as 0 here and selects index 1.
TAVIK_UNPACK_FN(UnpackIntInc) { return One(Am_Value(GetCgFieldValue(CgKey(xform), entry) + 1)); }

TAVIK_PACK_FN(packRecCgValFromIndex) { return PackChosenEntry(xform, first); }

TAVIK_PACK_FN(packNRecCgValFromIndex) { return PackChosenEntry(xform, first); }

// The field is looked up in the second object, the child record, which is also the record a
// refusal names.
TAVIK_PACK_FN(packChildRecCgValFromIndex) { return PackChosenEntry(xform, second); }

TAVIK_PACK_FN(packRecCgValFromZoneIndex) { return PackChosenEntry(xform, first); }

TAVIK_PACK_FN(packIndexMinusOne) { return PackChosenEntry(xform, first); }

TAVIK_PACK_FN(PackListToIndex)
{
    const Am_Object field = PackField(xform, first);
    if (!field.Valid())
        return Am_Value_List();
    // The limit applies to the code, not the index: in a field that does not apply, index 256
    // still goes out as 255, and index 257 goes out as 0.
    const int index = ListIndexOf(field);
    // A list that does not apply goes out as a code of one byte.
    if (!IsFieldApplicable(field) && index - 1 > 255)
        return One(Am_Value(0));
    return PackChosenCode(field, index, first, CgKey(xform));
}

namespace {
// It stores the entry chosen: a field registered with it requires a choice.
const udcChoicePacks kChoicePacks{PackListToIndex};
} // namespace

TAVIK_PACK_FN(PackZeroForListInfoIfNonapplicable)
{
    const Am_Object field = PackField(xform, first);
    if (!field.Valid())
        return Am_Value_List();
    // Here the chosen entry is discarded whenever the field does not apply, whereas
    // PackListToIndex keeps it up to code 255.
    if (!IsFieldApplicable(field))
        return One(Am_Value(0));
    return PackChosenCode(field, ListIndexOf(field), first, CgKey(xform));
}

TAVIK_UNPACK_FN(unpackCpNumberPlusOneAndStoreValue)
{
    // The checked read comes first, so an absent field leaves the variable untouched. A code of 4
    // stores 5. The registration carries the variable's address, so the variable must outlive it.
    const int number = GetCgFieldValueChecked(CgKey(xform), entry) + 1;
    if (int* target = xform ? xform->GetParamAsPointer<int>() : nullptr)
        *target = number;
    else
        win::Log("pack library: unpackCpNumberPlusOneAndStoreValue registered without a variable");
    return One(Am_Value(1));
}

// ---- Plain values and constants

TAVIK_UNPACK_FN(UnpackInt) { return One(Am_Value(GetCgFieldValue(CgKey(xform), entry))); }

TAVIK_UNPACK_FN(UnpackBool) { return One(Am_Value(GetCgFieldValue(CgKey(xform), entry) != 0)); }

TAVIK_UNPACK_FN(UnpackString) { return One(Am_Value(Am_String(GetCgStrFieldValue(CgKey(xform), entry)))); }

TAVIK_PACK_FN(PackZeroForBoolIfNonapplicable)
{
    Am_Value value;
    Am_Object field;
    if (!PackValue(xform, first, value, &field))
        return Am_Value_List();
    // The result stays a bool; packZeroForNonApplBool makes the same decision but delivers an int.
    return One(Am_Value(IsFieldApplicable(field) ? value.AsBool() : false));
}

TAVIK_PACK_FN(packZeroForNonApplBool)
{
    Am_Value value;
    Am_Object field;
    if (!PackValue(xform, first, value, &field))
        return Am_Value_List();
    return One(Am_Value(IsFieldApplicable(field) && value.AsBool() ? 1 : 0));
}

// These constants read neither the entry nor the object, so an absent field cannot make them fail.
TAVIK_UNPACK_FN(AlwaysUnpackZero) { return One(Am_Value(0)); }
TAVIK_PACK_FN(AlwaysPackZero) { return One(Am_Value(0)); }
TAVIK_UNPACK_FN(AlwaysUnpackOne) { return One(Am_Value(1)); }
TAVIK_PACK_FN(AlwaysPackOne) { return One(Am_Value(1)); }

namespace {
// Both write what the radio must find whatever was read.
const udcConstantPacks kConstantPacks{AlwaysPackZero, AlwaysPackOne};
// A child record's list code is its index, and a reference's code is the
// copy it is, whether or not they apply.
const udcValuePacks kValuePacks{packChildRecCgValFromIndex, PackReferenceCode};
} // namespace

// ---- Scaling by the parameter

TAVIK_UNPACK_FN(UnpackNumericPlus)
{
    // The sum is formed as long, the type long fields expect.
    return One(Am_Value(static_cast<long>(GetCgFieldValue(CgKey(xform), entry)) + Scale(xform)));
}

TAVIK_PACK_FN(PackNumericMinus)
{
    Am_Value value;
    if (!PackValue(xform, first, value))
        return Am_Value_List();
    return One(Am_Value(value.AsLong() - Scale(xform)));
}

TAVIK_UNPACK_FN(UnpackNumericMultiple)
{
    return One(Am_Value(static_cast<long>(GetCgFieldValue(CgKey(xform), entry)) * Scale(xform)));
}

TAVIK_PACK_FN(PackNumericDivide)
{
    Am_Value value;
    if (!PackValue(xform, first, value))
        return Am_Value_List();
    // The remainder is lost: 57 with parameter 25 gives 2, which unpacks as 50.
    return One(Am_Value(value.AsLong() / Scale(xform)));
}

TAVIK_UNPACK_FN(UnpackNumericPlus1Multiple)
{
    // With parameter 5, code 3 becomes 20, and PackNumericDivideMinus1 turns 20 back into 3.
    return One(Am_Value((static_cast<long>(GetCgFieldValue(CgKey(xform), entry)) + 1) * Scale(xform)));
}

TAVIK_PACK_FN(PackNumericDivideMinus1)
{
    Am_Value value;
    if (!PackValue(xform, first, value))
        return Am_Value_List();
    // The division comes before the subtraction. The value must be at least the parameter for the
    // code not to be negative.
    return One(Am_Value(value.AsLong() / Scale(xform) - 1));
}

TAVIK_PACK_FN(PackNumericMultiple)
{
    Am_Value value;
    if (!PackValue(xform, first, value))
        return Am_Value_List();
    return One(Am_Value(value.AsLong() * Scale(xform)));
}

TAVIK_UNPACK_FN(UnpackNumericDivide)
{
    // Both sides are made double first, so 719 with parameter 10 gives 71.9 and not 71.
    return One(Am_Value(static_cast<double>(GetCgFieldValue(CgKey(xform), entry)) / static_cast<double>(Scale(xform))));
}

TAVIK_PACK_FN(PackDoubleMultiple)
{
    Am_Value value;
    if (!PackValue(xform, first, value))
        return Am_Value_List();
    // A plain cast would turn 0.29 with parameter 100 into 28; ScaleDoubleToInteger gives 29.
    return One(Am_Value(static_cast<long>(ScaleDoubleToInteger(value.AsDouble(), static_cast<double>(Scale(xform))))));
}

TAVIK_UNPACK_FN(unpackIntMultiplyByInt)
{
    // The product is formed as long and then narrowed, because this registration delivers an int.
    return One(Am_Value(static_cast<int>(GetCgFieldValueChecked(CgKey(xform), entry) * Scale(xform))));
}

TAVIK_PACK_FN(packIntDivideByInt)
{
    Am_Value value;
    if (!PackValue(xform, first, value))
        return Am_Value_List();
    return One(Am_Value(static_cast<int>(value.AsInt() / Scale(xform))));
}

TAVIK_UNPACK_FN(unpackDivideByStepIntoDouble)
{
    return One(Am_Value(static_cast<double>(GetCgFieldValueChecked(CgKey(xform), entry)) /
                        static_cast<double>(Scale(xform))));
}

TAVIK_PACK_FN(packDoubleMultByInt)
{
    Am_Value value;
    if (!PackValue(xform, first, value))
        return Am_Value_List();
    // Narrowed to int after scaling, so the scaled value has to fit an int.
    return One(Am_Value(static_cast<int>(ScaleDoubleToInteger(value.AsDouble(), static_cast<double>(Scale(xform))))));
}

TAVIK_UNPACK_FN(UnpackIntDividedByNumIntoDouble)
{
    return One(Am_Value(static_cast<double>(GetCgFieldValueChecked(CgKey(xform), entry)) /
                        static_cast<double>(Scale(xform))));
}

TAVIK_PACK_FN(PackDoubleMultipliedByNumIntoInt)
{
    Am_Value value;
    if (!PackValue(xform, first, value))
        return Am_Value_List();
    return One(Am_Value(static_cast<int>(ScaleDoubleToInteger(value.AsDouble(), static_cast<double>(Scale(xform))))));
}
