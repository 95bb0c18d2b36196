// The 4-bit DTMF character code and its transfer functions.
#include "tones/dtmf_code.h"

#include <cmath>

namespace {

// Translates DTMF values between what the database shows and what the codeplug stores. Each pack
// function fetches the field of its own registration, returns an empty list if that field is
// missing and otherwise wraps exactly one code; each unpack function reads by the registration's
// codeplug key and wraps one value. Identities and the acknowledge digit share the same pair of
// character converters. No state is kept between calls.
Am_Value_List One(const Am_Value& value)
{
    Am_Value_List list;
    list.Add(value, Am_TAIL, false);
    return list;
}

// The field of the registration in the record being packed.
Am_Object PackField(const cgDbXchgTransform* xform, const Am_Object& first)
{
    return first.Get_Object(xform->GetDbKey(0));
}

// A character field's code as a character 0x30..0x3F.
char RadioChar(unsigned value) { return static_cast<char>(value < 0x10 ? 0x30 + value : value); }

} // namespace

char DtmfDigitToRadio(char c)
{
    if (c == '0')
        return ':';
    if (c >= '1' && c <= '9')
        return c;
    if (c == '*')
        return ';';
    if (c == '#')
        return '<';
    return kDtmfFiller;
}

// On false the output is left untouched, so callers supply the blank themselves.
bool DtmfDigitFromRadio(char c, char& out)
{
    // The range runs from "1" to "<", which leaves out "0", "=", ">" and the filler in one test.
    if (c < 0x31 || c > 0x3C)
        return false;
    out = c == ':' ? '0' : c == ';' ? '*' : c == '<' ? '#' : c;
    return true;
}

std::string DtmfIdToRadio(const std::string& id)
{
    std::string out;
    for (char c : id)
        out += DtmfDigitToRadio(c);
    if (out.size() < kDtmfIdLength)
        out.append(kDtmfIdLength - out.size(), kDtmfFiller);
    return out;
}

std::string DtmfIdFromRadio(const std::string& stored)
{
    std::string out;
    std::size_t end = 0;   // just after the last digit
    for (char c : stored) {
        char digit = ' ';
        if (DtmfDigitFromRadio(c, digit))
            end = out.size() + 1;
        else
            digit = ' ';
        out += digit;
    }
    out.resize(end);
    return out;
}

// Worth asking before a pack, as the conversion itself turns a foreign character into a filler
// without complaint. The length is not looked at.
bool IsDtmfId(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '*' || c == '#'))
            return false;
    return true;
}

TAVIK_PACK_FN(packDtmfPrimaryID)
{
    const Am_Object field = PackField(xform, first);
    if (!field.Valid())
        return Am_Value_List();
    return One(Am_Value(DtmfIdToRadio(field.Get(SLOT_VALUE).AsString())));
}

TAVIK_UNPACK_FN(unpackDtmfPrimaryID)
{
    return One(Am_Value(DtmfIdFromRadio(GetCgStrFieldValue(xform->GetCgKey(0), entry))));
}

TAVIK_PACK_FN(PackAckDigit)
{
    const Am_Object field = PackField(xform, first);
    if (!field.Valid())
        return Am_Value_List();
    const std::string text = field.Get(SLOT_VALUE).AsString();
    // Only the first character counts; an empty text is coded as a blank, which gives the filler.
    return One(Am_Value(std::string(1, DtmfDigitToRadio(text.empty() ? ' ' : text[0]))));
}

TAVIK_UNPACK_FN(UnpackAckDigit)
{
    char digit = ' ';
    // A bare 4-bit value is first raised to its character: 10 becomes ":", which reads as "0".
    if (!DtmfDigitFromRadio(RadioChar(GetCgCharFieldValue(xform->GetCgKey(0), entry)), digit))
        digit = ' ';
    return One(Am_Value(std::string(1, digit)));
}

TAVIK_PACK_FN(PackAckType)
{
    const Am_Object field = PackField(xform, first);
    if (!field.Valid())
        return Am_Value_List();
    const int index = CDbListInfo(field).GetIndex();
    // Indexes 0 and 1 share code 0, so a stored 0 always comes back as index 1.
    return One(Am_Value(index == 1 ? 0 : index));
}

TAVIK_UNPACK_FN(UnpackAckType)
{
    const int code = GetCgFieldValue(xform->GetCgKey(0), entry);
    return One(Am_Value(code == 0 ? 1 : code));
}

TAVIK_PACK_FN(packDtmfTxTone)
{
    const Am_Object field = PackField(xform, first);
    if (!field.Valid())
        return Am_Value_List();
    // 100 ms gives 3, and 3 gives 100 again. The division drops remainders: 110 ms also gives 3.
    return One(Am_Value(field.Get(SLOT_VALUE).AsInt() / 25 - 1));
}

TAVIK_UNPACK_FN(unpackDtmfTxTone)
{
    return One(Am_Value(GetCgFieldValueChecked(entry, xform) * 25 + 25));
}

TAVIK_PACK_FN(packDtmfResetDur)
{
    const Am_Object field = PackField(xform, first);
    if (!field.Valid())
        return Am_Value_List();
    const float seconds = static_cast<float>(field.Get(SLOT_VALUE).AsDouble());
    // The 0.05 makes up for float rounding before the cut to an integer: 0.7 s is held as slightly
    // less and would give 27 instead of 28.
    return One(Am_Value(static_cast<int>((seconds * 1000.0 + 0.05) / 25.0)));
}

TAVIK_UNPACK_FN(unpackDtmfResetDur)
{
    // Dividing by 1000.0 keeps the fraction: 28 gives 0.7 s.
    return One(Am_Value(GetCgFieldValueChecked(entry, xform) * 25 / 1000.0));
}

TAVIK_PACK_FN(packDialTypeField)
{
    const Am_Object field = PackField(xform, first);
    if (!field.Valid())
        return Am_Value_List();
    return One(Am_Value(field.Get(SLOT_VALUE).AsString() == "Ручной" ? 1 : 0));
}

namespace {
// None of them looks at whether its field applies: a field read with a code
// they cannot make keeps it while it does not apply, as while it does.
const udcValuePacks kValuePacks{packDtmfPrimaryID, PackAckDigit,     PackAckType,
                                packDtmfTxTone,    packDtmfResetDur, packDialTypeField};
} // namespace
