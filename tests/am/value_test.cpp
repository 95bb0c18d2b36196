// Values, texts and value lists.
#include <gtest/gtest.h>

#include "platform/am/am.h"
#include "tests/app/heap_secret_watch.h"

#include <cstring>
#include <string>

namespace { namespace TAVIK_TEST_FILE {

TEST(AmValue, TagsFollowTheCxxType) {
    struct Case {
        Am_Value value;
        Am_Value_Type tag;
    } cases[] = {
        {Am_Value(), Am_NONE},         {Am_Value(true), Am_BOOL},          {Am_Value(7), Am_INT},
        {Am_Value(7L), Am_LONG},       {Am_Value(2.5), Am_DOUBLE},         {Am_Value("x"), Am_STRING},
        {Am_Value('x'), Am_CHAR},      {Am_Value(std::string("y")), Am_STRING},
        {Am_Value(Am_Object()), Am_OBJECT}, {Am_Value(Am_Value_List()), Am_VALUE_LIST},
        {Am_Value(static_cast<unsigned char>(3)), Am_INT}, {Am_Value(3u), Am_INT},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.type(), c.tag);
    // The fixed numbers code tests.
    EXPECT_EQ(Am_INT, 2);
    EXPECT_EQ(Am_LONG, 3);
    EXPECT_EQ(Am_DOUBLE, 6);
    EXPECT_EQ(Am_STRING, 8);
}

TEST(AmValue, Conversions) {
    struct Case {
        Am_Value value;
        int asInt;
        double asDouble;
        bool asBool;
        const char* asString;
    } cases[] = {
        {Am_Value(true), 1, 1.0, true, "1"},
        {Am_Value(false), 0, 0.0, false, "0"},
        {Am_Value(-42), -42, -42.0, true, "-42"},
        {Am_Value(4000000000L), static_cast<int>(4000000000L), 4e9, true, "4000000000"},
        {Am_Value(2.75), 2, 2.75, true, "2.75"},
        {Am_Value(-2.75), -2, -2.75, true, "-2.75"},
        {Am_Value(851.0125), 851, 851.0125, true, "851.0125"},
        {Am_Value(" 12abc"), 12, 12.0, true, " 12abc"},
        {Am_Value("abc"), 0, 0.0, true, "abc"},
        {Am_Value(""), 0, 0.0, false, ""},
        {Am_Value('\xC0'), 0xC0, 192.0, true, "\xC0"},
        {Am_Value(), 0, 0.0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.value.AsInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.AsDouble(), c.asDouble);
        EXPECT_EQ(c.value.AsBool(), c.asBool);
        EXPECT_EQ(c.value.AsString(), c.asString);
    }
}

TEST(AmValue, EqualityNeedsTheSameTag) {
    EXPECT_EQ(Am_Value(5), Am_Value(5));
    EXPECT_NE(Am_Value(5), Am_Value(5L));
    EXPECT_NE(Am_Value(1), Am_Value(true));
    EXPECT_EQ(Am_Value("Выкл."), Am_Value(std::string("Выкл.")));
    EXPECT_NE(Am_Value("a"), Am_Value("a "));
    EXPECT_EQ(Am_Value(), Am_Value());
    Am_Value_List a, b;
    a.Add(1).Add("x");
    b.Add(1).Add("x");
    EXPECT_EQ(Am_Value(a), Am_Value(b));
    b.Add(2);
    EXPECT_NE(Am_Value(a), Am_Value(b));
}

TEST(AmValueList, AddKeepsDuplicatesInCallOrder) {
    Am_Value_List l;
    for (int i = 0; i < 3; ++i) l.Add("R", Am_TAIL, true);
    l.Add("A", Am_HEAD);
    ASSERT_EQ(l.Length(), 4u);
    EXPECT_EQ(l.Get_Nth(0).Text(), "A");
    EXPECT_EQ(l.Get_Nth(3).Text(), "R");
    EXPECT_FALSE(l.Get_Nth(4).Valid());
}

TEST(AmValueList, CursorWalkMemberAndDelete) {
    Am_Value_List l;
    l.Add(1).Add(2).Add(3).Add(2);
    std::vector<int> seen;
    for (l.Start(); !l.Last(); l.Next()) seen.push_back(l.Get().AsInt());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 2}));

    l.Start();
    ASSERT_TRUE(l.Member(2));
    EXPECT_EQ(l.Get().AsInt(), 2);
    l.Delete();                          // cursor moves to the next item
    EXPECT_EQ(l.Get().AsInt(), 3);
    EXPECT_TRUE(l.Member(2));            // the second 2, further on
    EXPECT_FALSE(l.Member(9));
    EXPECT_TRUE(l.Last());
    l.Delete_First();
    EXPECT_EQ(l.Length(), 2u);
    EXPECT_EQ(l.Get_First().AsInt(), 3);

    Am_Value_List empty;
    empty.Start();
    EXPECT_TRUE(empty.Last());
    EXPECT_FALSE(empty.Get().Valid());
    empty.Delete_First();
    EXPECT_EQ(empty.Length(), 0u);
}

TEST(AmValueList, InsertRelativeToTheCursor) {
    Am_Value_List l;
    l.Add("A").Add("C");
    l.Start();
    l.Next();                       // on C
    l.Insert("B", Am_BEFORE);
    EXPECT_EQ(l.Get().Text(), "C"); // still on C
    l.End();
    l.Next();                       // past the end: Am_BEFORE appends
    l.Insert("D", Am_BEFORE);
    std::string all;
    for (const Am_Value& v : l.Items()) all += v.Text();
    EXPECT_EQ(all, "ABCD");
}

// A list read from a slot is a copy: changing it leaves the slot alone until
// it is set back.
TEST(AmValueList, CopiesAreIndependent) {
    Am_Value_List original;
    original.Add("a").Add("b");
    Am_Object holder = qelValueHolder.Create();
    holder.Set(906, original);

    Am_Value_List read = holder.Get(906).AsList();
    read.Add(" ");
    EXPECT_EQ(holder.Get(906).AsList().Length(), 2u);
    EXPECT_EQ(original.Length(), 2u);
    holder.Set(906, read);
    EXPECT_EQ(holder.Get(906).AsList().Length(), 3u);

    Am_Value_List copy = read.Copy();
    copy.Set_Nth(0, "z");
    EXPECT_EQ(read.Get_Nth(0).Text(), "a");
    holder.Destroy();
}


// A text value may be a password (a codeplug's own, on its way from the
// file to the password prompt): once its last holder lets it go, no copy of
// it is left in the memory given back, whether it lay inside the value's
// block (a short text) or beside it (a long one).
TEST(AmValue, ATextLeavesNoCopyWhenItsLastHolderLetsItGo) {
    for (const char* secret : {"Qz7#Kp2", "Qz7#Kp2!Vb6%Hn3@Lx"}) {
        SCOPED_TRACE(std::to_string(std::strlen(secret)) + " characters");
        // The test's own text, moved into the value, made before the watch.
        std::string text = secret;
        heapwatch::HeapSecretWatch watch(secret);
        {
            Am_Value value(std::move(text));
            const Am_Value copy = value;
            const Am_String shared = copy.AsAmString();
            EXPECT_EQ(shared.length(), std::strlen(secret));
        }
        EXPECT_EQ(watch.Stop(), 0) << "copies of the text left in the heap";
    }
}


// A list let go keeps its storage for the next list, never its items: a new
// list starts empty, a list shared before a change stays as it was, and a
// list of many items comes and goes like any other.
TEST(AmValueList, ANewListNeverSeesTheItemsOfOneLetGo) {
    for (int round = 0; round < 600; ++round) {
        Am_Value_List shared;
        {
            Am_Value_List gone;
            for (int i = 0; i <= round % 12; ++i) gone.Add(Am_Value(std::string("пункт ") + std::to_string(i)));
            shared = gone;
            shared.Add(Am_Value(round));   // the change unshares the items
            ASSERT_EQ(gone.Length(), static_cast<std::size_t>(round % 12 + 1));
        }
        Am_Value_List fresh;
        ASSERT_TRUE(fresh.Empty());
        fresh.Add(Am_Value(-round));
        ASSERT_EQ(fresh.Length(), 1u) << round;
        ASSERT_EQ(fresh.Get_First().AsInt(), -round);
        ASSERT_EQ(shared.Length(), static_cast<std::size_t>(round % 12 + 2)) << round;
        ASSERT_EQ(shared.Get_Nth(0).AsString(), "пункт 0");
        ASSERT_EQ(shared.Get_Nth(shared.Length() - 1).AsInt(), round);
        // A list held in a value outlives the handle it was made with.
        Am_Value held;
        {
            Am_Value_List inner;
            inner.Add(Am_Value(7)).Add(Am_Value(8));
            held = Am_Value(inner);
        }
        Am_Value_List other;
        other.Add(Am_Value(9));
        ASSERT_EQ(held.List_Items().size(), 2u);
        ASSERT_EQ(held.List_Items()[1].AsInt(), 8);
    }
}

}} // namespace
