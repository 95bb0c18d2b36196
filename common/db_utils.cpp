// Small database utilities.
#include "common/db_utils.h"

#include "platform/win/resources.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

// Builds choice lists from texts, string ids or record numbers, selects choices by text, and reads
// or changes a few database slots. Selection runs through a chain: the number form supplies a
// format, the format form has FormatIntegers produce the text, and SetListIndexByText finds and
// selects it. The functions work on the objects handed to them and keep nothing between calls.
void InsertSortedString(Am_Value_List& list, const std::string& text)
{
    // std::string compares as unsigned bytes (char_traits<char>::compare is
    // memcmp), which is the cp1251 code order.
    const std::size_t n = list.Length();
    // The scan stops at the first greater item, so the list must already be sorted. Inserting "B"
    // into "A", "B", "C" passes the equal item and lands before "C".
    for (std::size_t i = 0; i < n; ++i) {
        const Am_Value item = list.Get_Nth(i);
        if (item.AsString().compare(text) > 0) {
            list.Insert_Nth(i, Am_Value(text));
            return;
        }
    }
    list.Add(Am_Value(text), Am_TAIL);
}

namespace {

CDbListInfo MakeListInfoFromIds(int defaultIndex, const std::vector<int>& ids)
{
    Am_Value_List items;
    for (int id : ids)
        items.Add(Am_Value(win::LoadString(static_cast<UINT>(id))), Am_TAIL);
    const int count = static_cast<int>(ids.size());
    // With 4 ids, a default of 0 or 9 becomes 4; with no ids the index is 0.
    const int index = (defaultIndex >= 1 && defaultIndex <= count) ? defaultIndex : count;
    return CDbListInfo::Make(items, index, nullptr);
}

} // namespace

CDbListInfo MakeListInfoFromStringIds(int defaultIndex, std::initializer_list<int> stringIds)
{
    std::vector<int> ids;
    for (int id : stringIds) {
        // The end mark of the variadic form is honoured here too: ids after a -1 are ignored.
        if (id == -1)
            break;
        ids.push_back(id);
    }
    return MakeListInfoFromIds(defaultIndex, ids);
}

Am_Value_List MakeTextValueList(const char* const* texts, std::size_t count)
{
    Am_Value_List list;
    for (std::size_t i = 0; i < count; ++i)
        list.Add(Am_Value(texts[i]), Am_TAIL, false);
    return list;
}

CDbListInfo MakeTextListInfo(const char* const* texts, std::size_t count, int index)
{
    return CDbListInfo::Make(MakeTextValueList(texts, count), index, nullptr);
}

CDbListInfo MakeListInfoFromStringIds(int defaultIndex, ...)
{
    std::vector<int> ids;
    va_list args;
    va_start(args, defaultIndex);
    for (;;) {
        // Each argument must be an int and the list must end with -1, because nothing else stops
        // the reading.
        const int id = va_arg(args, int);
        if (id == -1)
            break;
        ids.push_back(id);
    }
    va_end(args);
    return MakeListInfoFromIds(defaultIndex, ids);
}

bool FormatIntegers(const char* format, std::initializer_list<long long> args, std::string& out)
{
    out.clear();
    if (format == nullptr)
        return true;
    auto next = args.begin();
    // Missing arguments read as 0 and surplus ones are ignored, which lets SetListIndexByFormat
    // pass three values whatever the format uses.
    auto take = [&]() -> long long { return next == args.end() ? 0 : *next++; };

    const char* p = format;
    while (*p) {
        if (*p != '%') {
            out.push_back(*p++);
            continue;
        }
        ++p;
        if (*p == '%') {
            out.push_back('%');
            ++p;
            continue;
        }
        std::string conversion = "%";
        // The test of *p comes first because strchr also finds the terminating zero, which would
        // carry the loop past the end of the format.
        while (*p && std::strchr("-+ #0", *p))
            conversion.push_back(*p++);
        int digits = 0;
        // At most four digits are taken, so a width stays below 10000. A fifth digit is then read
        // as the conversion character and the format is refused.
        while (*p >= '0' && *p <= '9' && digits < 4) {
            conversion.push_back(*p++);
            ++digits;
        }
        if (*p == '.') {
            conversion.push_back(*p++);
            digits = 0;
            while (*p >= '0' && *p <= '9' && digits < 4) {
                conversion.push_back(*p++);
                ++digits;
            }
        }
        // Length modifiers are accepted and ignored: every argument is
        // formatted from a long long.
        while (*p == 'h' || *p == 'l')
            ++p;
        const char conv = *p;
        if (conv == '\0' || !std::strchr("diuxXo", conv)) {
            out.clear();
            return false;
        }
        ++p;
        // The argument is a long long whatever the format says, so "%03hd" is rebuilt as "%03lld".
        conversion += "ll";
        conversion.push_back(conv);
        const long long value = take();
        char buffer[64];
        int written;
        // Signed conversions print the whole value; the others keep only its low 32 bits, so -1
        // under %x gives ffffffff, not sixteen digits.
        if (conv == 'd' || conv == 'i')
            written = std::snprintf(buffer, sizeof buffer, conversion.c_str(), value);
        else
            written = std::snprintf(buffer, sizeof buffer, conversion.c_str(),
                                    static_cast<unsigned long long>(static_cast<unsigned int>(value)));
        if (written < 0) {
            out.clear();
            return false;
        }
        // The returned length leaves out the terminator, so up to 63 characters fit; longer output
        // is formatted again into a buffer of the exact size.
        if (static_cast<std::size_t>(written) < sizeof buffer) {
            out.append(buffer, static_cast<std::size_t>(written));
        } else {
            std::vector<char> big(static_cast<std::size_t>(written) + 1);
            if (conv == 'd' || conv == 'i')
                std::snprintf(big.data(), big.size(), conversion.c_str(), value);
            else
                std::snprintf(big.data(), big.size(), conversion.c_str(),
                              static_cast<unsigned long long>(static_cast<unsigned int>(value)));
            out.append(big.data(), static_cast<std::size_t>(written));
        }
    }
    return true;
}

Am_Value_List MakeRecordNumberList(const CDbRecSet& set, const char* format)
{
    Am_Value_List list;
    // An invalid set counts as having no records and gives an empty list.
    const int n = set.Valid() ? set.GetNumberOfRecords() : 0;
    for (int i = 1; i <= n; ++i) {
        std::string text;
        FormatIntegers(format, {i}, text);
        list.Add(Am_Value(text), Am_TAIL);
    }
    return list;
}

bool SetListIndexByText(const CDbListInfo& list, const std::string& text)
{
    // A null format also ends here, since FormatIntegers turns it into an empty text and reports
    // success.
    if (text.empty() || !list.Valid())
        return false;
    int index = list.GetIndexForValue(Am_Value(text), false, true);
    if (index == 0) {
        // Choices held as numbers are compared by their text.
        const Am_Value_List choices = list.GetChoices();
        const auto& items = choices.Items();
        // The loop ends at the first match because index is then no longer 0; items count from 0
        // and list positions from 1, hence i + 1.
        for (std::size_t i = 0; i < items.size() && index == 0; ++i)
            if (!items[i].IsString() && items[i].AsString() == text)
                index = static_cast<int>(i + 1);
    }
    return list.SetIndex(index);
}

bool SetListIndexByFormat(const CDbListInfo& list, const char* format, int a, int b, int c)
{
    std::string text;
    if (!FormatIntegers(format, {a, b, c}, text))
        return false;
    return SetListIndexByText(list, text);
}

bool SetListIndexByNumber(const CDbListInfo& list, int n) { return SetListIndexByFormat(list, "%d", n); }

Am_Object SetApplicableConst(const Am_Object& field, bool applicable)
{
    // The mode is on only around the Set, so that the constant takes the place of what computed
    // the slot; afterwards it is off, whatever it was before.
    field.Set_Single_Constraint_Mode(SLOT_APPLICABLE, true);
    field.Set(SLOT_APPLICABLE, Am_Value(applicable));
    field.Set_Single_Constraint_Mode(SLOT_APPLICABLE, false);
    return field;
}

bool ChangeRecRefRecSet(const Am_Object& field, const CDbRecSet& set, int recordIndex)
{
    const Am_Object ref = field.Get_Object(SLOT_REC_REF_INDEX);
    if (ref.IsNull())
        return false;
    // The reference moves first; if that fails, the list selection is still untouched.
    if (!udChangeRecSetForRecRefObj(ref, set, recordIndex))
        return false;
    const int fixed = static_cast<int>(field.Get(SLOT_REC_REF_FIXED_ITEMS).AsList().Length());
    // With one fixed item, record 3 is list position 4.
    field.Set(SLOT_LIST_INDEX, Am_Value(recordIndex + fixed));
    return true;
}

void GetLastEditInfo(const Am_Object& recSet, int& firstRecord, int& count, int& kind)
{
    // The early returns leave the caller's values as they were, so a caller can preset kind to 0
    // to recognise a set without an edit.
    if (!recSet.Has_Slot(SLOT_LAST_EDIT))
        return;
    const Am_Object edit = recSet.Get_Object(SLOT_LAST_EDIT);
    if (edit.IsNull())
        return;
    firstRecord = edit.Get(SLOT_EDIT_FIRST).AsInt();
    count = edit.Get(SLOT_EDIT_COUNT).AsInt();
    kind = edit.Get(SLOT_EDIT_KIND).AsInt();
}

void GetRecRefTarget(const Am_Object& recSet, int& firstRecord, int& count, int& kind)
{
    GetLastEditInfo(recSet, firstRecord, count, kind);
}
