// A write through a window that the field takes is the user's set of the
// field, also when it leaves the value where it was (the user chose the item
// the window showed); a refused write, or one on a field the user may not
// change, is not. A field loaded outside its choices reads as the user's
// once set.
#include "platform/am/am.h"
#include "platform/db/db.h"
#include "platform/db/db_user_set.h"
#include "platform/ud/ud_xchg.h"

#include <gtest/gtest.h>

#include <functional>

namespace { namespace TAVIK_TEST_FILE {

Am_Object Bands(int index)
{
    Am_Value_List items;
    items.Add(Am_Value(std::string("ОВЧ"))).Add(Am_Value(std::string("УВЧ")));
    return CDbListInfo::Make(items, index);
}

TEST(UserSet, AWriteTheFieldTakesIsTheUsersSet)
{
    struct Case {
        const char* name;
        std::function<Am_Object()> make;
        std::function<UdWriteResult(const Am_Object&)> write;
        bool set;
    };
    const Case cases[] = {
        {"another item", [] { return Bands(1); }, [](const Am_Object& f) { return udWriteFieldChoice(f, 1); }, true},
        {"the item shown", [] { return Bands(2); }, [](const Am_Object& f) { return udWriteFieldChoice(f, 1); },
         true},
        {"the item shown, typed", [] { return Bands(2); },
         [](const Am_Object& f) { return udWriteFieldText(f, "УВЧ"); }, true},
        {"a bool as it was", [] { return qelBoolObj.Create().Set(SLOT_VALUE, true); },
         [](const Am_Object& f) { return udWriteFieldBool(f, true); }, true},
        {"a number typed", [] { return qelIntObj.Create().Set(SLOT_VALUE, 3); },
         [](const Am_Object& f) { return udWriteFieldText(f, "7"); }, true},
        {"no item", [] { return Bands(2); }, [](const Am_Object& f) { return udWriteFieldChoice(f, -1); }, false},
        {"past the items", [] { return Bands(2); }, [](const Am_Object& f) { return udWriteFieldChoice(f, 5); },
         false},
        {"not a number", [] { return qelIntObj.Create().Set(SLOT_VALUE, 3); },
         [](const Am_Object& f) { return udWriteFieldText(f, "семь"); }, false},
        {"a field that does not apply", [] { return Bands(2).Set(SLOT_APPLICABLE, false); },
         [](const Am_Object& f) { return udWriteFieldChoice(f, 1); }, false},
        {"a read-only field", [] { return Bands(2).Set(802, false); },
         [](const Am_Object& f) { return udWriteFieldChoice(f, 1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Am_Object field = c.make();
        ASSERT_FALSE(dbIsSetByUser(field));
        c.write(field);
        EXPECT_EQ(dbIsSetByUser(field), c.set);
    }
}

TEST(UserSet, AFieldLoadedOutsideItsChoicesIsTheUsersOnceSet)
{
    const Am_Object field = Bands(2);
    dbNoteLoadedValue(field, SLOT_LIST_INDEX, Am_Value(2));
    EXPECT_TRUE(dbHoldsLoadedValue(field));
    EXPECT_FALSE(udWriteFieldChoice(field, 1).IsRefused());
    EXPECT_EQ(CDbListInfo(field).GetIndex(), 2);
    EXPECT_FALSE(dbHoldsLoadedValue(field));
}

// A field worked out from others (dbNoteDerivedFrom) is the user's once one
// of them is: a field of its own record, or of the record that holds its
// record set; a copy (dbNoteCopiedFrom) once its source is. A field it is
// not worked out from changes nothing.
TEST(UserSet, AFieldWorkedOutFromOthersIsTheUsersOnceOneOfThemIs)
{
    // A personality with a shown choice and a hidden code, and a group set
    // whose records hold a code worked out from the personality's channel.
    enum : Am_Slot_Key { kChoice = 4201, kCode, kChannel, kOther, kGroups = 4210, kGroupCode = 4215 };
    Am_Object group = qelValueHolder.Create("Группа");
    group.Add_Part(kGroupCode, qelIntObj.Create().Set(SLOT_VALUE, 0));
    dbNoteDerivedFrom(group.Get_Object(kGroupCode), {kChannel});
    Am_Object per = qelValueHolder.Create("Персональность");
    per.Add_Part(kChoice, Bands(1));
    per.Add_Part(kCode, qelIntObj.Create().Set(SLOT_VALUE, 0));
    per.Add_Part(kChannel, Bands(1));
    per.Add_Part(kOther, Bands(1));
    per.Add_Part(kGroups, CDbRecSet::Make(1, 4, group));
    dbNoteDerivedFrom(per.Get_Object(kCode), {kChoice});
    const CDbRecSet pers = CDbRecSet::Make(1, 4, per);
    const Am_Object copy = qelIntObj.Create().Set(SLOT_VALUE, 0);
    struct Case {
        const char* name;
        Am_Slot_Key set;   // the personality field the user sets
        bool code, groupCode, copied;
    };
    const Case cases[] = {
        {"the choice the code follows", kChoice, true, false, true},
        {"the channel a group's code follows", kChannel, false, true, false},
        {"another field", kOther, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(pers.AddRecordsAtEnd(1));
        const Am_Object record = pers.GetRecord(pers.GetNumberOfRecords());
        const Am_Object groupCode = CDbRecSet(record.Get_Part(kGroups)).GetRecord(1).Get_Object(kGroupCode);
        ASSERT_FALSE(dbIsSetByUser(record.Get_Object(kCode)));
        ASSERT_FALSE(dbIsSetByUser(groupCode));
        EXPECT_FALSE(udWriteFieldChoice(record.Get_Object(c.set), 1).IsRefused());
        EXPECT_EQ(dbIsSetByUser(record.Get_Object(kCode)), c.code);
        EXPECT_EQ(dbIsSetByUser(groupCode), c.groupCode);
        const Am_Object copied = copy.Create();
        dbNoteCopiedFrom(copied, record.Get_Object(kChoice));
        EXPECT_EQ(dbIsSetByUser(copied), c.copied);
    }
}

}} // namespace
