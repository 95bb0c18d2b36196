// What the user does reaches the radio as done. A field a formula writes
// because the user set something (a package that presets the pins, a choice
// that clears another pin, a level that follows a function, a fill or the
// wizard) is the user's: what is worked out from it follows it, and a value
// the load kept as read there goes. What nothing the user did touched keeps
// its mark. And the empty entry a reference offers never packs as a wrong
// code: the save writes the field's "none" or is refused with a message
// naming the field.
#include "tests/integration/presets.h"

#include "conventional/cnvper_db.h"
#include "conventional/perasgnmt_db.h"
#include "conventional/perasgnmt_fill.h"
#include "conventional/perasgnmt_windows.h"
#include "platform/cg/cg_unpacked.h"
#include "platform/db/db_fields.h"
#include "platform/db/db_user_set.h"
#include "platform/ud/ud_xchg.h"
#include "platform/ui/ui_doc.h"
#include "radiocfg/accconn.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

namespace { namespace TAVIK_TEST_FILE {

using namespace integ;

std::string Utf8(const std::string& cp1251) { return win::Cp1251ToUtf8(cp1251); }

// The richest mobile: version 6, every feature.
const Preset& RichMobile() { return FindPreset(1, 6); }

const CcgBlockID kAccConnBlock(2, 7);
// Byte 0 bit 0 of the connector's entry: pin 3's direction; byte 5: its
// function code.
constexpr unsigned kDirectionsByte = 0;
constexpr unsigned kPin3FunctionByte = 5;

unsigned EntryAddress(const Bytes& image, const CcgBlockID& block)
{
    CcgQelUp up;
    std::string error;
    EXPECT_TRUE(up.LoadImage(image, error)) << error;
    CcgImageBlockInfo info;
    EXPECT_TRUE(up.GetBlockInfo(block, info)) << block.ToString();
    return info.dataAddress;
}

class UserActionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doctest::RegisterStringsOnce();
        path = folder.File("mobile.cpg");
        std::string why;
        ASSERT_GT(MakePresetFile(RichMobile(), path, folder.File("model.cpg"), why), 0) << why;
        boxes.shown.clear();
    }
    bool Exists(const std::string& file) const
    {
        return std::filesystem::exists(std::filesystem::u8path(Utf8(file)));
    }
    FixedDate date;
    win::ScopedRecordingMessageBoxes boxes;
    RightPassword password;
    doctest::TempFolder folder;
    std::string path;
};

// ---- A field a formula sets from the user's choice

class FormulaSetsFromTheUser : public UserActionTest {
protected:
    // Pin 3's direction stored 1 (output) and its function 0; the address
    // of the connector's entry.
    unsigned StorePin3AsOutputWithNoFunction()
    {
        unsigned at = 0;
        doctest::EditFileImage(path, [&](Bytes& image) {
            at = EntryAddress(image, kAccConnBlock);
            image[at + kDirectionsByte] |= 0x01;
            image[at + kPin3FunctionByte] = 0;
            SealReadWriteRegion(image);
        });
        return at;
    }
};

TEST_F(FormulaSetsFromTheUser, APackageChoiceRewritesThePinDirectionItPresets)
{
    // Pin 3 stored as an output with no function: the direction the load
    // keeps as read, since the program would write 0 for "Аннулир.".
    const unsigned at = StorePin3AsOutputWithNoFunction();
    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    doc.MakeContextCurrent();
    const Am_Object holder = doctest::Part(doc, ACCCONN_OBJ);
    const AccConnPin* pin3 = FindAccConnPin(3);
    const Am_Object direction = holder.Get_Object(pin3->direction);
    ASSERT_TRUE(dbIsKeptAsRead(direction));
    const Am_Object delay = holder.Get_Object(ACCCONN_POWER_ON_DELAY);
    const Am_Object package = holder.Get_Object(ACCCONN_PACKAGE);
    if (CDbListInfo(package).GetIndex() == 2) {
        ASSERT_FALSE(udWriteFieldChoice(package, 0).IsRefused());
    }

    // The user chooses package 2: pin 3 becomes the external microphone PTT, an input.
    ASSERT_FALSE(udWriteFieldChoice(package, 1).IsRefused());
    const Am_Object function = holder.Get_Object(pin3->function);
    EXPECT_EQ(function.Get(SLOT_VALUE).AsString(), "РТТ внеш. микрофона (Вход)");
    EXPECT_TRUE(dbIsSetByUser(function));
    EXPECT_TRUE(dbIsSetByUser(direction));
    EXPECT_FALSE(dbIsKeptAsRead(direction));
    EXPECT_FALSE(uiIsFieldInvalid(direction));
    EXPECT_FALSE(dbIsSetByUser(delay)) << "a field the package does not touch is not the user's";

    const std::string out = folder.File("out.cpg");
    ASSERT_TRUE(doc.OnSaveDocument(out.c_str())) << ::testing::PrintToString(boxes.Texts());
    const Bytes saved = doctest::FileImage(out);
    EXPECT_EQ(saved[at + kDirectionsByte] & 0x01, 0) << "an input is not driven as an output";
    EXPECT_EQ(saved[at + kPin3FunctionByte], 1) << "code 1: the external microphone PTT";

    CTavikDoc again;
    ASSERT_TRUE(again.OnOpenDocument(out.c_str()));
    again.MakeContextCurrent();
    const Am_Object reopened = doctest::Part(again, ACCCONN_OBJ).Get_Object(pin3->direction);
    for (const Am_Object& kept : again.GetFieldsKeptAsRead())
        EXPECT_NE(kept, reopened) << "pin 3's direction is kept as read after the reopen";
    EXPECT_FALSE(dbIsKeptAsRead(reopened));
}

TEST_F(FormulaSetsFromTheUser, WithNoChoiceTheKeptDirectionStaysAsRead)
{
    // The same stored output, and an edit elsewhere that nothing derives
    // the pins from: the direction keeps its mark and its stored bit.
    const unsigned at = StorePin3AsOutputWithNoFunction();
    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    doc.MakeContextCurrent();
    const Am_Object holder = doctest::Part(doc, ACCCONN_OBJ);
    const Am_Object delay = holder.Get_Object(ACCCONN_POWER_ON_DELAY);
    ASSERT_FALSE(udWriteFieldText(delay, delay.Get(SLOT_VALUE).AsInt() == 1000 ? "2000" : "1000").IsRefused());
    const Am_Object direction = holder.Get_Object(FindAccConnPin(3)->direction);
    EXPECT_TRUE(dbIsKeptAsRead(direction));
    EXPECT_FALSE(dbIsSetByUser(direction));
    const std::string out = folder.File("out.cpg");
    ASSERT_TRUE(doc.OnSaveDocument(out.c_str())) << ::testing::PrintToString(boxes.Texts());
    EXPECT_EQ(doctest::FileImage(out)[at + kDirectionsByte] & 0x01, 1);
}

// Every kind of formula that writes other fields when the user sets one:
// the field it writes counts as set by the user, a bystander does not.
struct FormulaCase {
    const char* what;
    // Brings the document where the action changes the target (plain
    // writes, not the user's).
    std::function<void(CTavikDoc&)> before;
    // The user's action.
    std::function<void(CTavikDoc&)> act;
    std::function<Am_Object(CTavikDoc&)> target;
    std::function<Am_Object(CTavikDoc&)> bystander;
};

Am_Object AccConn(CTavikDoc& doc, Am_Slot_Key key) { return doctest::Part(doc, ACCCONN_OBJ).Get_Object(key); }
Am_Object Personality(CTavikDoc& doc, int record, Am_Slot_Key key)
{
    return CDbRecSet(doctest::Part(doc, CNVPER_RECSET)).GetRecord(record).Get_Object(key);
}
Am_Object Zone(CTavikDoc& doc, int record, Am_Slot_Key key)
{
    return CDbRecSet(doctest::Part(doc, PERASGNMT_ZONE_RECSET)).GetRecord(record).Get_Object(key);
}
void Choose(const Am_Object& field, int index0) { EXPECT_FALSE(udWriteFieldChoice(field, index0).IsRefused()); }

const std::vector<FormulaCase>& FormulaCases()
{
    static const std::vector<FormulaCase> cases = {
        {"a package presets the pins",
         [](CTavikDoc& doc) { AccConn(doc, ACCCONN_PACKAGE).Set(SLOT_LIST_INDEX, 1); },
         [](CTavikDoc& doc) { Choose(AccConn(doc, ACCCONN_PACKAGE), 2); },   // "Мегафон": pin 14 megaphone
         [](CTavikDoc& doc) { return AccConn(doc, FindAccConnPin(14)->function); },
         [](CTavikDoc& doc) { return AccConn(doc, ACCCONN_POWER_ON_DELAY); }},
        {"a data PTT input clears a transmit request on another pin",
         [](CTavikDoc& doc) {
             AccConn(doc, FindAccConnPin(12)->function).Set(SLOT_LIST_INDEX, 1);
             AccConn(doc, FindAccConnPin(3)->function).Set(SLOT_LIST_INDEX, 14);   // transmit request
         },
         [](CTavikDoc& doc) { Choose(AccConn(doc, FindAccConnPin(12)->function), 2); },   // data PTT
         [](CTavikDoc& doc) { return AccConn(doc, FindAccConnPin(3)->function); },
         [](CTavikDoc& doc) { return AccConn(doc, FindAccConnPin(6)->function); }},
        {"pin 9's level follows the external emergency switch (a formula's own value)",
         [](CTavikDoc& doc) {
             AccConn(doc, FindAccConnPin(9)->function).Set(SLOT_LIST_INDEX, 1);
             AccConn(doc, FindAccConnPin(9)->level).Set(SLOT_LIST_INDEX, 2);
         },
         [](CTavikDoc& doc) { Choose(AccConn(doc, FindAccConnPin(9)->function), 1); },
         [](CTavikDoc& doc) { return AccConn(doc, FindAccConnPin(9)->level); },
         [](CTavikDoc& doc) { return AccConn(doc, FindAccConnPin(12)->level); }},
        {"a fill makes the zone conventional",
         [](CTavikDoc& doc) { Zone(doc, 1, PERASGNMT_ZONE_TYPE).Set(SLOT_LIST_INDEX, 2); },
         [](CTavikDoc&) { EXPECT_TRUE(AddCnvPerChannelsToZone({1}, 1, false)); },
         [](CTavikDoc& doc) { return Zone(doc, 1, PERASGNMT_ZONE_TYPE); },
         [](CTavikDoc& doc) { return Personality(doc, 1, CNVPER_DR_ZONE); }},
        {"the wizard points every data-revert zone at the first zone",
         [](CTavikDoc& doc) { CDbRecRefIndex(Personality(doc, 2, CNVPER_DR_ZONE)).SetIndex(2); },
         [](CTavikDoc&) { BuildWizardZones(0, {2}); },
         [](CTavikDoc& doc) { return Personality(doc, 2, CNVPER_DR_ZONE); },
         [](CTavikDoc& doc) { return Personality(doc, 2, CNVPER_ALIAS); }},
    };
    return cases;
}

TEST_F(FormulaSetsFromTheUser, EveryFormulaThatWritesFromAUsersSetMakesItsFieldTheUsers)
{
    for (const FormulaCase& c : FormulaCases()) {
        SCOPED_TRACE(c.what);
        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        doc.MakeContextCurrent();
        c.before(doc);
        const Am_Object target = c.target(doc);
        const Am_Object bystander = c.bystander(doc);
        ASSERT_TRUE(target.Valid() && bystander.Valid());
        const Am_Value was = target.Get(dbLoadedSlotOf(target));
        ASSERT_FALSE(dbIsSetByUser(target));
        ASSERT_FALSE(dbIsSetByUser(bystander));
        c.act(doc);
        EXPECT_NE(target.Get(dbLoadedSlotOf(target)), was) << "the action did not change the field";
        EXPECT_TRUE(dbIsSetByUser(target));
        EXPECT_FALSE(dbIsSetByUser(bystander));
        EXPECT_FALSE(dbInUserAction());
    }
}

TEST_F(FormulaSetsFromTheUser, APlainWriteOutsideAUsersActionIsNotTheUsers)
{
    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    doc.MakeContextCurrent();
    const Am_Object package = AccConn(doc, ACCCONN_PACKAGE);
    package.Set(SLOT_LIST_INDEX, CDbListInfo(package).GetIndex() == 3 ? 4 : 3);
    EXPECT_FALSE(dbIsSetByUser(package));
    EXPECT_FALSE(dbIsSetByUser(AccConn(doc, FindAccConnPin(14)->function)));
}

// ---- The empty entry of a reference

using EmptyReferenceEntry = UserActionTest;

// What the save does with the empty entry of each reference a window
// offers: refused with a message naming the field, or the code the field
// stores for "none".
struct EmptyEntryCase {
    Am_Slot_Key key;
    const char* named;   // a refusal names this; null: the save writes `none`
    int none;            // the reference the reopen shows (1-based; 0: none)
};

const std::vector<EmptyEntryCase>& EmptyEntryCases()
{
    static const std::vector<EmptyEntryCase> cases = {
        // Stored as the record's number less one, with no code for none.
        {CNVPER_DR_ZONE, "«Зона баз. канала данных»", 0},
        {CNVPER_DR_CHAN, "«Баз. канал данных» (Конвенциональная персональность ", 0},
        {5101, "«Сайт»", 0},   // a JX personality's site
        // A JX personality's data-revert zone and channel have no code for
        // none either: stored 0 is the first zone and channel.
        {5158, "«Зона баз. канала данных» (Персональность транкинга JX ", 0},
        {5160, "«Баз. канал данных» (Персональность транкинга JX ", 0},
        // The system a call, message or status belongs to must be chosen.
        {6103, "Указатель системы Zuv", 0},
        {6203, "Указатель системы Pilvan", 0},
        {6703, "Указатель системы DTMF", 0},
        {7317, "Указатель системы Zuv", 0},
        {7332, "Указатель системы Zuv", 0},
    };
    return cases;
}

// Every reference field of the document that applies and can be edited,
// in the first record that has it, by path.
std::map<std::string, Am_Object> References(CTavikDoc& doc)
{
    std::map<std::string, Am_Object> out;
    std::set<std::pair<Am_Slot_Key, Am_Slot_Key>> seen;   // (owner's key, field's key)
    VisitAllFields(doc, [&](const Am_Object& field, const std::string& path) {
        if (!CDbRecRefIndex::Is(field) || !udIsApplicable(field) || !udIsEditable(field))
            return;
        const Am_Object owner = field.Get_Owner();
        const Am_Slot_Key ownerKey = owner.Valid() && owner.Is_Slot_Local(SLOT_RECORD_NUMBER)
                                         ? owner.Get_Owner().Get_Key()
                                         : owner.Get_Key();
        if (seen.insert({ownerKey, field.Get_Key()}).second)
            out[path] = field;
    });
    return out;
}

TEST_F(EmptyReferenceEntry, TheDataRevertZoneOfPersonalityTwoIsRefusedNamingTheField)
{
    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    doc.MakeContextCurrent();
    const Am_Object zone = Personality(doc, 2, CNVPER_DR_ZONE);
    ASSERT_TRUE(zone.Valid());
    // The window offers the empty entry first.
    ASSERT_FALSE(udFieldChoices(zone).empty());
    EXPECT_EQ(udFieldChoices(zone).front(), "");
    ASSERT_FALSE(udWriteFieldChoice(zone, 0).IsRefused());
    ASSERT_EQ(CDbRecRefIndex(zone).GetIndex(), 0);
    const std::string out = folder.File("out.cpg");
    boxes.shown.clear();
    EXPECT_FALSE(doc.OnSaveDocument(out.c_str()));
    EXPECT_FALSE(Exists(out)) << "no file with a zone the radio does not have";
    std::string said;
    for (const std::string& t : boxes.Texts())
        said += t + "\n";
    EXPECT_NE(said.find("«Зона баз. канала данных» (Конвенциональная персональность 2 «"), std::string::npos) << Utf8(said);
    // The old file is as it was, and opens with no invalid zone.
    CTavikDoc again;
    ASSERT_TRUE(again.OnOpenDocument(path.c_str()));
    again.MakeContextCurrent();
    EXPECT_FALSE(uiIsFieldInvalid(Personality(again, 2, CNVPER_DR_ZONE)));
}

TEST_F(EmptyReferenceEntry, EveryReferenceOfferingAnEmptyEntryPacksItsNoneOrIsRefused)
{
    std::vector<std::string> paths;
    {
        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        for (const auto& [p, field] : References(doc))
            paths.push_back(p);
    }
    ASSERT_FALSE(paths.empty());
    std::set<Am_Slot_Key> met;
    for (const std::string& where : paths) {
        SCOPED_TRACE(where);
        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        const Am_Object field = References(doc)[where];
        ASSERT_TRUE(field.Valid());
        const Am_Slot_Key key = field.Get_Key();
        const std::string name = Utf8(Am_Get_Slot_Key_Name(key));
        const auto c = std::find_if(EmptyEntryCases().begin(), EmptyEntryCases().end(),
                                    [&](const EmptyEntryCase& e) { return e.key == key; });
        EXPECT_NE(c, EmptyEntryCases().end()) << "a reference the table does not name: " << key << " " << name;
        met.insert(key);
        doc.MakeContextCurrent();
        if (CDbRecRefIndex(field).GetIndex() == 0) {
            ASSERT_FALSE(udWriteFieldChoice(field, 1).IsRefused());
        }
        ASSERT_FALSE(udWriteFieldChoice(field, 0).IsRefused());
        const std::string out = folder.File("out.cpg");
        std::filesystem::remove(std::filesystem::u8path(Utf8(out)));
        boxes.shown.clear();
        const bool saved = doc.OnSaveDocument(out.c_str());
        std::string said;
        for (const std::string& t : boxes.Texts())
            said += t + "\n";
        if (c == EmptyEntryCases().end())
            continue;
        if (c->named) {
            EXPECT_FALSE(saved) << name;
            EXPECT_FALSE(Exists(out));
            EXPECT_NE(said.find(c->named), std::string::npos) << Utf8(said);
            continue;
        }
        ASSERT_TRUE(saved) << Utf8(said);
        CTavikDoc again;
        ASSERT_TRUE(again.OnOpenDocument(out.c_str()));
        const Am_Object back = References(again)[where];
        ASSERT_TRUE(back.Valid());
        again.MakeContextCurrent();
        EXPECT_EQ(CDbRecRefIndex(back).GetIndex(), c->none);
        EXPECT_FALSE(uiIsFieldInvalid(back));
        for (const Am_Object& kept : again.GetFieldsKeptAsRead())
            EXPECT_NE(kept, back);
    }
    for (const EmptyEntryCase& c : EmptyEntryCases())
        EXPECT_TRUE(met.count(c.key)) << "no reference " << c.key << " in the preset";
}

}} // namespace
