// One-touch test documents: a one-touch capable portable codeplug with
// known Zuv messages and statuses (record sets 7315 and 7330 with their text
// fields), and the fields of its calls.
#pragma once

#include "tests/document/doc_fixture.h"

#include "buttons/onetouch.h"
#include "identity/mdf_db.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace onetouchtest {

// The Zuv messages or statuses of a test: `count` records whose text is
// "<prefix> n". A database that has the set gets that many records of its
// own set (so that the rest of the document keeps working with it); one that
// has none gets a stand-in set of text fields.
inline void AddTextSet(CTavikDoc& doc, Am_Slot_Key part, Am_Slot_Key textKey, int count, const std::string& prefix)
{
    doc.MakeContextCurrent();
    CDbRecSet set;
    if (CDbRecSet::Is(doc.GetDatabase().Get_Part(part))) {
        set = CDbRecSet(doc.GetDatabase().Get_Part(part));
        const int have = set.GetNumberOfRecords();
        if (have < count) {
            ASSERT_TRUE(set.AddRecordsAtEnd(count - have));
        } else if (have > count) {
            ASSERT_TRUE(set.DeleteRecords(count + 1, have - count));
        }
    } else {
        Am_Object prototype = qelValueHolder.Create("stand-in");
        prototype.Add_Part(textKey, qelStringObj.Create().Set(SLOT_VALUE, ""));
        set = CDbRecSet::Make(count, 32, prototype);
        doc.GetDatabase().Add_Part(part, set);
    }
    for (int n = 1; n <= count; ++n)
        set.GetRecord(n).Get_Object(textKey).Set(SLOT_VALUE, prefix + " " + std::to_string(n));
}

inline void AddStandIns(CTavikDoc& doc)
{
    AddTextSet(doc, ZUVMSG_RECSET, ZUVMSG_TEXT, 4, "Msg");
    AddTextSet(doc, ZUVSTATUS_RECSET, ZUVSTATUS_TEXT, 6, "Status");
}

inline std::unique_ptr<CTavikDoc> OneTouchDocument(bool standIns)
{
    doctest::RegisterStringsOnce();
    auto doc = std::make_unique<CTavikDoc>();
    doc->GetModelCaps().oneTouchCapable = 1;
    doc->GetModelCaps().zuvMsgStatusCapable = 1;
    doc->SetCurUUID(GetRadioModels()[0].guid);
    EXPECT_TRUE(doc->OnNewDocument());
    doctest::Part(*doc, MDF_PART).Get_Object(MDF_ONE_TOUCH).Set(SLOT_VALUE, true);
    doctest::Part(*doc, MDF_PART).Get_Object(MDF_ZUV_MSG_STATUS).Set(SLOT_VALUE, true);
    if (standIns)
        AddStandIns(*doc);
    return doc;
}

inline Am_Object Call(CTavikDoc& doc, int n, Am_Slot_Key field)
{
    return CDbRecSet(doctest::Part(doc, ONETOUCH_RECSET)).GetRecord(n).Get_Object(field);
}
inline int TypeOf(CTavikDoc& doc, int n) { return Call(doc, n, ONETOUCH_TYPE).Get(SLOT_LIST_INDEX).AsInt(); }
inline int NumberOf(CTavikDoc& doc, int n) { return CDbRecRefIndex(Call(doc, n, ONETOUCH_NUMBER)).GetIndex(); }
inline std::string TextOf(CTavikDoc& doc, int n) { return Call(doc, n, ONETOUCH_TEXT).Get(SLOT_VALUE).AsString(); }
inline void ChooseType(CTavikDoc& doc, int n, int type) { Call(doc, n, ONETOUCH_TYPE).Set(SLOT_LIST_INDEX, type); }
inline void ChooseNumber(CTavikDoc& doc, int n, int number)
{
    ASSERT_TRUE(CDbRecRefIndex(Call(doc, n, ONETOUCH_NUMBER)).SetIndex(number));
}

} // namespace onetouchtest
