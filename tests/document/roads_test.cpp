// The codeplug document's roads: a new codeplug of every model family saved
// and opened again with the same identity, the image as long as its size
// field, images refused for their version or their language set before
// anything changes, one context per document, and the warnings of a save.
#include "tests/document/doc_fixture.h"
#include "tests/win/replace_targets.h"

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sys/stat.h>


namespace { namespace TAVIK_TEST_FILE {

using namespace doctest;
using ::testing::Contains;
using ::testing::Not;

// Every field of the model properties and the radio information as text
// (list fields with their index).
std::map<Am_Slot_Key, std::string> Identity(CTavikDoc& doc)
{
    std::map<Am_Slot_Key, std::string> fields;
    for (Am_Slot_Key part : {MDF_PART, RADINFO_PART}) {
        const Am_Object object = Part(doc, part);
        for (Am_Slot_Key key : object.Get_Part_Keys()) {
            const Am_Object field = object.Get_Object(key);
            std::string text = field.Get(SLOT_VALUE).AsString();
            if (CDbListInfo::Is(field))
                text += " #" + std::to_string(field.Get(SLOT_LIST_INDEX).AsInt());
            fields[key] = text;
        }
    }
    return fields;
}

// A moment of the local clock, to the minute.
SYSTEMTIME Moment(WORD year, WORD month, WORD day, WORD hour, WORD minute)
{
    SYSTEMTIME moment{};
    moment.wYear = year;
    moment.wMonth = month;
    moment.wDay = day;
    moment.wHour = hour;
    moment.wMinute = minute;
    return moment;
}

class DocRoads : public ::testing::Test {
protected:
    void SetUp() override { RegisterStringsOnce(); }
    win::ScopedRecordingMessageBoxes boxes;
    TempFolder folder;
};

TEST_F(DocRoads, ConstructionPutsTheDefaults)
{
    CTavikDoc doc;
    const ModelCaps& caps = doc.GetModelCaps();
    EXPECT_EQ(caps.origCpVer, 1);
    EXPECT_EQ(caps.maxCnvPers, 16);
    EXPECT_EQ(caps.maxLtrPers, 15);
    EXPECT_EQ(caps.displayType, 1);
    EXPECT_EQ(caps.ergoType, 1);
    EXPECT_EQ(caps.portable, 1);
    EXPECT_EQ(caps.micKeypadCfg, 2);
    EXPECT_EQ(caps.maxCallStackEntries, 15);
    EXPECT_EQ(caps.radioFeFlag, 0);
    EXPECT_EQ(doc.GetDocState().roRegionSize, 128);
    EXPECT_EQ(doc.GetDocState().rwRegionSize, 8000);
    EXPECT_EQ(doc.GetDocState().codeplugTotalSize, 8128);
    EXPECT_EQ(doc.GetDocFlags().zuv, 0);
    EXPECT_EQ(doc.GetDocFlags().conventional, 0);
}

TEST_F(DocRoads, NewCodeplugOfEveryFamilyOpensWithTheSameIdentity)
{
    for (int m = 0; m < kRadioModelCount; ++m) {
        const GUID& model = GetRadioModels()[m].guid;
        auto doc = NewDocument(model);
        Part(*doc, RADINFO_PART).Get_Object(RADINFO_SERIAL).Set(SLOT_VALUE, Am_Value("492TKD0001"));
        Part(*doc, MDF_PART).Get_Object(MDF_MAX_ZONES).Set(SLOT_VALUE, 99);
        const std::string path = folder.File("family" + std::to_string(m) + ".cpg");
        ASSERT_TRUE(doc->OnSaveDocument(path.c_str())) << m;

        CTavikDoc opened;
        ASSERT_TRUE(opened.OnOpenDocument(path.c_str())) << m;
        EXPECT_EQ(opened.GetCurUUID(), model);
        const auto saved = Identity(*doc);
        EXPECT_EQ(saved.size(), 35u + 37u);
        EXPECT_EQ(Identity(opened), saved) << m;
        EXPECT_EQ(FieldValue(opened, RADINFO_PART, RADINFO_SERIAL).AsString(), "492TKD0001");
        EXPECT_EQ(FieldValue(opened, MDF_PART, MDF_MAX_ZONES).AsInt(), 99);
        EXPECT_EQ(opened.GetDocState().openInProgress, 0);
        EXPECT_EQ(opened.GetDocState().dbJustCreated, 0);
    }
}

TEST_F(DocRoads, NewCodeplugImageIsAsLongAsItsSizeField)
{
    const std::string path = folder.File("new.cpg");
    MakeCodeplugFile(path);
    const std::vector<uint8_t> image = FileImage(path);
    ASSERT_EQ(image.size(), 8128u);
    EXPECT_EQ(Word(image, 62), 8128u);    // the radio-information size field
    EXPECT_EQ(Word(image, 125), 8128u);   // the image's own length

    CTavikDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
    EXPECT_EQ(opened.GetDocState().codeplugTotalSize, 8128);
    EXPECT_EQ(opened.GetDocState().rwRegionSize, 8000);
}

// An image longer than a new codeplug's (filler after its blocks), its size
// field and its length in step: saved again it keeps its size.
TEST_F(DocRoads, SavedAgainTheImageFollowsItsSizeField)
{
    const std::string path = folder.File("size.cpg");
    MakeCodeplugFile(path);
    EditFileImage(path, [](std::vector<uint8_t>& image) { Lengthen(image, 9000); });
    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    EXPECT_EQ(doc.GetDocState().codeplugTotalSize, 9000);
    EXPECT_EQ(doc.GetDocState().rwRegionSize, 9000 - 128);
    const std::string again = folder.File("again.cpg");
    ASSERT_TRUE(doc.OnSaveDocument(again.c_str()));
    const std::vector<uint8_t> image = FileImage(again);
    EXPECT_EQ(image.size(), 9000u);
    EXPECT_EQ(Word(image, 62), 9000u);
    EXPECT_EQ(Word(image, 125), 9000u);
    EXPECT_EQ(image, FileImage(path));
}

// A size field that disagrees with the image's length is a damaged file on
// the file road as on the radio's: refused with a message, nothing opened
// (saved, it would cut or pad the image to the size it names).
TEST_F(DocRoads, ASizeFieldThatDisagreesWithTheImageIsRefused)
{
    for (const unsigned size : {9000u, 0xFF00u, 0u, 8127u}) {
        SCOPED_TRACE(size);
        const std::string path = folder.File("size.cpg");
        MakeCodeplugFile(path);
        EditFileImage(path, [&](std::vector<uint8_t>& image) { PutWord(image, 62, size); });
        boxes.shown.clear();
        CTavikDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(path.c_str()));
        ASSERT_EQ(boxes.shown.size(), 1u) << ::testing::PrintToString(boxes.Texts());
        EXPECT_NE(boxes.shown[0].text.find("не совпадает с длиной образа"), std::string::npos);
        EXPECT_FALSE(doc.GetDatabase().Valid());
    }
}

// An opened codeplug, and a second file whose image is refused: nothing of
// the refused image may reach the document.
class RefusedImage : public DocRoads {
protected:
    void SetUp() override
    {
        DocRoads::SetUp();
        good = folder.File("good.cpg");
        bad = folder.File("bad.cpg");
        MakeCodeplugFile(good);
        MakeCodeplugFile(bad);
        ASSERT_TRUE(doc.OnOpenDocument(good.c_str()));
        Part(doc, RADINFO_PART).Get_Object(RADINFO_SERIAL).Set(SLOT_VALUE, Am_Value("KEEP000001"));
        before = doc.GetModelCaps();
        stateBefore = doc.GetDocState();
        root = doc.GetDatabase();
        boxes.shown.clear();
    }
    // A bad image that also claims another form, size and spacing.
    void EditBad(unsigned byte, uint8_t value)
    {
        EditFileImage(bad, [&](std::vector<uint8_t>& image) {
            image[byte] = value;
            image[91 + 3] = static_cast<uint8_t>((image[91 + 3] & 0x0F) | 0x00);   // mobile
            image[91 + 8] |= 0x08;                                                 // narrowband only
            Lengthen(image, 12000);
        });
    }
    void ExpectUnchanged()
    {
        const ModelCaps& caps = doc.GetModelCaps();
        EXPECT_EQ(caps.origCpVer, before.origCpVer);
        EXPECT_EQ(caps.portable, before.portable);
        EXPECT_EQ(caps.narrowbandOnly, before.narrowbandOnly);
        EXPECT_EQ(caps.cpFromRadio, before.cpFromRadio);
        EXPECT_EQ(doc.GetDocState().codeplugTotalSize, stateBefore.codeplugTotalSize);
        EXPECT_EQ(doc.GetDocState().rwRegionSize, stateBefore.rwRegionSize);
        EXPECT_EQ(doc.GetDocState().narrowbandOnly, stateBefore.narrowbandOnly);
        EXPECT_EQ(doc.GetDocState().callingFileType, stateBefore.callingFileType);
        EXPECT_EQ(doc.GetDatabase(), root);
        EXPECT_EQ(FieldValue(doc, RADINFO_PART, RADINFO_SERIAL).AsString(), "KEEP000001");
        doc.MakeContextCurrent();
        EXPECT_EQ(&CurrentModelCaps(), &doc.GetModelCaps());
        EXPECT_EQ(CurrentModelCaps().portable, 1);
    }

    CTavikDoc doc;
    std::string good, bad;
    ModelCaps before;
    TavikDocState stateBefore;
    Am_Object root;
};

TEST_F(RefusedImage, UnsupportedVersionShowsItsMessage)
{
    // 7 has no row; 0x0B is no binary-coded decimal (and so no version 11).
    for (uint8_t byte : {uint8_t(0x07), uint8_t(0x0B), uint8_t(0x1F)}) {
        boxes.shown.clear();
        EditBad(30, byte);
        EXPECT_FALSE(doc.OnOpenDocument(bad.c_str())) << int(byte);
        ASSERT_EQ(boxes.shown.size(), 1u) << int(byte);
        EXPECT_EQ(boxes.shown[0].text, "Версия блока параметров не поддерживается программой Gim");
        EXPECT_EQ(boxes.shown[0].type, MB_OK | MB_ICONERROR | MB_TASKMODAL);
        EXPECT_EQ(boxes.shown[0].helpId, 0u);
        ExpectUnchanged();
    }
}

// A read-write block whose format byte is not the one its layout gives
// (not one of the formats at all, or another one) makes the image damaged:
// refused, the block named, the file left as it was.
TEST_F(RefusedImage, ABlockInAFormatItsLayoutDoesNotHaveIsDamaged)
{
    const std::vector<uint8_t> image = FileImage(bad);
    ASSERT_EQ(Word(image, 128), 0x4344u);   // a directory of read-write blocks
    ASSERT_GT(image[128 + 3], 0);
    const unsigned header = Word(image, 128 + 66);   // the first block
    const CcgBlockID id = CcgBlockID::FromAbsoluteBitNum(image[header]);
    const uint8_t own = image[header + 1];
    for (uint8_t format : {uint8_t(0), uint8_t(20), uint8_t(36), uint8_t(132), uint8_t(own == 4 ? 6 : 4)}) {
        boxes.shown.clear();
        EditFileImage(bad, [&](std::vector<uint8_t>& bytes) {
            bytes[header + 1] = format;
            // The directory's CRC-32 over the bytes in use, made right again.
            const unsigned used = Word(bytes, 128 + 4);
            std::vector<uint8_t> region(bytes.begin() + 128, bytes.begin() + 128 + used);
            std::fill(region.begin() + 6, region.begin() + 10, 0);
            const uint32_t crc = cgCrc32(region.data(), region.size());
            for (int i = 0; i < 4; ++i)
                bytes[128 + 6 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        });
        const std::vector<uint8_t> file = FileImage(bad);
        EXPECT_FALSE(doc.OnOpenDocument(bad.c_str())) << int(format);
        ASSERT_EQ(boxes.shown.size(), 1u) << int(format);
        EXPECT_EQ(boxes.shown[0].text, "Блок параметров повреждён или имеет неизвестный формат: блок " + id.ToString() +
                                           " имеет неизвестный формат " + std::to_string(format) + ".");
        EXPECT_EQ(FileImage(bad), file);
        ExpectUnchanged();
    }
}

TEST_F(RefusedImage, ChineseParameterBlock)
{
    EditBad(91 + 3, 0x23);   // portable, language set 3
    EXPECT_FALSE(doc.OnOpenDocument(bad.c_str()));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Эта версия Gim не поддерживает КИТАЙСКИЙ блок параметров!");
    ExpectUnchanged();
}

TEST_F(RefusedImage, DamagedFileLeavesTheDocumentAlone)
{
    EditFileImage(bad, [](std::vector<uint8_t>& image) { image.resize(image.size() - 10); });
    EXPECT_FALSE(doc.OnOpenDocument(bad.c_str()));
    EXPECT_EQ(boxes.shown.size(), 1u);
    ExpectUnchanged();
}

// A document whose unpack of one block fails, as it fails when an unpack
// function gives no value for a field of the block.
class FailingUnpackDoc : public CTavikDoc {
public:
    int TransferBlock(const CcgBlockID& id, CcgCpLayout* layout, int direction, int b, int c,
                      CcgXchgInfo* info) override
    {
        if (armed && id == failing && udcIsUnpackDirection(direction)) {
            win::MessageBox("Распаковка блока отменена.", {}, MB_OK | MB_ICONERROR);
            return 0;
        }
        return CTavikDoc::TransferBlock(id, layout, direction, b, c, info);
    }
    bool armed = false;
    CcgBlockID failing;
};

// An open or read that fails after its database was built, into a document
// that holds a codeplug with work in progress: the document keeps that
// codeplug exactly as it was (database, marks, modified flag, capabilities,
// sizes, what a save would write), and the failure is said.
TEST_F(DocRoads, AFailedUnpackLeavesTheCodeplugTheDocumentHeldAsItWas)
{
    const std::string held = folder.File("held.cpg");
    const std::string other = folder.File("other.cpg");
    MakeCodeplugFile(held);
    MakeCodeplugFile(other);
    EditFileImage(other, [](std::vector<uint8_t>& image) { Lengthen(image, 12000); });
    const std::vector<uint8_t> otherImage = FileImage(other);
    const unsigned blocks = otherImage[128 + 3];
    ASSERT_GT(blocks, 1u);
    // A pack stamps the moment into the radio information: the moment held
    // still, the codeplug held is the same before and after.
    const win::ScopedFixedClock clock(Moment(2026, 12, 17, 3, 41));
    FailingUnpackDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(held.c_str()));
    // The last block of the other image: everything before it is unpacked.
    doc.failing = CcgBlockID::FromAbsoluteBitNum(otherImage[Word(otherImage, 128 + 66 + 2 * (blocks - 1))]);
    const Am_Object serial = Part(doc, RADINFO_PART).Get_Object(RADINFO_SERIAL);
    serial.Set(SLOT_VALUE, Am_Value("KEEP000001"));
    doc.SetFieldInvalid(serial, true);
    doc.SetModifiedFlag(TRUE);
    const Am_Object root = doc.GetDatabase();
    std::vector<uint8_t> saved;
    ASSERT_TRUE(doc.PackCodeplug(saved));
    const std::map<Am_Slot_Key, std::string> identity = Identity(doc);
    const ModelCaps caps = doc.GetModelCaps();
    const TavikDocState state = doc.GetDocState();
    doc.armed = true;

    // Twice: the codeplug put back is whole, and a second failure keeps it too.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        boxes.shown.clear();
        EXPECT_FALSE(doc.OnOpenDocument(other.c_str()));
        EXPECT_THAT(boxes.Texts(), Contains(std::string("Распаковка блока отменена.")));
        EXPECT_EQ(doc.GetDatabase(), root);
        EXPECT_EQ(Identity(doc), identity);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_THAT(doc.GetInvalidFields(), Contains(serial));
        EXPECT_EQ(doc.GetModelCaps().portable, caps.portable);
        EXPECT_EQ(doc.GetModelCaps().origCpVer, caps.origCpVer);
        EXPECT_EQ(doc.GetDocState().codeplugTotalSize, state.codeplugTotalSize);
        EXPECT_EQ(doc.GetDocState().rwRegionSize, state.rwRegionSize);
        doc.MakeContextCurrent();
        EXPECT_EQ(CurrentModelCaps().portable, 1);
        std::vector<uint8_t> again;
        ASSERT_TRUE(doc.PackCodeplug(again));
        EXPECT_EQ(again, saved);
    }
    // Disarmed, the same open goes through and replaces the codeplug.
    doc.armed = false;
    boxes.shown.clear();
    ASSERT_TRUE(doc.OnOpenDocument(other.c_str()));
    EXPECT_NE(doc.GetDatabase(), root);
    EXPECT_FALSE(root.Valid());
    EXPECT_EQ(doc.GetDocState().codeplugTotalSize, 12000);
    EXPECT_NE(FieldValue(doc, RADINFO_PART, RADINFO_SERIAL).AsString(), "KEEP000001");
    EXPECT_FALSE(doc.IsModified());
}

// A save-as version the version table does not hold (set through the
// document; the save dialog offers only the table's) is refused with the
// unsupported-version message; the file keeps its bytes and no other file
// appears. A version of the table saves.
TEST_F(DocRoads, ASaveAsVersionOutsideTheVersionTableIsRefusedAndKeepsTheFile)
{
    const std::string path = folder.File("kept.cpg");
    MakeCodeplugFile(path);
    auto bytes = [&] {
        std::ifstream in(folder.Path() / "kept.cpg", std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    };
    CTavikDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    const unsigned char own = doc.GetSaveAsVersionIndex();
    const std::vector<char> before = bytes();
    for (int version : {0, 7, 10, 12, 255}) {
        SCOPED_TRACE(version);
        boxes.shown.clear();
        doc.SetSaveAsVersionIndex(static_cast<unsigned char>(version));
        EXPECT_FALSE(doc.OnSaveDocument(path.c_str()));
        EXPECT_EQ(OtherThanButtonCheck(boxes.Texts()),
                  std::vector<std::string>{"Версия блока параметров не поддерживается программой Gim"});
        EXPECT_EQ(bytes(), before);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                                std::filesystem::directory_iterator()),
                  1);
    }
    doc.SetSaveAsVersionIndex(own);
    EXPECT_TRUE(doc.OnSaveDocument(path.c_str()));
}

// A codeplug path that names a pipe or a folder is refused at once with
// the message that the file cannot be opened; nothing waits for a writer.
TEST_F(DocRoads, APathThatIsNoRegularFileIsRefusedWithoutWaiting)
{
    ASSERT_EQ(mkfifo((folder.Path() / "pipe.cpg").c_str(), 0600), 0);
    std::filesystem::create_directory(folder.Path() / "folder.cpg");
    const struct {
        const char* name;
        const char* why;
    } cases[] = {{"pipe.cpg", "это именованный канал, а не файл"}, {"folder.cpg", "это папка"}};
    for (const auto& [name, why] : cases) {
        boxes.shown.clear();
        CTavikDoc doc;
        const std::string path = folder.File(name);
        EXPECT_FALSE(doc.OnOpenDocument(path.c_str())) << name;
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Не удалось открыть файл «" + path + "»: " + why + "."})
            << name;
        EXPECT_FALSE(doc.GetDatabase().Valid()) << name;
    }
}

// A codeplug save meets what stands in the file's place as every whole-file
// write does: only an ordinary file is replaced, its owner and group kept;
// anything else is refused in the one message of the save, naming the file,
// and nothing on disk changes.
class CodeplugSaveTargets : public DocRoads {
protected:
    void SetUp() override
    {
        DocRoads::SetUp();
        // Every save of the test at the same moment, which a save stamps.
        clock = std::make_unique<win::ScopedFixedClock>(Moment(2026, 12, 16, 9, 30));
        doc = NewDocument(GetRadioModels()[0].guid);
        // What a save of this codeplug writes, saved where nothing is in the way.
        ASSERT_TRUE(doc->OnSaveDocument(folder.File("reference.cpg").c_str()));
        written = replacetest::Get(folder.Path() / "reference.cpg");
    }
    void Run(const std::vector<replacetest::TargetCase>& cases)
    {
        replacetest::RunTargetCases(
            folder.Path() / "targets", cases,
            [this](const std::filesystem::path& saved, std::string& error) {
                boxes.shown.clear();
                const bool ok = doc->OnSaveDocument(win::Utf8ToCp1251(saved.u8string()).c_str());
                for (const std::string& text : OtherThanButtonCheck(boxes.Texts()))
                    error += text;
                return ok;
            },
            written);
    }
    std::unique_ptr<win::ScopedFixedClock> clock;
    std::unique_ptr<CTavikDoc> doc;
    std::string written;
};

TEST_F(CodeplugSaveTargets, OnlyAnOrdinaryFileIsReplacedWhateverStandsThere)
{
    Run(replacetest::PlainTargetCases());
}

TEST_F(CodeplugSaveTargets, DevicesAndFilesOfOtherOwnersAreHandledAsRootFinds)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "making device nodes and files of other owners, and saving as another user, needs root";
    Run(replacetest::RootTargetCases());
}

// A saved codeplug stays the file the user had (permissions, owner, group,
// access list, attributes, other names; written in place where a new file
// could not be the same), and a new one follows the user's umask.
TEST_F(CodeplugSaveTargets, ASavedCodeplugKeepsWhatTheFileHadAndANewOneFollowsTheUmask)
{
    Run(replacetest::KeptFileCases());
}

// The message of a refused save names the file saved to and says why.
TEST_F(CodeplugSaveTargets, ARefusalNamesTheFileAndSaysItIsNoOrdinaryFile)
{
    const std::filesystem::path pipe = folder.Path() / "pipe.cpg";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    const std::string path = folder.File("pipe.cpg");
    boxes.shown.clear();
    EXPECT_FALSE(doc->OnSaveDocument(path.c_str()));
    EXPECT_EQ(OtherThanButtonCheck(boxes.Texts()),
              std::vector<std::string>{"Не удалось записать файл «" + path +
                                       "»: это именованный канал, а не обычный файл."});
}

TEST_F(DocRoads, EachDocumentKeepsItsOwnContext)
{
    const std::string path = folder.File("mobile.cpg");
    {
        // A mobile codeplug: its button blocks are laid out for a mobile radio.
        CTavikDoc made;
        made.GetModelCaps().portable = 0;
        made.SetCurUUID(GetRadioModels()[0].guid);
        ASSERT_TRUE(made.OnNewDocument());
        Part(made, MDF_PART).Get_Object(MDF_RADIO_FORM).Set(SLOT_LIST_INDEX, Am_Value(1));
        ASSERT_TRUE(made.OnSaveDocument(path.c_str()));
    }
    EditFileImage(path, [](std::vector<uint8_t>& image) {
        image[91 + 3] &= 0x0F;   // mobile
        image[91 + 8] |= 0x08;   // channel spacing 12.5 kHz only
        Lengthen(image, 9000);
    });
    auto portable = NewDocument(GetRadioModels()[0].guid);
    auto mobile = std::make_unique<CTavikDoc>();
    ASSERT_TRUE(mobile->OnOpenDocument(path.c_str()));

    portable->MakeContextCurrent();
    EXPECT_EQ(CurrentModelCaps().portable, 1);
    EXPECT_EQ(RwRegionSize(), 8000);
    EXPECT_EQ(IsDocNarrowbandOnly(), 0);
    EXPECT_EQ(DbRoot(), portable->GetDatabase());
    mobile->MakeContextCurrent();
    EXPECT_EQ(CurrentModelCaps().portable, 0);
    EXPECT_EQ(RwRegionSize(), 9000 - 128);
    EXPECT_EQ(IsDocNarrowbandOnly(), 1);
    EXPECT_EQ(DbRoot(), mobile->GetDatabase());

    const ModelCaps* gone = &mobile->GetModelCaps();
    const TavikDocState* goneState = &mobile->GetDocState();
    mobile.reset();
    EXPECT_NE(&CurrentModelCaps(), gone);
    EXPECT_NE(&CurrentDocState(), goneState);
}

TEST_F(DocRoads, ClearingTheContents)
{
    CTavikDoc empty;
    empty.DeleteContents();   // no database yet
    EXPECT_FALSE(empty.GetDatabase().Valid());

    auto doc = NewDocument(GetRadioModels()[2].guid);
    const Am_Object root = doc->GetDatabase();
    ASSERT_TRUE(root.Valid());
    doc->DeleteContents();
    EXPECT_FALSE(root.Valid());
    EXPECT_FALSE(DbRoot().Valid());
}

// Parts of features that the save rules read, made by hand.
void AddObject(CTavikDoc& doc, Am_Slot_Key part, std::initializer_list<std::pair<Am_Slot_Key, Am_Value>> fields)
{
    Part(doc, MDF_PART);   // makes the document current
    // Into the document's own part when it has one, so that its other fields
    // still pack.
    Am_Object object = doc.GetDatabase().Get_Part(part);
    if (!object.Valid()) {
        object = qelValueHolder.Create("part");
        doc.GetDatabase().Add_Part(part, object);
    }
    for (const auto& [key, value] : fields) {
        Am_Object field = (value.IsString() ? qelStringObj : qelIntObj).Create();
        field.Set(SLOT_VALUE, value);
        object.Add_Part(key, field);
    }
}

TEST_F(DocRoads, RotaryKnobRuleBeforeSaving)
{
    const char* continuous = "Выбор канала (непрерывн.)";
    const char* continuous2 = "Выбр. канал (непрерывн.)";
    struct Case {
        bool cnv;
        bool jx;
        const char* cnvKnob;
        const char* ltrKnob;
        int talkgroups;
        int fixedZone;
        bool asked;
    };
    const Case cases[] = {
        {true, false, continuous, "", 1, 0, false},
        {true, true, continuous, continuous, 1, 0, false},
        {true, true, continuous, continuous2, 1, 0, true},
        {false, true, "", continuous2, 1, 0, false},
        {true, false, "Зона", "", 1, 0, true},
        {true, false, "Зона", "", 0, 0, false},
        {true, false, "Зона", "", 1, 1, false},
        {false, false, continuous, continuous, 1, 0, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        auto doc = NewDocument(GetRadioModels()[0].guid);
        Part(*doc, MDF_PART).Get_Object(MDF_CNV_CAPABLE).Set(SLOT_VALUE, c.cnv);
        Part(*doc, MDF_PART).Get_Object(MDF_LTR_CAPABLE).Set(SLOT_VALUE, c.jx);
        AddObject(*doc, 4400, {{4401, Am_Value(c.cnvKnob)}});
        AddObject(*doc, 4500, {{4501, Am_Value(c.ltrKnob)}});
        Part(*doc, 4100).Get_Object(4121).Set(SLOT_VALUE, c.talkgroups);
        doc->GetModelCaps().fixedZoneCapable = c.fixedZone;
        boxes.shown.clear();
        boxes.answers = {IDCANCEL};
        const std::string path = folder.File("knob" + std::to_string(n++) + ".cpg");
        const BOOL saved = doc->OnSaveDocument(path.c_str());
        EXPECT_EQ(saved == FALSE, c.asked) << n;
        EXPECT_EQ(std::filesystem::exists(std::filesystem::u8path(win::Cp1251ToUtf8(path))), !c.asked) << n;
        if (c.asked) {
            EXPECT_THAT(boxes.Texts(), Contains(win::LoadString(IDS_KNOB_TALKGROUP))) << n;
            EXPECT_EQ(boxes.shown.back().type, MB_OKCANCEL | MB_ICONWARNING);
        }
    }
    // OK goes on with the save; a mobile radio never meets the rule.
    auto doc = NewDocument(GetRadioModels()[0].guid);
    Part(*doc, 4100).Get_Object(4121).Set(SLOT_VALUE, 1);
    boxes.answers = {IDOK};
    EXPECT_TRUE(doc->OnSaveDocument(folder.File("ok.cpg").c_str()));
    auto mobile = std::make_unique<CTavikDoc>();
    mobile->GetModelCaps().portable = 0;
    mobile->SetCurUUID(GetRadioModels()[1].guid);
    ASSERT_TRUE(mobile->OnNewDocument());
    Part(*mobile, 4100).Get_Object(4121).Set(SLOT_VALUE, 1);
    boxes.shown.clear();
    boxes.answers = {IDCANCEL};
    EXPECT_TRUE(mobile->OnSaveDocument(folder.File("mobile.cpg").c_str()));
    EXPECT_THAT(boxes.Texts(), Not(Contains(win::LoadString(IDS_KNOB_TALKGROUP))));
}

TEST_F(DocRoads, EmergencyRevertConflictWarnsAndSaves)
{
    auto doc = NewDocument(GetRadioModels()[0].guid);
    // An emergency type set: the revert personality applies, on "Без базового".
    const Am_Object sigcfg = doc->GetDatabase().Get_Part(6401);
    sigcfg.Get_Object(6425).Set(SLOT_APPLICABLE, true);
    CDbListInfo(sigcfg.Get_Object(6425)).SetIndex(2);
    ASSERT_EQ(sigcfg.Get_Object(6433).Get(SLOT_VALUE).AsString(), "Без базового");
    // A receive-only personality.
    CDbRecSet(doc->GetDatabase().Get_Part(4200)).GetRecord(1).Get_Object(4201).Set(SLOT_VALUE, true);
    boxes.shown.clear();
    EXPECT_TRUE(doc->OnSaveDocument(folder.File("revert.cpg").c_str()));
    const std::string text = win::LoadString(IDS_EMER_REVERT_SAVE_CNV);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.front(), '"');
    bool warned = false;
    for (const win::MessageBoxRequest& box : boxes.shown)
        if (box.text == text) {
            warned = true;
            EXPECT_EQ(box.helpId, 0x30000u + IDS_EMER_REVERT_SAVE_CNV);
        }
    EXPECT_TRUE(warned);
}

}} // namespace
