// The portable button blocks (2,3) and (2,2) in whole documents: codeplugs
// opened from files and read from a simulated radio, saved and written back;
// what a press shows after the load, what it packs, and the one report of
// the presses the model could not keep.
#include "tests/document/doc_fixture.h"
#include "tests/document/roads_fixture.h"

#include "buttons/btn_block.h"
#include "buttons/btn_pairing.h"
#include "buttons/buttons.h"

#include <gmock/gmock.h>

#include <map>

namespace { namespace TAVIK_TEST_FILE {

using Bytes = std::vector<uint8_t>;
using ::testing::IsEmpty;

const CcgBlockID kTrack(1, 0), kRadCfg(1, 1), kLtrBlock(2, 2), kCnvBlock(2, 3);

// Model presets, as edits of a new codeplug's model properties.
void ConventionalPortable(Bytes&) {}
void JxWithDisplay(Bytes& image)
{
    image[91 + 1] |= 0x02;                                              // JX trunking
    image[91 + 2] = static_cast<uint8_t>((image[91 + 2] & 0xF0) | 1);   // display type 1
}
void FixedZone(Bytes& image) { image[91 + 8] |= 0x02; }
void FixedZoneJx(Bytes& image)
{
    image[91 + 1] |= 0x02;
    FixedZone(image);
}
void Aoba(Bytes& image) { image[91 + 8] |= 0x01; }

std::string Raw(std::initializer_list<int> bytes)
{
    std::string raw;
    for (int b : bytes)
        raw += static_cast<char>(b);
    return raw;
}

// A block layout of the packed block's shape without fields: it lets the
// image keep the block as it stands.
CcgBlockLayout* ShapeLayout(const CcgPackedBlock& block, const std::string& name)
{
    const unsigned key = block.GetBlockID().GetAbsoluteBitNum();
    if (block.GetDim() == BLOCK_DIM_TWO)
        return new CcgTwoDimBlockLayout(key, nullptr, block.GetBlockFmt(), block.GetUnitType(), 0,
                                        static_cast<unsigned char>(block.GetEntriesPerRow()),
                                        static_cast<unsigned short>(block.GetEntrySize()), name);
    return new CcgOneDimBlockLayout(key, nullptr, block.GetBlockFmt(), block.GetUnitType(), 0, block.GetEntrySize(),
                                    name);
}

// The image of a new codeplug with its read-write region holding the track
// data, the radio configuration and the given one-entry blocks.
Bytes ImageWith(const Bytes& identity, const std::map<CcgBlockID, std::string>& entries)
{
    CcgQelUp source;
    std::string error;
    EXPECT_TRUE(source.LoadImage(identity, error)) << error;
    std::map<CcgBlockID, std::unique_ptr<CcgPackedBlock>> blocks;
    const long total = static_cast<long>(identity.size());
    CcgCpLayout layout(1, 0, static_cast<int>(total), new CcgConfigLayout("test", 0, 0, 1), 2);
    auto* rw = new CcgRegionLayout(128, total - 1, CcgLayoutOptions(0), 0);
    for (const CcgBlockID& id : {kTrack, kRadCfg}) {
        Bytes bytes;
        EXPECT_TRUE(source.GetBlockBytes(id, bytes)) << id.ToString();
        auto block = CcgPackedBlock::FromImageBytes(bytes);
        if (!block)
            return {};
        rw->AddBlockLayout(ShapeLayout(*block, id.ToString()));
        blocks[id] = std::make_unique<CcgPackedBlock>(*block);
    }
    for (const auto& [id, raw] : entries) {
        auto* entry = new CcgEntryLayout;
        entry->AddField(1, new CcgNumFieldLayout(0, 8, 7));
        rw->AddBlockLayout(new CcgOneDimBlockLayout(id.GetAbsoluteBitNum(), entry, BLOCK_FMT_4, UNIT_TYPE_BYTES, 0,
                                                    static_cast<unsigned>(raw.size()), id.ToString()));
    }
    layout.AddReadWriteRegionLayout(rw);
    for (const auto& [id, raw] : entries) {
        blocks[id] = std::make_unique<CcgPackedBlock>(*layout.GetBlockLayout(id));
        blocks[id]->AddEntry(&raw);
    }
    std::map<CcgBlockID, const CcgPackedBlock*> view;
    for (const auto& [id, b] : blocks)
        view[id] = b.get();
    Bytes image;
    EXPECT_TRUE(cgBuildImage(layout, view, image, error)) << error;
    std::copy(identity.begin(), identity.begin() + 128, image.begin());
    return image;
}

// The single entry of a block of an image; empty when the image lacks it.
std::string Entry(const Bytes& image, const CcgBlockID& id)
{
    CcgQelUp up;
    std::string error;
    EXPECT_TRUE(up.LoadImage(image, error)) << error;
    Bytes bytes;
    if (!up.GetBlockBytes(id, bytes))
        return {};
    const auto block = CcgPackedBlock::FromImageBytes(bytes);
    if (!block || block->GetCount() != 1)
        return "?";
    // The entry ends the block (after its header).
    const std::size_t size = block->GetEntrySizeInBytes();
    return std::string(reinterpret_cast<const char*>(bytes.data() + bytes.size() - size), size);
}

std::string Text(CTavikDoc& doc, Am_Slot_Key key)
{
    return doctest::Part(doc, static_cast<Am_Slot_Key>(key / 100 * 100)).Get_Object(key).Get(SLOT_VALUE).AsString();
}

Am_Object Field(CTavikDoc& doc, Am_Slot_Key key)
{
    return doctest::Part(doc, static_cast<Am_Slot_Key>(key / 100 * 100)).Get_Object(key);
}

struct Shown {
    Am_Slot_Key key;
    const char* text;
};

std::string Line(const char* group, const char* press, const char* text)
{
    return std::string(group) + " - " + press + ": \"" + text + "\"";
}

const char kCnv[] = "Конвенциональные кнопки";
const char kLtr[] = "Кнопки транкинга JX";

std::string Report(std::initializer_list<std::string> lines)
{
    std::string text = kBtnLoadReportHead;
    for (const std::string& line : lines)
        text += "\n" + line;
    return text;
}

// ---- A JX portable with a display, whose blocks hold functions the model
// offers, functions it does not and codes that name none.
const std::string kJxCnvEntry = Raw({4, 62, 0, 5, 6, 13, 14, 19, 11, 0, 0, 46, 0, 0, 0});
const std::string kJxLtrEntry = Raw({4, 53, 11, 19, 6, 53, 10, 25, 24, 0, 11, 24, 0, 72, 53});
// What comes back: every press as it was, those that show another function
// too, but for the conventional front presses that do not apply without a
// keypad, which are written as 0. A JX press is written as its field holds
// it, applying or not, so its code that names no function stays as read.
const std::string kJxCnvSaved = Raw({4, 62, 0, 5, 6, 13, 14, 19, 11, 0, 0, 0, 0, 0, 0});
const std::string kJxLtrSaved = Raw({4, 53, 11, 19, 6, 53, 10, 25, 24, 0, 11, 24, 0, 72, 53});
const Shown kJxShown[] = {
    {4401, "Выбор канала (непрерывн.)"},
    {4402, "Индикатор аккумулятора"},   // "Кнопка AutoKey для баз. канала" is not offered
    {4403, "Не назначено"},
    {4404, "Мониторинг"},
    {4405, "Непрерывный мониторинг"},
    {4406, "Ретранслятор/прямая связь"},
    {4407, "Перекл. между выс./норм. ШП"},
    {4408, "Не назначено"},             // "Сканирование всех групп": no conventional list has it
    {4409, "Выс./низк. мощность"},
    {4412, "Не назначено"},             // code 46 names no function
    {4501, "Выбор канала (непрерывн.)"},
    {4502, "Зона"},
    {4503, "Выс./низк. мощность"},
    {4504, "Сканирование всех групп"},
    {4505, "Не назначено"},             // "Непрерывный мониторинг" is not offered on a JX side button
    {4506, "Сканирование вкл./выкл."},  // pulled by the long press's "Удаление мешающего канала"
    {4507, "Удаление мешающего канала"},
    {4508, "Не назначено"},             // code 25 names no function
    {4509, "Свет. индикация"},
    {4511, "Выс./низк. мощность"},      // a JX front press that does not apply keeps its function
    {4512, "Свет. индикация"},
    {4514, "Не назначено"},             // code 72 is beyond the table
    {4515, "Зона"},
};
const std::string kJxReport =
    Report({Line(kCnv, "Верхняя кнопка - коротк. нажатие", "Индикатор аккумулятора"),
            Line(kCnv, "Боковая кнопка 3 - коротк. нажатие", "Не назначено"),
            Line(kCnv, "Передн. кнопка 2 - коротк. нажатие", "Не назначено"),
            Line(kLtr, "Боковая кнопка 1 - длит. нажатие", "Не назначено"),
            Line(kLtr, "Боковая кнопка 2 - коротк. нажатие", "Сканирование вкл./выкл."),
            Line(kLtr, "Боковая кнопка 3 - коротк. нажатие", "Не назначено"),
            Line(kLtr, "Передн. кнопка 3 - коротк. нажатие", "Не назначено")});

class BtnBlockTest : public ::testing::Test {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }

    // A codeplug file of the preset with the given blocks.
    std::string File(const std::string& name, void (*preset)(Bytes&), const std::map<CcgBlockID, std::string>& blocks)
    {
        const std::string path = folder.File(name);
        doctest::MakeCodeplugFile(path);
        doctest::EditFileImage(path, [&](Bytes& image) {
            image = ImageWith(image, blocks);
            preset(image);
        });
        return path;
    }

    Bytes Saved(CTavikDoc& doc, const std::string& name)
    {
        const std::string path = folder.File(name);
        EXPECT_TRUE(doc.OnSaveDocument(path.c_str())) << ::testing::PrintToString(boxes.Texts());
        return doctest::FileImage(path);
    }

    void ExpectShown(CTavikDoc& doc, const Shown* begin, const Shown* end)
    {
        for (const Shown* s = begin; s != end; ++s)
            EXPECT_EQ(Text(doc, s->key), s->text) << s->key;
    }

    win::ScopedRecordingMessageBoxes boxes;
    doctest::TempFolder folder;
};

class CnvBtnBlock : public BtnBlockTest {};
class LtrBtnBlock : public BtnBlockTest {};

// Both blocks are laid out alike: one 15-byte entry, the knob and the
// fourteen presses one byte each, in byte order.
TEST_F(CnvBtnBlock, BothBlocksHaveTheSameFifteenByteLayout)
{
    auto doc = doctest::NewDocument(GetRadioModels()[0].guid);
    doc->MakeContextCurrent();
    const unsigned keys[] = {9284, 9282, 9283, 9186, 9187, 9188, 9189, 9190,
                             9191, 9280, 9091, 9281, 9101, 9184, 9102};
    for (const CcgBlockID& id : {kCnvBlock, kLtrBlock}) {
        std::unique_ptr<CcgBlockLayout> layout(doc->BuildBlockLayout(id, 1, 0, 0));
        ASSERT_NE(layout, nullptr) << id.ToString();
        EXPECT_EQ(layout->GetDim(), BLOCK_DIM_ONE);
        EXPECT_EQ(layout->GetEntrySize(), 15u);
        EXPECT_EQ(layout->GetName(), id == kCnvBlock ? kCnv : kLtr);
        const CcgEntryLayout* entry = layout->GetEntryLayout();
        ASSERT_EQ(entry->GetCount(), 15u);
        for (unsigned byte = 0; byte < 15; ++byte) {
            EXPECT_EQ(entry->GetKeyAt(byte), keys[byte]) << byte;
            const auto* field = dynamic_cast<const CcgNumFieldLayout*>(entry->GetFieldAt(byte));
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->GetByteOffset(), byte);
            EXPECT_EQ(field->GetLengthInBits(), 8u);
            EXPECT_EQ(field->GetBitNumber(), 7u);
        }
    }
    EXPECT_THAT(boxes.Texts(), IsEmpty());
}

// A new portable codeplug writes its default functions: the fronts do not
// apply without a keypad (0); no JX block on a radio without JX.
TEST_F(CnvBtnBlock, ANewCodeplugWritesItsDefaults)
{
    auto doc = doctest::NewDocument(GetRadioModels()[0].guid);
    const Bytes image = Saved(*doc, "new.cpg");
    EXPECT_EQ(Entry(image, kCnvBlock), Raw({1, 8, 0, 5, 6, 14, 0, 7, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Entry(image, kLtrBlock), "");
    EXPECT_THAT(boxes.Texts(), IsEmpty());
}

// Opened from a file: every press the model offers shows and saves the
// radio's function; the others show their default, are reported once and
// save the stored code; the saved file opens again with the same report and
// saves the same bytes.
TEST_F(CnvBtnBlock, AnOpenedCodeplugShowsTheRadiosFunctionsAndSavesThemBack)
{
    const std::string path = File("jx.cpg", JxWithDisplay, {{kCnvBlock, kJxCnvEntry}, {kLtrBlock, kJxLtrEntry}});
    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kJxReport});
    ExpectShown(doc, std::begin(kJxShown), std::end(kJxShown));

    boxes.shown.clear();
    const Bytes saved = Saved(doc, "saved.cpg");
    EXPECT_EQ(Entry(saved, kCnvBlock), kJxCnvSaved);
    EXPECT_EQ(Entry(saved, kLtrBlock), kJxLtrSaved);
    EXPECT_THAT(boxes.Texts(), IsEmpty());

    // The conventional front presses now hold 0, which they show; the
    // others are as before.
    CTavikDoc again;
    ASSERT_TRUE(again.OnOpenDocument(folder.File("saved.cpg").c_str()));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{Report(
                                 {Line(kCnv, "Верхняя кнопка - коротк. нажатие", "Индикатор аккумулятора"),
                                  Line(kCnv, "Боковая кнопка 3 - коротк. нажатие", "Не назначено"),
                                  Line(kLtr, "Боковая кнопка 1 - длит. нажатие", "Не назначено"),
                                  Line(kLtr, "Боковая кнопка 2 - коротк. нажатие", "Сканирование вкл./выкл."),
                                  Line(kLtr, "Боковая кнопка 3 - коротк. нажатие", "Не назначено"),
                                  Line(kLtr, "Передн. кнопка 3 - коротк. нажатие", "Не назначено")})});
    ExpectShown(again, std::begin(kJxShown), std::end(kJxShown));
    const Bytes twice = Saved(again, "twice.cpg");
    EXPECT_EQ(Entry(twice, kCnvBlock), kJxCnvSaved);
    EXPECT_EQ(Entry(twice, kLtrBlock), kJxLtrSaved);
}

// The knob fields used to keep their defaults through an open, and a
// fixed-zone radio's codeplug was then refused at save because its two knobs
// did not match. Each preset opens, saves and keeps its knob bytes.
TEST_F(CnvBtnBlock, AnOpenedFixedZoneCodeplugSavesAndKeepsItsKnobs)
{
    struct Case {
        const char* name;
        void (*preset)(Bytes&);
        std::map<CcgBlockID, std::string> blocks;
    };
    const Case cases[] = {
        {"JX, both knobs on the channel", FixedZoneJx,
         {{kCnvBlock, Raw({1, 8, 0, 5, 6, 14, 0, 7, 0, 0, 0, 0, 0, 0, 0})},
          {kLtrBlock, Raw({1, 7, 0, 19, 0, 8, 0, 3, 4, 0, 0, 0, 0, 0, 0})}}},
        {"JX, both knobs on the zone", FixedZoneJx,
         {{kCnvBlock, Raw({3, 8, 0, 5, 6, 14, 0, 7, 0, 0, 0, 0, 0, 0, 0})},
          {kLtrBlock, Raw({3, 7, 0, 19, 0, 8, 0, 3, 4, 0, 0, 0, 0, 0, 0})}}},
        {"conventional, knob on the channel", FixedZone,
         {{kCnvBlock, Raw({1, 11, 0, 5, 6, 14, 0, 7, 0, 0, 0, 0, 0, 0, 0})}}},
        {"conventional, knob on the zone", FixedZone,
         {{kCnvBlock, Raw({3, 11, 0, 5, 6, 14, 0, 7, 0, 0, 0, 0, 0, 0, 0})}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        const std::string path = File("fixed" + std::to_string(n++) + ".cpg", c.preset, c.blocks);
        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        doc.MakeContextCurrent();
        ASSERT_NE(CurrentModelCaps().fixedZoneCapable, 0);
        const std::string name = "saved" + std::to_string(n) + ".cpg";
        const Bytes saved = Saved(doc, name);
        for (const auto& [id, entry] : c.blocks)
            EXPECT_EQ(Entry(saved, id), entry) << id.ToString();
        // Opened again and saved: the same.
        CTavikDoc again;
        ASSERT_TRUE(again.OnOpenDocument(folder.File(name).c_str()));
        const Bytes twice = Saved(again, "again" + std::to_string(n) + ".cpg");
        for (const auto& [id, entry] : c.blocks)
            EXPECT_EQ(Entry(twice, id), entry) << id.ToString();
        EXPECT_THAT(boxes.Texts(), IsEmpty());
    }
}

// What a press packs when it does not apply, has nothing selected, or
// carries a function with a code: a conventional press that does not apply
// packs 0, a JX press its function (an AOBA radio's side button 3).
TEST_F(CnvBtnBlock, PressesThatDoNotApplyOrHaveNoSelection)
{
    const std::string path = File("aoba.cpg", Aoba, {{kCnvBlock, Raw({1, 8, 0, 5, 6, 14, 0, 24, 24, 0, 0, 0, 0, 0, 0})}});
    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    EXPECT_FALSE(Field(doc, 4408).Get(SLOT_APPLICABLE).AsBool());
    EXPECT_EQ(Text(doc, 4408), "Свет. индикация");
    // A press left without a selection.
    Field(doc, 4406).Set(SLOT_LIST_INDEX, 0);
    const Bytes saved = Saved(doc, "saved.cpg");
    EXPECT_EQ(Entry(saved, kCnvBlock), Raw({1, 8, 0, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// A knob code outside 1-4 shows as the knob's default, is reported and goes
// back as read.
TEST_F(CnvBtnBlock, AKnobCodeOutsideItsRangeShowsTheDefaultAndIsKept)
{
    const std::string path =
        File("knob.cpg", ConventionalPortable, {{kCnvBlock, Raw({9, 8, 0, 5, 6, 14, 0, 7, 0, 0, 0, 0, 0, 0, 0})}});
    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{Report({Line(kCnv, "Поворотная ручка", "Выбр. канал (фиксир.)")})});
    EXPECT_EQ(Text(doc, 4401), "Выбр. канал (фиксир.)");
    boxes.shown.clear();
    EXPECT_EQ(Entry(Saved(doc, "saved.cpg"), kCnvBlock), Raw({9, 8, 0, 5, 6, 14, 0, 7, 0, 0, 0, 0, 0, 0, 0}));
}

// The texts a load leaves are the document's: used once, by its own
// formulas and its own after-open step, and gone after it. A later list
// rebuild, a new codeplug made afterwards, or another document never sees
// them.
TEST_F(CnvBtnBlock, WhatALoadLeavesIsUsedOnceByItsOwnDocument)
{
    const std::string path = File("jx.cpg", JxWithDisplay, {{kCnvBlock, kJxCnvEntry}, {kLtrBlock, kJxLtrEntry}});
    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    doc.MakeContextCurrent();
    for (Am_Slot_Key key = 4402; key <= 4415; ++key) {
        EXPECT_EQ(GetBtnUnpackedText(Field(doc, key)), "") << key;
        EXPECT_EQ(GetBtnUnpackedText(Field(doc, static_cast<Am_Slot_Key>(key + 100))), "") << key + 100;
    }
    // The lists are rebuilt (another display type): the selections stay.
    doctest::Part(doc, MDF_PART).Get_Object(MDF_DISPLAY).Set(SLOT_LIST_INDEX, 3);
    ExpectShown(doc, std::begin(kJxShown) + 1, std::end(kJxShown));

    // A new codeplug in the same document, and one in another document.
    const Shown defaults[] = {{4402, "Индикатор аккумулятора"}, {4404, "Мониторинг"},
                              {4408, "Настройка громкости"},    {4502, "Настройка громкости"},
                              {4504, "Быстрый набор (память)"}, {4515, "Не назначено"}};
    auto other = doctest::NewDocument(GetRadioModels()[2].guid);
    ExpectShown(*other, std::begin(defaults), std::end(defaults));
    doc.SetCurUUID(GetRadioModels()[0].guid);
    ASSERT_TRUE(doc.OnNewDocument());
    ExpectShown(doc, std::begin(defaults), std::end(defaults));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kJxReport});
}

// An unpack that no after-open step follows (an import, direction 7)
// settles at once: the presses show the loaded functions and no text is left
// for a later list rebuild to pick up.
TEST_F(CnvBtnBlock, AnUnpackWithoutTheAfterOpenStepSettlesAtOnce)
{
    const std::string path = File("jx.cpg", JxWithDisplay, {{kCnvBlock, kJxCnvEntry}, {kLtrBlock, kJxLtrEntry}});
    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    doc.MakeContextCurrent();
    Field(doc, 4406).Set(SLOT_LIST_INDEX, 1);
    Field(doc, 4409).Set(SLOT_LIST_INDEX, 1);
    boxes.shown.clear();
    ASSERT_NE(doc.TransferBlock(kCnvBlock, nullptr, UDC_UNPACK_7, 0, 0, nullptr), 0);
    EXPECT_EQ(Text(doc, 4406), "Ретранслятор/прямая связь");
    EXPECT_EQ(Text(doc, 4409), "Выс./низк. мощность");
    for (Am_Slot_Key key = 4402; key <= 4415; ++key)
        EXPECT_EQ(GetBtnUnpackedText(Field(doc, key)), "") << key;
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{Report({Line(kCnv, "Верхняя кнопка - коротк. нажатие", "Индикатор аккумулятора"),
                                               Line(kCnv, "Боковая кнопка 3 - коротк. нажатие", "Не назначено"),
                                               Line(kCnv, "Передн. кнопка 2 - коротк. нажатие", "Не назначено")})});
}

// The check warns while a codeplug is saved, and the press is saved with its
// function; measuring the free share of the codeplug shows nothing.
TEST_F(CnvBtnBlock, TheCheckWarnsAtSaveButNotWhenTheFreeShareIsMeasured)
{
    auto doc = doctest::NewDocument(GetRadioModels()[0].guid);
    doc->MakeContextCurrent();
    const Am_Object press = Field(*doc, 4402);
    press.Set(SLOT_LIST_INDEX, SetListIndexFromValue(press.Get(SLOT_CHOICE_LIST).AsList(), "Функц. плата вкл./выкл."));
    ASSERT_EQ(Text(*doc, 4402), "Функц. плата вкл./выкл.");
    boxes.shown.clear();
    EXPECT_GT(doc->GetFreeSpacePercent(), 0);
    EXPECT_THAT(boxes.Texts(), IsEmpty());
    const Bytes saved = Saved(*doc, "board.cpg");
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"В Конвенциональн. Верхняя кнопка (коротк. нажатие), Функц. плата "
                                                      "вкл./выкл. выбрано, но Функц. плата не задана.  "});
    EXPECT_EQ(Entry(saved, kCnvBlock).substr(0, 3), Raw({1, 15, 0}));
}

// Read from a radio and written back: the same as a file.
class LtrBtnRadio : public roadstest::SimRadioTest {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }

    // A document whose write road goes straight to packing and writing.
    class WritingDoc : public CTavikDoc {
    public:
        int CheckBeforeDeviceWrite(int, int, int, int, CcgQelUp*, unsigned char&, unsigned char&,
                                   const std::vector<uint8_t>*) override
        {
            return 1;
        }
        int VerifyDeviceIdentity(int, int, std::string, int) override { return 0; }
        int UpdateDbAfterDeviceRead(int, int) override { return 1; }
    };

    win::ScopedRecordingMessageBoxes boxes;
    doctest::TempFolder folder;
};

TEST_F(LtrBtnRadio, ARadioReadThenWrittenGetsItsFunctionsBack)
{
    const std::string path = folder.File("radio.cpg");
    doctest::MakeCodeplugFile(path);
    Bytes image;
    doctest::EditFileImage(path, [&](Bytes& bytes) {
        bytes = ImageWith(bytes, {{kCnvBlock, kJxCnvEntry}, {kLtrBlock, kJxLtrEntry}});
        JxWithDisplay(bytes);
    });
    image = doctest::FileImage(path);
    StartSim(image);
    WritingDoc doc;
    doc.SetCurUUID(GetRadioModels()[0].guid);
    ASSERT_TRUE(doc.OnOpenDocument("COM1.tmpQelDevice"));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kJxReport});
    for (const Shown& s : kJxShown)
        EXPECT_EQ(Text(doc, s.key), s.text) << s.key;

    boxes.shown.clear();
    ASSERT_TRUE(doc.OnQelWriteDevice()) << ::testing::PrintToString(boxes.Texts());
    EXPECT_EQ(Entry(sim->Image(), kCnvBlock), kJxCnvSaved);
    EXPECT_EQ(Entry(sim->Image(), kLtrBlock), kJxLtrSaved);
    EXPECT_THAT(boxes.Texts(), IsEmpty());
}

// The function code tables through the block's own conversions: a text
// packs to its code and a code loads as its text, in both modes; the codes
// that name no function load as no text.
TEST_F(LtrBtnBlock, CodesAndTextsConvertBothWays)
{
    auto doc = doctest::NewDocument(GetRadioModels()[0].guid);
    doc->MakeContextCurrent();
    const struct {
        const char* text;
        int code;
    } pairs[] = {
        {"Не назначено", 0},
        {"Экстр. режим выкл.", 2},
        {"Удаление из  голос. памяти", 23},
        {"Свет. индикация", 24},
        {"Предыдущ. канал/группа или зона", 45},
        {"Зона", 53},
        {"Кнопка AutoKey для баз. канала", 62},
        {"Быстрый Rindo", 71},
    };
    for (const auto& p : pairs) {
        for (Am_Slot_Key part : {CNVBTN_OBJ, LTRBTN_OBJ}) {
            EXPECT_EQ(BtnCode(part, p.text), p.code) << p.text;
            EXPECT_EQ(DecodeBtnPress(part, 9282, p.code), p.text) << p.code;
        }
    }
    EXPECT_EQ(DecodeBtnPress(LTRBTN_OBJ, 9282, 56), "Вкл./выкл. ШП для сигналинга");
    EXPECT_EQ(DecodeBtnPress(CNVBTN_OBJ, 9282, 56), "");
    EXPECT_EQ(BtnCode(LTRBTN_OBJ, "Удаление из голос. памяти"), -1);   // one blank
    std::vector<int> empty;
    for (int c = 25; c <= 33; ++c)
        empty.push_back(c);
    for (int c = 36; c <= 44; ++c)
        empty.push_back(c);
    for (int c : {46, 47, 48, 49, 50, 51, 54, 55, 57, 58, 72, 100, 255})
        empty.push_back(c);
    for (int code : empty)
        for (Am_Slot_Key part : {CNVBTN_OBJ, LTRBTN_OBJ})
            EXPECT_EQ(DecodeBtnPress(part, 9281, code), "") << part << " " << code;
}

// On a listed Latin-American radio a front-2 short press whose code names
// no function loads as "Не назначено" (that byte only).
TEST_F(LtrBtnBlock, AListedLatinAmericanRadioNamesAnEmptyFront2ShortPress)
{
    auto doc = doctest::NewDocument(GetRadioModels()[0].guid);
    doc->MakeContextCurrent();
    ModelCaps caps = CurrentModelCaps();
    caps.regionId = 2;
    caps.modelNumber = ListedModelNumbers[0];
    caps.ltrCapable = 1;
    caps.displayType = 1;
    const ScopedCurrentModelCaps latAm(caps);
    ASSERT_TRUE(ModelIsListedLatAm());
    for (Am_Slot_Key part : {CNVBTN_OBJ, LTRBTN_OBJ}) {
        EXPECT_EQ(DecodeBtnPress(part, kBtnFront2ShortCgKey, 30), "Не назначено");
        EXPECT_EQ(DecodeBtnPress(part, 9101, 30), "");
        EXPECT_EQ(DecodeBtnPress(part, kBtnFront2ShortCgKey, 53), "Зона");
    }
}

}} // namespace
