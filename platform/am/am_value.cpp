// Values, texts and value lists.
#include "platform/am/am_value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/am/am_formula.h"
#include "platform/am/am_object.h"

namespace {

// The static outlives its callers, so str() and Text() can return it by reference when there is no
// payload.
const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}

// Parses a number from text with the C locale rules: leading blanks skipped,
// an optional sign, digits; no number gives 0.
long ParseLong(const std::string& s) {
    // The text ends in a NUL, which stops the blank-skipping loop even when the text is empty or
    // all blanks.
    const char* p = s.c_str();
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
    // from_chars takes a minus sign but neither leading blanks nor a plus sign, so both are
    // skipped by hand.
    if (*p == '+') ++p;
    long v = 0;
    auto res = std::from_chars(p, s.c_str() + s.size(), v);
    if (res.ec == std::errc::result_out_of_range) return 0;
    // Parsing stops at the first character that does not fit: "12abc" gives 12, "abc" gives 0.
    return res.ec == std::errc() ? v : 0;
}

// Same steps as ParseLong, with a point as the decimal sign whatever the locale: " +1.5x" gives
// 1.5. A number out of range gives 0.
double ParseDouble(const std::string& s) {
    const char* p = s.c_str();
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
    if (*p == '+') ++p;
    double v = 0;
    auto res = std::from_chars(p, s.c_str() + s.size(), v);
    return res.ec == std::errc() ? v : 0.0;
}

// Converting a double that does not fit into long is undefined behaviour, so NaN becomes 0 and the
// ends are clamped before the cast. The cast drops the fraction: -2.9 gives -2.
long TruncDouble(double d) {
    if (std::isnan(d)) return 0;
    // With a 64-bit long the maximum rounds up to 2^63 as a double, which no longer fits; hence >=
    // and not >.
    if (d >= static_cast<double>(std::numeric_limits<long>::max())) return std::numeric_limits<long>::max();
    if (d <= static_cast<double>(std::numeric_limits<long>::min())) return std::numeric_limits<long>::min();
    return static_cast<long>(d);
}

} // namespace

// Empty: the items of any value that is not a list.
const std::vector<Am_Value> am_no_list_items;

// ---------------------------------------------------------------- Am_String

Am_String::Am_String(const char* text) : data_(nullptr) {
    // Null and "" allocate nothing; str() then returns the shared empty text. The std::string
    // constructors make a payload even for an empty text.
    if (text && *text) {
        data_ = new Data(text);
        data_->Am_Ref();
    }
}
Am_String::Am_String(const std::string& text) : data_(new Data(text)) { data_->Am_Ref(); }
Am_String::Am_String(std::string&& text) : data_(new Data(std::move(text))) { data_->Am_Ref(); }
Am_String::Am_String(Data* data) : data_(data) {
    if (data_) data_->Am_Ref();
}
// The reference moves over with the pointer, so the count does not change; the source then reads
// as empty.
Am_String::Am_String(Am_String&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }
Am_String& Am_String::operator=(Am_String&& other) noexcept {
    if (this != &other) {
        if (data_) data_->Am_Unref();
        data_ = other.data_;
        other.data_ = nullptr;
    }
    return *this;
}
const std::string& Am_String::str() const { return data_ ? data_->s : EmptyText(); }

// ---------------------------------------------------------------- Am_Value

Am_Value::Am_Value(const char* text) : type_(Am_STRING) {
    // A null pointer becomes an empty text, not a value of type Am_NONE.
    u_.p = new Am_String::Data(text ? text : "");
    u_.p->Am_Ref();
}
Am_Value::Am_Value(const std::string& text) : type_(Am_STRING) {
    u_.p = new Am_String::Data(text);
    u_.p->Am_Ref();
}
Am_Value::Am_Value(std::string&& text) : type_(Am_STRING) {
    u_.p = new Am_String::Data(std::move(text));
    u_.p->Am_Ref();
}
// Shares the payload of the text. A text without one gets a fresh empty payload, so the string
// value made here has one to point at.
Am_Value::Am_Value(const Am_String& text) : type_(Am_STRING) {
    if (text.data_) {
        u_.p = text.data_;
    } else {
        u_.p = new Am_String::Data(std::string());
    }
    u_.p->Am_Ref();
}
Am_Value::Am_Value(const Am_Value_List& list) : type_(Am_VALUE_LIST) {
    u_.p = list.data_;
    if (u_.p) u_.p->Am_Ref();
}
// A null method gives a value of type Am_NONE, so AsMethod() returns null for it.
Am_Value::Am_Value(const Am_Method_Wrapper* method) : type_(method ? Am_METHOD : Am_NONE) {
    u_.l = 0;
    u_.m = method;
}


long Am_Value::AsLong() const {
    switch (type_) {
    case Am_BOOL: return u_.b ? 1 : 0;
    case Am_INT: return u_.i;
    case Am_LONG: return u_.l;
    // Goes through unsigned char, so the byte 0xFF gives 255 and not -1 where char is signed.
    case Am_CHAR: return static_cast<unsigned char>(u_.c);
    case Am_DOUBLE: return TruncDouble(u_.d);
    case Am_STRING: return ParseLong(Text());
    default: return 0;
    }
}

// Doubles saturate at the int limits instead of wrapping: 3e9 gives 2147483647.
int Am_Value::AsIntOther() const {
    if (type_ == Am_DOUBLE) {
        long l = TruncDouble(u_.d);
        if (l > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        if (l < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
        return static_cast<int>(l);
    }
    return static_cast<int>(AsLong());
}

double Am_Value::AsDouble() const {
    switch (type_) {
    case Am_DOUBLE: return u_.d;
    case Am_STRING: return ParseDouble(Text());
    case Am_BOOL:
    case Am_INT:
    case Am_LONG:
    case Am_CHAR: return static_cast<double>(AsLong());
    default: return 0.0;
    }
}

bool Am_Value::AsBoolOther() const {
    switch (type_) {
    case Am_BOOL: return u_.b;
    case Am_INT: return u_.i != 0;
    case Am_LONG: return u_.l != 0;
    case Am_CHAR: return u_.c != 0;
    case Am_DOUBLE: return u_.d != 0.0;
    // Any text that is not empty counts as true, "0" included, although AsString() writes false as
    // "0".
    case Am_STRING: return !Text().empty();
    case Am_OBJECT: return AsObject().Valid();
    case Am_VALUE_LIST: return !AsList().Empty();
    case Am_FORMULA: return u_.p != nullptr;
    case Am_METHOD: return u_.m != nullptr;
    default: return false;
    }
}

char Am_Value::AsChar() const {
    if (type_ == Am_CHAR) return u_.c;
    if (type_ == Am_STRING) return Text().empty() ? '\0' : Text()[0];
    return static_cast<char>(AsLong());
}

std::string Am_Value::AsString() const {
    char buf[64];
    switch (type_) {
    case Am_STRING: return Text();
    case Am_BOOL: return u_.b ? "1" : "0";
    case Am_INT:
    case Am_LONG: {
        auto res = std::to_chars(buf, buf + sizeof buf, AsLong());
        return std::string(buf, res.ptr);
    }
    case Am_CHAR: return std::string(1, u_.c);
    case Am_DOUBLE: {
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is written as 0.3, and
        // 1.0 as 1.
        auto res = std::to_chars(buf, buf + sizeof buf, u_.d, std::chars_format::general, 15);
        return std::string(buf, res.ptr);
    }
    default: return std::string();
    }
}

// Returns a reference into the payload without copying, valid only while something still holds
// that payload. Other types give the shared empty text; numbers are not converted here, unlike in
// AsString().
const std::string& Am_Value::Text() const {
    if (type_ == Am_STRING && u_.p) return static_cast<Am_String::Data*>(u_.p)->s;
    return EmptyText();
}

// A string value shares its payload with the result; other types are first written out by
// AsString().
Am_String Am_Value::AsAmString() const {
    if (type_ == Am_STRING) return Am_String(static_cast<Am_String::Data*>(u_.p));
    return Am_String(AsString());
}

// The result holds its own reference to the same payload. Editing it goes through Mutable(), which
// copies a shared payload, so the items of this value stay as they were.
Am_Value_List Am_Value::AsList() const {
    if (type_ == Am_VALUE_LIST) return Am_Value_List(static_cast<Am_Value_List::Data*>(u_.p));
    return Am_Value_List();
}

const Am_Method_Wrapper* Am_Value::AsMethod() const { return type_ == Am_METHOD ? u_.m : nullptr; }

// Both values must have the same type, because the union of the other is read according to the
// type of this one. Equal payload pointers settle texts and lists without comparing contents.
bool Am_Value::EqualSameTag(const Am_Value& other) const {
    switch (type_) {
    case Am_NONE: return true;
    case Am_BOOL: return u_.b == other.u_.b;
    case Am_INT: return u_.i == other.u_.i;
    case Am_LONG: return u_.l == other.u_.l;
    case Am_CHAR: return u_.c == other.u_.c;
    case Am_DOUBLE: return u_.d == other.u_.d;
    case Am_STRING: return u_.p == other.u_.p || Text() == other.Text();
    case Am_VALUE_LIST: return u_.p == other.u_.p || AsList() == other.AsList();
    case Am_METHOD: return u_.m == other.u_.m;
    default: return u_.p == other.u_.p;   // objects and formulas by identity
    }
}

// ---------------------------------------------------------------- Am_Value_List

Am_Value_List::Am_Value_List() : data_(nullptr) {}
Am_Value_List::Am_Value_List(Data* data) : data_(data) {
    if (data_) data_->Am_Ref();
}
// A copy shares the items and takes over the cursor position; afterwards the two cursors move
// independently.
Am_Value_List::Am_Value_List(const Am_Value_List& other) : data_(other.data_), cursor_(other.cursor_) {
    if (data_) data_->Am_Ref();
}
Am_Value_List::Am_Value_List(Am_Value_List&& other) noexcept : data_(other.data_), cursor_(other.cursor_) {
    other.data_ = nullptr;
    other.cursor_ = -1;
}
Am_Value_List& Am_Value_List::operator=(const Am_Value_List& other) {
    // The new reference is taken before the old one is dropped. In a self-assignment the other
    // order could release the last reference to the payload about to be kept.
    if (other.data_) other.data_->Am_Ref();
    if (data_) data_->Am_Unref();
    data_ = other.data_;
    cursor_ = other.cursor_;
    return *this;
}
Am_Value_List& Am_Value_List::operator=(Am_Value_List&& other) noexcept {
    if (this != &other) {
        if (data_) data_->Am_Unref();
        data_ = other.data_;
        cursor_ = other.cursor_;
        other.data_ = nullptr;
        other.cursor_ = -1;
    }
    return *this;
}

namespace {
// Payloads let go, kept with their item storage for the next lists of the
// thread. A few hundred small ones: a list of many items is given back.
struct SpareLists {
    static constexpr std::size_t kKept = 256;
    // Compared with the capacity, not the item count, since the capacity is the memory a spare
    // would hold on to.
    static constexpr std::size_t kItemsKept = 8;
    std::vector<Am_Ref_Counted*> spare;   // list payloads
    SpareLists();
    ~SpareLists();
};
// Room for the full quota is reserved at once, so putting a payload back never has to reallocate.
SpareLists::SpareLists() { spare.reserve(kKept); }
SpareLists::~SpareLists() {
    for (Am_Ref_Counted* d : spare) delete d;
}
// The thread's spares, reached by a plain pointer (a list is made and let go
// at every turn); lists let go after they are gone, at the thread's end, are
// deleted.
thread_local SpareLists* t_spares = nullptr;
thread_local bool t_spares_gone = false;
// Its destructor runs at the thread's end. The flag it sets makes MakeSpares() return null from
// then on, so no second pool is created that nothing would delete.
struct SparesOwner {
    ~SparesOwner() {
        t_spares_gone = true;
        delete t_spares;
        t_spares = nullptr;
    }
};
SpareLists* MakeSpares() {
    if (t_spares_gone) return nullptr;
    // Constructed on the first call in each thread, which registers the clean-up for that thread.
    thread_local SparesOwner owner;
    (void)owner;
    t_spares = new SpareLists;
    return t_spares;
}
inline SpareLists* Spares() {
    SpareLists* s = t_spares;
    return s ? s : MakeSpares();
}
} // namespace

// Returns a payload with no items and no reference held; the caller must call Am_Ref() on it. A
// spare was cleared when it was let go but kept its storage, so refilling it may need no
// allocation.
Am_Value_List::Data* Am_Value_List::Data::Make() {
    SpareLists* s = Spares();
    if (s && !s->spare.empty()) {
        Data* d = static_cast<Data*>(s->spare.back());
        s->spare.pop_back();
        return d;
    }
    Data* d = new Data;
    d->items.reserve(4);
    return d;
}

void Am_Value_List::Data::Am_Last_Ref_Gone() {
    // The items go now (a text wipes its memory as it goes).
    items.clear();
    // Fetched after the clear, because dropping the items can let go nested lists that enter the
    // same pool; the size test below then counts them.
    SpareLists* s = Spares();
    if (s && items.capacity() <= SpareLists::kItemsKept && s->spare.size() < SpareLists::kKept)
        s->spare.push_back(this);
    else
        delete this;
}

// Every edit of the items goes through here (copy on write). A missing payload is created, one
// held elsewhere too is copied first, and a sole one is edited in place. Other holders therefore
// keep the old items.
std::vector<Am_Value>& Am_Value_List::Mutable() {
    if (!data_) {
        data_ = Data::Make();
        data_->Am_Ref();
    } else if (data_->Am_Ref_Count() > 1) {
        Data* copy = Data::Make();
        copy->items = data_->items;
        copy->Am_Ref();
        // The count was above 1, so this does not release the payload just copied.
        data_->Am_Unref();
        data_ = copy;
    }
    return data_->items;
}

void Am_Value_List::Make_Unique() { Mutable(); }

Am_Value_List& Am_Value_List::AddSlow(const Am_Value& value, int position, bool) {
    auto& items = Mutable();
    if (position == Am_HEAD) {
        items.insert(items.begin(), value);
        // Keeps the cursor on its item: with a new head, position 2 becomes 3.
        if (cursor_ >= 0) ++cursor_;
    } else {
        items.push_back(value);
    }
    return *this;
}

Am_Value_List& Am_Value_List::Insert(const Am_Value& value, int side, bool) {
    long n = static_cast<long>(Length());
    auto& items = Mutable();
    // With the cursor off the list, "before" means the end of the list and "after" means its head.
    if (cursor_ < 0 || cursor_ >= n) {
        if (side == Am_BEFORE) {
            items.push_back(value);
        } else {
            items.insert(items.begin(), value);
            if (cursor_ >= 0) ++cursor_;
        }
        return *this;
    }
    if (side == Am_BEFORE) {
        items.insert(items.begin() + cursor_, value);
        // The cursor stays on its item: in [a, b] at position 1, inserting x before gives [a, x,
        // b] with the cursor at 2, still on b.
        ++cursor_;
    } else {
        items.insert(items.begin() + cursor_ + 1, value);
    }
    return *this;
}

Am_Value_List& Am_Value_List::Insert_Nth(std::size_t index, const Am_Value& value) {
    auto& items = Mutable();
    // An index past the end appends: 9 in a list of three items becomes 3.
    if (index > items.size()) index = items.size();
    items.insert(items.begin() + static_cast<long>(index), value);
    if (cursor_ >= static_cast<long>(index)) ++cursor_;
    return *this;
}

Am_Value Am_Value_List::Get_Nth(std::size_t index) const {
    const auto& items = Items();
    return index < items.size() ? items[index] : Am_Value();
}

void Am_Value_List::Set_Nth(std::size_t index, const Am_Value& value) {
    // Tested before Mutable(), so a call that changes nothing does not copy a shared payload.
    if (index >= Length()) return;
    Mutable()[index] = value;
}

void Am_Value_List::Delete_Nth(std::size_t index) {
    if (index >= Length()) return;
    auto& items = Mutable();
    items.erase(items.begin() + static_cast<long>(index));
    // Only a cursor behind the deleted item moves back. A cursor on that item keeps its position
    // and so rests on the one that followed.
    if (cursor_ > static_cast<long>(index)) --cursor_;
}

// Only lets go of the payload; other lists sharing it keep their items.
void Am_Value_List::Make_Empty() {
    if (data_) data_->Am_Unref();
    data_ = nullptr;
    cursor_ = -1;
}

// Searches from the head and leaves the cursor alone, unlike Member(). Returns -1 when nothing
// matches.
long Am_Value_List::Index_Of(const Am_Value& value) const {
    const auto& items = Items();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == value) return static_cast<long>(i);
    return -1;
}

// On an empty list position 0 is already past the end, so a loop of Start(), Last() and Next()
// does not run its body.
void Am_Value_List::Start() { cursor_ = 0; }
void Am_Value_List::End() { cursor_ = static_cast<long>(Length()) - 1; }
// The cursor ranges from -1 (before the first item) to the length (past the last); Next() and
// Prev() stop at these ends.
void Am_Value_List::Next() {
    long n = static_cast<long>(Length());
    if (cursor_ < n) ++cursor_;
}
void Am_Value_List::Prev() {
    if (cursor_ >= 0) --cursor_;
}
// True once the cursor has passed the last item, not while it is on it; First() likewise means
// before the first item, or an empty list.
bool Am_Value_List::Last() const { return cursor_ >= static_cast<long>(Length()); }
bool Am_Value_List::First() const { return cursor_ < 0 || Length() == 0; }
Am_Value Am_Value_List::Get() const {
    if (cursor_ < 0) return Am_Value();
    return Get_Nth(static_cast<std::size_t>(cursor_));
}
void Am_Value_List::Set(const Am_Value& value) {
    if (cursor_ < 0) return;
    Set_Nth(static_cast<std::size_t>(cursor_), value);
}
void Am_Value_List::Delete() {
    if (cursor_ < 0 || cursor_ >= static_cast<long>(Length())) return;
    auto& items = Mutable();
    // The cursor keeps its position and now stands on the following item. A loop that deletes must
    // not call Next() after a deletion, or it skips one.
    items.erase(items.begin() + cursor_);
}
// Searches from the cursor, its own item included, to the end without wrapping; a cursor off the
// list starts at the head. In [a, b, a] at position 1, looking for a stops at 2. To find the next
// match call Next() first, otherwise the same item is found again.
bool Am_Value_List::Member(const Am_Value& value) {
    const auto& items = Items();
    long n = static_cast<long>(items.size());
    long i = (cursor_ < 0 || cursor_ >= n) ? 0 : cursor_;
    for (; i < n; ++i) {
        if (items[static_cast<std::size_t>(i)] == value) {
            cursor_ = i;
            return true;
        }
    }
    // A miss leaves the cursor past the end, so the following search starts from the head.
    cursor_ = n;
    return false;
}

// Gives the copy its own payload at once, where the copy constructor shares it, and puts the
// cursor on the first item.
Am_Value_List Am_Value_List::Copy() const {
    Am_Value_List copy;
    if (Length()) copy.Mutable() = Items();
    copy.cursor_ = 0;
    return copy;
}

// Compares the items in order; the cursors take no part.
bool Am_Value_List::operator==(const Am_Value_List& other) const {
    if (data_ == other.data_) return true;
    return Items() == other.Items();
}
