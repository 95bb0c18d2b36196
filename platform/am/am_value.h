// Values of the object system: the tagged value Am_Value, the text value
// Am_String and the ordered list Am_Value_List.
//
// Every text is a std::string of cp1251 bytes. Values are small (16 bytes);
// texts and lists are shared between copies and copied on write, so passing
// values around is cheap and a list read from a slot never changes the slot
// until it is Set back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// A slot or part key: a 16-bit field id.
using Am_Slot_Key = std::uint16_t;

class Am_Object;
class Am_Formula;
class Am_Method_Wrapper;
class Am_Value_List;

// Type tags. The numbers of int (2), long (3), double (6) and string (8) are
// fixed: code tests them and data-type methods return them.
enum Am_Value_Type : std::uint8_t {
    Am_NONE = 0,       // no value (a missing slot reads as this)
    Am_BOOL = 1,
    Am_INT = 2,        // 32-bit
    Am_LONG = 3,       // 64-bit
    Am_CHAR = 4,       // one cp1251 byte
    Am_DOUBLE = 6,
    Am_STRING = 8,     // cp1251 text
    Am_OBJECT = 10,    // an Am_Object handle (the null object included)
    Am_VALUE_LIST = 11,
    Am_FORMULA = 12,   // only as the argument of Set: installs the formula
    Am_METHOD = 13,    // an Am_Method_Wrapper (method objects of ranges)
};

// Shared, reference-counted payload of texts, lists, objects and formulas.
// Internal: the object system's data types derive from it.
class Am_Ref_Counted {
public:
    Am_Ref_Counted() = default;
    Am_Ref_Counted(const Am_Ref_Counted&) = delete;
    Am_Ref_Counted& operator=(const Am_Ref_Counted&) = delete;
    virtual ~Am_Ref_Counted() = default;
    void Am_Ref() const { ++refs_; }
    void Am_Unref() const {
        if (--refs_ == 0) const_cast<Am_Ref_Counted*>(this)->Am_Last_Ref_Gone();
    }
    int Am_Ref_Count() const { return refs_; }

protected:
    // Called when the last reference goes; deletes the payload.
    virtual void Am_Last_Ref_Gone() { delete this; }

private:
    mutable int refs_ = 0;
};

// A cp1251 text value.
class Am_String {
public:
    Am_String() : data_(nullptr) {}
    Am_String(const char* text);          // nullptr gives the empty text
    Am_String(const std::string& text);
    Am_String(std::string&& text);
    Am_String(const Am_String& other);
    Am_String(Am_String&& other) noexcept;
    Am_String& operator=(const Am_String& other);
    Am_String& operator=(Am_String&& other) noexcept;
    ~Am_String();

    const std::string& str() const;
    const char* c_str() const { return str().c_str(); }
    operator const std::string&() const { return str(); }
    std::size_t length() const { return str().size(); }
    bool empty() const { return str().empty(); }

    bool operator==(const Am_String& other) const { return str() == other.str(); }
    bool operator!=(const Am_String& other) const { return !(*this == other); }

private:
    friend class Am_Value;
    struct Data;
    explicit Am_String(Data* data);
    Data* data_;
};

// The shared text of an Am_String (here so that copies are inline: every
// object shares its name with its prototype's).
// A text may be a password (a codeplug's own): its memory, inside this
// block or beside it, is wiped before it is given back.
struct Am_String::Data : Am_Ref_Counted {
    explicit Data(std::string text) : s(std::move(text)) {}
    ~Data() override
    {
        // The whole buffer: what a longer text moved in left past the end too.
        explicit_bzero(s.data(), s.capacity());
    }
    std::string s;
};

inline Am_String::Am_String(const Am_String& other) : data_(other.data_) {
    if (data_) data_->Am_Ref();
}
inline Am_String& Am_String::operator=(const Am_String& other) {
    if (other.data_) other.data_->Am_Ref();
    if (data_) data_->Am_Unref();
    data_ = other.data_;
    return *this;
}
inline Am_String::~Am_String() {
    if (data_) data_->Am_Unref();
}

// A tagged value. Construction from a C++ value picks the tag: bool -> Am_BOOL,
// int (and smaller integers) -> Am_INT, long / long long -> Am_LONG, unsigned
// int -> Am_INT (bit pattern kept), unsigned long -> Am_LONG, double and float
// -> Am_DOUBLE, char -> Am_CHAR, texts -> Am_STRING, objects -> Am_OBJECT.
class Am_Value {
public:
    Am_Value() noexcept : type_(Am_NONE) { u_.l = 0; }
    Am_Value(bool v) noexcept : type_(Am_BOOL) { u_.l = 0; u_.b = v; }
    Am_Value(int v) noexcept : type_(Am_INT) { u_.l = 0; u_.i = v; }
    Am_Value(unsigned int v) noexcept : type_(Am_INT) { u_.l = 0; u_.i = static_cast<std::int32_t>(v); }
    Am_Value(long v) noexcept : type_(Am_LONG) { u_.l = v; }
    Am_Value(unsigned long v) noexcept : type_(Am_LONG) { u_.l = static_cast<long>(v); }
    Am_Value(long long v) noexcept : type_(Am_LONG) { u_.l = static_cast<long>(v); }
    Am_Value(unsigned long long v) noexcept : type_(Am_LONG) { u_.l = static_cast<long>(v); }
    Am_Value(double v) noexcept : type_(Am_DOUBLE) { u_.d = v; }
    Am_Value(float v) noexcept : type_(Am_DOUBLE) { u_.d = v; }
    Am_Value(char v) noexcept : type_(Am_CHAR) { u_.l = 0; u_.c = v; }
    Am_Value(const char* text);           // nullptr gives the empty text
    Am_Value(const std::string& text);
    Am_Value(std::string&& text);
    Am_Value(const Am_String& text);
    Am_Value(const Am_Object& object);    // the null object gives Am_OBJECT with no object
    Am_Value(const Am_Value_List& list);
    Am_Value(const Am_Formula& formula);
    Am_Value(const Am_Method_Wrapper* method);

    Am_Value(const Am_Value& other) noexcept : type_(other.type_), u_(other.u_) { Acquire(); }
    Am_Value(Am_Value&& other) noexcept : type_(other.type_), u_(other.u_) {
        other.type_ = Am_NONE;
        other.u_.l = 0;
    }
    Am_Value& operator=(const Am_Value& other) noexcept {
        other.Acquire();
        Release();
        type_ = other.type_;
        u_ = other.u_;
        return *this;
    }
    Am_Value& operator=(Am_Value&& other) noexcept {
        if (this != &other) {
            Release();
            type_ = other.type_;
            u_ = other.u_;
            other.type_ = Am_NONE;
            other.u_.l = 0;
        }
        return *this;
    }
    ~Am_Value() { Release(); }

    Am_Value_Type type() const { return type_; }
    bool Valid() const { return type_ != Am_NONE; }   // holds any value
    bool Exists() const { return type_ != Am_NONE; }

    bool IsBool() const { return type_ == Am_BOOL; }
    bool IsInt() const { return type_ == Am_INT; }
    bool IsLong() const { return type_ == Am_LONG; }
    bool IsIntegral() const { return type_ == Am_INT || type_ == Am_LONG; }
    bool IsDouble() const { return type_ == Am_DOUBLE; }
    bool IsNumber() const { return IsIntegral() || type_ == Am_DOUBLE || type_ == Am_BOOL || type_ == Am_CHAR; }
    bool IsString() const { return type_ == Am_STRING; }
    bool IsChar() const { return type_ == Am_CHAR; }
    bool IsObject() const { return type_ == Am_OBJECT; }
    bool IsList() const { return type_ == Am_VALUE_LIST; }
    bool IsFormula() const { return type_ == Am_FORMULA; }
    bool IsMethod() const { return type_ == Am_METHOD; }

    // Conversions. Numbers convert among themselves (double -> integer
    // truncates toward zero; bool reads as 0 or 1; a char as its byte 0-255);
    // a text converts with the C locale (leading blanks skipped, no number
    // gives 0); anything else gives 0 / false.
    int AsInt() const {
        if (type_ == Am_INT) return u_.i;
        return AsIntOther();
    }
    long AsLong() const;
    double AsDouble() const;
    // bool: numbers are true when not 0, texts when not empty, objects when
    // not null, lists when not empty.
    bool AsBool() const {
        if (type_ == Am_BOOL) return u_.b;
        if (type_ == Am_INT) return u_.i != 0;
        return AsBoolOther();
    }
    char AsChar() const;
    // Text view: a text as it is; int and long in decimal; bool as "1"/"0";
    // a char as one byte; a double in the shortest "%.15g" form (C locale);
    // anything else the empty text.
    std::string AsString() const;
    // The stored text when the tag is Am_STRING, else a shared empty text.
    const std::string& Text() const;
    Am_String AsAmString() const;
    // The object when the tag is Am_OBJECT, else the null object (defined in
    // am_object.h).
    inline Am_Object AsObject() const;
    // The list when the tag is Am_VALUE_LIST, else an empty list.
    Am_Value_List AsList() const;
    // The items of a list value without a copy of the list (valid while the
    // value holds it); an empty vector for any other value.
    const std::vector<Am_Value>& List_Items() const;
    Am_Formula AsFormula() const;
    const Am_Method_Wrapper* AsMethod() const;

    // Equal tag and equal content: texts byte by byte, lists item by item,
    // objects by identity, doubles by ==. An int and a long are not equal.
    bool operator==(const Am_Value& other) const {
        if (type_ != other.type_) return false;
        if (type_ == Am_INT) return u_.i == other.u_.i;
        if (type_ == Am_BOOL) return u_.b == other.u_.b;
        return EqualSameTag(other);
    }
    bool operator!=(const Am_Value& other) const { return !(*this == other); }

    // For the object system's own code.
    Am_Ref_Counted* Am_Payload() const { return IsShared() ? u_.p : nullptr; }

private:
    // The conversions of the other tags (AsInt and AsBool inline the common ones).
    int AsIntOther() const;
    bool AsBoolOther() const;
    bool EqualSameTag(const Am_Value& other) const;   // operator== of two values of one tag
    bool IsShared() const {
        constexpr unsigned shared = 1u << Am_STRING | 1u << Am_OBJECT | 1u << Am_VALUE_LIST | 1u << Am_FORMULA;
        return (shared >> type_) & 1u;
    }
    void Acquire() const {
        if (IsShared() && u_.p) u_.p->Am_Ref();
    }
    void Release() {
        if (IsShared() && u_.p) u_.p->Am_Unref();
    }
    friend class Am_Object;
    friend class Am_Value_List;
    friend class Am_Formula;

    Am_Value_Type type_;
    union {
        bool b;
        std::int32_t i;
        long l;
        double d;
        char c;
        Am_Ref_Counted* p;
        const Am_Method_Wrapper* m;
    } u_;
};

// Positions for Am_Value_List::Add.
enum Am_Add_Position : int { Am_HEAD = 0, Am_TAIL = 1 };
// Sides for Am_Value_List::Insert, relative to the current item.
enum Am_Insert_Side : int { Am_BEFORE = 0, Am_AFTER = 1 };

// An ordered list of values. Copies share the items until one of them changes
// (value semantics). Equal items stay separate: Add never removes duplicates.
//
// Besides index access the list has a cursor, as the system's code walks lists:
//   for (list.Start(); !list.Last(); list.Next()) use(list.Get());
class Am_Value_List {
public:
    Am_Value_List();
    Am_Value_List(const Am_Value_List& other);
    Am_Value_List(Am_Value_List&& other) noexcept;
    Am_Value_List& operator=(const Am_Value_List& other);
    Am_Value_List& operator=(Am_Value_List&& other) noexcept;
    inline ~Am_Value_List();

    // Appends at the tail (position Am_TAIL, the default) or puts at the
    // head. The flag is accepted for the system's calls and removes nothing:
    // equal items stay separate. Returns the list for chaining.
    inline Am_Value_List& Add(const Am_Value& value, int position = Am_TAIL, bool unique = true);
    // Inserts before or after the current item; with no current item (cursor
    // before the start or past the end) Am_BEFORE appends and Am_AFTER puts at
    // the head. The cursor stays on the same item.
    Am_Value_List& Insert(const Am_Value& value, int side = Am_BEFORE, bool unique = true);
    // Inserts so that the new item has the 0-based position index (clamped).
    Am_Value_List& Insert_Nth(std::size_t index, const Am_Value& value);

    inline std::size_t Length() const;
    bool Empty() const { return Length() == 0; }
    // 0-based item; out of range gives an empty value.
    Am_Value Get_Nth(std::size_t index) const;
    void Set_Nth(std::size_t index, const Am_Value& value);   // out of range: nothing
    Am_Value Get_First() const { return Get_Nth(0); }
    void Delete_Nth(std::size_t index);                      // out of range: nothing
    void Delete_First() { Delete_Nth(0); }
    void Make_Empty();
    // 0-based position of the first item equal to value, or -1.
    long Index_Of(const Am_Value& value) const;
    bool Contains(const Am_Value& value) const { return Index_Of(value) >= 0; }

    // Cursor.
    void Start();                 // to the first item
    void End();                   // to the last item
    void Next();
    void Prev();
    bool Last() const;            // past the last item (or empty)
    bool First() const;           // before the first item (or empty)
    Am_Value Get() const;         // current item, empty value when none
    void Set(const Am_Value& value);   // replaces the current item
    void Delete();                // deletes the current item; the cursor moves to the next one
    // From the current item on (from the start when the cursor is off the
    // list), moves the cursor to the first item equal to value; false (and the
    // cursor past the end) when there is none.
    bool Member(const Am_Value& value);

    // An independent copy (the same items; the cursor at the start).
    Am_Value_List Copy() const;
    // Unshares the items so that later changes touch only this list.
    void Make_Unique();

    bool operator==(const Am_Value_List& other) const;
    bool operator!=(const Am_Value_List& other) const { return !(*this == other); }
    // The same shared items (cheap identity test).
    bool Same_Items(const Am_Value_List& other) const { return data_ == other.data_; }

    // Read-only view of the items (for fast walks).
    inline const std::vector<Am_Value>& Items() const;

private:
    friend class Am_Value;
    struct Data;
    explicit Am_Value_List(Data* data);
    std::vector<Am_Value>& Mutable();
    Am_Value_List& AddSlow(const Am_Value& value, int position, bool unique);
    Data* data_;
    long cursor_ = -1;   // -1 before the start; Length() past the end
};

// The shared items of a list (defined here so that List_Items is inline).
// Most lists hold a value or two and live a moment (what a pack, an unpack
// or a formula gives back): a payload whose last holder lets it go keeps its
// item storage for the next list of its thread (see Make).
struct Am_Value_List::Data : Am_Ref_Counted {
    std::vector<Am_Value> items;
    // A new payload, without items (and no holder yet).
    static Data* Make();

protected:
    void Am_Last_Ref_Gone() override;
};

// The items List_Items gives for a value that is not a list (and an empty
// list's).
extern const std::vector<Am_Value> am_no_list_items;

inline std::size_t Am_Value_List::Length() const { return data_ ? data_->items.size() : 0; }
inline const std::vector<Am_Value>& Am_Value_List::Items() const { return data_ ? data_->items : am_no_list_items; }

// Most lists are made by one holder adding a value or two at the tail: that
// path stays inline.
inline Am_Value_List::~Am_Value_List() {
    if (data_) data_->Am_Unref();
}
inline Am_Value_List& Am_Value_List::Add(const Am_Value& value, int position, bool unique) {
    if (position != Am_HEAD && data_ && data_->Am_Ref_Count() == 1) {
        data_->items.push_back(value);
        return *this;
    }
    return AddSlow(value, position, unique);
}

inline const std::vector<Am_Value>& Am_Value::List_Items() const {
    if (type_ == Am_VALUE_LIST && u_.p) return static_cast<const Am_Value_List::Data*>(u_.p)->items;
    return am_no_list_items;
}
