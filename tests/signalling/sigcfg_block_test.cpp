// Blocks (6,2) and (4,7) through the whole document: the layout and the
// registrations per model, the stored codes of each field, codeplug files
// that keep every field, bits no field describes that come back as read,
// and the bad codes a radio may hold.
#include "tests/signalling/sigcfg_fixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <set>

namespace { namespace TAVIK_TEST_FILE {

using namespace sigtest;

// Fixture for the tests of both blocks. GoogleTest builds a new one for each test, so every test
// starts with its own folder and its own recorded message boxes, and a path such as "codes.cpg" is
// shared only by the loops within one test.
class SigCfgBlock : public ::testing::Test {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }
    doctest::TempFolder folder;
    win::ScopedRecordingMessageBoxes boxes;
};

// Every field of 6401 and 7700 that the codeplug keeps: value and index.
std::map<Am_Slot_Key, std::string> Fields(CTavikDoc& doc)
{
    // Gathers both objects into one map ordered by key, so two documents compare equal whatever
    // order their parts are listed in. An entry joins the value's text and its list index, as in
    // "7 #0", so a field that shows the right text but points at another list item still differs.
    std::map<Am_Slot_Key, std::string> out;
    for (Am_Slot_Key part : {SIGCFG_OBJ, EMER_OBJ}) {
        const Am_Object o = Part(doc, part);
        for (Am_Slot_Key key : o.Get_Part_Keys()) {
            // The codeplug-only revert codes follow the display lists.
            if (key == SIGCFG_EMER_RVT_PER_TYPE || key == SIGCFG_EMER_RVT_PER_INDEX || key == SIGCFG_EMER_RVT_PER_ALL)
                continue;
            const Am_Object f = o.Get_Object(key);
            out[key] = f.Get(SLOT_VALUE).AsString() + " #" + std::to_string(f.Get(SLOT_LIST_INDEX).AsInt());
        }
    }
    return out;
}

// A model to run a test on, with the name that failure messages print for it.
struct Shape {
    const char* name;
    Model model;
};

// Starts from the default Model and sets the five properties that vary between the shapes;
// whatever else Model holds keeps its default. Returning the whole model lets kShapes be filled in
// one expression.
Model MakeModel(Family family, int version, int ergoType, bool zuvLtr, bool msgStatus)
{
    Model m;
    m.family = family;
    m.version = version;
    m.ergoType = ergoType;
    m.zuvLtr = zuvLtr;
    m.msgStatus = msgStatus;
    return m;
}

// Tests also pick shapes by position: the stored-code test takes entry 1 and the bit-keeping test
// needs entry 0, which has neither messages, nor Zuv on JX, nor the third family. Add new shapes
// at the end.
const Shape kShapes[] = {
    {"portable", MakeModel(Family::Portable, 1, 1, false, false)},
    {"mobile with Zuv on JX and messages", MakeModel(Family::Mobile, 1, 1, true, true)},
    {"mobile Main, third family", MakeModel(Family::NewMobile, 3, 3, false, true)},
};

TEST_F(SigCfgBlock, LayoutAndRegistrationsAgreeOnEveryModel)
{
    struct Case {
        int version;
        int ergoType;
        uint8_t msgStatus;
        uint8_t zuvLtr;
    };
    // Version 3 and ergotype 3 occur together once and apart in three cases, so a call-stack
    // condition that tests only one of the two fails here.
    for (const Case c : {Case{1, 1, 0, 0}, Case{3, 3, 1, 1}, Case{3, 1, 0, 0}, Case{1, 3, 0, 1}, Case{2, 3, 1, 0}}) {
        ModelCaps caps;
        caps.origCpVer = static_cast<uint8_t>(c.version);
        caps.ergoType = c.ergoType;
        caps.zuvMsgStatusCapable = c.msgStatus;
        caps.zuvLtrCapable = c.zuvLtr;
        // The layout and registration getters take no model argument, so the capabilities have to
        // be made current before either is called, and stay so until the end of the pass.
        ScopedCurrentModelCaps scope(caps);
        const std::string name = "version " + std::to_string(c.version) + ", ergotype " + std::to_string(c.ergoType);
        std::set<unsigned> laidOut;
        for (const SigCfgLayoutField& f : GetSigCfgLayoutFields())
            laidOut.insert(f.cgKey);
        std::set<unsigned> registered;
        for (unsigned key : GetSigCfgTransferKeys())
            registered.insert(key);
        // Every registration has its field; a field without one is only a
        // JX revert code on a model without Zuv on JX.
        for (unsigned key : registered)
            EXPECT_TRUE(laidOut.count(key)) << name << " " << key;
        // The two cases with zuvLtr set get no exception, so there the two sets must match
        // exactly.
        for (unsigned key : laidOut) {
            if (!registered.count(key)) {
                EXPECT_TRUE(!c.zuvLtr && (key == 32104 || key == 32105)) << name << " " << key;
            }
        }
        // Comparing presence with a flag checks both directions: a key that is missing where the
        // model needs it fails, and so does one laid out where it does not belong.
        const bool callStack = c.version == 3 && c.ergoType == 3;
        EXPECT_EQ(laidOut.count(2799) == 1, callStack) << name;
        EXPECT_EQ(laidOut.count(2800) == 1, callStack) << name;
        EXPECT_EQ(laidOut.count(2256) == 1, c.msgStatus == 1) << name;
        EXPECT_EQ(laidOut.count(2255) == 1, c.msgStatus == 1) << name;
    }
}

// The stored codes of the fields, and a file that keeps every field.
TEST_F(SigCfgBlock, AFileKeepsEveryFieldInItsCodes)
{
    for (const Shape& s : kShapes) {
        const std::string path = folder.File("codes.cpg");
        std::map<Am_Slot_Key, std::string> before;
        // An ASSERT in here leaves only the lambda, not the test. The snapshot in before would
        // then stay empty, and the later comparison would fail as well.
        MakeCodeplug(path, s.model, [&](CTavikDoc& doc) {
            ASSERT_TRUE(Choose(doc, SIGCFG_EMER_TYPE, "Скрытый")) << s.name;
            ASSERT_TRUE(Choose(doc, SIGCFG_CA_TONE_TAG, "Оповещение 1")) << s.name;
            ASSERT_TRUE(Choose(doc, SIGCFG_SC_TONE_TAG, "Оповещение 7")) << s.name;
            Put(doc, SIGCFG_EMER_OPEN_MIC_DUR, 140);
            Put(doc, SIGCFG_EMER_IMPOL_RETRIES, Am_Value("Без огранич."));
            // Only one of the two retry counts is zero, because a zero in either raises the
            // minimum of the other to 1.
            Put(doc, SIGCFG_EMER_POL_RETRIES, 0);
            Put(doc, SIGCFG_EMER_LONG_PRESS, Am_Value("Выкл."));
            Put(doc, SIGCFG_RC_MENU_TMR, 200);
            Put(doc, SIGCFG_AUTO_RST_TMR, 33);
            Put(doc, SIGCFG_TX_WAIT_TIME, 7);
            Put(doc, SIGCFG_EMER_SILENT, true);
            Put(doc, SIGCFG_EMER_LED, false);
            if (s.model.msgStatus) {
                ASSERT_TRUE(Choose(doc, SIGCFG_ZUV_MSG_TONE_TAG, "Оповещение 3")) << s.name;
                Put(doc, SIGCFG_ZUV_MSG_ENC, true);
            }
            ASSERT_TRUE(Choose(doc, EMER_MODE, "Сигнал/Вызов")) << s.name;
            Put(doc, EMER_PTT_ID_EN, true);
            Put(doc, EMER_PTT_ID, 0x1234L);
            Put(doc, EMER_TX_CYCLES, 3);
            Put(doc, EMER_TX_CYC_DELAY, 60);
            Put(doc, EMER_REM_MON_ENC, true);
            Put(doc, EMER_DEC_QUEUE, 2);
            // The snapshot comes last, so it includes what the settings above did to dependent
            // fields.
            before = Fields(doc);
        });
        const Bytes image = doctest::FileImage(path);
        const Bytes e = SigCfgEntry(image);
        // The size is asserted because the checks below index up to byte 15 without a bound of
        // their own.
        ASSERT_EQ(e.size(), 16u) << s.name;
        EXPECT_EQ(e[1], 0) << s.name;                  // "Оповещение 1"
        EXPECT_EQ(e[2], 6) << s.name;                  // "Оповещение 7"
        EXPECT_EQ(e[3], 200) << s.name;
        EXPECT_EQ(e[4], 33) << s.name;
        EXPECT_EQ(e[5], 7) << s.name;
        // The duration is stored in steps of 20 s in the top three bits, the type in the low ones:
        // 140 / 20 = 7, so the byte is 224 + 2 = 226. Bits 3 and 4 must stay clear on a new
        // codeplug.
        EXPECT_EQ(e[9], 7 << 5 | 2) << s.name;         // 140 s, "Скрытый"
        EXPECT_EQ(e[10] & 0x09, 0x01) << s.name;       // silent on, LED off
        EXPECT_EQ(e[11], 0) << s.name;                 // "Выкл."
        EXPECT_EQ(e[12], 255) << s.name;               // "Без огранич."
        EXPECT_EQ(e[13], 0) << s.name;
        EXPECT_EQ(e[14], 255) << s.name;               // "Без базового"
        EXPECT_EQ(e[15] & 0x07, 0) << s.name;
        if (s.model.msgStatus) {
            EXPECT_EQ(e[7], 2) << s.name;              // "Оповещение 3"
            EXPECT_EQ(e[0] & 0x08, 0x08) << s.name;
        }
        const Bytes z = EmerEntry(image);
        ASSERT_EQ(z.size(), 11u) << s.name;
        // The mask drops the two top bits, which the bit-keeping test treats as having no field.
        // The mode, the two switches and the queue together give 32 + 16 + 8 + 1 = 57.
        EXPECT_EQ(z[0] & 0x3F, 1 << 5 | 1 << 4 | 2 << 2 | 1) << s.name;
        // The PTT ID is stored high byte first: 0x1234 becomes 0x12, then 0x34.
        EXPECT_EQ(z[1], 0x12) << s.name;
        EXPECT_EQ(z[2], 0x34) << s.name;
        // The delay takes the high half in steps of 5 s and the cycle count the low half: 60 / 5 =
        // 12, and 12 * 16 + 3 = 195.
        EXPECT_EQ(z[3], 12 << 4 | 3) << s.name;       // 60 s, 3 cycles

        auto doc = Open(path);
        EXPECT_EQ(Fields(*doc), before) << s.name;
        // Saved again, the blocks are the same bytes.
        ASSERT_TRUE(doc->OnSaveDocument(path.c_str())) << s.name;
        // Comparing bytes after a second save catches a field that reads back with the right text
        // but packs to another code.
        EXPECT_EQ(SigCfgEntry(doctest::FileImage(path)), e) << s.name;
        EXPECT_EQ(EmerEntry(doctest::FileImage(path)), z) << s.name;
    }
}

TEST_F(SigCfgBlock, StoredCodesLoadAsTheirTexts)
{
    // Each row puts one code in one byte of the entry and names the field that must show it. Code
    // 3 in the top bits of byte 9, for example, loads as 3 * 20 = 60 s.
    const struct {
        size_t byte;
        uint8_t code;
        Am_Slot_Key key;
        Am_Value value;
    } cases[] = {
        {1, 255, SIGCFG_CA_TONE_TAG, Am_Value("Станд.")},   {1, 6, SIGCFG_CA_TONE_TAG, Am_Value("Оповещение 7")},
        {9, 3 << 5, SIGCFG_EMER_OPEN_MIC_DUR, Am_Value(60)}, {9, 0, SIGCFG_EMER_OPEN_MIC_DUR, Am_Value("Выкл.")},
        {9, 3, SIGCFG_EMER_TYPE, Am_Value("Скрытый с голос. передачей")},
        {12, 255, SIGCFG_EMER_IMPOL_RETRIES, Am_Value("Без огранич.")},
        {6, 0, SIGCFG_POLITE_WAIT_TMR, Am_Value("Выкл.")},   {3, 0, SIGCFG_RC_MENU_TMR, Am_Value("Выкл.")},
    };
    const std::string path = folder.File("load.cpg");
    MakeCodeplug(path, kShapes[1].model);
    for (const auto& c : cases) {
        // The whole byte is replaced and the file is not reset between rows, so earlier edits stay
        // in place. Rows for the same byte overwrite each other, and a row checks only its own
        // field.
        EditEntry(path, kSigCfgBlock, 16, [&](uint8_t* e) { e[c.byte] = c.code; });
        auto doc = Open(path);
        EXPECT_EQ(Value(*doc, c.key), c.value) << c.key << " code " << int(c.code);
    }
}

// Bits that no field of the model describes go back as the radio had them.
TEST_F(SigCfgBlock, BitsWithoutAFieldComeBackAsRead)
{
    const std::string path = folder.File("bits.cpg");
    MakeCodeplug(path, kShapes[0].model);   // no messages, not third family, no JX
    // Bytes 0 and 9 are changed with OR to leave the bits of real fields alone, while bytes 7, 8
    // and 15 are replaced outright. The last is 5 * 16 + 8 + 3 = 0x5B.
    EditEntry(path, kSigCfgBlock, 16, [](uint8_t* e) {
        e[0] |= 0xB8;   // call-stack icon, message and status bits
        e[7] = 0x5A;
        e[8] = 0xFF;
        e[9] |= 0x18;
        e[15] = 0x5B;   // group 5, bit 3, type 3
    });
    // Bytes 4 to 10 get the different values 0x34 to 0x3A, so a byte that moved would show as well
    // as one that was cleared.
    EditEntry(path, kEmerBlock, 11, [](uint8_t* e) {
        e[0] |= 0xC0;
        for (int i = 4; i < 11; ++i)
            e[i] = static_cast<uint8_t>(0x30 + i);
    });
    // The expected bytes must be read before the save, which writes over the same file.
    const Bytes sig = SigCfgEntry(doctest::FileImage(path));
    const Bytes emer = EmerEntry(doctest::FileImage(path));
    auto doc = Open(path);
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    const Bytes sigAfter = SigCfgEntry(doctest::FileImage(path));
    const Bytes emerAfter = EmerEntry(doctest::FileImage(path));
    // These checks point at the byte that was lost; the two whole-entry comparisons at the end
    // cover all the remaining bits.
    EXPECT_EQ(sigAfter[0] & 0xB8, 0xB8);
    EXPECT_EQ(sigAfter[7], 0x5A);
    EXPECT_EQ(sigAfter[8], 0xFF);
    EXPECT_EQ(sigAfter[9] & 0x18, 0x18);
    EXPECT_EQ(sigAfter[15], 0x5B);
    EXPECT_EQ(sigAfter, sig);
    EXPECT_EQ(emerAfter, emer);
}

}} // namespace
