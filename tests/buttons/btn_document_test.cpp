// The portable buttons in whole codeplug documents: a new codeplug made from
// the File menu, codeplugs opened from files, two documents side by side,
// each with its own lists and texts.
#include "tests/app/app_fixture.h"
#include "tests/document/doc_fixture.h"
#include "tests/buttons/mobbtn_fixture.h"

#include "buttons/btn_lists.h"

#include <gmock/gmock.h>

namespace { namespace TAVIK_TEST_FILE {

using Bytes = std::vector<uint8_t>;

// The part is found from the key itself: integer division drops the last two digits, so 4412 / 100
// * 100 gives 4400 and 4503 gives 4500. One helper therefore serves the conventional and the JX
// fields.
Am_Object Field(CTavikDoc& doc, Am_Slot_Key key)
{
    return doctest::Part(doc, static_cast<Am_Slot_Key>(key / 100 * 100)).Get_Object(key);
}
std::string Text(CTavikDoc& doc, Am_Slot_Key key) { return Field(doc, key).Get(SLOT_VALUE).AsString(); }
Am_Value_List Choices(CTavikDoc& doc, Am_Slot_Key key) { return Field(doc, key).Get(SLOT_CHOICE_LIST).AsList(); }

// Chooses a function on a press as its combo box does.
void Choose(CTavikDoc& doc, Am_Slot_Key key, const std::string& text)
{
    // The position counts from 1 and is -1 when the text is missing, so anything above 0 is a hit.
    // A failed ASSERT in this helper returns only from the helper; the calling test goes on to its
    // next line.
    const int position = SetListIndexFromValue(Choices(doc, key), text);
    ASSERT_GT(position, 0) << key << " does not offer the function";
    // Only this press's index is set. Whatever the other press of the button shows afterwards
    // comes from its own index formula, and that is what the callers check.
    Field(doc, key).Set(SLOT_LIST_INDEX, position);
}

// One expected row: a field key and the text its press or knob must show. Two tests walk the same
// table, one through the File menu and one for each radio model.
struct Shown {
    Am_Slot_Key key;
    const char* text;
};

// What a new portable codeplug shows once its formulas are attached.
const Shown kNewCodeplug[] = {
    {4401, "Выбр. канал (фиксир.)"},
    {4402, "Индикатор аккумулятора"},
    {4403, "Не назначено"},
    {4404, "Мониторинг"},
    {4405, "Непрерывный мониторинг"},
    {4406, "Перекл. между выс./норм. ШП"},
    {4407, "Не назначено"},
    {4408, "Настройка громкости"},
    {4409, "Не назначено"},
    {4410, "Не назначено"},
    {4412, "Не назначено"},
    {4415, "Не назначено"},
    {4501, "Выбор зоны (непрерывн.)"},
    {4502, "Настройка громкости"},
    {4503, "Не назначено"},
    {4504, "Быстрый набор (память)"},
    // The side buttons' first selections, paired by their formulas: a short
    // press taking the whole button gives way to the long press, and a
    // siren "on" without its "off" is dropped.
    {4506, "Не назначено"},
    {4507, "Индикатор аккумулятора"},
    {4508, "Не назначено"},
    {4509, "Не назначено"},
    {4510, "Не назначено"},
    {4512, "Удаление из  голос. памяти"},
    {4515, "Не назначено"},
};

class PortableBtnShell : public apptest::ShellTest {};

TEST_F(PortableBtnShell, ANewCodeplugFromTheFileMenuShowsTheDefaultsAndPairsPresses)
{
    ASSERT_TRUE(Start());
    CTavikDoc* doc = NewCodeplug();
    ASSERT_NE(doc, nullptr);
    // The capability record and the code tables are read through calls that take no document, so
    // the document under test has to be the current one before they are asked.
    doc->MakeContextCurrent();
    ASSERT_EQ(CurrentModelCaps().portable, 1);
    for (const Shown& s : kNewCodeplug)
        EXPECT_EQ(Text(*doc, s.key), s.text) << s.key;
    EXPECT_EQ(CnvBtnFcnCodeList().Length(), 72u);
    EXPECT_EQ(LtrBtnFcnCodeList().Length(), 72u);
    // A new codeplug has not been unpacked, so no text may be waiting for a formula on these
    // presses.
    for (Am_Slot_Key key : {4402, 4403, 4412, 4502, 4503, 4512})
        EXPECT_EQ(GetBtnUnpackedText(Field(*doc, key)), "") << key;

    // Each choice below is made on one press and checked on the other. Here the long press 4403
    // pulls the short press 4402 from the battery indicator to the scan switch.
    Choose(*doc, 4403, "Удаление мешающего канала");
    EXPECT_EQ(Text(*doc, 4402), "Сканирование вкл./выкл.");
    // Choosing what the short press already shows must not disturb its partner: the pair is stable
    // from either side.
    Choose(*doc, 4402, "Сканирование вкл./выкл.");
    EXPECT_EQ(Text(*doc, 4403), "Удаление мешающего канала");
    // Continuous monitoring on a long press brings plain monitoring to the short one, replacing
    // the squelch switch that 4406 showed in the new codeplug.
    Choose(*doc, 4407, "Непрерывный мониторинг");
    EXPECT_EQ(Text(*doc, 4406), "Мониторинг");
    // A function without a counterpart takes the button: the short press 4502 loses the volume
    // setting it had by default. The next choice tries the same from the short side, on front
    // button 3.
    Choose(*doc, 4503, "Зона");
    EXPECT_EQ(Text(*doc, 4502), "Не назначено");
    Choose(*doc, 4514, "Индикатор аккумулятора");
    EXPECT_EQ(Text(*doc, 4515), "Не назначено");
    EXPECT_THAT(boxes->Texts(), ::testing::IsEmpty());
}

// ---- Documents without the application

class PortableBtnDocument : public ::testing::Test {
protected:
    void SetUp() override { doctest::RegisterStringsOnce(); }

    // A codeplug file of a JX radio with a display, made from a new one.
    std::string JxFile(const std::string& name)
    {
        const std::string path = folder.File(name);
        doctest::MakeCodeplugFile(path);
        // The image is changed on disk before any document opens it, so the capabilities a test
        // sees have gone through the real open path and were not set by hand.
        doctest::EditFileImage(path, [](Bytes& image) {
            // The OR sets one bit and leaves the neighbouring properties in that byte as the new
            // codeplug wrote them.
            image[91 + 1] |= 0x02;                                           // JX trunking
            // The mask clears the low four bits and keeps the high four before the type is put in:
            // 0x35 would become 0x31.
            image[91 + 2] = static_cast<uint8_t>((image[91 + 2] & 0xF0) | 1);   // display type 1
        });
        return path;
    }

    // GoogleTest builds a new fixture object for each test, so the recorder and the folder live
    // exactly as long as one test.
    win::ScopedRecordingMessageBoxes boxes;
    doctest::TempFolder folder;
};

TEST_F(PortableBtnDocument, FrontButtonsApplyOnlyWithAKeypad)
{
    auto doc = doctest::NewDocument(GetRadioModels()[0].guid);
    // A new codeplug: the Popular ergotype, no keypad configured.
    for (Am_Slot_Key key : {4410, 4411, 4412, 4413, 4414, 4415, 4510, 4511, 4512, 4513, 4514, 4515})
        EXPECT_FALSE(Field(*doc, key).Get(SLOT_APPLICABLE).AsBool()) << key;
    // Knobs, top button and side buttons do not depend on the keypad and must stay applicable
    // while the front buttons are not.
    for (Am_Slot_Key key : {4401, 4402, 4405, 4409, 4501, 4503, 4506})
        EXPECT_TRUE(Field(*doc, key).Get(SLOT_APPLICABLE).AsBool()) << key;
    // The Preferred ergotype has one.
    doctest::Part(*doc, MDF_PART).Get_Object(MDF_ERGOTYPE).Set(SLOT_LIST_INDEX, 3);
    // The same document is asked again without being rebuilt: the applicable flags have to follow
    // the ergotype by formula.
    for (Am_Slot_Key key : {4410, 4411, 4412, 4413, 4414, 4415, 4510, 4511, 4512, 4513, 4514, 4515})
        EXPECT_TRUE(Field(*doc, key).Get(SLOT_APPLICABLE).AsBool()) << key;
    // Checked after the flag has been read in both states, so it also shows that the formula is
    // still attached by then.
    EXPECT_EQ(Field(*doc, 4412).Get_Constraint(SLOT_APPLICABLE).Name(), "keypadApplicable");
}

TEST_F(PortableBtnDocument, AnOpenedJxCodeplugOffersTheContinuousKnob)
{
    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(JxFile("jx.cpg").c_str()));
    doc.MakeContextCurrent();
    // This holds only if the trunking bit written by JxFile was decoded on open; without it the
    // shorter knob lists below would not be expected.
    ASSERT_TRUE(CurrentModelCaps().ltrCapable);
    const std::vector<std::string> continuous = {"Выбор канала (непрерывн.)", "Выбор зоны (непрерывн.)"};
    for (Am_Slot_Key knob : {4401, 4501}) {
        const Am_Value_List items = Choices(doc, knob);
        // Get_Nth counts from 0, unlike SLOT_LIST_INDEX, which counts from 1.
        EXPECT_EQ(std::vector<std::string>({items.Get_Nth(0).AsString(), items.Get_Nth(1).AsString()}), continuous);
        EXPECT_EQ(items.Length(), 2u);
        EXPECT_TRUE(Field(doc, knob).Get(SLOT_EDITABLE).AsBool());
    }
    EXPECT_EQ(Text(doc, 4501), "Выбор зоны (непрерывн.)");
    // A JX radio offers "Предыдущ. канал/группа или зона" on both front-2 short presses.
    const std::string previous = "Предыдущ. канал/группа или зона";
    EXPECT_GT(SetListIndexFromValue(Choices(doc, 4412), previous), 0);
    EXPECT_GT(SetListIndexFromValue(Choices(doc, 4512), previous), 0);
    // The order matters. The long press gets a function first, so that the following choice on the
    // short press has something to push out.
    Choose(doc, 4413, "Зона");
    Choose(doc, 4412, previous);
    EXPECT_EQ(Text(doc, 4413), "Не назначено");
}

// The code tables and the unpacked texts were program-wide: building or
// unpacking one codeplug changed them under another, whose next save wrote
// the wrong functions. Each document keeps its own.
TEST_F(PortableBtnDocument, TwoDocumentsKeepTheirOwnListsTablesAndTexts)
{
    auto plain = doctest::NewDocument(GetRadioModels()[0].guid);
    // The setters below name a key but no document and write to whichever document is current, so
    // this call has to come before them.
    plain->MakeContextCurrent();
    // An unpack of the first codeplug left texts for its formulas.
    SetCnvBtnUnpackedText(4402, "Зона");
    SetLtrBtnUnpackedText(4511, "Сканирование всех групп");
    SetCnvBtnUnpackedText(4406, "Свет. индикация");
    // Kept for comparison after two more documents have been created and one of them has been
    // current.
    const Am_Value_List plainCnvTable = CnvBtnFcnCodeList();
    // The siren "off" on the long press makes the short press 4404 show the siren "on". The other
    // documents must keep monitoring there, which makes a leak between documents visible.
    Choose(*plain, 4405, "Экстр. сирена выкл.");

    // A second codeplug, of a JX model, opened beside it; then a third, new.
    CTavikDoc jx;
    ASSERT_TRUE(jx.OnOpenDocument(JxFile("second.cpg").c_str()));
    auto another = doctest::NewDocument(GetRadioModels()[0].guid);

    // Creating the third document came after opening this one, so the JX codeplug is made current
    // explicitly before its texts and tables are read.
    jx.MakeContextCurrent();
    EXPECT_EQ(Choices(jx, 4401).Length(), 2u);
    EXPECT_EQ(CnvBtnUnpackedText(4402), "");
    EXPECT_EQ(LtrBtnUnpackedText(4511), "");
    EXPECT_EQ(CnvBtnUnpackedText(4406), "");
    EXPECT_EQ(Text(jx, 4404), "Мониторинг");
    EXPECT_EQ(CnvBtnFcnCodeList().Length(), 72u);
    EXPECT_EQ(LtrBtnFcnCodeList().Length(), 72u);

    plain->MakeContextCurrent();
    // Four knob choices here against two in the JX codeplug: the list still follows this
    // document's own model after the switch back.
    EXPECT_EQ(Choices(*plain, 4401).Length(), 4u);
    EXPECT_EQ(CnvBtnUnpackedText(4402), "Зона");
    EXPECT_EQ(LtrBtnUnpackedText(4511), "Сканирование всех групп");
    EXPECT_EQ(CnvBtnUnpackedText(4406), "Свет. индикация");
    EXPECT_EQ(CnvBtnFcnCodeList(), plainCnvTable);
    EXPECT_EQ(Text(*plain, 4404), "Экстр. сирена вкл.");
    EXPECT_EQ(Text(*plain, 4405), "Экстр. сирена выкл.");

    // The first codeplug's formulas consume its own texts, and only those.
    doctest::Part(*plain, MDF_PART).Get_Object(MDF_DISPLAY).Set(SLOT_LIST_INDEX, 2);
    EXPECT_EQ(Text(*plain, 4402), "Зона");
    EXPECT_EQ(CnvBtnUnpackedText(4402), "");
    EXPECT_EQ(Text(*plain, 4511), "Сканирование всех групп");
    EXPECT_EQ(LtrBtnUnpackedText(4511), "");
    // A stored text is used up press by press. The one for 4406 is still waiting, so taking the
    // others did not clear the whole store.
    EXPECT_EQ(CnvBtnUnpackedText(4406), "Свет. индикация");
    // The display change and the used texts belonged to the first document; here the same two
    // presses must still show their defaults.
    jx.MakeContextCurrent();
    EXPECT_EQ(Text(jx, 4402), "Индикатор аккумулятора");
    EXPECT_EQ(Text(jx, 4511), "Не назначено");
    another->MakeContextCurrent();
    EXPECT_EQ(Text(*another, 4404), "Мониторинг");
    EXPECT_EQ(Choices(*another, 4401).Length(), 4u);
}

TEST_F(PortableBtnDocument, AMobileCodeplugHasNoPortableButtonObjects)
{
    const std::string path = folder.File("mobile.cpg");
    ASSERT_TRUE(mobbtntest::NewMobileDocument(mobbtntest::kPlain)->OnSaveDocument(path.c_str()));
    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    doc.MakeContextCurrent();
    ASSERT_EQ(CurrentModelCaps().portable, 0);
    for (Am_Slot_Key part : {CNVBTN_OBJ, LTRBTN_OBJ}) {
        // The part keys may be empty or hold some other object in a mobile codeplug, and both are
        // accepted. Valid is tested first, so the name is read only from a real object.
        const Am_Object object = doctest::Part(doc, part);
        EXPECT_FALSE(object.Valid() && (object.Get_Name() == "CnvBtn" || object.Get_Name() == "LtrBtn")) << part;
    }
    // Without portable buttons the code table is empty, and looking up a code in it gives an empty
    // text.
    EXPECT_EQ(CnvBtnFcnCodeList().Length(), 0u);
    EXPECT_EQ(LtrBtnFcnCodeText(53), "");
}


// Every model's new codeplug is a portable one with both button objects.
TEST_F(PortableBtnDocument, EveryModelsNewCodeplugHasBothButtonObjects)
{
    for (int m = 0; m < kRadioModelCount; ++m) {
        SCOPED_TRACE(GetRadioModels()[m].name);
        auto doc = doctest::NewDocument(GetRadioModels()[m].guid);
        EXPECT_EQ(doctest::Part(*doc, CNVBTN_OBJ).Get_Name(), "CnvBtn");
        EXPECT_EQ(doctest::Part(*doc, LTRBTN_OBJ).Get_Name(), "LtrBtn");
        for (const Shown& s : kNewCodeplug)
            EXPECT_EQ(Text(*doc, s.key), s.text) << s.key;
        // The pairing is tried once for each model as well: side button 3 goes from the volume
        // setting to the siren "on" when its long press takes the "off".
        Choose(*doc, 4409, "Экстр. сирена выкл.");
        EXPECT_EQ(Text(*doc, 4408), "Экстр. сирена вкл.");
    }
    EXPECT_THAT(boxes.Texts(), ::testing::IsEmpty());
}

// Codeplugs of each radio shape, opened: the model properties decoded from
// the image choose the knob lists, side button 3 and the offered functions.
TEST_F(PortableBtnDocument, OpenedCodeplugsOfEachShapeGetTheirButtons)
{
    struct Shape {
        const char* name;
        // Changes the image bytes before opening; null leaves the file as MakeCodeplugFile wrote
        // it.
        std::function<void(Bytes&)> edit;
        bool portable;
        std::size_t knobItems;
        bool sideButton3;
        bool emergencyOnTop;
    };
    const Shape shapes[] = {
        {"conventional portable", nullptr, true, 4, true, false},
        {"JX portable with a display",
         [](Bytes& image) {
             image[91 + 1] |= 0x02;
             image[91 + 2] = static_cast<uint8_t>((image[91 + 2] & 0xF0) | 1);
         },
         true, 2, true, false},
        {"fixed-zone portable", [](Bytes& image) { image[91 + 8] |= 0x02; }, true, 2, true, false},
        {"AOBA portable with an encoding emergency mode",
         [](Bytes& image) {
             image[91 + 8] |= 0x01;
             // The two low bits are cleared before the mode is written, so the old mode cannot mix
             // with the new one: 0x07 becomes 0x06.
             image[91 + 5] = static_cast<uint8_t>((image[91 + 5] & 0xFC) | 2);
         },
         true, 4, false, true},
    };
    int n = 0;
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const std::string path = folder.File("shape" + std::to_string(n++) + ".cpg");
        // Each shape starts from a fresh file under its own number, so the edits of one shape
        // never add up with those of another.
        doctest::MakeCodeplugFile(path);
        if (shape.edit)
            doctest::EditFileImage(path, shape.edit);
        CTavikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        doc.MakeContextCurrent();
        ASSERT_EQ(CurrentModelCaps().portable != 0, shape.portable);
        if (!shape.portable) {
            EXPECT_NE(doctest::Part(doc, CNVBTN_OBJ).Get_Name(), "CnvBtn");
            continue;
        }
        EXPECT_EQ(Choices(doc, 4401).Length(), shape.knobItems);
        EXPECT_EQ(Choices(doc, 4501).Length(), shape.knobItems);
        for (Am_Slot_Key key : {4408, 4409, 4508, 4509})
            EXPECT_EQ(Field(doc, key).Get(SLOT_APPLICABLE).AsBool(), shape.sideButton3) << key;
        // A missing text gives -1, so the comparison turns the position into a yes or no that can
        // be set against the expected flag.
        EXPECT_EQ(SetListIndexFromValue(Choices(doc, 4403), "Экстр. режим выкл.") > 0, shape.emergencyOnTop);
        EXPECT_EQ(SetListIndexFromValue(Choices(doc, 4503), "Экстр. режим выкл.") > 0, shape.emergencyOnTop);
        EXPECT_EQ(CnvBtnFcnCodeList().Length(), 72u);
        EXPECT_EQ(LtrBtnFcnCodeList().Length(), 72u);
        for (Am_Slot_Key key = 4402; key <= 4415; ++key) {
            // Indexes count from 1, so a press that shows something valid lies between 1 and the
            // list length. The loop covers both presses of all seven conventional buttons.
            const int index = Field(doc, key).Get(SLOT_LIST_INDEX).AsInt();
            EXPECT_GE(index, 1) << key;
            EXPECT_LE(index, static_cast<int>(Choices(doc, key).Length())) << key;
        }
    }
}


TEST_F(PortableBtnDocument, TheDocumentAttachesTheNamedPressFormulas)
{
    auto doc = doctest::NewDocument(GetRadioModels()[0].guid);
    struct Button {
        const char* word;
        Am_Slot_Key shortKey;
    };
    // Only the short press key is listed; the long press is the next key. The word is built into
    // the formula names, so "TopBtn" with 4402 expects "TopBtnShortPressCreateList" there and
    // "TopBtnLongPressCreateList" on 4403.
    const Button buttons[] = {
        {"TopBtn", 4402},       {"SideBtn1", 4404},     {"SideBtn2", 4406},     {"SideBtn3", 4408},
        {"FrontBtn1", 4410},    {"FrontBtn2", 4412},    {"FrontBtn3", 4414},    {"TopLtrBtn", 4502},
        {"FrontLtrBtn1", 4510}, {"FrontLtrBtn2", 4512}, {"FrontLtrBtn3", 4514}, {"SideLtrBtn1", 4504},
        {"SideLtrBtn2", 4506},  {"SideLtrBtn3", 4508},
    };
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.word);
        const std::string word = b.word;
        const Am_Object shortField = Field(*doc, b.shortKey);
        const Am_Object longField = Field(*doc, static_cast<Am_Slot_Key>(b.shortKey + 1));
        EXPECT_EQ(shortField.Get_Constraint(SLOT_CHOICE_LIST).Name(), word + "ShortPressCreateList");
        EXPECT_EQ(longField.Get_Constraint(SLOT_CHOICE_LIST).Name(), word + "LongPressCreateList");
        EXPECT_EQ(shortField.Get_Constraint(SLOT_LIST_INDEX).Name(), "get" + word + "ShortPressIndexFromLongPress");
        EXPECT_EQ(longField.Get_Constraint(SLOT_LIST_INDEX).Name(), "get" + word + "LongPressIndexFromShortPress");
        // A choice leaves the formulas in place.
        for (const Am_Object& field : {shortField, longField}) {
            // In single-constraint mode, setting a slot would remove its formula. With the mode
            // off, a user's choice can overwrite the index while the formula stays to answer the
            // next change of the other press.
            EXPECT_FALSE(field.Get_Single_Constraint_Mode(SLOT_CHOICE_LIST));
            EXPECT_FALSE(field.Get_Single_Constraint_Mode(SLOT_LIST_INDEX));
        }
    }
    // The knobs carry none.
    for (Am_Slot_Key key : {4401, 4501})
        EXPECT_FALSE(Field(*doc, key).Get_Constraint(SLOT_CHOICE_LIST).Valid()) << key;
}

}} // namespace
