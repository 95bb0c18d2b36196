// Formulas and contexts.
#include "platform/am/am_formula.h"

#include "platform/am/am_object.h"

// Implements the shared formula handle, its calls outside the engine's own evaluation, and its
// passage into and out of a value. Handles and values hold counted references to one formula
// object, so none is copied.
Am_Constraint_Context& Am_Constraint_Context::Untracked() {
    static Am_Constraint_Context none(nullptr);
    return none;
}

Am_Formula::Am_Formula(Am_Formula_Function fn, const char* name, Plain plain)
    : data_(new Data(std::move(fn), name ? name : "", plain)) {
    data_->Am_Ref();
}
Am_Formula::Am_Formula(Data* data) : data_(data) {
    if (data_) data_->Am_Ref();
}
const std::string& Am_Formula::Name() const {
    static const std::string none;
    return data_ ? data_->name : none;
}

Am_Value Am_Formula::operator()(Am_Constraint_Context& cc, Am_Object& self) const {
    if (!data_ || !data_->fn) return Am_Value();
    return data_->fn(cc, self);
}

// The copy is another handle to the same object, so what the formula writes through it reaches the
// caller's object.
Am_Value Am_Formula::operator()(Am_Constraint_Context& cc, const Am_Object& self) const {
    Am_Object copy = self;
    return (*this)(cc, copy);
}

Am_Value::Am_Value(const Am_Formula& formula) : type_(Am_FORMULA) {
    u_.p = formula.Am_Data();
    if (u_.p) u_.p->Am_Ref();
}

Am_Formula Am_Value::AsFormula() const {
    if (type_ != Am_FORMULA) return Am_Formula();
    return Am_Formula(static_cast<Am_Formula::Data*>(u_.p));
}
