// Typed method objects.
#include "platform/db/db_methods.h"

#include "platform/db/db_fields.h"

namespace {
// Implements three kinds of method object for ranges, each pairing a typed procedure with the
// wrapper that carries it untyped. An object built from a name makes and keeps its own wrapper,
// while one built from a wrapper pointer only borrows it. From goes the other way, turning a
// stored wrapper back into a typed procedure. Objects without a procedure can still be called and
// give a neutral result.
const std::string& NoName() {
    // Static because Name returns a reference, which must outlive the call.
    static const std::string none;
    return none;
}
} // namespace

qelIndexToValue::qelIndexToValue(Am_Method_Wrapper* wrapper, Proc proc) : wrapper_(wrapper), proc_(proc) {}
// wrapper_ reads own_, which works because the class declares own_ first and members are
// initialised in that order.
qelIndexToValue::qelIndexToValue(Proc proc, const char* name)
    : own_(std::make_shared<Am_Method_Wrapper>(qelIndexToValue_ID, proc, name)), wrapper_(own_.get()), proc_(proc) {}
const std::string& qelIndexToValue::Name() const { return wrapper_ ? wrapper_->Name() : NoName(); }
// Without a procedure, out keeps whatever the caller had in it.
void qelIndexToValue::Call(CDbRange& range, int index, Am_Value& out, int reserved) const {
    if (proc_) proc_(range, index, out, reserved);
}
qelIndexToValue::Proc qelIndexToValue::From(const Am_Method_Wrapper* wrapper) {
    // The ID is what ties the untyped pointer to this signature; calling through another signature
    // would be undefined behaviour.
    if (!wrapper || wrapper->ID() != qelIndexToValue_ID) return nullptr;
    return reinterpret_cast<Proc>(wrapper->Proc());
}

qelIsValueInRange::qelIsValueInRange(Am_Method_Wrapper* wrapper, Proc proc) : wrapper_(wrapper), proc_(proc) {}
qelIsValueInRange::qelIsValueInRange(Proc proc, const char* name)
    : own_(std::make_shared<Am_Method_Wrapper>(qelIsValueInRange_ID, proc, name)), wrapper_(own_.get()), proc_(proc) {}
const std::string& qelIsValueInRange::Name() const { return wrapper_ ? wrapper_->Name() : NoName(); }
int qelIsValueInRange::Call(const Am_Value& min, const Am_Value& max, const Am_Value& step, const Am_Value& value,
                            int decimals, int flag) const {
    // Without a procedure the answer is 0, so each value counts as not allowed.
    return proc_ ? proc_(min, max, step, value, decimals, flag, Am_Value(), Am_Value()) : 0;
}
qelIsValueInRange::Proc qelIsValueInRange::From(const Am_Method_Wrapper* wrapper) {
    if (!wrapper || wrapper->ID() != qelIsValueInRange_ID) return nullptr;
    return reinterpret_cast<Proc>(wrapper->Proc());
}

qelGetDataTypeForHybridRange::qelGetDataTypeForHybridRange(Am_Method_Wrapper* wrapper, Proc proc)
    : wrapper_(wrapper), proc_(proc) {}
qelGetDataTypeForHybridRange::qelGetDataTypeForHybridRange(Proc proc, const char* name)
    : own_(std::make_shared<Am_Method_Wrapper>(qelGetDataTypeForHybridRange_ID, proc, name)),
      wrapper_(own_.get()),
      proc_(proc) {}
const std::string& qelGetDataTypeForHybridRange::Name() const { return wrapper_ ? wrapper_->Name() : NoName(); }
int qelGetDataTypeForHybridRange::Call(CDbRange& range, const std::string& text) const {
    return proc_ ? proc_(range, text) : Am_STRING;
}
qelGetDataTypeForHybridRange::Proc qelGetDataTypeForHybridRange::From(const Am_Method_Wrapper* wrapper) {
    if (!wrapper || wrapper->ID() != qelGetDataTypeForHybridRange_ID) return nullptr;
    return reinterpret_cast<Proc>(wrapper->Proc());
}
