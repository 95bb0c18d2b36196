// The radio configuration through the document's roads: a new codeplug of
// each family and form saved and opened again keeps every field and the
// bytes of block (1,1); an older-family mobile codeplug opens; bad stored
// values are refused and leave the document as it was; the home channels
// belong to each document; the codeplug password is asked on open; a radio
// read and written back keeps its block (1,1) but for the field edited.
#include "tests/document/doc_fixture.h"
#include "tests/document/roads_fixture.h"

#include "document/write_checks.h"
#include "radiocfg/radiocfg.h"
#include "platform/dev/radio_sim.h"

#include <gmock/gmock.h>

#include <map>

namespace { namespace TAVIK_TEST_FILE {

using namespace doctest;
using Bytes = std::vector<uint8_t>;

const CcgBlockID kRadCfgBlock(1, 1);

struct Shape {
    const char* name;
    int version;    // 1: 32-byte entry, 2: 50 bytes, 3: 64 bytes
    int portable;
    int ergoType;   // 0 Plain .. 3 Main
    int display;    // 0 none
    unsigned entrySize;
};

const Shape kShapes[] = {
    {"portable, first family", 1, 1, 1, 1, 32},  {"mobile, first family", 1, 0, 1, 1, 32},
    {"portable, extended", 2, 1, 2, 1, 50},      {"mobile, extended", 2, 0, 2, 1, 50},
    {"portable Main, third family", 3, 1, 3, 2, 64}, {"mobile Main, third family", 3, 0, 3, 2, 64},
};

// A new codeplug of the shape: the capabilities before the database is
// built, the model properties and the version the image will say.
std::unique_ptr<CTavikDoc> NewShapeDocument(const Shape& s)
{
    auto doc = std::make_unique<CTavikDoc>();
    ModelCaps& caps = doc->GetModelCaps();
    caps.origCpVer = static_cast<std::uint8_t>(s.version);
    caps.portable = static_cast<std::uint8_t>(s.portable);
    caps.ergoType = s.ergoType;
    caps.displayType = s.display;
    doc->SetCurUUID(GetRadioModels()[s.portable ? 0 : 1].guid);
    EXPECT_TRUE(doc->OnNewDocument()) << s.name;
    const Am_Object mdf = Part(*doc, MDF_PART);
    mdf.Get_Object(MDF_RADIO_FORM).Set(SLOT_LIST_INDEX, s.portable ? 2 : 1);
    mdf.Get_Object(MDF_ERGOTYPE).Set(SLOT_LIST_INDEX, s.ergoType + 1);
    mdf.Get_Object(MDF_DISPLAY).Set(SLOT_LIST_INDEX, s.display + 1);
    Part(*doc, RADINFO_PART).Get_Object(RADINFO_ORIG_MAIN_VER).Set(SLOT_VALUE, Am_Value("0" + std::to_string(s.version)));
    doc->SetSaveAsVersionIndex(static_cast<unsigned char>(s.version));
    // The keypad list follows the ergotype; where it keeps no choice the
    // user picks the first item.
    const CDbListInfo keypad(Part(*doc, RADCFG_OBJ).Get_Object(RADCFG_MIC_KEYPAD_CFG));
    if (keypad.GetIndex() == 0)
        keypad.SetIndex(1);
    // The blink rate as a radio stores it (25 ms steps; the new object's 10
    // has no code of its own).
    Part(*doc, RADCFG_OBJ).Get_Object(4183).Set(SLOT_VALUE, 250);
    return doc;
}

// Every field of 4100: its value and, for lists and references, its index.
// The flags that are packed as 0 where they do not apply (auto power, flat
// TX audio) and the backlight flag mobiles always store as 0 are left out.
std::map<Am_Slot_Key, std::string> Fields(CTavikDoc& doc)
{
    std::map<Am_Slot_Key, std::string> out;
    const Am_Object radcfg = Part(doc, RADCFG_OBJ);
    for (Am_Slot_Key key : radcfg.Get_Part_Keys()) {
        const Am_Object f = radcfg.Get_Object(key);
        if ((key == 4105 || key == 4190) && !f.Get(SLOT_APPLICABLE).AsBool())
            continue;
        out[key] = f.Get(SLOT_VALUE).AsString() + " #" + std::to_string(f.Get(SLOT_LIST_INDEX).AsInt());
    }
    return out;
}

Bytes BlockBytes(const Bytes& image, const CcgBlockID& id)
{
    CcgQelUp up;
    std::string error;
    EXPECT_TRUE(up.LoadImage(image, error)) << error;
    Bytes bytes;
    up.GetBlockBytes(id, bytes);
    return bytes;
}

// The entry of (1,1) in an image: its last `size` bytes.
Bytes Entry(const Bytes& image, unsigned size)
{
    const Bytes block = BlockBytes(image, kRadCfgBlock);
    if (block.size() < size)
        return {};
    return Bytes(block.end() - size, block.end());
}

// The password prompt of the test: records the password it is asked to
// compare with and answers as the user would.
class ScopedPasswordPrompt : public IRadioPasswordPrompt {
public:
    explicit ScopedPasswordPrompt(std::string typed, bool answer = true)
        : m_typed(std::move(typed)), m_answer(answer), m_previous(GetRadioPasswordPrompt())
    {
        SetRadioPasswordPrompt(this);
    }
    ~ScopedPasswordPrompt() override { SetRadioPasswordPrompt(m_previous); }
    ScopedPasswordPrompt(const ScopedPasswordPrompt&) = delete;
    ScopedPasswordPrompt& operator=(const ScopedPasswordPrompt&) = delete;

    bool Verify(const std::string& expected) override
    {
        asked.push_back(expected);
        return m_answer && expected == m_typed;
    }
    std::vector<std::string> asked;

private:
    std::string m_typed;
    bool m_answer;
    IRadioPasswordPrompt* m_previous;
};

class RadCfgRoundTrip : public ::testing::Test {
protected:
    void SetUp() override { RegisterStringsOnce(); }

    win::ScopedRecordingMessageBoxes boxes;
    TempFolder folder;
};

TEST_F(RadCfgRoundTrip, ANewCodeplugOfEachShapeSavesAndOpensAsItWas)
{
    int n = 0;
    for (const Shape& s : kShapes) {
        auto doc = NewShapeDocument(s);
        // A few settings away from their defaults.
        const Am_Object radcfg = Part(*doc, RADCFG_OBJ);
        CDbRange(radcfg.Get_Object(4108)).SetValue(Am_Value(4000));
        radcfg.Get_Object(4120).Set(SLOT_LIST_INDEX, 2);
        CDbRange(radcfg.Get_Object(4152)).SetValue(Am_Value(10.5));
        radcfg.Get_Object(4129).Set(SLOT_VALUE, false);
        CDbRange(radcfg.Get_Object(4119)).SetValue(Am_Value("Выкл."));
        if (s.version >= 2) {
            radcfg.Get_Object(4163).Set(SLOT_VALUE, true);
            radcfg.Get_Object(4164).Set(SLOT_VALUE, Am_Value(std::string("7654321")));
        }
        if (s.version >= 3)
            radcfg.Get_Object(4157).Set(SLOT_LIST_INDEX, 5);
        const auto before = Fields(*doc);
        const std::string first = folder.File("first" + std::to_string(n) + ".cpg");
        ASSERT_TRUE(doc->OnSaveDocument(first.c_str())) << s.name << ::testing::PrintToString(boxes.Texts());
        const Bytes entry = Entry(FileImage(first), s.entrySize);
        ASSERT_EQ(entry.size(), s.entrySize) << s.name;

        CTavikDoc opened;
        ScopedPasswordPrompt prompt(s.version >= 2 ? "7654321" : "");
        ASSERT_TRUE(opened.OnOpenDocument(first.c_str())) << s.name << ::testing::PrintToString(boxes.Texts());
        EXPECT_EQ(opened.GetModelCaps().portable, s.portable) << s.name;
        const auto after = Fields(opened);
        for (const auto& [key, text] : before) {
            const auto it = after.find(key);
            EXPECT_TRUE(it != after.end() && it->second == text)
                << s.name << " " << key << ": " << win::Cp1251ToUtf8(text) << " / "
                << (it == after.end() ? "missing" : win::Cp1251ToUtf8(it->second));
        }
        const std::string second = folder.File("second" + std::to_string(n++) + ".cpg");
        ASSERT_TRUE(opened.OnSaveDocument(second.c_str())) << s.name;
        EXPECT_EQ(Entry(FileImage(second), s.entrySize), entry) << s.name;
        EXPECT_TRUE(boxes.shown.empty()) << s.name << ::testing::PrintToString(boxes.Texts());
    }
}

TEST_F(RadCfgRoundTrip, BytesOfTheEntry)
{
    // Mobile Main of the third family: the fields placed in the longer entry.
    auto doc = NewShapeDocument(kShapes[5]);
    const Am_Object radcfg = Part(*doc, RADCFG_OBJ);
    CDbRange(radcfg.Get_Object(4140)).SetValue(Am_Value(300));
    CDbRange(radcfg.Get_Object(4151)).SetValue(Am_Value(radcfg.Get_Object(4151).Get(SLOT_RANGE_MAX)));
    radcfg.Get_Object(4163).Set(SLOT_VALUE, true);
    radcfg.Get_Object(4164).Set(SLOT_VALUE, Am_Value(std::string("ABC")));
    radcfg.Get_Object(4156).Set(SLOT_LIST_INDEX, 5);
    radcfg.Get_Object(4110).Set(SLOT_VALUE, true);
    const std::string path = folder.File("bytes.cpg");
    ScopedPasswordPrompt prompt("ABC");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str())) << ::testing::PrintToString(boxes.Texts());
    const Bytes e = Entry(FileImage(path), 64);
    ASSERT_EQ(e.size(), 64u);
    EXPECT_EQ(e[22] * 256 + e[23], 300);                           // 9545, byte 22 most significant
    EXPECT_EQ(std::string(e.begin() + 38, e.begin() + 41), "ABC");  // 2748
    EXPECT_EQ(e[41], 0);
    EXPECT_EQ(e[37] & 0x02, 0x02);                                  // 2749
    EXPECT_EQ(e[37] & 0x01, 0x00);                                  // 2726 always 0 on mobiles
    EXPECT_EQ(e[45], 255);                                          // 9710: no home zone
    EXPECT_EQ(e[50], 4);                                            // 2755 "Часы/Статус"
    EXPECT_EQ(e[1] & 0x0F, 4);                                      // 9360 Main: 4
    EXPECT_EQ(e[13], 0);                                            // 9369 offset "0"

    // Read back, 4110 is 0 whatever the entry holds.
    CTavikDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
    EXPECT_EQ(Part(opened, RADCFG_OBJ).Get_Object(4110).Get(SLOT_VALUE).AsInt(), 0);
    EXPECT_EQ(Part(opened, RADCFG_OBJ).Get_Object(4140).Get(SLOT_VALUE).AsInt(), 300);
}

TEST_F(RadCfgRoundTrip, BitsNoFieldHoldsAndUnregisteredFieldsSurvive)
{
    auto doc = NewShapeDocument(kShapes[1]);   // mobile, first family
    const std::string path = folder.File("raw.cpg");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    // A radio's own bits: byte 0 bit 2 (no field), the language (9390, byte
    // 12 bits 7-4) and the answering time (2763, byte 27) that are never
    // exchanged, and byte 31 bits 6-0.
    EditFileImage(path, [&](Bytes& image) {
        CcgQelUp up;
        std::string error;
        ASSERT_TRUE(up.LoadImage(image, error)) << error;
        CcgImageBlockInfo info;
        ASSERT_TRUE(up.GetBlockInfo(kRadCfgBlock, info));
        image[info.dataAddress + 0] |= 0x04;
        image[info.dataAddress + 12] = static_cast<uint8_t>((image[info.dataAddress + 12] & 0x0F) | 0x50);
        image[info.dataAddress + 27] = 0x3C;
        image[info.dataAddress + 31] |= 0x55;
        uint8_t* base = image.data() + 128;
        cgPutBE32(base + 6, 0);
        cgPutBE32(base + 6, cgCrc32(base, cgGetBE16(base + 4)));
    });
    const Bytes edited = Entry(FileImage(path), 32);
    ASSERT_EQ(edited.size(), 32u);
    CTavikDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str())) << ::testing::PrintToString(boxes.Texts());
    const std::string again = folder.File("raw2.cpg");
    ASSERT_TRUE(opened.OnSaveDocument(again.c_str()));
    EXPECT_EQ(Entry(FileImage(again), 32), edited);
}

TEST_F(RadCfgRoundTrip, BadStoredValuesAreRefusedAndTheDocumentKeepsWhatItHad)
{
    const struct Case {
        const char* name;
        unsigned byte;
        uint8_t value;
        uint8_t mask;
        const char* message;
    } cases[] = {
        {"volume offset 5", 13, 5, 0xFF, "unpackVolOffset"},
        {"keypad code 9", 1, 9, 0x0F, "конфигурация клавиатуры"},
        {"option-board code 8", 10, 8, 0xFF, "конфигурация функциональной платы"},
    };
    const std::string good = folder.File("good.cpg");
    auto made = NewShapeDocument(kShapes[0]);
    ASSERT_TRUE(made->OnSaveDocument(good.c_str()));
    int n = 0;
    for (const Case& c : cases) {
        const std::string bad = folder.File("bad" + std::to_string(n++) + ".cpg");
        std::filesystem::copy_file(std::filesystem::u8path(win::Cp1251ToUtf8(good)),
                                   std::filesystem::u8path(win::Cp1251ToUtf8(bad)));
        EditFileImage(bad, [&](Bytes& image) {
            CcgQelUp up;
            std::string error;
            ASSERT_TRUE(up.LoadImage(image, error)) << error;
            CcgImageBlockInfo info;
            ASSERT_TRUE(up.GetBlockInfo(kRadCfgBlock, info));
            uint8_t& b = image[info.dataAddress + c.byte];
            b = static_cast<uint8_t>((b & ~c.mask) | c.value);
            uint8_t* base = image.data() + 128;
            cgPutBE32(base + 6, 0);
            cgPutBE32(base + 6, cgCrc32(base, cgGetBE16(base + 4)));
        });
        boxes.shown.clear();
        CTavikDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(bad.c_str())) << c.name;
        const std::vector<std::string> texts = boxes.Texts();
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                [&](const std::string& t) { return t.find(c.message) != std::string::npos; }))
            << c.name << ::testing::PrintToString(texts);
    }
}

TEST_F(RadCfgRoundTrip, AnOlderFamilyMobileCodeplugOpens)
{
    // A mobile Popular radio of the first family: its registrations for the
    // fields of the longer entries are not made.
    auto doc = NewShapeDocument(kShapes[1]);
    const std::string path = folder.File("old-mobile.cpg");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str())) << ::testing::PrintToString(boxes.Texts());
    CTavikDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str())) << ::testing::PrintToString(boxes.Texts());
    for (const std::string& text : boxes.Texts())
        EXPECT_EQ(text.find("Ошибка распаковки поля"), std::string::npos) << text;
}

TEST_F(RadCfgRoundTrip, HomeChannelsBelongToTheirDocument)
{
    // A mobile extended codeplug stores home channel 5 of zone 1.
    auto doc = NewShapeDocument(kShapes[3]);
    const std::string path = folder.File("home.cpg");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str())) << ::testing::PrintToString(boxes.Texts());
    EditFileImage(path, [&](Bytes& image) {
        CcgQelUp up;
        std::string error;
        ASSERT_TRUE(up.LoadImage(image, error)) << error;
        CcgImageBlockInfo info;
        ASSERT_TRUE(up.GetBlockInfo(kRadCfgBlock, info));
        image[info.dataAddress + 34] = 0;   // zone 1
        image[info.dataAddress + 35] = 4;   // channel 5
        image[info.dataAddress + 46] = 2;   // channel 3 of home zone 2
        uint8_t* base = image.data() + 128;
        cgPutBE32(base + 6, 0);
        cgPutBE32(base + 6, cgCrc32(base, cgGetBE16(base + 4)));
    });
    CTavikDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
    EXPECT_EQ(opened.GetDocState().homeChanNumber1, 5);
    EXPECT_EQ(opened.GetDocState().homeChanNumber2, 3);
    EXPECT_EQ(Part(opened, RADCFG_OBJ).Get_Object(4148).Get(SLOT_LIST_INDEX).AsInt(), 5);
    EXPECT_EQ(Part(opened, RADCFG_OBJ).Get_Object(4146).Get(SLOT_LIST_INDEX).AsInt(), 2);
    // Saved again, the stored channels go back as they came.
    const std::string again = folder.File("home2.cpg");
    ASSERT_TRUE(opened.OnSaveDocument(again.c_str()));
    const Bytes e = Entry(FileImage(again), 50);
    ASSERT_EQ(e.size(), 50u);
    EXPECT_EQ(e[34], 0);
    EXPECT_EQ(e[35], 4);
    EXPECT_EQ(e[46], 2);

    // A new codeplug made after that open selects channel 1.
    auto fresh = NewShapeDocument(kShapes[3]);
    EXPECT_EQ(fresh->GetDocState().homeChanNumber1, 1);
    EXPECT_EQ(Part(*fresh, RADCFG_OBJ).Get_Object(4148).Get(SLOT_LIST_INDEX).AsInt(), 1);
}

TEST_F(RadCfgRoundTrip, AnOpenedCodeplugGetsTheApplicabilityOfItsOwnModel)
{
    auto mobile = NewShapeDocument(kShapes[1]);
    const std::string path = folder.File("mobile.cpg");
    ASSERT_TRUE(mobile->OnSaveDocument(path.c_str()));
    auto portable = NewShapeDocument(kShapes[0]);
    EXPECT_TRUE(Part(*portable, RADCFG_OBJ).Get_Object(4173).Get(SLOT_APPLICABLE).AsBool());
    CTavikDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
    EXPECT_FALSE(Part(opened, RADCFG_OBJ).Get_Object(4173).Get(SLOT_APPLICABLE).AsBool());
    EXPECT_TRUE(Part(opened, RADCFG_OBJ).Get_Object(4106).Get(SLOT_APPLICABLE).AsBool());
    EXPECT_EQ(CDbListInfo(Part(opened, RADCFG_OBJ).Get_Object(4136)).GetCount(), 1);
    // The portable document keeps its own.
    EXPECT_TRUE(Part(*portable, RADCFG_OBJ).Get_Object(4173).Get(SLOT_APPLICABLE).AsBool());
}

// A field the version's entry does not hold cannot be edited: no window
// edits what a save would drop. What its rules make of it stays, for the
// stored fields that read it; a field the entry holds is editable as
// before.
TEST_F(RadCfgRoundTrip, AFieldTheEntryDoesNotHoldCannotBeEdited)
{
    const struct {
        Am_Slot_Key key;
        const char* what;
        bool held[6];   // by the entry of each shape, in the order of kShapes
    } cases[] = {
        {4106, "a mobile flag of the extended entry", {false, false, false, true, false, true}},
        {4154, "the emergency microphone gain (mobile: extended entry)", {true, false, true, true, true, true}},
        {4156, "the first default display line of the third family", {false, false, false, false, true, true}},
        {4164, "the programming password of the extended entry", {false, false, true, true, true, true}},
    };
    for (std::size_t s = 0; s < std::size(kShapes); ++s) {
        auto doc = NewShapeDocument(kShapes[s]);
        const std::string path = folder.File("shape.cpg");
        ASSERT_TRUE(doc->OnSaveDocument(path.c_str())) << kShapes[s].name;
        CTavikDoc opened;
        ASSERT_TRUE(opened.OnOpenDocument(path.c_str())) << kShapes[s].name;
        for (const auto& c : cases) {
            const Am_Object field = Part(opened, RADCFG_OBJ).Get_Object(c.key);
            ASSERT_TRUE(field.Valid()) << c.what;
            const Am_Value editable = field.Get(SLOT_EDITABLE);
            EXPECT_EQ(!editable.Exists() || editable.AsBool(), c.held[s]) << kShapes[s].name << ": " << c.what;
        }
    }
}

TEST_F(RadCfgRoundTrip, TheCodeplugPasswordIsAskedOnOpen)
{
    auto doc = NewShapeDocument(kShapes[2]);
    Part(*doc, RADCFG_OBJ).Get_Object(4163).Set(SLOT_VALUE, true);
    Part(*doc, RADCFG_OBJ).Get_Object(4164).Set(SLOT_VALUE, Am_Value(std::string("4321")));
    const std::string path = folder.File("password.cpg");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));

    const struct Case {
        const char* name;
        bool answer;
        bool opened;
    } cases[] = {{"the right password", true, true}, {"cancel", false, false}};
    for (const Case& c : cases) {
        ScopedPasswordPrompt prompt("4321", c.answer);
        CTavikDoc opened;
        EXPECT_EQ(opened.OnOpenDocument(path.c_str()) == TRUE, c.opened) << c.name;
        EXPECT_EQ(prompt.asked, std::vector<std::string>{"4321"}) << c.name;
    }
    {
        // No prompt to ask: the codeplug is not opened.
        CTavikDoc opened;
        EXPECT_FALSE(opened.OnOpenDocument(path.c_str()));
    }
    // A codeplug without the switch asks nothing.
    auto plain = NewShapeDocument(kShapes[2]);
    const std::string plainPath = folder.File("plain.cpg");
    ASSERT_TRUE(plain->OnSaveDocument(plainPath.c_str()));
    ScopedPasswordPrompt prompt("", true);
    CTavikDoc opened;
    EXPECT_TRUE(opened.OnOpenDocument(plainPath.c_str()));
    EXPECT_TRUE(prompt.asked.empty());
}

// A radio read, then written back with the document's own checks.
class RadCfgRadioRoundTrip : public roadstest::SimRadioTest {
protected:
    void SetUp() override { RegisterStringsOnce(); }
    win::ScopedRecordingMessageBoxes boxes;
    TempFolder folder;
};

class SimWriteDoc : public CTavikDoc {
public:
    int VerifyDeviceIdentity(int, int, std::string, int) override { return 0; }
    int UpdateDbAfterDeviceRead(int, int) override { return 1; }
};

TEST_F(RadCfgRadioRoundTrip, AReadRadioWrittenBackKeepsItsBlockButTheEditedField)
{
    auto made = NewShapeDocument(kShapes[3]);   // mobile, extended
    const std::string path = folder.File("radio.cpg");
    ASSERT_TRUE(made->OnSaveDocument(path.c_str()));
    const Bytes image = FileImage(path);
    const Bytes before = Entry(image, 50);
    StartSim(image);

    SimWriteDoc doc;
    doc.SetCurUUID(GetRadioModels()[1].guid);
    ASSERT_TRUE(doc.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes.Texts());
    CDbRange(Part(doc, RADCFG_OBJ).Get_Object(4108)).SetValue(Am_Value(6000));   // 9361, byte 7 bits 5-0
    boxes.shown.clear();
    boxes.responder = [](const win::MessageBoxRequest&) { return IDOK; };
    ASSERT_TRUE(doc.OnQelWriteDevice()) << ::testing::PrintToString(boxes.Texts());
    for (const std::string& text : boxes.Texts()) {
        EXPECT_EQ(text.find("Ошибка 4"), std::string::npos) << text;
        EXPECT_EQ(text.find("Ошибка 5"), std::string::npos) << text;
    }
    Bytes expected = before;
    expected[7] = static_cast<uint8_t>((expected[7] & 0xC0) | 12);
    EXPECT_EQ(Entry(sim->Image(), 50), expected);
}

}} // namespace
