// Personality references: the (feature, stored codes) <-> text table of the
// ten users, the empty, short and unrecognised texts, and the after-load and
// before-pack steps on a record.
#include "common/per_ref.h"

#include "common/db_assembly.h"

#include "platform/win/msgbox.h"

#include <gtest/gtest.h>

namespace { namespace TAVIK_TEST_FILE {

using F = PerRefFeature;

// Each row is checked in both directions: the codes must give the text, and the text must give the
// codes back. Stored indexes count from 0 while the texts count from 1, so index 4 reads as JX-5.
TEST(PerRef, CodesAndTextsOfEveryUser)
{
    struct Case {
        F feature;
        int type;
        int index;
        const char* text;
    };
    // Type numbers are local to a user: a conventional personality is type 1 for the zone channel
    // and the phone system but type 0 for ZuvCall and PilvanCall, so a type cannot be carried from
    // one user to another. In these rows index 255 goes with the texts that hold no number.
    const Case cases[] = {
        {F::ZoneChannel, 1, 0, "Конвенциональн-1"},
        {F::ZoneChannel, 2, 4, "Транкинг JX-5"},
        {F::ScanTx, 1, 9, "Конвенциональн-10"},
        {F::ScanTx, 6, 255, "Последняя активная"},
        {F::ScanTx, 7, 255, "Выбранная"},
        {F::ScanMember, 0, 255, "Не назначено"},
        {F::ScanMember, 2, 0, "Транкинг JX-1"},
        {F::ZuvCall, 0, 2, "Конвенциональн-3"},
        {F::ZuvCall, 1, 2, "Транкинг JX-3"},
        {F::ZuvMessage, 0, 255, "Без базового"},
        {F::ZuvStatus, 1, 0, "Транкинг JX-1"},
        {F::EmerRevert, 0, 255, "Без базового"},
        {F::EmerRevert, 1, 7, "Транкинг JX-8"},
        {F::PhoneSystem, 0, 255, "Без базового"},
        {F::PhoneSystem, 1, 0, "Конвенциональн-1"},
        {F::PilvanCall, 0, 254, "Конвенциональн-255"},
        {F::DtmfCall, 0, 255, "Без базового"},
    };
    for (const Case& c : cases) {
        const PerRefUser& user = GetPerRefUser(c.feature);
        // Starts false, so the check below proves that the call set it.
        bool known = false;
        EXPECT_EQ(PerRefTextFromCodes(user, c.type, c.index, &known), c.text) << user.feature;
        EXPECT_TRUE(known) << user.feature;
        // No row holds -1, so an output that the parser left unwritten fails the comparison.
        int type = -1;
        int index = -1;
        EXPECT_EQ(PerRefCodesFromText(user, c.text, type, index), PerRefParse::Ok) << user.feature << " " << c.text;
        // A user without a type key has nowhere to store a type, so only its index is compared.
        if (user.typeKey) {
            EXPECT_EQ(type, c.type) << user.feature << " " << c.text;
        }
        EXPECT_EQ(index, c.index) << user.feature << " " << c.text;
    }
}

TEST(PerRef, UnknownCodesEmptyShortAndUnrecognisedTexts)
{
    // Codes no feature table knows.
    for (F f : {F::ScanTx, F::ScanMember, F::ZuvCall, F::PhoneSystem}) {
        // Starts true here, so the call has to clear it for an unknown type.
        bool known = true;
        EXPECT_EQ(PerRefTextFromCodes(GetPerRefUser(f), 9, 0, &known), "Неизвестно");
        EXPECT_FALSE(known);
    }
    bool known = true;
    EXPECT_EQ(PerRefTextFromCodes(GetPerRefUser(F::ScanTx), 1, 255, &known), "Неизвестно")
        << "no index past the list";
    EXPECT_EQ(PerRefTextFromCodes(GetPerRefUser(F::ZoneChannel), 0, 3, &known), "Транкинг JX-4")
        << "a zone channel of any type but 1 is JX";

    struct Case {
        F feature;
        const char* text;
        PerRefParse parse;
        int type;    // after the call, starting from 5
        int index;   // after the call, starting from 5
    };
    // An unrecognised text leaves both outputs at 5. An empty one, except for the zone channel,
    // writes the user's own codes for nothing: 0 and 255 for ZuvCall, 0 and 0 for ScanTx.
    // Conventional numbers 0 and 256 are refused, as are characters after the digits. A longer
    // text that begins with «Без базового» is accepted, but the cut «Выбран» is not.
    const Case cases[] = {
        {F::ZoneChannel, "Нет", PerRefParse::Unrecognised, 5, 5},   // shorter than the JX prefix
        {F::ZoneChannel, "", PerRefParse::Empty, 5, 5},             // left as it is
        {F::ZoneChannel, "Кон", PerRefParse::Unrecognised, 5, 5},
        {F::ZoneChannel, "Конвенциональн-", PerRefParse::Unrecognised, 5, 5},
        {F::ZoneChannel, "Конвенциональн-0", PerRefParse::Unrecognised, 5, 5},
        {F::ZoneChannel, "Конвенциональн-256", PerRefParse::Unrecognised, 5, 5},
        {F::ZoneChannel, "Конвенциональн-12x", PerRefParse::Unrecognised, 5, 5},
        {F::ZoneChannel, "Абв-3", PerRefParse::Unrecognised, 5, 5},
        {F::ZoneChannel, "Конвенциональн-300", PerRefParse::Unrecognised, 5, 5},
        {F::ScanTx, "", PerRefParse::Empty, 0, 0},
        {F::ScanTx, "Выбран", PerRefParse::Unrecognised, 5, 5},
        {F::ZuvCall, "", PerRefParse::Empty, 0, 255},
        {F::ZuvCall, "Без базового канала", PerRefParse::Ok, 0, 255},
        {F::ZuvCall, "Канал", PerRefParse::Unrecognised, 5, 5},
        {F::EmerRevert, "", PerRefParse::Empty, 0, 255},
        {F::PhoneSystem, "", PerRefParse::Empty, 0, 0},
        {F::PilvanCall, "Транкинг JX-2", PerRefParse::Unrecognised, 5, 5},
        // A number above the present record count still packs as number - 1.
        {F::ScanMember, "Конвенциональн-200", PerRefParse::Ok, 1, 199},
    };
    for (const Case& c : cases) {
        // Both restart at 5 for each row, so codes written by one row cannot pass for the result
        // of the next.
        int type = 5;
        int index = 5;
        EXPECT_EQ(PerRefCodesFromText(GetPerRefUser(c.feature), c.text, type, index), c.parse) << c.text;
        EXPECT_EQ(type, c.type) << c.text;
        EXPECT_EQ(index, c.index) << c.text;
    }
}

// A record of a feature with a display list over two conventional
// personalities and a JX one, and the stored type and index.
Am_Object MakeRecord(const PerRefUser& user, int type, int index)
{
    Am_Value_List items;
    for (const char* t : {"Без базового", "Конвенциональн-1", "Конвенциональн-2", "Транкинг JX-1"})
        items.Add(Am_Value(Am_String(t)), Am_TAIL, true);
    Am_Object record = qelValueHolder.Create("record");
    // The list starts at its first entry, «Без базового» (list indexes count from 1), so a
    // different choice after loading shows that the load step moved it.
    record.Add_Part(user.displayKey, CDbListInfo::Make(items, 1));
    if (user.typeKey)
        record.Add_Part(user.typeKey, qelIntObj.Create().Set(SLOT_VALUE, Am_Value(type)));
    record.Add_Part(user.indexKey, qelIntObj.Create().Set(SLOT_VALUE, Am_Value(index)));
    return record;
}

int Stored(const Am_Object& record, Am_Slot_Key key) { return record.Get_Object(key).Get(SLOT_VALUE).AsInt(); }

TEST(PerRef, AfterLoadAndBeforePackSteps)
{
    win::ScopedRecordingMessageBoxes boxes;
    const PerRefUser& phone = GetPerRefUser(F::PhoneSystem);
    // Type 1 with index 1 is the second conventional personality; type 9 is known to no phone
    // system entry.
    const Am_Object known = MakeRecord(phone, 1, 1);
    const Am_Object unknown = MakeRecord(phone, 9, 3);
    // The result counts the records whose codes were not recognised, here one of two.
    EXPECT_EQ(FixupPerRefAfterLoad({known, unknown}, phone), 1);
    ASSERT_EQ(boxes.shown.size(), 1u) << "one report per load";
    EXPECT_EQ(known.Get_Object(phone.displayKey).Get(SLOT_VALUE).AsString(), "Конвенциональн-2");
    // Unknown codes leave the list at index 0, with nothing chosen; the pack step below then keeps
    // the stored 9 and 3.
    EXPECT_EQ(unknown.Get_Object(phone.displayKey).Get(SLOT_LIST_INDEX).AsInt(), 0);

    // The user picks JX 1 on the first; the second keeps the radio's codes.
    known.Get_Object(phone.displayKey).Set(SLOT_LIST_INDEX, Am_Value(4));
    // The result counts the records whose text could not be read; one with nothing chosen is not
    // among them.
    EXPECT_EQ(PreparePerRefForPack({known, unknown}, phone), 0);
    // Entry 4 is «Транкинг JX-1», which for this user is type 2 and, from number 1, index 0.
    EXPECT_EQ(Stored(known, phone.typeKey), 2);
    EXPECT_EQ(Stored(known, phone.indexKey), 0);
    EXPECT_EQ(Stored(unknown, phone.typeKey), 9);
    EXPECT_EQ(Stored(unknown, phone.indexKey), 3);

    // 255 in a revert field shows "Без базового".
    const PerRefUser& zuv = GetPerRefUser(F::ZuvCall);
    const Am_Object revert = MakeRecord(zuv, 0, 255);
    EXPECT_TRUE(PerRefAfterLoad(revert, zuv));
    EXPECT_EQ(revert.Get_Object(zuv.displayKey).Get(SLOT_VALUE).AsString(), "Без базового");

    // An unreadable text keeps the stored codes and is reported once.
    const PerRefUser& zone = GetPerRefUser(F::ZoneChannel);
    const Am_Object channel = MakeRecord(zone, 1, 6);
    // The value is set directly because this text is not among the list's entries.
    channel.Get_Object(zone.displayKey).Set(SLOT_VALUE, Am_Value(Am_String("Нет")));
    // Drops the report of the load step above, so the count below covers this pack alone.
    boxes.shown.clear();
    EXPECT_EQ(PreparePerRefForPack({channel}, zone), 1);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(Stored(channel, zone.typeKey), 1);
    EXPECT_EQ(Stored(channel, zone.indexKey), 6);
}

}} // namespace

namespace { namespace TAVIK_TEST_FILE {

TEST(PerRef, SelectingByNumberFindsTheTextOfTheCodes)
{
    // A channel's list over five conventional personalities.
    const CDbRecSet personalities = CDbRecSet::Make(5, 16, qelValueHolder.Create("per"));
    Am_Object channel = qelValueHolder.Create("channel");
    channel.Add_Part(5407, qelIntObj.Create());
    const CDbRecSet channels = CDbRecSet::Make(1, 4, channel);
    // Field 5407 begins as a plain integer object, so this set-up has to run before the field is
    // used as a list below.
    dbQelSetUpListRecRefSyncInRecords(channels, personalities, 5407, kPerRefCnvFormat,
                                      Am_Value_List().Add(Am_Value(Am_String("Нет"))), 1, 1, true);
    const CDbListInfo list(channels.GetRecord(1).Get_Object(5407));
    const PerRefUser& zone = GetPerRefUser(PerRefFeature::ZoneChannel);
    for (int n = 1; n <= 5; ++n) {
        ASSERT_TRUE(SelectCnvPerRefInList(list, n)) << n;
        // Number n corresponds to stored index n - 1. This ties the list's text format to that of
        // the code table: changing only one of them fails here.
        EXPECT_EQ(list.GetValue().AsString(), PerRefTextFromCodes(zone, 1, n - 1)) << n;
    }
    // With five personalities there is no number 6, and the selection reports that with false.
    EXPECT_FALSE(SelectCnvPerRefInList(list, 6));
    channels.Destroy();
    personalities.Destroy();
}

}} // namespace
