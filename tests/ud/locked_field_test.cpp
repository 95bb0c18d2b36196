// A field the user may not change (applicability or editability off) still
// shows its value: writing back what it already holds is no refusal.
#include "platform/am/am.h"
#include "platform/db/db.h"
#include "platform/ud/ud_xchg.h"

#include <gtest/gtest.h>

namespace { namespace TAVIK_TEST_FILE {

// Checks writes to a list, a bool and an int field whose permission slot has been turned off by
// Locked. Each field is first written with the value it holds, which must pass, and then with
// another, which must be refused; the loop repeats this for both slots.
Am_Object Locked(Am_Object field, unsigned key)
{
    field.Set(static_cast<Am_Slot_Key>(key), false);
    return field;
}

TEST(LockedField, WritingWhatItHoldsIsNoRefusalAndAnythingElseIs)
{
    for (unsigned key : {static_cast<unsigned>(SLOT_APPLICABLE), 802u}) {
        Am_Value_List items;
        items.Add(Am_Value(std::string("ОВЧ"))).Add(Am_Value(std::string("УВЧ")));
        Am_Object list = Locked(CDbListInfo::Make(items, 2), key);
        // Choices count from 0 and the list's index from 1: choice 1 is index 2, already held,
        // while choice 0 would change it to 1.
        EXPECT_FALSE(udWriteFieldChoice(list, 1).IsRefused()) << key;
        EXPECT_TRUE(udWriteFieldChoice(list, 0).IsRefused()) << key;
        EXPECT_EQ(CDbListInfo(list).GetIndex(), 2) << key;

        Am_Object flag = Locked(qelBoolObj.Create().Set(SLOT_VALUE, true), key);
        EXPECT_FALSE(udWriteFieldBool(flag, true).IsRefused()) << key;
        EXPECT_TRUE(udWriteFieldBool(flag, false).IsRefused()) << key;
        EXPECT_TRUE(flag.Get(SLOT_VALUE).AsBool()) << key;

        Am_Object number = Locked(qelIntObj.Create().Set(SLOT_VALUE, 3), key);
        // An int field compares the choice with its value as it is, without that shift.
        EXPECT_FALSE(udWriteFieldChoice(number, 3).IsRefused()) << key;
        EXPECT_TRUE(udWriteFieldChoice(number, 4).IsRefused()) << key;
    }
}

}} // namespace
