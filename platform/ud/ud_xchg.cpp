/*
 * Carries values between the fields of the data model and the window controls that show and edit
 * them. Going out, a field is sorted into a kind, and that kind decides how its text, its list of
 * choices and its current position are made, with a checked printf format applied to numbers where
 * one is given. Coming back, a public write function opens a user action, and an inner writer
 * refuses locked fields, converts the input, skips a value already held, stores the new one and
 * then asks whether the edit survived the formulas. The outcome is a result object whose refusal
 * message can be shown to the user. Beside this, an exchange object keeps record accesses by key
 * and passes record list changes on to listening windows.
 */
#include "platform/ud/ud_xchg.h"

#include "platform/db/db_user_set.h"
#include "platform/mfc/mfc_app.h"
#include "platform/mfc/mfc_frame.h"
#include "platform/ui/ui_doc.h"
#include "platform/ui/ui_winrep.h"
#include "platform/win/clocale.h"
#include "platform/win/resources.h"
#include "platform/win/window.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

// ---- CudFormat ---------------------------------------------------------------------------------

CudFormat::CudFormat(const char* format)
{
    if (!format || !*format) return;
    // The format later goes to a printf-style call with one argument, so it is checked here and
    // the members are set only after the whole string has passed. "%5.1f mm" is accepted with
    // conversion 'f'.
    std::string f = format;
    char conversion = 0;
    int conversions = 0;
    bool ok = true;
    for (size_t i = 0; i < f.size() && ok; ++i) {
        if (f[i] != '%') continue;
        // "%%" prints a percent sign and takes no argument, so both characters are stepped over
        // and not counted.
        if (i + 1 < f.size() && f[i + 1] == '%') {
            ++i;
            continue;
        }
        // j walks over flags, width and precision and must then stand on the conversion letter. In
        // "%-8.3f" it ends on 'f'.
        size_t j = i + 1;
        while (j < f.size() && std::strchr("-+ 0#", f[j])) ++j;
        while (j < f.size() && std::isdigit(static_cast<unsigned char>(f[j]))) ++j;
        if (j < f.size() && f[j] == '.') {
            ++j;
            while (j < f.size() && std::isdigit(static_cast<unsigned char>(f[j]))) ++j;
        }
        // Length modifiers, '*' and %s fail here: "%ld" stops at 'l' and "%*d" at '*'. Format
        // supplies its own "ll" and passes no width argument, so these would not match what it
        // passes.
        if (j >= f.size() || !std::strchr("diuxXofeEgG", f[j])) {
            ok = false;
            break;
        }
        conversion = f[j];
        ++conversions;
        i = j;
    }
    // Exactly one conversion must remain: "%d of %d" counts two and plain "mm" none, and both are
    // dropped with a log entry.
    if (!ok || conversions != 1) {
        win::Log("exchange: display format \"" + f + "\" is not one plain conversion; values are shown without it");
        return;
    }
    m_format = f;
    m_conversion = conversion;
}

// The test of m_conversion is needed because strchr also finds the terminating zero, so an unset
// conversion of 0 would otherwise count as a match.
bool CudFormat::IsInteger() const { return m_conversion && std::strchr("diuxXo", m_conversion) != nullptr; }
bool CudFormat::IsReal() const { return m_conversion && std::strchr("feEgG", m_conversion) != nullptr; }

bool CudFormat::Format(const Am_Value& value, std::string& out) const
{
    // On false, out is left untouched and the caller falls back to its own display, as NumberText
    // does.
    if (!m_conversion || !value.IsNumber()) return false;
    if (IsInteger()) {
        // The conversion takes a long long: "%04X" -> "%04llX".
        std::string f = m_format;
        size_t pos = f.find(m_conversion, f.find('%'));
        while (pos != std::string::npos && pos > 0 && f[pos - 1] == '%') pos = f.find(m_conversion, pos + 1);
        if (pos == std::string::npos) return false;
        f.insert(pos, "ll");
        // A double shown through an integer conversion loses its fraction toward zero, so 3.9
        // becomes 3.
        long long v = value.IsDouble() ? static_cast<long long>(value.AsDouble()) : static_cast<long long>(value.AsLong());
        out = win::FormatC(f.c_str(), v);
        return true;
    }
    // Real conversions end here, and integers are widened to match the double they expect: 3
    // through "%.2f" gives "3.00".
    out = win::FormatC(m_format.c_str(), value.AsDouble());
    return true;
}

namespace {

std::string Trim(const std::string& text)
{
    // Strips spaces and tabs at both ends; text made of nothing else becomes empty, which the
    // parsers below treat as no number.
    size_t b = text.find_first_not_of(" \t");
    if (b == std::string::npos) return std::string();
    size_t e = text.find_last_not_of(" \t");
    return text.substr(b, e - b + 1);
}

// Succeeds only if the whole trimmed text is a number in the given base that fits a long long.
// "12a" stops at 'a' and fails, and out is not touched on failure.
bool ParseInteger(const std::string& text, int base, long long& out)
{
    std::string t = Trim(text);
    if (t.empty()) return false;
    // strtoll sets errno on overflow but does not reset it on success, so a leftover ERANGE would
    // make a good number fail.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(t.c_str(), &end, base);
    if (errno == ERANGE || !end || *end != '\0') return false;
    out = v;
    return true;
}

bool ParseReal(const std::string& text, double& out)
{
    std::string t = Trim(text);
    if (t.empty()) return false;
    char* end = nullptr;
    double v = win::StrToD(t.c_str(), &end);
    if (!end || *end != '\0') return false;
    out = v;
    return true;
}

} // namespace

// Reads a bare number in the notation of the conversion, so "ff" under a hex format gives 255. The
// precision limits display, not input: under "%.2f" the text 1.234 is taken in full. Without a
// conversion it returns false.
bool CudFormat::Parse(const std::string& text, Am_Value& out) const
{
    if (IsInteger()) {
        long long v = 0;
        int base = IsHex() ? 16 : (m_conversion == 'o' ? 8 : 10);
        if (!ParseInteger(text, base, v)) return false;
        out = Am_Value(static_cast<long>(v));
        return true;
    }
    if (IsReal()) {
        double v = 0;
        if (!ParseReal(text, v)) return false;
        out = Am_Value(v);
        return true;
    }
    return false;
}

// ---- CudConnectInfo ---------------------------------------------------------------------------------

CudConnectInfo::CudConnectInfo(CDbFieldAccess* fieldAccess, const CudFormat* format, bool flag1, bool flag2)
    : m_bFlag1(flag1), m_bFlag2(flag2), m_pFieldAccess(fieldAccess)
{
    // The format is copied, so the caller's object need not outlive this one; a null pointer
    // leaves the default format.
    if (format) m_format = *format;
}

// This object owns the field access it was given, so that must come from new and must not be
// deleted elsewhere.
CudConnectInfo::~CudConnectInfo() { delete m_pFieldAccess; }

// ---- CudXchgInfo --------------------------------------------------------------------------------------

struct CudXchgInfo::Registration : public Am_Slot_Watcher {
    CDbRecSet set;
    // Stays null when the window does not implement the listener interface; changes are then
    // ignored.
    CudRecSetListener* listener = nullptr;
    // Serves as the identity by which a registration is found and removed; it is compared, not
    // dereferenced.
    const CDbObjAccess* access = nullptr;
    void Slot_Changed(const Am_Object&, Am_Slot_Key) override
    {
        if (listener && set.Valid()) listener->OnRecSetChanged(set);
    }
};

CudXchgInfo::CudXchgInfo() = default;
CudXchgInfo::~CudXchgInfo() = default;

CDbObjAccessPtr CudXchgInfo::GetObjAccess(Am_Slot_Key key) const
{
    for (const auto& a : m_accesses)
        if (a.first == key) return a.second;
    return nullptr;
}

// Keeps one entry per key: a known key gets its access replaced in place, a new one is appended.
void CudXchgInfo::AddObjAccess(Am_Slot_Key key, CDbObjAccessPtr access)
{
    for (auto& a : m_accesses)
        if (a.first == key) {
            a.second = std::move(access);
            return;
        }
    m_accesses.emplace_back(key, std::move(access));
}

// Hands the entry over to the caller, or null for an unknown key. A registration made for that
// access is not dropped here; that takes RegisterWithDbRecSet with add 0, or RemoveAllObjAccess.
CDbObjAccessPtr CudXchgInfo::RemoveObjAccess(Am_Slot_Key key)
{
    for (auto it = m_accesses.begin(); it != m_accesses.end(); ++it)
        if (it->first == key) {
            // Moved out before the erase, which destroys the element and its pointer.
            CDbObjAccessPtr access = std::move(it->second);
            m_accesses.erase(it);
            return access;
        }
    return nullptr;
}

void CudXchgInfo::RemoveAllObjAccess()
{
    // Registrations go first because they hold raw pointers to the accesses released on the next
    // line.
    m_registrations.clear();
    m_accesses.clear();
}

BOOL CudXchgInfo::RegisterWithDbRecSet(const CDbObjAccessPtr& access, int add, CWnd* window)
{
    if (!access) return FALSE;
    if (!add) {
        // Dropping by identity also succeeds when nothing was registered, so a caller may
        // unregister twice.
        m_registrations.erase(std::remove_if(m_registrations.begin(), m_registrations.end(),
                                             [&](const std::unique_ptr<Registration>& r) { return r->access == access.get(); }),
                              m_registrations.end());
        return TRUE;
    }
    CDbRecSet set = access->GetRecSet();
    if (!set.Valid()) return FALSE;
    // One registration per access: a repeated call reports success but keeps the first window as
    // the listener.
    for (const auto& r : m_registrations)
        if (r->access == access.get()) return TRUE;
    auto reg = std::make_unique<Registration>();
    reg->set = set;
    reg->listener = dynamic_cast<CudRecSetListener*>(window);
    reg->access = access.get();
    // The record set is given the raw address of the watcher. Holding registrations by unique_ptr
    // keeps that address steady when the vector grows or shifts.
    set.Watch(SLOT_RECORD_LIST, reg.get());
    m_registrations.push_back(std::move(reg));
    return TRUE;
}

int CudXchgInfo::GetRegistrationCount() const { return static_cast<int>(m_registrations.size()); }

// Records in the shared window ID map which window, control and dialog stand for this field of the
// object.
void udSetCtrlRepSlot(const Am_Object& object, Am_Slot_Key fieldKey, UINT windowId, UINT ctrlId, UINT dialogId)
{
    CUiCtrlRepSlot slot;
    slot.windowId = windowId;
    slot.ctrlId = ctrlId;
    slot.dialogId = dialogId;
    QelGetWinIDMap().SetCtrlRepSlot(object, fieldKey, slot);
}

// ---- Fields -----------------------------------------------------------------------------------------------

UdFieldKind udGetFieldKind(const Am_Object& field)
{
    if (!field.Valid()) return UdFieldKind::Missing;
    // Lists, ranges and record references are tested before the slot type. A range also keeps its
    // value in SLOT_VALUE, so an integer range would otherwise be taken for a plain Int and lose
    // its limits.
    if (CDbListInfo::Is(field)) return UdFieldKind::List;
    if (CDbRange::Is(field)) return UdFieldKind::Range;
    if (CDbRecRefIndex::Is(field)) return UdFieldKind::RecRef;
    switch (field.Get_Slot_Type(SLOT_VALUE)) {
    case Am_BOOL: return UdFieldKind::Bool;
    case Am_INT: return UdFieldKind::Int;
    case Am_LONG: return UdFieldKind::Long;
    case Am_DOUBLE: return UdFieldKind::Double;
    case Am_STRING:
    case Am_CHAR: return UdFieldKind::Text;
    default: return UdFieldKind::Missing;
    }
}

namespace {
// A field without the slot counts as true, so a flag has to be present and false to make a field
// inapplicable, invalid or locked.
bool SlotTrue(const Am_Object& field, Am_Slot_Key key)
{
    Am_Value v = field.Get(key);
    return !v.Valid() || v.AsBool();
}
} // namespace

bool udIsApplicable(const Am_Object& field) { return SlotTrue(field, SLOT_APPLICABLE); }
bool udIsValid(const Am_Object& field)
{
    // A choice the field requires and lacks shows it invalid while it applies.
    return SlotTrue(field, SLOT_VALID) && !(SlotTrue(field, SLOT_APPLICABLE) && uiIsFieldInvalid(field));
}
bool udIsEditable(const Am_Object& field) { return SlotTrue(field, SLOT_EDITABLE); }

// Returns 0 for no limit, which is also the result for a missing, non-numeric or negative slot.
int udFieldMaxLength(const Am_Object& field)
{
    Am_Value v = field.Get(SLOT_MAX_LENGTH);
    return v.IsNumber() ? std::max(0, v.AsInt()) : 0;
}

namespace {

int RangeDecimals(const Am_Object& field)
{
    Am_Value v = field.Get(SLOT_RANGE_DECIMALS);
    int d = v.IsNumber() ? v.AsInt() : 0;
    // The result is used as a printf precision, so it is held between 0 and 12; a range without
    // the slot gets 0.
    return std::clamp(d, 0, 12);
}

// A number as a field shows it: the format, else doubles with the range's
// decimals (or shortest), integers in decimal.
std::string NumberText(const Am_Value& v, const CudFormat* format, int decimals)
{
    std::string out;
    if (format && format->Format(v, out)) return out;
    // With decimals 2, the double 3.14159 gives "3.14". A negative count, passed for fields that
    // are not ranges, skips both fixed forms and leaves the text to AsString.
    if (v.IsDouble() && decimals > 0) return win::FormatC("%.*f", decimals, v.AsDouble());
    if (v.IsDouble() && decimals == 0) return win::FormatC("%.0f", v.AsDouble());
    return v.AsString();
}

std::string ValueText(const Am_Value& v, const CudFormat* format, int decimals)
{
    // Booleans become "1" or "0" whatever the format, the same texts WriteText accepts back. Chars
    // bypass the number format.
    if (v.IsBool()) return v.AsBool() ? "1" : "0";
    if (v.IsNumber() && !v.IsChar()) return NumberText(v, format, decimals);
    return v.AsString();
}

// A number of the type `type` (int, long or double).
Am_Value AsType(const Am_Value& v, Am_Value_Type type)
{
    switch (type) {
    case Am_INT: return Am_Value(v.AsInt());
    case Am_LONG: return Am_Value(v.AsLong());
    case Am_DOUBLE: return Am_Value(v.AsDouble());
    default: return v;
    }
}

std::string SystemText(UINT id, const char* fallback, const std::string& a1 = {}, const std::string& a2 = {})
{
    // The string resource wins when it exists; otherwise the built-in text is used. %1 and %2 are
    // filled from a1 and a2 in either case.
    std::string format = win::HasString(id) ? win::LoadString(id) : std::string(fallback);
    const char* args[2] = {a1.c_str(), a2.c_str()};
    return AfxFormatStrings(format.c_str(), args, 2).str();
}

UdWriteResult Refused(const std::string& message)
{
    UdWriteResult r;
    r.kind = UdWriteResult::Rejected;
    r.message = message;
    return r;
}

UdWriteResult Unchanged() { return UdWriteResult(); }

// After a write: an edit undone by a failing formula is a refusal.
UdWriteResult Settle()
{
    // Looks at the latest edit, so it must directly follow the Set it judges; another edit in
    // between would hide the outcome.
    if (Am_Last_Edit_Failed()) {
        win::Log("exchange: the value was not taken: " + Am_Last_Edit_Failure());
        return Refused("Значение не принято.");
    }
    UdWriteResult r;
    r.kind = UdWriteResult::Stored;
    return r;
}

UdWriteResult NotEditable() { return Refused("Это поле сейчас нельзя изменить."); }

const char* kParseInt = "Введите целое число.";
const char* kParseReal = "Введите число.";
const char* kIntRange = "Введите целое число от %1 до %2.";
const char* kRealRange = "Введите число от %1 до %2.";
const char* kStringSize = "Введите не более %1 символов.";
const char* kNotAChoice = "Выберите значение из списка.";

UdWriteResult NotANumber(Am_Value_Type type)
{
    return type == Am_DOUBLE ? Refused(SystemText(AFX_IDP_PARSE_REAL, kParseReal))
                             : Refused(SystemText(AFX_IDP_PARSE_INT, kParseInt));
}

bool ParseNumber(const std::string& text, Am_Value_Type type, const CudFormat* format, Am_Value& out)
{
    // A format without a usable conversion is ignored here, and the text is read as the slot's own
    // type instead.
    if (format && (format->IsInteger() || format->IsReal())) {
        Am_Value v;
        if (!format->Parse(text, v)) return false;
        out = AsType(v, type);
        return true;
    }
    if (type == Am_DOUBLE) {
        double d = 0;
        if (!ParseReal(text, d)) return false;
        out = Am_Value(d);
        return true;
    }
    long long v = 0;
    if (!ParseInteger(text, 10, v)) return false;
    // Checked before narrowing: 3000000000 fits a long long but not an int, and would otherwise be
    // stored as a different number.
    if (type == Am_INT && (v < INT32_MIN || v > INT32_MAX)) return false;
    out = AsType(Am_Value(static_cast<long>(v)), type);
    return true;
}

} // namespace

std::string udFieldText(const Am_Object& field, const CudFormat* format)
{
    switch (udGetFieldKind(field)) {
    case UdFieldKind::Missing: return std::string();
    case UdFieldKind::Bool: return field.Get(SLOT_VALUE).AsBool() ? "1" : "0";
    case UdFieldKind::Range: return ValueText(field.Get(SLOT_VALUE), format, RangeDecimals(field));
    case UdFieldKind::RecRef: {
        int index = CDbRecRefIndex(field).GetIndex();
        // Index 0 means no record and shows as empty text; WriteText maps empty text back to 0.
        return index > 0 ? std::to_string(index) : std::string();
    }
    case UdFieldKind::Text: return field.Get(SLOT_VALUE).AsString();
    // Passes -1 as there are no range decimals to apply, so doubles without a format keep their
    // general text form.
    default: return ValueText(field.Get(SLOT_VALUE), format, -1);
    }
}

// Positions in the returned list are the zero-based ones udFieldChoiceIndex reports and
// udWriteFieldChoice takes, so entries must not be reordered or filtered on one side alone.
std::vector<std::string> udFieldChoices(const Am_Object& field, const CudFormat* format)
{
    std::vector<std::string> out;
    switch (udGetFieldKind(field)) {
    case UdFieldKind::List: {
        Am_Value_List items = CDbListInfo(field).GetChoices();
        for (const Am_Value& v : items.Items()) out.push_back(ValueText(v, format, -1));
        break;
    }
    case UdFieldKind::RecRef: {
        CDbRecSet set = CDbRecRefIndex(field).GetRecSet();
        // The leading empty entry stands for no record. It also makes the position equal to the
        // record index, so record 3 is at position 3.
        out.emplace_back();
        int n = set.Valid() ? set.GetNumberOfRecords() : 0;
        for (int i = 1; i <= n; ++i) out.push_back(std::to_string(i));
        break;
    }
    case UdFieldKind::Range: {
        CDbRange range(field);
        int n = range.GetMaxIndex();
        // A range with more than 5000 steps, or none, offers no choices.
        if (n <= 0 || n > 5000) break;
        int decimals = RangeDecimals(field);
        for (int i = 1; i <= n; ++i) {
            Am_Value v;
            if (!range.IndexToValue(i, v)) break;
            out.push_back(ValueText(v, format, decimals));
        }
        break;
    }
    default: break;
    }
    return out;
}

// Lists and ranges count from 1 inside, so index 3 is returned as position 2, and -1 means no
// current choice. Record references are returned unshifted because position 0 is their empty
// entry.
int udFieldChoiceIndex(const Am_Object& field)
{
    switch (udGetFieldKind(field)) {
    case UdFieldKind::List: {
        CDbListInfo list(field);
        int i = list.GetIndex();
        return (i >= 1 && i <= list.GetCount()) ? i - 1 : -1;
    }
    case UdFieldKind::RecRef: return CDbRecRefIndex(field).GetIndex();
    case UdFieldKind::Range: {
        int i = CDbRange(field).GetCurIndex();
        return i >= 1 ? i - 1 : -1;
    }
    default: return -1;
    }
}

namespace {

// The choice a field holds now, as udWriteFieldChoice counts it.
int CurrentChoice(const Am_Object& field)
{
    switch (udGetFieldKind(field)) {
    case UdFieldKind::Int:
    // A plain number is its own choice: the stored value is the position.
    case UdFieldKind::Long: return static_cast<int>(field.Get(SLOT_VALUE).AsLong());
    case UdFieldKind::Bool: return field.Get(SLOT_VALUE).AsBool() ? 1 : 0;
    default: return udFieldChoiceIndex(field);
    }
}

bool CurrentBool(const Am_Object& field)
{
    return udGetFieldKind(field) == UdFieldKind::Bool ? field.Get(SLOT_VALUE).AsBool()
                                                       : field.Get(SLOT_VALUE).AsLong() != 0;
}

// The writes themselves, as the user's sets below make them.
UdWriteResult WriteChoice(const Am_Object& field, int index0)
{
    // A negative index stands for no selection in the control and leaves the field alone.
    if (index0 < 0) return Unchanged();
    // A control that only shows again what a locked field holds (a page
    // coming back, a list refilled) changes nothing and is no refusal.
    if (!udIsApplicable(field) || !udIsEditable(field))
        return CurrentChoice(field) == index0 ? Unchanged() : NotEditable();
    switch (udGetFieldKind(field)) {
    case UdFieldKind::List: {
        CDbListInfo list(field);
        // Comparing first avoids an edit, and the formula run it could start, when the same item
        // is picked again.
        if (index0 + 1 == list.GetIndex()) return Unchanged();
        if (index0 >= list.GetCount()) return Refused(kNotAChoice);
        list.SetIndex(index0 + 1);
        return Settle();
    }
    case UdFieldKind::RecRef: {
        CDbRecRefIndex ref(field);
        if (index0 == ref.GetIndex()) return Unchanged();
        if (!ref.SetIndex(index0)) return Refused(kNotAChoice);
        return Settle();
    }
    case UdFieldKind::Range: {
        CDbRange range(field);
        if (index0 + 1 == range.GetCurIndex()) return Unchanged();
        Am_Value v;
        if (!range.IndexToValue(index0 + 1, v)) return Refused(kNotAChoice);
        range.SetValue(v);
        return Settle();
    }
    case UdFieldKind::Int:
    case UdFieldKind::Long:
        if (field.Get(SLOT_VALUE).AsLong() == index0) return Unchanged();
        // Converted to the slot's present type, so a choice does not turn a long field into an int
        // one.
        field.Set(SLOT_VALUE, AsType(Am_Value(static_cast<long>(index0)), field.Get_Slot_Type(SLOT_VALUE)));
        return Settle();
    case UdFieldKind::Bool:
        return udWriteFieldBool(field, index0 != 0);
    default: return Refused(kNotAChoice);
    }
}

UdWriteResult WriteBool(const Am_Object& field, bool on)
{
    if (!udIsApplicable(field) || !udIsEditable(field))
        return CurrentBool(field) == on ? Unchanged() : NotEditable();
    UdFieldKind kind = udGetFieldKind(field);
    if (kind == UdFieldKind::Bool) {
        if (field.Get(SLOT_VALUE).AsBool() == on) return Unchanged();
        field.Set(SLOT_VALUE, on);
        return Settle();
    }
    if (kind == UdFieldKind::Int || kind == UdFieldKind::Long) {
        // Compared as truth values: a field holding 5 already counts as on and keeps its 5 instead
        // of being set to 1.
        if ((field.Get(SLOT_VALUE).AsLong() != 0) == on) return Unchanged();
        field.Set(SLOT_VALUE, AsType(Am_Value(on ? 1 : 0), field.Get_Slot_Type(SLOT_VALUE)));
        return Settle();
    }
    return Refused("Значение не принято.");
}

UdWriteResult WriteText(const Am_Object& field, const std::string& text, const CudFormat* format)
{
    if (!udIsApplicable(field) || !udIsEditable(field)) {
        // The held value is rendered with the same format the control used, so an untouched locked
        // field compares equal and raises no refusal.
        return text == udFieldText(field, format) ? Unchanged() : NotEditable();
    }
    UdFieldKind kind = udGetFieldKind(field);
    switch (kind) {
    case UdFieldKind::Text: {
        int max = udFieldMaxLength(field);
        if (max > 0 && static_cast<int>(text.size()) > max)
            return Refused(SystemText(AFX_IDP_PARSE_STRING_SIZE, kStringSize, std::to_string(max)));
        if (field.Get(SLOT_VALUE).AsString() == text) return Unchanged();
        // A single character goes into a char slot as a char, which keeps the slot's type.
        if (field.Get_Slot_Type(SLOT_VALUE) == Am_CHAR && text.size() == 1)
            field.Set(SLOT_VALUE, text[0]);
        else
            field.Set(SLOT_VALUE, text);
        return Settle();
    }
    case UdFieldKind::Int:
    case UdFieldKind::Long:
    case UdFieldKind::Double: {
        Am_Value_Type type = field.Get_Slot_Type(SLOT_VALUE);
        Am_Value v;
        if (!ParseNumber(text, type, format, v)) return NotANumber(type);
        if (field.Get(SLOT_VALUE) == v) return Unchanged();
        field.Set(SLOT_VALUE, v);
        return Settle();
    }
    case UdFieldKind::Bool: {
        std::string t = Trim(text);
        // Blank text means off, and other text than "1" or "0" is refused rather than guessed at.
        if (t == "1") return udWriteFieldBool(field, true);
        if (t == "0" || t.empty()) return udWriteFieldBool(field, false);
        return Refused(kNotAChoice);
    }
    case UdFieldKind::List: {
        // An exact match is tried over the whole list before blanks are ignored, so entries
        // differing only in surrounding blanks can still be told apart. Among equal entries the
        // first wins.
        std::vector<std::string> choices = udFieldChoices(field, format);
        for (size_t i = 0; i < choices.size(); ++i)
            if (choices[i] == text) return udWriteFieldChoice(field, static_cast<int>(i));
        std::string t = Trim(text);
        for (size_t i = 0; i < choices.size(); ++i)
            if (Trim(choices[i]) == t) return udWriteFieldChoice(field, static_cast<int>(i));
        return Refused(kNotAChoice);
    }
    case UdFieldKind::RecRef: {
        long long n = 0;
        std::string t = Trim(text);
        if (t.empty()) return udWriteFieldChoice(field, 0);
        // The bound keeps the number well inside int for the cast below; whether such a record
        // exists is decided by SetIndex in WriteChoice.
        if (!ParseInteger(t, 10, n) || n < 0 || n > 100000) return Refused(kNotAChoice);
        return udWriteFieldChoice(field, static_cast<int>(n));
    }
    case UdFieldKind::Range: {
        CDbRange range(field);
        Am_Value v;
        int dataType = range.GetDataType(text);
        bool parsed = false;
        // The format is used for numeric ranges alone; string values and ranges without a usable
        // format are read by the range itself.
        if (dataType != Am_STRING && format && (format->IsInteger() || format->IsReal()))
            parsed = ParseNumber(text, static_cast<Am_Value_Type>(dataType), format, v);
        else
            parsed = range.ValueFromText(Trim(text), v);
        if (!parsed) return NotANumber(static_cast<Am_Value_Type>(dataType));
        if (range.IsValueInRange(v) == 0) {
            int decimals = RangeDecimals(field);
            // The limits are written the way the field shows its values, so the message matches
            // what the user sees.
            std::string lo = ValueText(range.GetMin(), format, decimals);
            std::string hi = ValueText(range.GetMax(), format, decimals);
            bool real = dataType == Am_DOUBLE;
            return Refused(SystemText(real ? AFX_IDP_PARSE_REAL_RANGE : AFX_IDP_PARSE_INT_RANGE,
                                      real ? kRealRange : kIntRange, lo, hi));
        }
        if (range.GetValue() == v) return Unchanged();
        range.SetValue(v);
        return Settle();
    }
    default: return Refused("Значение не принято.");
    }
}

// A write the field took, whether or not its value moved, is the user's set
// of the field: what the window showed becomes what the field holds, also
// where it stood for a stored code the window could not show.
UdWriteResult NoteUserSet(const Am_Object& field, const UdWriteResult& result)
{
    // Both tests run after the write, since the result was computed as an argument. A field that
    // the write itself has locked is therefore not noted.
    if (!result.IsRefused() && udIsApplicable(field) && udIsEditable(field))
        dbNoteSetByUser(field);
    return result;
}

} // namespace

// The write and what the formulas make of it are the user's action.
UdWriteResult udWriteFieldChoice(const Am_Object& field, int index0)
{
    // Must come before NoteUserSet: WriteChoice would also answer Unchanged for a negative index,
    // and that would be noted as the user's set though nothing was selected.
    if (index0 < 0) return Unchanged();
    // The action lasts to the end of the function, so it covers the write, the formulas it
    // triggers and the note. WriteChoice and WriteText may call back into these public functions,
    // which opens a nested action.
    CDbUserAction action;
    return NoteUserSet(field, WriteChoice(field, index0));
}

UdWriteResult udWriteFieldBool(const Am_Object& field, bool on)
{
    CDbUserAction action;
    return NoteUserSet(field, WriteBool(field, on));
}

UdWriteResult udWriteFieldText(const Am_Object& field, const std::string& text, const CudFormat* format)
{
    CDbUserAction action;
    return NoteUserSet(field, WriteText(field, text, format));
}

void udShowRefusal(const UdWriteResult& result)
{
    // While the user is in another program a refused value waits, unsaid.
    if (win::CommitIsQuiet()) return;
    // A refusal without a message is passed over silently.
    if (result.IsRefused() && !result.message.empty()) AfxMessageBox(result.message.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

CDocument* udDocumentOf(CWnd* window)
{
    // Climbs from the window through its parents and returns the first document found on a view or
    // frame; a null window goes straight to the fallback at the end.
    for (HWND h = window ? window->m_hWnd : nullptr; h; h = ::GetParent(h)) {
        // Looks up existing MFC objects without creating temporary ones; a handle that has none is
        // stepped over and the climb goes on.
        CWnd* w = CWnd::FromHandlePermanent(h);
        if (!w) continue;
        if (auto* view = DYNAMIC_DOWNCAST(CView, w)) {
            if (view->GetDocument()) return view->GetDocument();
        } else if (auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, w)) {
            // An MDI main frame answers with the document of whichever child is active, which need
            // not be the one this window belongs to, so it is skipped.
            if (!frame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) && frame->GetActiveDocument())
                return frame->GetActiveDocument();
        }
    }
    // With no document among the parents, the current document context decides.
    return CDocument::GetCurrentContext();
}
