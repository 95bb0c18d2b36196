// Standard, custom and hybrid range fields: the shared method objects that
// give the value of an entry, the entry of a value and the type of a typed
// text, the entry-count and grid-keeping formulas, and the makers that build
// range fields from them.
//
// A hybrid range mixes numbers with one text entry, "Выкл." (off) or
// "Без огранич." (unlimited), which the codeplug stores as 0 or 255.
//
// Doubles are compared and stepped in whole millionths, so that a value that
// differs from a grid point only by the rounding of binary fractions (0.3 as
// 0.30000000000000004) counts as that grid point.
#pragma once

#include "platform/db/db.h"

#include <cstdint>
#include <string>

// The two texts of hybrid ranges.
extern const char* const kRangeOffText;        // "Выкл."
extern const char* const kRangeUnlimitedText;  // "Без огранич."

// ---- Method objects (globals, made at program start)
extern qelIndexToValue stdRangeObj_IndexToVal;
extern qelIsValueInRange stdRangeObj_IsValInRange;
extern qelIndexToValue disabledFor0_IndexToVal;
extern qelIsValueInRange disabledFor0_IsValInRange;
extern qelIndexToValue disabledFor255_IndexToVal;
extern qelIsValueInRange disabledFor255_IsValInRange;
extern qelIndexToValue DisabledForZeroCustomRangeIndexToVal;
extern qelIsValueInRange DisabledForZeroCustomRangeIsValInRange;
extern qelIsValueInRange InfiniteFor255CustomRangeIsValInRange;
extern qelIndexToValue InfiniteForZeroCustomRangeIndexToVal;
extern qelIsValueInRange InifiniteForZeroCustomRangeIsValInRange;
extern qelGetDataTypeForHybridRange getDataTypeForDisabledHybridRange;
extern qelGetDataTypeForHybridRange getDataTypeForInfiniteHybridRange;
extern qelGetDataTypeForHybridRange getDataTypeForInifiniteHybridRange;

// ---- Formulas
// Slot 4007 of a standard range: keeps an int, long or double value within
// min (914) .. max (913) on min + k * step (917); an exact half goes down.
extern Am_Formula maintainNumericRangeVal;
// Slot 4007 of a hybrid range: the same for an int or long value within
// 4008 .. 4009, stored as an int; a text value stays.
extern Am_Formula maintainHybridRangeVal;
// Entry counts (slot 921).
extern Am_Formula stdRangeObj_GetMaxIndex;            // (max - min) / step + 1
extern Am_Formula disabledFor0_GetMaxIndex;           // max / step + 1
extern Am_Formula disabledFor255_GetMaxIndex;         // (255 - min) / step + 1
extern Am_Formula getMaxIndexForDisabledForZeroCutstomRange;  // max + 1

// ---- The functions behind the method objects (for features that make
// method objects of their own of the same kinds, and for tests).
void StdRangeIndexToValProc(CDbRange& range, int index, Am_Value& out, int reserved);
int StdRangeIsValInRangeProc(const Am_Value& min, const Am_Value& max, const Am_Value& step, const Am_Value& value,
                             int decimals, int flag, const Am_Value& r1, const Am_Value& r2);
void DisabledFor0IndexToValProc(CDbRange& range, int index, Am_Value& out, int reserved);
int DisabledFor0IsValInRangeProc(const Am_Value& min, const Am_Value& max, const Am_Value& step,
                                 const Am_Value& value, int decimals, int flag, const Am_Value& r1,
                                 const Am_Value& r2);
void DisabledFor255IndexToValProc(CDbRange& range, int index, Am_Value& out, int reserved);
int DisabledFor255IsValInRangeProc(const Am_Value& min, const Am_Value& max, const Am_Value& step,
                                   const Am_Value& value, int decimals, int flag, const Am_Value& r1,
                                   const Am_Value& r2);
void DisabledForZeroIndexToValProc(CDbRange& range, int index, Am_Value& out, int reserved);
int DisabledForZeroIsValInRangeProc(const Am_Value& min, const Am_Value& max, const Am_Value& step,
                                    const Am_Value& value, int decimals, int flag, const Am_Value& r1,
                                    const Am_Value& r2);
void InfiniteForZeroIndexToValProc(CDbRange& range, int index, Am_Value& out, int reserved);
int InfiniteForZeroIsValInRangeProc(const Am_Value& min, const Am_Value& max, const Am_Value& step,
                                    const Am_Value& value, int decimals, int flag, const Am_Value& r1,
                                    const Am_Value& r2);
int InfiniteFor255IsValInRangeProc(const Am_Value& min, const Am_Value& max, const Am_Value& step,
                                   const Am_Value& value, int decimals, int flag, const Am_Value& r1,
                                   const Am_Value& r2);
int DataTypeForDisabledProc(CDbRange& range, const std::string& text);
int DataTypeForInfiniteProc(CDbRange& range, const std::string& text);
// Am_STRING when text equals the special text, Am_LONG when it is made only
// of the digits 0-9 (the empty text included), else Am_STRING.
int HybridTextDataType(const std::string& text, const char* specialText);

// ---- Makers
// A standard range: entries min, min + step, ... max in the type of min.
CDbRange MakeStdRangeObj(const Am_Value& min, const Am_Value& max, const Am_Value& def, const Am_Value& step,
                         int decimals, std::uint8_t flag);
// A range with the feature's own entry count, method objects and grid formula.
CDbRange MakeCustomRangeObj(const Am_Value& min, const Am_Value& max, const Am_Value& def, int step, int decimals,
                            std::uint8_t flag, const Am_Formula& maxIndex, const qelIndexToValue& indexToValue,
                            const qelIsValueInRange& isValueInRange, const Am_Formula& grid);
// A hybrid range (min is its text entry) with the feature's objects.
CDbRange MakeHybridRangeObj(const Am_Value& min, const Am_Value& max, const Am_Value& def, int step, int decimals,
                            std::uint8_t flag, const Am_Formula& maxIndex, const qelIndexToValue& indexToValue,
                            const qelIsValueInRange& isValueInRange, const qelGetDataTypeForHybridRange& dataType,
                            const Am_Formula& grid, const Am_Value& numMin, const Am_Value& numMax);
// "Выкл.", 1, 2, ... max (min is the text "Выкл.").
CDbRange MakeDisabledForZeroCustomRange(const Am_Value& min, const Am_Value& max, const Am_Value& def,
                                        const char* name, int decimals, std::uint8_t flag);
// "Без огранич.", 1, 2, ... max (min is the text "Без огранич.").
CDbRange MakeInfiniteForZeroCustomRange(const Am_Value& min, const Am_Value& max, const Am_Value& def,
                                        const char* name, int decimals, std::uint8_t flag);
// min, min + 1, ... 254, then "Выкл." standing for 255.
CDbRange MakeDisabledFor255Range(const Am_Value& min, const Am_Value& def, const char* name);
