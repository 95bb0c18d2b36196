// The 4-bit DTMF character code and its eleven transfer functions, as
// tables of values.
#include "tones/dtmf_code.h"

#include <gtest/gtest.h>

#include <memory>

namespace { namespace TAVIK_TEST_FILE {

// Checks the conversions between the values a user edits and the codes the radio stores for DTMF
// fields, calling the pack and unpack functions directly, without a document. Entry builds the raw
// bytes that Unpack hands to an unpack function, while Text, Number and List build the edited
// field that Pack wraps in a record for a pack function. Both helpers expect exactly one value
// back and return it, so a test is mostly a table of pairs run through them.
enum : unsigned { CG_ID = 9042, CG_DIGIT = 9639, CG_NUM = 9556 };
enum : Am_Slot_Key { DB_FIELD = 5605 };

// An unpacked entry: an 8-character type-4 string (4 bytes of nibbles), a
// type-4 character and a 16-bit number.
struct Entry {
    // The entry is built on a raw pointer to the layout, so the layout is declared first: members
    // are destroyed in reverse order and it must go last.
    std::unique_ptr<CcgEntryLayout> layout;
    std::unique_ptr<CcgUpEntry> entry;

    Entry(const std::vector<int>& nibbles, int digit = 0xF, unsigned number = 0)
    {
        layout = std::make_unique<CcgEntryLayout>();
        layout->AddField(CG_ID, new CcgStrFieldLayout(0, 7, CG_CHAR_TYPE_NIBBLE, 8));
        layout->AddField(CG_DIGIT, new CcgCharFieldLayout(4, 7, CG_CHAR_TYPE_NIBBLE));
        layout->AddField(CG_NUM, new CcgNumFieldLayout(5, 16, 7));
        std::string raw(7, '\0');
        for (std::size_t i = 0; i < 8; ++i) {
            // Nibbles left out become the filler 15: {10, 11, 12} gives the bytes AB CF FF FF, and
            // an empty list gives four FF bytes.
            const int v = i < nibbles.size() ? nibbles[i] : 0xF;
            raw[i / 2] = static_cast<char>(raw[i / 2] | (i % 2 == 0 ? v << 4 : v));
        }
        raw[4] = static_cast<char>(digit << 4);
        // High byte first: 1320 is stored as 05 28.
        raw[5] = static_cast<char>(number >> 8);
        raw[6] = static_cast<char>(number & 0xFF);
        entry = std::make_unique<CcgUpEntry>(layout.get(), raw, 1, 1);
    }
};

Am_Value Unpack(CudcUnpackFn fn, const Entry& e, unsigned key)
{
    const cgDbXchgTransform t({key}, {DB_FIELD}, fn, nullptr, "unpack", "pack", 0);
    Am_Value_List l = fn(nullptr, e.entry.get(), &t, 1, nullptr, 1);
    EXPECT_EQ(l.Length(), 1u);
    return l.Get_First();
}

Am_Value Pack(CudcPackFn fn, const Am_Object& field)
{
    Am_Object record = qelValueHolder.Create("record");
    record.Add_Part(DB_FIELD, field);
    // The entry key is CG_NUM whichever function is tested, as the tests look only at the returned
    // value.
    const cgDbXchgTransform t({CG_NUM}, {DB_FIELD}, nullptr, fn, "unpack", "pack", 0);
    Am_Value_List l = fn(&t, record, Am_Object(), nullptr, 1);
    EXPECT_EQ(l.Length(), 1u);
    return l.Get_First();
}

Am_Object Text(const std::string& text) { return qelStringObj.Create().Set(SLOT_VALUE, Am_Value(text)); }
Am_Object Number(const Am_Value& value) { return qelIntObj.Create().Set(SLOT_VALUE, value); }
Am_Object List(std::initializer_list<const char*> items, int index)
{
    Am_Value_List list;
    for (const char* item : items)
        list.Add(Am_Value(item), Am_TAIL, false);
    return CDbListInfo::Make(list, index, nullptr);
}

TEST(DtmfCode, IdsPackWithTheRadiosDigits)
{
    // A stored character is '0' plus its nibble: digit 0 is 10 (':'), star 11 (';'), hash 12 ('<')
    // and the filler 15 ('?'). The A in "12A4" becomes a filler in its own place, so the 4 stays
    // fourth.
    const struct {
        const char* id;
        const char* stored;
    } cases[] = {{"12345678", "12345678"}, {"0*#", ":;<?????"}, {"12A4", "12?4????"}, {"", "????????"}};
    for (const auto& c : cases) {
        EXPECT_EQ(DtmfIdToRadio(c.id), c.stored) << c.id;
        EXPECT_EQ(Pack(packDtmfPrimaryID, Text(c.id)).AsString(), c.stored) << c.id;
    }
}

// A filler in the middle of a stored ID used to drop as many digits from
// the end as there were fillers ("12?45678" read "12 4567"), and a save
// then wrote the shortened ID: every digit is kept now, the filler shows as
// a blank and the field reads invalid.
TEST(DtmfCode, IdsUnpackKeepingEveryDigit)
{
    // Nibble 0 is not the digit 0, which is stored as 10; like 13 and 15 it reads as a blank.
    // Blanks at the end are cut, so eight zeros give an empty ID, which is invalid as well.
    const struct {
        std::vector<int> nibbles;
        const char* id;
        bool valid;
    } cases[] = {
        {{1, 2, 3, 4, 5, 6, 7, 8}, "12345678", true},
        {{10, 11, 12}, "0*#", true},
        {{}, "", false},
        {{1, 2, 15, 4, 5, 6, 7, 8}, "12 45678", false},
        {{0, 0, 0, 0, 0, 0, 0, 0}, "", false},
        {{1, 13, 3}, "1 3", false},
    };
    for (const auto& c : cases) {
        const std::string id = Unpack(unpackDtmfPrimaryID, Entry(c.nibbles), CG_ID).AsString();
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(IsDtmfId(id), c.valid) << id;
    }
}

TEST(DtmfCode, TheAcknowledgeDigitAndType)
{
    EXPECT_EQ(Pack(PackAckDigit, Text("0")).AsString(), ":");
    EXPECT_EQ(Pack(PackAckDigit, Text("5")).AsString(), "5");
    EXPECT_EQ(Pack(PackAckDigit, Text("A")).AsString(), "?");
    // Unlike an ID, a single digit keeps its blank: nibbles 0 and 15 both read as one space.
    const struct {
        int nibble;
        const char* digit;
    } digits[] = {{10, "0"}, {5, "5"}, {11, "*"}, {15, " "}, {0, " "}};
    for (const auto& d : digits)
        EXPECT_EQ(Unpack(UnpackAckDigit, Entry({}, d.nibble), CG_DIGIT).AsString(), d.digit) << d.nibble;

    // List positions 1, 2 and 3 map to codes 0, 2 and 3. Code 1 has no position of its own, so it
    // reads as 1 and would pack back as 0.
    const struct {
        int index, code;
    } types[] = {{1, 0}, {2, 2}, {3, 3}};
    for (const auto& t : types) {
        EXPECT_EQ(Pack(PackAckType, List({"Нет", "Цифра", "ID"}, t.index)).AsInt(), t.code) << t.index;
        EXPECT_EQ(Unpack(UnpackAckType, Entry({}, 15, static_cast<unsigned>(t.code)), CG_NUM).AsInt(), t.index);
    }
    EXPECT_EQ(Unpack(UnpackAckType, Entry({}, 15, 1), CG_NUM).AsInt(), 1);   // code 1 reads "Нет"
}

TEST(DtmfCode, TimingsAndDialType)
{
    // The code is ms / 25 - 1: 100 ms gives 3, and 6400 ms gives 255, the largest value a byte
    // holds.
    const std::pair<int, int> tones[] = {{25, 0}, {100, 3}, {6400, 255}, {50, 1}};
    for (const auto& [ms, code] : tones) {
        EXPECT_EQ(Pack(packDtmfTxTone, Number(ms)).AsInt(), code) << ms;
        EXPECT_EQ(Unpack(unpackDtmfTxTone, Entry({}, 15, static_cast<unsigned>(code)), CG_NUM).AsInt(), ms);
    }
    // Here the code is the number of 25 ms steps with no offset, or seconds times 40: 2.5 s gives
    // 100.
    const std::pair<double, int> resets[] = {{0.2, 8}, {2.5, 100}, {33.0, 1320}};
    for (const auto& [s, code] : resets) {
        EXPECT_EQ(Pack(packDtmfResetDur, Number(s)).AsInt(), code) << s;
        EXPECT_DOUBLE_EQ(Unpack(unpackDtmfResetDur, Entry({}, 15, static_cast<unsigned>(code)), CG_NUM).AsDouble(), s);
    }
    for (const auto& [text, code] : {std::pair{"Ручной", 1}, {"Буферный", 0}, {"", 0}})
        EXPECT_EQ(Pack(packDialTypeField, Text(text)).AsInt(), code) << text;
}

}} // namespace
