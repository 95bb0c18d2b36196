// Formulas (constraints) and method wrappers.
//
// A formula is a named, stateless function of (context, self) whose result
// becomes the value of the slot it is installed on:
//
//   static Am_Value bFooApplicable(Am_Constraint_Context& cc, Am_Object& self) {
//       return self.Get_Sibling(cc, 4201).Get(cc, SLOT_VALUE).AsInt() == 3;
//   }
//   Am_Formula bFooApplicableF(bFooApplicable, "bFooApplicable");
//   field.Set(SLOT_APPLICABLE, bFooApplicableF).Set_Single_Constraint_Mode(SLOT_APPLICABLE, false);
//
// Reads through the context (Get(cc, key), Get_Object(cc, key), ...) record a
// dependency: the formula runs again whenever one of those slots changes.
// Plain reads record nothing. A formula called inside another with the same
// context (other(cc, self)) adds its reads to the caller's dependencies.
// A formula may write slots of any object, add and delete records and show
// message boxes while it runs; see am_object.h for when formulas run.
#pragma once

#include <functional>
#include <string>
#include <type_traits>

#include "platform/am/am_value.h"

struct Am_Slot_Node;

// The context a formula runs in. Opaque to formulas: they only hand it to the
// tracked reads and to nested formulas.
class Am_Constraint_Context {
public:
    // A context that records nothing: for calling a formula outside the
    // object system (a pack function, a test).
    static Am_Constraint_Context& Untracked();

    // For the object system's own code.
    explicit Am_Constraint_Context(Am_Slot_Node* reader) : reader_(reader) {}
    Am_Slot_Node* Reader() const { return reader_; }

private:
    Am_Slot_Node* reader_;
};

using Am_Formula_Function = std::function<Am_Value(Am_Constraint_Context& cc, Am_Object& self)>;

// A named formula. Copies share one formula object; formulas are made once
// (usually as globals of the feature that owns them) and never change.
class Am_Formula {
public:
    Am_Formula() : data_(nullptr) {}   // no formula
    // fn: a function Am_Value(Am_Constraint_Context&, Am_Object& self), a
    // function pointer or a lambda; name: the formula's name (for the log).
    template <class F>
    Am_Formula(F fn, const char* name) : Am_Formula(Am_Formula_Function(fn), name, PlainOf(fn)) {}
    Am_Formula(const Am_Formula& other);
    Am_Formula(Am_Formula&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }
    Am_Formula& operator=(const Am_Formula& other);
    Am_Formula& operator=(Am_Formula&& other) noexcept;
    ~Am_Formula();

    bool Valid() const { return data_ != nullptr; }
    const std::string& Name() const;

    // Runs the formula inside the caller's context (its tracked reads count
    // for the caller) and returns its result.
    Am_Value operator()(Am_Constraint_Context& cc, Am_Object& self) const;
    Am_Value operator()(Am_Constraint_Context& cc, const Am_Object& self) const;

    bool operator==(const Am_Formula& other) const { return data_ == other.data_; }
    bool operator!=(const Am_Formula& other) const { return data_ != other.data_; }

    // For the object system's own code.
    struct Data;
    Data* Am_Data() const { return data_; }
    explicit Am_Formula(Data* data);

    // A formula made of a plain function (or a lambda without captures) is
    // called through its pointer, without the std::function.
    using Plain = Am_Value (*)(Am_Constraint_Context&, Am_Object&);

private:
    template <class F>
    static Plain PlainOf(const F& fn) {
        if constexpr (std::is_convertible<F, Plain>::value)
            return static_cast<Plain>(fn);
        else
            return nullptr;
    }
    Am_Formula(Am_Formula_Function fn, const char* name, Plain plain);
    Data* data_;
};

struct Am_Formula::Data : Am_Ref_Counted {
    Data(Am_Formula_Function f, std::string n, Plain p) : fn(std::move(f)), plain(p), name(std::move(n)) {}
    Am_Formula_Function fn;
    Plain plain;   // the same function when it is a plain one, else null
    std::string name;
};

inline Am_Formula::Am_Formula(const Am_Formula& other) : data_(other.data_) {
    if (data_) data_->Am_Ref();
}
inline Am_Formula& Am_Formula::operator=(const Am_Formula& other) {
    if (other.data_) other.data_->Am_Ref();
    if (data_) data_->Am_Unref();
    data_ = other.data_;
    return *this;
}
inline Am_Formula& Am_Formula::operator=(Am_Formula&& other) noexcept {
    if (this != &other) {
        if (data_) data_->Am_Unref();
        data_ = other.data_;
        other.data_ = nullptr;
    }
    return *this;
}
inline Am_Formula::~Am_Formula() {
    if (data_) data_->Am_Unref();
}

// Method objects: a function kept under a type id and a name. The typed
// method objects of the record database (qelIndexToValue, qelIsValueInRange,
// qelGetDataTypeForHybridRange, platform/db/db_methods.h) are built on a
// wrapper. Wrappers are made once, at program start, and live to its end; a
// value or a slot holds only a pointer to one.
using Am_ID_Tag = unsigned;
using Am_Generic_Procedure = void (*)();

class Am_Method_Wrapper {
public:
    Am_Method_Wrapper(Am_ID_Tag type, Am_Generic_Procedure proc, const char* name)
        : type_(type), proc_(proc), name_(name ? name : "") {}
    template <class R, class... A>
    Am_Method_Wrapper(Am_ID_Tag type, R (*proc)(A...), const char* name)
        : Am_Method_Wrapper(type, reinterpret_cast<Am_Generic_Procedure>(proc), name) {}

    Am_ID_Tag ID() const { return type_; }
    Am_Generic_Procedure Proc() const { return proc_; }
    const std::string& Name() const { return name_; }

private:
    Am_ID_Tag type_;
    Am_Generic_Procedure proc_;
    std::string name_;
};
