// Objects of the object system: slots under 16-bit keys, parts, prototypes
// and instances, formulas with single-constraint mode, and change watchers.
//
// Rules (docs/field-database.md gives them in full):
// - Am_Object is a handle: copies share the object. The null handle is
//   qelNullObject; a destroyed object reads as null too.
// - Instances delegate to their prototype: a slot the instance does not set
//   itself reads the prototype's value, live, and a formula on the prototype's
//   slot is evaluated for each instance separately (self = the instance, its
//   own dependencies and cached value). A local Set on the instance overrides.
//   Create instantiates the prototype's parts (deep), so every record gets its
//   own fields.
// - One formula per slot. Set(key, formula) replaces the slot's formula and
//   evaluates it. Single-constraint mode is on for every slot until switched
//   off: Set(key, value) with the mode on removes the slot's formula and stores
//   the value; with the mode off it stores the value and keeps the formula,
//   which recomputes when its inputs change. Remove_Constraint keeps the value.
//   The mode is inherited with the formula.
// - When formulas run: at install, and after any change of a slot they read
//   through the context. Every public call that changes something is an edit;
//   at the end of the outermost edit every invalid formula is evaluated, maintain
//   formulas included, until none is left (writes inside formulas are queued,
//   never recursed into). A read of an invalid slot evaluates it first. A write
//   of an equal value notifies nobody, so pairs of formulas that read each
//   other settle; a formula that is still changing after 1000 evaluations in
//   one edit is left with its last value and a line in the diagnostic log.
// - A formula that throws ends the edit: every slot write of the edit is undone
//   (the database is as it was before the edit), the failure goes to the
//   diagnostic log and Am_Last_Edit_Failed() reports it. Nothing is thrown to
//   the caller.
// - The engine (queue, undo log) is program-wide and single-threaded (the UI
//   thread). It keeps no per-document state between edits: objects of two
//   documents' databases never read or write each other, so a document's edit
//   only ever evaluates that document's formulas.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/am/am_formula.h"
#include "platform/am/am_value.h"

struct Am_Object_Data;
class Am_Slot_Watcher;

// What a handle needs of an object's data: its count of handles and whether it
// was destroyed (for the object system's own code; the rest is private to it).
struct Am_Object_Head : Am_Ref_Counted {
    bool destroyed = false;
    // The key this object hangs under in its owner (0 for a record in its set).
    Am_Slot_Key key_in_owner = 0;
    // The object that holds it: the owner of a part, the set of a record
    // (weak: cleared when the owner goes).
    Am_Object_Head* owner = nullptr;
};

// Kind-specific behaviour that the record database attaches to its objects
// (list fields, ranges, record sets, references). Shared between a prototype
// and its instances (Create copies the pointer). Its state lives in slots, so
// that an undone edit undoes it too.
class Am_Object_Ext {
public:
    virtual ~Am_Object_Ext() = default;
    // A number that tells the kinds apart.
    virtual int Kind() const = 0;
    // After the effective value of a slot of self changed (a write, a formula's
    // new result, or the prototype's value changing under an instance that
    // does not set the slot itself). Runs inside the edit; writes it makes are
    // ordinary writes.
    virtual void Slot_Changed(const Am_Object& self, Am_Slot_Key key) { (void)self; (void)key; }
    // After Create made an instance of an object with this extension (its parts
    // already instantiated).
    virtual void Instance_Created(const Am_Object& prototype, const Am_Object& instance) {
        (void)prototype;
        (void)instance;
    }
    // When Destroy() is called on self, before its parts and slots go.
    virtual void Destroying(const Am_Object& self) { (void)self; }
};

class Am_Object {
public:
    constexpr Am_Object() noexcept : data_(nullptr) {}
    Am_Object(const Am_Object& other) noexcept : data_(other.data_) {
        if (data_) data_->Am_Ref();
    }
    Am_Object(Am_Object&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }
    Am_Object& operator=(const Am_Object& other) noexcept {
        if (other.data_) other.data_->Am_Ref();
        if (data_) data_->Am_Unref();
        data_ = other.data_;
        return *this;
    }
    Am_Object& operator=(Am_Object&& other) noexcept {
        if (this != &other) {
            Am_Object_Head* old = data_;
            data_ = other.data_;
            other.data_ = nullptr;
            if (old) old->Am_Unref();
        }
        return *this;
    }
    ~Am_Object() {
        if (data_) data_->Am_Unref();
    }

    // ---- Identity
    bool Valid() const { return data_ && !data_->destroyed; }   // a live object
    bool IsNull() const { return !Valid(); }
    // Same object (all null objects are equal).
    bool operator==(const Am_Object& other) const {
        if (!Valid() && !other.Valid()) return true;
        return data_ == other.data_;
    }
    bool operator!=(const Am_Object& other) const { return !(*this == other); }
    const std::string& Get_Name() const;             // debug name ("" when none)
    const Am_Object& Set_Name(const std::string& name) const;

    // ---- Prototypes and instances
    // A new instance of this object (with the given debug name). Its parts are
    // instances of this object's parts, under the same keys and in the same
    // order. A null object creates a null object.
    Am_Object Create(const char* name = nullptr) const;
    Am_Object Create(const std::string& name) const { return Create(name.c_str()); }
    Am_Object Get_Prototype() const;
    bool Is_Instance_Of(const Am_Object& prototype) const;   // direct or further down

    // ---- Slots
    // Stores a value (any Am_Value: int, long, double, bool, char, text,
    // object, value list). A value holding a formula installs the formula.
    // Returns this object, for chaining. On a null object: nothing.
    const Am_Object& Set(Am_Slot_Key key, const Am_Value& value) const;
    const Am_Object& Set(Am_Slot_Key key, const Am_Formula& formula) const;
    // Plain read, no dependency: the slot's value (the prototype's when this
    // object does not set it), or an empty value (tag 0) when absent.
    Am_Value Get(Am_Slot_Key key) const;
    // Plain read; false (out emptied) when the slot is absent.
    bool Get(Am_Slot_Key key, Am_Value& out) const;
    // Tracked read: inside a formula, the formula depends on (this object, key),
    // present or absent. Outside a formula (Untracked context) a plain read.
    Am_Value Get(Am_Constraint_Context& cc, Am_Slot_Key key) const;
    // The tag of the value, 0 when the slot is absent.
    Am_Value_Type Get_Slot_Type(Am_Slot_Key key) const;
    bool Has_Slot(Am_Slot_Key key) const { return Get_Slot_Type(key) != Am_NONE; }
    // True when this object sets the slot itself (not inherited).
    bool Is_Slot_Local(Am_Slot_Key key) const;

    // ---- Constraints
    const Am_Object& Set_Single_Constraint_Mode(Am_Slot_Key key, bool on) const;
    bool Get_Single_Constraint_Mode(Am_Slot_Key key) const;
    // Detaches the slot's formula; the slot keeps its present value.
    const Am_Object& Remove_Constraint(Am_Slot_Key key) const;
    // The formula of the slot (own or inherited), or no formula.
    Am_Formula Get_Constraint(Am_Slot_Key key) const;

    // ---- Parts (child objects under keys, in insertion order)
    // Hangs part under key; a part already under that key is replaced, with
    // everything it carried (its position in the order is kept). A part that
    // already has another owner is moved here. Get(key) then reads the part as
    // an object value.
    const Am_Object& Add_Part(Am_Slot_Key key, const Am_Object& part) const;
    // Removes the part under key (it is not destroyed); false when none.
    bool Remove_Part(Am_Slot_Key key) const;
    Am_Object Get_Part(Am_Slot_Key key) const;
    Am_Object Get_Part(Am_Constraint_Context& cc, Am_Slot_Key key) const;
    // The object held under key: a part, or an object value in an ordinary
    // slot (904, 933, 923 ...). The null object when there is none.
    Am_Object Get_Object(Am_Slot_Key key) const;
    Am_Object Get_Object(Am_Constraint_Context& cc, Am_Slot_Key key) const;
    // The part under key of this object's owner.
    Am_Object Get_Sibling(Am_Slot_Key key) const;
    Am_Object Get_Sibling(Am_Constraint_Context& cc, Am_Slot_Key key) const;
    Am_Object Get_Owner() const {
        Am_Object owner;
        if (Valid() && data_->owner && !data_->owner->destroyed) {
            owner.data_ = data_->owner;
            owner.data_->Am_Ref();
        }
        return owner;
    }
    Am_Object Get_Owner(Am_Constraint_Context&) const { return Get_Owner(); }
    // The key under which this object hangs from its owner (0 when none).
    Am_Slot_Key Get_Key() const { return (Valid() && data_->owner) ? data_->key_in_owner : 0; }
    std::size_t Get_Part_Count() const;
    Am_Slot_Key Get_Part_Key(std::size_t index) const;    // 0-based, insertion order
    Am_Object Get_Nth_Part(std::size_t index) const;
    std::vector<Am_Slot_Key> Get_Part_Keys() const;
    // Keys of the slots this object sets itself, parts excluded (for debugging).
    std::vector<Am_Slot_Key> Get_Local_Slot_Keys() const;

    // ---- Lifetime
    // Destroys the object and its parts: it leaves its owner, its slots are
    // emptied, formulas that read it recompute. Handles then read as null.
    void Destroy() const;

    // ---- Change watching (for the binding layer)
    // After every outermost edit, each watcher is told once for each watched
    // slot whose value changed (including an inherited value, and including an
    // edit that was undone).
    void Watch(Am_Slot_Key key, Am_Slot_Watcher* watcher) const;
    void Unwatch(Am_Slot_Key key, Am_Slot_Watcher* watcher) const;

    // ---- Membership (for the record database)
    // Makes container the owner of this object without making it a part
    // (key 0): a record's set. Such an object reads its owner in slot 923
    // unless it sets 923 itself. A null container clears the owner.
    const Am_Object& Set_Container(const Am_Object& container) const;

    // ---- Fast read (for the record database)
    // The value Get(key) gives, without copying it: the reference stays valid
    // until the next change of any object or the next Peek.
    const Am_Value& Peek(Am_Slot_Key key) const;

    // ---- Extension (for the record database)
    const Am_Object& Set_Ext(std::shared_ptr<Am_Object_Ext> ext) const;
    Am_Object_Ext* Get_Ext() const;
    int Get_Ext_Kind() const;   // 0 when none

    // For the object system's own code.
    explicit Am_Object(Am_Object_Data* data) noexcept;
    Am_Object_Data* Am_Data() const;

private:
    friend class Am_Value;   // AsObject makes a handle from the value's object
    Am_Object_Head* data_;
};

// Defined here, where Am_Object is complete: every caller has it (the result
// is an Am_Object), and reading an object out of a value costs no call.
inline Am_Object Am_Value::AsObject() const {
    Am_Object o;
    if (type_ == Am_OBJECT && u_.p) {
        o.data_ = static_cast<Am_Object_Head*>(u_.p);
        o.data_->Am_Ref();
    }
    return o;
}

// Receives change notices for watched slots. Unregisters itself when destroyed.
class Am_Slot_Watcher {
public:
    Am_Slot_Watcher() = default;
    Am_Slot_Watcher(const Am_Slot_Watcher&) = delete;
    Am_Slot_Watcher& operator=(const Am_Slot_Watcher&) = delete;
    virtual ~Am_Slot_Watcher();
    virtual void Slot_Changed(const Am_Object& object, Am_Slot_Key key) = 0;
    // Once all the notices of a delivery are given (those of an outermost
    // edit, and of the edits the watchers made on hearing them), each
    // watcher that had any of them hears this once: a watcher that gathers
    // what changed shows it here, once, whatever the number of notices.
    virtual void Slot_Changes_Done() {}
    // Removes every watch of this watcher.
    void Unwatch_All();

    // For the object system's own code.
    struct Am_Dep* am_watches_ = nullptr;
    bool am_pending_ = false;   // told in the delivery under way: Slot_Changes_Done is due
};

// An edit scope: the edits made while one exists form one edit, flushed (every
// invalid formula evaluated) and, on a throwing formula, undone as a whole when
// the outermost scope ends. Useful to batch many writes (an unpack, a build).
class Am_Edit_Scope {
public:
    Am_Edit_Scope();
    ~Am_Edit_Scope();
    Am_Edit_Scope(const Am_Edit_Scope&) = delete;
    Am_Edit_Scope& operator=(const Am_Edit_Scope&) = delete;
};

// A trial: an outermost edit whose every write is undone when it ends (after
// its formulas were evaluated), so that what ran inside it leaves the objects
// as they were. What a trial has to keep it collects outside the objects and
// writes after. Only as an outermost edit: inside another edit it cannot be
// told apart from that edit's writes, and `IsTrial` answers false (the writes
// then stay).
class Am_Trial_Edit_Scope {
public:
    Am_Trial_Edit_Scope();
    ~Am_Trial_Edit_Scope();
    Am_Trial_Edit_Scope(const Am_Trial_Edit_Scope&) = delete;
    Am_Trial_Edit_Scope& operator=(const Am_Trial_Edit_Scope&) = delete;
    bool IsTrial() const { return m_trial; }

private:
    bool m_trial = false;
};

// True when the most recent outermost edit was undone because a formula threw;
// the text tells which formula and why. Cleared at the start of each outermost edit.
bool Am_Last_Edit_Failed();
const std::string& Am_Last_Edit_Failure();

// Undo hook for extensions that keep state outside slots: the action runs if
// the present edit is undone. Outside an edit it is dropped.
void Am_Record_Undo(std::function<void()> undo);

// Counters for benchmarks and tests.
struct Am_Engine_Stats {
    unsigned long evaluations = 0;   // formula evaluations since start
    unsigned long edits = 0;         // outermost edits since start
    unsigned long objects = 0;       // live objects
};
Am_Engine_Stats Am_Get_Engine_Stats();

// ---- Framework prototypes
// Field prototypes: a new field is valid (800 true), applicable (801 true)
// and editable (802 true); its value is slot 908.
extern Am_Object qelValueHolder;   // container: record prototypes, non-record objects, the root
extern Am_Object qelIntObj;        // 908 int 0
extern Am_Object qelLongObj;       // 908 long 0
extern Am_Object qelBoolObj;       // 908 false
extern Am_Object qelStringObj;     // 908 "", 922 maximum length (0 = none)
extern Am_Object qelCharObj;       // 908 "", 922 = 1
// The null object.
extern const Am_Object qelNullObject;

// Makes the prototypes exist before any static initialiser that includes this
// header runs, and keeps them until the last such file is done.
struct Am_Framework_Init {
    Am_Framework_Init();
    ~Am_Framework_Init();
};
static Am_Framework_Init am_framework_init_instance;

// ---- Slot-key names
// Display names of slot keys, used in messages and debugging. Keys without a
// name work as well. Registering a key again replaces its name (the text is
// copied). The table in use is switchable so that each document keeps its own
// (a document makes its table current with its context); by default there is
// one program-wide table.
class Am_Slot_Key_Names {
public:
    void Register(Am_Slot_Key key, const std::string& name);
    void Register(Am_Slot_Key key, std::string&& name);
    const std::string& Name(Am_Slot_Key key) const;   // "" when none
    bool Has(Am_Slot_Key key) const;
    void Clear();
    std::size_t Count() const;

private:
    // Sorted by key when looked up: a database registers thousands of names
    // at once, mostly in rising order, each appended as it comes.
    void Sort() const;
    mutable std::vector<std::pair<Am_Slot_Key, std::string>> names_;
    mutable bool sorted_ = true;
    mutable std::size_t sorted_size_ = 0;   // the names after the last sort
};
// The table in use; nullptr puts the program-wide one back.
Am_Slot_Key_Names& Am_Current_Slot_Key_Names();
void Am_Set_Current_Slot_Key_Names(Am_Slot_Key_Names* table);

Am_Slot_Key Am_Register_Slot_Key(Am_Slot_Key key, const char* name);
Am_Slot_Key Am_Register_Slot_Key(Am_Slot_Key key, const std::string& name);
Am_Slot_Key Am_Register_Slot_Key(Am_Slot_Key key, std::string&& name);
// Name from the string table: the loader installed below (the resource layer
// installs one); without a loader the key gets no name.
Am_Slot_Key Am_Register_Slot_Key(Am_Slot_Key key, int stringId);
void Am_Set_String_Loader(std::function<std::string(int stringId)> loader);
const std::string& Am_Get_Slot_Key_Name(Am_Slot_Key key);

// The inline reads above and the layout they use.
#include "platform/am/am_object_data.h"
