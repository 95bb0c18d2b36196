// Personality references of the ten features that name a personality.
#include "common/per_ref.h"

#include "common/doc_state.h"
#include "common/formula_install.h"
#include "platform/win/msgbox.h"

#include <cstdio>
#include <cstring>

// Translates personality references between the type and index codes a record stores and the text
// its display list shows. After a load the codes become a text, which is looked up in the list to
// set the chosen entry; before a pack the chosen text is parsed back and the codes are stored. A
// table row per feature holds the keys, type codes and special entries, so both directions follow
// the same data. Codes that cannot be named are kept as read while nothing is chosen, and the
// functions over whole record lists gather problems into one message per kind.
const char* const kPerRefCnvFormat = "Конвенциональн-%d";
const char* const kPerRefJxFormat = "Транкинг JX-%d";
const char* const kPerRefUnknownText = "Неизвестно";

namespace {

// Each prefix must match its format string up to the number, because texts made with the format
// are parsed back with the prefix. The words without the hyphen only pick which prefix to try.
const char* const kCnvPrefix = "Конвенциональн-";
const char* const kJxPrefix = "Транкинг JX-";
const char* const kCnvWord = "Конвенциональн";
const char* const kJxWord = "Транкинг JX";
// These are the Windows-1251 codes of the two letters, so the first-byte test relies on texts in
// that encoding. In UTF-8 both letters start with the same byte.
constexpr unsigned char kCnvFirstByte = 0xCA;   // "К"
constexpr unsigned char kJxFirstByte = 0xD2;    // "Т"

const char* const kLastActive = "Последняя активная";
const char* const kSelected = "Выбранная";

// feature, display, type, index, cnv, jx, other-is-JX, fixed, none-by-255, none type, by prefix,
// empty keeps, empty type, empty index, empty reported
const PerRefUser kUsers[] = {
    {"Канал зоны", 5407, 5410, 5411, 1, 2, true, {}, false, 0, false, true, 0, 0, false},
    {"Список сканирования", 5810, 5813, 5814, 1, 2, false, {{6, kLastActive}, {7, kSelected}}, false, 0, false,
     false, 0, 0, false},
    {"Элемент списка сканирования", 5822, 5825, 5826, 1, 2, false,
     {{0, nullptr}, {6, kLastActive}, {7, kSelected}}, false, 0, false, false, 0, 0, false},
    {"Вызов Zuv", 6105, 6109, 6119, 0, 1, false, {}, true, 0, true, false, 0, kPerRefNoneIndex, false},
    {"Сообщение Zuv", 7319, 7326, 7329, 0, 1, false, {}, true, 0, true, false, 0, kPerRefNoneIndex, false},
    {"Статус Zuv", 7334, 7340, 7343, 0, 1, false, {}, true, 0, true, false, 0, kPerRefNoneIndex, false},
    {"Экстренный режим", 6433, 6460, 6463, 0, 1, false, {}, true, 0, false, false, 0, kPerRefNoneIndex, false},
    {"Телефонная система", 5730, 5732, 5733, 1, 2, false, {{0, nullptr}}, true, 0, false, false, 0, 0, true},
    {"Вызов Pilvan", 6204, 0, 6216, 0, -1, false, {}, true, 0, false, false, 0, 0, true},
    {"Вызов DTMF", 6705, 0, 6718, 0, -1, false, {}, true, 0, false, false, 0, 0, true},
};

// The text of a fixed entry: its own, or (null) the none the feature's
// display list declares.
std::string FixedText(const PerRefUser& user, const PerRefFixedEntry& f)
{
    if (f.text)
        return f.text;
    const char* none = DeclaredNone(user.displayKey);
    return none ? none : "";
}

std::string NoneText(const PerRefUser& user)
{
    // A display list without a declared none gives an empty text, which must not match a real one;
    // the prefix test below and the early exit for empty text see to that.
    const char* none = DeclaredNone(user.displayKey);
    return none ? none : "";
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    // An empty prefix would match every text, and a feature without a declared none would then
    // read every personality as none.
    return !prefix.empty() && text.compare(0, prefix.size(), prefix) == 0;
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

} // namespace

bool PerRefNumberAfterPrefix(const std::string& text, const char* prefix, int& number)
{
    // Accepts the prefix followed by one to three digits and nothing else. The caller's number is
    // written only on success.
    if (!StartsWith(text, prefix))
        return false;
    const std::string digits = text.substr(std::strlen(prefix));
    // Three digits at most also keep the sum below from overflowing.
    if (digits.empty() || digits.size() > 3)
        return false;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    // Numbers are one above the index, so the highest one allowed gives the index just under
    // kPerRefNoneIndex, which stays reserved for none.
    if (n < 1 || n > kPerRefNoneIndex)
        return false;
    number = n;
    return true;
}

namespace {

std::string Format(const char* format, int n)
{
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

// The none index is excluded, so it can never be shown as a personality number.
bool IsPersonalityIndex(int index) { return index >= 0 && index < kPerRefNoneIndex; }

int StoredType(const Am_Object& record, const PerRefUser& user)
{
    // A feature without a type key can only name conventional personalities, so its type is
    // implied.
    return user.typeKey ? record.Get_Object(user.typeKey).Get(SLOT_VALUE).AsInt() : user.cnvType;
}
int StoredIndex(const Am_Object& record, const PerRefUser& user)
{
    return record.Get_Object(user.indexKey).Get(SLOT_VALUE).AsInt();
}

void Store(const Am_Object& record, const PerRefUser& user, int type, int index)
{
    // A type worked out for a feature without a type field is dropped; only the index is kept.
    if (user.typeKey)
        record.Get_Object(user.typeKey).Set(SLOT_VALUE, Am_Value(type));
    record.Get_Object(user.indexKey).Set(SLOT_VALUE, Am_Value(index));
}

PerRefParse Personality(const std::string& text, const char* prefix, int typeCode, int& type, int& index)
{
    // A number of 12 gives index 11. When the text does not parse, type and index keep what the
    // caller had in them.
    int n = 0;
    if (!PerRefNumberAfterPrefix(text, prefix, n))
        return PerRefParse::Unrecognised;
    type = typeCode;
    index = n - 1;
    return PerRefParse::Ok;
}

} // namespace

// The enum value is used directly as the row number with no range check, so the table's order must
// follow the enum.
const PerRefUser& GetPerRefUser(PerRefFeature feature) { return kUsers[static_cast<int>(feature)]; }

std::string PerRefTextFromCodes(const PerRefUser& user, int type, int index, bool* known)
{
    if (known)
        *known = true;
    // The none index is tested before the type, so it wins whatever type is stored.
    if (user.noneBy255 && index == kPerRefNoneIndex)
        return NoneText(user);
    // Fixed entries are recognised by type alone; the index beside them is ignored.
    for (const PerRefFixedEntry& f : user.fixed)
        if (f.type == type)
            return FixedText(user, f);
    // For a zone channel, type 1 with index 11 reads as conventional 12. Because that row treats
    // other types as JX, type 5 with index 0 reads as JX-1, while a row without that flag reports
    // it as unknown.
    if (IsPersonalityIndex(index)) {
        if (type == user.cnvType || !user.typeKey)
            return Format(kPerRefCnvFormat, index + 1);
        if (type == user.jxType || (user.otherTypesAreJx && type != user.cnvType))
            return Format(kPerRefJxFormat, index + 1);
    }
    if (known)
        *known = false;
    return kPerRefUnknownText;
}

PerRefParse PerRefCodesFromText(const PerRefUser& user, const std::string& text, int& type, int& index)
{
    // Where emptyKeepsCodes is set the arguments stay as passed in, so callers must fill them with
    // the stored codes beforehand.
    if (text.empty()) {
        if (!user.emptyKeepsCodes) {
            type = user.emptyType;
            index = user.emptyIndex;
        }
        return PerRefParse::Empty;
    }
    // Here none is matched by its beginning, so extra characters after it are tolerated;
    // personalities must still parse in full. Features without this flag compare the none text
    // exactly.
    if (user.byPrefix) {
        if (StartsWith(text, NoneText(user))) {
            type = user.noneType;
            index = kPerRefNoneIndex;
            return PerRefParse::Ok;
        }
        if (StartsWith(text, kCnvWord))
            return Personality(text, kCnvPrefix, user.cnvType, type, index);
        if (StartsWith(text, kJxWord))
            return Personality(text, kJxPrefix, user.jxType, type, index);
        return PerRefParse::Unrecognised;
    }
    for (const PerRefFixedEntry& f : user.fixed)
        if (text == FixedText(user, f)) {
            // Fixed entries refer to no particular personality, so the none index is stored with
            // their type.
            type = f.type;
            index = kPerRefNoneIndex;
            return PerRefParse::Ok;
        }
    if (user.noneBy255 && text == NoneText(user)) {
        type = user.noneType;
        index = kPerRefNoneIndex;
        return PerRefParse::Ok;
    }
    const auto first = static_cast<unsigned char>(text[0]);
    if (first == kCnvFirstByte)
        return Personality(text, kCnvPrefix, user.cnvType, type, index);
    // With otherTypesAreJx every text that is not conventional is tried as JX, though it still
    // needs the full JX prefix. A negative jxType marks a feature that has no JX personalities.
    if ((first == kJxFirstByte && user.jxType >= 0) || user.otherTypesAreJx)
        return Personality(text, kJxPrefix, user.jxType, type, index);
    return PerRefParse::Unrecognised;
}

bool PerRefAfterLoad(const Am_Object& record, const PerRefUser& user)
{
    const CDbListInfo list(record.Get_Object(user.displayKey));
    // A record without a display list has nothing to show and is not counted as unknown.
    if (!list.Valid())
        return true;
    bool known = true;
    const std::string text = PerRefTextFromCodes(user, StoredType(record, user), StoredIndex(record, user), &known);
    // Only the list index is written, also for unknown codes, which are looked up by the unknown
    // text; the stored codes stay as loaded.
    list.Set(SLOT_LIST_INDEX, Am_Value(list.GetIndexForValue(Am_Value(Am_String(text)), false, true)));
    return known;
}

PerRefParse PerRefBeforePack(const Am_Object& record, const PerRefUser& user)
{
    const Am_Object display = record.Get_Object(user.displayKey);
    // A record lacking either field is left alone and reported as fine.
    if (!display.Valid() || !record.Get_Object(user.indexKey).Valid())
        return PerRefParse::Ok;
    // Reading the stored codes first gives the parser the values it leaves in place when an empty
    // text keeps its codes.
    int type = StoredType(record, user);
    int index = StoredIndex(record, user);
    bool known = true;
    PerRefTextFromCodes(user, type, index, &known);
    if (!known && display.Get(SLOT_LIST_INDEX).AsInt() == 0)
        return PerRefParse::Ok;   // an unknown code, left as the radio had it
    const PerRefParse parse = PerRefCodesFromText(user, display.Get(SLOT_VALUE).AsString(), type, index);
    // An empty result is stored as well: an empty phone system text writes type 0 and index 0.
    // Unrecognised text leaves the record's codes untouched.
    if (parse != PerRefParse::Unrecognised)
        Store(record, user, type, index);
    return parse;
}

std::vector<Am_Object> PerRefRecords(Am_Slot_Key setKey, Am_Slot_Key childKey)
{
    std::vector<Am_Object> records;
    const Am_Object part = DbPart(setKey);
    const CDbRecSet set(part);
    // A valid part that is not a record set is itself the single record; an invalid part gives an
    // empty list.
    if (!set.Valid()) {
        if (part.Valid())
            records.push_back(part);
        return records;
    }
    for (int r = 1; r <= set.GetNumberOfRecords(); ++r) {
        const Am_Object record = set.GetRecord(r);
        if (!childKey) {
            records.push_back(record);
            continue;
        }
        // With a child key the children are collected instead of their parents, and a parent
        // without a valid child set adds nothing.
        const CDbRecSet children(record.Get_Object(childKey));
        for (int c = 1; children.Valid() && c <= children.GetNumberOfRecords(); ++c)
            records.push_back(children.GetRecord(c));
    }
    return records;
}

int FixupPerRefAfterLoad(const std::vector<Am_Object>& records, const PerRefUser& user)
{
    // Counting first gives one message for the whole feature instead of one per record.
    int unknown = 0;
    for (const Am_Object& record : records)
        if (!PerRefAfterLoad(record, user))
            ++unknown;
    if (unknown > 0)
        win::MessageBox(std::string(user.feature) + ": неизвестный тип персональности (записей: " +
                            std::to_string(unknown) + "). Значения сохраняются без изменений.",
                        {}, MB_OK | MB_ICONWARNING);
    return unknown;
}

int PreparePerRefForPack(const std::vector<Am_Object>& records, const PerRefUser& user)
{
    int unrecognised = 0;
    int empty = 0;
    for (const Am_Object& record : records) {
        const PerRefParse parse = PerRefBeforePack(record, user);
        // Empty texts count only for features whose row asks for a report; for the others the
        // codes chosen for empty are stored silently.
        if (parse == PerRefParse::Unrecognised)
            ++unrecognised;
        else if (parse == PerRefParse::Empty && user.emptyReported)
            ++empty;
    }
    if (empty > 0)
        win::MessageBox(std::string(user.feature) + ": пустая строка!", {}, MB_OK | MB_ICONWARNING);
    if (unrecognised > 0)
        win::MessageBox(std::string(user.feature) + ": нераспознаваемый тип персональности", {},
                        MB_OK | MB_ICONWARNING);
    // The sum is 0 only when neither message was shown, so callers can tell whether anything was
    // reported.
    return unrecognised + empty;
}
