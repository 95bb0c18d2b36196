// The shared pack and unpack library: every family of functions with the
// type of its result, the readers, the unpack abort, and pairs of functions
// round-tripping a block through the converter.
#include "common/pack_lib.h"

#include "platform/win/msgbox.h"
#include "platform/win/resources.h"

#include <gtest/gtest.h>

#include <memory>

namespace { namespace TAVIK_TEST_FILE {

// Codeplug field keys of the test entry, and database keys of the test object.
enum : unsigned { CG_BYTE = 9100, CG_WORD = 9101, CG_TEXT = 9102, CG_CHAR = 9103, CG_MISSING = 9199 };
// Part keys that MakeRecord gives its fields. A test that needs a field the record lacks uses a
// key outside this set, such as 4299.
enum : Am_Slot_Key { DB_LIST = 4201, DB_INT = 4202, DB_LONG = 4203, DB_DOUBLE = 4204, DB_BOOL = 4205, DB_TEXT = 4206 };
const CcgBlockID kBlock(1, 1);

// Describes a nine-byte entry: a number in byte 0, a 16-bit number in bytes 1 and 2, five
// characters in bytes 3 to 7 and a single character in byte 8. Entry's constructor writes its raw
// bytes to this same plan, so the two must change together. The caller owns the result.
CcgEntryLayout* MakeEntryLayout()
{
    auto* e = new CcgEntryLayout;
    e->AddField(CG_BYTE, new CcgNumFieldLayout(0, 8, 7));
    e->AddField(CG_WORD, new CcgNumFieldLayout(1, 16, 7));
    // The text field holds five one-byte characters. The tests count on one byte per letter, so
    // "Склад" fills it exactly.
    e->AddField(CG_TEXT, new CcgStrFieldLayout(3, 7, 8, 5));
    e->AddField(CG_CHAR, new CcgCharFieldLayout(8, 7, 8));
    return e;
}

// One unpacked entry with the given byte, word and text.
struct Entry {
    // Declared before the entry, which is built on a plain pointer to it; members are destroyed in
    // reverse order, so the layout outlives the entry.
    std::unique_ptr<CcgEntryLayout> layout{MakeEntryLayout()};
    std::unique_ptr<CcgUpEntry> entry;

    Entry(unsigned byte, unsigned word = 0, const std::string& text = "", char ch = 0)
    {
        std::string raw(9, '\0');
        raw[0] = static_cast<char>(byte);
        // The high byte comes first, so 0x1234 is stored as 0x12 and then 0x34.
        raw[1] = static_cast<char>(word >> 8);
        raw[2] = static_cast<char>(word);
        // Removes as many bytes as it inserts, at most five, so the buffer stays nine bytes long
        // and byte 8 stays in place. A shorter text keeps zero bytes after it.
        raw.replace(3, std::min<size_t>(text.size(), 5), text.substr(0, 5));
        raw[8] = ch;
        entry = std::make_unique<CcgUpEntry>(layout.get(), raw, 1, 1);
    }
};

// Builds a transform with one codeplug key and one database key. The function pointers stay null
// because these tests call the pack and unpack functions directly; only the keys and the parameter
// matter to the results.
cgDbXchgTransform Xform(unsigned cgKey, Am_Slot_Key dbKey, CudcXchgParam param = 0)
{
    return cgDbXchgTransform({cgKey}, {dbKey}, nullptr, nullptr, "unpack", "pack", param);
}

Am_Value Single(const Am_Value_List& list)
{
    // Checks that there is exactly one value before taking it. A pack that refuses returns an
    // empty list, so such cases are tested by length and not through this helper.
    EXPECT_EQ(list.Length(), 1u);
    return list.Get_First();
}

// The record the pack functions read: a list field, int, long, double, bool
// and text fields.
Am_Object MakeRecord()
{
    Am_Value_List items;
    for (int i = 1; i <= 5; ++i)
        items.Add(Am_Value("item " + std::to_string(i)));
    Am_Object rec = qelValueHolder.Create("rec");
    // The list starts with five items and the first selected. The tests overwrite the index slot
    // directly, also with values past the end such as 300.
    rec.Add_Part(DB_LIST, CDbListInfo::Make(items, 1));
    rec.Add_Part(DB_INT, qelIntObj.Create());
    rec.Add_Part(DB_LONG, qelLongObj.Create());
    rec.Add_Part(DB_DOUBLE, qelValueHolder.Create().Set(SLOT_VALUE, Am_Value(0.0)));
    rec.Add_Part(DB_BOOL, qelBoolObj.Create());
    rec.Add_Part(DB_TEXT, qelStringObj.Create());
    return rec;
}

TEST(PackLib, UnpackFunctionsAndTheirResultTypes)
{
    struct Case {
        const char* name;
        CudcUnpackFn fn;
        unsigned byte;
        CudcXchgParam param;
        Am_Value expected;
    };
    // Expected values are written in the type each function returns: the Numeric functions give
    // long (5 + 1 = 6L), the Int ones int, the dividing ones double (219 / 10 = 21.9).
    // UnpackIntInc turns 255 into 256, so the result is not held to the width of the field.
    // UnpackNumericPlus1Multiple adds before it multiplies: (0 + 1) x 25 = 25.
    const Case cases[] = {
        {"unpackRecCgValToIndex", unpackRecCgValToIndex, 4, 0, Am_Value(5)},
        {"unpackNRecCgValToIndex", unpackNRecCgValToIndex, 0, 0, Am_Value(1)},
        {"UnpackIntInc", UnpackIntInc, 255, 0, Am_Value(256)},
        {"UnpackInt", UnpackInt, 7, 0, Am_Value(7)},
        {"UnpackBool 2", UnpackBool, 2, 0, Am_Value(true)},
        {"UnpackBool 0", UnpackBool, 0, 0, Am_Value(false)},
        {"AlwaysUnpackZero", AlwaysUnpackZero, 9, 0, Am_Value(0)},
        {"AlwaysUnpackOne", AlwaysUnpackOne, 9, 0, Am_Value(1)},
        {"UnpackNumericPlus", UnpackNumericPlus, 5, 1, Am_Value(6L)},
        {"UnpackNumericMultiple", UnpackNumericMultiple, 3, 25, Am_Value(75L)},
        {"UnpackNumericPlus1Multiple", UnpackNumericPlus1Multiple, 0, 25, Am_Value(25L)},
        {"UnpackNumericDivide", UnpackNumericDivide, 219, 10, Am_Value(21.9)},
        {"unpackIntMultiplyByInt", unpackIntMultiplyByInt, 3, 4, Am_Value(12)},
        {"unpackDivideByStepIntoDouble", unpackDivideByStepIntoDouble, 5, 2, Am_Value(2.5)},
        {"UnpackIntDividedByNumIntoDouble", UnpackIntDividedByNumIntoDouble, 25, 100, Am_Value(0.25)},
    };
    for (const Case& c : cases) {
        Entry e(c.byte);
        const cgDbXchgTransform t = Xform(CG_BYTE, DB_INT, c.param);
        // Runs without a converter or a target object; the codeplug entry and the transform are
        // enough for these functions.
        EXPECT_EQ(Single(c.fn(nullptr, e.entry.get(), &t, 1, nullptr, 1)), c.expected) << c.name;
    }
    // Three letters in a five-character field: the unused zero bytes must not show up in the
    // unpacked string.
    Entry text(0, 0, "Дом");
    const cgDbXchgTransform t = Xform(CG_TEXT, DB_TEXT);
    EXPECT_EQ(Single(UnpackString(nullptr, text.entry.get(), &t, 1, nullptr, 1)), Am_Value(Am_String("Дом")));
}

TEST(PackLib, UnpackStoresTheNumberInTheRegisteredVariable)
{
    int homeChannel = 0;
    Entry e(7);
    // Here the parameter is not a number but the address of the variable to fill, so the variable
    // has to live as long as the transform is used.
    const cgDbXchgTransform t = Xform(CG_BYTE, DB_INT, reinterpret_cast<CudcXchgParam>(&homeChannel));
    // The stored number and the returned value differ: a field of 7 puts 7 + 1 = 8 into the
    // variable, while the database gets 1.
    EXPECT_EQ(Single(unpackCpNumberPlusOneAndStoreValue(nullptr, e.entry.get(), &t, 1, nullptr, 1)), Am_Value(1));
    EXPECT_EQ(homeChannel, 8);
}

TEST(PackLib, ListIndexPacks)
{
    struct Case {
        const char* name;
        CudcPackFn fn;
        int index;
        bool applicable;
        int expected;
    };
    // List positions count from 1 and codes from 0, so position 3 packs as 2. When the field does
    // not apply, an empty choice packs as 0 instead of being refused. PackListToIndex still packs
    // 2 for position 3 then, but 0 for position 300; PackZeroForListInfoIfNonapplicable gives 0
    // even for position 3.
    const Case cases[] = {
        {"PackListToIndex", PackListToIndex, 0, false, 0},
        {"PackListToIndex", PackListToIndex, 3, false, 2},
        {"PackListToIndex", PackListToIndex, 300, false, 0},
        {"PackListToIndex", PackListToIndex, 300, true, 299},
        {"packRecCgValFromZoneIndex", packRecCgValFromZoneIndex, 0, false, 0},
        {"packRecCgValFromZoneIndex", packRecCgValFromZoneIndex, 4, true, 3},
        {"packRecCgValFromIndex", packRecCgValFromIndex, 0, false, 0},
        {"packRecCgValFromIndex", packRecCgValFromIndex, 2, false, 1},
        {"packNRecCgValFromIndex", packNRecCgValFromIndex, 5, true, 4},
        {"packIndexMinusOne", packIndexMinusOne, 0, false, 0},
        {"PackZeroForListInfoIfNonapplicable", PackZeroForListInfoIfNonapplicable, 0, false, 0},
        {"packIndexMinusOne", packIndexMinusOne, 3, true, 2},
        {"PackZeroForListInfoIfNonapplicable", PackZeroForListInfoIfNonapplicable, 3, false, 0},
        {"PackZeroForListInfoIfNonapplicable", PackZeroForListInfoIfNonapplicable, 3, true, 2},
    };
    for (const Case& c : cases) {
        Am_Object rec = MakeRecord();
        rec.Get_Object(DB_LIST).Set(SLOT_LIST_INDEX, Am_Value(c.index)).Set(SLOT_APPLICABLE, Am_Value(c.applicable));
        const cgDbXchgTransform t = Xform(CG_BYTE, DB_LIST);
        EXPECT_EQ(Single(c.fn(&t, rec, Am_Object(), nullptr, 1)), Am_Value(c.expected))
            << c.name << " index " << c.index << (c.applicable ? "" : " not applicable");
    }
    // A list that applies with nothing selected has no code: no value, and
    // the pack that asked for one is cancelled.
    Am_Object rec = MakeRecord();
    rec.Get_Object(DB_LIST).Set(SLOT_LIST_INDEX, Am_Value(0)).Set(SLOT_APPLICABLE, Am_Value(true));
    const cgDbXchgTransform t = Xform(CG_BYTE, DB_LIST);
    // The length is what tells a refusal from a real code: position 1 would pack as a single 0,
    // while nothing selected gives an empty list.
    EXPECT_EQ(PackListToIndex(&t, rec, Am_Object(), nullptr, 1).Length(), 0);
}

TEST(PackLib, AChosenEntryPackRefusesTheEmptyEntryNamingTheField)
{
    // Index 0 (the empty entry a reference offers) has no code while the
    // field applies, in every pack of a list or reference: no value, and a
    // message naming the field and record, said once (the converter adds
    // none of its own).
    const std::pair<const char*, CudcPackFn> packs[] = {
        {"packRecCgValFromIndex", packRecCgValFromIndex},
        {"packNRecCgValFromIndex", packNRecCgValFromIndex},
        {"packRecCgValFromZoneIndex", packRecCgValFromZoneIndex},
        {"packIndexMinusOne", packIndexMinusOne},
        {"PackListToIndex", PackListToIndex},
        {"PackZeroForListInfoIfNonapplicable", PackZeroForListInfoIfNonapplicable},
    };
    for (const auto& [name, fn] : packs) {
        SCOPED_TRACE(name);
        // A fresh recorder for each pack, so that the count of one below covers this call alone.
        win::ScopedRecordingMessageBoxes boxes;
        Am_Object rec = MakeRecord();
        rec.Set(SLOT_RECORD_NUMBER, Am_Value(4));
        rec.Get_Object(DB_LIST).Set(SLOT_LIST_INDEX, Am_Value(0)).Set(SLOT_APPLICABLE, Am_Value(true));
        const cgDbXchgTransform t = Xform(CG_BYTE, DB_LIST);
        // The counter keeps running from one refusal to the next, so the test compares it with its
        // value just before the call and not with a fixed number.
        const unsigned long said = udcPackRefusalsSaid();
        EXPECT_EQ(fn(&t, rec, Am_Object(), nullptr, 1).Length(), 0u);
        EXPECT_EQ(udcPackRefusalsSaid(), said + 1);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, NothingChosenText(CG_BYTE, rec));
        // The comparison above uses the same text function as the library and would pass whatever
        // that function returned. These two checks pin the wording and the record number 4
        // themselves.
        EXPECT_NE(boxes.shown[0].text.find("Не выбрано значение поля «"), std::string::npos);
        EXPECT_NE(boxes.shown[0].text.find("(запись 4)"), std::string::npos) << boxes.shown[0].text;
    }
}

// The pack of a chosen entry says so itself: what it packs requires a
// choice. The constant packs write whatever is chosen, and are no such pack.
TEST(PackLib, TheListIndexPackIsTheChoicePack)
{
    EXPECT_TRUE(udcIsChoicePack(PackListToIndex));
    // packIndexMinusOne also refuses an empty entry, as the test above shows, yet it does not
    // count as a choice pack. The question is answered for the particular function, not for its
    // behaviour.
    for (CudcPackFn other : {AlwaysPackZero, AlwaysPackOne, packIndexMinusOne})
        EXPECT_FALSE(udcIsChoicePack(other));
    EXPECT_TRUE(udcIsConstantPack(AlwaysPackZero));
    EXPECT_FALSE(udcIsConstantPack(PackListToIndex));
}

TEST(PackLib, ChildRecordPackReadsTheSecondObject)
{
    Am_Object parent = MakeRecord();
    Am_Object child = MakeRecord();
    // The two records get different positions so that reading the wrong one shows: the child pack
    // must give 2 - 1 = 1, and the ordinary pack, called with the same arguments, 5 - 1 = 4.
    parent.Get_Object(DB_LIST).Set(SLOT_LIST_INDEX, Am_Value(5));
    child.Get_Object(DB_LIST).Set(SLOT_LIST_INDEX, Am_Value(2));
    const cgDbXchgTransform t = Xform(CG_BYTE, DB_LIST);
    EXPECT_EQ(Single(packChildRecCgValFromIndex(&t, parent, child, nullptr, 1)), Am_Value(1));
    EXPECT_EQ(Single(packRecCgValFromIndex(&t, parent, child, nullptr, 1)), Am_Value(4));
}

TEST(PackLib, ValuePacks)
{
    struct Case {
        const char* name;
        CudcPackFn fn;
        Am_Slot_Key key;
        Am_Value value;
        bool applicable;
        CudcXchgParam param;
        Am_Value expected;
    };
    // The two bool packs differ in result type, one bool and one int. Divisions drop the remainder
    // towards zero: 37 / 25 gives 1 and -13 / 4 gives -3. A divisor of 0 leaves 37 as it is.
    // PackDoubleMultiple ignores applicability, so 1.5 x 2 still packs as 3.
    const Case cases[] = {
        {"PackZeroForBoolIfNonapplicable", PackZeroForBoolIfNonapplicable, DB_BOOL, Am_Value(true), true, 0,
         Am_Value(true)},
        {"PackZeroForBoolIfNonapplicable", PackZeroForBoolIfNonapplicable, DB_BOOL, Am_Value(true), false, 0,
         Am_Value(false)},
        {"packZeroForNonApplBool", packZeroForNonApplBool, DB_BOOL, Am_Value(true), true, 0, Am_Value(1)},
        {"packZeroForNonApplBool", packZeroForNonApplBool, DB_BOOL, Am_Value(true), false, 0, Am_Value(0)},
        {"packZeroForNonApplBool", packZeroForNonApplBool, DB_BOOL, Am_Value(false), true, 0, Am_Value(0)},
        {"AlwaysPackZero", AlwaysPackZero, DB_INT, Am_Value(5), true, 0, Am_Value(0)},
        {"AlwaysPackOne", AlwaysPackOne, DB_INT, Am_Value(5), true, 0, Am_Value(1)},
        {"PackNumericDivide", PackNumericDivide, DB_LONG, Am_Value(37L), true, 25, Am_Value(1L)},
        {"PackNumericDivideMinus1", PackNumericDivideMinus1, DB_LONG, Am_Value(25L), true, 25, Am_Value(0L)},
        {"PackNumericMinus", PackNumericMinus, DB_LONG, Am_Value(6L), true, 1, Am_Value(5L)},
        {"PackNumericMultiple", PackNumericMultiple, DB_LONG, Am_Value(3L), true, 4, Am_Value(12L)},
        {"PackDoubleMultiple 71.9", PackDoubleMultiple, DB_DOUBLE, Am_Value(71.9), true, 10, Am_Value(719L)},
        {"PackDoubleMultiple 0.29", PackDoubleMultiple, DB_DOUBLE, Am_Value(0.29), true, 100, Am_Value(29L)},
        {"PackDoubleMultiple 7.55", PackDoubleMultiple, DB_DOUBLE, Am_Value(7.55), true, 10, Am_Value(75L)},
        {"PackDoubleMultiple n/a", PackDoubleMultiple, DB_DOUBLE, Am_Value(1.5), false, 2, Am_Value(3L)},
        {"packIntDivideByInt", packIntDivideByInt, DB_INT, Am_Value(13), true, 4, Am_Value(3)},
        {"packIntDivideByInt -13", packIntDivideByInt, DB_INT, Am_Value(-13), true, 4, Am_Value(-3)},
        {"packDoubleMultByInt", packDoubleMultByInt, DB_DOUBLE, Am_Value(2.5), true, 2, Am_Value(5)},
        {"PackDoubleMultipliedByNumIntoInt", PackDoubleMultipliedByNumIntoInt, DB_DOUBLE, Am_Value(0.57), true, 100,
         Am_Value(57)},
        {"PackNumericDivide by 0", PackNumericDivide, DB_LONG, Am_Value(37L), true, 0, Am_Value(37L)},
    };
    for (const Case& c : cases) {
        Am_Object rec = MakeRecord();
        // The applicable flag is set on the field and not on the record, since the packs look at
        // the flag of the field they read.
        rec.Get_Object(c.key).Set(SLOT_VALUE, c.value).Set(SLOT_APPLICABLE, Am_Value(c.applicable));
        const cgDbXchgTransform t = Xform(CG_BYTE, c.key, c.param);
        EXPECT_EQ(Single(c.fn(&t, rec, Am_Object(), nullptr, 1)), c.expected) << c.name;
    }
}

TEST(PackLib, APackOfAFieldTheObjectLacksReturnsNoValue)
{
    Am_Object rec = MakeRecord();
    const cgDbXchgTransform t = Xform(CG_BYTE, 4299);
    // An empty list, not a zero: a field that is absent must not end up in the codeplug as a valid
    // code.
    EXPECT_TRUE(PackListToIndex(&t, rec, Am_Object(), nullptr, 1).Empty());
    EXPECT_TRUE(PackDoubleMultiple(&t, rec, Am_Object(), nullptr, 1).Empty());
    EXPECT_TRUE(packZeroForNonApplBool(&t, rec, Am_Object(), nullptr, 1).Empty());
}

TEST(PackLib, ScaleDoubleToInteger)
{
    struct Case {
        double value, scale;
        long long expected;
    };
    // Cuts off the fraction but first absorbs binary rounding error: 0.29 x 100 comes out just
    // under 29 in a double and must still give 29, while 7.59 x 10 = 75.9 gives 75. Negative
    // values mirror this, so -0.29 gives -29. 1e300 x 1e300 overflows a double and gives 0.
    const Case cases[] = {{71.9, 10, 719},  {0.29, 100, 29}, {0.57, 100, 57},  {7.55, 10, 75},
                          {7.59, 10, 75},   {-2.5, 2, -5},   {-0.29, 100, -29}, {1e300, 1e300, 0},
                          {12.0, 1, 12},    {0.1, 3, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ScaleDoubleToInteger(c.value, c.scale), c.expected) << c.value << " x " << c.scale;
}

TEST(PackLib, Readers)
{
    Entry e(200, 0x1234, "Склад", 'Z');
    EXPECT_EQ(GetCgFieldValue(CG_WORD, e.entry.get()), 0x1234);
    EXPECT_EQ(GetCgFieldValuePlus(CG_BYTE, e.entry.get(), 5), 205);
    EXPECT_EQ(GetCgFieldValueMinus(CG_BYTE, e.entry.get(), 5), 195);
    // 200 x 2 = 400 no longer fits the 8-bit field it came from; the readers calculate in a wider
    // type.
    EXPECT_EQ(GetCgFieldValueTimes(CG_BYTE, e.entry.get(), 2), 400);
    EXPECT_DOUBLE_EQ(GetCgFieldValueDividedAsDouble(CG_BYTE, e.entry.get(), 8), 25.0);
    EXPECT_EQ(GetCgCharFieldValue(CG_CHAR, e.entry.get()), 'Z');
    EXPECT_EQ(GetCgStrFieldValue(CG_TEXT, e.entry.get()), "Склад");
    // An absent field reads as 0 or as an empty string, so a caller of these readers cannot tell
    // it from a field that really holds zero.
    EXPECT_EQ(GetCgFieldValue(CG_MISSING, e.entry.get()), 0);
    EXPECT_EQ(GetCgStrFieldValue(CG_MISSING, e.entry.get()), "");

    Am_Object rec = MakeRecord();
    rec.Get_Object(DB_LONG).Set(SLOT_VALUE, Am_Value(100L));
    rec.Get_Object(DB_DOUBLE).Set(SLOT_VALUE, Am_Value(2.5));
    rec.Get_Object(DB_TEXT).Set(SLOT_VALUE, Am_Value("Ж"));
    EXPECT_EQ(GetSlotLong(DB_LONG, rec), 100);
    EXPECT_EQ(GetSlotLongPlus(DB_LONG, rec, 3), 103);
    EXPECT_EQ(GetSlotLongMinus(DB_LONG, rec, 3), 97);
    EXPECT_EQ(GetSlotLongTimes(DB_LONG, rec, 3), 300);
    EXPECT_EQ(GetSlotLongDivided(DB_LONG, rec, 3), 33);
    // A divisor of 0 returns the value undivided, the same rule the PackNumericDivide case relies
    // on.
    EXPECT_EQ(GetSlotLongDivided(DB_LONG, rec, 0), 100);
    EXPECT_DOUBLE_EQ(GetSlotDouble(DB_DOUBLE, rec), 2.5);
    EXPECT_EQ(GetSlotString(DB_TEXT, rec), Am_String("Ж"));
    EXPECT_EQ(GetSlotChar(DB_TEXT, rec), 'Ж');
    rec.Get_Object(DB_BOOL).Set(SLOT_APPLICABLE, Am_Value(false));
    EXPECT_FALSE(IsFieldApplicable(rec.Get_Object(DB_BOOL)));
    // The test never sets this field's applicable flag, and the field counts as applicable.
    EXPECT_TRUE(IsFieldApplicable(rec.Get_Object(DB_INT)));
}

TEST(PackLib, AMissingFieldAbandonsAGuardedUnpack)
{
    win::ScopedRecordingMessageBoxes boxes;
    // The message names the field by the string registered under its codeplug key, so the text has
    // to be registered before the unpack runs.
    win::RegisterString(CG_MISSING, "Поворотная ручка");
    Entry e(7);
    const cgDbXchgTransform t = Xform(CG_MISSING, DB_INT);
    // The guarded function shows its message and then throws, so no value is returned that could
    // be stored by mistake.
    EXPECT_THROW(unpackRecCgValToIndex(nullptr, e.entry.get(), &t, 1, nullptr, 1), CudcUnpackAbort);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Ошибка распаковки поля Поворотная ручка. Распаковка прервана.");
    EXPECT_EQ(boxes.shown[0].type, MB_OK);
    // The unguarded reader reads a missing field as 0 without a word.
    EXPECT_EQ(Single(UnpackIntInc(nullptr, e.entry.get(), &t, 1, nullptr, 1)), Am_Value(1));
    EXPECT_EQ(boxes.shown.size(), 1u);
}

// ---- Through the converter: a block packed from one object and unpacked
// into another by pairs of library functions.

class PackLibConverterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The image is 528 bytes long: 128 for the read-only region, followed by 400 for the
        // read-write region. The region bounds below must fill this size.
        layout = std::make_unique<CcgCpLayout>(1, 0, 128 + 400, new CcgConfigLayout("t", 0, 0, 1), 2);
        auto* ro = new CcgRegionLayout(0, 127, CcgLayoutOptions(0), 1);
        // Makes a new one-field entry layout on each call, so the two read-only blocks do not
        // share one object.
        auto emptyEntry = [] {
            auto* e = new CcgEntryLayout;
            e->AddField(1, new CcgNumFieldLayout(0, 8, 7));
            return e;
        };
        ro->AddBlockLayout(new CcgOneDimBlockLayout(CcgBlockID(0, 0).GetAbsoluteBitNum(), emptyEntry(), BLOCK_FMT_4,
                                                    UNIT_TYPE_BYTES, 0, 91, "info"));
        ro->AddBlockLayout(new CcgOneDimBlockLayout(CcgBlockID(0, 1).GetAbsoluteBitNum(), emptyEntry(), BLOCK_FMT_4,
                                                    UNIT_TYPE_BYTES, 0, 9, "mdf"));
        layout->AddReadOnlyRegionLayout(ro);
        // The end of a region is its last byte, not the one after it: 128 + 400 - 1 = 527. The
        // read-only region likewise ends at 127, directly before this one.
        auto* rw = new CcgRegionLayout(128, 128 + 400 - 1, CcgLayoutOptions(0), 0);
        auto* entry = new CcgEntryLayout;
        entry->AddField(CG_BYTE, new CcgNumFieldLayout(0, 8, 7));
        entry->AddField(CG_WORD, new CcgNumFieldLayout(1, 16, 7));
        entry->AddField(9104, new CcgNumFieldLayout(3, 8, 7));
        // A single bit, the top one of byte 4; the bool field passes through it as 0 or 1.
        entry->AddField(9105, new CcgNumFieldLayout(4, 1, 7));
        rw->AddBlockLayout(new CcgOneDimBlockLayout(kBlock.GetAbsoluteBitNum(), entry, BLOCK_FMT_4, UNIT_TYPE_BYTES,
                                                    0, 8, "cfg"));
        layout->AddReadWriteRegionLayout(rw);
    }
    // The path maps are locals of the tests, so the current pointer is reset here and the next
    // test does not start with a map that no longer exists.
    void TearDown() override { dbSetCurrentPathMap(nullptr); }

    // A database whose part 4100 is a test record, current.
    Am_Object UseDatabase(CDbPathMap& paths)
    {
        Am_Object root = qelValueHolder.Create("root");
        Am_Object rec = MakeRecord();
        root.Add_Part(4100, rec);
        paths.SetRoot(root);
        paths.AddPathInfo(4100, 0, 0);
        dbSetCurrentPathMap(&paths);
        // The returned handle refers to the same record that now sits in the database: values set
        // through it are packed, and unpacked values can be read through it. The map is kept by
        // address and must stay alive while the database is in use.
        return rec;
    }

    // One table serves both directions. Registering the same keys and factors for packing and
    // unpacking is what makes a round trip meaningful, so a field added here is covered both ways.
    static void Register(CudcDbCgXchg& x)
    {
        x.Add(CG_BYTE, DB_LIST, UnpackIntInc, PackListToIndex, "UnpackIntInc", "PackListToIndex");
        // With a factor of 25 the test value 7500 is stored as 300 and comes back as 300 x 25 =
        // 7500. As 300 does not fit in 8 bits, this pair needs the word field.
        x.Add(CG_WORD, DB_LONG, UnpackNumericMultiple, PackNumericDivide, "UnpackNumericMultiple",
              "PackNumericDivide", 25);
        x.Add(9104, DB_DOUBLE, UnpackNumericDivide, PackDoubleMultiple, "UnpackNumericDivide", "PackDoubleMultiple",
              10);
        x.Add(9105, DB_BOOL, UnpackBool, PackZeroForBoolIfNonapplicable, "UnpackBool",
              "PackZeroForBoolIfNonapplicable");
    }

    // Packs part 4100 of whichever database is current and builds a whole image around it, so
    // UseDatabase has to be called first and its map must still be alive.
    std::vector<uint8_t> PackImage()
    {
        CudcDbToCg down(kBlock, layout->GetPackOptions(kBlock), layout->GetBlockLayout(kBlock), nullptr, UDC_PACK);
        Register(down);
        CcgPackedBlock* block = down.CreateBlockForDbObject(4100, 0, BLOCK_DIM_ONE, {}, 0, 0, nullptr);
        // EXPECT and not ASSERT, because ASSERT can be used only in functions that return void.
        // The null check further down then keeps a failed block out of the map.
        EXPECT_NE(block, nullptr);
        // The image also needs the two blocks of the read-only region, so each gets one entry
        // without values. The map holds plain pointers to them, which is why they are locals that
        // live until the image is built.
        CcgPackedBlock info(*layout->GetBlockLayout(CcgBlockID(0, 0)));
        info.AddEntry();
        CcgPackedBlock mdf(*layout->GetBlockLayout(CcgBlockID(0, 1)));
        mdf.AddEntry();
        std::map<CcgBlockID, const CcgPackedBlock*> blocks{{CcgBlockID(0, 0), &info}, {CcgBlockID(0, 1), &mdf}};
        if (block)
            blocks[kBlock] = block;
        std::vector<uint8_t> image;
        std::string error;
        EXPECT_TRUE(cgBuildImage(*layout, blocks, image, error)) << error;
        return image;
    }

    std::unique_ptr<CcgCpLayout> layout;
};

TEST_F(PackLibConverterTest, PairsRoundTripWithTheirTypes)
{
    std::vector<uint8_t> image;
    {
        CDbPathMap paths;
        Am_Object rec = UseDatabase(paths);
        // Chosen to differ from what a fresh record holds: the list starts at position 1 and the
        // double at 0.0. Values left untouched by the unpack would therefore be noticed.
        rec.Get_Object(DB_LIST).Set(SLOT_LIST_INDEX, Am_Value(3));
        rec.Get_Object(DB_LONG).Set(SLOT_VALUE, Am_Value(7500L));
        rec.Get_Object(DB_DOUBLE).Set(SLOT_VALUE, Am_Value(21.9));
        rec.Get_Object(DB_BOOL).Set(SLOT_VALUE, Am_Value(true));
        image = PackImage();
    }
    CDbPathMap paths;
    // A second, fresh record: the first database is out of use by now, so whatever appears here
    // can only have come through the image.
    Am_Object rec = UseDatabase(paths);
    CcgQelUp up;
    std::string error;
    // Loading has to succeed before unpacking; the && skips the second step if the first fails,
    // and the error text then belongs to the step that failed.
    ASSERT_TRUE(up.LoadImage(image, error) && up.UnpackImage(*layout, error)) << error;
    CudcCgToDb x(up.GetUnpackedBlock(kBlock), &up, 2, UDC_UNPACK);
    Register(x);
    // Returns 1 when every registered field was unpacked; the test below gets 0 from the same call
    // when the unpack is abandoned.
    ASSERT_EQ(x.InitDbObjectForBlock(4100, 0, BLOCK_DIM_ONE, {}, 0, 0), 1);
    EXPECT_EQ(rec.Get_Object(DB_LIST).Get(SLOT_LIST_INDEX), Am_Value(3));
    EXPECT_EQ(rec.Get_Object(DB_LONG).Get(SLOT_VALUE), Am_Value(7500L));
    EXPECT_EQ(rec.Get_Object(DB_DOUBLE).Get(SLOT_VALUE), Am_Value(21.9));
    EXPECT_EQ(rec.Get_Object(DB_BOOL).Get(SLOT_VALUE), Am_Value(true));
}

TEST_F(PackLibConverterTest, AnUnpackMissingAFieldStopsWithOneMessage)
{
    std::vector<uint8_t> image;
    {
        CDbPathMap paths;
        Am_Object rec = UseDatabase(paths);
        // Stored as true so that the last check means something: if the unpack went on past the
        // failing field, the fresh record's false would turn into true.
        rec.Get_Object(DB_BOOL).Set(SLOT_VALUE, Am_Value(true));
        image = PackImage();
    }
    // Created only after the image is packed, so that the count of messages covers the unpack
    // alone.
    win::ScopedRecordingMessageBoxes boxes;
    CDbPathMap paths;
    Am_Object rec = UseDatabase(paths);
    CcgQelUp up;
    std::string error;
    ASSERT_TRUE(up.LoadImage(image, error) && up.UnpackImage(*layout, error)) << error;
    win::RegisterString(9198, "Тип канала");
    CudcCgToDb x(up.GetUnpackedBlock(kBlock), &up, 2, UDC_UNPACK);
    // The entry layout has no field 9198, so this transform fails. It is registered before the
    // bool on purpose, since transforms run in the order they were added.
    x.Add(9198, DB_LIST, unpackRecCgValToIndex, packRecCgValFromIndex, "unpackRecCgValToIndex",
          "packRecCgValFromIndex");
    x.Add(9105, DB_BOOL, UnpackBool, PackZeroForBoolIfNonapplicable, "UnpackBool", "PackZeroForBoolIfNonapplicable");
    // The abort does not leave the converter as an exception; the caller sees only the result 0.
    // The single message below comes from the unpack function, and the converter adds none.
    EXPECT_EQ(x.InitDbObjectForBlock(4100, 0, BLOCK_DIM_ONE, {}, 0, 0), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Ошибка распаковки поля Тип канала. Распаковка прервана.");
    EXPECT_EQ(rec.Get_Object(DB_BOOL).Get(SLOT_VALUE), Am_Value(false));   // nothing after it was stored
}

}} // namespace
