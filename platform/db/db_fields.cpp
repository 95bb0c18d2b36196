// List fields, ranges and record references.
#include "platform/db/db_fields.h"
#include "platform/db/db_user_set.h"

#include "platform/am/am_write_observer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/db/db_internal.h"

using namespace db_internal;

namespace {

// While the database itself writes one of these slots of an object, the
// object's own hook for that write is skipped: 908 written by the list from
// (906, 907); 907 written by the list when a written value matches no item
// (908 keeps the text); 907 of a reference written by its maintain formula.
const Am_Object_Data* g_list_sets_908 = nullptr;
const Am_Object_Data* g_list_keeps_908 = nullptr;
const Am_Object_Data* g_ref_sets_907 = nullptr;
// 907 of a reference written by its synchronised list, which already shows
// that record: the reference's hook leaves the list alone.
const Am_Object_Data* g_list_sets_ref = nullptr;
// 907 of a synchronised list written by its reference: the list's hook
// leaves the reference alone.
const Am_Object_Data* g_ref_sets_list = nullptr;

struct Marker {
    const Am_Object_Data*& slot;
    const Am_Object_Data* old;
    Marker(const Am_Object_Data*& s, const Am_Object_Data* v) : slot(s), old(s) { slot = v; }
    ~Marker() { slot = old; }
};

// No selection: the empty text, one shared value (texts are copied on write).
const Am_Value& NoItem() {
    static const Am_Value empty("");
    return empty;
}

int FixedCount(const Am_Object& list) { return static_cast<int>(list.Get(SLOT_REC_REF_FIXED_ITEMS).List_Items().size()); }

// The synchronised list that holds ref as its part 933, or null.
Am_Object SyncedListOf(const Am_Object& ref) {
    Am_Object owner = ref.Get_Owner();
    if (!owner.Valid() || ref.Get_Key() != SLOT_REC_REF_INDEX) return Am_Object();
    if (owner.Get_Ext_Kind() != KIND_LIST) return Am_Object();
    return owner;
}

class ListExtImpl : public Am_Object_Ext {
public:
    int Kind() const override { return KIND_LIST; }

    void Slot_Changed(const Am_Object& self, Am_Slot_Key key) override {
        if (key == SLOT_CHOICE_LIST || key == SLOT_LIST_INDEX) {
            // An index just written is the list's own value, which Peek
            // reads without a copy; new choices mostly come to instances
            // whose index is their prototype's, which Get reads faster.
            const int index = key == SLOT_LIST_INDEX ? self.Peek(SLOT_LIST_INDEX).AsInt() : self.Get(SLOT_LIST_INDEX).AsInt();
            if (g_list_keeps_908 != self.Am_Data()) {
                // No selection shows the empty text whatever the choices.
                // The item is read in place: choices holds the list, whose
                // items do not change while it is held (copied on write).
                Am_Value choices;
                const Am_Value* want = &NoItem();
                if (index >= 1) {
                    choices = self.Get(SLOT_CHOICE_LIST);
                    const std::vector<Am_Value>& items = choices.List_Items();
                    if (static_cast<std::size_t>(index) <= items.size()) want = &items[static_cast<std::size_t>(index - 1)];
                }
                // A new index nearly always shows another item; a write of
                // the same item changes nothing.
                if (key == SLOT_LIST_INDEX || self.Get(SLOT_VALUE) != *want) {
                    Marker m(g_list_sets_908, self.Am_Data());
                    self.Set(SLOT_VALUE, *want);
                }
            }
            // New choices under no selection leave the reference alone, and
            // so does an index the reference itself gave.
            if (key == SLOT_CHOICE_LIST && index <= 0) return;
            if (g_ref_sets_list == self.Am_Data()) return;
            CDbRecRefIndex ref(self.Get_Part(SLOT_REC_REF_INDEX));
            if (!ref.Valid()) return;
            // New choices under a reference on its record change nothing.
            if (key == SLOT_CHOICE_LIST && ref.Get_Object(SLOT_REC_REF_TARGET).Valid()) return;
            const int fixed = FixedCount(self);
            // The reference then names the record the list shows (fixed +
            // its index), or none when a fixed item or nothing is selected:
            // the list needs no word back from it.
            if (key == SLOT_LIST_INDEX) {
                // The selection names a record: the reference follows it (a
                // write of the number it has changes nothing).
                Marker mark(g_list_sets_ref, ref.Am_Data());
                ref.Set(SLOT_LIST_INDEX, index > fixed ? index - fixed : 0);
            } else if (index > fixed) {
                // A stored index whose record did not exist yet: now it may.
                int want = index - fixed;
                if (ref.Get(SLOT_LIST_INDEX).AsInt() != want) {
                    Marker mark(g_list_sets_ref, ref.Am_Data());
                    ref.Set(SLOT_LIST_INDEX, want);
                }
            }
        } else if (key == SLOT_VALUE) {
            if (g_list_sets_908 == self.Am_Data()) return;
            const Am_Value value = self.Get(SLOT_VALUE);
            // The first equal item (the list handle shares the slot's items).
            const long pos = self.Peek(SLOT_CHOICE_LIST).AsList().Index_Of(value);
            if (pos >= 0) {
                self.Set(SLOT_LIST_INDEX, static_cast<int>(pos + 1));
            } else {
                Marker m(g_list_keeps_908, self.Am_Data());
                self.Set(SLOT_LIST_INDEX, 0);
            }
        }
    }
};

Am_Value StdMaxIndex(const Am_Value& min, const Am_Value& max, const Am_Value& step);

// stdGrid: the ranges made without an entry-count formula, whose 921 the
// extension keeps on the standard grid (min, min + step, ... max) after every
// change of 913, 914 or 917, of their own or inherited, unless a formula has
// been installed on 921 since. Instances read their prototype's count until
// their own limits change.
class RangeExtImpl : public Am_Object_Ext {
public:
    explicit RangeExtImpl(bool stdGrid) : std_grid_(stdGrid) {}
    int Kind() const override { return KIND_RANGE; }

    void Slot_Changed(const Am_Object& self, Am_Slot_Key key) override {
        switch (key) {
        case SLOT_RANGE_MAX:
        case SLOT_RANGE_MIN:
        case SLOT_RANGE_STEP:
            if (std_grid_ && !self.Get_Constraint(SLOT_RANGE_MAX_INDEX).Valid())
                self.Set(SLOT_RANGE_MAX_INDEX,
                         StdMaxIndex(self.Get(SLOT_RANGE_MIN), self.Get(SLOT_RANGE_MAX), self.Get(SLOT_RANGE_STEP)));
            [[fallthrough]];
        case SLOT_VALUE:
        case SLOT_RANGE_DECIMALS:
        case SLOT_RANGE_IS_VALUE_IN_RANGE: {
            CDbRange range(self);
            int index = range.IsValueInRange(self.Get(SLOT_VALUE));
            if (self.Get(SLOT_RANGE_CUR_INDEX) != Am_Value(index)) self.Set(SLOT_RANGE_CUR_INDEX, index);
            break;
        }
        default:
            break;
        }
    }

private:
    const bool std_grid_;
};

class RecRefExtImpl : public Am_Object_Ext {
public:
    int Kind() const override { return KIND_RECREF; }

    void Slot_Changed(const Am_Object& self, Am_Slot_Key key) override {
        if (key != SLOT_LIST_INDEX) return;
        const int index = self.Peek(SLOT_LIST_INDEX).AsInt();
        if (g_ref_sets_907 != self.Am_Data()) {
            // Written from outside: point at that record of the set (a
            // destroyed set reads as no set).
            CDbRecSet set(self.Peek(SLOT_REC_REF_RECSET).AsObject());
            Am_Object rec = set.GetRecord(index);
            Am_Value want = rec.Valid() ? Am_Value(rec) : Am_Value();
            self.Set(SLOT_REC_REF_TARGET, want);   // an equal record changes nothing
        }
        // A synchronised list shows the same record.
        if (g_list_sets_ref == self.Am_Data()) return;
        Am_Object list = SyncedListOf(self);
        if (!list.Valid()) return;
        const int fixed = FixedCount(list);
        const int current = list.Get(SLOT_LIST_INDEX).AsInt();
        int want;
        if (index > 0)
            want = fixed + index;
        else
            want = (current >= 1 && current <= fixed) ? current : 0;   // a fixed item stays selected
        if (current != want) {
            Marker mark(g_ref_sets_list, list.Am_Data());
            list.Set(SLOT_LIST_INDEX, want);
        }
    }
};

// Keeps a reference's 907 on its record: the record's number while it is a
// live record of the set, 0 once it is deleted. A reference whose index names
// a record that does not exist yet waits for it (it follows the set's records).
// Its own value is of no use to anyone: it stays 0, so that its runs notify
// nobody.
Am_Value RecRefMaintain(Am_Constraint_Context& cc, Am_Object& self) {
    Am_Object target = self.Get_Object(cc, SLOT_REC_REF_TARGET);
    if (!target.Valid()) {
        // Waiting for record index of the set (none: nothing to wait for).
        const int index = self.Get(cc, SLOT_LIST_INDEX).AsInt();
        if (index > 0) {
            CDbRecSet set(self.Get_Object(cc, SLOT_REC_REF_RECSET));
            Am_Object rec = set.Valid() ? set.GetRecord(cc, index) : Am_Object();
            if (rec.Valid()) self.Set(SLOT_REC_REF_TARGET, rec);
        }
        return 0;
    }
    const Am_Object set = self.Get_Object(cc, SLOT_REC_REF_RECSET);
    const bool deleted = target.Get(cc, SLOT_RECORD_DELETED).AsBool();
    int index = 0;
    // The record's owner is the set: asked whether that is a record set only then.
    if (!deleted && set.Valid() && target.Get_Owner() == set && CDbRecSet::Is(set))
        index = target.Get(cc, SLOT_RECORD_NUMBER).AsInt();
    if (self.Peek(SLOT_LIST_INDEX).AsInt() != index) {
        Marker m(g_ref_sets_907, self.Am_Data());
        self.Set(SLOT_LIST_INDEX, index);
    }
    return 0;
}

// Choices of a synchronised list: the fixed items, then one item per record
// of the referenced set. Lists are shared between all fields that list the
// same set with the same format and fixed items (they are values).
Am_Value SyncChoices(Am_Constraint_Context& cc, Am_Object& self) {
    Am_Object ref = self.Get_Part(cc, SLOT_REC_REF_INDEX);
    const Am_Value fixedValue = self.Get(cc, SLOT_REC_REF_FIXED_ITEMS);
    const Am_Value formatValue = self.Get(cc, SLOT_REC_REF_FORMAT);
    const std::vector<Am_Value>& fixed = fixedValue.List_Items();
    const std::string& format = formatValue.Text();
    CDbRecSet set(ref.Get_Object(cc, SLOT_REC_REF_RECSET));
    const int n = set.Valid() ? set.GetNumberOfRecords(cc) : 0;

    // The lists of a set's synchronised fields are all the same: the last one
    // made is looked at first, by its format, fixed items and count.
    static std::string last_format;
    static std::vector<Am_Value> last_fixed;
    static int last_n = -1;
    static Am_Value_List last_items;
    if (n == last_n && format == last_format && fixed == last_fixed) return last_items;

    // Then the others kept, compared the same way: as values, so that the
    // number 1 and the text "1" are other fixed items. Newest first.
    struct Entry {
        std::string format;
        std::vector<Am_Value> fixed;
        int n;
        Am_Value_List items;
    };
    static std::vector<Entry> cache;
    const Entry* found = nullptr;
    for (std::size_t i = cache.size(); i-- > 0;) {
        const Entry& e = cache[i];
        if (e.n == n && e.format == format && e.fixed == fixed) {
            found = &e;
            break;
        }
    }
    if (!found) {
        // Lists given out stay valid (values): forgetting them only costs a
        // new list for the next field.
        if (cache.size() >= 256) cache.clear();
        Am_Value_List items = fixedValue.AsList().Copy();
        for (int i = 1; i <= n; ++i) items.Add(FormatItem(format, i));
        cache.push_back(Entry{format, fixed, n, items});
        found = &cache.back();
    }
    last_format = format;
    last_fixed = fixed;
    last_n = n;
    last_items = found->items;
    return found->items;
}

Am_Object MakeFieldProto(const char* name) {
    Am_Object p = qelIntObj.Create(name);
    return p;
}

// Number of entries of the standard grid of plain ranges.
Am_Value StdMaxIndex(const Am_Value& min, const Am_Value& max, const Am_Value& step) {
    if (min.IsDouble() || max.IsDouble() || step.IsDouble()) {
        double s = step.AsDouble();
        if (s <= 0) return 1;
        return static_cast<int>(std::floor((max.AsDouble() - min.AsDouble()) / s + 1e-9)) + 1;
    }
    long s = step.AsLong();
    if (s <= 0) return 1;
    return static_cast<int>((max.AsLong() - min.AsLong()) / s + 1);
}

int StdIsValueInRange(const Am_Value& min, const Am_Value& max, const Am_Value& step, const Am_Value& value) {
    if (value.IsIntegral() && !min.IsDouble() && !step.IsDouble()) {
        long v = value.AsLong(), lo = min.AsLong(), hi = max.AsLong(), s = step.AsLong();
        if (v < lo || v > hi) return 0;
        if (s <= 0) return v == lo ? 1 : 0;
        if ((v - lo) % s != 0) return 0;
        return static_cast<int>((v - lo) / s + 1);
    }
    if (value.IsNumber() && !value.IsBool()) {
        double v = value.AsDouble(), lo = min.AsDouble(), hi = max.AsDouble();
        if (v < lo || v > hi) return 0;
        long iv = static_cast<long>(std::llround(v * 1e6)), ilo = static_cast<long>(std::llround(lo * 1e6)),
             is = static_cast<long>(std::llround(step.AsDouble() * 1e6));
        if (is <= 0) return iv == ilo ? 1 : 0;
        if ((iv - ilo) % is != 0) return 0;
        return static_cast<int>((iv - ilo) / is + 1);
    }
    return 0;
}

Am_Value StdIndexToValue(const Am_Value& min, const Am_Value& step, int index) {
    switch (min.type()) {
    case Am_INT: return Am_Value(min.AsInt() + (index - 1) * step.AsInt());
    case Am_LONG: return Am_Value(min.AsLong() + static_cast<long>(index - 1) * step.AsLong());
    case Am_DOUBLE: {
        // On the grid in millionths, so that 0.1 steps do not drift.
        long ilo = static_cast<long>(std::llround(min.AsDouble() * 1e6));
        long is = static_cast<long>(std::llround(step.AsDouble() * 1e6));
        return Am_Value(static_cast<double>(ilo + static_cast<long>(index - 1) * is) / 1e6);
    }
    default: return Am_Value();
    }
}

} // namespace

// ---------------------------------------------------------------- internals

namespace db_internal {

const Am_Object& ListPrototype() {
    static Am_Object p = [] {
        Am_Object o = MakeFieldProto("qelListObj");
        o.Set_Ext(ListExt());
        o.Set(SLOT_CHOICE_LIST, Am_Value_List()).Set(SLOT_LIST_INDEX, 0).Set(SLOT_VALUE, "");
        return o;
    }();
    return p;
}

const Am_Object& RangePrototype() {
    static Am_Object p = [] {
        Am_Object o = MakeFieldProto("qelRangeObj");
        o.Set_Ext(RangeExt());
        o.Set(SLOT_RANGE_CUR_INDEX, 0).Set(SLOT_RANGE_WRAP, false).Set(SLOT_RANGE_DECIMALS, 0);
        return o;
    }();
    return p;
}

const Am_Object& RecRefPrototype() {
    static Am_Object p = [] {
        Am_Object o = MakeFieldProto("qelRecRefObj");
        o.Set_Ext(RecRefExt());
        o.Set(SLOT_LIST_INDEX, 0).Set(SLOT_VALUE, 0);
        o.Set(SLOT_REC_REF_MAINTAIN, RecRefMaintainFormula());
        return o;
    }();
    return p;
}

std::shared_ptr<Am_Object_Ext> ListExt() {
    static std::shared_ptr<Am_Object_Ext> ext = std::make_shared<ListExtImpl>();
    return ext;
}
std::shared_ptr<Am_Object_Ext> RangeExt() {
    static std::shared_ptr<Am_Object_Ext> ext = std::make_shared<RangeExtImpl>(false);
    return ext;
}
std::shared_ptr<Am_Object_Ext> StdGridRangeExt() {
    static std::shared_ptr<Am_Object_Ext> ext = std::make_shared<RangeExtImpl>(true);
    return ext;
}
std::shared_ptr<Am_Object_Ext> RecRefExt() {
    static std::shared_ptr<Am_Object_Ext> ext = std::make_shared<RecRefExtImpl>();
    return ext;
}

const Am_Formula& SyncChoicesFormula() {
    static Am_Formula f(SyncChoices, "dbSyncRecRefChoices");
    return f;
}

const Am_Formula& RecRefMaintainFormula() {
    static Am_Formula f(RecRefMaintain, "dbMaintainRecRefIndex");
    return f;
}

std::string FormatItem(const std::string& format, int n) {
    // Exactly one %d / %i / %u conversion (flags, width, precision allowed)
    // and nothing else but "%%".
    int conversions = 0;
    bool ok = true;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        if (i + 1 < format.size() && format[i + 1] == '%') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < format.size() && std::strchr("-+ #0", format[j])) ++j;
        while (j < format.size() && format[j] >= '0' && format[j] <= '9') ++j;
        if (j < format.size() && format[j] == '.') {
            ++j;
            while (j < format.size() && format[j] >= '0' && format[j] <= '9') ++j;
        }
        if (j < format.size() && (format[j] == 'd' || format[j] == 'i' || format[j] == 'u')) {
            ++conversions;
            i = j;
        } else {
            ok = false;
            break;
        }
    }
    if (ok && conversions == 1) {
        char buf[256];
        int len = std::snprintf(buf, sizeof buf, format.c_str(), n);
        if (len >= 0 && static_cast<std::size_t>(len) < sizeof buf) return std::string(buf, static_cast<std::size_t>(len));
    }
    return format + std::to_string(n);
}

} // namespace db_internal

// ---------------------------------------------------------------- CDbListInfo

CDbListInfo::CDbListInfo(const Am_Object& field) : Am_Object(Is(field) ? field : Am_Object()) {}

bool CDbListInfo::Is(const Am_Object& field) { return field.Get_Ext_Kind() == KIND_LIST; }

CDbListInfo CDbListInfo::Make(const Am_Value_List& items, int initialIndex, const char* name) {
    Am_Edit_Scope scope;
    // Without a name the field shares its prototype's ("qelListObj").
    Am_Object field = ListPrototype().Create(name);
    // The prototype has no choices and no selection: a field made without
    // them inherits both (writing the equal values would change nothing but
    // cost two undo entries and two slots).
    if (items.Length() > 0) field.Set(SLOT_CHOICE_LIST, items);
    if (initialIndex > 0) field.Set(SLOT_LIST_INDEX, initialIndex);
    return CDbListInfo(field);
}

CDbListInfo CDbListInfo::Attach(const Am_Object& field) {
    if (!field.Valid()) return CDbListInfo();
    if (Is(field)) return CDbListInfo(field);
    Am_Edit_Scope scope;
    field.Set_Ext(ListExt());
    if (field.Get_Slot_Type(SLOT_CHOICE_LIST) != Am_VALUE_LIST) field.Set(SLOT_CHOICE_LIST, Am_Value_List());
    if (!field.Get(SLOT_LIST_INDEX).IsIntegral()) field.Set(SLOT_LIST_INDEX, 0);
    CDbListInfo list(field);
    list.Get_Ext()->Slot_Changed(field, SLOT_LIST_INDEX);
    return list;
}

int CDbListInfo::GetIndex(bool) const { return Get(SLOT_LIST_INDEX).AsInt(); }
int CDbListInfo::GetIndex(Am_Constraint_Context& cc) const { return Get(cc, SLOT_LIST_INDEX).AsInt(); }

bool CDbListInfo::SetIndex(int i) const {
    if (!Valid() || i < 1 || i > GetCount()) return false;
    Set(SLOT_LIST_INDEX, i);
    return true;
}

void CDbListInfo::RemoveSelection() const {
    if (Valid()) Set(SLOT_LIST_INDEX, 0);
}

bool CDbListInfo::GoToStart() const { return SetIndex(1); }
Am_Value CDbListInfo::GetValue() const { return Get(SLOT_VALUE); }
Am_Value_List CDbListInfo::GetChoices() const { return Get(SLOT_CHOICE_LIST).AsList(); }
// Counted on the value read: no list handle made.
int CDbListInfo::GetCount() const { return static_cast<int>(Get(SLOT_CHOICE_LIST).List_Items().size()); }

int CDbListInfo::GetIndexForValue(const Am_Value& value, bool, bool) const {
    long pos = GetChoices().Index_Of(value);
    return pos < 0 ? 0 : static_cast<int>(pos + 1);
}

CDbRecRefIndex CDbListInfo::GetRecRef() const { return CDbRecRefIndex(Get_Part(SLOT_REC_REF_INDEX)); }

// ---------------------------------------------------------------- CDbRange

CDbRange::CDbRange(const Am_Object& field) : Am_Object(Is(field) ? field : Am_Object()) {}

bool CDbRange::Is(const Am_Object& field) { return field.Get_Ext_Kind() == KIND_RANGE; }

namespace {

CDbRange MakeRange(const Am_Value& min, const Am_Value& max, const Am_Value& def, const Am_Value& step,
                   int decimals, int flag, const char* name, const Am_Formula* maxIndex,
                   const Am_Method_Wrapper* indexToValue, const Am_Method_Wrapper* isValueInRange,
                   const Am_Method_Wrapper* dataType) {
    Am_Edit_Scope scope;
    Am_Object r = RangePrototype().Create(name);   // unnamed: "qelRangeObj", shared
    const bool stdGrid = !(maxIndex && maxIndex->Valid());
    if (stdGrid) r.Set_Ext(StdGridRangeExt());
    r.Set(SLOT_RANGE_MIN, min).Set(SLOT_RANGE_MAX, max).Set(SLOT_RANGE_STEP, step);
    r.Set(SLOT_RANGE_DECIMALS, decimals).Set(SLOT_RANGE_WRAP, flag != 0);
    if (indexToValue) r.Set(SLOT_RANGE_INDEX_TO_VALUE, Am_Value(indexToValue));
    if (isValueInRange) r.Set(SLOT_RANGE_IS_VALUE_IN_RANGE, Am_Value(isValueInRange));
    if (dataType) r.Set(SLOT_RANGE_DATA_TYPE, Am_Value(dataType));
    // The standard grid's count was kept by the writes of the limits.
    if (!stdGrid) r.Set(SLOT_RANGE_MAX_INDEX, *maxIndex);
    r.Set(SLOT_VALUE, def);
    return CDbRange(r);
}

} // namespace

CDbRange CDbRange::Make(const Am_Value& min, const Am_Value& max, const Am_Value& def, const Am_Value& step,
                        int decimals, int flag, const char* name, int) {
    return MakeRange(min, max, def, step, decimals, flag, name, nullptr, nullptr, nullptr, nullptr);
}

CDbRange CDbRange::Make(const Am_Value& min, const Am_Value& max, const Am_Value& def, const Am_Formula& maxIndex,
                        const qelIndexToValue& indexToValue, const qelIsValueInRange& isValueInRange, int decimals,
                        int flag, const char* name, const Am_Value& step, int, const Am_Value&, int) {
    return MakeRange(min, max, def, step, decimals, flag, name, &maxIndex, indexToValue.Wrapper(),
                     isValueInRange.Wrapper(), nullptr);
}

CDbRange CDbRange::Make(const Am_Value& min, const Am_Value& max, const Am_Value& def, const Am_Formula& maxIndex,
                        const qelIndexToValue& indexToValue, const qelIsValueInRange& isValueInRange, int decimals,
                        const qelGetDataTypeForHybridRange& dataType, int flag, const char* name,
                        const Am_Value& step, int, const Am_Value&, int) {
    return MakeRange(min, max, def, step, decimals, flag, name, &maxIndex, indexToValue.Wrapper(),
                     isValueInRange.Wrapper(), dataType.Wrapper());
}

CDbRange CDbRange::Make(const Am_Value& min, const Am_Value& max, const Am_Value& def, const Am_Formula& maxIndex,
                        const qelIndexToValue& indexToValue, const qelIsValueInRange& isValueInRange,
                        const qelGetDataTypeForHybridRange& dataType, const char* name) {
    return MakeRange(min, max, def, Am_Value(1), 0, 0, name, &maxIndex, indexToValue.Wrapper(),
                     isValueInRange.Wrapper(), dataType.Wrapper());
}

bool CDbRange::GetValue(Am_Value& out) const {
    out = Valid() ? Get(SLOT_VALUE) : Am_Value();
    return out.Valid();
}

Am_Value CDbRange::GetValue() const { return Valid() ? Get(SLOT_VALUE) : Am_Value(); }

bool CDbRange::SetValue(const Am_Value& value) const {
    if (!Valid()) return false;
    Set(SLOT_VALUE, value);
    return true;
}

Am_Value CDbRange::GetMin() const { return Get(SLOT_RANGE_MIN); }
Am_Value CDbRange::GetMax() const { return Get(SLOT_RANGE_MAX); }
Am_Value CDbRange::GetStep() const { return Get(SLOT_RANGE_STEP); }
int CDbRange::GetDecimals() const { return Get(SLOT_RANGE_DECIMALS).AsInt(); }
bool CDbRange::GetWrap() const { return Get(SLOT_RANGE_WRAP).AsBool(); }
int CDbRange::GetCurIndex() const { return Get(SLOT_RANGE_CUR_INDEX).AsInt(); }
int CDbRange::GetMaxIndex() const { return Get(SLOT_RANGE_MAX_INDEX).AsInt(); }
bool CDbRange::IsHybrid() const { return qelGetDataTypeForHybridRange::From(Get(SLOT_RANGE_DATA_TYPE).AsMethod()) != nullptr; }

bool CDbRange::IndexToValue(int index, Am_Value& out) const {
    out = Am_Value();
    if (!Valid()) return false;
    if (auto proc = qelIndexToValue::From(Get(SLOT_RANGE_INDEX_TO_VALUE).AsMethod())) {
        CDbRange self(*this);
        proc(self, index, out, 0);
        return out.Valid();
    }
    if (index < 1 || index > GetMaxIndex()) return false;
    out = StdIndexToValue(GetMin(), GetStep(), index);
    return out.Valid();
}

int CDbRange::IsValueInRange(const Am_Value& value) const {
    if (!Valid()) return 0;
    if (auto proc = qelIsValueInRange::From(Get(SLOT_RANGE_IS_VALUE_IN_RANGE).AsMethod()))
        return proc(GetMin(), GetMax(), GetStep(), value, GetDecimals(), GetWrap() ? 1 : 0, Am_Value(), Am_Value());
    return StdIsValueInRange(GetMin(), GetMax(), GetStep(), value);
}

int CDbRange::GetDataType(const std::string& text) const {
    if (auto proc = qelGetDataTypeForHybridRange::From(Get(SLOT_RANGE_DATA_TYPE).AsMethod())) {
        CDbRange self(*this);
        return proc(self, text);
    }
    switch (GetMin().type()) {
    case Am_LONG: return Am_LONG;
    case Am_DOUBLE: return Am_DOUBLE;
    default: return Am_INT;
    }
}

bool CDbRange::ValueFromText(const std::string& text, Am_Value& out) const {
    out = Am_Value();
    if (!Valid()) return false;
    const int type = GetDataType(text);
    if (type == Am_STRING) {
        out = Am_Value(text);
        return true;
    }
    std::size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    const char* first = text.data() + b;
    const char* last = text.data() + e;
    if (first != last && *first == '+') ++first;
    if (type == Am_DOUBLE) {
        double d = 0;
        auto res = std::from_chars(first, last, d);
        if (first == last || res.ec != std::errc() || res.ptr != last) return false;
        out = Am_Value(d);
        return true;
    }
    long l = 0;
    if (first == last) {
        if (!IsHybrid()) return false;   // a hybrid range types the empty text as a number 0
    } else {
        auto res = std::from_chars(first, last, l);
        if (res.ec != std::errc() || res.ptr != last) return false;
    }
    if (type == Am_INT) {
        if (l < INT32_MIN || l > INT32_MAX) return false;
        out = Am_Value(static_cast<int>(l));
    } else {
        out = Am_Value(l);
    }
    return true;
}

bool CDbRange::Spin(bool up) const {
    if (!Valid()) return false;
    const int p = GetCurIndex();
    const int n = GetMaxIndex();
    const bool wrap = GetWrap();
    int i;
    if (up) {
        if (n > 0 && p >= n) {
            if (!wrap) return false;
            i = 1;
        } else {
            i = p + 1;
        }
    } else {
        if (p == 1) {
            if (!wrap || n < 1) return false;
            i = n;
        } else if (p <= 0) {
            i = 0;
        } else {
            i = p - 1;
        }
    }
    const bool custom = qelIndexToValue::From(Get(SLOT_RANGE_INDEX_TO_VALUE).AsMethod()) != nullptr;
    if (i == 0 && !custom) return false;
    Am_Value v;
    if (!IndexToValue(i, v)) return false;
    return SetValue(v);
}

// ---------------------------------------------------------------- CDbRecRefIndex

CDbRecRefIndex::CDbRecRefIndex(const Am_Object& obj) : Am_Object(Is(obj) ? obj : Am_Object()) {}

bool CDbRecRefIndex::Is(const Am_Object& obj) { return obj.Get_Ext_Kind() == KIND_RECREF; }

CDbRecRefIndex CDbRecRefIndex::Make(const CDbRecSet& target, int index, const char* name) {
    Am_Edit_Scope scope;
    Am_Object ref = RecRefPrototype().Create(name);   // unnamed: "qelRecRefObj", shared
    ref.Set(SLOT_REC_REF_RECSET, target.Valid() ? Am_Value(Am_Object(target)) : Am_Value());
    // Pointing at no record is what the prototype gives (no target, index
    // 0): only a record found is written.
    if (Am_Object rec = target.GetRecord(index); rec.Valid()) {
        ref.Set(SLOT_REC_REF_TARGET, Am_Value(rec));
        ref.Set(SLOT_LIST_INDEX, index);
    }
    return CDbRecRefIndex(ref);
}

int CDbRecRefIndex::GetIndex() const { return Get(SLOT_LIST_INDEX).AsInt(); }
int CDbRecRefIndex::GetIndex(Am_Constraint_Context& cc) const { return Get(cc, SLOT_LIST_INDEX).AsInt(); }

bool CDbRecRefIndex::SetIndex(int i) const {
    if (!Valid() || i < 0) return false;
    CDbRecSet set = GetRecSet();
    if (i > set.GetNumberOfRecords()) return false;
    Set(SLOT_LIST_INDEX, i);
    return true;
}

CDbRecSet CDbRecRefIndex::GetRecSet() const { return CDbRecSet(Get_Object(SLOT_REC_REF_RECSET)); }
CDbRecSet CDbRecRefIndex::GetRecSet(Am_Constraint_Context& cc) const {
    return CDbRecSet(Get_Object(cc, SLOT_REC_REF_RECSET));
}

Am_Object CDbRecRefIndex::GetRecord() const {
    int i = GetIndex();
    return i > 0 ? GetRecSet().GetRecord(i) : Am_Object();
}

bool CDbRecRefIndex::ChangeRecSet(const CDbRecSet& set, int index) const {
    if (!Valid() || !set.Valid()) return false;
    Am_Edit_Scope scope;
    Am_Object rec = set.GetRecord(index);
    Set(SLOT_REC_REF_RECSET, Am_Object(set));
    Set(SLOT_REC_REF_TARGET, rec.Valid() ? Am_Value(rec) : Am_Value());
    {
        Marker m(g_ref_sets_907, Am_Data());
        Set(SLOT_LIST_INDEX, rec.Valid() ? index : 0);
    }
    return true;
}

bool udChangeRecSetForRecRefObj(const Am_Object& obj, const CDbRecSet& set, int index) {
    CDbRecRefIndex ref(obj);
    if (!ref.Valid()) ref = CDbRecRefIndex(obj.Get_Part(SLOT_REC_REF_INDEX));
    if (!ref.Valid() || !set.Valid() || index < 0 || index > set.GetNumberOfRecords()) return false;
    Am_Edit_Scope scope;
    ref.ChangeRecSet(set, index);
    // The list shows the same record even when the number did not change.
    if (Am_Object list = SyncedListOf(ref); list.Valid() && index > 0)
        list.Set(SLOT_LIST_INDEX, FixedCount(list) + index);
    return true;
}

// ---------------------------------------------------------------------------
// Values as read

namespace {
std::vector<Am_Object>* g_loadedJournal = nullptr;
} // namespace

std::vector<Am_Object>* dbSetLoadedValueJournal(std::vector<Am_Object>* journal)
{
    std::vector<Am_Object>* previous = g_loadedJournal;
    g_loadedJournal = journal;
    return previous;
}

void dbNoteLoadedValue(const Am_Object& field, Am_Slot_Key slot, const Am_Value& stored)
{
    if (g_loadedJournal)
        g_loadedJournal->push_back(field);
    field.Set(SLOT_LOADED_SLOT, static_cast<int>(slot));
    field.Set(SLOT_LOADED_VALUE, stored);
}

bool dbHoldsLoadedValue(const Am_Object& field)
{
    if (!field.Valid() || !field.Is_Slot_Local(SLOT_LOADED_SLOT) || dbIsSetByUser(field))
        return false;
    const Am_Slot_Key slot = static_cast<Am_Slot_Key>(field.Get(SLOT_LOADED_SLOT).AsInt());
    return field.Get(slot) == field.Get(SLOT_LOADED_VALUE);
}

namespace {
bool SetByUserItself(const Am_Object& field)
{
    return field.Valid() && field.Is_Slot_Local(SLOT_SET_BY_USER) && field.Get(SLOT_SET_BY_USER).AsBool();
}
// The field `key` a field is worked out from: a field of the same record or
// object, else of the record that holds its record set (a group's code
// worked out from a field of its personality), and so on up.
Am_Object DerivedSource(const Am_Object& field, Am_Slot_Key key)
{
    for (Am_Object owner = field.Get_Owner(); owner.Valid(); owner = owner.Get_Owner())
        if (const Am_Object source = owner.Get_Object(key); source.Valid())
            return source;
    return Am_Object();
}
} // namespace

void dbNoteSetByUser(const Am_Object& field)
{
    if (field.Valid() && !SetByUserItself(field))
        field.Set(SLOT_SET_BY_USER, true);
}

bool dbIsSetByUser(const Am_Object& field)
{
    if (!field.Valid())
        return false;
    if (SetByUserItself(field))
        return true;
    const Am_Value from = field.Get(SLOT_DERIVED_FROM);
    if (!from.IsList())
        return false;
    for (const Am_Value& key : from.List_Items())
        if (SetByUserItself(DerivedSource(field, static_cast<Am_Slot_Key>(key.AsInt()))))
            return true;
    return false;
}

namespace {
int g_userActionDepth = 0;
// The watcher the outermost scope replaced: it comes back when the scope
// ends (a test's own watcher, or another layer's).
Am_Write_Observer g_replacedObserver = nullptr;

// A field's value or index changed while the user's action is applied: a
// field (a part of a record or an object) the action set.
void NoteWrittenByUserAction(const Am_Object& object, Am_Slot_Key key)
{
    // The watcher the scope replaced still sees every write.
    if (g_replacedObserver && g_replacedObserver != NoteWrittenByUserAction)
        g_replacedObserver(object, key);
    if ((key == SLOT_VALUE || key == SLOT_LIST_INDEX) && object.Get_Owner().Valid())
        dbNoteSetByUser(object);
}
} // namespace

CDbUserAction::CDbUserAction()
{
    if (g_userActionDepth++ == 0)
        g_replacedObserver = Am_Set_Write_Observer(NoteWrittenByUserAction);
}

CDbUserAction::~CDbUserAction()
{
    if (--g_userActionDepth == 0) {
        Am_Set_Write_Observer(g_replacedObserver);
        g_replacedObserver = nullptr;
    }
}

bool dbInUserAction() { return g_userActionDepth > 0; }

void dbNoteDerivedFrom(const Am_Object& field, std::initializer_list<Am_Slot_Key> from)
{
    if (!field.Valid())
        return;
    Am_Value_List keys;
    for (Am_Slot_Key key : from)
        keys.Add(Am_Value(static_cast<int>(key)), Am_TAIL, false);
    field.Set(SLOT_DERIVED_FROM, Am_Value(keys));
}

void dbNoteCopiedFrom(const Am_Object& copy, const Am_Object& source)
{
    if (dbIsSetByUser(source))
        dbNoteSetByUser(copy);
}

namespace {
// What a field holds that a stored code was read as: its index (a list or a
// reference), else its value.
Am_Value ReadAs(const Am_Object& field)
{
    const bool index = CDbListInfo::Is(field) || CDbRecRefIndex::Is(field);
    return field.Get(index ? SLOT_LIST_INDEX : SLOT_VALUE);
}
} // namespace

void dbNoteStoredCode(const Am_Object& field, int code)
{
    if (!field.Valid())
        return;
    field.Set(SLOT_STORED_CODE, Am_Value(code));
    field.Set(SLOT_STORED_CODE_READ, ReadAs(field));
}

bool dbStoredCode(const Am_Object& field, int& code)
{
    if (!field.Valid() || !field.Is_Slot_Local(SLOT_STORED_CODE) || dbIsSetByUser(field) ||
        ReadAs(field) != field.Get(SLOT_STORED_CODE_READ))
        return false;
    code = field.Get(SLOT_STORED_CODE).AsInt();
    return true;
}

Am_Slot_Key dbLoadedSlotOf(const Am_Object& field)
{
    if (field.Is_Slot_Local(SLOT_LOADED_SLOT))
        return static_cast<Am_Slot_Key>(field.Get(SLOT_LOADED_SLOT).AsInt());
    const bool index = CDbListInfo::Is(field) || CDbRecRefIndex::Is(field);
    return index ? SLOT_LIST_INDEX : SLOT_VALUE;
}

void dbNoteKeptAsRead(const Am_Object& field, const Am_Value& workedOut)
{
    if (!field.Valid())
        return;
    if (!dbHoldsLoadedValue(field)) {
        // Nothing noted, or a fix-up after the unpack moved the value: what
        // the field holds now is what the load left.
        const bool index = CDbListInfo::Is(field) || CDbRecRefIndex::Is(field);
        const Am_Slot_Key slot = index ? SLOT_LIST_INDEX : SLOT_VALUE;
        dbNoteLoadedValue(field, slot, field.Get(slot));
    }
    field.Set(SLOT_KEPT_AS_READ, true);
    if (workedOut.Valid())
        field.Set(SLOT_WORKED_OUT, workedOut);
}

namespace {
// A value kept as read still stands: the user has not set the field (nor
// what it is worked out from), and it holds what the load left or what the
// program worked out for it then.
bool HoldsKeptValue(const Am_Object& field)
{
    if (dbHoldsLoadedValue(field))
        return true;
    if (!field.Valid() || !field.Is_Slot_Local(SLOT_LOADED_SLOT) || !field.Is_Slot_Local(SLOT_WORKED_OUT) ||
        dbIsSetByUser(field))
        return false;
    const Am_Slot_Key slot = static_cast<Am_Slot_Key>(field.Get(SLOT_LOADED_SLOT).AsInt());
    return field.Get(slot) == field.Get(SLOT_WORKED_OUT);
}
} // namespace

void dbNoteToldAtLoad(const Am_Object& field)
{
    if (field.Valid())
        field.Set(SLOT_TOLD_AT_LOAD, true);
}

bool dbIsToldAtLoad(const Am_Object& field)
{
    return field.Valid() && field.Is_Slot_Local(SLOT_TOLD_AT_LOAD) && field.Get(SLOT_TOLD_AT_LOAD).AsBool();
}

bool dbIsKeptAsRead(const Am_Object& field)
{
    return field.Valid() && field.Is_Slot_Local(SLOT_KEPT_AS_READ) && HoldsKeptValue(field);
}

bool dbIsLoadedValueOutside(const Am_Object& field)
{
    if (field.Valid() && field.Is_Slot_Local(SLOT_KEPT_AS_READ))
        return HoldsKeptValue(field);
    if (!dbHoldsLoadedValue(field))
        return false;
    const Am_Value stored = field.Get(SLOT_LOADED_VALUE);
    const bool index = field.Get(SLOT_LOADED_SLOT).AsInt() == SLOT_LIST_INDEX;
    if (CDbRecRefIndex::Is(field)) {
        const int n = stored.AsInt();
        const CDbRecSet set = CDbRecRefIndex(field).GetRecSet();
        return n < 0 || (set.Valid() && n > set.GetNumberOfRecords());
    }
    if (CDbListInfo::Is(field)) {
        const CDbListInfo list(field);
        if (index) {
            const int n = stored.AsInt();
            return n < 0 || n > list.GetCount();
        }
        return list.GetIndexForValue(stored) == 0;
    }
    if (CDbRange::Is(field))
        return CDbRange(field).IsValueInRange(stored) == 0;
    return false;
}
