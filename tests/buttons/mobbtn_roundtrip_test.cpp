// The mobile button blocks (2,3) and (2,2) through the document's roads: a
// codeplug opened from a file and saved again keeps both blocks byte for
// byte (F keys on the Main head, MK keys elsewhere, infrared bytes, the MK1
// and MK2 long bytes); a radio read
// and written back differs only in the press the technician changed; codes
// that cannot be shown are reported once and the document is marked
// modified.
#include "tests/buttons/mobbtn_fixture.h"
#include "tests/document/roads_fixture.h"

#include "platform/dev/radio_sim.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using namespace mobbtntest;

const char kNone[] = "Не назначено";

// Entries with known codes, functions each press offers on the radio: P
// keys, bytes 8-15 (MK keys, or F keys and two bytes no field holds on the
// Main head; the MK1 and MK2 long bytes 9 and 11 are held by no field
// either), microphone keys and the infrared bytes.
Bytes CnvPattern(bool main)
{
    Bytes b = {7, 0, 11, 16, 13, 15, 17, 23,            // P1-P4 short/long
               31, 0xA5, 32, 0x5A, 11, 16, 58, 20,      // MK1 s, [9], MK2 s, [11], MK3 s/l, MK4 s/l
               9, 10, 11, 0, 58, 20,                    // mic A-C
               1, 2, 0x80, 0xFF, 62, 200, 7, 0};        // infrared 1-8
    if (main) {
        const Bytes f = {31, 16, 32, 58, 11, 20, 0xC3, 0x3C};   // F1-F3 s/l, [14], [15]
        std::copy(f.begin(), f.end(), b.begin() + 8);
    }
    return b;
}
Bytes LtrPattern(bool main)
{
    Bytes b = {19, 0, 11, 16, 56, 15, 17, 23,
               0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88,   // no field on a head without F keys
               9, 10, 11, 0, 58, 20,
               3, 4, 5, 6, 0xFE, 0, 0x42, 9};
    if (main) {
        const Bytes f = {17, 16, 11, 15, 58, 20, 0x77, 0x88};
        std::copy(f.begin(), f.end(), b.begin() + 8);
    }
    return b;
}

class MobBtnRoundTrip : public roadstest::SimRadioTest {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }

    // A saved codeplug of the shape with the patterns in its button blocks.
    std::string PatternedFile(const Shape& s, const std::string& name)
    {
        auto doc = NewMobileDocument(s);
        const std::string path = folder.File(name);
        EXPECT_TRUE(doc->OnSaveDocument(path.c_str())) << s.name;
        doctest::EditFileImage(path, [&](Bytes& image) {
            PutBlockEntry(image, kCnvBlock, CnvPattern(s.ergoType == 3));
            if (s.ltr) {
                PutBlockEntry(image, kLtrBlock, LtrPattern(s.ergoType == 3));
            }
        });
        return path;
    }

    win::ScopedRecordingMessageBoxes boxes;
    doctest::TempFolder folder;
};

TEST_F(MobBtnRoundTrip, OpenSaveAndReopenKeepsBothBlocksByteForByte)
{
    int n = 0;
    for (const Shape& s : {kPlain, kMain, kPlainNoLtr}) {
        const std::string path = PatternedFile(s, "in" + std::to_string(n) + ".cpg");
        const Bytes original = doctest::FileImage(path);
        const bool main = s.ergoType == 3;
        ASSERT_EQ(BlockEntry(original, kCnvBlock), CnvPattern(main)) << s.name;
        boxes.shown.clear();

        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str())) << s.name;
        EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty()) << s.name;
        EXPECT_FALSE(doc.IsModified()) << s.name;
        // What the presses show.
        EXPECT_EQ(Text(doc, 7401), "Настройка громкости") << s.name;
        EXPECT_EQ(Text(doc, 7425), "Сканирование вкл./выкл.") << s.name;
        EXPECT_EQ(Field(doc, 7419).Get(SLOT_VALUE).AsInt(), 0x80) << s.name;
        if (s.ergoType == 3) {
            EXPECT_EQ(Text(doc, 7431), "Внешн. управление 1") << s.name;
        } else {
            EXPECT_EQ(Text(doc, 7409), "Внешн. управление 1") << s.name;
            EXPECT_EQ(Text(doc, 7415), "VOX вкл./выкл.") << s.name;
        }
        if (s.ltr) {
            EXPECT_EQ(Text(doc, 7440), "Сканирование всех групп") << s.name;
        }

        const std::string saved = folder.File("out" + std::to_string(n) + ".cpg");
        ASSERT_TRUE(doc.OnSaveDocument(saved.c_str())) << s.name;
        const Bytes image = doctest::FileImage(saved);
        EXPECT_EQ(BlockEntry(image, kCnvBlock), CnvPattern(main)) << s.name;
        if (s.ltr) {
            EXPECT_EQ(BlockEntry(image, kLtrBlock), LtrPattern(main)) << s.name;
        }

        CTavikDoc again;
        ASSERT_TRUE(again.OnOpenDocument(saved.c_str())) << s.name;
        for (const CBtnSlot& slot : theBtnSlotTable.GetSlots())
            EXPECT_EQ(Field(again, slot.slot).Get(SLOT_VALUE).AsString(), Field(doc, slot.slot).Get(SLOT_VALUE).AsString())
                << s.name << " " << slot.slot;
        ++n;
    }
}

TEST_F(MobBtnRoundTrip, ACodeThatCannotBeShownIsReportedOnceAndKeptThroughASave)
{
    // MK4 short holds channel 4 without channel 3 on MK3; P2 short a code
    // no function has; MK3 short a function of another head.
    const std::string path = folder.File("bad.cpg");
    {
        auto doc = NewMobileDocument(kPlain);
        ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    }
    Bytes cnv = CnvPattern(false);
    cnv[2] = 62;
    cnv[12] = 59;   // "Стек вызовов": Main head only
    cnv[14] = 30;   // "Выбор канала 4"
    doctest::EditFileImage(path, [&](Bytes& image) { PutBlockEntry(image, kCnvBlock, cnv); });
    boxes.shown.clear();

    CTavikDoc doc;
    AfxMakeDocumentCurrent(&doc);   // as the application's open road does
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    ASSERT_EQ(boxes.shown.size(), 1u) << ::testing::PrintToString(boxes.Texts());
    const std::string report = boxes.Texts()[0];
    EXPECT_EQ(report.rfind(kBtnLoadReportHead, 0), 0u);
    for (const char* press : {"P2 КОНВ", "MK3 КОНВ", "MK4 КОНВ"})
        EXPECT_NE(report.find(std::string("Функция коротк. нажатия ") + press + ": \"" + kNone + "\""),
                  std::string::npos)
            << press;
    EXPECT_TRUE(doc.IsModified());
    for (Am_Slot_Key key : {7403, 7413, 7415})
        EXPECT_EQ(Text(doc, key), kNone) << key;

    const std::string saved = folder.File("bad2.cpg");
    ASSERT_TRUE(doc.OnSaveDocument(saved.c_str()));
    EXPECT_EQ(BlockEntry(doctest::FileImage(saved), kCnvBlock), cnv);
    boxes.shown.clear();
    CTavikDoc again;
    ASSERT_TRUE(again.OnOpenDocument(saved.c_str()));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{report});
}

class SimDoc : public CTavikDoc {
public:
    int VerifyDeviceIdentity(int, int, std::string, int) override { return 0; }
    int UpdateDbAfterDeviceRead(int, int) override { return 1; }
};

TEST_F(MobBtnRoundTrip, ARadioReadAndWrittenBackDiffersOnlyInTheChangedPress)
{
    const std::string path = PatternedFile(kMain, "radio.cpg");
    const Bytes image = doctest::FileImage(path);
    StartSim(image);

    SimDoc doc;
    doc.SetCurUUID(GetRadioModels()[1].guid);
    ASSERT_TRUE(doc.OnOpenDocument("COM1.tmpQelDevice")) << ::testing::PrintToString(boxes.Texts());
    ASSERT_EQ(Text(doc, 7433), "Внешн. управление 2");
    ASSERT_TRUE(Choose(doc, 7433, "Выс./низк. мощность"));
    boxes.shown.clear();
    boxes.responder = [](const win::MessageBoxRequest&) { return IDOK; };
    ASSERT_TRUE(doc.OnQelWriteDevice()) << ::testing::PrintToString(boxes.Texts());
    Bytes expected = CnvPattern(true);
    expected[10] = 11;
    EXPECT_EQ(BlockEntry(sim->Image(), kCnvBlock), expected);
    EXPECT_EQ(BlockEntry(sim->Image(), kLtrBlock), LtrPattern(true));
}

}} // namespace
