// The radio menu: the switches of object 4600, their applicability through
// the constraint system (the parent chains, the model, the knobs, the
// signalling configuration and the option board), and block (2,4) through
// the document's roads: every bit set, the conditional switches, the bits no
// switch owns, and a write and read against the radio simulator.
#include "tests/buttons/mobbtn_fixture.h"
#include "tests/document/roads_fixture.h"

#include "buttons/buttons.h"
#include "buttons/menu.h"
#include "common/db_assembly.h"
#include "platform/dev/radio_sim.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <utility>

namespace { namespace TAVIK_TEST_FILE {

using Bytes = std::vector<uint8_t>;
const CcgBlockID kMenuBlock(2, 4);
const CcgBlockID kMdfBlock(0, 1);

// The 49 keys of the menu object; the numbering has gaps, so tests walk this list instead of a key
// range.
const Am_Slot_Key kAllFields[] = {4601, 4602, 4603, 4604, 4605, 4606, 4607, 4608, 4609, 4610, 4611, 4612, 4613,
                                  4614, 4617, 4618, 4619, 4620, 4621, 4622, 4623, 4624, 4626, 4627, 4628, 4636,
                                  4637, 4641, 4642, 4643, 4645, 4644, 4651, 4652, 4653, 4654, 4655, 4656, 4657,
                                  4661, 4662, 4663, 4664, 4665, 4666, 4667, 4668, 4671, 4670};

// Where each switch sits in the entry; `always` false for the switches the
// transfer never names (4636, 4637) or names only under a condition (4609,
// 4645); 4614 is always written as 0.
struct Bit {
    // `byte` is the offset in the 12-byte entry and `bit` counts from the least significant one:
    // {4614, 1, 5} is mask 0x20 of byte 1.
    Am_Slot_Key key;
    unsigned byte, bit;
};
// Holds each key of kAllFields once. Bytes 2 and 8 do not appear, and byte 11 has only bits 0, 2
// and 3, so the tests use those places for bits that must survive untouched.
const Bit kBits[] = {
    {4608, 0, 7},  {4607, 0, 6},  {4606, 0, 5},  {4605, 0, 4},  {4604, 0, 3},  {4603, 0, 2},  {4602, 0, 1},
    {4601, 0, 0},  {4614, 1, 5},  {4613, 1, 4},  {4612, 1, 3},  {4611, 1, 2},  {4610, 1, 1},  {4609, 1, 0},
    {4628, 3, 2},  {4627, 3, 1},  {4626, 3, 0},  {4636, 4, 1},  {4637, 4, 0},  {4645, 5, 4},  {4644, 5, 3},
    {4643, 5, 2},  {4642, 5, 1},  {4641, 5, 0},  {4667, 6, 7},  {4666, 6, 6},  {4665, 6, 5},  {4664, 6, 4},
    {4663, 6, 3},  {4662, 6, 2},  {4661, 6, 1},  {4668, 6, 0},  {4671, 7, 1},  {4670, 7, 0},  {4624, 9, 7},
    {4623, 9, 6},  {4622, 9, 5},  {4621, 9, 4},  {4620, 9, 3},  {4619, 9, 2},  {4618, 9, 1},  {4617, 9, 0},
    {4656, 10, 3}, {4653, 10, 2}, {4652, 10, 1}, {4651, 10, 0}, {4657, 11, 3}, {4654, 11, 2}, {4655, 11, 0},
};

Am_Object Menu(CTavikDoc& doc, Am_Slot_Key key) { return doctest::Part(doc, MENU_OBJ).Get_Object(key); }
// Applicability and value are separate slots: a switch can be on and yet not apply, and a save
// then writes 0 for it. Tests read this slot and never set it; it comes from the constraints.
bool Applies(CTavikDoc& doc, Am_Slot_Key key) { return Menu(doc, key).Get(SLOT_APPLICABLE).AsBool(); }
bool On(CTavikDoc& doc, Am_Slot_Key key) { return Menu(doc, key).Get(SLOT_VALUE).AsBool(); }
// Sets the value only. Applicability of the switches below it in the menu follows through the
// constraint system, while its own stays as it was.
void Switch(CTavikDoc& doc, Am_Slot_Key key, bool on) { Menu(doc, key).Set(SLOT_VALUE, on); }

void SetIndex(CTavikDoc& doc, Am_Slot_Key part, Am_Slot_Key field, int index)
{
    doctest::Part(doc, part).Get_Object(field).Set(SLOT_LIST_INDEX, index);
}
void SetFlag(CTavikDoc& doc, Am_Slot_Key part, Am_Slot_Key field, bool on)
{
    doctest::Part(doc, part).Get_Object(field).Set(SLOT_VALUE, on);
}
// Finds the item by its text, so callers do not depend on its position in a list. A found item has
// a position above 0. A failed ASSERT leaves only this helper: the field stays unchanged and the
// caller runs on.
void ChooseText(CTavikDoc& doc, Am_Slot_Key part, Am_Slot_Key field, const std::string& text)
{
    const Am_Object f = doctest::Part(doc, part).Get_Object(field);
    const int position = SetListIndexFromValue(f.Get(SLOT_CHOICE_LIST).AsList(), text);
    ASSERT_GT(position, 0) << text;
    f.Set(SLOT_LIST_INDEX, position);
}

// A new portable codeplug of a Preferred radio with display, numeric keypad,
// Rindo, call alert and radio check both ways, conventional and JX, no Zuv,
// no DTMF, no option board.
std::unique_ptr<CTavikDoc> PreferredPortable()
{
    doctest::RegisterStringsOnce();
    auto doc = std::make_unique<CTavikDoc>();
    // The caps are set before OnNewDocument because some applicability is fixed while the parts
    // are built, and set again afterwards so that the finished document surely carries them.
    doc->GetModelCaps().portable = 1;
    doc->GetModelCaps().ergoType = 2;
    doc->SetCurUUID(GetRadioModels()[0].guid);
    EXPECT_TRUE(doc->OnNewDocument());
    CTavikDoc& d = *doc;
    d.GetModelCaps().portable = 1;
    d.GetModelCaps().ergoType = 2;
    d.GetModelCaps().zuvMsgStatusCapable = 0;
    // The type is held twice, as 2 in the caps and as list index 3 in the model properties; a
    // variant of this radio has to change both.
    SetIndex(d, MDF_PART, MDF_ERGOTYPE, 3);
    SetIndex(d, 4100, 4109, 2);
    SetIndex(d, MDF_PART, MDF_DISPLAY, 2);
    // Index 4 means encode and decode. The no-decode case further down lowers two of these modes
    // to 3, which still encodes.
    for (Am_Slot_Key mode : {MDF_RINDO, MDF_CALL_ALERT, MDF_RADIO_CHECK})
        SetIndex(d, MDF_PART, mode, 4);
    SetIndex(d, MDF_PART, MDF_CALL_ALERT_VOICE, 1);
    SetFlag(d, MDF_PART, MDF_CNV_CAPABLE, true);
    SetFlag(d, MDF_PART, MDF_LTR_CAPABLE, true);
    for (Am_Slot_Key flag : {MDF_ZUV_CNV, MDF_ZUV_LTR, MDF_DTMF})
        SetFlag(d, MDF_PART, flag, false);
    ChooseText(d, 4100, 4138, "Нет");
    return doc;
}

TEST(MenuObject, FortyNineSwitchesWithTheirDefaultsAndNames)
{
    auto doc = PreferredPortable();
    const Am_Object menu = doctest::Part(*doc, MENU_OBJ);
    ASSERT_TRUE(menu.Valid());
    EXPECT_EQ(Am_Get_Slot_Key_Name(MENU_OBJ), "Пункты меню");
    for (Am_Slot_Key key : kAllFields) {
        ASSERT_TRUE(Menu(*doc, key).Valid()) << key;
        // The switches up to 4613 start on; the direct-channel menu 4614,
        // which every codeplug stores off, starts off as it reads back.
        EXPECT_EQ(On(*doc, key), key < 4614) << key;
    }
    // A switch's name is composed from two string ids, the menu's and its own; the next line
    // spells out the result, including the space at its end.
    EXPECT_EQ(Am_Get_Slot_Key_Name(4613), MakeSlotKeyName(9688, 2688));
    EXPECT_EQ(Am_Get_Slot_Key_Name(4613), "Пункты меню-Меню Статус Zuv ");
    EXPECT_EQ(Am_Get_Slot_Key_Name(4670), "Пункты меню-Подменю Доп. функции язык. режима");
    // Fixed at the build: Zuv messages and statuses follow the capability
    // then, the values stay on.
    for (int capable : {0, 1}) {
        // DefineMenuDb takes no argument and reads the caps in scope. The edit-mode cap is set
        // opposite to the Zuv one, so 4609 must come out opposite to 4612 and 4613, and a switch
        // that followed the wrong cap would fail.
        ModelCaps caps;
        caps.zuvMsgStatusCapable = static_cast<std::uint8_t>(capable);
        caps.editModeCapable = static_cast<std::uint8_t>(1 - capable);
        ScopedCurrentModelCaps scope(caps);
        const Am_Object built = DefineMenuDb();
        for (Am_Slot_Key key : {4612, 4613}) {
            EXPECT_EQ(built.Get_Object(key).Get(SLOT_APPLICABLE).AsBool(), capable == 1) << key;
            EXPECT_TRUE(built.Get_Object(key).Get(SLOT_VALUE).AsBool()) << key;
        }
        EXPECT_EQ(built.Get_Object(4609).Get(SLOT_APPLICABLE).AsBool(), capable == 0);
        EXPECT_EQ(IsZuvMsgStatusCapable(), capable == 1);
    }
}

// `change` alters a fresh PreferredPortable, and `expected` names only the switches the case is
// about; others are not checked.
struct ChainCase {
    const char* name;
    std::function<void(CTavikDoc&)> change;
    std::map<Am_Slot_Key, bool> expected;
};

TEST(MenuApplicability, FollowsTheModelAndTheParentChains)
{
    // The first case changes nothing and is the baseline: a value that differs from it in a later
    // case is the effect of that case's change.
    const ChainCase cases[] = {
        {"as made",
         [](CTavikDoc&) {},
         {{4601, true}, {4602, true}, {4603, true}, {4604, true}, {4605, true}, {4606, true}, {4607, true},
          {4608, true}, {4610, true}, {4614, true}, {4627, true}, {4628, true}, {4636, true}, {4641, true},
          {4642, true}, {4643, true}, {4661, true}, {4662, true}, {4663, true}, {4665, false}, {4617, true},
          {4624, false}, {4612, false}, {4613, false}, {4620, true}}},
        {"no display: no radio call; the list options follow the value of 4603",
         [](CTavikDoc& d) { SetIndex(d, MDF_PART, MDF_DISPLAY, 1); },
         {{4605, false}, {4628, false}, {4627, true}, {4641, false}, {4642, false}, {4643, false},
          {4604, true}}},
        {"radio call switched off",
         [](CTavikDoc& d) { Switch(d, 4605, false); },
         {{4641, false}, {4642, false}, {4643, false}, {4644, false}, {4645, false}, {4605, true}}},
        {"programmable lists switched off",
         [](CTavikDoc& d) { Switch(d, 4603, false); },
         {{4626, false}, {4627, false}, {4628, false}}},
        {"phone, utilities and audio off",
         [](CTavikDoc& d) {
             // Three parents go off at once. Their children stop applying, but the parents still
             // apply, because only their value has changed.
             Switch(d, 4604, false);
             Switch(d, 4607, false);
             Switch(d, 4610, false);
         },
         {{4636, false}, {4637, false}, {4661, false}, {4662, false}, {4668, false}, {4670, false}, {4617, false},
          {4618, false}, {4623, false}, {4604, true}, {4607, true}, {4610, true}}},
        {"no JX: no all-group scan; scan by conventional",
         [](CTavikDoc& d) { SetFlag(d, MDF_PART, MDF_LTR_CAPABLE, false); },
         {{4602, false}, {4601, true}, {4608, true}}},
        {"no conventional, no JX",
         [](CTavikDoc& d) {
             // Either system is enough to keep 4601 and 4608, as the case above shows with JX
             // alone removed, so both must go before they stop applying.
             SetFlag(d, MDF_PART, MDF_LTR_CAPABLE, false);
             SetFlag(d, MDF_PART, MDF_CNV_CAPABLE, false);
         },
         {{4601, false}, {4608, false}}},
        {"conventional knob on fixed zone",
         [](CTavikDoc& d) { SetIndex(d, 4400, 4401, 3); },
         {{4606, false}}},
        {"JX knob on fixed zone",
         [](CTavikDoc& d) { SetIndex(d, 4500, 4501, 3); },
         {{4606, false}}},
        {"voice storage on the option board, then switched off",
         [](CTavikDoc& d) {
             ChooseText(d, 4100, 4138, "Голосовая память");
             Switch(d, 4653, true);
             Switch(d, 4656, true);
             // Checked before 4611 goes off, so that the false results expected below are known to
             // come from that switch and not from the board. An ASSERT here leaves only the
             // lambda; the expectations are still compared.
             ASSERT_TRUE(Applies(d, 4611));
             ASSERT_TRUE(Applies(d, 4651));
             ASSERT_TRUE(Applies(d, 4654));
             ASSERT_FALSE(Applies(d, 4656));   // a Preferred portable: Main only
             // Only the switches under 4611 follow it. 4665 depends on the board instead: it does
             // not apply in the baseline and still applies here after 4611 is off.
             Switch(d, 4611, false);
         },
         {{4611, true}, {4651, false}, {4652, false}, {4653, false}, {4654, false}, {4655, false}, {4656, false},
          {4657, false}, {4665, true}}},
        {"name tone tag with DTMF only: the simple decoder",
         [](CTavikDoc& d) {
             SetFlag(d, MDF_PART, MDF_DTMF, true);
             // With DTMF alone and no option board the tag does not apply yet; choosing the simple
             // decoder is what brings it in.
             ASSERT_FALSE(Applies(d, 4619));
             ChooseText(d, 4100, 4138, "Простой декодер");
         },
         {{4619, true}}},
        {"name tone tag with Zuv: any option board",
         [](CTavikDoc& d) { SetFlag(d, MDF_PART, MDF_ZUV_CNV, true); },
         {{4619, true}}},
        {"no decode: no name or call tone tag",
         [](CTavikDoc& d) {
             // Zuv alone would make 4619 apply, as the case above shows, so the false result here
             // is due to the missing decode. Index 3 still encodes, which keeps the radio call
             // 4605.
             SetFlag(d, MDF_PART, MDF_ZUV_CNV, true);
             for (Am_Slot_Key mode : {MDF_RINDO, MDF_CALL_ALERT})
                 SetIndex(d, MDF_PART, mode, 3);
         },
         {{4619, false}, {4620, false}, {4605, true}}},
    };
    // A new document for each case keeps one case's changes out of the next.
    for (const ChainCase& c : cases) {
        auto doc = PreferredPortable();
        c.change(*doc);
        for (const auto& [key, applies] : c.expected)
            EXPECT_EQ(Applies(*doc, key), applies) << c.name << ": " << key;
    }
}

TEST(MenuApplicability, CallStackFollowsTheSignallingConfiguration)
{
    auto doc = PreferredPortable();
    const Am_Object stack = doctest::Part(*doc, 6401).Get_Object(6421);
    ASSERT_TRUE(stack.Valid());
    stack.Set(SLOT_VALUE, true);
    // Compared with the field's own applicability rather than with true: a set 6421 counts only
    // where it applies itself. Once its value is off, 4644 is out in either case.
    EXPECT_EQ(Applies(*doc, 4644), stack.Get(SLOT_APPLICABLE).AsBool());
    stack.Set(SLOT_VALUE, false);
    EXPECT_FALSE(Applies(*doc, 4644));
}

TEST(MenuApplicability, OnAMobileRadioTheZoneMenuIgnoresTheKnobs)
{
    auto doc = mobbtntest::NewMobileDocument(mobbtntest::kPlain);
    EXPECT_TRUE(Applies(*doc, 4606));
    EXPECT_FALSE(Applies(*doc, 4661));   // squelch: portables only
}

// ---- Block (2,4) through the roads

// Sets the model's remote-monitor mode in block (0,1) of a saved file
// (encode and decode, or none) and writes `entry` into (2,4).
void PutMenuEntry(const std::string& path, const Bytes& entry, bool remoteMonitorEnc)
{
    // The image is parsed only to find where byte 5 of block (0,1) lies. That index is taken
    // before the menu entry is written, so it holds only as long as PutBlockEntry replaces bytes
    // in place and moves none.
    doctest::EditFileImage(path, [&](Bytes& image) {
        CcgQelUp up;
        std::string error;
        ASSERT_TRUE(up.LoadImage(image, error)) << error;
        unsigned at5 = 0;
        ASSERT_TRUE(up.GetImageIndex(kMdfBlock, 5, at5));
        mobbtntest::PutBlockEntry(image, kMenuBlock, entry);
        // Bits 4 and 5 hold the mode, and the other six are kept: 0xFF becomes 0xCF for none, and
        // 0xCF becomes 0xFF for encode and decode.
        image[at5] = static_cast<uint8_t>((image[at5] & ~0x30) | (remoteMonitorEnc ? 0x30 : 0x00));
    });
}

// The tests save a document, patch raw bytes into the file, open it through the normal road and
// compare what the database shows and what a further save writes.
class MenuBlock : public roadstest::SimRadioTest {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }

    std::string NewFile(const std::string& name)
    {
        auto doc = doctest::NewDocument(GetRadioModels()[0].guid);
        const std::string path = folder.File(name);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(doc->OnSaveDocument(path.c_str()));
        return path;
    }

    // What a save of `doc` writes for an entry read as `read`: a switch the
    // transfer names packs its value where it applies (0 elsewhere, and
    // 4614 always 0); every other bit comes back as read.
    static Bytes Expected(CTavikDoc& doc, const Bytes& read, bool editMode, bool remoteMonitorEnc)
    {
        // Starting from the bytes read is what carries unowned and unnamed bits through; the loop
        // then replaces one bit for each named switch.
        Bytes out = read;
        for (const Bit& b : kBits) {
            // A switch that is not named is skipped altogether, so its bit stays as read even
            // where the database holds something else.
            const bool named = !(b.key == 4636 || b.key == 4637 || (b.key == 4609 && !editMode) ||
                                 (b.key == 4645 && !remoteMonitorEnc));
            if (!named)
                continue;
            const bool set = b.key != 4614 && On(doc, b.key) && Applies(doc, b.key);
            // Clears the switch's bit, then sets it if wanted. For 4614 with byte 1 read as 0xFF
            // the mask is 0x20 and the result 0xDF, if no other switch of that byte is off.
            out[b.byte] = static_cast<uint8_t>((out[b.byte] & ~(1u << b.bit)) | (set ? 1u << b.bit : 0u));
        }
        return out;
    }

    win::ScopedRecordingMessageBoxes boxes;
    doctest::TempFolder folder;
};

TEST_F(MenuBlock, EveryBitSetUnpacksEveryTransferredSwitchOnAndSavesBackWhatItMayWrite)
{
    int n = 0;
    for (const bool remoteMonitorEnc : {true, false}) {
        const std::string path = NewFile("all" + std::to_string(n) + ".cpg");
        const Bytes ones(12, 0xFF);
        PutMenuEntry(path, ones, remoteMonitorEnc);
        // Drops the boxes of the steps before, so that the check after opening sees only what the
        // open raised.
        boxes.shown.clear();
        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str())) << n;
        EXPECT_THAT(doctest::OtherThanButtonCheck(boxes.Texts()), ::testing::IsEmpty()) << n;
        const bool editMode = doc.GetModelCaps().editModeCapable != 0;
        // Confirms that the patched mode in block (0,1) reached the model before any expectation
        // relies on it.
        ASSERT_EQ(ModelIsRemoteMonitorEncCapable(), remoteMonitorEnc);
        // 4609 needs no exception: with edit mode its bit is read as 1, and without it the switch
        // keeps its default, which is on too.
        for (Am_Slot_Key key : kAllFields) {
            bool expected = true;
            if (key == 4614 || key == 4636 || key == 4637)
                expected = false;                       // read as 0; never read
            if (key == 4645 && !remoteMonitorEnc)
                expected = false;                       // keeps its default (off)
            EXPECT_EQ(On(doc, key), expected) << n << ": " << key;
        }
        const std::string saved = folder.File("all-out" + std::to_string(n) + ".cpg");
        ASSERT_TRUE(doc.OnSaveDocument(saved.c_str()));
        const Bytes written = mobbtntest::BlockEntry(doctest::FileImage(saved), kMenuBlock, 12);
        EXPECT_EQ(written, Expected(doc, ones, editMode, remoteMonitorEnc)) << n;
        EXPECT_EQ(written[1] & 0x20, 0) << n;     // 4614
        EXPECT_EQ(written[4] & 0x03, 0x03) << n;  // 4636, 4637 untouched
        // No switch sits in bytes 2 and 8, so they must come back whole.
        EXPECT_EQ(written[2], 0xFF) << n;
        EXPECT_EQ(written[8], 0xFF) << n;
        // Without the condition the database holds 4645 off, yet its bit, 0x10 of byte 5, must
        // stay set in the file. With the condition the bit depends on applicability, which
        // Expected works out.
        if (!remoteMonitorEnc) {
            EXPECT_EQ(written[5] & 0x10, 0x10) << n;   // as read
        }
        ++n;
    }
}

TEST_F(MenuBlock, ConditionalBitsNeverReachTheDatabaseWithoutTheirCondition)
{
    const std::string path = NewFile("cond.cpg");
    // Each conditional bit is given the opposite of its switch's default: 4645 starts off and its
    // bit is set, 4609 starts on and its bit is clear. A bit taken without its condition would
    // therefore show.
    Bytes entry(12, 0);
    entry[5] = 0x10;   // 4645 set
    entry[1] = 0x00;   // 4609 clear
    PutMenuEntry(path, entry, false);
    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    EXPECT_FALSE(On(doc, 4645));
    // Without edit mode the edit menu keeps its default; with it, the bit.
    EXPECT_EQ(On(doc, 4609), doc.GetModelCaps().editModeCapable == 0);
    // 4601 starts on, so finding it off proves that the zero entry was really read.
    EXPECT_FALSE(On(doc, 4601));
}

// Replaces two steps of a device read with fixed results, so that the road can run against the
// simulator without its identity check and its update after the read.
class SimDoc : public CTavikDoc {
public:
    int VerifyDeviceIdentity(int, int, std::string, int) override { return 0; }
    int UpdateDbAfterDeviceRead(int, int) override { return 1; }
};

TEST_F(MenuBlock, SwitchesAwayFromTheirDefaultsSurviveSaveOpenAndARadioWriteAndRead)
{
    auto doc = doctest::NewDocument(GetRadioModels()[0].guid);
    // Each of these is moved off its default: 4601 and 4604 start on and go off, the other three
    // start off and go on. A value that was lost would fall back and be noticed.
    const Am_Slot_Key changed[] = {4601, 4604, 4662, 4617, 4668};
    Switch(*doc, 4601, false);
    Switch(*doc, 4604, false);
    Switch(*doc, 4662, true);
    Switch(*doc, 4617, true);
    Switch(*doc, 4668, true);
    const std::string path = folder.File("away.cpg");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    // Bits no switch owns, as a radio may hold them.
    Bytes entry = mobbtntest::BlockEntry(doctest::FileImage(path), kMenuBlock, 12);
    ASSERT_EQ(entry.size(), 12u);
    entry[2] = 0xA5;
    entry[8] = 0x5A;
    // 0xF2 is bits 1 and 4 to 7 of byte 11, the ones kBits does not list. They are or-ed in, so
    // the owned bits 0, 2 and 3 stay as the save wrote them.
    entry[11] |= 0xF2;
    doctest::EditFileImage(path, [&](Bytes& image) { mobbtntest::PutBlockEntry(image, kMenuBlock, entry); });

    CTavikDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
    for (Am_Slot_Key key : changed)
        EXPECT_EQ(On(opened, key), key != 4601 && key != 4604) << key;
    const std::string saved = folder.File("away2.cpg");
    ASSERT_TRUE(opened.OnSaveDocument(saved.c_str()));
    const Bytes image = doctest::FileImage(saved);
    // The whole entry can be compared because it came from a save: switches that do not apply are
    // already 0 in it, so a second save changes nothing.
    EXPECT_EQ(mobbtntest::BlockEntry(image, kMenuBlock, 12), entry);
    CTavikDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(saved.c_str()));
    // Compared with `opened`, not with `doc`: a switch that is on but does not apply is written as
    // 0 and may differ from the first document, while after one pass the values are stable.
    for (Am_Slot_Key key : kAllFields)
        EXPECT_EQ(On(reopened, key), On(opened, key)) << key;

    // The simulated radio starts with the image just saved, so the read below must give the same
    // switches as the file did.
    StartSim(image);
    SimDoc radio;
    radio.SetCurUUID(GetRadioModels()[0].guid);
    // This name leads the open to the device road instead of a file on disk; the model's id is set
    // beforehand.
    ASSERT_TRUE(radio.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes.Texts());
    for (Am_Slot_Key key : kAllFields)
        EXPECT_EQ(On(radio, key), On(opened, key)) << key;
    // Answers OK to each box the write raises, so that it can go on without a user.
    boxes.responder = [](const win::MessageBoxRequest&) { return IDOK; };
    ASSERT_TRUE(radio.OnQelWriteDevice()) << ::testing::PrintToString(boxes.Texts());
    // Read from the simulator's memory, so the bits no switch owns have now passed through a
    // device read and a device write as well.
    EXPECT_EQ(mobbtntest::BlockEntry(sim->Image(), kMenuBlock, 12), entry);
}

}} // namespace
