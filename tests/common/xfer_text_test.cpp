// Text, reference, rotary-knob and alias transfers, and the record-set
// routines around a transfer.
#include "common/xfer_text.h"

#include "identity/model_caps.h"
#include "platform/udc/udc_xchg.h"
#include "platform/win/msgbox.h"

#include <gtest/gtest.h>

#include <memory>

namespace { namespace TAVIK_TEST_FILE {

// The CG_ values name fields of a packed entry and the DB_ values name fields of a record; a
// transform pairs one set with the other.
enum : unsigned { CG_CODE = 9284, CG_FLAG = 9285, CG_TEXT = 9286 };
enum : Am_Slot_Key { DB_FIELD = 4201, DB_TEXT = 4202 };

// The layout is declared before the entry because the entry is built on a raw pointer to it:
// members are destroyed in reverse order, so the layout outlives its user.
struct Entry {
    std::unique_ptr<CcgEntryLayout> layout;
    std::unique_ptr<CcgUpEntry> entry;

    explicit Entry(unsigned code, unsigned flag = 1, const std::string& text = "")
    {
        layout = std::make_unique<CcgEntryLayout>();
        layout->AddField(CG_CODE, new CcgNumFieldLayout(0, 8, 7));
        layout->AddField(CG_FLAG, new CcgNumFieldLayout(1, 8, 7));
        layout->AddField(CG_TEXT, new CcgStrFieldLayout(2, 7, 8, 24));
        // One byte of code, one of flag and 24 of text make 26. The field offsets 0, 1 and 2 above
        // have to agree with the positions written below.
        std::string raw(26, '\0');
        raw[0] = static_cast<char>(code);
        raw[1] = static_cast<char>(flag);
        // Text beyond 24 bytes is cut, and the replacement is as long as what it replaces, so the
        // buffer stays at 26 bytes with zeros after a short text.
        raw.replace(2, std::min<size_t>(text.size(), 24), text.substr(0, 24));
        entry = std::make_unique<CcgUpEntry>(layout.get(), raw, 1, 1);
    }
};

// Runs one unpack function on a single entry and returns its only value. The order of the keys
// matters to functions that read more than one field, such as the option board one, which gets the
// code first and the flag second.
Am_Value Unpack(CudcUnpackFn fn, const Entry& e, std::vector<unsigned> keys = {CG_CODE})
{
    const cgDbXchgTransform t(keys, {DB_FIELD}, fn, nullptr, "unpack", "pack", 0);
    Am_Value_List l = fn(nullptr, e.entry.get(), &t, 1, nullptr, 1);
    // EXPECT is used because the ASSERT macros return without a value and so do not compile in a
    // function that returns one.
    EXPECT_EQ(l.Length(), 1u);
    return l.Get_First();
}

// A record with a list field of 300 choices (index set directly) and a text.
Am_Object Record(int index, bool applicable = true, const Am_Value& value = Am_Value())
{
    Am_Value_List items;
    // With 300 entries, indexes on both sides of the 256 limit can be chosen, and 257 is refused
    // because of its code and not because the list is too short.
    for (int i = 1; i <= 300; ++i)
        items.Add(Am_Value(std::to_string(i)));
    Am_Object rec = qelValueHolder.Create("rec");
    CDbListInfo list = CDbListInfo::Make(items, 0);
    rec.Add_Part(DB_FIELD, list);
    // A given value takes the place of the index argument, which is then ignored.
    if (value.Valid())
        list.Set(SLOT_VALUE, value);
    else
        list.Set(SLOT_LIST_INDEX, Am_Value(index));
    list.Set(SLOT_APPLICABLE, Am_Value(applicable));
    rec.Add_Part(DB_TEXT, qelStringObj.Create());
    return rec;
}

// Runs one pack function and returns its only value. A refused pack returns an empty list, so the
// tests of refusals call the function directly instead of using this helper.
Am_Value Pack(CudcPackFn fn, const Am_Object& first, const Am_Object& second = Am_Object(),
              Am_Slot_Key key = DB_FIELD)
{
    const cgDbXchgTransform t({CG_CODE}, {key}, nullptr, fn, "unpack", "pack", 0);
    Am_Value_List l = fn(&t, first, second, nullptr, 1);
    EXPECT_EQ(l.Length(), 1u);
    return l.Get_First();
}

TEST(XferText, OffAndUnlimitedTexts)
{
    // Each function gives a special text to one code only: 0 stays a number where 255 means
    // unlimited, and 255 stays a number where 0 does.
    EXPECT_EQ(Unpack(UnpackDisabledForZeroCustomRange, Entry(0)), Am_Value("Выкл."));
    EXPECT_EQ(Unpack(UnpackDisabledForZeroCustomRange, Entry(5)), Am_Value(5L));
    EXPECT_EQ(Unpack(UnpackZeroToInfinite, Entry(0)), Am_Value("Без огранич."));
    EXPECT_EQ(Unpack(UnpackZeroToInfinite, Entry(255)), Am_Value(255L));
    EXPECT_EQ(Unpack(UnpackInfiniteFor255CustomRange, Entry(255)), Am_Value("Без огранич."));
    EXPECT_EQ(Unpack(UnpackInfiniteFor255CustomRange, Entry(0)), Am_Value(0L));

    Am_Object rec = qelValueHolder.Create();
    // A plain value holder is used in place of a list, so the same field can hold first a text and
    // then a number.
    rec.Add_Part(DB_FIELD, qelValueHolder.Create());
    // The wording does not matter when packing: whatever text the field holds becomes the special
    // code, even one that no unpack function produces.
    for (const char* text : {"Выкл.", "Без огранич.", "что угодно"}) {
        rec.Get_Object(DB_FIELD).Set(SLOT_VALUE, Am_Value(text));
        EXPECT_EQ(Pack(PackStrForZeroCustomRange, rec), Am_Value(0)) << text;
        EXPECT_EQ(Pack(PackStrFor255CustomRange, rec), Am_Value(255)) << text;
    }
    rec.Get_Object(DB_FIELD).Set(SLOT_VALUE, Am_Value(5L));
    EXPECT_EQ(Pack(PackStrForZeroCustomRange, rec), Am_Value(5));
    EXPECT_EQ(Pack(PackStrFor255CustomRange, rec), Am_Value(5));
}

TEST(XferText, References)
{
    struct UnpackCase {
        const char* name;
        CudcUnpackFn fn;
        unsigned code;
        int index;
    };
    // The offset differs by function. Where entry 1 stands for none and records follow, the index
    // is code + 2, so 254 gives 256. unpackListIndexOrDisabledFor255 gives code + 1, so 4 gives 5,
    // and both 255 and 0 end at index 1. unpackListIndex1ForZero keeps the code and raises only 0
    // to 1.
    const UnpackCase unpacks[] = {
        {"UnpackRefToCnvPer", UnpackRefToCnvPer, 255, 1},
        {"UnpackRefToCnvPer", UnpackRefToCnvPer, 0, 2},
        {"UnpackToneTag", UnpackToneTag, 3, 5},
        {"unpackList_Index1ForCP255", unpackList_Index1ForCP255, 255, 1},
        {"unpackList_Index1ForCP255", unpackList_Index1ForCP255, 254, 256},
        {"unpackListIndexOrDisabledFor255", unpackListIndexOrDisabledFor255, 255, 1},
        {"unpackListIndexOrDisabledFor255", unpackListIndexOrDisabledFor255, 0, 1},
        {"unpackListIndexOrDisabledFor255", unpackListIndexOrDisabledFor255, 4, 5},
        {"unpackListIndex1ForZero", unpackListIndex1ForZero, 0, 1},
        {"unpackListIndex1ForZero", unpackListIndex1ForZero, 1, 1},
        {"unpackListIndex1ForZero", unpackListIndex1ForZero, 6, 6},
    };
    for (const UnpackCase& c : unpacks)
        EXPECT_EQ(Unpack(c.fn, Entry(c.code)), Am_Value(c.index)) << c.name << " " << c.code;

    struct PackCase {
        const char* name;
        CudcPackFn fn;
        int index;
        bool applicable;
        bool second;
        int code;
    };
    // These are the inverse offsets: index 7 packs as 5 with PackToneTag, and index 5 as 4 with
    // packListIndexOr255ForDisabled. Index 1 there packs as 255, so a stored 0, which unpacks to
    // index 1, does not survive a round trip. A field that does not apply packs as 255 here
    // whatever its index, as the row with index 40 shows.
    const PackCase packs[] = {
        {"PackRefToCnvPer", PackRefToCnvPer, 1, true, false, 255},
        {"PackRefToCnvPer", PackRefToCnvPer, 2, true, false, 0},
        {"PackToneTag", PackToneTag, 7, true, false, 5},
        {"packList_Index1ForCP255", packList_Index1ForCP255, 1, true, false, 255},
        {"packList_Index1ForCP255", packList_Index1ForCP255, 2, true, false, 0},
        {"packList_Index1ForCP255", packList_Index1ForCP255, 256, true, false, 254},
        {"packList_Index1ForCP255", packList_Index1ForCP255, 40, false, false, 255},
        {"packListIndexOr255ForDisabled", packListIndexOr255ForDisabled, 1, true, true, 255},
        {"packListIndexOr255ForDisabled", packListIndexOr255ForDisabled, 5, true, true, 4},
        {"packListIndex", packListIndex, 1, true, true, 1},
        {"packListIndex", packListIndex, 6, true, true, 6},
    };
    for (const PackCase& c : packs) {
        Am_Object rec = Record(c.index, c.applicable);
        // The functions that read the second object find an index of 9 in the first.
        Am_Object first = c.second ? Record(9) : rec;
        // If a function read the wrong object it would see index 9, which leads to none of the
        // codes expected in the rows marked as second.
        EXPECT_EQ(Pack(c.fn, first, c.second ? rec : Am_Object()), Am_Value(c.code)) << c.name << " " << c.index;
    }
}

// A list whose first entry is its none and whose others are records (a home
// zone, a tone tag) with nothing chosen: refused by the one rule, with the
// one message that names the field, never as a number that does not fit;
// where it does not apply, 0.
TEST(XferText, NothingChosenBeforeTheRecordsIsRefusedByName)
{
    for (CudcPackFn fn : {PackRefToCnvPer, PackToneTag}) {
        win::ScopedRecordingMessageBoxes boxes;
        const Am_Object rec = Record(0);
        const cgDbXchgTransform t({CG_CODE}, {DB_FIELD}, nullptr, fn, "unpack", "pack", 0);
        // An empty list is the sign of a refusal: no value is handed on to be written.
        EXPECT_EQ(fn(&t, rec, Am_Object(), nullptr, 1).Length(), 0u);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text.find("Не выбрано значение поля"), 0u) << boxes.shown[0].text;
        // Both functions subtract 2 from the index, so an unchecked index 0 would become -2; the
        // message must not show that number.
        EXPECT_EQ(boxes.shown[0].text.find("-2"), std::string::npos) << boxes.shown[0].text;
        // Being applicable is decided before the choice is, so an empty field that does not apply
        // packs as 0 here, unlike the 255 of packList_Index1ForCP255.
        EXPECT_EQ(Pack(fn, Record(0, false)), Am_Value(0));
    }
}

// A list pointer past the 255th record has no code: the pack is refused by
// name, in the one message of the whole pack with the other refusals, and
// nothing is written in its place.
TEST(XferText, ListPointerBeyond256IsRefusedWithTheOtherRefusals)
{
    // Declared outside the inner block, so it also records anything shown when the refusals object
    // is destroyed.
    win::ScopedRecordingMessageBoxes boxes;
    {
        // While this object is in scope, refusals are collected in it instead of being shown one
        // by one.
        CudcPackRefusals refusals;
        const cgDbXchgTransform pointer({CG_CODE}, {DB_FIELD}, nullptr, packList_Index1ForCP255, "unpack", "pack", 0);
        // Index 257 would give 257 - 2 = 255, which is already the code for the first entry, so
        // packing it would silently turn a real record into none.
        EXPECT_EQ(packList_Index1ForCP255(&pointer, Record(257), Am_Object(), nullptr, 1).Length(), 0u);
        const cgDbXchgTransform none({CG_CODE}, {DB_FIELD}, nullptr, PackRefToCnvPer, "unpack", "pack", 0);
        EXPECT_EQ(PackRefToCnvPer(&none, Record(0), Am_Object(), nullptr, 1).Length(), 0u);
        EXPECT_TRUE(boxes.shown.empty()) << "gathered, not shown one by one";
        EXPECT_EQ(refusals.Count(), 2u);
        EXPECT_TRUE(refusals.Say());
    }
    // Still one box after the block has ended: Say showed it, and leaving the scope added no
    // second one.
    ASSERT_EQ(boxes.shown.size(), 1u);
    const std::string& said = boxes.shown[0].text;
    EXPECT_NE(said.find("(всего: 2)"), std::string::npos) << said;
    EXPECT_NE(said.find("Ошибка: Указатель списка ссылок превышает 256: поле «"), std::string::npos) << said;
    EXPECT_NE(said.find("Не выбрано значение поля"), std::string::npos) << said;
    // Alone, outside a whole pack, it is said at once; index 256 still fits.
    boxes.shown.clear();
    EXPECT_EQ(Pack(packList_Index1ForCP255, Record(256)), Am_Value(254));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(XferText, OptionBoardConfigurationIndex)
{
    struct Case {
        unsigned index, flag;
        Am_Value expected;
    };
    // The flag is tested together with the index: with flag 0 even the valid index 3 is off, and
    // with flag 1 both 254 and 255 are off. Otherwise the list index is the stored one plus 1, so
    // 0 gives 1 and 3 gives 4.
    const Case cases[] = {{3, 0, Am_Value("Выкл.")}, {254, 1, Am_Value("Выкл.")}, {255, 1, Am_Value("Выкл.")},
                          {3, 1, Am_Value(4)},       {0, 1, Am_Value(1)}};
    for (const Case& c : cases)
        EXPECT_EQ(Unpack(unpackOptionBoardCfgIndex, Entry(c.index, c.flag), {CG_CODE, CG_FLAG}), c.expected)
            << c.index << " " << c.flag;
}

class RotaryKnobTest : public ::testing::Test {
protected:
    void Radio(int fixedZone, int ltr, int display, bool listedLatAm)
    {
        // Starts from default capabilities, so nothing set for an earlier radio class remains.
        caps = ModelCaps();
        caps.fixedZoneCapable = fixedZone;
        caps.ltrCapable = static_cast<uint8_t>(ltr);
        caps.displayType = display;
        // The region alone separates the listed radio from the others, since the model number is
        // the same for both.
        caps.regionId = listedLatAm ? 2 : 3;
        caps.modelNumber = "TP25LDC9AA";
    }
    ModelCaps caps;
    // Declared after caps, which it is built on, and so destroyed before it. The tests change caps
    // afterwards and expect the transfers to follow.
    ScopedCurrentModelCaps current{caps};
};

TEST_F(RotaryKnobTest, CodesPerRadioClass)
{
    struct Case {
        const char* radio;
        int fixedZone, ltr, display;
        bool latAm;
        int packIndex1, packIndex2, packIndex3;
        int unpack1, unpack2, unpack3, unpack4;
    };
    // The order of the decisions shows in the rows. A fixed zone radio has the same JX and display
    // settings as the second row but its own codes, so fixed zone comes first. The listed region
    // matters only with a display: the fourth row has it too, yet every code passes unchanged. On
    // a JX radio with display, index 1 packs as 4, and both 4 and 1 unpack to index 1.
    const Case cases[] = {
        {"fixed zone", 1, 1, 1, false, 1, 3, 3, 1, 2, 2, 2},
        {"JX with display", 0, 1, 1, false, 4, 2, 2, 1, 2, 2, 1},
        {"listed Latin American", 0, 1, 1, true, 1, 2, 3, 1, 1, 1, 1},
        {"JX without display", 0, 1, 0, true, 1, 2, 3, 1, 2, 3, 4},
        {"conventional only", 0, 0, 1, false, 1, 2, 3, 1, 2, 3, 4},
    };
    for (const Case& c : cases) {
        // The capabilities have to be set before the transfers run, because the same index or code
        // gives different results by radio class.
        Radio(c.fixedZone, c.ltr, c.display, c.latAm);
        SCOPED_TRACE(c.radio);
        EXPECT_EQ(Pack(packRotaryBtn, Record(1)), Am_Value(c.packIndex1));
        EXPECT_EQ(Pack(packRotaryBtn, Record(2)), Am_Value(c.packIndex2));
        EXPECT_EQ(Pack(packRotaryBtn, Record(3)), Am_Value(c.packIndex3));
        EXPECT_EQ(Unpack(unpackRotaryBtn, Entry(1)), Am_Value(c.unpack1));
        EXPECT_EQ(Unpack(unpackRotaryBtn, Entry(2)), Am_Value(c.unpack2));
        EXPECT_EQ(Unpack(unpackRotaryBtn, Entry(3)), Am_Value(c.unpack3));
        EXPECT_EQ(Unpack(unpackRotaryBtn, Entry(4)), Am_Value(c.unpack4));
    }
}

TEST_F(RotaryKnobTest, DifferentKnobFunctionsAreAdvisedAgainst)
{
    Radio(0, 1, 1, false);
    Am_Object root = qelValueHolder.Create("root");
    Am_Object cnv = Record(1, true, Am_Value("7"));
    Am_Object ltr = Record(1, true, Am_Value("8"));
    Am_Object cnvBtn = qelValueHolder.Create("cnvbtn");
    // Each knob sits in its own parent under its own key, so the field key passed to the pack
    // tells the function which of the two it is packing.
    cnvBtn.Add_Part(4401, cnv.Get_Object(DB_FIELD).Create());
    cnvBtn.Get_Object(4401).Set(SLOT_VALUE, Am_Value("7"));
    Am_Object ltrBtn = qelValueHolder.Create("ltrbtn");
    ltrBtn.Add_Part(4501, ltr.Get_Object(DB_FIELD).Create());
    ltrBtn.Get_Object(4501).Set(SLOT_VALUE, Am_Value("8"));
    root.Add_Part(4400, cnvBtn).Add_Part(4500, ltrBtn);
    CDbPathMap paths;
    paths.SetRoot(root);
    // The pack gets only one knob's record, so the other has to be reachable through the current
    // path map for the two functions to be compared.
    dbSetCurrentPathMap(&paths);

    win::ScopedRecordingMessageBoxes boxes;
    // The message is advice and not a refusal: the code is still returned.
    EXPECT_EQ(Pack(packRotaryBtn, ltrBtn, Am_Object(), 4501), Am_Value(2));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "Рекомендуется, чтобы ручка управления для конвенциональной связи и транкинга JX\nбыла "
              "запрограммирована на одну и ту же функцию. Текущие настройки не соответствуют этой рекомендации.");
    EXPECT_EQ(boxes.shown[0].type, MB_OK);
    // The conventional knob is packed without a word; equal functions give none.
    EXPECT_EQ(Pack(packRotaryBtn, cnvBtn, Am_Object(), 4401), Am_Value(2));
    ltrBtn.Get_Object(4501).Set(SLOT_VALUE, Am_Value("7"));
    Pack(packRotaryBtn, ltrBtn, Am_Object(), 4501);
    // Still the single box from the first pack, so neither the conventional knob nor the equal
    // pair added one.
    EXPECT_EQ(boxes.shown.size(), 1u);
    // The map is a local variable, so it must stop being the current one before the test returns.
    dbSetCurrentPathMap(nullptr);
}

TEST(XferText, CyrillicAliasCoding)
{
    // Every cp1251 byte: only the capitals А..Я move.
    std::string all;
    // Byte 0 is left out, so byte b stands at position b - 1 in the result.
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::string radio = CyrillicAliasToRadio(all, all.size());
    for (int b = 1; b < 256; ++b) {
        // 0xC0 to 0xDF move down to 0x80 to 0x9F. The coding is therefore not reversible for every
        // byte: 0x80 goes to the radio unchanged but comes back as 0xC0.
        const int expected = (b >= 0xC0 && b <= 0xDF) ? b - 0x40 : b;
        EXPECT_EQ(static_cast<unsigned char>(radio[b - 1]), expected) << b;
    }
    // The length is given explicitly, and the bytes on both sides of the moved range, 0x7F and
    // 0xA0, have to stay as they are.
    const std::string back = CyrillicAliasFromRadio(std::string("\x80\x9F\xA0\x7F", 4), 14);
    EXPECT_EQ(back, std::string("\xC0\xDF\xA0\x7F", 4));
    EXPECT_EQ(CyrillicAliasToRadio("", 14), "");
    // The limit counts characters: 18 letters are cut to 14. The empty text above stays empty and
    // is not padded to the limit.
    EXPECT_EQ(CyrillicAliasToRadio("АБВГДЕЖЗИЙКЛМНОПРС", 14).size(), 14u);
}

class AliasTest : public ::testing::Test {
protected:
    ModelCaps caps;
    ScopedCurrentModelCaps current{caps};
};

TEST_F(AliasTest, AliasTransfersCutAndRecode)
{
    Am_Object rec = Record(1);
    rec.Get_Object(DB_TEXT).Set(SLOT_VALUE, Am_Value("ЭТОДЛИННЫЙПОЗЫВНОЙАБ"));   // 20 capitals
    // The length limit is taken from the capabilities at the time of the pack, so changing
    // ergoType between two calls is enough to change the cut.
    caps.ergoType = 1;   // 14-character aliases
    Am_Value packed = Pack(PackStringForRussianSupportAlias, rec, Am_Object(), DB_TEXT);
    ASSERT_TRUE(packed.IsString());
    EXPECT_EQ(packed.Text(), CyrillicAliasToRadio("ЭТОДЛИННЫЙПОЗЫ", 14));
    // «Э» is 0xDD in cp1251 and becomes 0x9D. These checks count one byte per letter, so they need
    // the string literals to be compiled as cp1251.
    EXPECT_EQ(static_cast<unsigned char>(packed.Text()[0]), 0xDD - 0x40);
    caps.ergoType = 3;   // Main: 16
    EXPECT_EQ(Pack(PackStringForRussianSupportAlias, rec, Am_Object(), DB_TEXT).Text().size(), 16u);

    rec.Get_Object(DB_TEXT).Set(SLOT_VALUE, Am_Value("Дом 1"));   // small letters stay
    // Only the capital is recoded, from 0xC4 to 0x84.
    EXPECT_EQ(Pack(PackStringForRussianSupportAlias, rec, Am_Object(), DB_TEXT).Text(),
              std::string("\x84") + "ом 1");
    rec.Get_Object(DB_TEXT).Set(SLOT_VALUE, Am_Value("ВКЛЮЧЕНО ПИТАНИЕ"));   // 16 characters
    // ergoType is still 3, which allows a 16-character alias, but this message is cut to 14 all
    // the same.
    EXPECT_EQ(Pack(PackAuxOnOffMsgForRussian, rec, Am_Object(), DB_TEXT).Text().size(), 14u);

    const std::string radioText = CyrillicAliasToRadio("СКЛАД-2", 14);
    // The entry holds the text in its radio form, so getting the original back shows that
    // unpacking recodes it and stops at the zero bytes after it.
    Entry e(0, 0, radioText);
    const cgDbXchgTransform t({CG_TEXT}, {DB_TEXT}, nullptr, nullptr, "u", "p", 0);
    EXPECT_EQ(UnpackStringForRussianSupportAlias(nullptr, e.entry.get(), &t, 1, nullptr, 1).Get_First(),
              Am_Value(Am_String("СКЛАД-2")));
    EXPECT_EQ(UnpackAuxOnOffMsgForRussian(nullptr, e.entry.get(), &t, 1, nullptr, 1).Get_First(),
              Am_Value(Am_String("СКЛАД-2")));
}

// JX personalities with child group sets, and the flat group-alias table.
class FlatAliasTest : public ::testing::Test {
protected:
    enum : Am_Slot_Key { PERS = 5100, GROUPS = 5133, GROUP_ALIAS = 5134, FLAT = 5155, FLAT_ALIAS = 5156 };

    // Builds a root with two empty sets: personalities, each with its own set of up to 10 groups,
    // and a flat table of at most 6 records. The copy routines receive keys alone and find these
    // sets through the current path map, so it is set last, once the root is complete.
    FlatAliasTest()
    {
        Am_Object group = qelValueHolder.Create("group");
        group.Add_Part(GROUP_ALIAS, qelStringObj.Create());
        Am_Object per = qelValueHolder.Create("per");
        per.Add_Part(GROUPS, CDbRecSet::Make(0, 10, group, "groups"));
        Am_Object flatRec = qelValueHolder.Create("flat");
        flatRec.Add_Part(FLAT_ALIAS, qelStringObj.Create());
        root = qelValueHolder.Create("root");
        root.Add_Part(PERS, CDbRecSet::Make(0, 10, per, "pers"));
        root.Add_Part(FLAT, CDbRecSet::Make(0, 6, flatRec, "flat"));
        paths.SetRoot(root);
        dbSetCurrentPathMap(&paths);
    }
    // The body runs before the members are destroyed, so the map is withdrawn while it still
    // exists.
    ~FlatAliasTest() override { dbSetCurrentPathMap(nullptr); }

    // The wrapper is made anew on each call over the object held by root, so records added or
    // deleted through it are seen by later calls.
    CDbRecSet Pers() const { return CDbRecSet(root.Get_Part(PERS)); }
    CDbRecSet Flat() const { return CDbRecSet(root.Get_Part(FLAT)); }
    CDbRecSet Groups(int per) const { return CDbRecSet(Pers().GetRecord(per).Get_Object(GROUPS)); }
    static std::string Alias(const Am_Object& rec, Am_Slot_Key key) { return rec.Get_Object(key).Get(SLOT_VALUE).AsString(); }

    // Takes the number of groups for each personality. The aliases are numbered on across
    // personalities: {2, 1, 3} gives ГР1 and ГР2 to the first, ГР3 to the second and ГР4 to ГР6 to
    // the third. The personalities are added first because each group set is reached through its
    // own record.
    void MakeGroups(std::initializer_list<int> counts)
    {
        Pers().AddRecordsAtEnd(static_cast<int>(counts.size()));
        int per = 1, n = 0;
        for (int count : counts) {
            Groups(per).AddRecordsAtEnd(count);
            for (int g = 1; g <= count; ++g)
                Groups(per).GetRecord(g).Get_Object(GROUP_ALIAS).Set(SLOT_VALUE, Am_Value("ГР" + std::to_string(++n)));
            ++per;
        }
    }
    void ToFlat() { CopyChildAliasesToFlatRecs(PERS, GROUPS, GROUP_ALIAS, FLAT, FLAT_ALIAS); }
    void FromFlat() { CopyFlatAliasesToChildRecs(PERS, GROUPS, GROUP_ALIAS, FLAT, FLAT_ALIAS); }

    ModelCaps caps;
    ScopedCurrentModelCaps current{caps};
    CDbPathMap paths;
    Am_Object root;
};

TEST_F(FlatAliasTest, ChildAliasesMakeTheFlatTableInOrder)
{
    MakeGroups({2, 1, 3});
    ToFlat();
    ASSERT_EQ(Flat().GetNumberOfRecords(), 6);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(Alias(Flat().GetRecord(i), FLAT_ALIAS), "ГР" + std::to_string(i));

    // Two groups in all: the next pack deletes flat records 3 to 6.
    Groups(3).DeleteRecords(1, 3);
    // Deletes one record starting at the second, which leaves ГР1 here and ГР3 in the second
    // personality. The flat table is filled without gaps, so ГР3 moves up to position 2.
    Groups(1).DeleteRecords(2, 1);
    ToFlat();
    ASSERT_EQ(Flat().GetNumberOfRecords(), 2);
    EXPECT_EQ(Alias(Flat().GetRecord(1), FLAT_ALIAS), "ГР1");
    EXPECT_EQ(Alias(Flat().GetRecord(2), FLAT_ALIAS), "ГР3");
}

TEST_F(FlatAliasTest, RussianSupportRecodesBothWays)
{
    caps.russianSupport = 1;
    caps.ergoType = 1;
    MakeGroups({1, 1});
    // 21 letters, so the cut to 14 shows in both the flat record and the text copied back.
    Groups(2).GetRecord(1).Get_Object(GROUP_ALIAS).Set(SLOT_VALUE, Am_Value("ОЧЕНЬДЛИННОЕИМЯГРУППЫ"));
    ToFlat();
    EXPECT_EQ(Alias(Flat().GetRecord(1), FLAT_ALIAS), CyrillicAliasToRadio("ГР1", 14));
    EXPECT_EQ(Alias(Flat().GetRecord(2), FLAT_ALIAS), CyrillicAliasToRadio("ОЧЕНЬДЛИННОЕИМ", 14));

    // The child aliases are emptied first, so what is found afterwards can only have come from the
    // flat table.
    Groups(1).GetRecord(1).Get_Object(GROUP_ALIAS).Set(SLOT_VALUE, Am_Value(""));
    Groups(2).GetRecord(1).Get_Object(GROUP_ALIAS).Set(SLOT_VALUE, Am_Value(""));
    FromFlat();
    EXPECT_EQ(Alias(Groups(1).GetRecord(1), GROUP_ALIAS), "ГР1");
    // The letters cut on the way to the flat table are lost; copying back does not restore them.
    EXPECT_EQ(Alias(Groups(2).GetRecord(1), GROUP_ALIAS), "ОЧЕНЬДЛИННОЕИМ");

    caps.russianSupport = 0;   // without it the text moves as it is
    FromFlat();
    // The flat record still holds radio codes, so with the support off those codes reach the child
    // without being decoded.
    EXPECT_EQ(Alias(Groups(1).GetRecord(1), GROUP_ALIAS), CyrillicAliasToRadio("ГР1", 14));
}

TEST_F(FlatAliasTest, AShortFlatTableLeavesTheRemainingChildrenAlone)
{
    // The groups start as ГР1 to ГР4. Three flat aliases fill both groups of the first personality
    // and the first of the second, so the last keeps ГР4.
    MakeGroups({2, 2});
    Flat().AddRecordsAtEnd(3);
    for (int i = 1; i <= 3; ++i)
        Flat().GetRecord(i).Get_Object(FLAT_ALIAS).Set(SLOT_VALUE, Am_Value("Ф" + std::to_string(i)));
    FromFlat();
    EXPECT_EQ(Alias(Groups(1).GetRecord(1), GROUP_ALIAS), "Ф1");
    EXPECT_EQ(Alias(Groups(2).GetRecord(1), GROUP_ALIAS), "Ф3");
    EXPECT_EQ(Alias(Groups(2).GetRecord(2), GROUP_ALIAS), "ГР4");

    // An empty flat table changes nothing.
    Flat().DeleteRecords(1, 3);
    FromFlat();
    EXPECT_EQ(Alias(Groups(1).GetRecord(1), GROUP_ALIAS), "Ф1");
}

TEST_F(FlatAliasTest, AliasesBeyondTheFlatMaximumAreLeftOut)
{
    MakeGroups({4, 4});   // 8 groups, the flat set holds at most 6
    ToFlat();
    ASSERT_EQ(Flat().GetNumberOfRecords(), 6);
    // The first six in order are kept: four from the first personality and two from the second.
    // ГР7 and ГР8 are dropped while the copy itself goes on to a full table.
    EXPECT_EQ(Alias(Flat().GetRecord(6), FLAT_ALIAS), "ГР6");
}

TEST(XferText, PersonalityListIndexFromNumber)
{
    Am_Value_List items;
    for (const char* t : {"Без базового", "Конвенциональн-1", "Конвенциональн-2", "Конвенциональн-3"})
        items.Add(Am_Value(t));
    Am_Object proto = qelValueHolder.Create("call");
    proto.Add_Part(6204, CDbListInfo::Make(items, 2));
    proto.Add_Part(6216, qelIntObj.Create());
    Am_Object root = qelValueHolder.Create("root");
    CDbRecSet calls = CDbRecSet::Make(4, 4, proto, "calls");
    root.Add_Part(6201, calls);
    CDbPathMap paths;
    paths.SetRoot(root);
    dbSetCurrentPathMap(&paths);

    // 255 selects the first entry, and any other number selects number + 2, so 0 gives 2 and 2
    // gives 4. Number 7 would need entry 9 of a list of four, so nothing is chosen and the index
    // is 0.
    const int numbers[] = {255, 0, 2, 7};
    const int indexes[] = {1, 2, 4, 0};
    for (int i = 0; i < 4; ++i)
        calls.GetRecord(i + 1).Get_Object(6216).Set(SLOT_VALUE, Am_Value(numbers[i]));
    // The routine takes the set, the list field to select in and the field that holds the number,
    // and goes through all the records of the set.
    SetCnvPerListIndexFromNumber(6201, 6204, 6216);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(calls.GetRecord(i + 1).Get_Object(6204).Get(SLOT_LIST_INDEX).AsInt(), indexes[i]) << numbers[i];
    dbSetCurrentPathMap(nullptr);
}

}} // namespace
