// The shared pack and unpack library: the transfer functions that the block
// transfers of every feature register with CudcDbCgXchg::Add under their own
// names, and the readers that they and the features' own transfer
// functions use to reach a codeplug field or a database field.
//
// An unpack function turns the codeplug value of one unpacked entry into the
// value of a database field; a pack function turns the value of a database
// field of the first object (the record or non-record object of the entry;
// the second object is the child record of a two-dimensional child block)
// into the codeplug value. Both return a list of exactly one value whose type
// is part of the contract: int for list indexes and int fields, long for
// long fields, double for real-valued fields, bool for check fields, a text.
//
// A pack function whose database field is missing from the object returns an
// empty list, which fails the block with a message naming the field and the
// record (a registration that does not match the database).
#pragma once

#include "platform/db/db.h"
#include "platform/udc/udc_xchg.h"

#include <initializer_list>
#include <string>

// ---- Codeplug-side readers
// The numeric value of the entry's field under key. A key the entry lacks
// shows "Ошибка распаковки поля <name>. Распаковка прервана." and abandons the
// unpack (CudcUnpackAbort).
int GetCgFieldValueChecked(unsigned key, const CcgUpEntry* entry);
// The same for the first codeplug key of a registration.
int GetCgFieldValueChecked(const CcgUpEntry* entry, const cgDbXchgTransform* xform);
// The numeric value without a report; 0 when the entry lacks the key.
int GetCgFieldValue(unsigned key, const CcgUpEntry* entry);
int GetCgFieldValuePlus(unsigned key, const CcgUpEntry* entry, int n);
int GetCgFieldValueMinus(unsigned key, const CcgUpEntry* entry, int n);
int GetCgFieldValueTimes(unsigned key, const CcgUpEntry* entry, int n);
double GetCgFieldValueDividedAsDouble(unsigned key, const CcgUpEntry* entry, int n);
// The low byte of a character field's code.
unsigned char GetCgCharFieldValue(unsigned key, const CcgUpEntry* entry);
// The text of a string field (empty for a missing or non-text field).
std::string GetCgStrFieldValue(unsigned key, const CcgUpEntry* entry);

// ---- Database-side readers: slot 908 of the object's field under key
char GetSlotChar(Am_Slot_Key key, const Am_Object& object);
long GetSlotLong(Am_Slot_Key key, const Am_Object& object);
double GetSlotDouble(Am_Slot_Key key, const Am_Object& object);
Am_String GetSlotString(Am_Slot_Key key, const Am_Object& object);
long GetSlotLongPlus(Am_Slot_Key key, const Am_Object& object, long n);
long GetSlotLongMinus(Am_Slot_Key key, const Am_Object& object, long n);
long GetSlotLongTimes(Am_Slot_Key key, const Am_Object& object, long n);
// A divisor of 0 is taken as 1.
long GetSlotLongDivided(Am_Slot_Key key, const Am_Object& object, long n);
// Slot 801 of the field.
bool IsFieldApplicable(const Am_Object& field);

// A real value times a scale, to an integer: toward zero, except that a
// product within a millionth of an integer is that integer (71.9 x 10 is
// 719, 0.29 x 100 is 29, 7.55 x 10 is 75).
long long ScaleDoubleToInteger(double value, double scale);

// ---- Transfer functions (converter signatures)
#define TAVIK_UNPACK_FN(name)                                                                                      \
    Am_Value_List name([[maybe_unused]] const CcgUpStdBlock* block, [[maybe_unused]] const CcgUpEntry* entry,     \
                       [[maybe_unused]] const cgDbXchgTransform* xform, [[maybe_unused]] unsigned char row,        \
                       [[maybe_unused]] const CcgQelUp* image, [[maybe_unused]] unsigned char entryNo)
#define TAVIK_PACK_FN(name)                                                                                        \
    Am_Value_List name([[maybe_unused]] const cgDbXchgTransform* xform, [[maybe_unused]] const Am_Object& first,  \
                       [[maybe_unused]] const Am_Object& second, [[maybe_unused]] const CudcQelDoc* doc,           \
                       [[maybe_unused]] unsigned short entryNo)

// ---- The entry chosen in a list or a reference
// The one rule every pack of a list or reference keeps for "nothing chosen"
// (index 0: the empty entry a reference offers, or no selection): a field
// that does not apply is written as 0; in a field that applies there is no
// code the radio could store for it (0 is the first record's), so the pack
// refuses with one message naming the field and the record
// (NothingChosenText) and answers an empty list. Index 1 and above gives
// the zero-based code, index − 1.
Am_Value_List PackChosenCode(const Am_Object& field, int index, const Am_Object& record, unsigned cgKey);
std::string NothingChosenText(unsigned cgKey, const Am_Object& record);
// The same rule for a field a declared record reference stores its choice
// in (common/formula_install.h, RecordReferences): a reference whose shown
// field lost its record to a delete, with nothing chosen since, has no code
// the radio could read (the one a step before the pack wrote names another
// record, or none the user chose), and the pack refuses it by
// PackChosenCode (true: refused). Codes a load left, and every choice, go as
// they stand (false).
bool RefuseLostReference(const cgDbXchgTransform* xform, const Am_Object& record);
// The code of a declared reference (the first object's field, or the second
// object's in a child block) as a step before the pack worked it out, by the
// rule above; written whether or not the shown field applies, as the copy it
// is. A step that could work out no code (below 0) for a reference with
// nothing chosen leaves it to PackChosenCode too. A parameter p is taken
// from a code above 0 (a code kept plus p).
TAVIK_PACK_FN(PackReferenceCode);

// List index and zero-based code (nothing chosen: PackChosenCode).
TAVIK_UNPACK_FN(unpackRecCgValToIndex);        // v + 1, guarded (int)
TAVIK_UNPACK_FN(unpackNRecCgValToIndex);       // v + 1, guarded (int)
TAVIK_UNPACK_FN(UnpackIntInc);                 // v + 1 (int)
TAVIK_PACK_FN(packRecCgValFromIndex);          // index - 1 (int)
TAVIK_PACK_FN(packNRecCgValFromIndex);         // index - 1 (int)
TAVIK_PACK_FN(packChildRecCgValFromIndex);     // index - 1 of the second object's field (int)
TAVIK_PACK_FN(packRecCgValFromZoneIndex);      // index - 1 (int)
TAVIK_PACK_FN(packIndexMinusOne);              // index - 1 (int)
TAVIK_PACK_FN(PackListToIndex);                // index - 1; not applicable and past 255: 0 (int)
TAVIK_PACK_FN(PackZeroForListInfoIfNonapplicable);  // applicable: index - 1, else 0 (int)
// Stores v + 1 (guarded) into the int whose address is the parameter and
// returns the int 1.
TAVIK_UNPACK_FN(unpackCpNumberPlusOneAndStoreValue);

// ---- Codes read as values
// After the unpack of a block: where field `key` of an entry stores `code`, a
// code the load reads as a valid value that the pack writes with another
// code, the database field notes it (dbNoteStoredCode), so that it is no
// value kept as read and goes back as stored until the user sets the field.
// A one-dimensional block: entry i is record i + 1 of `set`; with childKey,
// entry j of row r is record j + 1 of the child set of record r + 1.
struct StoredCodeRead {
    unsigned key;
    Am_Slot_Key field;
    int code;
};
void NoteStoredCodesReadAsValues(const CcgUpStdBlock& block, const CDbRecSet& set, Am_Slot_Key childKey,
                                 std::initializer_list<StoredCodeRead> codes);

// Plain values and constants.
TAVIK_UNPACK_FN(UnpackInt);                    // v (int)
TAVIK_UNPACK_FN(UnpackBool);                   // v != 0 (bool)
TAVIK_UNPACK_FN(UnpackString);                 // the text (string)
TAVIK_PACK_FN(PackZeroForBoolIfNonapplicable); // applicable: the value, else false (bool)
TAVIK_PACK_FN(packZeroForNonApplBool);         // applicable: 1 when true, else 0 (int)
TAVIK_UNPACK_FN(AlwaysUnpackZero);             // 0 (int)
TAVIK_PACK_FN(AlwaysPackZero);                 // 0 (int)
TAVIK_UNPACK_FN(AlwaysUnpackOne);              // 1 (int)
TAVIK_PACK_FN(AlwaysPackOne);                  // 1 (int)

// Scaling by the parameter p (a parameter of 0 is taken as 1).
TAVIK_UNPACK_FN(UnpackNumericPlus);            // v + p (long)
TAVIK_PACK_FN(PackNumericMinus);               // value - p (long)
TAVIK_UNPACK_FN(UnpackNumericMultiple);        // v * p (long)
TAVIK_PACK_FN(PackNumericDivide);              // value / p (long)
TAVIK_UNPACK_FN(UnpackNumericPlus1Multiple);   // (v + 1) * p (long)
TAVIK_PACK_FN(PackNumericDivideMinus1);        // value / p - 1 (long)
TAVIK_PACK_FN(PackNumericMultiple);            // value * p (long)
TAVIK_UNPACK_FN(UnpackNumericDivide);          // v / p (double)
TAVIK_PACK_FN(PackDoubleMultiple);             // value * p to an integer (long)
TAVIK_UNPACK_FN(unpackIntMultiplyByInt);       // v * p, guarded (int)
TAVIK_PACK_FN(packIntDivideByInt);             // value / p (int)
TAVIK_UNPACK_FN(unpackDivideByStepIntoDouble); // v / p, guarded (double)
TAVIK_PACK_FN(packDoubleMultByInt);            // value * p to an integer (int)
TAVIK_UNPACK_FN(UnpackIntDividedByNumIntoDouble);   // v / p, guarded (double)
TAVIK_PACK_FN(PackDoubleMultipliedByNumIntoInt);    // value * p to an integer (int)
