// A user's action: what formulas write while the database applies the
// user's set of a field is the user's too; nothing else is.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/db/db.h"
#include "platform/db/db_fields.h"
#include "platform/db/db_user_set.h"
#include "platform/am/am_write_observer.h"

namespace { namespace TAVIK_TEST_FILE {

// Keys of the holder's fields: the one the user sets, one its formula
// writes (a preset), one a formula computes from it (a level), one worked
// out from the preset field (a direction), and a bystander.
constexpr Am_Slot_Key kChoice = 101, kPreset = 102, kFollower = 103, kDerived = 104, kBystander = 105;

// Writes the preset field from the choice, as a package presets its pins
// (carried by the choice's applicability).
Am_Value PresetFromChoice(Am_Constraint_Context& cc, Am_Object& self)
{
    const int choice = self.Get(cc, SLOT_VALUE).AsInt();
    if (choice > 0)
        self.Get_Owner().Get_Object(kPreset).Set(SLOT_VALUE, choice * 10);
    if (choice == 99)
        throw std::runtime_error("no such preset");
    return true;
}
Am_Formula presetFromChoice(PresetFromChoice, "presetFromChoice");

// The follower's own value: twice the choice.
Am_Value FollowChoice(Am_Constraint_Context& cc, Am_Object& self)
{
    return self.Get_Owner().Get_Object(kChoice).Get(cc, SLOT_VALUE).AsInt() * 2;
}
Am_Formula followChoice(FollowChoice, "followChoice");

class UserAction : public ::testing::Test {
protected:
    void SetUp() override
    {
        holder = qelValueHolder.Create("holder");
        for (Am_Slot_Key key : {kChoice, kPreset, kFollower, kDerived, kBystander}) {
            Am_Object field = qelIntObj.Create();
            field.Set(SLOT_VALUE, 0);
            holder.Add_Part(key, field);
        }
        holder.Get_Object(kChoice).Set(SLOT_APPLICABLE, presetFromChoice);
        holder.Get_Object(kFollower).Set(SLOT_VALUE, followChoice);
        dbNoteDerivedFrom(holder.Get_Object(kDerived), {kPreset});
        // The load kept the derived field's bits and the bystander's.
        for (Am_Slot_Key key : {kDerived, kBystander}) {
            dbNoteLoadedValue(holder.Get_Object(key), SLOT_VALUE, Am_Value(0));
            dbNoteKeptAsRead(holder.Get_Object(key));
        }
    }
    void TearDown() override { holder.Destroy(); }
    Am_Object Field(Am_Slot_Key key) const { return holder.Get_Object(key); }
    Am_Object holder;
};

TEST_F(UserAction, WhatFormulasWriteFromTheUsersSetIsTheUsers)
{
    {
        CDbUserAction action;
        EXPECT_TRUE(dbInUserAction());
        Field(kChoice).Set(SLOT_VALUE, 3);
        dbNoteSetByUser(Field(kChoice));
    }
    EXPECT_FALSE(dbInUserAction());
    EXPECT_EQ(Field(kPreset).Get(SLOT_VALUE).AsInt(), 30);
    EXPECT_EQ(Field(kFollower).Get(SLOT_VALUE).AsInt(), 6);
    EXPECT_TRUE(dbIsSetByUser(Field(kPreset)));     // written by a formula
    EXPECT_TRUE(dbIsSetByUser(Field(kFollower)));   // a formula's own value
    EXPECT_TRUE(dbIsSetByUser(Field(kDerived)));    // worked out from the preset
    EXPECT_FALSE(dbIsKeptAsRead(Field(kDerived)));
    EXPECT_FALSE(dbIsSetByUser(Field(kBystander)));
    EXPECT_TRUE(dbIsKeptAsRead(Field(kBystander)));
}

TEST_F(UserAction, OutsideAUsersActionFormulasWriteForNoOne)
{
    // A load, a fix-up or a step before the pack: the same writes, no user.
    Field(kChoice).Set(SLOT_VALUE, 4);
    EXPECT_EQ(Field(kPreset).Get(SLOT_VALUE).AsInt(), 40);
    for (Am_Slot_Key key : {kChoice, kPreset, kFollower, kDerived, kBystander})
        EXPECT_FALSE(dbIsSetByUser(Field(key))) << key;
    EXPECT_TRUE(dbIsKeptAsRead(Field(kDerived)));
}

TEST_F(UserAction, AnUnchangedValueAndANestedScopeChangeNothing)
{
    {
        CDbUserAction outer;
        {
            CDbUserAction inner;
            Field(kPreset).Set(SLOT_VALUE, 0);   // the value it holds: no change
        }
        EXPECT_TRUE(dbInUserAction()) << "the outermost scope decides";
        Field(kBystander).Set(SLOT_VALUE, 0);
    }
    EXPECT_FALSE(dbIsSetByUser(Field(kPreset)));
    EXPECT_FALSE(dbIsSetByUser(Field(kBystander)));
    EXPECT_TRUE(dbIsKeptAsRead(Field(kDerived)));
}

TEST_F(UserAction, AnEditUndoneTakesItsMarksWithIt)
{
    {
        CDbUserAction action;
        Field(kChoice).Set(SLOT_VALUE, 99);   // the formula throws: the edit is undone
    }
    EXPECT_TRUE(Am_Last_Edit_Failed());
    EXPECT_EQ(Field(kPreset).Get(SLOT_VALUE).AsInt(), 0);
    EXPECT_FALSE(dbIsSetByUser(Field(kPreset)));
    EXPECT_TRUE(dbIsKeptAsRead(Field(kDerived)));
}

// A watcher another layer set before the user's action: it sees the
// action's writes too, and is the watcher again once the outermost scope
// ends, nested scopes or not.
std::vector<Am_Slot_Key>* g_watched = nullptr;
void WatchWrites(const Am_Object& object, Am_Slot_Key key)
{
    if (g_watched && object.Get_Owner().Valid())
        g_watched->push_back(key);
}

TEST_F(UserAction, TheWatcherItReplacesSeesItsWritesAndComesBack)
{
    std::vector<Am_Slot_Key> watched;
    g_watched = &watched;
    const Am_Write_Observer before = Am_Set_Write_Observer(WatchWrites);
    {
        CDbUserAction outer;
        {
            CDbUserAction inner;
            Field(kBystander).Set(SLOT_VALUE, 7);
        }
        Field(kPreset).Set(SLOT_VALUE, 8);
    }
    EXPECT_TRUE(dbIsSetByUser(Field(kBystander)));
    EXPECT_TRUE(dbIsSetByUser(Field(kPreset)));
    EXPECT_EQ(std::count(watched.begin(), watched.end(), SLOT_VALUE), 2) << "both writes seen by the old watcher";

    // After the scope: the old watcher, not the user's, sees the next write.
    watched.clear();
    Field(kDerived).Set(SLOT_VALUE, 9);
    EXPECT_EQ(std::count(watched.begin(), watched.end(), SLOT_VALUE), 1);
    EXPECT_EQ(Am_Set_Write_Observer(before), &WatchWrites) << "the scope put the watcher back";
    g_watched = nullptr;
}

TEST_F(UserAction, WithNoWatcherBeforeNoneIsLeftAfter)
{
    const Am_Write_Observer before = Am_Set_Write_Observer(nullptr);
    {
        CDbUserAction action;
        Field(kBystander).Set(SLOT_VALUE, 5);
    }
    EXPECT_EQ(Am_Set_Write_Observer(before), nullptr);
    EXPECT_TRUE(dbIsSetByUser(Field(kBystander)));
}

}} // namespace
