// The accessory connector through the document's roads: the bytes of block
// (2,7) for the settings that matter, stored values read back, an unknown
// pin function surviving open and save, a package chosen after an open.
#include "tests/document/doc_fixture.h"

#include "platform/db/db_user_set.h"
#include "radiocfg/accconn.h"

#include <gtest/gtest.h>

#include <functional>

namespace { namespace TAVIK_TEST_FILE {

using namespace doctest;
using Bytes = std::vector<uint8_t>;

const CcgBlockID kAccConnBlock(2, 7);

std::unique_ptr<CTavikDoc> NewMobile()
{
    auto doc = std::make_unique<CTavikDoc>();
    doc->GetModelCaps().portable = 0;
    doc->SetCurUUID(GetRadioModels()[1].guid);
    EXPECT_TRUE(doc->OnNewDocument());
    Part(*doc, MDF_PART).Get_Object(MDF_RADIO_FORM).Set(SLOT_LIST_INDEX, 1);
    const CDbListInfo keypad(Part(*doc, RADCFG_OBJ).Get_Object(RADCFG_MIC_KEYPAD_CFG));
    if (keypad.GetIndex() == 0)
        keypad.SetIndex(1);
    return doc;
}

// The 21-byte entry of (2,7) in an image.
Bytes Entry(const Bytes& image)
{
    CcgQelUp up;
    std::string error;
    EXPECT_TRUE(up.LoadImage(image, error)) << error;
    Bytes block;
    up.GetBlockBytes(kAccConnBlock, block);
    return block.size() < 21 ? Bytes() : Bytes(block.end() - 21, block.end());
}

// Rewrites bytes of the (2,7) entry in a codeplug file.
void EditEntry(const std::string& path, const std::function<void(uint8_t*)>& edit)
{
    EditFileImage(path, [&](Bytes& image) {
        CcgQelUp up;
        std::string error;
        ASSERT_TRUE(up.LoadImage(image, error)) << error;
        CcgImageBlockInfo info;
        ASSERT_TRUE(up.GetBlockInfo(kAccConnBlock, info));
        edit(image.data() + info.dataAddress);
        uint8_t* base = image.data() + 128;
        cgPutBE32(base + 6, 0);
        cgPutBE32(base + 6, cgCrc32(base, cgGetBE16(base + 4)));
    });
}

class AccConnRoundTrip : public ::testing::Test {
public:
    void SetUp() override { RegisterStringsOnce(); }
    Am_Object Acc(CTavikDoc& doc, Am_Slot_Key key) { return Part(doc, ACCCONN_OBJ).Get_Object(key); }
    void Choose(CTavikDoc& doc, Am_Slot_Key key, const char* text)
    {
        const CDbListInfo list(Acc(doc, key));
        ASSERT_TRUE(list.SetIndex(list.GetIndexForValue(Am_Value(text)))) << text;
    }

protected:
    win::ScopedRecordingMessageBoxes boxes;
    TempFolder folder;
};

TEST_F(AccConnRoundTrip, TheBytesOfTheSettings)
{
    const struct Case {
        const char* name;
        std::function<void(AccConnRoundTrip&, CTavikDoc&)> set;
        std::function<void(const Bytes&)> check;
    } cases[] = {
        {"pin 4 alarm output high",
         [](AccConnRoundTrip& t, CTavikDoc& d) {
             t.Choose(d, 7023, "Внешний звук. сигнал (Выход)");
             t.Acc(d, 7024).Set(SLOT_LIST_INDEX, 2);
         },
         [](const Bytes& e) {
             EXPECT_EQ(e[7], 128);
             EXPECT_EQ(e[8] & 0x80, 0x80);
             EXPECT_EQ(e[0] & 0x02, 0x02);
         }},
        {"pin 4 alarm output low",
         [](AccConnRoundTrip& t, CTavikDoc& d) { t.Choose(d, 7023, "Внешний звук. сигнал (Выход)"); },
         [](const Bytes& e) {
             EXPECT_EQ(e[7], 128);
             EXPECT_EQ(e[0] & 0x02, 0);
         }},
        {"an input high",
         [](AccConnRoundTrip& t, CTavikDoc& d) {
             t.Choose(d, 7031, "Снятие микрофона (Вход)");
             t.Acc(d, 7032).Set(SLOT_LIST_INDEX, 2);
         },
         [](const Bytes& e) {
             EXPECT_EQ(e[11], 8);
             EXPECT_EQ(e[12] & 0x80, 0x80);
             EXPECT_EQ(e[0] & 0x08, 0);
         }},
        {"delay and debounce",
         [](AccConnRoundTrip& t, CTavikDoc& d) {
             CDbRange(t.Acc(d, ACCCONN_POWER_ON_DELAY)).SetValue(Am_Value(6400));
             CDbRange(t.Acc(d, ACCCONN_DEBOUNCE_TIME)).SetValue(Am_Value(375));
         },
         [](const Bytes& e) {
             EXPECT_EQ(e[1], 64);
             EXPECT_EQ(e[20] & 0x0F, 15);
         }},
        {"permanent reactivation",
         [](AccConnRoundTrip& t, CTavikDoc& d) { t.Acc(d, ACCCONN_EXT_ALARM).Set(SLOT_LIST_INDEX, 1); },
         [](const Bytes& e) { EXPECT_EQ(e[4] & 0x0C, 0x08); }},
        {"defaults",
         [](AccConnRoundTrip&, CTavikDoc&) {},
         [](const Bytes& e) {
             EXPECT_EQ(e[1], 10);
             EXPECT_EQ(e[4] & 0x0C, 0);     // "Ручная реактивация"
             EXPECT_EQ(e[4] >> 6, 2);       // "Вкл./Выкл. и зажигание"
             EXPECT_EQ(e[4] & 0x02, 0);     // data-PTT audio "Лин. аудио передачи": 0
             EXPECT_EQ(e[5], 0);            // "Аннулир."
             EXPECT_EQ(e[19], 0);
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        auto doc = NewMobile();
        c.set(*this, *doc);
        const std::string path = folder.File("acc" + std::to_string(n++) + ".cpg");
        ASSERT_TRUE(doc->OnSaveDocument(path.c_str())) << c.name << ::testing::PrintToString(boxes.Texts());
        const Bytes e = Entry(FileImage(path));
        ASSERT_EQ(e.size(), 21u) << c.name;
        c.check(e);
        // Opened again, it saves the same entry.
        CTavikDoc opened;
        ASSERT_TRUE(opened.OnOpenDocument(path.c_str())) << c.name;
        const std::string again = folder.File("again" + std::to_string(n) + ".cpg");
        ASSERT_TRUE(opened.OnSaveDocument(again.c_str())) << c.name;
        EXPECT_EQ(Entry(FileImage(again)), e) << c.name;
    }
}

TEST_F(AccConnRoundTrip, StoredValuesReadBackAndUnknownOnesGoBackUnchanged)
{
    auto doc = NewMobile();
    const std::string path = folder.File("stored.cpg");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    EditEntry(path, [](uint8_t* e) {
        e[4] |= 0x0C;     // both alarm bits
        e[13] = 10;       // pin 9: the external emergency switch
        e[7] = 128;       // pin 4: the alarm output
        e[5] = 2;         // pin 3: data PTT
        e[9] = 100;       // pin 6: "R", no item of its list
        e[11] = 20;       // pin 8: "Замок зажигания"
        e[19] = 11;       // package 12
        e[6] |= 0x40;     // pin 3 debounce
    });
    const Bytes stored = Entry(FileImage(path));
    CTavikDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str())) << ::testing::PrintToString(boxes.Texts());
    EXPECT_EQ(Acc(opened, ACCCONN_EXT_ALARM).Get(SLOT_VALUE).AsString(), "Постоянная реактивация");
    EXPECT_EQ(Acc(opened, 7035).Get(SLOT_VALUE).AsString(), "Внеш. экстр. выключатель (Вход)");
    EXPECT_EQ(Acc(opened, 7023).Get(SLOT_VALUE).AsString(), "Внешний звук. сигнал (Выход)");
    EXPECT_EQ(Acc(opened, ACCCONN_PACKAGE).Get(SLOT_VALUE).AsString(), "Тел. интерконнект (QT517), ПРМ");
    // The package did not preset over the stored pins.
    EXPECT_EQ(Acc(opened, 7018).Get(SLOT_VALUE).AsString(), "РТТ данных (Вход)");
    EXPECT_TRUE(Acc(opened, 7021).Get(SLOT_VALUE).AsBool());
    // Unknown functions: no selection, the code kept.
    EXPECT_EQ(Acc(opened, 7027).Get(SLOT_LIST_INDEX).AsInt(), 0);
    EXPECT_EQ(Acc(opened, 7031).Get(SLOT_LIST_INDEX).AsInt(), 0);
    const std::string again = folder.File("stored2.cpg");
    ASSERT_TRUE(opened.OnSaveDocument(again.c_str())) << ::testing::PrintToString(boxes.Texts());
    // All as stored, the two alarm bits too: "Постоянная реактивация" would
    // pack its own bit alone, but nobody chose it.
    EXPECT_EQ(Entry(FileImage(again)), stored);
    // A choice the user makes on the unknown pin goes out as its code.
    Choose(opened, 7027, "Снятие микрофона (Вход)");
    ASSERT_TRUE(opened.OnSaveDocument(again.c_str()));
    EXPECT_EQ(Entry(FileImage(again))[9], 8);
}

TEST_F(AccConnRoundTrip, APackagePastTheListIsShownAsUnknownAndGoesBackUnchanged)
{
    auto doc = NewMobile();
    const std::string path = folder.File("package-past.cpg");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    EditEntry(path, [](uint8_t* e) { e[19] = 20; });
    CTavikDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
    EXPECT_EQ(Acc(opened, ACCCONN_PACKAGE).Get(SLOT_VALUE).AsString(), "");
    const std::string again = folder.File("package-past2.cpg");
    ASSERT_TRUE(opened.OnSaveDocument(again.c_str()));
    EXPECT_EQ(Entry(FileImage(again))[19], 20);
}

TEST_F(AccConnRoundTrip, APackageChosenAfterAnOpenIsSavedWithItsPins)
{
    auto doc = NewMobile();
    const std::string path = folder.File("package.cpg");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    CTavikDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
    Acc(opened, ACCCONN_PACKAGE).Set(SLOT_LIST_INDEX, 3);   // "Мегафон"
    ASSERT_TRUE(opened.OnSaveDocument(path.c_str()));
    const Bytes e = Entry(FileImage(path));
    ASSERT_EQ(e.size(), 21u);
    EXPECT_EQ(e[19], 2);
    EXPECT_EQ(e[7], 128);            // pin 4: the alarm output
    EXPECT_EQ(e[17], 15);            // pin 14: "Перекл. мегафона (Вход)"
    EXPECT_EQ(e[18] & 0x40, 0x40);   // with debounce
    EXPECT_EQ(e[5], 0);              // pin 3 reset
    CTavikDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(path.c_str()));
    EXPECT_EQ(Acc(reopened, ACCCONN_PACKAGE).Get(SLOT_VALUE).AsString(), "Мегафон");
    EXPECT_EQ(Acc(reopened, 7043).Get(SLOT_VALUE).AsString(), "Перекл. мегафона (Вход)");
}

TEST_F(AccConnRoundTrip, APortableCodeplugHasNoBlock)
{
    auto doc = NewDocument(GetRadioModels()[0].guid);
    const std::string path = folder.File("portable.cpg");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    EXPECT_TRUE(Entry(FileImage(path)).empty());
    EXPECT_EQ(Acc(*doc, ACCCONN_POWER_ON_DELAY).Get(SLOT_VALUE).AsInt(), 1000);
}

}} // namespace

namespace { namespace TAVIK_TEST_FILE {

// A pin's direction bit is worked out from its function and level: a stored
// bit the program would not give goes back with no edit; once the user gives
// the pin another output function, the bit worked out goes out.
TEST_F(AccConnRoundTrip, ADirectionBitFollowsAPinTheUserChanged)
{
    auto doc = NewMobile();
    Choose(*doc, 7023, "Внешний звук. сигнал (Выход)");   // pin 4, an output ...
    Acc(*doc, 7024).Set(SLOT_LIST_INDEX, 2);                // ... active high: direction 1
    const std::string path = folder.File("direction.cpg");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    std::unique_ptr<CcgCpLayout> layout(doc->CreateCodeplugLayout(GUID(), 1, 0, "test"));
    const CcgFieldLayout* bit = layout->GetBlockLayout(kAccConnBlock)->GetEntryLayout()->GetField(2515);
    ASSERT_NE(bit, nullptr);
    ASSERT_EQ(bit->GetLengthInBits(), 1u);
    const size_t byte = bit->GetStartBit() / 8;
    const uint8_t mask = static_cast<uint8_t>(0x80 >> (bit->GetStartBit() % 8));
    ASSERT_EQ(Entry(FileImage(path))[byte] & mask, mask);
    EditEntry(path, [&](uint8_t* e) { e[byte] &= static_cast<uint8_t>(~mask); });

    CTavikDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
    const std::string again = folder.File("direction2.cpg");
    ASSERT_TRUE(opened.OnSaveDocument(again.c_str()));
    EXPECT_EQ(Entry(FileImage(again))[byte] & mask, 0) << "kept as read with no edit";

    // The user gives pin 4 another output function through its window.
    Choose(opened, 7023, "Разрешение на передачу (Выход)");
    dbNoteSetByUser(Acc(opened, 7023));
    ASSERT_TRUE(opened.OnSaveDocument(again.c_str()));
    EXPECT_EQ(Entry(FileImage(again))[byte] & mask, mask) << "worked out from the changed pin";
}

}} // namespace
