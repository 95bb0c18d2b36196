// Typed method objects of ranges, built on Am_Method_Wrapper:
//
//   static void myIndexToVal(CDbRange& range, int index, Am_Value& out, int reserved);
//   Am_Method_Wrapper myIndexToValWrapper(qelIndexToValue::qelIndexToValue_ID, myIndexToVal, "myIndexToVal");
//   qelIndexToValue myIndexToValObj(&myIndexToValWrapper, myIndexToVal);
// or, with a wrapper the method object keeps itself:
//   qelIndexToValue myIndexToValObj(myIndexToVal, "myIndexToVal");
//
// A range keeps only the wrapper pointer, so method objects (and their
// wrappers) must live as long as the ranges that use them: make them globals.
#pragma once

#include <memory>
#include <string>

#include "platform/am/am.h"

class CDbRange;

// Writes the value of entry index (1-based) of the range into out. The last
// argument is reserved (0). For frequency ranges the index only gives the
// direction of a spin (see CDbRange::Spin).
class qelIndexToValue {
public:
    enum : Am_ID_Tag { qelIndexToValue_ID = 0x51E1 };
    using Proc = void (*)(CDbRange& range, int index, Am_Value& out, int reserved);

    qelIndexToValue() = default;
    qelIndexToValue(Am_Method_Wrapper* wrapper, Proc proc);
    qelIndexToValue(Proc proc, const char* name);

    bool Valid() const { return wrapper_ != nullptr && proc_ != nullptr; }
    const Am_Method_Wrapper* Wrapper() const { return wrapper_; }
    const std::string& Name() const;
    void Call(CDbRange& range, int index, Am_Value& out, int reserved = 0) const;
    // The procedure behind a wrapper of this type, or nullptr.
    static Proc From(const Am_Method_Wrapper* wrapper);

private:
    std::shared_ptr<Am_Method_Wrapper> own_;
    const Am_Method_Wrapper* wrapper_ = nullptr;
    Proc proc_ = nullptr;
};

// Returns the 1-based entry of value in the range, or 0 when the value is not
// allowed. Arguments: min (914), max (913), step (917), the value, decimals
// (931), the wrap flag (912), then two values reserved (empty).
class qelIsValueInRange {
public:
    enum : Am_ID_Tag { qelIsValueInRange_ID = 0x51E2 };
    using Proc = int (*)(const Am_Value& min, const Am_Value& max, const Am_Value& step,
                         const Am_Value& value, int decimals, int flag, const Am_Value& reserved1,
                         const Am_Value& reserved2);

    qelIsValueInRange() = default;
    qelIsValueInRange(Am_Method_Wrapper* wrapper, Proc proc);
    qelIsValueInRange(Proc proc, const char* name);

    bool Valid() const { return wrapper_ != nullptr && proc_ != nullptr; }
    const Am_Method_Wrapper* Wrapper() const { return wrapper_; }
    const std::string& Name() const;
    int Call(const Am_Value& min, const Am_Value& max, const Am_Value& step, const Am_Value& value,
             int decimals, int flag) const;
    static Proc From(const Am_Method_Wrapper* wrapper);

private:
    std::shared_ptr<Am_Method_Wrapper> own_;
    const Am_Method_Wrapper* wrapper_ = nullptr;
    Proc proc_ = nullptr;
};

// Returns the type tag a text typed into a hybrid range takes: Am_STRING (8)
// or Am_LONG (3).
class qelGetDataTypeForHybridRange {
public:
    enum : Am_ID_Tag { qelGetDataTypeForHybridRange_ID = 0x51E3 };
    using Proc = int (*)(CDbRange& range, const std::string& text);

    qelGetDataTypeForHybridRange() = default;
    qelGetDataTypeForHybridRange(Am_Method_Wrapper* wrapper, Proc proc);
    qelGetDataTypeForHybridRange(Proc proc, const char* name);

    bool Valid() const { return wrapper_ != nullptr && proc_ != nullptr; }
    const Am_Method_Wrapper* Wrapper() const { return wrapper_; }
    const std::string& Name() const;
    int Call(CDbRange& range, const std::string& text) const;
    static Proc From(const Am_Method_Wrapper* wrapper);

private:
    std::shared_ptr<Am_Method_Wrapper> own_;
    const Am_Method_Wrapper* wrapper_ = nullptr;
    Proc proc_ = nullptr;
};
