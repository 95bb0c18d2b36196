// Small database utilities used by several features: choice lists, list
// selection by text, constant applicability, moving a record reference to
// another set, and the last structural edit of a record set. They keep no
// state and show no message.
#pragma once

#include "platform/db/db.h"

#include <cstddef>
#include <initializer_list>
#include <string>

// Inserts text before the first item of list that is greater (cp1251 byte
// order, no case folding), else appends it; equal texts go after the ones
// already there.
void InsertSortedString(Am_Value_List& list, const std::string& text);

// A list field whose choices are the texts of the string ids, in order; the
// id list ends with -1. The default index stays when it lies in 1..count
// and becomes count otherwise.
CDbListInfo MakeListInfoFromStringIds(int defaultIndex, ...);
CDbListInfo MakeListInfoFromStringIds(int defaultIndex, std::initializer_list<int> stringIds);

// The texts as a value list, in order.
Am_Value_List MakeTextValueList(const char* const* texts, std::size_t count);
inline Am_Value_List MakeTextValueList(std::initializer_list<const char*> texts)
{
    return MakeTextValueList(texts.begin(), texts.size());
}
template <std::size_t N>
Am_Value_List MakeTextValueList(const char* const (&texts)[N])
{
    return MakeTextValueList(texts, N);
}
// A list field whose choices are the texts, in order, with the 1-based
// choice `index` selected.
CDbListInfo MakeTextListInfo(const char* const* texts, std::size_t count, int index);
inline CDbListInfo MakeTextListInfo(std::initializer_list<const char*> texts, int index)
{
    return MakeTextListInfo(texts.begin(), texts.size(), index);
}
template <std::size_t N>
CDbListInfo MakeTextListInfo(const char* const (&texts)[N], int index)
{
    return MakeTextListInfo(texts, N, index);
}

// One text per record of set: format applied to 1 .. number of records
// ("Транкинг JX-%d").
Am_Value_List MakeRecordNumberList(const CDbRecSet& set, const char* format);

// Selects the choice equal to text (a choice held as a number by its
// decimal text); false (and no change) for an empty text or a text that is
// not among the choices.
bool SetListIndexByText(const CDbListInfo& list, const std::string& text);
// Formats the text (integer conversions only: %d %i %u %x %X %o with flags
// and width, and %%), then SetListIndexByText. A format with any other
// conversion selects nothing and answers false.
bool SetListIndexByFormat(const CDbListInfo& list, const char* format, int a = 0, int b = 0, int c = 0);
// SetListIndexByFormat with "%d".
bool SetListIndexByNumber(const CDbListInfo& list, int n);

// Replaces whatever computes slot 801 of the field by the constant.
Am_Object SetApplicableConst(const Am_Object& field, bool applicable);

// Points the record reference of a list field (slot 933) at record
// recordIndex of set, and selects it in the list (index = record index +
// number of fixed items before the records). False when the field has no
// reference or the reference cannot be moved.
bool ChangeRecRefRecSet(const Am_Object& field, const CDbRecSet& set, int recordIndex);

// The last structural edit of a record set: first record concerned (929),
// number of records (928) and kind (927: 1 appended, 2 deleted, 3 inserted,
// 4 moved). The outputs stay untouched when the set was never edited or its
// descriptor was cleared.
void GetLastEditInfo(const Am_Object& recSet, int& firstRecord, int& count, int& kind);
// The same under the name some features use.
void GetRecRefTarget(const Am_Object& recSet, int& firstRecord, int& count, int& kind);

// printf-style formatting of integer conversions only (C locale does not
// matter for them). False, and out empty, for any other conversion.
bool FormatIntegers(const char* format, std::initializer_list<long long> args, std::string& out);
