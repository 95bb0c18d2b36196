// The function lists of a portable radio's programmable buttons, for the
// conventional mode and for JX trunking: which functions a press may carry on
// this radio model, the function code tables through which a chosen function
// and its one-byte code in the codeplug convert into each other, and the
// texts left by an unpack for the button formulas to select.
//
// A button field holds the function's text (slot 908), never its code. The
// code tables and the unpacked texts belong to the codeplug document: they
// are kept in the document's own button objects (parts 4400 and 4500), so
// that two open codeplugs never share them.
#pragma once

#include "platform/db/db.h"
#include "platform/mfc/mfc_string.h"

#include <string>

// ---- String table
// The string-table text of an id; empty for a missing id (or 0).
CString LoadResString(UINT id);
// Puts every text of the button feature into the string table; a text
// already there under its id is left alone.
void RegisterBtnStrings();

// ---- List helpers
// The 1-based position of the first item equal to text, or -1 when the list
// holds no such item. Neither the list nor any field changes.
int SetListIndexFromValue(const Am_Value_List& list, const std::string& text);
// The text of the list field's selected item (read without a dependency and
// without running the field's own index formula); empty when nothing is
// selected, the text is not among the choices or the field is missing.
CString GetListCurrentText(const Am_Object& field);

// ---- Button kinds handed to the builders (only 0 is told apart)
enum BtnKind : int { kBtnKindTop = 0, kBtnKindFront = 1, kBtnKindSide = 2 };

// ---- Builders: a new list of function texts, "Не назначено" first, the
// rows offered by the model capabilities as they stand at the call.
Am_Value_List MakeCnvBtnLongPressList(int kind, bool radioCall, bool emergency);
Am_Value_List MakeCnvBtnShortPressList(int kind, bool radioCall, bool emergency);
Am_Value_List MakeLtrBtnLongPressList(int kind, bool radioCall, bool emergencyEncode);
Am_Value_List MakeLtrBtnShortPressList(int kind, bool radioCall, bool emergencyEncode);
// The JX front-2 short press: the short list (the caller appends its extra item).
Am_Value_List MakeLtrFrontBtn2ShortPressList(int kind, bool radioCall, bool emergencyEncode);

// ---- Function code tables (72 texts in code order; "" for an unused code)
constexpr int kBtnFcnCodeCount = 72;
Am_Value_List MakeCnvBtnFcnCodeList();
Am_Value_List MakeLtrBtnFcnCodeList();

// Private slots of the button objects: the code table on the holder (4400,
// 4500), and the unpacked text on each press field.
constexpr Am_Slot_Key SLOT_BTN_FCN_CODE_LIST = 4498;
constexpr Am_Slot_Key SLOT_BTN_UNPACKED_TEXT = 4499;

// The code tables of the document in use (empty when its database holds no
// portable button object).
Am_Value_List CnvBtnFcnCodeList();
Am_Value_List LtrBtnFcnCodeList();
// A list field over the table, index 1, for lookups by index (code + 1).
CDbListInfo CnvBtnFcnCodeListInfo();
CDbListInfo LtrBtnFcnCodeListInfo();
// The text of a code; empty for an unused code or one outside the table.
std::string CnvBtnFcnCodeText(int code);
std::string LtrBtnFcnCodeText(int code);
// The code of a function text (its first position in the table minus 1);
// -1 for an empty text or one the table does not hold.
int CnvBtnFcnCode(const std::string& text);
int LtrBtnFcnCode(const std::string& text);

// ---- Unpacked texts (one per press field 4402-4415, 4502-4515)
// Left by the unpack of a press for its formulas to select; empty in a new
// document. Nothing happens on a null field.
void SetBtnUnpackedText(const Am_Object& field, const std::string& text);
std::string GetBtnUnpackedText(const Am_Object& field);
// The text, emptied in the field as it is read.
std::string TakeBtnUnpackedText(const Am_Object& field);

// The same by part and field key, in the document in use.
std::string CnvBtnUnpackedText(Am_Slot_Key press);
std::string LtrBtnUnpackedText(Am_Slot_Key press);
void SetCnvBtnUnpackedText(Am_Slot_Key press, const std::string& text);
void SetLtrBtnUnpackedText(Am_Slot_Key press, const std::string& text);

// ---- The button objects and their fields
constexpr Am_Slot_Key CNVBTN_OBJ = 4400;
constexpr Am_Slot_Key CNVBTN_KNOB = 4401;
constexpr Am_Slot_Key LTRBTN_OBJ = 4500;
constexpr Am_Slot_Key LTRBTN_KNOB = 4501;
